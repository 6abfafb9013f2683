// The command-line tool exporting 1,000 tables of 1,000 rows (a NUMBER, a VARCHAR2(40), a
// DATE) as SYSTEM, named in a parameter file and as a whole-database export, against the
// sqlite3 program's .dump of the same tables in an SQLite file of their own. Prints rows per
// second of the tool and the ratio of the two times, for each way.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_database.h"
#include "winsys/env.h"

namespace {

namespace fs = std::filesystem;

// Fills an engine database and an SQLite file with the same tables, and writes two parameter files
// that differ in how they choose what to export. Each benchmark iteration runs the tool and then
// sqlite3 as child processes, and adds both times to a Times object of its own. After the
// benchmarks, main prints the rates and ratios from those sums. The databases must be built before
// that, which main does through the first call of TheDatabases().
constexpr int kTables = 1000;
constexpr int kRowsPerTable = 1000;
// Three digits crossed give n from 0 to 999, which must agree with kRowsPerTable. For a = 4, b =
// 0, c = 7 the row is 407, 'row number 407' and 2001-02-11.
constexpr const char* kFill =
    "SELECT a.d * 100 + b.d * 10 + c.d, 'row number ' || (a.d * 100 + b.d * 10 + c.d), "
    "TO_DATE('2000-01-01', 'YYYY-MM-DD') + a.d * 100 + b.d * 10 + c.d FROM digits a, digits "
    "b, digits c";

// Appended, not concatenated: g++ 12 warns falsely on a literal plus a temporary at -O3.
std::string table_name(int i) {
  std::string name = "T";
  name += std::to_string(i);
  return name;
}

class Databases {
 public:
  Databases() {
    auto session = engine_.LogOnSystem();
    session->Prepare("CREATE TABLE digits (d NUMBER)")->Execute();
    for (int d = 0; d < 10; ++d)
      session->Prepare("INSERT INTO digits VALUES (" + std::to_string(d) + ")")->Execute();
    std::ofstream parfile(root() / "tables.par");
    // The list grows along with the tables, as tables=(T0,T1,...,T999) on one line. The stream is
    // flushed and closed when the constructor ends, before a benchmark can read the file.
    parfile << "userid=SYSTEM/" << bench::kSystemPassword << "\ntables=(";
    for (int i = 0; i < kTables; ++i) {
      const std::string name = table_name(i);
      session->Prepare("CREATE TABLE " + name + " (n NUMBER, s VARCHAR2(40), d DATE)")->Execute();
      session->Prepare("INSERT INTO " + name + " " + kFill)->Execute();
      parfile << (i ? "," : "") << name;
    }
    parfile << ")\n";
    std::ofstream(root() / "full.par")
        << "userid=SYSTEM/" << bench::kSystemPassword << "\nfull=y\n";
    winsys::env_set("TVX_LOCAL", engine_.directory());
    MakeSqliteFile();
  }
  const fs::path& root() const { return engine_.root(); }
  bool ready() const { return ready_; }

 private:
  void MakeSqliteFile() {
    sqlite3* db = nullptr;
    if (sqlite3_open((root() / "tables.sqlite").c_str(), &db) != SQLITE_OK) return;
    // One transaction around all the tables spares SQLite a commit for each statement. A failure
    // stops the script before COMMIT, and ready_ stays false.
    std::string script = "BEGIN;";
    for (int i = 0; i < kTables; ++i) {
      const std::string name = table_name(i);
      script += "CREATE TABLE " + name + " (n NUMBER, s VARCHAR(40), d DATE);"
                "WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM r WHERE n < " +
                std::to_string(kRowsPerTable - 1) + ") INSERT INTO " + name +
                " SELECT n, 'row number ' || n, date('2000-01-01', '+' || n || ' days') || "
                "' 00:00:00' FROM r;";
    }
    script += "COMMIT;";
    ready_ = sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
  }

  bench::TempDatabase engine_{"tool_export", tvx::engine::PasswordHashCost::kMinimum};
  bool ready_ = false;
};

Databases& TheDatabases() {
  static Databases databases;
  return databases;
}

// Runs the command through the shell and waits for it, so the time includes starting the
// processes. A steady clock cannot run backwards, which leaves -1 free to mean that the command
// failed.
double seconds_of(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return status == 0 ? took.count() : -1;
}

// The times of one way of exporting and of sqlite3 .dump beside it.
struct Times {
  // Sums over the successful runs, not averages; PrintRatio divides them.
  double tool_seconds = 0, dump_seconds = 0;
  int runs = 0;
};
Times by_name, whole;

// Each iteration runs the tool with `parfile` and then sqlite3 .dump; the tool's time is the
// one measured.
void ToolExport(benchmark::State& state, const char* parfile, Times& times) {
  if (!TheDatabases().ready()) {
    state.SkipWithError("no SQLite file");
    return;
  }
  const fs::path root = TheDatabases().root();
  const fs::path dump = root / "all.dmp";
  // The dump's name is given here and not in the parameter files, so both ways of exporting write
  // the same all.dmp.
  const std::string tool = std::string(TVXEXP_PATH) + " parfile='" +
                           (root / parfile).string() + "' file='" + dump.string() +
                           "' 2>/dev/null";
  const std::string sqlite = "sqlite3 '" + (root / "tables.sqlite").string() + "' .dump > '" +
                             (root / "all.sql").string() + "'";
  for (auto _ : state) {
    // Each export starts without the dump of the run before.
    fs::remove(dump);
    const double exported = seconds_of(tool);
    const double dumped = seconds_of(sqlite);
    // When either command fails, neither time is added, so the two sums cover the same runs.
    if (exported < 0 || dumped < 0) {
      state.SkipWithError("an export failed");
      break;
    }
    state.SetIterationTime(exported);
    times.tool_seconds += exported;
    times.dump_seconds += dumped;
    ++times.runs;
  }
  // kIsRate divides the total by the measured time, here the tool's alone: 3 iterations make
  // 3,000,000 rows, and at 2 seconds each that is 500,000 rows per second.
  state.counters["rows/s"] = benchmark::Counter(
      static_cast<double>(kTables) * kRowsPerTable * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void BM_ToolExport(benchmark::State& state) { ToolExport(state, "tables.par", by_name); }
void BM_FullExport(benchmark::State& state) { ToolExport(state, "full.par", whole); }

// Manual time takes the value given to SetIterationTime, which leaves out the sqlite3 run in the
// same iteration.
BENCHMARK(BM_ToolExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintRatio(const char* way, const Times& t) {
  // With no successful run, as when a filter leaves the benchmark out, there is nothing to divide
  // by. Sums of 6 and 12 seconds over 3 runs print 500000 rows per second and a ratio of 0.50.
  if (t.runs > 0 && t.dump_seconds > 0) {
    std::printf("%s: %.0f rows per second\n", way,
                static_cast<double>(kTables) * kRowsPerTable * t.runs / t.tool_seconds);
    std::printf("ratio %s / sqlite3 .dump: %.2f\n", way, t.tool_seconds / t.dump_seconds);
  } else {
    std::printf("%s ratio: not measured\n", way);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("building %d tables of %d rows in both databases...\n", kTables, kRowsPerTable);
  std::fflush(stdout);
  if (!bench::BuildOrReport([] { TheDatabases(); })) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintRatio("tvxexp tables=", by_name);
  PrintRatio("tvxexp full=y", whole);
  benchmark::Shutdown();
  return 0;
}
