// The engine's catalog: the SQLite tables (tvx_*) that hold users, roles, grants, system
// privileges, objects with ids, columns with Tarvex7 types, constraints, indexes, synonyms,
// database links, snapshots, tablespaces and comments, and the reads and writes of them that
// the statement executors share. The dictionary views (dictionary.h) answer from these
// tables. A user table's rows live in the SQLite table PhysicalName(obj_id).
#ifndef TVX_ENGINE_CATALOG_H
#define TVX_ENGINE_CATALOG_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sqlite_db.h"
#include "tvx_engine.h"

namespace tvx::engine {

// The version of the catalog layout kept in tvx_meta; a database of another version is
// refused rather than misread.
constexpr const char* kCatalogVersion = "1";

// The dictionary's limits on texts kept with objects, as a Tarvex7 database has them (the
// export reads them into buffers of these sizes): longer ones are refused at creation.
constexpr size_t kMaxCommentLength = 2000;      // table, view and column comments
constexpr size_t kMaxLinkNameLength = 128;      // a link's name, also as a synonym's node
constexpr size_t kMaxLinkHostLength = 255;      // a link's connect string
constexpr size_t kMaxSnapshotNextLength = 200;  // a snapshot's NEXT expression

// Object namespaces: tables, views, snapshots, synonyms, sequences and stored code share one
// per owner; package bodies, triggers and indexes have their own.
enum Namespace : int { kTableSpace = 1, kBodySpace = 2, kTriggerSpace = 3, kIndexSpace = 4 };
// The namespace of an object of `type`.
int NamespaceOf(const std::string& type);
// Sequences, stored code and triggers: kinds that live in the catalog alone.
bool IsStoredObjectType(const std::string& type);

struct ColumnInfo {
  std::string name;
  std::string data_type;  // CHAR VARCHAR2 NUMBER DATE LONG "LONG RAW" RAW ROWID
  int length = 0;         // as all_tab_columns reports it
  int precision = -1;     // -1: null
  int scale = -1;
  bool nullable = true;
  std::string default_text;  // as typed, empty when none
};

struct ObjectInfo {
  int64_t id = 0;
  std::string owner;
  std::string name;
  std::string type;  // TABLE VIEW INDEX SYNONYM SNAPSHOT
};

struct LinkInfo {
  std::string owner;  // "PUBLIC" for a public link
  std::string name;
  std::string username;  // empty: the current user's account
  std::string secret;    // the password in its protected form (secrets.h); empty: none
  std::string host;      // connect string; empty: that of the public link of the same name
};

// The Tarvex7 type code (tvx_engine.h) of a catalog data type.
int TypeCodeOf(const std::string& data_type);
// The length all_tab_columns reports for a type declared with `length` (-1 when none).
int DictionaryLength(const std::string& data_type, int length);
// The SQLite declared type of a column, which gives it the right affinity.
const char* StorageType(const std::string& data_type);

std::string PhysicalName(int64_t obj_id);

namespace catalog {

// Creates the catalog tables in an empty database.
void CreateSchema(Db& db);

std::string Meta(Db& db, const std::string& key);
void SetMeta(Db& db, const std::string& key, const std::string& value);

std::optional<ObjectInfo> FindObject(Db& db, const std::string& owner, const std::string& name,
                                     int name_space = kTableSpace);
// Adds an object and returns its id; the caller has checked that the name is free.
int64_t AddObject(Db& db, const std::string& owner, const std::string& name,
                  const std::string& type, const std::string& tablespace);
// Removes the object's catalog rows (columns, comments, grants, its own row).
void RemoveObject(Db& db, int64_t id);

// The change stamps of objects, which incremental exports compare with their bookkeeping: a
// stamp is the number of the last recorded export (SYS.INCVID) when the object was created or
// changed, 0 before the first or without the bookkeeping tables. Databases made before the
// stamps get their table at log-on.
void EnsureChangeTable(Db& db);
void MarkChanged(Db& db, int64_t obj_id);
// A recorded export holds the number after SYS.INCVID's from its start (it reads it FOR
// UPDATE) until it moves the number on: what changes meanwhile is stamped with the running
// export's number, since that export may have read it before the change.
void ClaimExportNumber(Db& db);
void ReleaseExportNumber(Db& db);

// The tables of sequences, profiles, stored code and triggers (object_catalog.cpp);
// databases made before them get them at log-on, and their DBA role the system privileges
// of these objects.
void EnsureObjectTables(Db& db);
// Those privileges, the last of the database's system privileges.
extern const std::array<const char*, 9> kObjectPrivileges;

std::vector<ColumnInfo> Columns(Db& db, int64_t obj_id);
void SetColumns(Db& db, int64_t obj_id, const std::vector<ColumnInfo>& columns);

bool UserExists(Db& db, const std::string& name);
bool RoleExists(Db& db, const std::string& name);
// The tablespace a user's new tables go to.
std::string DefaultTablespace(Db& db, const std::string& user);

std::optional<LinkInfo> FindLink(Db& db, const std::string& owner, const std::string& name);

}  // namespace catalog
}  // namespace tvx::engine

#endif
