// The export views of one table's definition (see export_views.h): its storage and the
// database block size, its indexes with their columns, its constraints with their columns
// and index storage, the cluster it is in, and the grants on it and on its columns; and the
// clusters. The whole-database views give every row to a holder of EXP_FULL_DATABASE and own
// rows to others; those with a final U own rows only.
#include <string>
#include <vector>

#include "export_sql.h"
#include "export_views.h"
#include "segments.h"
#include "tvx_engine.h"

namespace tvx::engine {
namespace {

constexpr int N = kNumber, V = kVarchar2, L = kLong;

std::string Num(int64_t n) { return std::to_string(n); }

// clang-format off
// A segment's storage: the tablespace's default storage, the blocks and extents its rows
// take, and the extent it would take next.
const std::string& StorageSql() {
  static const std::string sql =
      "SELECT " + Num(kInitialBlocks) + ", tvx_segment(o.obj_id, 'NEXT'), " + Num(kMinExtents) +
      ", " + Num(kMaxExtents) + ", " + Num(kPctIncrease) + ", tvx_segment(o.obj_id, 'BLOCKS'), "
      "NULL, NULL, tvx_segment(o.obj_id, 'EXTENTS'), " EXU_FILENO("o.tablespace") ", "
      "o.obj_id * 5 FROM tvx_objects o WHERE o.tablespace IS NOT NULL";
  return sql;
}

// The second extent of a segment that has one: NEXT of the default storage.
const std::string& SecondExtentSql() {
  static const std::string sql =
      "SELECT " + Num(kNextBlocks) + ", " EXU_FILENO("o.tablespace") ", o.obj_id * 5 FROM "
      "tvx_objects o WHERE o.tablespace IS NOT NULL AND tvx_segment(o.obj_id, 'EXTENTS') >= 2 "
      "AND " EXU_SEES("o.owner");
  return sql;
}

const std::string& BlockSizeSql() {
  static const std::string sql = "SELECT " + Num(kBlockSize);
  return sql;
}

// The index of a key constraint has the constraint's name: the constraint makes it again.
#define EXU_INDEXES_SQL                                                                  \
  "SELECT i.obj_id, i.name, i.owner, " EXU_ID_OF("i.owner") ", i.tablespace, "          \
  EXU_FILENO("i.tablespace") ", i.obj_id * 5, t.obj_id, t.name, t.owner, "              \
  "x.uniqueness = 'UNIQUE', t.type = 'CLUSTER', 10, 2, 255, NULL FROM tvx_objects i "    \
  "JOIN tvx_indexes x "                                                                  \
  "ON x.obj_id = i.obj_id JOIN tvx_objects t ON t.obj_id = x.table_obj_id WHERE NOT "    \
  "EXISTS (SELECT 1 FROM tvx_constraints k WHERE k.obj_id = t.obj_id AND k.owner = "     \
  "i.owner AND k.name = i.name AND k.type IN ('P', 'U'))"

// An index's columns in the columns of the column reader, by position.
#define EXU_INDEX_COLUMNS_SQL                                                            \
  "SELECT i.obj_id, i.owner, i.name, c.name, c.data_length, c.data_precision, "         \
  "c.data_scale, " EXU_TYPE("c.data_type") ", 0, NULL, ic.position, NULL, NULL, 0, 1 "  \
  "FROM tvx_objects i JOIN tvx_indexes x ON x.obj_id = i.obj_id JOIN tvx_ind_columns ic " \
  "ON ic.index_obj_id = i.obj_id JOIN tvx_columns c ON c.obj_id = x.table_obj_id AND "   \
  "c.name = ic.column_name WHERE 1"

// Constraints by the export's type numbers: CHECK 1, PRIMARY KEY 2, UNIQUE 3, foreign key 4.
#define EXU_CONSTRAINTS_SQL                                                              \
  "SELECT k.obj_id, k.owner, " EXU_ID_OF("k.owner") ", k.rowid, k.name, CASE k.type "    \
  "WHEN 'C' THEN 1 WHEN 'P' THEN 2 WHEN 'U' THEN 3 WHEN 'R' THEN 4 ELSE 0 END, "         \
  "k.search_condition, coalesce(length(CAST(k.search_condition AS BLOB)), 0), "         \
  "k.status = 'ENABLED' FROM tvx_constraints k WHERE 1"

#define EXU_CONSTRAINT_COLUMNS_SQL                                                       \
  "SELECT k.rowid, " EXU_ID_OF("k.owner") ", k.name, cc.column_name, cc.position FROM "  \
  "tvx_constraints k JOIN tvx_cons_columns cc ON cc.owner = k.owner AND "                \
  "cc.constraint_name = k.name WHERE 1"

#define EXU_GRANTS_SQL                                                                   \
  "SELECT p.obj_id, p.grantor, " EXU_ID_OF("p.grantor") ", p.grantee, p.privilege, "    \
  "p.grantable = 'YES', p.rowid FROM tvx_tab_privs p JOIN tvx_objects o ON o.obj_id = "  \
  "p.obj_id WHERE 1"

// Clusters: their space attributes, SIZE, hash keys and hash kind (0 on the first key
// column, 2 on the expression of HASH IS).
#define EXU_CLUSTERS_SQL                                                                 \
  "SELECT o.obj_id, o.owner, " EXU_ID_OF("o.owner") ", o.name, o.tablespace, "          \
  EXU_FILENO("o.tablespace") ", o.obj_id * 5, 10, 40, 2, 255, coalesce(c.key_size, 0), " \
  "c.hashkeys, CASE WHEN c.hash_expr IS NULL THEN 0 ELSE 2 END, c.hash_expr, "          \
  "coalesce(length(c.hash_expr), 0) FROM tvx_objects o JOIN tvx_clusters c ON "          \
  "c.obj_id = o.obj_id WHERE 1"

// A clustered table's cluster and its columns that hold the cluster's key, in key order.
#define EXU_TABLE_CLUSTER_SQL                                                            \
  "SELECT k.table_obj_id, " EXU_ID_OF("t.owner") ", c.name, k.column_name, k.position "  \
  "FROM tvx_clu_columns k JOIN tvx_objects t ON t.obj_id = k.table_obj_id JOIN "         \
  "tvx_objects c ON c.obj_id = k.cluster_obj_id WHERE 1"

#define EXU_COLUMN_GRANTS_SQL                                                            \
  "SELECT p.obj_id, p.grantor, " EXU_ID_OF("p.grantor") ", p.grantee, p.privilege, "    \
  "p.column_name, p.grantable = 'YES', p.rowid FROM tvx_col_privs p JOIN tvx_objects o "  \
  "ON o.obj_id = p.obj_id WHERE 1"

// The index that keeps a key constraint, with the default storage it was made with.
const std::string& ConstraintIndexSql() {
  static const std::string sql =
      "SELECT k.rowid, i.tablespace, " + Num(kInitialBlocks) + ", " + Num(kNextBlocks) + ", " +
      Num(kMinExtents) + ", " + Num(kMaxExtents) + ", " + Num(kPctIncrease) + ", NULL FROM "
      "tvx_constraints k JOIN tvx_objects i ON i.owner = k.owner AND i.name = k.name AND "
      "i.type = 'INDEX' WHERE k.type IN ('P', 'U') AND " EXU_SEES("k.owner");
  return sql;
}

const std::vector<DictColumn> kStorageColumns = {
    {"INIEXT", N, 22},  {"SEXT", N, 22},   {"MINEXT", N, 22}, {"MAXEXT", N, 22},
    {"PCTINC", N, 22},  {"BLOCKS", N, 22}, {"LISTS", N, 22},  {"GROUPS", N, 22},
    {"EXTENTS", N, 22}, {"FILENO", N, 22}, {"BLOCKNO", N, 22}};
const std::vector<DictColumn> kIndexColumns = {
    {"IOBJID", N, 22},  {"INAME", V, 30},    {"IOWNER", V, 30},   {"IOWNERID", N, 22},
    {"ISPACE", V, 30},  {"FILENO", N, 22},   {"BLOCKNO", N, 22},  {"BTOBJID", N, 22},
    {"BTNAME", V, 30},  {"BTOWNER", V, 30},  {"UNIQUE$", N, 22},  {"CLUSTER$", N, 22},
    {"PCTFREE$", N, 22}, {"INITRANS", N, 22}, {"MAXTRANS", N, 22}, {"BLEVEL", N, 22}};
const std::vector<DictColumn> kIndexColumnColumns = {
    {"TOBJID", N, 22},  {"TOWNER", V, 30},    {"TNAME", V, 30},  {"NAME", V, 30},
    {"LENGTH", N, 22},  {"PRECISION", N, 22}, {"SCALE", N, 22},  {"TYPE", N, 22},
    {"ISNULL", N, 22},  {"CONNAME", V, 30},   {"COLID", N, 22},  {"COMMENT$", V, 2000},
    {"DEFAULT$", L, 0}, {"DFLTLEN", N, 22},   {"ENABLED", N, 22}};
const std::vector<DictColumn> kConstraintColumns = {
    {"TOBJID", N, 22}, {"OWNER", V, 30},   {"OWNERID", N, 22},  {"CNO", N, 22},
    {"CNAME", V, 30},  {"TYPE", N, 22},    {"CONDITION", L, 0}, {"CONDLEN", N, 22},
    {"ENABLED", N, 22}};
const std::vector<DictColumn> kConstraintColumnColumns = {
    {"CNO", N, 22}, {"OWNERID", N, 22}, {"CNAME", V, 30}, {"COLNAME", V, 30}, {"POS", N, 22}};
const std::vector<DictColumn> kGrantColumns = {
    {"OBJID", N, 22}, {"GRANTOR", V, 30}, {"GRANTORID", N, 22}, {"GRANTEE", V, 30},
    {"PRIV", V, 40},  {"WGO", N, 22},     {"SEQUENCE", N, 22}};
const std::vector<DictColumn> kClusterColumns = {
    {"OBJID", N, 22},    {"OWNER", V, 30},    {"OWNERID", N, 22},  {"NAME", V, 30},
    {"TABLESPACE", V, 30}, {"FILENO", N, 22}, {"BLOCKNO", N, 22},  {"PCTFREE$", N, 22},
    {"PCTUSED$", N, 22}, {"INITRANS", N, 22}, {"MAXTRANS", N, 22}, {"TSIZE", N, 22},
    {"HASHKEYS", N, 22}, {"FUNCTION", N, 22}, {"FUNCTXT", V, 2000}, {"FUNCLEN", N, 22}};
const std::vector<DictColumn> kTableClusterColumns = {
    {"TOBJID", N, 22}, {"OWNERID", N, 22}, {"CNAME", V, 30}, {"COLNAME", V, 30}, {"POS", N, 22}};
const std::vector<DictColumn> kColumnGrantColumns = {
    {"OBJID", N, 22}, {"GRANTOR", V, 30}, {"GRANTORID", N, 22}, {"GRANTEE", V, 30},
    {"PRIV", V, 40},  {"NAME", V, 30},    {"WGO", N, 22},       {"SEQUENCE", N, 22}};
// clang-format on

std::string Where(const std::string& sql, const char* condition) {
  return sql + " AND " + condition;
}

}  // namespace

const std::vector<DictView>& TableExportViews() {
  static const std::string storage = Where(StorageSql(), EXU_SEES("o.owner"));
  static const std::string own_storage = Where(StorageSql(), "o.owner = tvx_user()");
  static const std::vector<DictView> views = {
      {"EXU7BSZ", false, {{"BLOCKSIZE", N, 22}}, BlockSizeSql().c_str()},
      {"EXU7STO", false, kStorageColumns, storage.c_str()},
      {"EXU7STOU", false, kStorageColumns, own_storage.c_str()},
      {"EXU7TNE",
       false,
       {{"LENGTH", N, 22}, {"FILENO", N, 22}, {"BLOCKNO", N, 22}},
       SecondExtentSql().c_str()},
      {"EXU7IND", false, kIndexColumns, EXU_INDEXES_SQL " AND " EXU_SEES("i.owner")},
      {"EXU7INDU", false, kIndexColumns, EXU_INDEXES_SQL " AND i.owner = tvx_user()"},
      {"EXU7ICO", false, kIndexColumnColumns, EXU_INDEX_COLUMNS_SQL " AND " EXU_SEES("i.owner")},
      {"EXU7ICOU", false, kIndexColumnColumns, EXU_INDEX_COLUMNS_SQL " AND i.owner = tvx_user()"},
      {"EXU7CON", false, kConstraintColumns, EXU_CONSTRAINTS_SQL " AND " EXU_SEES("k.owner")},
      {"EXU7CONU", false, kConstraintColumns, EXU_CONSTRAINTS_SQL " AND k.owner = tvx_user()"},
      {"EXU7CCL",
       false,
       kConstraintColumnColumns,
       EXU_CONSTRAINT_COLUMNS_SQL " AND " EXU_SEES("k.owner")},
      {"EXU7CCLU",
       false,
       kConstraintColumnColumns,
       EXU_CONSTRAINT_COLUMNS_SQL " AND k.owner = tvx_user()"},
      {"EXU7CIS",
       false,
       {{"CNO", N, 22},
        {"TABLESPACE", V, 30},
        {"INIEXT", N, 22},
        {"SEXT", N, 22},
        {"MINEXT", N, 22},
        {"MAXEXT", N, 22},
        {"PCTINC", N, 22},
        {"LISTS", N, 22}},
       ConstraintIndexSql().c_str()},
      {"EXU7GRS", false, kGrantColumns, EXU_GRANTS_SQL " AND " EXU_SEES("o.owner")},
      {"EXU7GRSU", false, kGrantColumns, EXU_GRANTS_SQL " AND o.owner = tvx_user()"},
      {"EXU7CLU", false, kClusterColumns, EXU_CLUSTERS_SQL " AND " EXU_SEES("o.owner")},
      {"EXU7CLUU", false, kClusterColumns, EXU_CLUSTERS_SQL " AND o.owner = tvx_user()"},
      {"EXU7TCL", false, kTableClusterColumns, EXU_TABLE_CLUSTER_SQL " AND " EXU_SEES("t.owner")},
      {"EXU7TCLU",
       false,
       kTableClusterColumns,
       EXU_TABLE_CLUSTER_SQL " AND t.owner = tvx_user()"},
      {"EXU7CGR", false, kColumnGrantColumns, EXU_COLUMN_GRANTS_SQL " AND " EXU_SEES("o.owner")},
      {"EXU7CGRU",
       false,
       kColumnGrantColumns,
       EXU_COLUMN_GRANTS_SQL " AND o.owner = tvx_user()"},
  };
  return views;
}

}  // namespace tvx::engine
