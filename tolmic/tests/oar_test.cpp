// The older number routines on numbers read from text, byte for byte against the expected
// number read the same way, and against VENNIK's where the two generations differ.
#include "oar.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lnx.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Expected values come from VENNIK's lnxcpn, so the older routines are judged by another parser
// than their own. Only the bytes counted by len are returned; comparing two results therefore
// checks the length as well as the digits.
Bytes Num(const std::string& text) {
  unsigned char out[LNX_MAXLEN];
  uint32_t len = 0;
  lnxcpn(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()),
         out, &len, 0, 0, 0, 0, nullptr, nullptr);
  return Bytes(out, out + len);
}

// The infinities are written as bytes and have unlike lengths: two bytes for plus, a single zero
// byte for minus.
const Bytes kPlusInfinity = {0xFF, 0x65};
const Bytes kMinusInfinity = {0x00};

using Binary = void (*)(const unsigned char*, uint32_t, const unsigned char*, uint32_t,
                        unsigned char*, uint32_t*);

// oarmul, oardiv, lnxmul and lnxdiv share this signature, so the same operands can be put through
// both generations. oaradd takes one argument more and has to be called directly.
Bytes Apply(Binary f, const Bytes& a, const Bytes& b) {
  unsigned char out[LNX_MAXLEN];
  uint32_t len = 0;
  f(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()), out,
    &len);
  return Bytes(out, out + len);
}

// Twenty base-100 digits "1", nineteen zeros... as decimal text: 1 + k x 100^-19.
std::string OnePlusLastDigit(int k) {
  // The literal holds 36 zeros, and k fills decimal places 37 and 38, which make the twentieth
  // base-100 digit. A k below 10 needs the padding zero: 1 must become "01", since a lone "1"
  // would stand for 10. Keep k between 0 and 99, or it spills into a further digit.
  return "1.000000000000000000000000000000000000" + std::string(k < 10 ? "0" : "") +
         std::to_string(k);
}

// The exact product is 1.5 + 1.5 x 100^-19, so its twentieth digit is 1 and a half of that digit
// is left over. Rounding at fifty lifts the 1 to 2.
TEST(OlderMultiply, RoundsTheTwentyFirstDigitAtFifty) {
  // (1 + 100^-19) x 1.5: the 21st digit is exactly 50.
  const Bytes a = Num(OnePlusLastDigit(1)), b = Num("1.5");
  // One 5, 36 zeros and the 2 make 38 decimal places, which puts the 2 in the twentieth base-100
  // digit.
  const Bytes expected = Num("1.5" + std::string(36, '0') + "2");
  EXPECT_EQ(Apply(oarmul, a, b), expected);
  // This keeps the operands honest: if both generations gave the same bytes, the case would no
  // longer tell their rounding rules apart.
  EXPECT_NE(Apply(lnxmul, a, b), expected) << "VENNIK's rounds up from 51 only";
  // The range ends are part of the contract. 1E200 is too large and becomes the infinity with the
  // sign of the product, while 1E-200 is too small and becomes zero; neither is reported as an
  // error.
  const struct {
    const char* a;
    const char* b;
    Bytes expected;
  } cases[] = {
      {"12", "12", Num("144")},          {"-1.5", "2", Num("-3")},
      {"-0.5", "-0.5", Num("0.25")},     {"99", "0", Num("0")},
      {"1E100", "1E100", kPlusInfinity}, {"-1E100", "1E100", kMinusInfinity},
      {"1E-100", "1E-100", Num("0")},    {"123456789", "987654321", Num("121932631112635269")},
  };
  for (const auto& c : cases) EXPECT_EQ(Apply(oarmul, Num(c.a), Num(c.b)), c.expected) << c.a;
  // Zero wins over infinity in a product. With another finite factor the infinity stays and takes
  // the sign of the product, so -2 turns it into minus infinity.
  EXPECT_EQ(Apply(oarmul, kPlusInfinity, Num("0")), Num("0"));
  EXPECT_EQ(Apply(oarmul, kPlusInfinity, Num("-2")), kMinusInfinity);
}

