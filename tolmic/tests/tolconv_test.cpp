// The exported integer conversions: reading in a base, hexadecimal and base text, byte search.
#include "tolconv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct BtolCase {
  const char* text;
  int base;
  int32_t value;
  int used;
};

TEST(Btol, ReadsBlanksSignPrefixAndDigits) {
  const BtolCase cases[] = {
      {"  -0x1A", 16, -26, 7},
      {"xyz", 10, 0, 0},
      {"z", 36, 35, 1},
      {"Z", 36, 35, 1},
      {"123abc", 0, 123, 3},          // base 0 is 10; letters stop it
      {"+42", 10, 42, 3},
      {"\t\n 7", 10, 7, 4},            // white space by the run-time classes
      {"0x", 16, 0, 0},                // the prefix is taken, no digit follows
      {"0", 16, 0, 1},                 // a lone zero is too short for a prefix
      {"0x1f", 10, 0, 1},              // the prefix is only known in base 16
      {"-", 10, 0, 0},
      {"   ", 10, 0, 0},
      {"", 10, 0, 0},
      {"4294967295", 10, -1, 10},      // wraps in unsigned 32-bit arithmetic
      {"4294967296", 10, 0, 10},
      {"-2147483648", 10, INT32_MIN, 11},
      {"1012", 2, 5, 3},
      {"12", -5, 0, 0},                // no digit is below a negative base
  };
  for (const BtolCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" base " + std::to_string(c.base));
    int32_t value = 12345;
    EXPECT_EQ(btol(c.text, static_cast<uint32_t>(std::strlen(c.text)), &value, c.base), c.used);
    EXPECT_EQ(value, c.value);
    int as_int = 12345;
    EXPECT_EQ(btoi(c.text, static_cast<uint32_t>(std::strlen(c.text)), &as_int, c.base), c.used);
    EXPECT_EQ(as_int, c.value);
  }
}

TEST(Btol, ReadsOnlyItsLength) {
  int32_t value = 0;
  EXPECT_EQ(btol("12345", 3, &value, 10), 3);
  EXPECT_EQ(value, 123);
  // "0x" with one byte left in the length is no prefix: the 0 is a digit.
  EXPECT_EQ(btol("0x1", 1, &value, 16), 1);
  EXPECT_EQ(value, 0);
}

TEST(Ltoh, WritesExactlyNDigits) {
  const struct {
    uint32_t value;
    int n;
    const char* text;
  } cases[] = {
      {0x1A, 4, "001A"}, {0xDEADBEEF, 8, "DEADBEEF"}, {0xDEADBEEF, 2, "EF"},
      {0xFF, 10, "00000000FF"}, {0xFFFFFFE6, 8, "FFFFFFE6"},  // -26 as unsigned
  };
  for (const auto& c : cases) {
    char out[16];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(ltoh(out, c.value, c.n), c.n);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(c.n)), c.text);
    EXPECT_EQ(out[c.n], '#');  // no terminator
  }
  char out[2] = {'#', '#'};
  EXPECT_EQ(ltoh(out, 5, 0), 0);
  EXPECT_EQ(out[0], '#');
}

TEST(Ltob, SignedForNegativeBasesUnsignedForPositive) {
  const struct {
    int32_t value;
    int base;
    const char* text;
  } cases[] = {
      {-26, 0, "-26"},
      {-26, 16, "ffffffe6"},
      {-26, -16, "-1a"},
      {26, 0, "26"},
      {0, 10, "0"},
      {35, 36, "z"},
      {INT32_MIN, -10, "-2147483648"},
      {-1, 2, "11111111111111111111111111111111"},
      {INT32_MIN, -2, "-10000000000000000000000000000000"},
      {12, 1, ""},    // no such base: nothing written
      {12, 37, ""},
      {12, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " base " + std::to_string(c.base));
    char out[TOLMIC_LTOB_MAXLEN + 1];
    std::memset(out, '#', sizeof out);
    const int n = ltob(out, c.value, c.base);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.text);
    EXPECT_LE(n, TOLMIC_LTOB_MAXLEN);
    EXPECT_EQ(out[n], '#');
  }
}

TEST(Scnbuf, FindsTheFirstByteOrGivesN) {
  EXPECT_EQ(scnbuf("abc", 3, 'c'), 2u);
  EXPECT_EQ(scnbuf("abc", 3, 'x'), 3u);
  EXPECT_EQ(scnbuf("abcc", 4, 'c'), 2u);
  EXPECT_EQ(scnbuf("abc", 2, 'c'), 2u);           // beyond n is not searched
  EXPECT_EQ(scnbuf("a\0b", 3, '\0'), 1u);         // a byte search, not a string one
  EXPECT_EQ(scnbuf("\xff", 1, 0xff), 0u);
  EXPECT_EQ(scnbuf(nullptr, 0, 'a'), 0u);
}

}  // namespace
