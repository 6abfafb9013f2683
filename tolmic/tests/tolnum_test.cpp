// ariscl and oarpre on numbers read from text, compared byte for byte with the expected
// number read the same way.
#include "tolnum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lnx.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Returns exactly the len bytes of the number, with no length byte in front, which is the form the
// tests pass on with an explicit length.
Bytes Num(const char* text) {
  unsigned char out[LNX_MAXLEN];
  uint32_t len = 0;
  lnxcpn(reinterpret_cast<const unsigned char*>(text), static_cast<uint32_t>(std::strlen(text)),
         out, &len, 0, 0, 0, 0, nullptr, nullptr);
  return Bytes(out, out + len);
}

// Runs ariscl in place on a copy, in a buffer filled with 0xEE so that a stray byte read or left
// beyond the number would show. A newlen of zero signals overflow; the original length is then
// used for the result, which lets the caller check that the number was left as it was.
Bytes Scaled(const Bytes& num, int32_t power, uint32_t* newlen) {
  unsigned char buffer[TOLMIC_ARISCL_BUFLEN];
  std::memset(buffer, 0xEE, sizeof buffer);
  std::memcpy(buffer, num.data(), num.size());
  ariscl(buffer, static_cast<uint32_t>(num.size()), newlen, power);
  return Bytes(buffer, buffer + (*newlen == 0 ? num.size() : *newlen));
}

// Odd powers are the harder ones, because a number is held in base-100 digits and every decimal
// digit must change its pair: 123 is 1 and 23, and times 1000 it becomes 12 and 30. An even power
// keeps the pairs.
TEST(Ariscl, MultipliesByPowersOfTen) {
  const struct {
    const char* number;
    int32_t power;
    const char* expected;
  } cases[] = {
      {"1.5", 1, "15"},
      {"15", -1, "1.5"},
      {"-1.5", 1, "-15"},
      {"-15", -1, "-1.5"},
      {"123", 3, "123000"},
      {"123", 4, "1230000"},
      {"123.456", -2, "1.23456"},
      {"7", 0, "7"},
      {"0", 5, "0"},
      {"1E-130", -2, "0"},          // below the range: zero
      {"1E-129", -1, "1E-130"},
      {"5E124", 1, "5E125"},        // the top of the range
      {"99999999999999999999999999999999999999E88", 0,
       "99999999999999999999999999999999999999E88"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " power " + std::to_string(c.power));
    // Starts at a value that none of these results has, so a call that left newlen unset would not
    // pass unnoticed.
    uint32_t newlen = 99;
    EXPECT_EQ(Scaled(Num(c.number), c.power, &newlen), Num(c.expected));
  }
}

// 1E124 times 100 would be 1E126, above the top of the range. The power INT32_MAX also checks that
// adding a huge power to the exponent does not wrap round into a valid one.
TEST(Ariscl, SignalsOverflowByLengthZero) {
  const struct {
    const char* number;
    int32_t power;
  } cases[] = {{"1E124", 2}, {"5E125", 2}, {"5E125", 1}, {"1", INT32_MAX}, {"-1E124", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " power " + std::to_string(c.power));
    const Bytes before = Num(c.number);
    uint32_t newlen = 99;
    // On overflow Scaled gives back as many bytes as went in, so this compares the untouched
    // input.
    EXPECT_EQ(Scaled(before, c.power, &newlen), before);
    EXPECT_EQ(newlen, 0u);
  }
}

TEST(Ariscl, ShiftedOutDigitIsDroppedAtFullLength) {
  // 40 decimal digits fill 20 base-100 digits: a right shift has no room for the 41st.
  const char* forty = "1234567890123456789012345678901234567891";
  // The pairs 12, 34, ... 91 regroup as 1, 23, ... 89, 10, which is one too many, and the last 10
  // is lost. The length 21 is the exponent byte and twenty digits.
  uint32_t newlen = 0;
  EXPECT_EQ(Scaled(Num(forty), 1, &newlen), Num("12345678901234567890123456789012345678910"));
  EXPECT_EQ(newlen, 21u);
  // A negative number of 20 digits has no terminator; the same holds.
  const std::string negative = std::string("-") + forty;
  EXPECT_EQ(Scaled(Num(negative.c_str()), 1, &newlen),
            Num("-12345678901234567890123456789012345678910"));
  // With room the shifted-out digit is kept: 19 digits grow to 20.
  EXPECT_EQ(Scaled(Num("12345678901234567890123456789012345678"), -1, &newlen),
            Num("1234567890123456789012345678901234567.8"));
}

