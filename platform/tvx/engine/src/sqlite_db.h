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

namespace tvx::engine {

class SqlStmt {
 public:
  SqlStmt(sqlite3* db, std::string_view sql);
  ~SqlStmt();
  SqlStmt(const SqlStmt&) = delete;
  SqlStmt& operator=(const SqlStmt&) = delete;
  SqlStmt(SqlStmt&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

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
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Db {
 public:
  // Opens (or, with `create`, creates) the SQLite file at `path`.
  Db(const std::string& path, bool create);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Exec(std::string_view sql);
  SqlStmt Prepare(std::string_view sql) { return SqlStmt(db_, sql); }
  // The first column of the first row of `sql` with one text argument, if any row.
  std::optional<std::string> QueryText(std::string_view sql, std::string_view arg);
  sqlite3* raw() const { return db_; }
  int64_t LastRowId() const { return sqlite3_last_insert_rowid(db_); }

 private:
  sqlite3* db_ = nullptr;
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
