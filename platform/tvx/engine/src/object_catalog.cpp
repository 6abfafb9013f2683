// The catalog tables of sequences, profiles, stored code and triggers (see catalog.h). Each
// such object but a profile is a row of tvx_objects too, so it has an id, a change stamp,
// grants and a place in all_objects.
#include "catalog.h"
#include "object_ast.h"

namespace tvx::engine {

int NamespaceOf(const std::string& type) {
  if (type == "INDEX") return kIndexSpace;
  if (type == "PACKAGE BODY") return kBodySpace;
  if (type == "TRIGGER") return kTriggerSpace;
  return kTableSpace;
}

bool IsStoredObjectType(const std::string& type) {
  return type == "SEQUENCE" || type == "PROCEDURE" || type == "FUNCTION" || type == "PACKAGE" ||
         type == "PACKAGE BODY" || type == "TRIGGER";
}

namespace catalog {

const std::array<const char*, 9> kObjectPrivileges = {
    "CREATE PROFILE",     "ALTER PROFILE",      "DROP PROFILE",
    "ALTER ANY SEQUENCE", "DROP ANY SEQUENCE",  "ALTER ANY PROCEDURE",
    "DROP ANY PROCEDURE", "CREATE ANY TRIGGER", "DROP ANY TRIGGER"};

namespace {

bool HasObjectTables(Db& db) {
  return db.QueryText("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1",
                      "tvx_triggers")
      .has_value();
}

// A database made before these objects: its privileges go on after its last one, and its
// DBA role holds them as it holds every other. (A new database is filled after this.)
void AddObjectPrivileges(Db& db) {
  SqlStmt last = db.Prepare("SELECT min(privilege) FROM tvx_privilege_map");
  if (!last.Step() || last.IsNull(0)) return;
  int64_t number = last.Int(0);
  for (const char* privilege : kObjectPrivileges) {
    db.Prepare("INSERT OR IGNORE INTO tvx_privilege_map(privilege, name) VALUES(?1, ?2)")
        .Bind(1, --number)
        .Bind(2, privilege)
        .Run();
    db.Prepare(
          "INSERT OR IGNORE INTO tvx_sys_privs(grantee, privilege, admin_option) VALUES('DBA', "
          "?1, 'YES')")
        .Bind(1, privilege)
        .Run();
  }
}

}  // namespace

void EnsureObjectTables(Db& db) {
  // A database that has them is not written to (it may be open read-only).
  if (HasObjectTables(db)) return;
  // All or nothing: the tables' presence is what says the rest was done. Another log-on may
  // have added them while this one waited for the write lock.
  Transaction tx(db);
  if (HasObjectTables(db)) return;
  db.Exec(R"sql(
-- Numbers are decimal texts: a sequence counts up to 27 digits.
CREATE TABLE IF NOT EXISTS tvx_sequences(obj_id INTEGER PRIMARY KEY, min_value TEXT,
  max_value TEXT, increment_by TEXT, cycle_flag TEXT, order_flag TEXT, cache_size INTEGER,
  last_number TEXT);
-- Profile 0 is DEFAULT, which every database has. A limit of 0 is DEFAULT, 2147483647
-- UNLIMITED; every profile has a row for each resource, written in the dictionary's order,
-- which is the order they are read in (no index reorders them).
CREATE TABLE IF NOT EXISTS tvx_profiles(profile_id INTEGER PRIMARY KEY, name TEXT UNIQUE);
CREATE TABLE IF NOT EXISTS tvx_profile_limits(profile_id INTEGER, resource TEXT,
  limit_value INTEGER);
CREATE TABLE IF NOT EXISTS tvx_user_profiles(user_name TEXT PRIMARY KEY, profile_id INTEGER);
-- Stored code by its type number (7 procedure, 8 function, 9 package, 11 package body),
-- its source in lines of at most 2000 bytes, each with its line end.
CREATE TABLE IF NOT EXISTS tvx_stored_code(obj_id INTEGER PRIMARY KEY, type_no INTEGER,
  status TEXT, stamp TEXT);
CREATE TABLE IF NOT EXISTS tvx_source(obj_id INTEGER, line INTEGER, text TEXT,
  PRIMARY KEY(obj_id, line));
CREATE TABLE IF NOT EXISTS tvx_triggers(obj_id INTEGER PRIMARY KEY, table_obj_id INTEGER,
  timing TEXT, events TEXT, each_row INTEGER, referencing TEXT, definition TEXT,
  when_clause TEXT, action TEXT, status TEXT);
INSERT INTO tvx_profiles(profile_id, name) VALUES(0, 'DEFAULT');
)sql");
  SqlStmt limit = db.Prepare(
      "INSERT INTO tvx_profile_limits(profile_id, resource, limit_value) VALUES(0, ?1, ?2)");
  for (const char* resource : kProfileResources) {
    sqlite3_reset(limit.raw());
    limit.Bind(1, resource).Bind(2, kUnlimited);
    limit.Run();
  }
  AddObjectPrivileges(db);
  tx.Commit();
}

}  // namespace catalog
}  // namespace tvx::engine
