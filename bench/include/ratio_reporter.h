// A console reporter that also keeps each benchmark's time per iteration, so that a
// benchmark can print the ratio of its routine against the reference it is measured with.
#ifndef BENCH_RATIO_REPORTER_H
#define BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // A benchmark run in repetitions keeps its best time, under its name without the
  // repetitions and their minimum time: other work on the machine only ever adds to a time.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      benchmark::BenchmarkName name = r.run_name;
      name.repetitions.clear();
      name.min_time.clear();
      KeepBest(times_, name.str(), r.GetAdjustedRealTime());
      KeepBest(by_function_, r.run_name.function_name, r.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of mine divided by the time of reference, or -1 unless both have run.
  double Ratio(const std::string& mine, const std::string& reference) const {
    const auto m = times_.find(mine);
    const auto r = times_.find(reference);
    if (m == times_.end() || r == times_.end() || r->second == 0) return -1;
    return m->second / r->second;
  }

  // Prints "  <label>: <time of mine / time of reference>" when both have run.
  void PrintRatio(const std::string& label, const std::string& mine,
                  const std::string& reference) const {
    const double ratio = Ratio(mine, reference);
    if (ratio >= 0) std::printf("  %s: %.2f\n", label.c_str(), ratio);
  }

  // Prints "ratio <label>: <time of function mine / time of function reference><note>", the
  // functions named without their arguments, or "ratio: not measured" unless both have run.
  void PrintFunctionRatio(const char* label, const std::string& mine,
                          const std::string& reference, const char* note = "") const {
    const auto m = by_function_.find(mine);
    const auto r = by_function_.find(reference);
    if (m == by_function_.end() || r == by_function_.end() || r->second <= 0) {
      std::printf("ratio: not measured\n");
      return;
    }
    std::printf("ratio %s: %.2f%s\n", label, m->second / r->second, note);
  }

 private:
  static void KeepBest(std::map<std::string, double>& times, const std::string& name,
                       double time) {
    const auto [it, fresh] = times.emplace(name, time);
    if (!fresh && time < it->second) it->second = time;
  }

  std::map<std::string, double> times_;
  std::map<std::string, double> by_function_;
};

}  // namespace bench

#endif
