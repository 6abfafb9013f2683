// A session of ten selects of a small table through a database link that leads back to the
// same database, against a session of the same ten selects on the table itself, through
// libtvx72 on a database with the interactive password hashes. Prints the ratio of the two
// times: the link's session is kept for the caller's session, so the link costs one more
// log-on, not one a select.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "ratio_reporter.h"
#include "tvx72.h"
#include "tvx_engine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSelects = 10;
constexpr const char* kPassword = "bench-system-pw";

class Database {
 public:
  Database() {
    char pattern[] = "/tmp/tvx_link_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    root_ = pattern;
    directory_ = (root_ / "db").string();
    tvx::engine::CreateOptions options;
    options.sys_password = "bench-sys-pw";
    options.system_password = kPassword;
    tvx::engine::CreateDatabase(directory_, options);
    auto session = tvx::engine::LogOn(directory_, "SYSTEM", kPassword);
    session->Prepare("CREATE TABLE fields (acre NUMBER, crop VARCHAR2(20))")->Execute();
    for (int i = 0; i < 20; ++i)
      session->Prepare("INSERT INTO fields VALUES (" + std::to_string(i) + ", 'barley')")
          ->Execute();
    session
        ->Prepare(std::string("CREATE DATABASE LINK home CONNECT TO system IDENTIFIED BY \"") +
                  kPassword + "\" USING '" + directory_ + "'")
        ->Execute();
  }
  ~Database() {
    if (!root_.empty()) fs::remove_all(root_);
  }
  const std::string& directory() const { return directory_; }

 private:
  fs::path root_;
  std::string directory_;
};

Database& TheDatabase() {
  static Database database;
  return database;
}

// A session's work: log on, run `sql` ten times fetching every row, log off.
void Selects(benchmark::State& state, const char* sql) {
  for (auto _ : state) {
    unsigned char lda[64] = {}, hda[256] = {}, cda[64] = {};
    std::string user = "system@" + TheDatabase().directory();
    bool ok = tvx_logon(lda, hda, user.c_str(), -1, kPassword, -1, 0) == 0 &&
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
  try {
    TheDatabase();
  } catch (const tvx::engine::EngineError& error) {
    std::fprintf(stderr, "cannot build the database: %s\n", error.what());
    return 1;
  }
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFunctionRatio("through the link / local", "BM_ThroughLink", "BM_Local");
  benchmark::Shutdown();
  return 0;
}
