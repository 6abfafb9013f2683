// A session of ten selects of a small table through a database link that leads back to the
// same database, against a session of the same ten selects on the table itself, through
// libtvx72 on a database with the interactive password hashes. Prints the ratio of the two
// times: the link's session is kept for the caller's session, so the link costs one more
// log-on, not one a select.
#include <benchmark/benchmark.h>

#include <string>

#include "ratio_reporter.h"
#include "temp_database.h"
#include "tvx72.h"

namespace {

constexpr int kSelects = 10;

const bench::TempDatabase& TheDatabase() {
  static const bench::TempDatabase database("tvx_link",
                                            tvx::engine::PasswordHashCost::kInteractive);
  return database;
}

// A small table, and a link that leads back to the database it is in.
void AddFieldsAndLink(const bench::TempDatabase& database) {
  auto session = database.LogOnSystem();
  session->Prepare("CREATE TABLE fields (acre NUMBER, crop VARCHAR2(20))")->Execute();
  for (int i = 0; i < 20; ++i)
    session->Prepare("INSERT INTO fields VALUES (" + std::to_string(i) + ", 'barley')")->Execute();
  session
      ->Prepare(std::string("CREATE DATABASE LINK home CONNECT TO system IDENTIFIED BY \"") +
                bench::kSystemPassword + "\" USING '" + database.directory() + "'")
      ->Execute();
}

// A session's work: log on, run `sql` ten times fetching every row, log off.
void Selects(benchmark::State& state, const char* sql) {
  for (auto _ : state) {
    unsigned char lda[64] = {}, hda[256] = {}, cda[64] = {};
    std::string user = TheDatabase().system_logon();
    bool ok = tvx_logon(lda, hda, user.c_str(), -1, bench::kSystemPassword, -1, 0) == 0 &&
              tvx_open_cursor(cda, lda, nullptr, -1, -1, nullptr, -1) == 0;
    for (int i = 0; ok && i < kSelects; ++i) {
      ok = tvx_parse(cda, sql, -1, 1, 1) == 0 && tvx_execute(cda) == 0;
      while (ok && tvx_fetch(cda) == 0) {
      }
    }
    tvx_close_cursor(cda);
    tvx_logoff(lda);
    if (!ok) {
      state.SkipWithError("select failed");
      break;
    }
  }
}

void BM_ThroughLink(benchmark::State& state) { Selects(state, "SELECT * FROM fields@home"); }
void BM_Local(benchmark::State& state) { Selects(state, "SELECT * FROM fields"); }

BENCHMARK(BM_ThroughLink)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Local)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!bench::BuildOrReport([] { AddFieldsAndLink(TheDatabase()); })) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFunctionRatio("through the link / local", "BM_ThroughLink", "BM_Local");
  benchmark::Shutdown();
  return 0;
}
