// Listing all_tables of a database with 10,000 tables, in one run: through libtvx72 as KYT's
// Tables folder does it (parse, define two text buffers, execute, fetch every row) against the
// raw SQLite query of the same catalog rows. Prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ratio_reporter.h"
#include "temp_database.h"
#include "tvx72.h"

namespace {

namespace fs = std::filesystem;

// Both benchmarks read one database, built on the first call of TheDatabase and kept for the run.
// Its constructor creates the tables, commits, finds the SQLite file and counts the raw rows, in
// that order, because each step needs the one before. The client benchmark must deliver exactly
// that count, while the raw one opens the file itself and checks only a lower bound. main forces
// the build before the benchmarks run and prints the ratio after them.
constexpr int kTables = 10000;
constexpr const char* kClientQuery = "SELECT owner, table_name FROM all_tables";
// What all_tables reads for a user who may see every table.
constexpr const char* kRawQuery =
    "SELECT o.owner, o.name FROM tvx_objects o WHERE o.type = 'TABLE'";

// The database's one SQLite file, found by its header.
fs::path SqliteFile(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    char header[16] = {};
    std::ifstream(entry.path(), std::ios::binary).read(header, sizeof header);
    // The literal is 15 characters and its NUL, so 16 bytes are compared. The zeroed buffer keeps
    // an empty or unreadable file from matching.
    if (std::memcmp(header, "SQLite format 3", 16) == 0) return entry.path();
  }
  // An empty path means no file matched; RawRowCount then gives -1 and the raw benchmark stops
  // with an error.
  return fs::path();
}

class Database {
 public:
  Database() {
    auto session = engine_.LogOnSystem();
    for (int i = 0; i < kTables; ++i) {
      // The longest statement is 58 characters and a NUL, as i stays below 10000 and prints as
      // five digits.
      char sql[64];
      std::snprintf(sql, sizeof sql, "create table bench_%05d (id number(9), name varchar2(30))",
                    i);
      session->Prepare(sql)->Execute();
    }
    // RawRowCount reads through a separate SQLite connection, which sees only committed rows, so
    // the commit must precede the count.
    session->Commit();
    file_ = SqliteFile(engine_.directory());
    expected_rows_ = RawRowCount();
  }
  const bench::TempDatabase& engine() const { return engine_; }
  const fs::path& file() const { return file_; }
  // Rows of the raw query, which both listings must deliver.
  int64_t expected_rows() const { return expected_rows_; }

 private:
  int64_t RawRowCount() const {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or the query prepared. No fetched count equals -1,
    // so the client benchmark then reports an error.
    int64_t rows = -1;
    if (!file_.empty() &&
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, kRawQuery, -1, &stmt, nullptr) == SQLITE_OK) {
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) ++rows;
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
  }

  bench::TempDatabase engine_{"tvx_listing", tvx::engine::PasswordHashCost::kMinimum};
  fs::path file_;
  int64_t expected_rows_ = -1;
};

Database& TheDatabase() {
  static Database database;
  return database;
}

void BM_ClientAllTables(benchmark::State& state) {
  unsigned char lda[64] = {}, hda[256] = {}, cda[64] = {};
  std::string user = TheDatabase().engine().system_logon();
  if (tvx_logon(lda, hda, user.c_str(), -1, bench::kSystemPassword, -1, 0) != 0 ||
      tvx_open_cursor(cda, lda, nullptr, -1, -1, nullptr, -1) != 0) {
    state.SkipWithError("log-on failed");
    return;
  }
  char owner[31], name[31];
  short indicator[2];
  unsigned short length[2], code[2];
  int64_t rows = 0;
  for (auto _ : state) {
    // Restarts with each pass, so the check after the loop compares one listing, not the sum of
    // all passes.
    rows = 0;
    bool ok = tvx_parse(cda, kClientQuery, -1, 1, 1) == 0 &&
              tvx_define(cda, 1, owner, sizeof owner, TVX72_EXT_STRING, -1, &indicator[0],
                         nullptr, -1, -1, &length[0], &code[0]) == 0 &&
              tvx_define(cda, 2, name, sizeof name, TVX72_EXT_STRING, -1, &indicator[1],
                         nullptr, -1, -1, &length[1], &code[1]) == 0 &&
              tvx_execute(cda) == 0;
    if (!ok) {
      state.SkipWithError("query failed");
      break;
    }
    int rc;
    // A row with a null column still counts as a row. Any other code ends the loop, and a listing
    // cut short by an error shows up as a differing count.
    while ((rc = tvx_fetch(cda)) == 0 || rc == TVX72_NULL_FETCHED) {
      benchmark::DoNotOptimize(name);
      ++rows;
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
  if (rows != TheDatabase().expected_rows()) state.SkipWithError("row counts differ");
  tvx_close_cursor(cda);
  tvx_logoff(lda);
}

void BM_RawSqliteCatalog(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (TheDatabase().file().empty() ||
      sqlite3_open_v2(TheDatabase().file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
          SQLITE_OK) {
    // SQLite can hand back a handle even when the open fails, so it is closed here too; closing
    // null does nothing.
    sqlite3_close(db);
    state.SkipWithError("no SQLite file");
    return;
  }
  char owner[31], name[31];
  int64_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kRawQuery, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // Copying into buffers of the client's size makes the raw loop deliver both texts as well.
      std::snprintf(owner, sizeof owner, "%s",
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      std::snprintf(name, sizeof name, "%s",
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
      benchmark::DoNotOptimize(name);
      ++rows;
    }
    sqlite3_finalize(stmt);
  }
  state.counters["rows"] = static_cast<double>(rows);
  if (rows < kTables) state.SkipWithError("tables missing from the catalog");
  sqlite3_close(db);
}

BENCHMARK(BM_ClientAllTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteCatalog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("building a database with %d tables...\n", kTables);
  std::fflush(stdout);
  // Building here keeps the table creation out of the measured time.
  if (!bench::BuildOrReport([] { TheDatabase(); })) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFunctionRatio("client library / raw SQLite", "BM_ClientAllTables",
                              "BM_RawSqliteCatalog");
  benchmark::Shutdown();
  return 0;
}
