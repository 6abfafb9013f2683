// The time from process start to kyt's main window shown with the local database expanded
// (startup_kyt_probe, against a sample database made by tvxadm), against a minimal wxWidgets
// program that shows one frame (startup_wx_probe), each started as a new process and waited
// for. Prints the ratio of the two times (goal: at most 1.5) for the start a new user meets:
// settings of their own, with no saved log-on, so the local database opens for the user who
// made it, as scripts/run leaves it. A second ratio is that of a start whose settings keep a
// password for the local database, which then pays for checking it (the database's
// interactive password-hash cost). Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ratio_reporter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A scratch folder with the sample database and two settings folders, for the whole run: a
// new user's (empty) and one whose kyt.ini keeps SYSTEM's password for the local database.
struct Scratch {
  fs::path top;
  std::vector<std::string> env;
  bool ok = false;

  Scratch() {
    top = fs::temp_directory_path() / ("kyt-startup-" + std::to_string(getpid()));
    fs::create_directories(top / "new-user");
    fs::create_directories(top / "saved-password");
    const std::string system = "orchard-bench-2";
    std::string make = "TVX_SYS_PASSWORD=orchard-bench-1 TVX_SYSTEM_PASSWORD=" + system +
                       " TVX_SAMPLE_PASSWORD=orchard-bench-3 " TVXADM " create --sample " +
                       (top / "db").string() + " > /dev/null";
    if (std::system(make.c_str()) != 0) return;
    std::ofstream(top / "saved-password" / "kyt.ini") << "[Local]\nSess=SYSTEM/" << system << "@\n";
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back("TVX_LOCAL=" + (top / "db").string());
    ok = true;
  }
  ~Scratch() { fs::remove_all(top); }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// Starts `program` with `settings` as its Windows directory and waits for it; false when it
// could not start or failed.
bool RunOnce(const char* program, const char* settings) {
  std::vector<std::string> env = TheScratch().env;
  env.push_back("KYT_WINDIR=" + (TheScratch().top / settings).string());
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Start(benchmark::State& state, const char* program, const char* settings) {
  if (!TheScratch().ok) {
    state.SkipWithError("the sample database could not be made");
    return;
  }
  for (auto _ : state) {
    if (!RunOnce(program, settings)) {
      state.SkipWithError("the program failed");
      return;
    }
  }
}

void BM_KytStartToExpandedLocalDatabase(benchmark::State& state) {
  Start(state, KYT_PROBE, "new-user");
}
void BM_KytStartWithSavedPassword(benchmark::State& state) {
  Start(state, KYT_PROBE, "saved-password");
}
void BM_MinimalWxFrame(benchmark::State& state) { Start(state, WX_PROBE, "new-user"); }

BENCHMARK(BM_KytStartToExpandedLocalDatabase)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_KytStartWithSavedPassword)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_MinimalWxFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFunctionRatio("kyt start / minimal wx frame", "BM_KytStartToExpandedLocalDatabase",
                              "BM_MinimalWxFrame", " (goal: at most 1.5)");
  reporter.PrintFunctionRatio("kyt start with a saved password / minimal wx frame",
                              "BM_KytStartWithSavedPassword", "BM_MinimalWxFrame");
  benchmark::Shutdown();
  return 0;
}
