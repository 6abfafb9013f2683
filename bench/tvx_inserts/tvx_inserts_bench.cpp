// 10,000 single-row inserts into a table with a primary key, a NOT NULL column and a foreign
// key, with 1,000 and with 1,000,000 rows already in it: through libtvx72 as KYT sends them
// (parse and execute, each statement committed) against the same statements on a plain
// SQLite table with the same constraints (WAL, foreign keys on, each statement committed).
// Prints the ratio of the fastest times at each size: the engine's checks must cost the same
// whatever the table holds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "ratio_reporter.h"
#include "temp_database.h"
#include "tvx72.h"

namespace {

constexpr int kInserts = 10000;
constexpr int kOrchards = 100;

// The statements both sides run: the parent table, the child with its three constraints.
constexpr const char* kParentTable =
    "CREATE TABLE orchards (orchard_id NUMBER(9) CONSTRAINT pk_orchards PRIMARY KEY)";
constexpr const char* kChildTable =
    "CREATE TABLE crates (crate_id NUMBER(9) CONSTRAINT pk_crates PRIMARY KEY, "
    "orchard_id NUMBER(9) CONSTRAINT nn_crates_orchard NOT NULL "
    "CONSTRAINT fk_crates_orchard REFERENCES orchards, weight NUMBER(8,3))";
constexpr const char* kSqliteParent = "CREATE TABLE orchards (orchard_id INTEGER PRIMARY KEY)";
constexpr const char* kSqliteChild =
    "CREATE TABLE crates (crate_id INTEGER PRIMARY KEY, orchard_id INTEGER NOT NULL "
    "REFERENCES orchards, weight NUMERIC)";

std::string InsertText(int crate) {
  char sql[96];
  std::snprintf(sql, sizeof sql, "INSERT INTO crates VALUES (%d, %d, %d.5)", crate,
                crate % kOrchards + 1, crate % 500);
  return sql;
}

// Rows 1..`rows` of crates, added in one transaction; `table` is the SQLite table that holds
// them and `columns` its column list.
bool Fill(sqlite3* db, const std::string& table, const std::string& columns, int rows) {
  std::string sql =
      "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
      "WHERE i < " +
      std::to_string(rows) + ") INSERT INTO " + table + " (" + columns + ") SELECT i, i % " +
      std::to_string(kOrchards) + " + 1, i % 500 + 0.5 FROM n; COMMIT;";
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// An engine database and a plain SQLite database, each with `rows` crates.
class Databases {
 public:
  explicit Databases(int rows) : rows_(rows) { ok_ = BuildEngine() && BuildSqlite(); }
  bool ok() const { return ok_; }
  // The next crate number of each side: repeated runs go on where the last one ended.
  int& next_client() { return next_client_; }
  int& next_sqlite() { return next_sqlite_; }
  const bench::TempDatabase& engine() const { return engine_; }
  std::string sqlite_file() const { return (engine_.root() / "plain.db").string(); }

 private:
  bool BuildEngine() {
    auto session = engine_.LogOnSystem();
    session->Prepare(kParentTable)->Execute();
    for (int i = 1; i <= kOrchards; ++i)
      session->Prepare("INSERT INTO orchards VALUES (" + std::to_string(i) + ")")->Execute();
    session->Prepare(kChildTable)->Execute();
    session.reset();
    // The rows already there go straight into the table that holds them.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open((engine_.directory() + "/tvx.db").c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* id = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db,
                            "SELECT obj_id FROM tvx_objects WHERE owner = 'SYSTEM' AND "
                            "name = 'CRATES' AND type = 'TABLE'",
                            -1, &id, nullptr) == SQLITE_OK &&
         sqlite3_step(id) == SQLITE_ROW;
    // The engine keeps a table's rows in the SQLite table "t<object id>".
    std::string table = "\"t";
    if (ok) table.append(std::to_string(sqlite3_column_int64(id, 0))).append("\"");
    sqlite3_finalize(id);
    ok = ok && Fill(db, table, "\"CRATE_ID\", \"ORCHARD_ID\", \"WEIGHT\"", rows_);
    sqlite3_close(db);
    return ok;
  }
  bool BuildSqlite() {
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open(sqlite_file().c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, kSqliteParent, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, kSqliteChild, nullptr, nullptr, nullptr) == SQLITE_OK;
    std::string parents =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
        "i < " +
        std::to_string(kOrchards) + ") INSERT INTO orchards SELECT i FROM n";
    ok = ok && sqlite3_exec(db, parents.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
         Fill(db, "crates", "crate_id, orchard_id, weight", rows_);
    sqlite3_close(db);
    return ok;
  }

  int rows_;
  int next_client_ = rows_;
  int next_sqlite_ = rows_;
  bool ok_ = false;
  bench::TempDatabase engine_{"tvx_inserts", tvx::engine::PasswordHashCost::kMinimum};
};

Databases& At(int rows) {
  static std::map<int, std::unique_ptr<Databases>> databases;
  auto& d = databases[rows];
  if (!d) d = std::make_unique<Databases>(rows);
  return *d;
}

void BM_ClientInserts(benchmark::State& state) {
  Databases& d = At(static_cast<int>(state.range(0)));
  unsigned char lda[64] = {}, hda[256] = {}, cda[64] = {};
  std::string user = d.engine().system_logon();
  if (!d.ok() || tvx_logon(lda, hda, user.c_str(), -1, bench::kSystemPassword, -1, 0) != 0 ||
      tvx_open_cursor(cda, lda, nullptr, -1, -1, nullptr, -1) != 0) {
    state.SkipWithError("no engine database");
    return;
  }
  int& next = d.next_client();
  for (auto _ : state) {
    for (int i = 0; i < kInserts; ++i) {
      std::string sql = InsertText(++next);
      if (tvx_parse(cda, sql.c_str(), -1, 1, 1) != 0 || tvx_execute(cda) != 0) {
        state.SkipWithError("insert failed");
        break;
      }
    }
  }
  tvx_close_cursor(cda);
  tvx_logoff(lda);
}

void BM_SqliteInserts(benchmark::State& state) {
  Databases& d = At(static_cast<int>(state.range(0)));
  sqlite3* db = nullptr;
  if (!d.ok() || sqlite3_open(d.sqlite_file().c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    state.SkipWithError("no SQLite database");
    return;
  }
  int& next = d.next_sqlite();
  for (auto _ : state) {
    for (int i = 0; i < kInserts; ++i) {
      std::string sql = InsertText(++next);
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("insert failed");
        break;
      }
    }
  }
  sqlite3_close(db);
}

// Each side commits every insert, so the disk's flushes weigh in; the fastest of three runs
// is the one least disturbed by what else the machine does.
BENCHMARK(BM_ClientInserts)
    ->Arg(1000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInserts)
    ->Arg(1000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

// The client's time over SQLite's at `rows`, or a negative number when not measured.
double Ratio(const bench::RatioReporter& reporter, int rows) {
  const std::string arguments = "/" + std::to_string(rows) + "/iterations:1";
  return reporter.Ratio("BM_ClientInserts" + arguments, "BM_SqliteInserts" + arguments);
}

void PrintRatios(const bench::RatioReporter& reporter) {
  double small = Ratio(reporter, 1000), large = Ratio(reporter, 1000000);
  for (auto [rows, ratio] : {std::pair{"1,000", small}, std::pair{"1,000,000", large}}) {
    if (ratio < 0) {
      std::printf("ratio at %s rows: not measured\n", rows);
    } else {
      std::printf("ratio client library / SQLite at %s rows: %.2f\n", rows, ratio);
    }
  }
  if (small > 0 && large > 0)
    std::printf("the larger table's ratio over the smaller's: %.2f\n", large / small);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("building databases of 1,000 and 1,000,000 rows...\n");
  std::fflush(stdout);
  const auto build = [] {
    At(1000);
    At(1000000);
  };
  if (!bench::BuildOrReport(build, "databases")) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
