// ldxdts and ldxstd under DD-MON-YYYY HH24:MI:SS against strftime and strptime under
// "%d-%b-%Y %H:%M:%S" on the same dates, in the C locale. After the run it prints, per
// direction, the time of the ldx routine divided by the time of the C library (below 1: the
// ldx routine is faster), each the best of seven repetitions, as other work on the machine
// only ever adds to a time.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "ldx.h"
#include "pelin.h"
#include "ratio_reporter.h"

namespace {

// Dates, tm values and both sets of texts are parallel vectors of this length, and the benchmarks
// cycle through them with i++ % kDates.
constexpr int kDates = 1024;
// Both formats describe the same 20 characters, two-digit day, abbreviated month, four-digit year
// and time of day, so a change to one needs the same change in the other.
constexpr char kModel[] = "DD-MON-YYYY HH24:MI:SS";
constexpr char kCFormat[] = "%d-%b-%Y %H:%M:%S";

// Passed to ldxini as the error routine. A failed conversion ends the program, which is why the
// timed loops check no results.
void no_error(ldxctx*, int32_t) { std::abort(); }

// The steps depend on each other: the global block gives the language handle, the handle gives the
// date context, and the context compiles the format. Dates are made last, as their texts need all
// of these.
struct Setup {
  Setup() {
    std::setlocale(LC_ALL, "C");
    glo = lxinitc(reinterpret_cast<lxglo*>(glo_block), lxlinit(nullptr, LXLINIT_BUILTIN));
    hnd = lxhcurrlangid(reinterpret_cast<lxhnd*>(hnd_block), glo);
    ldxini(&ctx, hnd, no_error, nullptr);
    // The model is compiled once here, so the loops time conversion alone. Its length leaves out
    // the terminating zero.
    fmt_len = ldxsti(&ctx, reinterpret_cast<const unsigned char*>(kModel), sizeof kModel - 1, fmt,
                     sizeof fmt);
    // The fixed seed gives the same dates in each run, so that results can be compared.
    std::mt19937 rng(22);
    // Days stop at 28 so that any day fits any month, February included, without a check of month
    // lengths.
    std::uniform_int_distribution<int> year(1900, 2099), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59);
    for (int i = 0; i < kDates; ++i) {
      ldxdate d{};
      d.ldxyear = static_cast<int16_t>(year(rng));
      d.ldxmonth = static_cast<int8_t>(month(rng));
      d.ldxday = static_cast<int8_t>(day(rng));
      d.ldxhour = static_cast<int8_t>(hour(rng));
      d.ldxminute = static_cast<int8_t>(minute(rng));
      d.ldxsecond = static_cast<int8_t>(minute(rng));
      dates.push_back(d);
      std::tm t{};
      // std::tm counts years from 1900 and months from 0, so March 1987 is stored as 87 and 2.
      t.tm_year = d.ldxyear - 1900;
      t.tm_mon = d.ldxmonth - 1;
      t.tm_mday = d.ldxday;
      t.tm_hour = d.ldxhour;
      t.tm_min = d.ldxminute;
      t.tm_sec = d.ldxsecond;
      tms.push_back(t);
      char buf[32];
      // Each routine's return value is used as the length of its text. The strings copy buf, so it
      // can be reused, and each parser later reads the text its own library wrote.
      texts.emplace_back(buf, ldxdts(&ctx, buf, sizeof buf, &d, fmt));
      ctexts.emplace_back(buf, std::strftime(buf, sizeof buf, kCFormat, &t));
    }
  }
  // These byte arrays are cast to library structures, hence the alignment to 8.
  alignas(8) unsigned char glo_block[LXGLO_SIZE]{};
  alignas(8) unsigned char hnd_block[LXHND_SIZE]{};
  lxglo* glo = nullptr;
  lxhnd* hnd = nullptr;
  ldxctx ctx{};
  ldxfmt fmt[64];
  uint32_t fmt_len = 0;
  std::vector<ldxdate> dates;
  std::vector<std::tm> tms;
  std::vector<std::string> texts, ctexts;
};

// Built on the first call. The benchmarks call it ahead of their timed loops, so the preparation
// is not measured.
Setup& setup() {
  static Setup s;
  return s;
}

void BM_ldx_to_text(benchmark::State& state) {
  Setup& s = setup();
  char buf[32];
  size_t i = 0;
  for (auto _ : state) {
    // DoNotOptimize and ClobberMemory make the compiler treat the result and buf as used;
    // otherwise it could drop work whose output nobody reads.
    benchmark::DoNotOptimize(ldxdts(&s.ctx, buf, sizeof buf, &s.dates[i++ % kDates], s.fmt));
    benchmark::ClobberMemory();
  }
}

void BM_c_to_text(benchmark::State& state) {
  Setup& s = setup();
  char buf[32];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strftime(buf, sizeof buf, kCFormat, &s.tms[i++ % kDates]));
    benchmark::ClobberMemory();
  }
}

void BM_ldx_from_text(benchmark::State& state) {
  Setup& s = setup();
  const ldxdate deflt = s.dates[0];
  ldxdate out{};
  size_t i = 0;
  for (auto _ : state) {
    const std::string& t = s.texts[i++ % kDates];
    ldxstd(&s.ctx, &out, &deflt, t.data(), static_cast<uint32_t>(t.size()), s.fmt);
    benchmark::DoNotOptimize(out);
  }
}

void BM_c_from_text(benchmark::State& state) {
  Setup& s = setup();
  std::tm out{};
  size_t i = 0;
  for (auto _ : state) {
    // strptime takes no length and needs a terminated string, hence c_str(), where ldxstd is given
    // data and size.
    benchmark::DoNotOptimize(strptime(s.ctexts[i++ % kDates].c_str(), kCFormat, &out));
    benchmark::DoNotOptimize(out);
  }
}

// RatioReporter keeps the shortest of the repetitions and drops their count from the name, so main
// can look the times up by plain function name.
constexpr int kRepetitions = 7;

BENCHMARK(BM_ldx_to_text)->Repetitions(kRepetitions);
BENCHMARK(BM_c_to_text)->Repetitions(kRepetitions);
BENCHMARK(BM_ldx_from_text)->Repetitions(kRepetitions);
BENCHMARK(BM_c_from_text)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nldx time / C library time under %s:\n", kModel);
  reporter.PrintRatio("to_text", "BM_ldx_to_text", "BM_c_to_text");
  reporter.PrintRatio("from_text", "BM_ldx_from_text", "BM_c_from_text");
  benchmark::Shutdown();
  return 0;
}
