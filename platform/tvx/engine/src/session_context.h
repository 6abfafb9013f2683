// The state of one session and what its statement executors, one module per family of
// statements, get of it: each family only the parts it uses.
#ifndef TVX_ENGINE_SESSION_CONTEXT_H
#define TVX_ENGINE_SESSION_CONTEXT_H

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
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

struct StatementContext;

// The sessions this session opens through database links, and the remote rows the running
// statement read through them into temporary tables. Only the link code (distributed.cpp)
// reads the log-on password it keeps.
class LinkSessions {
 public:
  // `directory` holds the key of the links' sealed passwords.
  explicit LinkSessions(std::string directory) : directory_(std::move(directory)) {}
  // Wipes the log-on password.
  ~LinkSessions();
  LinkSessions(const LinkSessions&) = delete;
  LinkSessions& operator=(const LinkSessions&) = delete;

  // Keeps the password given at log-on: the account of links that name none.
  void KeepLogonPassword(std::string_view password) { password_.assign(password); }

  // Reads [owner.]name of the database behind `link` into a temporary table, logging on
  // through the link once for this session's life.
  Relation Read(const StatementContext& ctx, const std::string& link,
                const std::vector<std::string>& parts);
  // Hands the temporary tables read so far to the caller (a query keeps them while its
  // rows are fetched) and takes `tables` back in their place.
  void SwapTemporaries(std::vector<std::string>& tables) { temp_tables_.swap(tables); }
  // Drops the temporary tables of remote rows.
  void DropTemporaries(Db& db);

 private:
  std::string directory_;
  std::string password_;
  // By the link's owner, name, connect string, account and sealed password.
  std::map<std::string, std::unique_ptr<Session>> sessions_;
  int temp_count_ = 0;
  std::vector<std::string> temp_tables_;  // remote rows of the running statement
};

// The tables whose change stamp (catalog.h) this session has written and committed since
// the database last changed under it: rows change again without another write of the
// stamp. Cleared with every refresh of the rights, after a failed statement and when the
// export number moves.
class ChangeStamps {
 public:
  // Stamps table `o` as changed unless it is stamped already. A change of SYS.INCVID moves
  // the export number the stamps carry: every table is stamped again after it.
  void Stamp(Db& db, const ObjectInfo& o);
  void Clear() { stamped_.clear(); }

 private:
  std::set<int64_t> stamped_;
};

// What every statement executor uses of its session: the database, in the statement's
// transaction, and the log-on user with the rights loaded for the statement.
struct StatementContext {
  Db& db;
  const Rights& rights;
  const std::string& user;  // as in the catalog
  LinkSessions& links;      // reads through database links

  // A translator of queries that resolves bare names in `schema`, in this session's rights.
  Translator MakeTranslator(const std::string& schema) const;
};

// DML, sequences, stored code and triggers also stamp the objects they change.
struct StampingContext : StatementContext {
  ChangeStamps& stamps;
  void StampChanged(const ObjectInfo& o) const { stamps.Stamp(db, o); }
};

// Users, roles and grants also make password verifiers, and DROP USER drops what the user
// owns in the rights of the internal log-on.
struct SecurityContext : StatementContext {
  PasswordHashCost cost;          // of the verifiers made
  bool& internal;                 // the session acts in the rights of the internal log-on
  std::function<void()> Refresh;  // reloads `rights` after `internal` changed
};

// Links seal their passwords with the key of the database directory; blocks give values
// to their output place holders.
struct DistributedContext : StatementContext {
  const std::string& directory;
  std::vector<std::pair<std::string, Value>>& block_outputs;  // of the block just run
};

// One log-on's session: its database, its user and rights, and what its statements leave
// for the next.
class SessionContext {
 public:
  // Opens the SQLite file of database `directory` (not yet checked).
  explicit SessionContext(const std::string& directory);
  SessionContext(const SessionContext&) = delete;
  SessionContext& operator=(const SessionContext&) = delete;

