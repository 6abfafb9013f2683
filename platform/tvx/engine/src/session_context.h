// The state one session shares with the statement executors: its database, its user and
// rights, and the executors themselves, one module per family of statements.
#ifndef TVX_ENGINE_SESSION_CONTEXT_H
#define TVX_ENGINE_SESSION_CONTEXT_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ast.h"
#include "rights.h"
#include "secrets.h"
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
  VerifierCost cost = VerifierCost::kInteractive;
  int temp_count = 0;
  std::vector<std::string> temp_tables;  // remote rows of the running statement
  std::vector<std::pair<std::string, Value>> block_outputs;  // of the block just run

  // Reloads the rights (before each statement: grants of other sessions count at once).
  void Refresh() { rights.Load(*db, user, internal); }
  Translator MakeTranslator(const std::string& schema);
  // Drops the temporary tables of remote rows.
  void DropTemporaries();
};

// The schema of `name` (its owner part, else the session user).
std::string OwnerOf(const SessionContext& ctx, const ast::ObjectName& name);

// Executors: each throws EngineError and changes nothing when it fails.
void ExecTableDdl(SessionContext& ctx, const ast::Stmt& stmt);     // ddl.cpp
void ExecSecurity(SessionContext& ctx, const ast::Stmt& stmt);     // security.cpp
void ExecDistributed(SessionContext& ctx, const ast::Stmt& stmt);  // distributed.cpp
uint64_t ExecDml(SessionContext& ctx, const ast::Stmt& stmt);      // dml.cpp

// Reads [owner.]name of the database behind `link` into a temporary table (distributed.cpp).
Relation ReadRemote(SessionContext& ctx, const std::string& link,
                    const std::vector<std::string>& parts);

}  // namespace tvx::engine

#endif
