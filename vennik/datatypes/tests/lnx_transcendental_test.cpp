// The transcendental functions: the special cases of each, and their accuracy over 10,000
// random arguments per function against a table of exact values written once by
// reference/transcendental_reference.py (60-digit decimal arithmetic).
#include "lnxtra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "lnx_test_util.h"

namespace {

using lnxtest::Bytes;
using lnxtest::num;

// Checks the logarithm, power, exponential, circular and hyperbolic functions in two ways. Tests
// of special cases compare bytes where a result must be exact and a small difference elsewhere,
// with the difference formed in number arithmetic by Diff. The accuracy test then regenerates the
// arguments behind a stored table from fixed seeds, evaluates the function and measures its
// distance from the table's value. That pairing rests on order alone, so the seeds, the argument
// ranges and the number of draws must agree with the script that wrote the table.
const Bytes kNegInf{0x00};
const Bytes kPosInf{0xFF, 0x65};
const Bytes kPi = lnxtest::constant(lnxpi);

Bytes Tra(const Bytes& x, int mode) { return lnxtest::call_with(lnxqtra, x, mode); }

// The difference of two numbers as a double.
double Diff(const Bytes& a, const Bytes& b) {
  // Subtraction comes before the conversion. Two doubles near 1 can't show a difference below
  // about 1e-16, while the tolerances here go down to 1e-36.
  const Bytes d = lnxtest::call(lnxsub, a, b);
  double v = 0;
  lnxnur(d.data(), static_cast<uint32_t>(d.size()), &v, 8);
  return v;
}

// x * numerator / denominator.
Bytes Scaled(const Bytes& x, int32_t numerator, int32_t denominator) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  // Multiplying first leaves the rounding of the quotient to the end: 7/2 of pi is 7 * pi, then
  // halved. The division reads and writes the same buffer, with n passed as the input length and
  // by address for the result length.
  lnxqIMul(x.data(), static_cast<uint32_t>(x.size()), numerator, res, &n);
  lnxqIDiv(res, n, denominator, res, &n);
  return lnxtest::from(res, n);
}

// "To within the last digits": 38 decimal digits of a number near 1.
constexpr double kLastDigits = 1e-36;

TEST(LnxTranscendental, LogarithmSpecialCases) {
  EXPECT_EQ(lnxtest::call(lnxln, num("1")), num("0"));
  // Zero and negative arguments have no real logarithm and give negative infinity, the same bytes
  // that a true negative infinity gives.
  EXPECT_EQ(lnxtest::call(lnxln, num("0")), kNegInf);
  EXPECT_EQ(lnxtest::call(lnxln, num("-1")), kNegInf);
  EXPECT_EQ(lnxtest::call(lnxln, kNegInf), kNegInf);
  EXPECT_EQ(lnxtest::call(lnxln, kPosInf), kPosInf);
  EXPECT_NEAR(Diff(lnxtest::call(lnxln, lnxtest::constant(lnxe)), num("1")), 0, kLastDigits);

  // An integer given in the length word.
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  // A null pointer makes the length word the operand, here the integer 100, whose logarithm is
  // twice that of 10.
  lnxln(nullptr, 100, res, &n);
  const Bytes ln100 = lnxtest::from(res, n);
  EXPECT_NEAR(Diff(ln100, Scaled(lnxtest::constant(lnxl10), 2, 1)), 0, 1e-35);

  // The base comes first, so this is the logarithm of 1000 to base 10. A base of zero or below
  // gives negative infinity, as the last two checks show.
  EXPECT_NEAR(Diff(lnxtest::call(lnxlog, num("10"), num("1000")), num("3")), 0, kLastDigits);
  EXPECT_NEAR(Diff(lnxtest::call(lnxlog, num("2"), num("1024")), num("10")), 0, 1e-35);
  EXPECT_EQ(lnxtest::call(lnxlog, num("0"), num("5")), kNegInf);
  EXPECT_EQ(lnxtest::call(lnxlog, num("-2"), num("5")), kNegInf);
}

