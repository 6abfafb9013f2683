// A thin owner of one SQLite connection and its prepared statements, used by the catalog
// and the statement executors. SQLite failures become EngineError (see FailFromSqlite), never
// with the statement text, which may hold a password's verifier.
#ifndef TVX_ENGINE_SQLITE_DB_H
#define TVX_ENGINE_SQLITE_DB_H

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tvx::engine {

class Db;

class SqlStmt {
 public:
  SqlStmt(sqlite3* db, std::string_view sql);
  ~SqlStmt();
  SqlStmt(const SqlStmt&) = delete;
  SqlStmt& operator=(const SqlStmt&) = delete;
  SqlStmt(SqlStmt&& other) noexcept
      : db_(other.db_), stmt_(other.stmt_), cache_(other.cache_), key_(other.key_) {
    other.stmt_ = nullptr;
  }

  SqlStmt& Bind(int index, std::string_view text);
  SqlStmt& Bind(int index, int64_t value);
  SqlStmt& BindNull(int index);
  // Steps once; true while a row is there.
  bool Step();
  // Steps to the end (for statements that return no rows).
  void Run();
  std::string Text(int col) const;
  int64_t Int(int col) const;
  bool IsNull(int col) const;
  sqlite3_stmt* raw() const { return stmt_; }

 private:
  friend class Db;
  SqlStmt(Db* cache, sqlite3* db, sqlite3_stmt* stmt, const std::string* key)
      : db_(db), stmt_(stmt), cache_(cache), key_(key) {}

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  Db* cache_ = nullptr;               // the connection that keeps the statement for reuse
  const std::string* key_ = nullptr;  // its text there
};

class Db {
 public:
  // Opens (or, with `create`, creates) the SQLite file at `path`.
  Db(const std::string& path, bool create);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Exec(std::string_view sql);
  // One statement; the connection keeps it prepared for the next Prepare of the same text.
  SqlStmt Prepare(std::string_view sql);
  // The first column of the first row of `sql` with one text argument, if any row.
  std::optional<std::string> QueryText(std::string_view sql, std::string_view arg);
  sqlite3* raw() const { return db_; }
  int64_t LastRowId() const { return sqlite3_last_insert_rowid(db_); }

 private:
  friend class SqlStmt;
  // Takes back a statement of the cache once its user is done with it.
  void Keep(const std::string& key, sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  // Prepared statements by text; null while one is in use (a second user prepares its own).
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// One SQLite transaction, rolled back unless committed: every DDL statement is all or
// nothing in the catalog.
class Transaction {
 public:
  explicit Transaction(Db& db);
  ~Transaction();
  void Commit();

 private:
  Db& db_;
  bool outermost_;  // began the SQLite transaction rather than a savepoint in one
  bool done_ = false;
};

// The catalog reads of one step (a log-on, a prepare) under one read lock rather than one
// lock each; nothing when a transaction is open already. Ends with the object.
class ReadTransaction {
 public:
  explicit ReadTransaction(Db& db);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  Db& db_;
  bool began_;
};

// Throws the EngineError for SQLite result `rc` on `db` (which may be null): a file that
// cannot be opened, is no database, is damaged or is read-only gets its own Tarvex7 error
// naming `path` (else the connection's file); a function's "TVX-" text keeps its code;
// anything else is 600 with SQLite's text.
[[noreturn]] void FailFromSqlite(sqlite3* db, int rc, std::string_view path = {});

// `text` as an SQLite string literal.
std::string SqlQuote(std::string_view text);
// `name` as an SQLite quoted identifier.
std::string SqlIdent(std::string_view name);
// A Tarvex7 column name as the SQLite column that holds it. SQLite compares column names
// without regard to case, Tarvex7 does not: a lower-case letter gets a \x01 in front, so
// "Low" and "LOW" stay two columns, and upper-case names stay as they are.
std::string ColumnIdent(std::string_view name);

}  // namespace tvx::engine

#endif