// Equal operands give 1 even where the divisor is zero or both are infinite. With unequal operands
// a zero divisor gives the infinity with the dividend's sign, and an infinite divisor gives zero.
TEST(OlderDivide, EqualOperandsGiveOneAndTheTwentyFirstDigitRoundsAtFifty) {
  // 2 / 3 shows the rounding on a periodic quotient: the twentieth digit is 66 and the next is 66
  // too, so the last pair becomes 67. 1 / 3 drops a 33 and keeps forty threes. At the low end
  // 1E-120 / 1E10 = 1E-130 is still a number, but 1E-135 becomes zero.
  const struct {
    Bytes a, b, expected;
  } cases[] = {
      {Num("0"), Num("0"), Num("1")},
      {kPlusInfinity, kPlusInfinity, Num("1")},
      {Num("7.25"), Num("7.25"), Num("1")},
      {Num("-2"), Num("2"), Num("-1")},
      {Num("1"), Num("0"), kPlusInfinity},
      {Num("-1"), Num("0"), kMinusInfinity},
      {kPlusInfinity, Num("3"), kPlusInfinity},
      {Num("5"), kPlusInfinity, Num("0")},
      {Num("0"), Num("5"), Num("0")},
      {Num("1"), Num("3"), Num("0." + std::string(40, '3'))},
      {Num("2"), Num("3"), Num("0." + std::string(38, '6') + "67")},
      {Num("1"), Num("8"), Num("0.125")},
      {Num("100"), Num("0.01"), Num("10000")},
      {Num("1E120"), Num("1E-10"), kPlusInfinity},
      {Num("1E-120"), Num("1E10"), {0x80, 0x02}},  // the smallest number
      {Num("1E-125"), Num("1E10"), Num("0")},
      {Num("121932631112635269"), Num("987654321"), Num("123456789")},
      // A small first divisor digit: the operands are scaled before the digits are guessed.
      {Num("1"), Num("1.07"), Num("0.9345794392523364485981308411214953271028")},
      {Num("9999"), Num("0.0101"), Num("990000")},
  };
  for (const auto& c : cases) EXPECT_EQ(Apply(oardiv, c.a, c.b), c.expected);
  // The generations differ here as well: the older routine gives 1 for the same operands.
  EXPECT_EQ(Apply(lnxdiv, Num("0"), Num("0")), kPlusInfinity) << "VENNIK's 0 / 0";
  // (3 + 100^-19) / 2 = 1.5 + 0.5 x 100^-19: the 21st digit is exactly 50.
  const Bytes a =
      Num("3.000000000000000000000000000000000000"
          "01");
  // The exact quotient has 0 in the twentieth digit and 50 in the next, so rounding up leaves a 1
  // at decimal place 38.
  const Bytes expected = Num("1.5" + std::string(36, '0') + "1");
  EXPECT_EQ(Apply(oardiv, a, Num("2")), expected);
  EXPECT_NE(Apply(lnxdiv, a, Num("2")), expected) << "VENNIK's rounds up from 51 only";
}

// The products have at most eight decimal digits, the largest being 9937 x 4567 = 45382279, so
// oarmul loses nothing and a wrong quotient digit cannot hide behind rounding. Since the product
// comes from oarmul, a failure may lie in either routine.
TEST(OlderDivide, AgreesWithTheProductItInverts) {
  // q = a / b of integers that divide exactly must give the factor back, for divisors
  // whose first digit ranges over every value the scaling treats differently.
  for (int first = 1; first < 100; ++first) {
    // Appending two decimal digits moves `first` into a base-100 digit of its own: 1 gives 137,
    // with the digits 1 and 37, and 99 gives 9937, with 99 and 37.
    const std::string b = std::to_string(first) + "37";
    const Bytes product = Apply(oarmul, Num(b), Num("4567"));
    EXPECT_EQ(Apply(oardiv, product, Num(b)), Num("4567")) << b;
  }
}

