// Exporting one table of 1,000,000 rows (a NUMBER, a VARCHAR2(40), a DATE), in one run:
// through Export into a dump file, against the sqlite3 program's .dump of the same rows in
// an SQLite file of their own. Prints the ratio of the two times (the goal: at most 0.5).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "dumvek_export.h"
#include "ratio_reporter.h"
#include "temp_database.h"
#include "winsys/env.h"

namespace {

namespace fs = std::filesystem;

// Builds one engine database and one SQLite file with equal rows, then times a dump of each in its
// own benchmark. Both benchmarks reach the files through TheDatabases(), whose first call does the
// building; main makes that call before running them, so neither pays for it. The row count is
// also fixed in kFill and in the SQLite script, while kRows feeds only the message in main, so the
// three must change together.
constexpr int kRows = 1000000;
// Ten digits crossed six times give the row numbers 0 to 999,999.
constexpr const char* kFill =
    "INSERT INTO big SELECT n, 'row number ' || n, TO_DATE('2000-01-01', 'YYYY-MM-DD') + "
    "MOD(n, 3650) FROM (SELECT a.d * 100000 + b.d * 10000 + c.d * 1000 + e.d * 100 + f.d * 10 "
    "+ g.d n FROM digits a, digits b, digits c, digits e, digits f, digits g)";

class Databases {
 public:
  Databases() {
    auto session = engine_.LogOnSystem();
    session->Prepare("CREATE TABLE digits (d NUMBER)")->Execute();
    for (int d = 0; d < 10; ++d)
      session->Prepare("INSERT INTO digits VALUES (" + std::to_string(d) + ")")->Execute();
    session->Prepare("CREATE TABLE big (n NUMBER, s VARCHAR2(40), d DATE)")->Execute();
    // Crosses digits with itself, so its ten rows must be in place first. Row 123456 gets the date
    // 2008-03-25, since 123456 mod 3650 is 3006 days after 2000-01-01.
    session->Prepare(kFill)->Execute();
    winsys::env_set("TVX_LOCAL", engine_.directory());
    MakeSqliteFile();
  }
  const fs::path& root() const { return engine_.root(); }
  const fs::path& sqlite_file() const { return sqlite_file_; }
  bool ready() const { return ready_; }

 private:
  // The same rows in a plain SQLite table.
  void MakeSqliteFile() {
    sqlite_file_ = root() / "big.sqlite";
    sqlite3* db = nullptr;
    if (sqlite3_open(sqlite_file_.c_str(), &db) != SQLITE_OK) return;
    // Counting from 0 through 999999 gives the million rows. sqlite3_exec stops at the first
    // statement that fails, so ready_ turns true only when the table was both made and filled;
    // otherwise BM_SqliteDump skips itself.
    ready_ = sqlite3_exec(db,
                          "CREATE TABLE big (n NUMBER, s VARCHAR(40), d DATE);"
                          "WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM r "
                          "WHERE n < 999999) INSERT INTO big SELECT n, 'row number ' || n, "
                          "date('2000-01-01', '+' || (n % 3650) || ' days') || ' 00:00:00' "
                          "FROM r;",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
  }

  bench::TempDatabase engine_{"table_export", tvx::engine::PasswordHashCost::kMinimum};
  fs::path sqlite_file_;
  bool ready_ = false;
};

Databases& TheDatabases() {
  static Databases databases;
  return databases;
}

void BM_ExportTable(benchmark::State& state) {
  const fs::path dump = TheDatabases().root() / "big.dmp";
  const fs::path log = TheDatabases().root() / "big.log";
  object_list table{};
  std::strcpy(table.name, "BIG");
  export_objs objects{};
  // snprintf cuts a path too long for the field and still ends it with a null.
  std::snprintf(objects.efname, sizeof objects.efname, "%s", dump.c_str());
  std::snprintf(objects.elfname, sizeof objects.elfname, "%s", log.c_str());
  std::strcpy(objects.uname, "SYSTEM");
  std::strcpy(objects.psswd, bench::kSystemPassword);
  objects.create_log = 1;
  objects.tables = &table;
  for (auto _ : state) {
    // Deleting the previous dump stays outside the measured time. On the first pass there is none,
    // which fs::remove accepts without an error.
    state.PauseTiming();
    fs::remove(dump);
    state.ResumeTiming();
    if (Export(&objects) != 0) {
      state.SkipWithError("the export failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(dump));
}

void BM_SqliteDump(benchmark::State& state) {
  if (!TheDatabases().ready()) {
    state.SkipWithError("no SQLite file");
    return;
  }
  const fs::path out = TheDatabases().root() / "big.sql";
  // The quotes keep a path with spaces in one piece. The shell's > empties big.sql on each run, so
  // this side needs no removal between iterations.
  const std::string command =
      "sqlite3 '" + TheDatabases().sqlite_file().string() + "' .dump > '" + out.string() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("sqlite3 .dump failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}

BENCHMARK(BM_ExportTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteDump)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("building a table of %d rows in both databases...\n", kRows);
  std::fflush(stdout);
  if (!bench::BuildOrReport([] { TheDatabases(); })) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The reporter finds the two times by these strings, so they must match the benchmark functions'
  // names.
  reporter.PrintFunctionRatio("Export / sqlite3 .dump", "BM_ExportTable", "BM_SqliteDump",
                              " (goal: at most 0.50)");
  benchmark::Shutdown();
  return 0;
}
