// The dictionary views over the catalog tables (see dictionary.h).
#include "dictionary.h"

#include <cstdint>
#include <string>

#include "export_views.h"
#include "segments.h"

#include "tvx_engine.h"

namespace tvx::engine {
namespace {

// Answers lookups of dictionary view names such as ALL_TABLES with a description: a name, a flag,
// a column list and the SQL text that reads the tvx_ catalog tables. Views() builds the table of
// descriptions on its first call, and FindDictView searches it before asking two other lookups.
// Nothing here runs the SQL; whatever runs it must supply the functions it calls, such as
// tvx_user(), tvx_sees() and tvx_holds(). The space views take their text from the small builder
// functions, because block and extent constants have to be spliced in. The one-letter constants
// keep the column lists short.
constexpr int N = kNumber, V = kVarchar2, D = kDate, L = kLong;

// Shared pieces of the queries.
#define OBJ_VISIBLE "tvx_sees(o.obj_id, o.owner)"
// This and its neighbours are string literals that the compiler joins to the text around them, so
// that text must supply the spaces and the AND or OR between them. They also expect tvx_objects
// under the alias o. The type test is needed because tvx_objects holds indexes and synonyms too,
// which the column and comment views must not list.
#define DATA_OBJECTS "o.type IN ('TABLE', 'VIEW', 'SNAPSHOT')"
// The column grants received and made, as their two views show them; a WHERE clause follows.
#define COLUMN_GRANTS_SELECT                                                                 \
  "SELECT p.grantee, o.owner, o.name, p.column_name, p.grantor, p.privilege, p.grantable " \
  "FROM tvx_col_privs p JOIN tvx_objects o ON o.obj_id = p.obj_id WHERE "

// Writes a constant as plain decimal digits, ready to stand in SQL as a number without quotes. A
// product passed in is calculated in the types of its own factors first and widened to 64 bits
// only afterwards.
std::string Num(int64_t v) { return std::to_string(v); }

// The space views agree with the export's storage views: the default storage of every
// tablespace, each segment in the extents its rows take (segments.h).
const std::string& TablespacesSql() {
  // The select list must keep the column order of DBA_TABLESPACES, since the values carry no names
  // of their own. The initial and next extents are block counts multiplied out to bytes, while the
  // minimum and maximum stay counts of extents. Only name, status and contents vary from row to
  // row; the storage figures are the same for each tablespace.
  static const std::string sql = "SELECT name, " + Num(kInitialBlocks * kBlockSize) + ", " +
                                 Num(kNextBlocks * kBlockSize) + ", " + Num(kMinExtents) + ", " +
                                 Num(kMaxExtents) + ", " + Num(kPctIncrease) +
                                 ", status, contents FROM tvx_tablespaces";
  // The string is static, so it is built once and lives until the program ends. Views() takes
  // c_str() of it, and that pointer would dangle if this function returned a local string or the
  // text were changed later.
  return sql;
}

// Presents each tablespace as having exactly one data file, so the file's size is the size of the
// tablespace.
const std::string& DataFilesSql() {
  // The file name is derived, not stored: a tablespace USERS gives users.dbf. The rowid of the
  // tablespace row serves as FILE_ID, and the extent and free space queries use the same rowid, so
  // the three views can be joined on FILE_ID. Change it in all of them or in none.
  static const std::string sql = "SELECT lower(name) || '.dbf', rowid, name, bytes, bytes / " +
                                 Num(kBlockSize) + ", 'AVAILABLE' FROM tvx_tablespaces";
  return sql;
}

// Gives one row per extent by joining the rows of SegmentExtentsSql() to their objects. That text
// is placed inside parentheses as a subquery, so it must be a bare SELECT with no closing
// semicolon, and must yield columns named obj_id, k, start and blocks.
const std::string& ExtentsSql() {
  // A snapshot is reported as a TABLE segment; other types keep their own name. The file number
  // comes from a scalar subquery rather than a join, so an extent whose tablespace has no row in
  // tvx_tablespaces still appears, with a null FILE_ID. BLOCK_ID is calculated from the object
  // number and the start of the extent: object 100 with start 10 gives 100 * 5 + 10 = 510. The
  // size appears twice, in bytes and in blocks, from the same e.blocks, so the two always agree.
  static const std::string sql =
      "SELECT o.owner, o.name, CASE o.type WHEN 'SNAPSHOT' THEN 'TABLE' ELSE o.type END, "
      "o.tablespace, e.k, (SELECT t.rowid FROM tvx_tablespaces t WHERE t.name = o.tablespace), "
      "o.obj_id * 5 + e.start, e.blocks * " + Num(kBlockSize) + ", e.blocks FROM (" +
      SegmentExtentsSql() + ") e JOIN tvx_objects o ON o.obj_id = e.obj_id";
  return sql;
}

// Gives at most one row per tablespace, with all its free space counted as a single piece that
// starts at block 1.
const std::string& FreeSpaceSql() {
  // Free space is the tablespace size less the blocks of the objects in it. If blocks were 2048
  // bytes, a tablespace of 1048576 bytes whose segments take 100 blocks would have 1048576 -
  // 204800 = 843776 bytes free, or 412 blocks. The coalesce matters for a tablespace without
  // objects: sum() gives null there, the difference would be null too, and the outer WHERE would
  // drop the emptiest tablespaces. A full one has free = 0 and gets no row. The inner SELECT
  // exists so that the outer one can filter and divide by the name free.
  static const std::string sql =
      "SELECT name, rowid, 1, free, free / " + Num(kBlockSize) +
      " FROM (SELECT t.rowid, t.name, t.bytes - " + Num(kBlockSize) +
      " * coalesce((SELECT sum(tvx_segment(o.obj_id, 'BLOCKS')) FROM tvx_objects o WHERE "
      "o.tablespace = t.name), 0) AS free FROM tvx_tablespaces t) WHERE free > 0";
  return sql;
}

// Shared by ALL_COL_PRIVS_RECD and ALL_COL_PRIVS_MADE, and in the same order as the select list of
// COLUMN_GRANTS_SELECT, so the two must be edited together. ALL_COL_PRIVS puts GRANTOR first and
// therefore spells out its own list. Views() reads this vector while building its table, so the
// first lookup must come after this file's globals are initialized.
const std::vector<DictColumn> kColumnGrantColumns = {
    {"GRANTEE", V, 30},     {"OWNER", V, 30},     {"TABLE_NAME", V, 30}, {"COLUMN_NAME", V, 30},
    {"GRANTOR", V, 30},     {"PRIVILEGE", V, 40}, {"GRANTABLE", V, 3}};

// Columns and select list are matched by position: most queries give their results no alias, so a
// value added, dropped or moved in one must be changed in the other as well. The flag is true for
// the DBA_ views and V$DATABASE. Their queries do not filter by the current user, so the flag is
// the only thing here that sets them apart. V$PARAMETER is unflagged and instead hides just its
// control_files row, through tvx_reads_dba().
const std::vector<DictView>& Views() {
  // The USER_ views compare an owner, name or grantee with tvx_user(), while most ALL_ views ask
  // OBJ_VISIBLE. Several WHERE clauses end in a bare OR, as in ALL_OBJECTS, so a further AND
  // condition needs parentheses around what is there. ALL_TAB_PRIVS accepts what either its RECD
  // or its MADE view accepts, and the column grants follow the same pattern; keep each three in
  // step. The comment views match comments in the ON clause of a LEFT JOIN: moved to WHERE, that
  // test would drop objects and columns that have no comment.
  static const std::vector<DictView> views = {
      {"DUAL", false, {{"DUMMY", V, 1}}, "SELECT 'X' AS DUMMY"},
      {"ALL_USERS",
       false,
       {{"USERNAME", V, 30}, {"USER_ID", N, 22}, {"CREATED", D, 7}},
       "SELECT name, user_id, created FROM tvx_users"},
      {"DBA_USERS",
       true,
       {{"USERNAME", V, 30},
        {"USER_ID", N, 22},
        {"DEFAULT_TABLESPACE", V, 30},
        {"TEMPORARY_TABLESPACE", V, 30},
        {"CREATED", D, 7}},
       "SELECT name, user_id, default_ts, temp_ts, created FROM tvx_users"},
      {"USER_USERS",
       false,
       {{"USERNAME", V, 30},
        {"USER_ID", N, 22},
        {"DEFAULT_TABLESPACE", V, 30},
        {"TEMPORARY_TABLESPACE", V, 30},
        {"CREATED", D, 7}},
       "SELECT name, user_id, default_ts, temp_ts, created FROM tvx_users WHERE name = tvx_user()"},
      {"ALL_TABLES",
       false,
       {{"OWNER", V, 30}, {"TABLE_NAME", V, 30}, {"TABLESPACE_NAME", V, 30}},
       "SELECT o.owner, o.name, o.tablespace FROM tvx_objects o WHERE o.type = 'TABLE' "
       "AND " OBJ_VISIBLE},
      {"USER_TABLES",
       false,
       {{"TABLE_NAME", V, 30}, {"TABLESPACE_NAME", V, 30}},
       "SELECT o.name, o.tablespace FROM tvx_objects o WHERE o.type = 'TABLE' AND "
       "o.owner = tvx_user()"},
      {"DBA_TABLES",
       true,
       {{"OWNER", V, 30}, {"TABLE_NAME", V, 30}, {"TABLESPACE_NAME", V, 30}},
       "SELECT o.owner, o.name, o.tablespace FROM tvx_objects o WHERE o.type = 'TABLE'"},
      {"ALL_VIEWS",
       false,
       {{"OWNER", V, 30}, {"VIEW_NAME", V, 30}, {"TEXT_LENGTH", N, 22}, {"TEXT", L, 0}},
       "SELECT o.owner, o.name, length(v.text), v.text FROM tvx_objects o "
       "JOIN tvx_views v ON v.obj_id = o.obj_id WHERE " OBJ_VISIBLE},
      {"USER_VIEWS",
       false,
       {{"VIEW_NAME", V, 30}, {"TEXT_LENGTH", N, 22}, {"TEXT", L, 0}},
       "SELECT o.name, length(v.text), v.text FROM tvx_objects o "
       "JOIN tvx_views v ON v.obj_id = o.obj_id WHERE o.owner = tvx_user()"},
      {"ALL_OBJECTS",
       false,
       {{"OWNER", V, 30},
        {"OBJECT_NAME", V, 30},
        {"OBJECT_ID", N, 22},
        {"OBJECT_TYPE", V, 12},
        {"CREATED", D, 7},
        {"STATUS", V, 7}},
       "SELECT o.owner, o.name, o.obj_id, o.type, o.created, 'VALID' FROM tvx_objects o WHERE "
       "o.owner = 'PUBLIC' OR " OBJ_VISIBLE},
      {"ALL_INDEXES",
       false,
       {{"OWNER", V, 30},
        {"INDEX_NAME", V, 30},
        {"TABLE_OWNER", V, 30},
        {"TABLE_NAME", V, 30},
        {"TABLE_TYPE", V, 11},
        {"UNIQUENESS", V, 9},
        {"TABLESPACE_NAME", V, 30}},
       "SELECT i.owner, i.name, o.owner, o.name, o.type, x.uniqueness, i.tablespace "
       "FROM tvx_objects i JOIN tvx_indexes x ON x.obj_id = i.obj_id "
       "JOIN tvx_objects o ON o.obj_id = x.table_obj_id WHERE " OBJ_VISIBLE},
      {"ALL_IND_COLUMNS",
       false,
       {{"INDEX_OWNER", V, 30},
        {"INDEX_NAME", V, 30},
        {"TABLE_OWNER", V, 30},
        {"TABLE_NAME", V, 30},
        {"COLUMN_NAME", V, 30},
        {"COLUMN_POSITION", N, 22},
        {"COLUMN_LENGTH", N, 22}},
       "SELECT i.owner, i.name, o.owner, o.name, c.column_name, c.position, "
       "(SELECT tc.data_length FROM tvx_columns tc WHERE tc.obj_id = o.obj_id AND "
       "tc.name = c.column_name) FROM tvx_objects i JOIN tvx_indexes x ON x.obj_id = i.obj_id "
       "JOIN tvx_ind_columns c ON c.index_obj_id = i.obj_id "
       "JOIN tvx_objects o ON o.obj_id = x.table_obj_id WHERE " OBJ_VISIBLE},
      {"ALL_SYNONYMS",
       false,
       {{"OWNER", V, 30},
        {"SYNONYM_NAME", V, 30},
        {"TABLE_OWNER", V, 30},
        {"TABLE_NAME", V, 30},
        {"DB_LINK", V, 128}},
       "SELECT o.owner, o.name, s.table_owner, s.table_name, s.db_link FROM tvx_objects o "
       "JOIN tvx_synonyms s ON s.obj_id = o.obj_id WHERE o.owner IN ('PUBLIC', tvx_user()) OR "
       "EXISTS (SELECT 1 FROM tvx_objects t WHERE t.owner = s.table_owner AND "
       "t.name = s.table_name AND t.namespace = 1 AND tvx_sees(t.obj_id, t.owner))"},
      {"ALL_DB_LINKS",
       false,
       {{"OWNER", V, 30},
        {"DB_LINK", V, 128},
        {"USERNAME", V, 30},
        {"HOST", V, 2000},
        {"CREATED", D, 7}},
       "SELECT owner, name, username, host, created FROM tvx_links "
       "WHERE owner IN ('PUBLIC', tvx_user())"},
      {"DBA_DB_LINKS",
       true,
       {{"OWNER", V, 30},
        {"DB_LINK", V, 128},
        {"USERNAME", V, 30},
        {"HOST", V, 2000},
        {"CREATED", D, 7}},
       "SELECT owner, name, username, host, created FROM tvx_links"},
      {"ALL_SNAPSHOTS",
       false,
       {{"OWNER", V, 30},
        {"NAME", V, 30},
        {"TABLE_NAME", V, 30},
        {"MASTER_OWNER", V, 30},
        {"MASTER", V, 30},
        {"MASTER_LINK", V, 128},
        {"UPDATABLE", V, 3},
        {"LAST_REFRESH", D, 7},
        {"TYPE", V, 8},
        {"NEXT", V, 200},
        {"QUERY", L, 0}},
       "SELECT o.owner, o.name, o.name, s.master_owner, s.master, s.master_link, s.updatable, "
       "s.last_refresh, s.refresh_method, s.next_text, s.query FROM tvx_objects o "
       "JOIN tvx_snapshots s ON s.obj_id = o.obj_id WHERE " OBJ_VISIBLE},
      {"ALL_TAB_COLUMNS",
       false,
       {{"OWNER", V, 30},
        {"TABLE_NAME", V, 30},
        {"COLUMN_NAME", V, 30},
        {"DATA_TYPE", V, 9},
        {"DATA_LENGTH", N, 22},
        {"DATA_PRECISION", N, 22},
        {"DATA_SCALE", N, 22},
        {"NULLABLE", V, 1},
        {"COLUMN_ID", N, 22},
        {"DEFAULT_LENGTH", N, 22},
        {"DATA_DEFAULT", L, 0}},
       "SELECT o.owner, o.name, c.name, c.data_type, c.data_length, c.data_precision, "
       "c.data_scale, c.nullable, c.column_id, length(c.data_default), c.data_default "
       "FROM tvx_objects o JOIN tvx_columns c ON c.obj_id = o.obj_id WHERE " DATA_OBJECTS
       " AND " OBJ_VISIBLE},
      {"USER_TAB_COLUMNS",
       false,
       {{"TABLE_NAME", V, 30},
        {"COLUMN_NAME", V, 30},
        {"DATA_TYPE", V, 9},
        {"DATA_LENGTH", N, 22},
        {"DATA_PRECISION", N, 22},
        {"DATA_SCALE", N, 22},
        {"NULLABLE", V, 1},
        {"COLUMN_ID", N, 22},
        {"DEFAULT_LENGTH", N, 22},
        {"DATA_DEFAULT", L, 0}},
       "SELECT o.name, c.name, c.data_type, c.data_length, c.data_precision, c.data_scale, "
       "c.nullable, c.column_id, length(c.data_default), c.data_default FROM tvx_objects o "
       "JOIN tvx_columns c ON c.obj_id = o.obj_id WHERE " DATA_OBJECTS " AND o.owner = tvx_user()"},
      {"ALL_CONSTRAINTS",
       false,
       {{"OWNER", V, 30},
        {"CONSTRAINT_NAME", V, 30},
        {"CONSTRAINT_TYPE", V, 1},
        {"TABLE_NAME", V, 30},
        {"SEARCH_CONDITION", L, 0},
        {"R_OWNER", V, 30},
        {"R_CONSTRAINT_NAME", V, 30},
        {"DELETE_RULE", V, 9},
        {"STATUS", V, 8}},
       "SELECT c.owner, c.name, c.type, o.name, c.search_condition, c.r_owner, "
       "c.r_constraint_name, c.delete_rule, c.status FROM tvx_constraints c "
       "JOIN tvx_objects o ON o.obj_id = c.obj_id WHERE " OBJ_VISIBLE},
      {"USER_CONSTRAINTS",
       false,
       {{"OWNER", V, 30},
        {"CONSTRAINT_NAME", V, 30},
        {"CONSTRAINT_TYPE", V, 1},
        {"TABLE_NAME", V, 30},
        {"SEARCH_CONDITION", L, 0},
        {"R_OWNER", V, 30},
        {"R_CONSTRAINT_NAME", V, 30},
        {"DELETE_RULE", V, 9},
        {"STATUS", V, 8}},
       "SELECT c.owner, c.name, c.type, o.name, c.search_condition, c.r_owner, "
       "c.r_constraint_name, c.delete_rule, c.status FROM tvx_constraints c "
       "JOIN tvx_objects o ON o.obj_id = c.obj_id WHERE o.owner = tvx_user()"},
      {"ALL_CONS_COLUMNS",
       false,
       {{"OWNER", V, 30},
        {"CONSTRAINT_NAME", V, 30},
        {"TABLE_NAME", V, 30},
        {"COLUMN_NAME", V, 30},
        {"POSITION", N, 22}},
       "SELECT cc.owner, cc.constraint_name, o.name, cc.column_name, cc.position "
       "FROM tvx_cons_columns cc JOIN tvx_constraints c ON c.owner = cc.owner AND "
       "c.name = cc.constraint_name JOIN tvx_objects o ON o.obj_id = c.obj_id WHERE " OBJ_VISIBLE},
      {"ALL_TAB_PRIVS_RECD",
       false,
       {{"GRANTEE", V, 30},
        {"OWNER", V, 30},
        {"TABLE_NAME", V, 30},
        {"GRANTOR", V, 30},
        {"PRIVILEGE", V, 40},
        {"GRANTABLE", V, 3}},
       "SELECT p.grantee, o.owner, o.name, p.grantor, p.privilege, p.grantable "
       "FROM tvx_tab_privs p JOIN tvx_objects o ON o.obj_id = p.obj_id WHERE "
       "tvx_is_me(p.grantee)"},
      {"ALL_TAB_PRIVS",
       false,
       {{"GRANTOR", V, 30},
        {"GRANTEE", V, 30},
        {"TABLE_SCHEMA", V, 30},
        {"TABLE_NAME", V, 30},
        {"PRIVILEGE", V, 40},
        {"GRANTABLE", V, 3}},
       "SELECT p.grantor, p.grantee, o.owner, o.name, p.privilege, p.grantable "
       "FROM tvx_tab_privs p JOIN tvx_objects o ON o.obj_id = p.obj_id WHERE "
       "tvx_is_me(p.grantee) OR p.grantor = tvx_user() OR o.owner = tvx_user()"},
      {"ALL_TAB_PRIVS_MADE",
       false,
       {{"GRANTEE", V, 30},
        {"OWNER", V, 30},
        {"TABLE_NAME", V, 30},
        {"GRANTOR", V, 30},
        {"PRIVILEGE", V, 40},
        {"GRANTABLE", V, 3}},
       "SELECT p.grantee, o.owner, o.name, p.grantor, p.privilege, p.grantable "
       "FROM tvx_tab_privs p JOIN tvx_objects o ON o.obj_id = p.obj_id WHERE "
       "p.grantor = tvx_user() OR o.owner = tvx_user()"},
      {"ALL_COL_PRIVS_RECD",
       false,
       kColumnGrantColumns,
       COLUMN_GRANTS_SELECT
       "tvx_is_me(p.grantee)"},
      {"ALL_COL_PRIVS",
       false,
       {{"GRANTOR", V, 30},
        {"GRANTEE", V, 30},
        {"TABLE_SCHEMA", V, 30},
        {"TABLE_NAME", V, 30},
        {"COLUMN_NAME", V, 30},
        {"PRIVILEGE", V, 40},
        {"GRANTABLE", V, 3}},
       "SELECT p.grantor, p.grantee, o.owner, o.name, p.column_name, p.privilege, p.grantable "
       "FROM tvx_col_privs p JOIN tvx_objects o ON o.obj_id = p.obj_id WHERE "
       "tvx_is_me(p.grantee) OR p.grantor = tvx_user() OR o.owner = tvx_user()"},
      {"ALL_COL_PRIVS_MADE",
       false,
       kColumnGrantColumns,
       COLUMN_GRANTS_SELECT
       "p.grantor = tvx_user() OR o.owner = tvx_user()"},
      {"ALL_TAB_COMMENTS",
       false,
       {{"OWNER", V, 30}, {"TABLE_NAME", V, 30}, {"TABLE_TYPE", V, 11}, {"COMMENTS", V, 2000}},
       "SELECT o.owner, o.name, o.type, c.comments FROM tvx_objects o LEFT JOIN tvx_comments c "
       "ON c.obj_id = o.obj_id AND c.column_name = '' WHERE " DATA_OBJECTS " AND " OBJ_VISIBLE},
      {"ALL_COL_COMMENTS",
       false,
       {{"OWNER", V, 30}, {"TABLE_NAME", V, 30}, {"COLUMN_NAME", V, 30}, {"COMMENTS", V, 2000}},
       "SELECT o.owner, o.name, c.name, m.comments FROM tvx_objects o JOIN tvx_columns c ON "
       "c.obj_id = o.obj_id LEFT JOIN tvx_comments m ON m.obj_id = o.obj_id AND "
       "m.column_name = c.name WHERE " DATA_OBJECTS " AND " OBJ_VISIBLE},
      {"ALL_REPCAT",
       false,
       {{"SNAME", V, 30}, {"MASTER", V, 1}, {"STATUS", V, 9}},
       "SELECT sname, master, status FROM tvx_repcat"},
      {"ALL_REPOBJECT",
       false,
       {{"SNAME", V, 30}, {"ONAME", V, 30}, {"TYPE", V, 16}, {"STATUS", V, 10}},
       "SELECT sname, oname, type, status FROM tvx_repobject"},
      {"USER_ROLE_PRIVS",
       false,
       {{"USERNAME", V, 30},
        {"GRANTED_ROLE", V, 30},
        {"ADMIN_OPTION", V, 3},
        {"DEFAULT_ROLE", V, 3},
        {"OS_GRANTED", V, 3}},
       "SELECT grantee, granted_role, admin_option, 'YES', 'NO' FROM tvx_role_grants "
       "WHERE grantee IN (tvx_user(), 'PUBLIC')"},
      {"ROLE_ROLE_PRIVS",
       false,
       {{"ROLE", V, 30}, {"GRANTED_ROLE", V, 30}, {"ADMIN_OPTION", V, 3}},
       "SELECT g.grantee, g.granted_role, g.admin_option FROM tvx_role_grants g "
       "WHERE g.grantee IN (SELECT name FROM tvx_roles) AND tvx_holds(g.grantee)"},
      {"SESSION_ROLES",
       false,
       {{"ROLE", V, 30}},
       "SELECT name FROM tvx_roles WHERE tvx_holds(name)"},
      {"DBA_ROLES",
       true,
       {{"ROLE", V, 30}, {"PASSWORD_REQUIRED", V, 8}},
       "SELECT name, CASE auth WHEN 'PASSWORD' THEN 'YES' WHEN 'EXTERNAL' THEN 'EXTERNAL' "
       "ELSE 'NO' END FROM tvx_roles"},
      {"DBA_ROLE_PRIVS",
       true,
       {{"GRANTEE", V, 30},
        {"GRANTED_ROLE", V, 30},
        {"ADMIN_OPTION", V, 3},
        {"DEFAULT_ROLE", V, 3}},
       "SELECT grantee, granted_role, admin_option, 'YES' FROM tvx_role_grants"},
      {"DBA_SYS_PRIVS",
       true,
       {{"GRANTEE", V, 30}, {"PRIVILEGE", V, 40}, {"ADMIN_OPTION", V, 3}},
       "SELECT grantee, privilege, admin_option FROM tvx_sys_privs"},
      {"SYSTEM_PRIVILEGE_MAP",
       false,
       {{"PRIVILEGE", N, 22}, {"NAME", V, 40}},
       "SELECT privilege, name FROM tvx_privilege_map"},
      {"DBA_TABLESPACES",
       true,
       {{"TABLESPACE_NAME", V, 30},
        {"INITIAL_EXTENT", N, 22},
        {"NEXT_EXTENT", N, 22},
        {"MIN_EXTENTS", N, 22},
        {"MAX_EXTENTS", N, 22},
        {"PCT_INCREASE", N, 22},
        {"STATUS", V, 9},
        {"CONTENTS", V, 9}},
       TablespacesSql().c_str()},
      {"DBA_DATA_FILES",
       true,
       {{"FILE_NAME", V, 257},
        {"FILE_ID", N, 22},
        {"TABLESPACE_NAME", V, 30},
        {"BYTES", N, 22},
        {"BLOCKS", N, 22},
        {"STATUS", V, 9}},
       DataFilesSql().c_str()},
      // Every segment (table, snapshot, index) in its extents.
      {"DBA_EXTENTS",
       true,
       {{"OWNER", V, 30},
        {"SEGMENT_NAME", V, 81},
        {"SEGMENT_TYPE", V, 17},
        {"TABLESPACE_NAME", V, 30},
        {"EXTENT_ID", N, 22},
        {"FILE_ID", N, 22},
        {"BLOCK_ID", N, 22},
        {"BYTES", N, 22},
        {"BLOCKS", N, 22}},
       ExtentsSql().c_str()},
      {"DBA_FREE_SPACE",
       true,
       {{"TABLESPACE_NAME", V, 30},
        {"FILE_ID", N, 22},
        {"BLOCK_ID", N, 22},
        {"BYTES", N, 22},
        {"BLOCKS", N, 22}},
       FreeSpaceSql().c_str()},
      {"V$PARAMETER",
       false,
       {{"NUM", N, 22}, {"NAME", V, 64}, {"TYPE", N, 22}, {"VALUE", V, 512}, {"ISDEFAULT", V, 9}},
       // Paths of the database's files are the administrator's to see.
       "SELECT num, name, type, value, isdefault FROM tvx_parameters "
       "WHERE name <> 'control_files' OR tvx_reads_dba()"},
      {"V$DATABASE",
       true,
       {{"NAME", V, 9}, {"LOG_MODE", V, 12}},
       "SELECT value, 'NOARCHIVELOG' FROM tvx_meta WHERE key = 'db_name'"},
      {"GLOBAL_NAME",
       false,
       {{"GLOBAL_NAME", V, 4000}},
       "SELECT value FROM tvx_meta WHERE key = 'global_name'"},
  };
  // Callers receive pointers into this vector, which stay valid because it is const and is never
  // resized or destroyed before the program ends.
  return views;
}

}  // namespace

// Looks a name up in three places in a fixed order, so an entry in Views() hides one of the same
// name in the other two. The comparison here is exact and case matters: "dual" does not match
// DUAL, so names should arrive in upper case.
const DictView* FindDictView(const std::string& name) {
  // The loop variable must stay a reference, because its address is returned; with a copy, the
  // pointer would refer to an object that is gone after the return.
  for (const DictView& v : Views())
    if (name == v.name) return &v;
  // A null result means only that this lookup does not know the name, so the search goes on.
  if (const DictView* v = FindObjectDictView(name)) return v;
  // The last lookup's answer is passed on unchanged, and so it also decides what the caller gets
  // for a name found nowhere.
  return FindExportView(name);
}

}  // namespace tvx::engine