TEST(OlderNumbers, RoundingTruncationAndTheRoutinesVennikShares) {
  unsigned char out[LNX_MAXLEN];
  uint32_t len = 0;
  // Runs a routine that takes one number, passing on whatever arguments follow the length: places,
  // a mode, or nothing. The results share out and len, so the bytes are copied before the next
  // call overwrites them.
  const auto unary = [&](auto f, const char* x, auto... args) {
    const Bytes n = Num(x);
    f(n.data(), static_cast<uint32_t>(n.size()), out, &len, args...);
    return Bytes(out, out + len);
  };
  // Halves go away from zero, so -2.5 becomes -3. Negative places round to the left of the point:
  // -2 turns 1234 into 1200. A carry may run through the whole number, as when 9.995 at two places
  // becomes 10.
  const struct {
    const char* x;
    int32_t places;
    const char* expected;
  } rounding[] = {{"0.5", 0, "1"},          {"-0.5", 0, "-1"},    {"0.4", 0, "0"},
                  {"0.05", 1, "0.1"},       {"1234", -2, "1200"}, {"-2.5", 0, "-3"},
                  {"123.456", 2, "123.46"}, {"0", 3, "0"},        {"9.995", 2, "10"}};
  for (const auto& c : rounding)
    EXPECT_EQ(unary(oarrou, c.x, c.places), Num(c.expected)) << c.x << " " << c.places;
  // oarfpr counts significant digits, not places after the point. Leading zeros do not count:
  // 0.012345 at two digits keeps the 1 and the 2. A number with fewer digits than asked for stays
  // as it is.
  EXPECT_EQ(unary(oarfpr, "123.456", 4), Num("123.5"));
  EXPECT_EQ(unary(oarfpr, "0.012345", 2), Num("0.012"));
  EXPECT_EQ(unary(oarfpr, "12", 4), Num("12"));
  // Truncation goes toward zero, unlike the floor in the next check, which takes -1.5 down to -2.
  EXPECT_EQ(unary(oartru, "-1.99", 0), Num("-1"));
  EXPECT_EQ(unary(oarflo, "-1.5", 0), Num("-2"));
  // The last argument picks the direction: 0 gives the floor, 1 the ceiling.
  EXPECT_EQ(unary(oarflo, "1.5", 1), Num("2"));
  EXPECT_EQ(unary(oarneg, "-3.5"), Num("3.5"));
  EXPECT_EQ(unary(oarabs, "-3.5"), Num("3.5"));

  // A null number stands for the integer in its length, in every routine.
  oaradd(nullptr, 5, nullptr, static_cast<uint32_t>(-3), out, &len, 0);
  // The length parameter is unsigned, so -3 travels as its 32-bit pattern and is read back with
  // its sign: 5 + -3 = 2.
  EXPECT_EQ(Bytes(out, out + len), Num("2"));
  oaradd(nullptr, 5, nullptr, static_cast<uint32_t>(-3), out, &len, 1);
  // A last argument of 1 subtracts instead of adding: 5 - -3 = 8.
  EXPECT_EQ(Bytes(out, out + len), Num("8"));
  oarneg(nullptr, 7, out, &len);
  EXPECT_EQ(Bytes(out, out + len), Num("-7"));
  oarmul(nullptr, 6, nullptr, 7, out, &len);
  EXPECT_EQ(Bytes(out, out + len), Num("42"));
}

// The perfect squares must come back without a trailing error from the iteration. For 2 and 10 the
// root fills twenty base-100 digits and is rounded: the root of 2 goes on ...56 96..., so its last
// pair becomes 57.
TEST(OlderNumbers, SquareRootByNewtonSteps) {
  unsigned char out[LNX_MAXLEN];
  uint32_t len = 0;
  const struct {
    const char* x;
    const char* root;
  } cases[] = {{"100", "10"},
               {"4", "2"},
               {"144", "12"},
               {"0.25", "0.5"},
               {"1E10", "1E5"},
               {"1E-10", "1E-5"},
               {"0", "0"},
               {"2", "1.41421356237309504880168872420969807857"},
               {"10", "3.16227766016837933199889354443271853372"}};
  for (const auto& c : cases) {
    const Bytes x = Num(c.x);
    oarsqr(x.data(), static_cast<uint32_t>(x.size()), out, &len);
    EXPECT_EQ(Bytes(out, out + len), Num(c.root)) << c.x;
  }
  const Bytes minus = Num("-4");
  oarsqr(minus.data(), static_cast<uint32_t>(minus.size()), out, &len);
  // A negative argument is answered with a length of zero, which no number has, so a caller must
  // test the length before using the bytes.
  EXPECT_EQ(len, 0u);
}