// 0x80 alone is zero and 0x00 alone is negative infinity. Both must come out as the single byte of
// zero, whatever the power.
TEST(Ariscl, ZeroAndNegativeInfinityBecomeZero) {
  for (unsigned char first : {0x80, 0x00}) {
    unsigned char buffer[TOLMIC_ARISCL_BUFLEN] = {first};
    uint32_t newlen = 99;
    ariscl(buffer, 1, &newlen, 3);
    EXPECT_EQ(newlen, 1u);
    EXPECT_EQ(buffer[0], 0x80);
  }
}

// A length of 0 says that the first byte holds the length: here 2, followed by the two bytes of
// the number 1. The buffer stays as it was, and newlen is 0 just as after an overflow, so newlen
// alone does not tell the two apart.
TEST(Ariscl, RefusesALengthPrefixedNumber) {
  unsigned char buffer[TOLMIC_ARISCL_BUFLEN] = {2, 0xC1, 2};
  uint32_t newlen = 99;
  ariscl(buffer, 0, &newlen, 2);
  EXPECT_EQ(newlen, 0u);  // the length it was given
  EXPECT_EQ(buffer[0], 2);
  EXPECT_EQ(buffer[1], 0xC1);
}

// intdigits is how many digits may stand before the point, and scale how many are kept after it, a
// negative scale rounding to the left of it. The result is 1 when the rounded number has too many
// integer digits.
struct OarpreCase {
  const char* number;
  int32_t intdigits;
  int32_t scale;
  const char* expected;
  int result;
};

// The digits are counted after rounding: 99.95 at scale 1 becomes 100, and its three integer
// digits exceed the two allowed. Likewise 0.5 at scale 0 becomes 1, which does not fit in zero
// digits.
TEST(Oarpre, RoundsHalfAwayFromZeroAndTestsIntegerDigits) {
  const OarpreCase cases[] = {
      {"123.456", 3, 2, "123.46", 0},
      {"123.456", 2, 2, "123.46", 1},
      {"-2.5", 5, 0, "-3", 0},
      {"2.5", 5, 0, "3", 0},
      {"2.4999", 5, 0, "2", 0},
      {"123.456", 3, 170, "123.456", 0},   // copied
      {"123.456", 2, 200, "123.456", 1},
      {"1234.5", 4, -2, "1200", 0},
      {"1250", 4, -2, "1300", 0},
      {"-1250", 4, -1, "-1250", 0},
      {"-1255", 4, -1, "-1260", 0},
      {"99.95", 2, 1, "100", 1},           // the carry makes a third integer digit
      {"0.004", 0, 2, "0", 0},
      {"9.5", 1, 0, "10", 1},
      {"5E120", 200, -300, "0", 0},        // a place above the range
      {"1.23E-100", 0, 160, "1.23E-100", 0},  // a place below it
      {"123", 3, 0, "123", 0},
      {"12", 1, 0, "12", 1},
      {"0.5", 0, 0, "1", 1},
  };
  for (const OarpreCase& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " scale " + std::to_string(c.scale));
    const Bytes num = Num(c.number);
    unsigned char out[LNX_BUFLEN];
    uint32_t outlen = 0;
    EXPECT_EQ(oarpre(num.data(), static_cast<uint32_t>(num.size()), out, &outlen, c.intdigits,
                     c.scale),
              c.result);
    // The rounded number is checked for both results, so a return of 1 still comes with a complete
    // number in out.
    EXPECT_EQ(Bytes(out, out + outlen), Num(c.expected));
  }
}

// With a null number the second argument is the integer itself, so -1255 travels as unsigned and
// is read back as signed. With a null outlen the length goes into out[0] and the number starts at
// out[1].
TEST(Oarpre, TakesAnIntegerAndWritesALengthByte) {
  unsigned char out[LNX_BUFLEN];
  EXPECT_EQ(oarpre(nullptr, static_cast<uint32_t>(-1255), out, nullptr, 4, -1), 0);
  const Bytes expected = Num("-1260");
  EXPECT_EQ(out[0], expected.size());
  EXPECT_EQ(Bytes(out + 1, out + 1 + out[0]), expected);
}

}  // namespace
