// lnxln, lnxqtra exp and lnxqtra sin on 38-digit arguments against cpp_dec_float_50's log,
// exp and sin on the same values, in one run. Prints, per function, the time of the lnx
// routine divided by the time of the reference (below 1: the lnx routine is faster).
#include <benchmark/benchmark.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "lnx.h"
#include "lnxtra.h"
#include "ratio_reporter.h"

namespace {

using Reference = boost::multiprecision::cpp_dec_float_50;

// Makes random decimal texts and turns each into both number formats, so that the two libraries
// compute on equal values. Each function has a pair of benchmarks that share one set of arguments,
// built on first use and kept for the whole run. Two templates hold the timed loops and take the
// function to measure as a lambda. main pairs the results by name and prints the ratios.
struct Number {
  unsigned char bytes[LNX_BUFLEN];
  uint32_t len;
};

constexpr int kArguments = 64;

// 38 significant digits with `whole` digits before the point; negative ones when signed.
std::vector<std::string> argument_texts(int whole, bool with_sign, unsigned seed) {
  // A fixed seed makes the same arguments on every run of the program.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> digit(0, 9), sign(0, 1);
  std::vector<std::string> texts;
  for (int i = 0; i < kArguments; ++i) {
    std::string s = with_sign && sign(rng) ? "-" : "";
    // The first digit is 1 to 9, never 0, so all 38 digits are significant; a draw of 9 wraps
    // round to 1.
    s += static_cast<char>('1' + digit(rng) % 9);
    for (int k = 1; k < 38; ++k) {
      // The point goes in before digit number `whole`, so `whole` must be from 1 to 37. With 3,
      // the text has 3 digits, the point and 35 more, a value from 100 to below 1000.
      if (k == whole) s += '.';
      s += static_cast<char>('0' + digit(rng));
    }
    texts.push_back(s);
  }
  return texts;
}

// The two vectors run in parallel: the same index holds the same value in both.
struct Arguments {
  std::vector<Number> lnx;
  std::vector<Reference> reference;
};

Arguments make_arguments(int whole, bool with_sign, unsigned seed) {
  Arguments a;
  for (const std::string& t : argument_texts(whole, with_sign, seed)) {
    Number n{};
    uint32_t used = 0;
    lnxcpn(reinterpret_cast<const unsigned char*>(t.data()), static_cast<uint32_t>(t.size()),
           n.bytes, &n.len, 0, 0, 0, 0, &used, nullptr);
    a.lnx.push_back(n);
    a.reference.emplace_back(t);
  }
  return a;
}

// ln of values up to 10^3, exp of values in (-100, 100), sin of values in (-100, 100).
const Arguments& ln_arguments() {
  // Built once, when a benchmark first passes it to its loop, so the conversion from text is not
  // timed.
  static const Arguments a = make_arguments(3, false, 1);
  return a;
}
const Arguments& exp_arguments() {
  static const Arguments a = make_arguments(2, true, 2);
  return a;
}
const Arguments& sin_arguments() {
  static const Arguments a = make_arguments(2, true, 3);
  return a;
}

template <typename Call>
void run_lnx(benchmark::State& state, const Arguments& args, Call call) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  size_t i = 0;
  for (auto _ : state) {
    // Goes round the 64 arguments however many iterations the library chooses, so the time is an
    // average over them.
    const Number& x = args.lnx[i++ % kArguments];
    call(x, res, &n);
    // Marks the result as used; without it the compiler could drop work whose outcome nobody
    // reads.
    benchmark::DoNotOptimize(res);
  }
}

template <typename Op>
void run_reference(benchmark::State& state, const Arguments& args, Op op) {
  size_t i = 0;
  for (auto _ : state) {
    Reference r = op(args.reference[i++ % kArguments]);
    benchmark::DoNotOptimize(r);
  }
}

void BM_lnx_ln(benchmark::State& s) {
  run_lnx(s, ln_arguments(), [](const Number& x, unsigned char* res, uint32_t* n) {
    lnxln(x.bytes, x.len, res, n);
  });
}
void BM_lnx_exp(benchmark::State& s) {
  run_lnx(s, exp_arguments(), [](const Number& x, unsigned char* res, uint32_t* n) {
    lnxqtra(x.bytes, x.len, res, n, LNX_EXP);
  });
}
void BM_lnx_sin(benchmark::State& s) {
  run_lnx(s, sin_arguments(), [](const Number& x, unsigned char* res, uint32_t* n) {
    lnxqtra(x.bytes, x.len, res, n, LNX_SIN);
  });
}
void BM_ref_ln(benchmark::State& s) {
  // Boost's log may return an unevaluated expression; converting it to Reference makes the
  // computation happen here, inside the timed loop.
  run_reference(s, ln_arguments(), [](const Reference& x) { return Reference(log(x)); });
}
void BM_ref_exp(benchmark::State& s) {
  run_reference(s, exp_arguments(), [](const Reference& x) { return Reference(exp(x)); });
}
void BM_ref_sin(benchmark::State& s) {
  run_reference(s, sin_arguments(), [](const Reference& x) { return Reference(sin(x)); });
}

BENCHMARK(BM_lnx_ln);
BENCHMARK(BM_ref_ln);
BENCHMARK(BM_lnx_exp);
BENCHMARK(BM_ref_exp);
BENCHMARK(BM_lnx_sin);
BENCHMARK(BM_ref_sin);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nlnx time / cpp_dec_float_50 time at 38 digits:\n");
  // Builds names such as BM_lnx_ln and BM_ref_ln, so a function added to this list needs both
  // benchmarks registered under that pattern.
  for (const char* f : {"ln", "exp", "sin"})
    reporter.PrintRatio(f, std::string("BM_lnx_") + f, std::string("BM_ref_") + f);
  benchmark::Shutdown();
  return 0;
}