  Db& db() { return *db_; }
  const std::string& directory() const { return directory_; }
  const std::string& user() const { return user_; }
  const Rights& rights() const { return rights_; }
  // Sets the log-on user (as in the catalog) and whether they logged on as "internal".
  void SetUser(std::string user, bool internal) {
    user_ = std::move(user);
    internal_ = internal;
  }
  PasswordHashCost cost() const { return cost_; }
  void SetCost(PasswordHashCost cost) { cost_ = cost; }

  // Reloads the rights (before each statement: grants of other sessions count at once) and
  // forgets the stamped tables.
  void Refresh();
  // Reloads the rights unless no other connection has committed since they were loaded
  // (this session's own changes to them are followed by a Refresh).
  void RefreshIfChanged();

  // What each family of statement executors gets.
  StatementContext ForStatement() { return {*db_, rights_, user_, links_}; }
  StampingContext ForStamping() { return {ForStatement(), stamps_}; }
  SecurityContext ForSecurity() {
    return {ForStatement(), cost_, internal_, [this] { Refresh(); }};
  }
  DistributedContext ForDistributed() { return {ForStatement(), directory_, block_outputs_}; }

  LinkSessions& links() { return links_; }
  ChangeStamps& stamps() { return stamps_; }
  SequenceValues& sequences() { return sequences_; }  // for CURRVAL
  // The output values of the block just run, moved out.
  std::vector<std::pair<std::string, Value>> TakeBlockOutputs();
  void ClearBlockOutputs() { block_outputs_.clear(); }
  // A read-only transaction holds its snapshot until COMMIT or ROLLBACK.
  bool read_only() const { return read_only_; }
  void SetReadOnly(bool on) { read_only_ = on; }

 private:
  std::string directory_;  // the database directory
  std::unique_ptr<Db> db_;
  Rights rights_;
  std::string user_;
  bool internal_ = false;
  PasswordHashCost cost_ = PasswordHashCost::kInteractive;
  int64_t rights_version_ = -1;  // the database's data version when the rights were loaded
  ChangeStamps stamps_;
  LinkSessions links_;
  std::vector<std::pair<std::string, Value>> block_outputs_;
  bool read_only_ = false;
  SequenceValues sequences_;
};

// The schema of `name` (its owner part, else the session user).
std::string OwnerOf(const StatementContext& ctx, const ast::ObjectName& name);

// Refuse with 1918 unless `owner` is a user; with 1031 unless the user may CREATE <what>
// in `owner`'s schema (CREATE ANY <what> elsewhere); with 955 unless the name is free in
// namespace `ns` (ddl.cpp).
void RequireOwner(const StatementContext& ctx, const std::string& owner);
void RequireCreate(const StatementContext& ctx, const std::string& owner, const std::string& what);
void RequireFree(const StatementContext& ctx, const std::string& owner, const std::string& name,
                 int ns);

// Refuses an action on `o`: 1031 when the user may see it, else 942 as if it did not exist.
[[noreturn]] void Denied(const StatementContext& ctx, const ObjectInfo& o, int position = -1);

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
void ExecTableDdl(const StatementContext& ctx, const ast::Stmt& stmt);       // ddl.cpp
void ExecSecurity(const SecurityContext& ctx, const ast::Stmt& stmt);        // security.cpp
void ExecDistributed(const DistributedContext& ctx, const ast::Stmt& stmt);  // distributed.cpp
uint64_t ExecDml(const StampingContext& ctx, const ast::Stmt& stmt);         // dml.cpp
void ExecSequence(const StampingContext& ctx, const ast::Stmt& stmt);        // sequences.cpp
void ExecProfile(const StatementContext& ctx, const ast::Stmt& stmt);        // profiles.cpp
void ExecStoredCode(const StampingContext& ctx, const ast::Stmt& stmt);      // stored_code.cpp
void ExecTrigger(const StampingContext& ctx, const ast::Stmt& stmt);         // triggers.cpp
// DROP SNAPSHOT, as DROP USER CASCADE drops the user's snapshots (distributed.cpp).
void DropSnapshot(const StatementContext& ctx, const ast::DropStmt& stmt);

}  // namespace tvx::engine

#endif