TEST(LnxTranscendental, PowerSpecialCases) {
  const Bytes sqrt2 = lnxtest::call(lnxsqr, num("2"));
  // Rows marked exact are compared as bytes, which zero and infinity need because a relative error
  // makes no sense for them. A negative base works with a whole exponent, and with 0.5 it gives
  // negative infinity; zero to the power -1 is expected to be zero.
  const struct {
    const char* x;
    const char* y;
    Bytes expected;
    bool exact;
  } cases[] = {
      {"2", "0.5", sqrt2, false},   {"-2", "3", num("-8"), false}, {"-2", "2", num("4"), false},
      {"-2", "0.5", kNegInf, true}, {"0", "0", num("1"), true},    {"0", "-1", num("0"), true},
      {"0", "5", num("0"), true},   {"10", "-2", num("0.01"), false},
  };
  for (const auto& c : cases) {
    const Bytes got = lnxtest::call(lnxbex, num(c.x), num(c.y));
    if (c.exact) EXPECT_EQ(got, c.expected) << c.x << "^" << c.y;
    else EXPECT_NEAR(Diff(got, c.expected) / std::abs(Diff(c.expected, num("0"))), 0, kLastDigits)
        << c.x << "^" << c.y;
  }
}

TEST(LnxTranscendental, ExponentialLimits) {
  EXPECT_EQ(Tra(num("0"), LNX_EXP), num("1"));
  // Arguments far outside the range end at infinity or zero, depending on their sign, instead of
  // failing.
  EXPECT_EQ(Tra(num("1e7"), LNX_EXP), kPosInf);
  EXPECT_EQ(Tra(num("1e6"), LNX_EXP), kPosInf);
  EXPECT_EQ(Tra(num("-1e7"), LNX_EXP), num("0"));
  EXPECT_EQ(Tra(num("-1e6"), LNX_EXP), num("0"));
  EXPECT_EQ(Tra(kPosInf, LNX_EXP), kPosInf);
  EXPECT_EQ(Tra(kNegInf, LNX_EXP), num("0"));
  // e^400 is about 10^173, while the largest exponent, 62, ends just below 10^126.
  EXPECT_EQ(Tra(num("400"), LNX_EXP), kPosInf);  // beyond the exponent range
  EXPECT_NEAR(Diff(Tra(num("1"), LNX_EXP), lnxtest::constant(lnxe)), 0, 1e-35);
}

TEST(LnxTranscendental, CircularValuesStayWithinOne) {
  // 3.5 pi less a full turn is 1.5 pi, where the sine is -1, so this also exercises the reduction
  // of the argument.
  const Bytes seven_half_pi = Scaled(kPi, 7, 2);
  const struct {
    Bytes x;
    int mode;
    double expected;
  } cases[] = {
      {kPi, LNX_COS, -1}, {seven_half_pi, LNX_SIN, -1}, {Scaled(kPi, 1, 2), LNX_SIN, 1},
      {Scaled(kPi, -1, 2), LNX_SIN, -1}, {num("0"), LNX_COS, 1}, {Scaled(kPi, 200, 1), LNX_COS, 1},
      {Scaled(kPi, 1, 4), LNX_TAN, 1},
  };
  for (const auto& c : cases) {
    const Bytes got = Tra(c.x, c.mode);
    EXPECT_NEAR(Diff(got, num(c.expected < 0 ? "-1" : "1")), 0, 1e-34) << c.mode;
    // Closeness isn't enough: a result above 1 by its last digit would pass the tolerance but
    // break callers that feed it to an inverse function. Diff keeps the sign of such a small
    // excess.
    EXPECT_LE(Diff(got, num("1")), 0);
    EXPECT_GE(Diff(got, num("-1")), 0);
  }
  EXPECT_EQ(Tra(num("0"), LNX_SIN), num("0"));
  EXPECT_EQ(Tra(num("0"), LNX_TANH), num("0"));
  EXPECT_EQ(Tra(num("0"), LNX_COSH), num("1"));
}

TEST(LnxTranscendental, HyperbolicOfLargeArgumentsEnd) {
  // cosh and sinh of 1000 are near 10^434, beyond the range, so they end at infinity, with the
  // argument's sign for sinh.
  EXPECT_EQ(Tra(num("1000"), LNX_COSH), kPosInf);
  EXPECT_EQ(Tra(num("1000"), LNX_SINH), kPosInf);
  EXPECT_EQ(Tra(num("-1000"), LNX_SINH), kNegInf);
  // tanh(200) falls short of 1 by less than 10^-173, far below the last digit held.
  EXPECT_NEAR(Diff(Tra(num("200"), LNX_TANH), num("1")), 0, kLastDigits);
  // Infinite arguments give some number and end.
  Tra(kPosInf, LNX_COSH);
  Tra(kNegInf, LNX_SINH);
  Tra(kPosInf, LNX_SIN);
}