TEST(OlderNumbers, NativeIntegersBothWays) {
  unsigned char out[LNX_MAXLEN];
  uint32_t len = 0;
  // The size selects how the source is read: one byte is unsigned here, two and four bytes are
  // signed integers in the host's byte order.
  const auto from = [&](const void* src, uint32_t size) {
    oarmin(src, size, out, &len);
    return Bytes(out, out + len);
  };
  const uint8_t byte = 255;
  // The lowest values have no positive counterpart in their own type, so a conversion that simply
  // negated them there would fail.
  const int16_t shortest = INT16_MIN;
  const int32_t lowest = INT32_MIN;
  // Three bytes are read with the most significant first, whatever the host's order: 1, 0, 0 is 1
  // x 65536.
  const unsigned char three[] = {1, 0, 0};
  // With size 0 the first byte gives the count and the integer follows it. memcpy places the value
  // because the address after the count byte need not be aligned for an int16_t.
  unsigned char counted[] = {2, 0, 0};
  std::memcpy(counted + 1, &shortest, 2);
  EXPECT_EQ(from(&byte, 1), Num("255"));
  EXPECT_EQ(from(&shortest, 2), Num("-32768"));
  EXPECT_EQ(from(&lowest, 4), Num("-2147483648"));
  EXPECT_EQ(from(three, 3), Num("65536"));
  EXPECT_EQ(from(counted, 0), Num("-32768"));

  // The fraction is cut toward zero and the integer is then reduced to the width asked for:
  // 4294967301 - 2^32 = 5, and 70000 keeps 4464 in two bytes. Minus infinity gives 0x80000001, of
  // which one byte keeps 0x01.
  const struct {
    Bytes number;
    uint32_t size;
    uint32_t expected;
  } cases[] = {
      {Num("123.9"), 4, 123},
      {Num("-123.9"), 4, static_cast<uint32_t>(-123)},
      {Num("4294967301"), 4, 5},  // wraps
      {Num("70000"), 2, 70000 & 0xFFFF},
      {Num("0.7"), 4, 0},
      {Num("2147483648"), 4, 0x80000000u},
      {kMinusInfinity, 4, 0x80000001u},
      {kMinusInfinity, 1, 0x01},
  };
  for (const auto& c : cases) {
    // Sizes 1 and 2 write just part of this variable, so it must start at zero. Comparing it as a
    // whole also relies on a host that stores the low byte first.
    uint32_t value = 0;
    oarsni(c.number.data(), static_cast<uint32_t>(c.number.size()), &value, c.size);
    EXPECT_EQ(value, c.expected);
  }
  // A size of 8 is not served, and the destination is left alone; 77 is a marker that would show a
  // write.
  uint32_t untouched = 77;
  const Bytes five = Num("5");
  oarsni(five.data(), static_cast<uint32_t>(five.size()), &untouched, 8);
  EXPECT_EQ(untouched, 77u);
}

