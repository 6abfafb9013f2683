// lnxnft under 999G999G999D99 against snprintf("%'.2f") on the same values as doubles, in a
// locale with thousands grouping where one is installed (else the C locale, which groups
// nothing and so flatters the C library). After the run it prints the time of lnxnft divided
// by the time of snprintf (below 1: lnxnft is faster).
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <random>
#include <vector>

#include "lnx.h"
#include "pelin.h"
#include "ratio_reporter.h"

namespace {

constexpr int kValues = 1024;
constexpr char kModel[] = "999G999G999D99";

struct Setup {
  Setup() {
    locale = std::setlocale(LC_NUMERIC, "en_US.UTF-8");
    if (locale == nullptr) locale = std::setlocale(LC_NUMERIC, "C.UTF-8");
    glo = lxinitc(reinterpret_cast<lxglo*>(glo_block), lxlinit(nullptr, LXLINIT_BUILTIN));
    hnd = lxhcurrlangid(reinterpret_cast<lxhnd*>(hnd_block), glo);
    lnxpfl(reinterpret_cast<const unsigned char*>(kModel), sizeof kModel - 1, &fmt, hnd);
    std::mt19937_64 rng(23);
    std::uniform_int_distribution<long long> cents(-99999999999LL, 99999999999LL);
    for (int i = 0; i < kValues; ++i) {
      const long long c = cents(rng);
      doubles.push_back(static_cast<double>(c) / 100);
      std::vector<unsigned char> n(LNX_BUFLEN);
      lnxren(&doubles.back(), 8, n.data(), nullptr);
      numbers.push_back(n);
    }
  }
  const char* locale = nullptr;
  alignas(8) unsigned char glo_block[LXGLO_SIZE]{};
  alignas(8) unsigned char hnd_block[LXHND_SIZE]{};
  lxglo* glo = nullptr;
  lxhnd* hnd = nullptr;
  lnxfmt fmt{};
  std::vector<double> doubles;
  std::vector<std::vector<unsigned char>> numbers;  // each behind its length byte
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_lnxnft(benchmark::State& state) {
  Setup& s = setup();
  unsigned char out[64];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lnxnft(s.numbers[i++ % kValues].data(), 0, &s.fmt, out, s.hnd));
    benchmark::ClobberMemory();
  }
}

void BM_snprintf(benchmark::State& state) {
  Setup& s = setup();
  char out[64];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%'.2f", s.doubles[i++ % kValues]));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_lnxnft);
BENCHMARK(BM_snprintf);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nlnxnft time / snprintf(\"%%'.2f\") time under %s (locale %s):\n", kModel,
              setup().locale != nullptr ? setup().locale : "C");
  reporter.PrintRatio("to_text", "BM_lnxnft", "BM_snprintf");
  benchmark::Shutdown();
  return 0;
}