TEST(LnxTranscendental, InverseCircularSpecialCases) {
  // Marker values that the six failing calls below must leave alone, in the result buffer as well
  // as in the length.
  unsigned char res[LNX_BUFLEN] = {0x55};
  uint32_t n = 7;
  for (const char* outside : {"1.5", "-1.0000001", "1e10"}) {
    const Bytes x = num(outside);
    EXPECT_EQ(lnxqtri(x.data(), static_cast<uint32_t>(x.size()), res, &n, LNX_ASIN), -1);
    EXPECT_EQ(lnxqtri(x.data(), static_cast<uint32_t>(x.size()), res, &n, LNX_ACOS), -1);
  }
  EXPECT_EQ(n, 7u);
  EXPECT_EQ(res[0], 0x55);

  // call_with discards the return code, so this helper is for arguments inside the domain; the
  // failing ones above call lnxqtri directly.
  auto tri = [](const Bytes& x, int mode) { return lnxtest::call_with(lnxqtri, x, mode); };
  const Bytes half_pi = Scaled(kPi, 1, 2);
  // The next term of the series, x^3 / 6, is about 1.7e-61, while the twentieth digit of 1e-20
  // stands at 1e-58, so the argument itself is the rounded result.
  EXPECT_EQ(tri(num("1e-20"), LNX_ASIN), num("1e-20"));
  EXPECT_EQ(tri(num("0"), LNX_ASIN), num("0"));
  EXPECT_NEAR(Diff(tri(num("-1"), LNX_ACOS), kPi), 0, 1e-35);
  EXPECT_EQ(tri(num("1"), LNX_ACOS), num("0"));
  EXPECT_NEAR(Diff(tri(num("1"), LNX_ASIN), half_pi), 0, 1e-35);
  EXPECT_EQ(tri(kPosInf, LNX_ATAN), half_pi);
  EXPECT_EQ(tri(kNegInf, LNX_ATAN), lnxtest::call(lnxneg, half_pi));
  EXPECT_NEAR(Diff(tri(num("1"), LNX_ATAN), Scaled(kPi, 1, 4)), 0, 1e-35);
  EXPECT_NEAR(Diff(tri(num("1e40"), LNX_ATAN), half_pi), 0, 1e-35);
  // The first difference is -pi, and twice pi/2 brings it back to zero. Both terms are doubles
  // near 3.14, so they must match exactly to meet the tolerance.
  EXPECT_NEAR(Diff(tri(num("-1e40"), LNX_ATAN), half_pi) + 2 * Diff(half_pi, num("0")), 0, 1e-35);
}

TEST(LnxTranscendental, AngleOfAPoint) {
  unsigned char res[LNX_BUFLEN] = {0x55};
  uint32_t n = 7;
  const Bytes zero = num("0");
  // The origin has no angle: the call returns -1 and leaves the length as it was.
  EXPECT_EQ(lnxatn2(zero.data(), 1, zero.data(), 1, res, &n), -1);
  EXPECT_EQ(n, 7u);
  // The signs of both coordinates matter, not just their quotient: (1, 1) and (-1, -1) both divide
  // to 1 but lie at pi/4 and -3 pi/4.
  const struct {
    const char* y;
    const char* x;
    int numerator, denominator;  // of pi
  } cases[] = {
      {"1", "-1", 3, 4}, {"-1", "-1", -3, 4}, {"1", "0", 1, 2}, {"-1", "0", -1, 2},
      {"0", "-1", 1, 1}, {"0", "1", 0, 1},    {"1", "1", 1, 4},
  };
  for (const auto& c : cases) {
    const Bytes y = num(c.y), x = num(c.x);
    // Stopping here on failure keeps the next check from reading a result left over from an
    // earlier row.
    ASSERT_EQ(lnxatn2(y.data(), static_cast<uint32_t>(y.size()), x.data(),
                      static_cast<uint32_t>(x.size()), res, &n), 0);
    EXPECT_NEAR(Diff(lnxtest::from(res, n), Scaled(kPi, c.numerator, c.denominator)), 0, 1e-35)
        << c.y << ", " << c.x;
  }
}

