// Rounding and truncation to places, floor and ceiling, significant digits, fitting to a
// precision and scale, sign and the integer test.
#include <gtest/gtest.h>

#include "lnx_test_util.h"

using namespace lnxtest;

namespace {

// Runs tables of numbers through the rounding, fitting and classifying routines and compares the
// results with values written by hand. Finite inputs are mostly decimal text encoded by the
// reference; zero and the infinities also appear as raw bytes, 80 for zero, FF 65 and 00 for the
// infinities. Routines that produce a number go through call_with, which appends their extra
// arguments after the result length, and the sign and integer tests return plain codes.
struct PlacesCase {
  const char* x;
  int32_t places;
  const char* rounded;
  const char* truncated;
};

TEST(LnxRound, RoundAndTruncateToPlaces) {
  // Places count decimal digits, negative ones to the left of the point. 987 at -3 gives 1000
  // because it is over 500, but at -4 it is below 5000 and gives 0. The two INT32 limits check
  // that extreme places still give a sensible end result.
  const PlacesCase cases[] = {
      {"0.5", 0, "1", "0"},
      {"-0.5", 0, "-1", "0"},
      {"0.4", 0, "0", "0"},
      {"0.05", 1, "0.1", "0"},
      {"1234", -2, "1200", "1200"},
      {"1250", -2, "1300", "1200"},
      {"0.04", 0, "0", "0"},
      {"-1.99", 0, "-2", "-1"},
      {"123.456", 2, "123.46", "123.45"},
      {"123.456", 1, "123.5", "123.4"},
      {"123.456", 5, "123.456", "123.456"},
      {"99.96", 1, "100", "99.9"},
      {"-99.96", 1, "-100", "-99.9"},
      {"987", -3, "1000", "0"},
      {"987", -4, "0", "0"},
      {"0.000149", 4, "0.0001", "0.0001"},
      {"5", INT32_MIN, "0", "0"},
      {"5", INT32_MAX, "5", "5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dec(call_with(lnxrou, num(c.x), c.places)), c.rounded) << c.x << " " << c.places;
    EXPECT_EQ(dec(call_with(lnxtru, num(c.x), c.places)), c.truncated) << c.x << " " << c.places;
  }
  const Bytes inf = {0xFF, 0x65};
  EXPECT_EQ(call_with(lnxrou, inf, 0), inf);
  // The lowest 99 stands at 10^86, so rounding to 10^87 drops a 9 and carries through all the
  // digits to 10^126, which is exponent 63, one above the largest.
  EXPECT_EQ(dec(call_with(lnxrou, nines(62), -87)), "inf");  // the carry leaves the range
}

TEST(LnxRound, FloorAndCeiling) {
  const struct {
    const char* x;
    const char* floor;
    const char* ceiling;
  } cases[] = {
      {"-1.5", "-2", "-1"}, {"1.5", "1", "2"}, {"2", "2", "2"},
      {"-2", "-2", "-2"},   {"0.01", "0", "1"}, {"-0.01", "-1", "0"}, {"0", "0", "0"},
  };
  for (const auto& c : cases) {
    // The last argument chooses the direction, 0 down and 1 up, whatever the sign: -0.01 gives -1
    // and 0.
    EXPECT_EQ(dec(call_with(lnxflo, num(c.x), 0)), c.floor) << c.x;
    EXPECT_EQ(dec(call_with(lnxflo, num(c.x), 1)), c.ceiling) << c.x;
  }
}

TEST(LnxRound, SignificantDigits) {
  // Counting starts at the first nonzero decimal digit, not at a base-100 pair: 0.012345 to two
  // digits is 0.012. A carry may lengthen the number, as 99.5 becomes 100.
  const struct {
    const char* x;
    int32_t digits;
    const char* want;
  } cases[] = {
      {"123.456", 4, "123.5"}, {"0.012345", 2, "0.012"}, {"123.456", 6, "123.456"},
      {"987654", 2, "990000"}, {"-0.0995", 2, "-0.1"},   {"99.5", 2, "100"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dec(call_with(lnxfpr, num(c.x), c.digits)), c.want) << c.x << " " << c.digits;
}

TEST(LnxRound, FitToPrecisionAndScale) {
  // Overflow is judged after rounding to the scale: 99.96 becomes 100, which needs three integer
  // digits where two are allowed. The rounded number is still returned then. Zero fits even a
  // negative digit count.
  const struct {
    Bytes x;
    int32_t intdigits, scale;
    const char* want;
    int overflow;
  } cases[] = {
      {num("123.456"), 2, 1, "123.5", 1},
      {num("123.456"), 3, 1, "123.5", 0},
      {num("99.96"), 2, 1, "100", 1},
      {num("-0.004"), 0, 2, "0", 0},
      {num("12"), 2, 3, "12", 0},
      {{0x80}, -5, 0, "0", 0},
      {{0xFF, 0x65}, 125, 0, "inf", 1},
      {{0x00}, 0, 0, "0", 0},
  };
  for (const auto& c : cases) {
    // No row expects -1, so a call that leaves the flag unwritten fails.
    int overflow = -1;
    EXPECT_EQ(dec(call_with(lnxsca, c.x, c.intdigits, c.scale, &overflow)), c.want) << dec(c.x);
    EXPECT_EQ(overflow, c.overflow) << dec(c.x);
  }
}

TEST(LnxRound, SignAndIntegerTest) {
  // The integer codes are 1 for a whole number, zero included, 2 for one with a fraction, 3 and 4
  // for positive and negative infinity. 80 02 is 1 at exponent -65, a tiny positive number that
  // shares its first byte with zero.
  const struct {
    Bytes x;
    int sign, integer;
  } cases[] = {
      {{0x80}, 0, 1},           {{0x80, 0x02}, 1, 2}, {num("0.5"), 1, 2}, {num("100"), 1, 1},
      {num("-12"), -1, 1},      {num("-12.5"), -1, 2}, {{0xFF, 0x65}, 1, 3}, {{0x00}, -1, 4},
  };
  for (const auto& c : cases) {
    const uint32_t n = static_cast<uint32_t>(c.x.size());
    EXPECT_EQ(lnxsgn(c.x.data(), n), c.sign) << hex(c.x);
    EXPECT_EQ(lnxint(c.x.data(), n), c.integer) << hex(c.x);
  }
}

}  // namespace
