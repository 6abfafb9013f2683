// The catalog tables and their shared reads and writes (see catalog.h).
#include "catalog.h"

namespace tvx::engine {

// The match is exact and case-sensitive. Any text not listed gets kVarchar2, VARCHAR2 itself
// included, so a new type without a line here is reported as VARCHAR2.
int TypeCodeOf(const std::string& t) {
  if (t == "NUMBER") return kNumber;
  if (t == "DATE") return kDate;
  if (t == "LONG") return kLong;
  if (t == "CHAR") return kChar;
  if (t == "RAW") return kRaw;
  if (t == "LONG RAW") return kLongRaw;
  if (t == "ROWID") return kRowid;
  return kVarchar2;
}

// NUMBER, DATE, LONG, LONG RAW and ROWID have fixed lengths whatever was declared. The others keep
// their declared length, with 1 for none: CHAR with -1 gives 1, VARCHAR2 with 30 gives 30.
int DictionaryLength(const std::string& t, int length) {
  if (t == "NUMBER") return 22;
  if (t == "DATE") return 7;
  if (t == "LONG" || t == "LONG RAW") return 0;
  if (t == "ROWID") return 6;
  return length < 0 ? 1 : length;
}

// With NUMERIC affinity SQLite stores number-like text as a number, so comparison and sorting go
// by value. BLOB leaves raw bytes unconverted. Dates and rowids fall to TEXT with the character
// types.
const char* StorageType(const std::string& t) {
  if (t == "NUMBER") return "NUMERIC";
  if (t == "RAW" || t == "LONG RAW") return "BLOB";
  return "TEXT";
}

// Id 42 gives "t42". Since the name comes from the id alone, tables of the same name under two
// owners cannot collide in SQLite.
std::string PhysicalName(int64_t obj_id) { return "t" + std::to_string(obj_id); }

namespace catalog {

// The CREATE statements have no IF NOT EXISTS, so a second run on the same database fails. The
// uniqueness of tvx_objects includes the namespace: an index may carry its table's name, while a
// view of that owner may not.
void CreateSchema(Db& db) {
  db.Exec(R"sql(
CREATE TABLE tvx_meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE tvx_users(user_id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL, verifier TEXT,
  external INTEGER NOT NULL DEFAULT 0, default_ts TEXT, temp_ts TEXT, created TEXT);
CREATE TABLE tvx_roles(name TEXT PRIMARY KEY, auth TEXT NOT NULL, verifier TEXT);
CREATE TABLE tvx_role_grants(grantee TEXT, granted_role TEXT, admin_option TEXT,
  PRIMARY KEY(grantee, granted_role));
CREATE TABLE tvx_sys_privs(grantee TEXT, privilege TEXT, admin_option TEXT,
  PRIMARY KEY(grantee, privilege));
CREATE TABLE tvx_objects(obj_id INTEGER PRIMARY KEY, owner TEXT NOT NULL, name TEXT NOT NULL,
  type TEXT NOT NULL, namespace INTEGER NOT NULL, tablespace TEXT, created TEXT,
  UNIQUE(owner, name, namespace));
CREATE TABLE tvx_columns(obj_id INTEGER, column_id INTEGER, name TEXT, data_type TEXT,
  data_length INTEGER, data_precision INTEGER, data_scale INTEGER, nullable TEXT,
  data_default TEXT, PRIMARY KEY(obj_id, column_id));
CREATE TABLE tvx_views(obj_id INTEGER PRIMARY KEY, text TEXT);
CREATE TABLE tvx_constraints(owner TEXT, name TEXT, obj_id INTEGER, type TEXT,
  search_condition TEXT, r_owner TEXT, r_constraint_name TEXT, delete_rule TEXT,
  status TEXT DEFAULT 'ENABLED', PRIMARY KEY(owner, name));
CREATE TABLE tvx_cons_columns(owner TEXT, constraint_name TEXT, column_name TEXT,
  position INTEGER);
CREATE TABLE tvx_indexes(obj_id INTEGER PRIMARY KEY, table_obj_id INTEGER, uniqueness TEXT);
CREATE TABLE tvx_ind_columns(index_obj_id INTEGER, column_name TEXT, position INTEGER);
CREATE TABLE tvx_synonyms(obj_id INTEGER PRIMARY KEY, table_owner TEXT, table_name TEXT,
  db_link TEXT);
CREATE TABLE tvx_links(owner TEXT, name TEXT, username TEXT, secret BLOB, host TEXT,
  created TEXT, PRIMARY KEY(owner, name));
CREATE TABLE tvx_snapshots(obj_id INTEGER PRIMARY KEY, query TEXT, master_owner TEXT,
  master TEXT, master_link TEXT, refresh_method TEXT, next_text TEXT, updatable TEXT,
  last_refresh TEXT);
CREATE TABLE tvx_tablespaces(name TEXT PRIMARY KEY, bytes INTEGER, status TEXT,
  contents TEXT);
CREATE TABLE tvx_comments(obj_id INTEGER, column_name TEXT, comments TEXT,
  PRIMARY KEY(obj_id, column_name));
CREATE TABLE tvx_tab_privs(grantor TEXT, grantee TEXT, obj_id INTEGER, privilege TEXT,
  grantable TEXT, PRIMARY KEY(grantee, obj_id, privilege));
CREATE TABLE tvx_clusters(obj_id INTEGER PRIMARY KEY, key_size INTEGER, hashkeys INTEGER,
  hash_expr TEXT);
CREATE TABLE tvx_clu_columns(table_obj_id INTEGER, cluster_obj_id INTEGER, position INTEGER,
  column_name TEXT, PRIMARY KEY(table_obj_id, position));
CREATE TABLE tvx_col_privs(grantor TEXT, grantee TEXT, obj_id INTEGER, column_name TEXT,
  privilege TEXT, grantable TEXT, PRIMARY KEY(grantee, obj_id, column_name, privilege));
CREATE TABLE tvx_repcat(sname TEXT PRIMARY KEY, master TEXT, link TEXT, status TEXT);
CREATE TABLE tvx_repobject(sname TEXT, oname TEXT, type TEXT, status TEXT,
  PRIMARY KEY(sname, oname, type));
CREATE TABLE tvx_parameters(num INTEGER PRIMARY KEY, name TEXT UNIQUE, type INTEGER,
  value TEXT, isdefault TEXT);
CREATE TABLE tvx_privilege_map(privilege INTEGER PRIMARY KEY, name TEXT UNIQUE);
)sql");
  // These tables have functions of their own because older databases get them at log-on too;
  // keeping each definition in one place gives both kinds of database the same layout.
  EnsureChangeTable(db);
  EnsureObjectTables(db);
}

void EnsureChangeTable(Db& db) {
  db.Exec("CREATE TABLE IF NOT EXISTS tvx_changes(obj_id INTEGER PRIMARY KEY, stamp INTEGER)");
}

// With 4 as the highest EXPID, a change is stamped 4, or 5 while an export is running. Without
// INCVID the stamp stays 0, running export or not.
void MarkChanged(Db& db, int64_t obj_id) {
  int64_t stamp = 0;
  // INCVID itself is stamped while it is being created, before its table exists.
  if (auto incvid = FindObject(db, "SYS", "INCVID"); incvid && incvid->id != obj_id) {
    SqlStmt s = db.Prepare("SELECT max(" + ColumnIdent("EXPID") + ") FROM " +
                           SqlIdent(PhysicalName(incvid->id)));
    // max() over an empty table still returns one row, holding null, so a successful Step alone
    // does not prove there is a number.
    if (s.Step() && !s.IsNull(0)) stamp = s.Int(0);
    if (Meta(db, "export_running") == "1") ++stamp;
  }
  // An unchanged stamp is not written again.
  db.Prepare(
        "INSERT INTO tvx_changes(obj_id, stamp) VALUES(?1, ?2) ON CONFLICT(obj_id) DO UPDATE "
        "SET stamp = excluded.stamp WHERE stamp IS NOT excluded.stamp")
      .Bind(1, obj_id)
      .Bind(2, stamp)
      .Run();
}

// Only the fact that an export runs is stored, not its number; MarkChanged works the number out
// from INCVID each time. The mark is a row in the database, so other connections see it once it is
// committed.
void ClaimExportNumber(Db& db) { SetMeta(db, "export_running", "1"); }

// With the row gone Meta returns "", which MarkChanged takes as no running export. Releasing
// without a claim deletes nothing and is no error.
void ReleaseExportNumber(Db& db) {
  db.Prepare("DELETE FROM tvx_meta WHERE key = 'export_running'").Run();
}

// A missing key reads as "", so callers cannot tell it from a key stored with an empty value.
std::string Meta(Db& db, const std::string& key) {
  return db.QueryText("SELECT value FROM tvx_meta WHERE key = ?1", key).value_or("");
}

void SetMeta(Db& db, const std::string& key, const std::string& value) {
  db.Prepare("INSERT OR REPLACE INTO tvx_meta(key, value) VALUES(?1, ?2)")
      .Bind(1, key)
      .Bind(2, value)
      .Run();
}

namespace {
// The query must select obj_id, owner, name and type in this order, since the fields are filled by
// position. One row is read at most.
std::optional<ObjectInfo> ReadObject(SqlStmt& s) {
  if (!s.Step()) return std::nullopt;
  return ObjectInfo{s.Int(0), s.Text(1), s.Text(2), s.Text(3)};
}
}  // namespace

// Owner and name are compared exactly, so "emp" does not find EMP. The unique key over the three
// conditions means at most one object matches.
std::optional<ObjectInfo> FindObject(Db& db, const std::string& owner, const std::string& name,
                                     int name_space) {
  SqlStmt s = db.Prepare(
      "SELECT obj_id, owner, name, type FROM tvx_objects WHERE owner = ?1 AND name = ?2 AND "
      "namespace = ?3");
  s.Bind(1, owner).Bind(2, name).Bind(3, static_cast<int64_t>(name_space));
  return ReadObject(s);
}

// The connection must have tvx_sysdate() registered, as it is not an SQLite built-in. A name
// already taken in the same namespace breaks the unique key of tvx_objects. An empty tablespace is
// stored as null.
int64_t AddObject(Db& db, const std::string& owner, const std::string& name,
                  const std::string& type, const std::string& tablespace) {
  int ns = NamespaceOf(type);
  SqlStmt s = db.Prepare(
      "INSERT INTO tvx_objects(owner, name, type, namespace, tablespace, created) "
      "VALUES(?1, ?2, ?3, ?4, ?5, tvx_sysdate())");
  s.Bind(1, owner).Bind(2, name).Bind(3, type).Bind(4, static_cast<int64_t>(ns));
  if (tablespace.empty()) {
    s.BindNull(5);
  } else {
    s.Bind(5, tablespace);
  }
  s.Run();
  // The id has to be read before MarkChanged, whose own insert into tvx_changes can change what
  // the last row id is.
  const int64_t id = db.LastRowId();
  MarkChanged(db, id);
  return id;
}

// The ids of the triggers are collected before any is removed, because the recursive calls delete
// from the very table the query walks. The rows of tvx_constraints and the SQLite table holding
// the user's rows are not touched here.
void RemoveObject(Db& db, int64_t id) {
  // A table's triggers go with it.
  std::vector<int64_t> triggers;
  SqlStmt t = db.Prepare("SELECT obj_id FROM tvx_triggers WHERE table_obj_id = ?1");
  t.Bind(1, id);
  while (t.Step()) triggers.push_back(t.Int(0));
  for (int64_t trigger : triggers) RemoveObject(db, trigger);
  // Each of these tables is keyed by a column named obj_id. An object without a row in one of them
  // simply deletes nothing there, so its type need not be looked up. SQLite may give a removed
  // highest id to the next object, which would then inherit any row left behind.
  static const char* const kTables[] = {
      "tvx_columns",   "tvx_views",     "tvx_comments",  "tvx_tab_privs",   "tvx_synonyms",
      "tvx_snapshots", "tvx_indexes",   "tvx_changes",   "tvx_col_privs",   "tvx_clusters",
      "tvx_sequences", "tvx_stored_code", "tvx_source",  "tvx_triggers",    "tvx_objects"};
  for (const char* t : kTables)
    db.Prepare(std::string("DELETE FROM ") + t + " WHERE obj_id = ?1").Bind(1, id).Run();
  // These two tables name the object in a column other than obj_id, so the loop cannot cover them.
  db.Prepare("DELETE FROM tvx_ind_columns WHERE index_obj_id = ?1").Bind(1, id).Run();
  db.Prepare("DELETE FROM tvx_clu_columns WHERE table_obj_id = ?1").Bind(1, id).Run();
}

// An unknown id gives an empty list. The order of column_id is the order of the table's columns.
std::vector<ColumnInfo> Columns(Db& db, int64_t obj_id) {
  SqlStmt s = db.Prepare(
      "SELECT name, data_type, data_length, data_precision, data_scale, nullable, data_default "
      "FROM tvx_columns WHERE obj_id = ?1 ORDER BY column_id");
  s.Bind(1, obj_id);
  std::vector<ColumnInfo> out;
  while (s.Step()) {
    ColumnInfo c;
    c.name = s.Text(0);
    c.data_type = s.Text(1);
    c.length = static_cast<int>(s.Int(2));
    // Null becomes -1 because 0 is a real value: NUMBER(10,0) has scale 0, a plain NUMBER has
    // none.
    c.precision = s.IsNull(3) ? -1 : static_cast<int>(s.Int(3));
    c.scale = s.IsNull(4) ? -1 : static_cast<int>(s.Int(4));
    c.nullable = s.Text(5) != "N";
    c.default_text = s.Text(6);
    out.push_back(std::move(c));
  }
  return out;
}

// The whole list is replaced and numbered anew from 1, so column ids have no gaps and follow the
// order of the vector.
void SetColumns(Db& db, int64_t obj_id, const std::vector<ColumnInfo>& columns) {
  db.Prepare("DELETE FROM tvx_columns WHERE obj_id = ?1").Bind(1, obj_id).Run();
  SqlStmt s = db.Prepare(
      "INSERT INTO tvx_columns(obj_id, column_id, name, data_type, data_length, data_precision, "
      "data_scale, nullable, data_default) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  int64_t id = 1;
  for (const ColumnInfo& c : columns) {
    // SQLite refuses new bindings on a statement that has been stepped until it is reset. A reset
    // keeps the old bindings, which is why each optional value below is bound to null explicitly
    // rather than skipped.
    sqlite3_reset(s.raw());
    s.Bind(1, obj_id).Bind(2, id++).Bind(3, c.name).Bind(4, c.data_type);
    s.Bind(5, static_cast<int64_t>(c.length));
    if (c.precision < 0) {
      s.BindNull(6);
    } else {
      s.Bind(6, static_cast<int64_t>(c.precision));
    }
    if (c.scale < 0) {
      s.BindNull(7);
    } else {
      s.Bind(7, static_cast<int64_t>(c.scale));
    }
    s.Bind(8, c.nullable ? "Y" : "N");
    if (c.default_text.empty()) {
      s.BindNull(9);
    } else {
      s.Bind(9, c.default_text);
    }
    s.Run();
  }
}

// The query asks for the name, which is never null, so a user without a verifier is found as well.
bool UserExists(Db& db, const std::string& name) {
  return db.QueryText("SELECT name FROM tvx_users WHERE name = ?1", name).has_value();
}

bool RoleExists(Db& db, const std::string& name) {
  return db.QueryText("SELECT name FROM tvx_roles WHERE name = ?1", name).has_value();
}

// An unknown user gets SYSTEM too, so this cannot serve as a test that the user exists.
std::string DefaultTablespace(Db& db, const std::string& user) {
  return db.QueryText("SELECT default_ts FROM tvx_users WHERE name = ?1", user).value_or("SYSTEM");
}

// Only the given owner's links are searched. A public link is found by passing "PUBLIC" as the
// owner.
std::optional<LinkInfo> FindLink(Db& db, const std::string& owner, const std::string& name) {
  SqlStmt s = db.Prepare(
      "SELECT owner, name, username, secret, host FROM tvx_links WHERE owner = ?1 AND name = ?2");
  s.Bind(1, owner).Bind(2, name);
  if (!s.Step()) return std::nullopt;
  LinkInfo l;
  l.owner = s.Text(0);
  l.name = s.Text(1);
  l.username = s.Text(2);
  // The secret is read as a blob with its byte count, so zero bytes inside it survive. SQLite
  // returns a null pointer for a null or empty blob; the "" then gives assign a valid address for
  // zero bytes.
  const void* blob = sqlite3_column_blob(s.raw(), 3);
  l.secret.assign(static_cast<const char*>(blob ? blob : ""),
                  static_cast<size_t>(sqlite3_column_bytes(s.raw(), 3)));
  l.host = s.Text(4);
  return l;
}

}  // namespace catalog
}  // namespace tvx::engine
