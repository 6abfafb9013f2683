// The Tarvex7 engine: a database of our own over SQLite that answers every statement the
// system sends as a Tarvex7 database would. The client library (libtvx72) is its only caller
// in the program; the admin command and tests use it directly.
//
// A database is a directory holding one SQLite file and the engine's catalog. Sessions log on
// with a user and password, prepare statements in Tarvex7 SQL, execute them and fetch rows.
// Every failure is an EngineError with a Tarvex7 code and a text "TVX-%05d: ...".
#ifndef TVX_ENGINE_H
#define TVX_ENGINE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tvx::engine {

// Codes the callers rely on; the engine gives others as Tarvex7 does.
enum ErrorCode : int {
  kNoMoreRows = 1403,
  kNullFetched = 1405,
  kNoSuchItem = 1007,
  kLogonDenied = 1017,
  kNoSuchTable = 942,
  kNoLocalDatabase = 9301,
};

class EngineError : public std::runtime_error {
 public:
  // `text` is the whole message, "TVX-%05d: ..."; `position` is the 0-based offset into the
  // statement of a syntax error, or -1.
  EngineError(int code, const std::string& text, int position = -1)
      : std::runtime_error(text), code_(code), position_(position) {}
  int code() const { return code_; }
  int position() const { return position_; }

 private:
  int code_;
  int position_;
};

// Tarvex7 type codes as a describe reports them to KYT.
enum TypeCode : int {
  kVarchar2 = 1,
  kNumber = 2,
  kLong = 8,
  kRowid = 11,
  kDate = 12,
  kRaw = 23,
  kLongRaw = 24,
  kChar = 96,
};

struct ColumnDesc {
  std::string name;  // as the select list names it (upper case unless quoted)
  int type = kVarchar2;
  int size = 0;       // bytes: declared length for text, 22 NUMBER, 7 DATE, 18 ROWID
  int precision = 0;  // NUMBER: 0 when unconstrained
  int scale = 0;
  bool nullable = true;
};