// ---- Accuracy against the reference table ----

// The generator and argument forms of the reference script, step for step.
struct SplitMix {
  uint64_t state;
  // Unsigned arithmetic wraps modulo 2^64, which the generator depends on. A changed constant or
  // shift would draw arguments other than those the table was computed for.
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

// The range of one argument, in two forms that share the fields. Without log, they are the lowest
// integer, the number of integers and the decimal places: {false, 11, 989, 1} runs from 1.1 to
// 99.9. With log, they are the lowest and highest decimal exponents and whether a sign is drawn.
struct ArgSpec {
  bool log;
  int64_t lo_or_emin;
  uint64_t span_or_emax;
  int scale_or_signed;
};

Bytes Draw(SplitMix& rng, const ArgSpec& s) {
  char text[64];
  if (!s.log) {
    const int64_t v = s.lo_or_emin + static_cast<int64_t>(rng.next() % s.span_or_emax);
    std::snprintf(text, sizeof text, "%llde-%d", static_cast<long long>(v), s.scale_or_signed);
  } else {
    // The mantissa has twelve digits, and taking 11 off the exponent puts the point after the
    // first: 250000000000 with e = 3 becomes "250000000000e-8", which is 2500.
    const uint64_t m = 100000000000ull + rng.next() % 900000000000ull;
    // The signed minimum is converted to unsigned and wraps, yet the count comes out right: 29 -
    // (-30) + 1 is 60.
    const int64_t e =
        s.lo_or_emin + static_cast<int64_t>(rng.next() % (s.span_or_emax - s.lo_or_emin + 1));
    bool negative = false;
    // An unsigned range takes two draws and a signed one three. Drawing a sign regardless would
    // shift all later arguments away from the table.
    if (s.scale_or_signed != 0) negative = rng.next() % 2 == 1;
    std::snprintf(text, sizeof text, "%s%llue%lld", negative ? "-" : "",
                  static_cast<unsigned long long>(m), static_cast<long long>(e - 11));
  }
  return num(text);
}

using Eval = Bytes (*)(const std::vector<Bytes>&);

// One row of the accuracy test: the name finds the section of the table and names the test, the
// seed starts the generator, and args are drawn in the order in which eval indexes them.
struct Function {
  const char* name;
  uint64_t seed;
  std::vector<ArgSpec> args;
  Eval eval;
};

// Positive arguments from 1e-30 to just under 1e30, spread evenly over the decimal exponents.
const ArgSpec kWide{true, -30, 29, 0};

// The ranges keep results inside the number range: exp takes arguments up to 200 either way, and
// bex bases from 0.000001 to 100 with powers up to 20 either way, so at most 10^120. Spans are one
// more than the distance between the ends, so that both ends can be drawn.
const Function kFunctions[] = {
    {"ln", 1, {kWide}, [](const std::vector<Bytes>& a) { return lnxtest::call(lnxln, a[0]); }},
    {"log", 2, {{false, 11, 989, 1}, kWide},
     [](const std::vector<Bytes>& a) { return lnxtest::call(lnxlog, a[0], a[1]); }},
    {"bex", 3, {{false, 1, 100000000, 6}, {false, -20000000, 40000001, 6}},
     [](const std::vector<Bytes>& a) { return lnxtest::call(lnxbex, a[0], a[1]); }},
    {"atn2", 4, {{false, -1000000000, 2000000001, 6}, {false, -1000000000, 2000000001, 6}},
     [](const std::vector<Bytes>& a) {
       unsigned char res[LNX_BUFLEN];
       uint32_t n = 0;
       lnxatn2(a[0].data(), static_cast<uint32_t>(a[0].size()), a[1].data(),
               static_cast<uint32_t>(a[1].size()), res, &n);
       return lnxtest::from(res, n);
     }},
    {"cos", 5, {{false, -10000000000000, 20000000000001, 11}},
     [](const std::vector<Bytes>& a) { return Tra(a[0], LNX_COS); }},
    {"sin", 6, {{false, -10000000000000, 20000000000001, 11}},
     [](const std::vector<Bytes>& a) { return Tra(a[0], LNX_SIN); }},
    {"tan", 7, {{false, -10000000000000, 20000000000001, 11}},
     [](const std::vector<Bytes>& a) { return Tra(a[0], LNX_TAN); }},
    {"cosh", 8, {{false, -2000000000000, 4000000000001, 11}},
     [](const std::vector<Bytes>& a) { return Tra(a[0], LNX_COSH); }},
    {"sinh", 9, {{false, -2000000000000, 4000000000001, 11}},
     [](const std::vector<Bytes>& a) { return Tra(a[0], LNX_SINH); }},
    {"tanh", 10, {{false, -2000000000000, 4000000000001, 11}},
     [](const std::vector<Bytes>& a) { return Tra(a[0], LNX_TANH); }},
    {"exp", 11, {{false, -20000000000000, 40000000000001, 11}},
     [](const std::vector<Bytes>& a) { return Tra(a[0], LNX_EXP); }},
    {"asin", 12, {{false, -1000000000000, 2000000000001, 12}},
     [](const std::vector<Bytes>& a) { return lnxtest::call_with(lnxqtri, a[0], LNX_ASIN); }},
    {"acos", 13, {{false, -1000000000000, 2000000000001, 12}},
     [](const std::vector<Bytes>& a) { return lnxtest::call_with(lnxqtri, a[0], LNX_ACOS); }},
    {"atan", 14, {{true, -10, 9, 1}},
     [](const std::vector<Bytes>& a) { return lnxtest::call_with(lnxqtri, a[0], LNX_ATAN); }},
};

// The table's exact values of each function, in the order of its arguments.
const std::map<std::string, std::vector<std::string>>& Reference() {
  // Loaded on the first call and kept until the process ends. If the file can't be opened the map
  // stays empty, and the test reports missing reference values.
  static const auto* table = [] {
    auto* t = new std::map<std::string, std::vector<std::string>>;
    std::ifstream in(TRANSCENDENTAL_REFERENCE);
    std::string line, current;
    while (std::getline(in, line)) {
      if (line.rfind("# ", 0) == 0) {
        // The name runs from the third character to the next space: "# ln x" gives "ln". Lines up
        // to the next heading belong to it.
        current = line.substr(2, line.find(' ', 2) - 2);
        continue;
      }
      // The test looks for a lower-case e to find the exponent.
      std::replace(line.begin(), line.end(), 'E', 'e');
      (*t)[current].push_back(line);
    }
    return t;
  }();
  return *table;
}

class LnxAccuracy : public ::testing::TestWithParam<Function> {};

// The error of each result in units of the 20th significant digit of the exact value.
TEST_P(LnxAccuracy, WithinTheDocumentedBound) {
  const Function& f = GetParam();
  const auto found = Reference().find(f.name);
  ASSERT_NE(found, Reference().end()) << "no reference values for " << f.name;
  const std::vector<std::string>& exact = found->second;
  ASSERT_EQ(exact.size(), 10000u);
  // A fresh generator for the function, so its arguments don't depend on which other tests run or
  // in what order.
  SplitMix rng{f.seed};
  double worst = 0;
  size_t worst_at = 0;
  for (size_t i = 0; i < exact.size(); ++i) {
    std::vector<Bytes> args;
    // All arguments are drawn for all entries, in order; skipping one would pair the rest with the
    // wrong exact values.
    for (const ArgSpec& s : f.args) args.push_back(Draw(rng, s));
    const Bytes got = f.eval(args);
    // The table must hold scientific notation with one digit before the point. The 20th
    // significant digit then stands 19 places below the exponent: with exponent 2, one unit is
    // 10^-17.
    const int decimal_exponent = std::stoi(exact[i].substr(exact[i].find('e') + 1));
    const double error =
        std::abs(Diff(got, num(exact[i]))) / std::pow(10.0, decimal_exponent - 19);
    if (error > worst) {
      worst = error;
      worst_at = i;
    }
  }
  // Printed on success too, so a loss of accuracy still within the bound can be noticed.
  std::printf("%s: largest error %.3g units of the 20th digit (argument %zu)\n", f.name, worst,
              worst_at);
  EXPECT_LE(worst, LNXTRA_MAX_ERROR) << f.name << " at argument " << worst_at << ", exact "
                                     << exact[worst_at];
}

INSTANTIATE_TEST_SUITE_P(Functions, LnxAccuracy, ::testing::ValuesIn(kFunctions),
                         [](const ::testing::TestParamInfo<Function>& info) {
                           // The names become part of the test names, so they must be unique and
                           // free of characters other than letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