// Blanks on both sides count: two in front, eight characters of number and two behind make 12, and
// the scan stops at the x. An exponent letter counts even without digits, but text without a digit
// in the mantissa gives 0.
TEST(OlderText, LiteralLengths) {
  const struct {
    const char* text;
    uint32_t length;
  } cases[] = {{"  -12.5E+3  x", 12},
               {"\t7", 2},
               {".5", 2},
               {"5E", 2},
               {"5e-", 3},
               {"abc", 0},
               {".", 0},
               {"+-1", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(oarscn(reinterpret_cast<const unsigned char*>(c.text),
                     static_cast<uint32_t>(std::strlen(c.text))),
              c.length)
        << c.text;
}

// Rounding looks once at the first digit dropped, so 1.249 at one place is 1.2 and not 1.3 by way
// of 1.25. The precision is tested after rounding: 123.45 becomes 123.5, which fits four digits
// but not three. The refusal gives zero with nothing consumed.
TEST(OlderText, NumbersFromTextRoundOnTheDecimalDigits) {
  const struct {
    std::string text;
    // The two "given" flags tell an absent precision or scale from a zero one. A precision alone
    // implies scale 0, which is why 99.5 is rounded to 100 and then exceeds two digits.
    int precgiven;
    int32_t precision;
    int scalegiven;
    int32_t scale;
    Bytes expected;
    uint32_t used;
  } cases[] = {
      {"123.456", 0, 0, 0, 0, Num("123.456"), 7},
      {"  -0.5  ", 0, 0, 0, 0, Num("-0.5"), 8},
      {"5E", 0, 0, 0, 0, Num("5"), 2},  // the letter is consumed without digits
      {"5E+", 0, 0, 0, 0, Num("5"), 3},
      {"abc", 0, 0, 0, 0, Num("0"), 0},
      {"1.25", 0, 0, 1, 1, Num("1.3"), 4},
      {"-1.25", 0, 0, 1, 1, Num("-1.3"), 5},
      {"1.249", 0, 0, 1, 1, Num("1.2"), 5},
      {"123.45", 1, 4, 1, 1, Num("123.5"), 6},
      {"123.45", 1, 3, 1, 1, Num("0"), 0},  // the precision is exceeded
      {"99.5", 1, 2, 0, 0, Num("0"), 0},    // rounds to 100
      {"1234", 0, 0, 1, -2, Num("1200"), 4},
      {std::string(45, '9'), 0, 0, 0, 0, Num("1E45"), 45},
      {"0.0000001234", 0, 0, 0, 0, Num("1.234E-7"), 12},
      // Leading zeros take cells: the 5 after 41 zeros is not kept.
      {std::string(41, '0') + "5", 0, 0, 0, 0, Num("0"), 42},
      {"1E126", 0, 0, 0, 0, kPlusInfinity, 5},
      {"-1E126", 0, 0, 0, 0, kMinusInfinity, 6},
      {"1E-131", 0, 0, 0, 0, Num("0"), 6},
  };
  for (const auto& c : cases) {
    unsigned char out[LNX_MAXLEN];
    // used starts at 99 so that an expected 0 proves the routine stored it.
    uint32_t len = 0, used = 99;
    oarcpn(reinterpret_cast<const unsigned char*>(c.text.data()),
           static_cast<uint32_t>(c.text.size()), out, &len, c.precgiven, c.precision, c.scalegiven,
           c.scale, &used);
    EXPECT_EQ(Bytes(out, out + len), c.expected) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(OlderText, FloatingPointBothWays) {
  unsigned char out[LNX_MAXLEN];
  uint32_t len = 0;
  const auto from_double = [&](double v) {
    oarren(&v, 8, out, &len);
    return Bytes(out, out + len);
  };
  // Printed with 39 digits, not cut to 15 as VENNIK's conversion does.
  EXPECT_EQ(from_double(0.1), Num("0.1000000000000000055511151231257827021182"));
  EXPECT_EQ(from_double(1.5), Num("1.5"));
  // A power of two has a finite decimal expansion, so this value must arrive without any rounding.
  EXPECT_EQ(from_double(-0.0009765625), Num("-0.0009765625"));  // 2^-10
  EXPECT_EQ(from_double(1e300), kPlusInfinity);
  // A size of 4 reads a float. Its 0.1 is farther from one tenth than the double's, so the
  // expected digits also prove which type was read.
  const float tenth = 0.1f;
  oarren(&tenth, 4, out, &len);
  EXPECT_EQ(Bytes(out, out + len), Num("0.100000001490116119384765625"));

  // Infinities come back as the largest finite double with their sign, not as IEEE infinities, so
  // a caller testing with isinf would miss them.
  const auto to_double = [](const Bytes& n) {
    double v = 0;
    oarnur(n.data(), static_cast<uint32_t>(n.size()), &v, 8);
    return v;
  };
  EXPECT_EQ(to_double(Num("0.1")), 0.1);
  EXPECT_EQ(to_double(Num("-1.5")), -1.5);
  EXPECT_EQ(to_double(kPlusInfinity), DBL_MAX);
  EXPECT_EQ(to_double(kMinusInfinity), -DBL_MAX);
  // The tolerance of 1e24 is between six and seven steps of a double at this size, where
  // neighbours lie 2^77 apart, so small errors in the conversion are accepted.
  EXPECT_NEAR(to_double(Num("1234567890123456789012345678901234567891")), 1.234567890123456789e39,
              1e24);
  float f = 0;
  const Bytes big = Num("1E40");
  oarnur(big.data(), static_cast<uint32_t>(big.size()), &f, 4);
  EXPECT_TRUE(std::isinf(f) && f > 0) << "no float range test: beyond it lies infinity";
}

TEST(OlderText, NumbersIntoAWidth) {
  const struct {
    Bytes number;
    int32_t width;
    const char* expected;
  } cases[] = {
      {Num("123.456"), 5, "123.5"},      {Num("123.456"), -10, "1.2346E+02"},
      {Num("-123.456"), 5, " -123"},     {Num("0.00001234"), 7, "1.2E-05"},
      {Num("0.00001234"), 6, "******"},  {Num("0"), 3, "  0"},
      {Num("0"), -6, " 0E+00"},          {kPlusInfinity, 3, "  ~"},
      {kMinusInfinity, 3, " -~"},        {kPlusInfinity, -6, " ~E+00"},
      {Num("12345.6"), 5, "12350"},      {Num("99999.6"), 5, "*****"},
      {Num("1E100"), -10, "**********"}, {Num("0.5"), 3, " .5"},
      {Num("9.96"), 3, " 10"},           {Num("-0.04"), 2, " 0"},
      {Num("-1.5"), -8, "-1.5E+00"},     {Num("99.95"), -7, "1.0E+02"},
  };
  for (const auto& c : cases) {
    // The string has as many cells as the width's absolute value, and the question marks reveal a
    // cell the routine left unwritten.
    std::string out(static_cast<size_t>(c.width < 0 ? -c.width : c.width), '?');
    oarnuc(c.number.data(), static_cast<uint32_t>(c.number.size()),
           reinterpret_cast<unsigned char*>(out.data()), c.width);
    EXPECT_EQ(out, c.expected) << c.width;
  }
}

// The width counts what is printed plus room for a sign: "999" needs 4, "$99.99MI" needs 5 for the
// picture, 1 for the dollar and 1 for the sign. PR takes two cells for its brackets. V adds no
// cell and is gone from the picture, so "99V99" needs 5.
TEST(OlderModels, CompileTheOlderRecord) {
  // Among the refusals, a comma may not follow the point, V and a point exclude each other, and MI
  // may not lead. Lower-case "pr" is accepted, but the mixed case in "99Mi" is not.
  const struct {
    const char* model;
    int result;
    uint8_t whole, fraction, flags, width;
    const char* picture;
  } cases[] = {
      {"999", 0, 3, 0, OARF_COMPILED, 4, "999"},
      {"9,999.99", 0, 4, 2, OARF_COMPILED, 9, "9,999.99"},
      {"$99.99MI", 0, 2, 2, OARF_COMPILED | OARF_DOLLAR | OARF_MI, 7, "99.99"},
      {"99.99pr", 0, 2, 2, OARF_COMPILED | OARF_PR, 7, "99.99"},
      {"9.99EEEE", 0, 1, 2, OARF_COMPILED | OARF_EEEE, 9, "9.99EEEE"},
      {"99V99", 0, 2, 2, OARF_COMPILED, 5, "9999"},
      {"B990", 0, 3, 0, OARF_COMPILED | OARF_B, 4, "990"},
      {"date", 0, 0, 0, OARF_COMPILED | OARF_DATE, 8, ""},
      {"EDATE", 0, 0, 0, OARF_COMPILED | OARF_DATE | OARF_EDATE, 8, ""},
      {"9.9.9", 1, 0, 0, 0, 0, nullptr},
      {"9.9,9", 1, 0, 0, 0, 0, nullptr},
      {"9V9.9", 1, 0, 0, 0, 0, nullptr},
      {"$9$", 1, 0, 0, 0, 0, nullptr},
      {"9EEEE$", 1, 0, 0, 0, 0, nullptr},
      {"9EEEE,", 1, 0, 0, 0, 0, nullptr},
      {"MI99", 1, 0, 0, 0, 0, nullptr},
      {"99Mi", 1, 0, 0, 0, 0, nullptr},
      {"BB9", 1, 0, 0, 0, 0, nullptr},
      {"EEE9", 1, 0, 0, 0, 0, nullptr},
      {"99X", 1, 0, 0, 0, 0, nullptr},
      {"dates", 1, 0, 0, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    oarfmt fmt{};
    EXPECT_EQ(oarpfl(reinterpret_cast<const unsigned char*>(c.model),
                     static_cast<uint32_t>(std::strlen(c.model)), &fmt),
              c.result)
        << c.model;
    // The remaining columns of a refused model are fillers, with a null picture, and must not be
    // compared.
    if (c.result != 0) continue;
    EXPECT_EQ(fmt.oarfint, c.whole) << c.model;
    EXPECT_EQ(fmt.oarffrc, c.fraction) << c.model;
    EXPECT_EQ(fmt.oarfflg, c.flags) << c.model;
    EXPECT_EQ(fmt.oarfwid, c.width) << c.model;
    EXPECT_STREQ(fmt.oarfpic, c.picture) << c.model;
  }
  // The nines break no rule about symbols, so this model can be refused for its size alone.
  const std::string long_model(69, '9');
  oarfmt fmt{};
  EXPECT_EQ(oarpfl(reinterpret_cast<const unsigned char*>(long_model.data()), 69, &fmt), 1);
}

// Numbers that do not fit fill the width with #, and so does infinity. V multiplies by 100 here:
// 12.345 becomes 1234.5 and prints as 1235. Under EEEE a mantissa of 9.999 rounds to 10.00 and is
// rewritten as 1.00 with the next exponent. Date models take the number as a Julian day.
TEST(OlderModels, PrintUnderTheOlderRecord) {
  const struct {
    const char* model;
    Bytes number;
    const char* expected;
  } cases[] = {
      {"999", Num("123"), " 123"},
      {"999", Num("-123"), "-123"},
      {"999", Num("0"), "    "},  // a 9 shows a leading zero as a blank
      {"990", Num("0"), "   0"},
      {"999", Num("1234"), "####"},
      {"999", kPlusInfinity, "####"},
      {"9,999.99", Num("1234.5"), " 1,234.50"},
      {"9,999.99", Num("12.5"), "    12.50"},
      {"9,999.99", Num("-12.345"), "   -12.35"},
      {"99.99", Num("0.5"), "   .50"},
      {"$99.99", Num("12.5"), " $12.50"},
      {"$99.99", Num("-12.5"), "-$12.50"},
      {"99.99MI", Num("-12.5"), "12.50-"},
      {"99.99MI", Num("12.5"), " 12.50"},
      {"99.99PR", Num("-12.5"), "<12.50>"},
      {"99.99PR", Num("12.5"), "  12.50"},
      {"9.99EEEE", Num("12345"), " 1.23E+04"},
      {"9.99EEEE", Num("-0.000123"), "-1.23E-04"},
      {"9.99EEEE", Num("9.999"), " 1.00E+01"},
      {"99V99", Num("12.345"), " 1235"},
      {"B999", Num("0"), "    "},
      {"B999", Num("5"), "   5"},
      {"date", Num("2450000"), "10/09/95"},
      {"edate", Num("2450000"), "09/10/95"},
      {"edate", Num("2451545"), "01/01/00"},
  };
  for (const auto& c : cases) {
    oarfmt fmt{};
    // An assertion that ends the test is needed here, because the width stored by oarpfl sizes the
    // buffer that oarnft writes into.
    ASSERT_EQ(oarpfl(reinterpret_cast<const unsigned char*>(c.model),
                     static_cast<uint32_t>(std::strlen(c.model)), &fmt),
              0);
    std::string out(fmt.oarfwid, '?');
    EXPECT_EQ(oarnft(c.number.data(), static_cast<uint32_t>(c.number.size()), &fmt,
                     reinterpret_cast<unsigned char*>(out.data())),
              fmt.oarfwid);
    EXPECT_EQ(out, c.expected) << c.model;
  }
  oarfmt fmt{};
  ASSERT_EQ(oarpfl(reinterpret_cast<const unsigned char*>("date"), 4, &fmt), 0);
  unsigned char out[8] = {};
  // The null number passes day 2299160, the day before 15 October 1582. Printing is refused by
  // returning 0 instead of the width.
  EXPECT_EQ(oarnft(nullptr, 2299160, &fmt, out), 0u) << "before the Gregorian calendar";
  // Without OARF_COMPILED in its flags the record is not interpreted, but its width is still used:
  // five percent signs fill the cells.
  oarfmt uncompiled{};
  uncompiled.oarfwid = 5;
  std::string filled(5, '?');
  oarnft(nullptr, 1, &uncompiled, reinterpret_cast<unsigned char*>(filled.data()));
  EXPECT_EQ(filled, "%%%%%");
}

}  // namespace
