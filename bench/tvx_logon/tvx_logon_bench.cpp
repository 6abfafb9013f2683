// Refused log-ons through libtvx72 on a database with the interactive password hashes: a
// user that does not exist against a user that exists with a wrong password. Prints the
// ratio of the two times, which must be near 1 so that the time tells nothing of which
// user names exist.
#include <benchmark/benchmark.h>

#include <string>

#include "ratio_reporter.h"
#include "temp_database.h"
#include "tvx72.h"

namespace {

const bench::TempDatabase& TheDatabase() {
  static const bench::TempDatabase database("tvx_logon",
                                            tvx::engine::PasswordHashCost::kInteractive);
  return database;
}

void RefusedLogOn(benchmark::State& state, const char* user) {
  unsigned char lda[64] = {}, hda[256] = {};
  std::string who = std::string(user) + "@" + TheDatabase().directory();
  for (auto _ : state) {
    if (tvx_logon(lda, hda, who.c_str(), -1, "not the password", -1, 0) != TVX72_LOGON_DENIED) {
      state.SkipWithError("log-on not refused");
      break;
    }
  }
}

void BM_UnknownUser(benchmark::State& state) { RefusedLogOn(state, "nobody_here"); }
void BM_WrongPassword(benchmark::State& state) { RefusedLogOn(state, "system"); }

BENCHMARK(BM_UnknownUser)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrongPassword)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!bench::BuildOrReport([] { TheDatabase(); })) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFunctionRatio("unknown user / wrong password", "BM_UnknownUser",
                              "BM_WrongPassword");
  benchmark::Shutdown();
  return 0;
}
