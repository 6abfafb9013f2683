// Arithmetic: each routine's own rounding rule and its infinity rules.
#include <gtest/gtest.h>

#include <cstring>

#include "lnx_test_util.h"

using namespace lnxtest;

namespace {

// Checks the arithmetic routines against fixed results: sums, products, quotients, remainders,
// sign changes, increment, integer powers and square roots. The two-operand tests are tables of
// BinaryCase rows, which run passes one by one to the row's routine and compares as decimal text,
// so that a row reads as plain arithmetic. Where the stored form matters, as with terminators and
// dropped zero digits, the tests compare bytes or lengths instead.
struct BinaryCase {
  Binary op;
  const char* name;
  Bytes a, b;
  std::string want;  // decimal text, "inf" or "-inf"
};

// A mismatch does not end the test, so the remaining rows still run; the name and both operands in
// the message tell which row failed.
void run(const BinaryCase& c) {
  EXPECT_EQ(dec(call(c.op, c.a, c.b)), c.want) << c.name << ": " << dec(c.a) << " , " << dec(c.b);
}

// The special values share their first byte with finite numbers. 0xFF is also the first byte at
// exponent 62 (0xC1 + 62), but 0x65 is 101 and digits are stored as 1 to 100. A lone 0x00 or 0x80
// has no digits after it, which sets it apart from the negative numbers at exponent 62 and the
// positive ones at exponent -65.
const Bytes kInf = {0xFF, 0x65};
const Bytes kNegInf = {0x00};
const Bytes kZero = {0x80};

// Digits are base 100, so beside a leading 1 the 20th digit stands at 1e-38 and the 21st at 1e-40.
// 5e-39 is therefore a 21st digit of 50 and rounds up, while 1e-40 is a 1 there and is cut.
TEST(LnxArith, AdditionRoundsThe21stDigitHalfAwayFromZero) {
  // In the row with 5e85, the last of the twenty 99 digits stands at 1e86, so 5e85 is a 21st digit
  // of 50. Rounding carries through every digit to 1e126, past the top exponent, and gives
  // infinity. At the other end 1.01e-130 - 1e-130 is 1e-132, below the smallest exponent, and
  // gives zero.
  const BinaryCase cases[] = {
      {lnxadd, "21st digit 1 is cut", num("1"), num("1e-40"), "1"},
      {lnxadd, "20th digit kept", num("1"), num("1e-38"), "1.00000000000000000000000000000000000001"},
      {lnxadd, "21st digit 50 rounds up", num("1"), num("5e-39"),
       "1.00000000000000000000000000000000000001"},
      {lnxsub, "negative rounds away from zero", num("-1"), num("5e-39"),
       "-1.00000000000000000000000000000000000001"},
      // Exactly 1.99..99 49 99 (rounding down), but b is cut to 21 positions first.
      {lnxsub, "operand cut before the subtraction", num("2"), num("5.0001e-39"), "2"},
      {lnxadd, "carry out of the first digit", num("99.99"), num("0.01"), "100"},
      {lnxadd, "mixed signs", num("-123.456"), num("100.5"), "-22.956"},
      {lnxsub, "equal values give zero", num("-7.25"), num("-7.25"), "0"},
      {lnxadd, "zero operand", kZero, num("-3"), "-3"},
      {lnxadd, "rounding carry beyond the range", nines(62), num("5e85"), "inf"},
      {lnxadd, "carry beyond the range", nines(62), nines(62), "inf"},
      {lnxsub, "below the range after cancelling", num("1.01e-130"), num("1e-130"), "0"},
      {lnxsub, "below the range, borrowing", num("2e-130"), num("1.99e-130"), "0"},
  };
  for (const auto& c : cases) run(c);
}

// An infinite left operand is the result whatever the right one is, so inf - inf stays inf and is
// no error. Only with a finite left operand does the right infinity decide, its sign turned round
// by subtraction.
TEST(LnxArith, AdditionInfinityRules) {
  const BinaryCase cases[] = {
      {lnxadd, "inf + -inf", kInf, kNegInf, "inf"},
      {lnxadd, "-inf + inf", kNegInf, kInf, "-inf"},
      {lnxsub, "5 - inf", num("5"), kInf, "-inf"},
      {lnxsub, "inf - inf", kInf, kInf, "inf"},
      {lnxsub, "-inf - -inf", kNegInf, kNegInf, "-inf"},
      {lnxadd, "5 + -inf", num("5"), kNegInf, "-inf"},
  };
  for (const auto& c : cases) run(c);
}

// A 21st digit of 50 is cut here even when more digits follow it, unlike in sums; 51 and above
// round up. 2/3 has 66 in that place, so its 20th digit becomes 67, while 1/3 has 33 and is cut.
TEST(LnxArith, ProductsAndQuotientsRoundFrom51) {
  const BinaryCase cases[] = {
      // 1 + 51e-20 + 1e-22 + 50.01e-40: a 21st digit of exactly 50 is cut.
      {lnxmul, "21st digit 50 then 1", num("1.00000000000000000001"),
       num("1.0000000000000000005001"), "1.0000000000000000005101"},
      // 1.5 and a 21st digit of exactly 50.
      {lnxdiv, "quotient 21st digit 50", num("3.00000000000000000000000000000000000001"),
       num("2"), "1.5"},
      {lnxdiv, "1/3", num("1"), num("3"), "0." + std::string(40, '3')},
      {lnxdiv, "2/3", num("2"), num("3"), "0." + std::string(38, '6') + "67"},
      {lnxmul, "signs", num("-1.5"), num("4"), "-6"},
      {lnxmul, "carry position at the top", num("5e62"), num("2e63"), "inf"},
      {lnxmul, "just inside the range", num("5e61"), num("2e62"), "1" + std::string(124, '0')},
      {lnxdiv, "divisor longer than three digits", num("1"), num("1.234567"),
       "0.8100005913004316493151040000259200189216"},
      {lnxdiv, "exact quotient", num("-1522.756"), num("123.4"), "-12.34"},
  };
  for (const auto& c : cases) run(c);
}

// Zero times infinity is zero in either order. A zero divisor gives an infinity with the sign of
// the dividend, and a zero dividend counts as positive there, so 0 / 0 is inf.
TEST(LnxArith, ProductAndQuotientInfinityRules) {
  const BinaryCase cases[] = {
      {lnxmul, "0 x inf", kZero, kInf, "0"},
      {lnxmul, "-inf x 0", kNegInf, kZero, "0"},
      {lnxmul, "inf x -2", kInf, num("-2"), "-inf"},
      {lnxmul, "underflow", num("1e-100"), num("1e-40"), "0"},
      {lnxdiv, "1 / 0", num("1"), kZero, "inf"},
      {lnxdiv, "-1 / 0", num("-1"), kZero, "-inf"},
      {lnxdiv, "0 / 0", kZero, kZero, "inf"},
      {lnxdiv, "5 / inf", num("5"), kInf, "0"},
      {lnxdiv, "-inf / 5", kNegInf, num("5"), "-inf"},
      {lnxdiv, "0 / 5", kZero, num("5"), "0"},
      {lnxdiv, "overflow", num("1e120"), num("1e-10"), "inf"},
      {lnxdiv, "underflow", num("1e-125"), num("1e10"), "0"},
  };
  for (const auto& c : cases) run(c);
}

// The quotient is cut towards zero: -7 is -2 times 3 with -1 left over. A zero divisor hands back
// the dividend.
TEST(LnxArith, RemainderHasTheSignOfTheDividend) {
  const BinaryCase cases[] = {
      {lnxmod, "-7 mod 3", num("-7"), num("3"), "-1"},
      {lnxmod, "7 mod -3", num("7"), num("-3"), "1"},
      {lnxmod, "7.5 mod 2", num("7.5"), num("2"), "1.5"},
      {lnxmod, "x mod 0", num("7.5"), kZero, "7.5"},
  };
  for (const auto& c : cases) run(c);
}

TEST(LnxArith, NegationAndAbsoluteValue) {
  // 19 digits: the negation is 21 bytes ending in 102; 20 digits: no terminator.
  const Bytes d19 = num("1.234567890123456789012345678901234567");
  ASSERT_EQ(d19.size(), 20u);
  const Bytes n19 = call(lnxneg, d19);
  EXPECT_EQ(n19.size(), 21u);
  EXPECT_EQ(n19.back(), 102);
  EXPECT_EQ(call(lnxneg, n19), d19);
  const Bytes d20 = nines(3);
  const Bytes n20 = call(lnxneg, d20);
  EXPECT_EQ(n20.size(), 21u);
  EXPECT_EQ(call(lnxneg, n20), d20);
  EXPECT_EQ(call(lnxneg, kZero), kZero);
  EXPECT_EQ(call(lnxneg, kInf), kNegInf);
  EXPECT_EQ(call(lnxneg, kNegInf), kInf);
  EXPECT_EQ(dec(call(lnxabs, num("-12.5"))), "12.5");
  EXPECT_EQ(dec(call(lnxabs, num("12.5"))), "12.5");
  EXPECT_EQ(call(lnxabs, kNegInf), kInf);
  EXPECT_EQ(call(lnxabs, n20), d20);
}

// The routine works in place and the result can be longer than the operand, so the number is
// copied into a buffer of full size first.
Bytes increment(const Bytes& x) {
  unsigned char buf[LNX_BUFLEN] = {};
  std::memcpy(buf, x.data(), x.size());
  uint32_t n = static_cast<uint32_t>(x.size());
  lnxinc(buf, &n);
  return from(buf, n);
}

// Zero, negative numbers and fractions below one all become 1. 1e36 has 19 base-100 digits before
// the point and is counted exactly; 1e38 has 20 and gives 1, as infinity does.
TEST(LnxArith, IncrementInPlace) {
  const struct {
    const char* x;
    const char* want;
  } cases[] = {
      {"99", "100"}, {"0.5", "1"},      {"-3", "1"},   {"0", "1"}, {"41", "42"},
      {"9999", "10000"}, {"1e36", "1000000000000000000000000000000000001"}, {"1e38", "1"},
      {"100", "101"},
  };
  for (const auto& c : cases) EXPECT_EQ(dec(increment(num(c.x))), c.want) << c.x;
  // The carry leaves no trailing zero digit: 100 is the single digit 1 at exponent 1.
  EXPECT_EQ(hex(increment(num("99"))), "C2 02");
  EXPECT_EQ(dec(increment({0xFF, 0x65})), "1");
  // The length-byte form.
  unsigned char buf[LNX_BUFLEN] = {2, 0xC1, 0x64};  // 99
  // With a null length pointer the length is read from buf[0] and the new one is written back
  // there.
  lnxinc(buf, nullptr);
  EXPECT_EQ(hex(from(buf, 3)), "02 C2 02");
}

// INT32_MIN has no positive counterpart in 32 bits, so its rows check that a negative exponent is
// handled without a plain negation.
TEST(LnxArith, IntegerPower) {
  const struct {
    const char* x;
    int32_t p;
    const char* want;
  } cases[] = {
      {"2", -2, "0.25"}, {"0", 0, "1"}, {"-2", 3, "-8"}, {"1.1", 2, "1.21"},
      {"0", -1, "inf"},  {"10", 126, "inf"}, {"2", 10, "1024"}, {"7", 0, "1"},
      {"1", INT32_MIN, "1"}, {"2", INT32_MIN, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(dec(call_with(lnxpow, num(c.x), c.p)), c.want) << c.x;
}

// The root of 2 goes on with 96 after its 20th digit 56, so the last digit is rounded up to 57.
TEST(LnxArith, SquareRoot) {
  const struct {
    Bytes x;
    std::string want;
  } cases[] = {
      {num("-4"), "-inf"},
      {kNegInf, "-inf"},
      {kZero, "0"},
      {kInf, "inf"},
      {num("100"), "10"},
      {num("4"), "2"},
      {num("0.01"), "0.1"},
      {num("1e-130"), "0." + std::string(64, '0') + "1"},
      {num("2"), "1.41421356237309504880168872420969807857"},
      {num("1522.5604"), "39.02"},
      {num("12345678901234567890"), "3513641828.820144253093654172555782217909"},
  };
  for (const auto& c : cases) EXPECT_EQ(dec(call(lnxsqr, c.x)), c.want) << dec(c.x);
  EXPECT_EQ(call(lnxsqr, num("2")).size(), 21u);  // twenty digits
}

}  // namespace
