// The export views sys.exu7* over the catalog tables (see export_views.h).
#include "export_views.h"

#include <vector>

#include "errors.h"
#include "export_sql.h"
#include "secrets.h"
#include "segments.h"
#include "tvx_engine.h"

namespace tvx::engine {
namespace {

// Defines export views as SQL queries over the catalog tables and finds a view by its name. Each
// entry of Views() joins a name and a column list to a query put together from macros, and
// FindExportView searches these entries before those of the other export files. Queries on owned
// objects limit their rows to what the session may see, through EXU_SEES or a test against
// tvx_user(). EXU7LNK also calls the SQL function tvx_link_password, so RegisterExportFunctions
// must have run on a connection before that view is read there.
constexpr int N = kNumber, V = kVarchar2, D = kDate, L = kLong;

// clang-format off
#define EXU_USERS_SQL                                                                    \
  "SELECT u.name, " EXU_ID_OF("u.name") ", CASE WHEN u.external = 1 THEN NULL ELSE "     \
  "u.verifier END, u.default_ts, u.temp_ts, 1, coalesce(p.profile_id, 0), "               \
  "coalesce(f.name, 'DEFAULT') FROM tvx_users u LEFT JOIN tvx_user_profiles p ON "          \
  "p.user_name = u.name LEFT JOIN tvx_profiles f ON f.profile_id = p.profile_id"

// Ends inside a WHERE clause, so a view adds its row filter with AND. The 16 values stand in the
// order of kTableColumns. CLUSTERFLAG is 1 when the table has a row in tvx_clu_columns, else 0,
// and the block number is derived, so object 12 reads as block 60.
#define EXU_TABLES_SQL                                                                   \
  "SELECT o.obj_id, o.name, o.owner, " EXU_ID_OF("o.owner") ", o.tablespace, "          \
  EXU_FILENO("o.tablespace") ", o.obj_id * 5, " EXU_NO_AUDIT ", (SELECT m.comments "    \
  "FROM tvx_comments m WHERE m.obj_id = o.obj_id AND m.column_name = ''), EXISTS "      \
  "(SELECT 1 FROM tvx_clu_columns k WHERE k.table_obj_id = o.obj_id), 10, 40, 1, 255, "  \
  "0, 0 FROM tvx_objects o WHERE o.type IN ('TABLE', 'SNAPSHOT')"

// The NOT NULL constraint of a column, as the table designer names it.
#define EXU_NOT_NULL_WHERE                                                               \
  "FROM tvx_constraints k WHERE k.obj_id = c.obj_id AND k.type = 'C' AND "              \
  "k.search_condition = '\"' || c.name || '\" IS NOT NULL'"
// The NOT NULL constraint is looked up three times, for ISNULL, CONNAME and ENABLED. Without one a
// column reads 0, NULL and 1; with a disabled one it reads 1, the constraint's name and 0. The
// match is on the exact text, such as "ENAME" IS NOT NULL with its quotes, so a check written with
// other spacing does not count. DFLTLEN is 0 for a column without a default.
#define EXU_COLUMNS_SQL                                                                  \
  "SELECT o.obj_id, o.owner, o.name, c.name, c.data_length, c.data_precision, "         \
  "c.data_scale, " EXU_TYPE("c.data_type") ", "                                          \
  "(SELECT k.name " EXU_NOT_NULL_WHERE ") IS NOT NULL, "                                 \
  "(SELECT k.name " EXU_NOT_NULL_WHERE "), c.column_id, "                                \
  "(SELECT m.comments FROM tvx_comments m WHERE m.obj_id = o.obj_id AND "                \
  "m.column_name = c.name), c.data_default, coalesce(length(c.data_default), 0), "       \
  "coalesce((SELECT k.status = 'ENABLED' " EXU_NOT_NULL_WHERE "), 1) "                   \
  "FROM tvx_objects o JOIN tvx_columns c ON c.obj_id = o.obj_id "                        \
  "WHERE o.type IN ('TABLE', 'VIEW', 'SNAPSHOT', 'CLUSTER')"

// The dictionary object whose audit options are the defaults for new objects (SYS's).
#define EXU_DEFAULT_AUDITING_SQL                                                         \
  " UNION ALL SELECT 0, '_default_auditing_options_', 'SYS', 0, 'SYSTEM', 0, 0, "        \
  EXU_NO_AUDIT ", NULL, 0, 0, 0, 0, 0, 0, 0 WHERE tvx_holds('EXP_FULL_DATABASE')"

// clang-format on

const std::vector<DictColumn> kUserColumns = {
    {"NAME", V, 30},   {"USERID", N, 22},  {"PASSWD", V, 128},  {"DATATS", V, 30},
    {"TEMPTS", V, 30}, {"DEFROLE", N, 22}, {"PROFILE#", N, 22}, {"PROFNAME", V, 30}};
// Must keep the order and number of the values in EXU_TABLES_SQL. A new column also needs a value
// in EXU_DEFAULT_AUDITING_SQL, because both sides of a UNION ALL must have equally many columns.
const std::vector<DictColumn> kTableColumns = {
    {"OBJID", N, 22},      {"NAME", V, 30},        {"OWNER", V, 30},    {"OWNERID", N, 22},
    {"TABLESPACE", V, 30}, {"FILENO", N, 22},      {"BLOCKNO", N, 22},  {"AUDIT$", V, 32},
    {"COMMENT$", V, 2000}, {"CLUSTERFLAG", N, 22}, {"PCTFREE$", N, 22}, {"PCTUSED$", N, 22},
    {"INITRANS", N, 22},   {"MAXTRANS", N, 22},    {"PARALLEL", N, 22}, {"CACHE", N, 22}};
// The same 15 columns as kIndexColumnColumns in export_table_views.cpp, which gives index columns
// in this layout; a change here is needed there as well.
const std::vector<DictColumn> kColumnColumns = {
    {"TOBJID", N, 22},  {"TOWNER", V, 30},    {"TNAME", V, 30},  {"NAME", V, 30},
    {"LENGTH", N, 22},  {"PRECISION", N, 22}, {"SCALE", N, 22},  {"TYPE", N, 22},
    {"ISNULL", N, 22},  {"CONNAME", V, 30},   {"COLID", N, 22},  {"COMMENT$", V, 2000},
    {"DEFAULT$", L, 0}, {"DFLTLEN", N, 22},   {"ENABLED", N, 22}};
// The queries are laid out by hand, a clause a line.
// clang-format off
const std::vector<DictView>& Views() {
  // Built once, on the first call, which must come after the column lists above have been
  // constructed. EXU_USERS_SQL has no WHERE of its own, so its views add one, while the table and
  // column queries are extended with AND.
  static const std::vector<DictView> views = {
      {"EXU7USR", false, kUserColumns, EXU_USERS_SQL " WHERE " EXU_SEES("u.name")},
      {"EXU7USRU", false, kUserColumns, EXU_USERS_SQL " WHERE u.name = tvx_user()"},
      // A role's password form: its verifier, "EXTERNAL", or null for none. The verifier
      // only to a session that may export the database; to others it reads "HIDDEN", which
      // no verifier can be, so the export can say what it left out.
      {"EXU7ROL",
       false,
       {{"ROLE", V, 30}, {"PASSWORD", V, 128}},
       "SELECT name, CASE auth WHEN 'PASSWORD' THEN CASE WHEN tvx_holds('EXP_FULL_DATABASE') OR "
       "tvx_holds('DBA') THEN verifier ELSE 'HIDDEN' END WHEN 'EXTERNAL' THEN 'EXTERNAL' END "
       "FROM tvx_roles WHERE tvx_holds('EXP_FULL_DATABASE') OR tvx_holds(name)"},
      {"EXU7RLG",
       false,
       {{"GRANTEE", V, 30}, {"ROLE", V, 30}, {"ADMIN", N, 22}, {"SEQUENCE", N, 22}},
       "SELECT grantee, granted_role, admin_option = 'YES', rowid FROM tvx_role_grants "
       "WHERE " EXU_SEES("grantee")},
      {"EXU7LNK",
       false,
       {{"OWNERID", N, 22},
        {"OWNER", V, 30},
        {"NAME", V, 128},
        {"USER$", V, 30},
        {"PASSWD", V, 30},
        {"HOST", V, 255},
        {"PUBLIC$", N, 22}},
       "SELECT " EXU_ID_OF("l.owner") ", l.owner, l.name, nullif(l.username, ''), "
       "CASE WHEN coalesce(l.username, '') = '' THEN NULL ELSE tvx_link_password(l.secret) "
       "END, l.host, l.owner = 'PUBLIC' FROM tvx_links l WHERE " EXU_SEES("l.owner")},
      {"EXU7SNAP",
       false,
       {{"OWNER", V, 30},
        {"NAME", V, 30},
        {"TABLE_NAME", V, 30},
        {"MASTER_VIEW", V, 30},
        {"MASTER_OWNER", V, 30},
        {"MASTER", V, 30},
        {"LAST_REFRESH", D, 7},
        {"TYPE", V, 8},
        {"NEXT", V, 200},
        {"START_WITH", D, 7},
        {"QUERY", L, 0},
        {"OWNERID", N, 22},
        {"UPDATABLE", N, 22},
        {"UPDATE_TRIG", V, 30},
        {"UPDATE_LOG", V, 30}},
       // The snapshot is its own base table and master view; it is never updatable.
       "SELECT o.owner, o.name, o.name, o.name, s.master_owner, s.master, s.last_refresh, "
       "s.refresh_method, s.next_text, s.last_refresh, s.query, " EXU_ID_OF("o.owner") ", "
       "s.updatable = 'YES', NULL, NULL FROM tvx_objects o JOIN tvx_snapshots s ON "
       "s.obj_id = o.obj_id WHERE " EXU_SEES("o.owner")},
      {"EXU7SYN",
       false,
       {{"SYNNAM", V, 30},
        {"SYNTAB", V, 30},
        {"TABOWN", V, 30},
        {"TABNODE", V, 128},
        {"PUBLIC$", N, 22},
        {"SYNOWN", V, 30},
        {"SYNOWNID", N, 22},
        {"SYNTIME", D, 7}},
       "SELECT o.name, s.table_name, s.table_owner, nullif(s.db_link, ''), o.owner = 'PUBLIC', "
       "o.owner, " EXU_ID_OF("o.owner") ", o.created FROM tvx_objects o JOIN tvx_synonyms s "
       "ON s.obj_id = o.obj_id WHERE " EXU_SEES("o.owner")},
      // A view comes after every object it reads, which existed before it: its id orders it.
      {"EXU7VEW",
       false,
       {{"VOBJID", N, 22},
        {"VNAME", V, 30},
        {"VLEN", N, 22},
        {"VTEXT", L, 0},
        {"VOWNER", V, 30},
        {"VOWNERID", N, 22},
        {"VAUDIT", V, 32},
        {"VCOMMENT", V, 2000},
        {"VCNAME", V, 30},
        {"VLEVEL", N, 22}},
       "SELECT o.obj_id, o.name, length(CAST(v.text AS BLOB)), v.text, o.owner, "
       EXU_ID_OF("o.owner") ", " EXU_NO_AUDIT ", (SELECT m.comments FROM tvx_comments m "
       "WHERE m.obj_id = o.obj_id AND m.column_name = ''), NULL, o.obj_id FROM tvx_objects o "
       "JOIN tvx_views v ON v.obj_id = o.obj_id WHERE " EXU_SEES("o.owner")},
      {"EXU7FUL", false, {{"ROLE", V, 30}}, "SELECT name FROM tvx_roles WHERE tvx_holds(name)"},
      {"EXU7CPO", false, {{"VALUE", N, 22}}, "SELECT 0"},
      {"EXU7VER", false, {{"VERSION", N, 22}}, "SELECT 2"},
      {"EXU7TAB", false, kTableColumns,
       EXU_TABLES_SQL " AND " EXU_SEES("o.owner") EXU_DEFAULT_AUDITING_SQL},
      {"EXU7TABU", false, kTableColumns, EXU_TABLES_SQL " AND o.owner = tvx_user()"},
      {"EXU7COL", false, kColumnColumns, EXU_COLUMNS_SQL " AND " EXU_SEES("o.owner")},
      {"EXU7COLU", false, kColumnColumns, EXU_COLUMNS_SQL " AND o.owner = tvx_user()"},
      // No statistics are gathered: every table reads as not analysed.
      {"EXU7ANAL",
       false,
       {{"ID", N, 22}, {"ROWCNT", N, 22}},
       "SELECT o.obj_id, -1 FROM tvx_objects o WHERE o.type IN ('TABLE', 'SNAPSHOT') AND "
       EXU_SEES("o.owner")},
  };
  return views;
}
// clang-format on

void FnLinkPassword(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // A NULL secret gives a NULL password without trying to open it.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // The pointer that RegisterExportFunctions handed to SQLite; it is borrowed, not owned.
  const auto* directory = static_cast<const std::string*>(sqlite3_user_data(ctx));
  // The bytes are fetched before their length is asked for, the order SQLite advises. SQLite
  // returns a null pointer for a blob of length zero, which the call to Open below replaces with
  // an empty literal.
  const char* sealed = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  std::string plain;
  // An EngineError must not travel through SQLite's C code, so it is turned into an error of the
  // running SQL statement.
  try {
    plain = Open(*directory, std::string(sealed ? sealed : "", sqlite3_value_bytes(argv[0])));
  } catch (const EngineError& e) {
    // With -1 SQLite reads the message up to its terminator, and it takes its own copy before the
    // exception is gone.
    return sqlite3_result_error(ctx, e.what(), -1);
  }
  // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because plain is
  // destroyed on return.
  sqlite3_result_text(ctx, plain.data(), static_cast<int>(plain.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Compares names exactly, so "exu7usr" does not find EXU7USR. A pointer into the two lists
// searched here stays valid for the rest of the program, as they are static and not changed once
// built; the caller must not free it.
const DictView* FindExportView(const std::string& name) {
  for (const DictView& v : Views())
    if (name == v.name) return &v;
  for (const DictView& v : TableExportViews())
    if (name == v.name) return &v;
  // Reached only when neither list has the name, so its result also decides what a caller gets for
  // an unknown view.
  return FindWholeExportView(name);
}

// SQLite keeps functions per connection, so this is needed once for each connection that reads the
// views. SQLite stores the directory pointer itself, not a copy, so the string must outlive the
// use of the function on that connection.
void RegisterExportFunctions(sqlite3* db, const std::string* directory) {
  // The cast is needed because SQLite takes user data as a plain void pointer; FnLinkPassword
  // turns it back into a pointer to const and only reads it. The two null pointers at the end mark
  // a scalar function, not an aggregate.
  sqlite3_create_function(db, "tvx_link_password", 1, SQLITE_UTF8,
                          const_cast<std::string*>(directory), FnLinkPassword, nullptr, nullptr);
  RegisterSegmentFunctions(db);
}

}  // namespace tvx::engine
