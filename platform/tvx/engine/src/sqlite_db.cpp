// SQLite connection and statement owners (see sqlite_db.h).
#include "sqlite_db.h"

#include "errors.h"

namespace tvx::engine {
namespace {

[[noreturn]] void SqliteFail(sqlite3* db) { FailFromSqlite(db, sqlite3_errcode(db)); }

}  // namespace

void FailFromSqlite(sqlite3* db, int rc, std::string_view path) {
  std::string file(path);
  if (file.empty() && db) {
    const char* name = sqlite3_db_filename(db, "main");
    if (name) file = name;
  }
  switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
      // The only SQLite constraints are the unique indexes that keep keys.
      Fail(kUniqueViolated);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      Fail(kCannotOpenFile, file);
    case SQLITE_NOTADB:
      Fail(kNotADatabaseFile, file);
    case SQLITE_CORRUPT:
      Fail(kCorruptFile, file);
    case SQLITE_READONLY:
      Fail(kReadOnlyDatabase);
    default:
      break;
  }
  std::string msg = db ? sqlite3_errmsg(db) : "cannot open database";
  // A translation nested deeper than SQLite's parser or expression limits allow.
  if (msg == "parser stack overflow" || msg.rfind("Expression tree is too large", 0) == 0)
    Fail(kTooComplex);
  // Functions raise Tarvex7 errors as their own text; keep their code.
  if (msg.rfind("TVX-", 0) == 0 && msg.size() > 9 && msg.find_first_not_of("0123456789", 4) == 9)
    Fail(std::stoi(msg.substr(4, 5)));
  Fail(kEngineFailure, msg);
}

SqlStmt::SqlStmt(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK)
    SqliteFail(db);
}

SqlStmt::~SqlStmt() {
  if (!stmt_) return;
  if (cache_) {
    cache_->Keep(*key_, stmt_);
  } else {
    sqlite3_finalize(stmt_);
  }
}

SqlStmt& SqlStmt::Bind(int index, std::string_view text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

SqlStmt& SqlStmt::Bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

SqlStmt& SqlStmt::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

bool SqlStmt::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  SqliteFail(db_);
}

void SqlStmt::Run() {
  while (Step()) {
  }
}

std::string SqlStmt::Text(int col) const {
  const unsigned char* p = sqlite3_column_text(stmt_, col);
  if (!p) return {};
  return std::string(reinterpret_cast<const char*>(p),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

int64_t SqlStmt::Int(int col) const { return sqlite3_column_int64(stmt_, col); }

bool SqlStmt::IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

Db::Db(const std::string& path, bool create) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (create) flags |= SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3* failed = db_;
    db_ = nullptr;
    try {
      FailFromSqlite(failed, rc, path);
    } catch (...) {
      sqlite3_close(failed);
      throw;
    }
  }
  sqlite3_busy_timeout(db_, 5000);
  sqlite3_extended_result_codes(db_, 0);
  // Pages are read from a mapping of the file rather than copied by a read each: a query
  // over a large table then costs no system call a page.
  sqlite3_exec(db_, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
}

Db::~Db() {
  for (auto& entry : cache_)
    if (entry.second) sqlite3_finalize(entry.second);
  sqlite3_close_v2(db_);
}

SqlStmt Db::Prepare(std::string_view sql) {
  // Enough for the catalog's own statements; texts made for one statement stay out.
  constexpr size_t kMaxCached = 256;
  std::string key(sql);
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second) {
    sqlite3_stmt* stmt = it->second;
    it->second = nullptr;
    return SqlStmt(this, db_, stmt, &it->first);
  }
  if (it != cache_.end() || cache_.size() >= kMaxCached) return SqlStmt(db_, sql);
  SqlStmt fresh(db_, sql);
  it = cache_.emplace(std::move(key), nullptr).first;
  SqlStmt kept(this, db_, fresh.stmt_, &it->first);
  fresh.stmt_ = nullptr;
  return kept;
}

void Db::Keep(const std::string& key, sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  auto it = cache_.find(key);
  if (it != cache_.end() && it->second == nullptr) {
    it->second = stmt;
  } else {
    sqlite3_finalize(stmt);
  }
}

void Db::Exec(std::string_view sql) {
  std::string text(sql);
  char* err = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    sqlite3_free(err);
    SqliteFail(db_);
  }
}

std::optional<std::string> Db::QueryText(std::string_view sql, std::string_view arg) {
  SqlStmt s = Prepare(sql);
  s.Bind(1, arg);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

// A statement that may write takes the write lock as it starts: a second writer then waits
// for it under the busy timeout, where upgrading a read lock later would fail at once.
Transaction::Transaction(Db& db) : db_(db), outermost_(sqlite3_get_autocommit(db.raw()) != 0) {
  db_.Exec(outermost_ ? "BEGIN IMMEDIATE" : "SAVEPOINT tvx_statement");
}

Transaction::~Transaction() {
  if (!done_) {
    sqlite3_exec(db_.raw(),
                 outermost_ ? "ROLLBACK" : "ROLLBACK TO tvx_statement; RELEASE tvx_statement",
                 nullptr, nullptr, nullptr);
  }
}

void Transaction::Commit() {
  db_.Exec(outermost_ ? "COMMIT" : "RELEASE tvx_statement");
  done_ = true;
}

ReadTransaction::ReadTransaction(Db& db) : db_(db), began_(sqlite3_get_autocommit(db.raw()) != 0) {
  if (began_) db_.Exec("BEGIN");
}

ReadTransaction::~ReadTransaction() {
  if (began_ && !sqlite3_get_autocommit(db_.raw()))
    sqlite3_exec(db_.raw(), "COMMIT", nullptr, nullptr, nullptr);
}

std::string SqlQuote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

std::string SqlIdent(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string ColumnIdent(std::string_view name) {
  std::string escaped;
  for (char c : name) {
    if (c >= 'a' && c <= 'z') escaped += '\x01';
    escaped += c;
  }
  return SqlIdent(escaped);
}

}  // namespace tvx::engine
