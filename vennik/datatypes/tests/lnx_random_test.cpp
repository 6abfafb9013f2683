// Randomized comparison of the four operations and of rounding to places with the exact
// decimal reference, which applies each operation's own rounding rule: sums of operands cut
// to 21 positions rounded from 50, products of the digit pairs within 23 positions and
// quotients rounded from 51, places rounded half away from zero.
#include <gtest/gtest.h>

#include <random>

#include "lnx_test_util.h"

using namespace lnxtest;

namespace {

// Draws random base-100 operands, runs a library operation on their encoded bytes and compares the
// result, as decimal text, with the same operation on exact decimals. An operand carries one
// number in several forms: the bytes go to the library, while the value, exponent and digits serve
// the expected_ functions, which cut and round as the operation does. Changing one form means
// renewing the others that are used later, as the square root test does with the bytes. The tests
// seed their own generators, so one test's draws don't shift another's.
struct Operand {
  Bytes bytes;
  ref::Dec value;
  int exp;
  std::vector<int> digits;
};

class RandomNumbers {
 public:
  explicit RandomNumbers(uint32_t seed) : rng_(seed) {}

  Operand next(int exp_lo, int exp_hi) {
    Operand o;
    const int count = pick(1, 20);
    o.exp = pick(exp_lo, exp_hi);
    std::string text;
    for (int i = 0; i < count; ++i) {
      int d = pick(0, 99);
      // A nonzero first digit makes o.exp the true exponent, and a nonzero last one makes count
      // the true length; the products below rely on digit i standing at exponent exp - i.
      if ((i == 0 || i == count - 1) && d == 0) d = 1 + pick(0, 98);
      // Runs of 0 and 99 reach the carry and borrow paths.
      if (pick(0, 7) == 0 && i != 0 && i != count - 1) d = pick(0, 1) ? 99 : 0;
      o.digits.push_back(d);
      text += static_cast<char>('0' + d / 10);
      text += static_cast<char>('0' + d % 10);
    }
    const bool neg = pick(0, 1) == 1;
    // The text is an integer of 2 * count decimal digits, so the power of ten moves its first pair
    // to o.exp: digits 12 and 34 with exponent 0 give "1234e-2", which is 12.34.
    o.value = ref::parse((neg ? "-" : "") + text + "e" + std::to_string(2 * (o.exp - count + 1)));
    o.bytes = ref::encode(o.value);
    return o;
  }

  // Both ends are included. A draw advances the shared engine, so one more or one fewer changes
  // the operands that follow.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

ref::Dec expected_sum(const Operand& a, const ref::Dec& b_value) {
  // Exponent top - 20 is the last of 21 positions counted from the larger operand. Both are cut
  // there before adding, so digits further down can't influence the rounding.
  const int64_t top = std::max<int64_t>(a.exp, ref::exp100(b_value));
  const ref::Dec sum = ref::add(ref::cut(a.value, top - 20), ref::cut(b_value, top - 20));
  return ref::round20(sum, 50);
}

ref::Dec expected_product(const Operand& a, const Operand& b) {
  ref::Dec total;
  for (size_t i = 0; i < a.digits.size(); ++i) {
    // One digit of a as a number of its own, at its place value, so that b can be cut differently
    // for it.
    const ref::Dec digit = ref::parse(std::to_string(a.digits[i]) + "e" +
                                      std::to_string(2 * (a.exp - static_cast<int>(i))));
    // Digit j of b pairs with digit i of a only while i + j + 1 < 23.
    const ref::Dec partial = ref::cut(b.value, b.exp - 21 + static_cast<int64_t>(i));
    // Magnitudes are summed here, and the sign follows once at the end. With i = 5 the cut keeps
    // digits 0 to 16 of b; up to i = 2 all twenty fit.
    total = ref::add(total, ref::mul(digit, ref::Dec{false, partial.digits, partial.exp, 0}));
  }
  if (a.value.neg != b.value.neg) total = ref::negate(total);
  return ref::round20(total, 51);
}

ref::Dec expected_quotient(const Operand& a, const Operand& b) {
  // Rounding from 51 means that a 21st digit of 50 is still dropped, whereas a sum would round up
  // on it.
  return ref::round20(ref::div(a.value, b.value, 46), 51);
}

TEST(LnxRandom, AddAndSubtractMatchTheReference) {
  RandomNumbers gen(1);
  for (int i = 0; i < 4000; ++i) {
    // Exponents lie at most 16 apart, so the smaller operand begins within the 21 positions but
    // its tail may run past them.
    const Operand a = gen.next(-8, 8), b = gen.next(-8, 8);
    const std::string sa = dec(a.bytes), sb = dec(b.bytes);
    EXPECT_EQ(dec(call(lnxadd, a.bytes, b.bytes)), ref::str(expected_sum(a, b.value)))
        << sa << " + " << sb;
    EXPECT_EQ(dec(call(lnxsub, a.bytes, b.bytes)), ref::str(expected_sum(a, ref::negate(b.value))))
        << sa << " - " << sb;
  }
}

TEST(LnxRandom, MultiplyMatchesTheReference) {
  RandomNumbers gen(2);
  for (int i = 0; i < 4000; ++i) {
    // Exponents of the products stay within -40 to 41, clear of the limits -65 and 62 where zero
    // or infinity would take over.
    const Operand a = gen.next(-20, 20), b = gen.next(-20, 20);
    EXPECT_EQ(dec(call(lnxmul, a.bytes, b.bytes)), ref::str(expected_product(a, b)))
        << dec(a.bytes) << " * " << dec(b.bytes);
  }
}

TEST(LnxRandom, DivideMatchesTheReference) {
  RandomNumbers gen(3);
  for (int i = 0; i < 3000; ++i) {
    const Operand a = gen.next(-20, 20), b = gen.next(-20, 20);
    EXPECT_EQ(dec(call(lnxdiv, a.bytes, b.bytes)), ref::str(expected_quotient(a, b)))
        << dec(a.bytes) << " / " << dec(b.bytes);
  }
}

TEST(LnxRandom, RoundAndTruncateToPlacesMatchTheReference) {
  RandomNumbers gen(4);
  for (int i = 0; i < 4000; ++i) {
    const Operand a = gen.next(-10, 10);
    // Operands are below 10^22, so the lowest places round them to zero, while the highest leave
    // many unchanged.
    const int places = gen.pick(-25, 45);
    EXPECT_EQ(dec(call_with(lnxrou, a.bytes, places)),
              ref::str(ref::round_places(a.value, places, true)))
        << dec(a.bytes) << " to " << places;
    EXPECT_EQ(dec(call_with(lnxtru, a.bytes, places)),
              ref::str(ref::round_places(a.value, places, false)))
        << dec(a.bytes) << " to " << places;
  }
}

TEST(LnxRandom, SquareRootMatchesTheReference) {
  RandomNumbers gen(5);
  for (int i = 0; i < 400; ++i) {
    // The root roughly halves the exponent, so the whole range can be used without the result
    // leaving it.
    Operand a = gen.next(-65, 62);
    a.value.neg = false;
    // Without encoding again, the bytes would keep the sign just cleared from the value.
    a.bytes = ref::encode(a.value);
    EXPECT_EQ(dec(call(lnxsqr, a.bytes)), ref::str(ref::round20(ref::sqrt(a.value, 46), 51)))
        << "sqrt " << dec(a.bytes);
  }
}

}  // namespace
