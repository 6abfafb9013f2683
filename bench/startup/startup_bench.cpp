// The time from process start to kyt's main window shown with the local database expanded
// (startup_kyt_probe, against a sample database made by tvxadm), against a minimal wxWidgets
// program that shows one frame (startup_wx_probe), each started as a new process and waited
// for. Prints the ratio of the two times (goal: at most 1.5). Needs a display: run it under
// xvfb-run.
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

// A scratch folder with the sample database and kyt's settings, for the whole run.
struct Scratch {
  fs::path top;
  std::vector<std::string> env;
  bool ok = false;

  Scratch() {
    top = fs::temp_directory_path() / ("kyt-startup-" + std::to_string(getpid()));
    fs::create_directories(top / "windir");
    const std::string system = "orchard-bench-2";
    std::string make = "TVX_SYS_PASSWORD=orchard-bench-1 TVX_SYSTEM_PASSWORD=" + system +
                       " TVX_SAMPLE_PASSWORD=orchard-bench-3 " TVXADM " create --sample " +
                       (top / "db").string() + " > /dev/null";
    if (std::system(make.c_str()) != 0) return;
    std::ofstream(top / "windir" / "kyt.ini") << "[Local]\nSess=SYSTEM/" << system << "@\n";
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back("TVX_LOCAL=" + (top / "db").string());
    env.push_back("KYT_WINDIR=" + (top / "windir").string());
    ok = true;
  }
  ~Scratch() { fs::remove_all(top); }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// Starts `program` and waits for it; false when it could not start or failed.
bool RunOnce(const char* program) {
  std::vector<char*> envp;
  for (std::string& entry : TheScratch().env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Start(benchmark::State& state, const char* program) {
  if (!TheScratch().ok) {
    state.SkipWithError("the sample database could not be made");
    return;
  }
  for (auto _ : state) {
    if (!RunOnce(program)) {
      state.SkipWithError("the program failed");
      return;
    }
  }
}

void BM_KytStartToExpandedLocalDatabase(benchmark::State& state) { Start(state, KYT_PROBE); }
void BM_MinimalWxFrame(benchmark::State& state) { Start(state, WX_PROBE); }

BENCHMARK(BM_KytStartToExpandedLocalDatabase)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_MinimalWxFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintFunctionRatio("kyt start / minimal wx frame", "BM_KytStartToExpandedLocalDatabase",
                              "BM_MinimalWxFrame", " (goal: at most 1.5)");
  benchmark::Shutdown();
  return 0;
}
