// lnxadd, lnxmul and lnxdiv on 38-digit operands against cpp_dec_float_50 on the same
// values. After the run it prints, per operation, the time of the lnx routine divided by
// the time of the reference type (below 1: the lnx routine is faster).
#include <benchmark/benchmark.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "lnx.h"
#include "ratio_reporter.h"

namespace {

using Reference = boost::multiprecision::cpp_dec_float_50;

struct Number {
  unsigned char bytes[LNX_BUFLEN];
  uint32_t len;
};

constexpr int kOperands = 64;

// 38 significant digits with the point placed at random within the first twenty.
std::vector<std::string> operand_texts() {
  std::mt19937 rng(38);
  std::uniform_int_distribution<int> digit(0, 9), place(1, 20), sign(0, 1);
  std::vector<std::string> texts;
  for (int i = 0; i < kOperands; ++i) {
    std::string s = sign(rng) ? "-" : "";
    s += static_cast<char>('1' + digit(rng) % 9);
    const int point = place(rng);
    for (int k = 1; k < 38; ++k) {
      if (k == point) s += '.';
      s += static_cast<char>('0' + digit(rng));
    }
    texts.push_back(s);
  }
  return texts;
}

const std::vector<Number>& lnx_operands() {
  static const std::vector<Number> numbers = [] {
    std::vector<Number> v;
    for (const std::string& t : operand_texts()) {
      Number n{};
      uint32_t used = 0;
      lnxcpn(reinterpret_cast<const unsigned char*>(t.data()), static_cast<uint32_t>(t.size()),
             n.bytes, &n.len, 0, 0, 0, 0, &used, nullptr);
      v.push_back(n);
    }
    return v;
  }();
  return numbers;
}

const std::vector<Reference>& reference_operands() {
  static const std::vector<Reference> numbers = [] {
    std::vector<Reference> v;
    for (const std::string& t : operand_texts()) v.emplace_back(t);
    return v;
  }();
  return numbers;
}

using LnxOp = void (*)(const unsigned char*, uint32_t, const unsigned char*, uint32_t,
                       unsigned char*, uint32_t*);

void run_lnx(benchmark::State& state, LnxOp op) {
  const auto& v = lnx_operands();
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  size_t i = 0;
  for (auto _ : state) {
    const Number& a = v[i % kOperands];
    const Number& b = v[(i * 7 + 3) % kOperands];
    op(a.bytes, a.len, b.bytes, b.len, res, &n);
    benchmark::DoNotOptimize(res);
    ++i;
  }
}

template <typename Op>
void run_reference(benchmark::State& state, Op op) {
  const auto& v = reference_operands();
  size_t i = 0;
  for (auto _ : state) {
    Reference r = op(v[i % kOperands], v[(i * 7 + 3) % kOperands]);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}

void BM_lnx_add(benchmark::State& s) { run_lnx(s, lnxadd); }
void BM_lnx_mul(benchmark::State& s) { run_lnx(s, lnxmul); }
void BM_lnx_div(benchmark::State& s) { run_lnx(s, lnxdiv); }
void BM_ref_add(benchmark::State& s) {
  run_reference(s, [](const Reference& a, const Reference& b) { return Reference(a + b); });
}
void BM_ref_mul(benchmark::State& s) {
  run_reference(s, [](const Reference& a, const Reference& b) { return Reference(a * b); });
}
void BM_ref_div(benchmark::State& s) {
  run_reference(s, [](const Reference& a, const Reference& b) { return Reference(a / b); });
}

BENCHMARK(BM_lnx_add);
BENCHMARK(BM_ref_add);
BENCHMARK(BM_lnx_mul);
BENCHMARK(BM_ref_mul);
BENCHMARK(BM_lnx_div);
BENCHMARK(BM_ref_div);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nlnx time / cpp_dec_float_50 time at 38 digits:\n");
  for (const char* op : {"add", "mul", "div"})
    reporter.PrintRatio(op, std::string("BM_lnx_") + op, std::string("BM_ref_") + op);
  benchmark::Shutdown();
  return 0;
}