struct DateValue {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// One fetched value. NUMBER values travel as canonical decimal text ("-2.9", "100",
// "1.5E+40"), DATE values in `date`, text, LONG, ROWID and RAW in `bytes`.
struct Value {
  enum class Kind { kNull, kText, kNumber, kDate, kBinary };
  Kind kind = Kind::kNull;
  std::string bytes;  // text, decimal number text, LONG/RAW bytes
  DateValue date;
  // A fetched whole NUMBER also comes in its internal form (the bytes of the number
  // library's codec for its text), so a caller that wants those bytes converts nothing;
  // number_length is 0 when only the text is set.
  unsigned char number[21] = {};
  unsigned char number_length = 0;
  bool is_null() const { return kind == Kind::kNull; }
};

class Session;

// Statements of one session. Prepare parses (syntax and name errors surface there);
// Execute runs; a query is then read with Fetch.
class Statement {
 public:
  virtual ~Statement() = default;
  virtual bool IsQuery() const = 0;
  // REQUIRES: IsQuery(). The select list after prepare.
  virtual const std::vector<ColumnDesc>& Columns() const = 0;
  virtual void Execute() = 0;
  // REQUIRES: Execute() was called. Fills `row` with one value per column; false at the end.
  virtual bool Fetch(std::vector<Value>& row) = 0;
  // Rows fetched so far for a query, rows changed for DML.
  virtual uint64_t RowsProcessed() const = 0;
  // After Execute of a block: the values it assigned to its output variables (":name := f(...)"),
  // by upper-case name without the ':'.
  virtual std::vector<std::pair<std::string, Value>> Outputs() const { return {}; }
};

// One log-on. A session and its statements are used by one thread at a time.
class Session {
 public:
  virtual ~Session() = default;
  // Parses `sql` in this session's rights; a query is also translated, so a missing table
  // or column fails here. Throws EngineError (syntax errors with a position).
  // REQUIRES: the statement is destroyed before this session.
  virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;
  virtual std::string UserName() const = 0;  // as stored in the catalog
  // Every statement is committed when its Execute returns (DDL and DML alike), so Commit
  // has nothing left to make durable.
  virtual void Commit() = 0;
};

// Log-on to a database named by a connect string: "" is the local database ($TVX_LOCAL, else
// the user's data directory), anything else an alias of the alias file or a database
// directory. An unquoted user name folds to upper case, a "quoted" one keeps its case;
// passwords do not depend on letter case. On the local database the operating-system user
// who created it logs on with an empty user and password (its own account, a DBA) or as
// "internal" (SYS). Throws EngineError: 9301 when the local database does not exist, 12154
// for a connect string that names no database, 1017 for a wrong user or password, 1045 for
// a user without CREATE SESSION; for the database's file 1157 when it cannot be opened,
// 1122 when it is no database, 1578 when it is damaged, 205 when it is another program's.
// A read-only file gives a session whose writes fail with 16000.
std::unique_ptr<Session> LogOn(std::string_view connect_string, std::string_view user,
                               std::string_view password);

// Starts, on a thread of its own, the password check of a log-on that is likely to come, so
// that its hashing is done while the caller does other work: the next LogOn that meets the
// same stored verifier with the same password takes the result instead of hashing again
// (waiting for it when it is not done); any other log-on checks as usual. Returns at once and
// reports nothing: what fails here, LogOn meets and reports itself.
void PrepareLogOn(std::string_view connect_string, std::string_view user,
                  std::string_view password);

// How costly the password verifiers of a database are to compute. kMinimum is for
// throw-away databases (tests), where many log-ons must stay fast.
enum class PasswordHashCost { kInteractive, kMinimum };

struct CreateOptions {
  std::string sys_password;
  std::string system_password;
  // The operating-system user who may log on to a local database with an empty user name
  // and password, or as "internal"; empty for none.
  std::string os_user;
  // The database's name in the domain (global_name, db_domain); derived from the directory's
  // name and the domain when empty.
  std::string global_name;
  std::string domain = "NET";
  PasswordHashCost hash_cost = PasswordHashCost::kInteractive;
  // Runs on the new database before it is put in place, with the directory it is built in
  // (a connect string for LogOn until then); what it throws undoes the whole creation.
  std::function<void(const std::string& building)> fill;
};

// Creates a new database in `directory` (which must not hold one) with SYS, SYSTEM, the
// predefined roles, tablespaces and the dictionary. The database is built beside the
// directory and moved in whole, so the directory holds a whole database or none; its file
// is readable by its owner only. Throws EngineError.
void CreateDatabase(const std::string& directory, const CreateOptions& options);

// Where the local database lives: $TVX_LOCAL, else $XDG_DATA_HOME/tvx/local, else
// ~/.local/share/tvx/local.
std::string LocalDatabaseDirectory();

// The alias file maps connect strings to database directories, one "NAME = directory" a
// line ("#" starts a comment); names compare without regard to case. Its path is
// $TVX_ALIASES, else $XDG_CONFIG_HOME/tvx/aliases, else ~/.config/tvx/aliases.
struct Alias {
  std::string name;
  std::string directory;
};
// True when `alias` goes by `name`.
bool IsAliasNamed(const Alias& alias, std::string_view name);
std::string AliasFilePath();
std::vector<Alias> ReadAliases();
// Writes the whole file anew (through a temporary file and a rename). Throws EngineError.
void WriteAliases(const std::vector<Alias>& aliases);

// The name of the operating-system user running this process.
std::string CurrentOsUser();

// Runs a script of statements, each ended by ";" (a block BEGIN ... END; is one statement;
// a ";" inside a literal ends nothing); "--" and "/* */" comments are skipped; the rows of
// queries are read and dropped. Throws the first EngineError.
void RunScript(Session& session, std::string_view script);

}  // namespace tvx::engine

#endif
