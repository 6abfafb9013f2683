// lnxadd, lnxsub, lnxmul and lnxdiv against the decimal floats of the Boost multiprecision
// headers at 38 and at 50 digits, on the same values, on two operand sets: 38 significant
// digits with the point at random within the first twenty, and full 40-digit operands
// (twenty base-100 digits). After the run it prints, per set and operation, the time of the
// lnx routine divided by the time of each reference type (below 1: the lnx routine is faster),
// each time the best of its repetitions, as other work on the machine only ever adds to it.
// The repetitions of all the benchmarks run in a random order, so that a routine and its
// references are timed over the same stretches of the machine's load, not one after another.
#include <benchmark/benchmark.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "lnx.h"
#include "ratio_reporter.h"

namespace {

using Reference38 = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<38>>;
using Reference50 = boost::multiprecision::cpp_dec_float_50;

struct Number {
  unsigned char bytes[LNX_BUFLEN];
  uint32_t len;
};

constexpr int kOperands = 64;

struct OperandSet {
  const char* name;
  int digits;      // significant decimal digits
  bool even_point; // the point after an even number of digits: whole base-100 digits
};
constexpr OperandSet kSets[] = {{"38", 38, false}, {"40", 40, true}};

// Operands of both signs; the point falls within the first twenty digits, so that the
// exponents of two operands differ by up to ten base-100 positions.
std::vector<std::string> operand_texts(const OperandSet& set) {
  std::mt19937 rng(static_cast<uint32_t>(set.digits));
  std::uniform_int_distribution<int> digit(0, 9), place(1, 20), sign(0, 1);
  std::vector<std::string> texts;
  for (int i = 0; i < kOperands; ++i) {
    std::string s = sign(rng) ? "-" : "";
    s += static_cast<char>('1' + digit(rng) % 9);
    int point = place(rng);
    if (set.even_point) point &= ~1;
    for (int k = 1; k < set.digits; ++k) {
      if (k == point) s += '.';
      // A last digit other than 0 keeps every base-100 digit of the full set.
      s += static_cast<char>(k == set.digits - 1 ? '1' + digit(rng) % 9 : '0' + digit(rng));
    }
    texts.push_back(s);
  }
  return texts;
}

std::vector<Number> lnx_operands(const OperandSet& set) {
  std::vector<Number> v;
  for (const std::string& t : operand_texts(set)) {
    Number n{};
    uint32_t used = 0;
    lnxcpn(reinterpret_cast<const unsigned char*>(t.data()), static_cast<uint32_t>(t.size()),
           n.bytes, &n.len, 0, 0, 0, 0, &used, nullptr);
    v.push_back(n);
  }
  return v;
}

template <typename Reference>
std::vector<Reference> reference_operands(const OperandSet& set) {
  std::vector<Reference> v;
  for (const std::string& t : operand_texts(set)) v.emplace_back(t);
  return v;
}

using LnxOp = void (*)(const unsigned char*, uint32_t, const unsigned char*, uint32_t,
                       unsigned char*, uint32_t*);

void run_lnx(benchmark::State& state, const OperandSet& set, LnxOp op) {
  const std::vector<Number> v = lnx_operands(set);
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

template <typename Reference, typename Op>
void run_reference(benchmark::State& state, const OperandSet& set, Op op) {
  const std::vector<Reference> v = reference_operands<Reference>(set);
  size_t i = 0;
  for (auto _ : state) {
    Reference r = op(v[i % kOperands], v[(i * 7 + 3) % kOperands]);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}

struct Operation {
  const char* name;
  LnxOp lnx;
  char symbol;
};
constexpr Operation kOperations[] = {
    {"add", lnxadd, '+'}, {"sub", lnxsub, '-'}, {"mul", lnxmul, '*'}, {"div", lnxdiv, '/'}};

template <typename Reference>
Reference apply(char symbol, const Reference& a, const Reference& b) {
  switch (symbol) {
    case '+': return Reference(a + b);
    case '-': return Reference(a - b);
    case '*': return Reference(a * b);
    default: return Reference(a / b);
  }
}

std::string key(const char* kind, const Operation& op, const OperandSet& set) {
  return std::string(kind) + "_" + op.name + "/" + set.name;
}

// Many short repetitions rather than a few long ones: interleaved, each routine gets its share
// of the quiet stretches.
constexpr int kRepetitions = 25;
constexpr double kRepetitionSeconds = 0.05;

void register_benchmarks() {
  for (const OperandSet& set : kSets)
    for (const Operation& op : kOperations) {
      benchmark::RegisterBenchmark(key("lnx", op, set).c_str(),
                                   [set, op](benchmark::State& s) { run_lnx(s, set, op.lnx); })
          ->Repetitions(kRepetitions)->MinTime(kRepetitionSeconds);
      benchmark::RegisterBenchmark(key("ref38", op, set).c_str(), [set, op](benchmark::State& s) {
        run_reference<Reference38>(s, set, [op](const Reference38& a, const Reference38& b) {
          return apply(op.symbol, a, b);
        });
      })->Repetitions(kRepetitions)->MinTime(kRepetitionSeconds);
      benchmark::RegisterBenchmark(key("ref50", op, set).c_str(), [set, op](benchmark::State& s) {
        run_reference<Reference50>(s, set, [op](const Reference50& a, const Reference50& b) {
          return apply(op.symbol, a, b);
        });
      })->Repetitions(kRepetitions)->MinTime(kRepetitionSeconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
  // The order of the repetitions is this benchmark's default; a flag given on the command line
  // comes later and wins.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  register_benchmarks();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nlnx time / cpp_dec_float time (operands: 38 significant digits, full 40):\n");
  std::printf("  op    38-digit set: ref 38  ref 50   40-digit set: ref 38  ref 50\n");
  for (const Operation& op : kOperations) {
    std::printf("  %s", op.name);
    for (const OperandSet& set : kSets)
      std::printf("                %6.2f  %6.2f",
                  reporter.Ratio(key("lnx", op, set), key("ref38", op, set)),
                  reporter.Ratio(key("lnx", op, set), key("ref50", op, set)));
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
