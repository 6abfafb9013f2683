// The state one session shares with the statement executors: its database, its user and
// rights, and the executors themselves, one module per family of statements.
#ifndef TVX_ENGINE_SESSION_CONTEXT_H
#define TVX_ENGINE_SESSION_CONTEXT_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ast.h"
#include "catalog.h"
#include "errors.h"
#include "rights.h"
#include "secrets.h"
#include "sequences.h"
#include "sqlite_db.h"
#include "translate.h"

namespace tvx::engine {

// The SQLite file inside a database directory.
constexpr const char* kDatabaseFile = "tvx.db";

struct SessionContext {
  std::string directory;  // the database directory
  std::unique_ptr<Db> db;
  Rights rights;
  std::string user;      // as in the catalog
  std::string password;  // as given at log-on: the account of links without their own
  bool internal = false;
  PasswordHashCost cost = PasswordHashCost::kInteractive;
  int temp_count = 0;
  std::vector<std::string> temp_tables;                      // remote rows of the running statement
  std::vector<std::pair<std::string, Value>> block_outputs;  // of the block just run
  // Sessions opened through database links, kept for this session's life, by the link's
  // owner, name, connect string, account and sealed password.
  std::map<std::string, std::unique_ptr<Session>> link_sessions;
  bool read_only = false;  // a read-only transaction holds its snapshot until COMMIT or ROLLBACK
  SequenceValues sequences;  // for CURRVAL

  // Tables whose change stamp (catalog.h) this session has written and committed since the
  // database last changed under it: rows change again without another write of the stamp.
  // Cleared with every Refresh, after a failed statement and when the export number moves.
  std::set<int64_t> stamped;
  // Stamps table `o` as changed unless it is in `stamped`. A change of SYS.INCVID moves the
  // export number the stamps carry: every table is stamped again after it.
  void StampChanged(const ObjectInfo& o);

  // Reloads the rights (before each statement: grants of other sessions count at once) and
  // forgets the stamped tables.
  void Refresh();
  // Reloads the rights unless no other connection has committed since they were loaded
  // (this session's own changes to them are followed by a Refresh).
  void RefreshIfChanged();
  int64_t rights_version = -1;  // the database's data version when the rights were loaded
  Translator MakeTranslator(const std::string& schema);
  // Drops the temporary tables of remote rows.
  void DropTemporaries();
};

// The schema of `name` (its owner part, else the session user).
std::string OwnerOf(const SessionContext& ctx, const ast::ObjectName& name);

// Refuse with 1918 unless `owner` is a user; with 1031 unless the user may CREATE <what>
// in `owner`'s schema (CREATE ANY <what> elsewhere); with 955 unless the name is free in
// namespace `ns` (ddl.cpp).
void RequireOwner(SessionContext& ctx, const std::string& owner);
void RequireCreate(SessionContext& ctx, const std::string& owner, const std::string& what);
void RequireFree(SessionContext& ctx, const std::string& owner, const std::string& name, int ns);

// Refuses an action on `o`: 1031 when the user may see it, else 942 as if it did not exist.
[[noreturn]] void Denied(const SessionContext& ctx, const ObjectInfo& o, int position = -1);

// The column of `cols` named `name`; 904 at the name's place when there is none.
template <typename Columns>
auto& ColumnNamed(Columns& cols, const ast::Name& name) {
  auto it = std::find_if(cols.begin(), cols.end(),
                         [&](const ColumnInfo& c) { return c.name == name.text; });
  if (it == cols.end()) Fail(kInvalidColumn, {}, name.pos);
  return *it;
}

// A table's columns as a relation to translate conditions over its rows.
Relation TableRelation(const std::vector<ColumnInfo>& cols);

// The condition text a NOT NULL constraint on `column` keeps.
std::string NotNullText(const std::string& column);

// Executors: each throws EngineError and changes nothing when it fails.
void ExecTableDdl(SessionContext& ctx, const ast::Stmt& stmt);     // ddl.cpp
void ExecSecurity(SessionContext& ctx, const ast::Stmt& stmt);     // security.cpp
void ExecDistributed(SessionContext& ctx, const ast::Stmt& stmt);  // distributed.cpp
uint64_t ExecDml(SessionContext& ctx, const ast::Stmt& stmt);      // dml.cpp
void ExecSequence(SessionContext& ctx, const ast::Stmt& stmt);     // sequences.cpp
void ExecProfile(SessionContext& ctx, const ast::Stmt& stmt);      // profiles.cpp
void ExecStoredCode(SessionContext& ctx, const ast::Stmt& stmt);   // stored_code.cpp
void ExecTrigger(SessionContext& ctx, const ast::Stmt& stmt);      // triggers.cpp

// Reads [owner.]name of the database behind `link` into a temporary table (distributed.cpp).
Relation ReadRemote(SessionContext& ctx, const std::string& link,
                    const std::vector<std::string>& parts);

}  // namespace tvx::engine

#endif
