// The lmx helpers: integer texts in any base, hexadecimal, parsing, comparison, primes, the
// heap sorts, the banner and the exponent writer.
#include "lmx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Positive bases treat value as unsigned, negative ones and 0 as signed, with 0 meaning decimal.
// The same bits, those of -255, therefore read ffffff01 under 16 and -ff under -16.
struct ToTextCase {
  uint32_t value;
  int base;
  const char* text;  // null: refused, length 0
};

// Digits past 9 are lower-case letters, which makes 36 the largest base: 1234 = 34 * 36 + 10 gives
// ya. 0x80000000 has no positive counterpart in 32 signed bits, yet must come out whole under base
// 0.
TEST(LmxToText, ValuesInEveryBaseForm) {
  const ToTextCase cases[] = {
      {static_cast<uint32_t>(-255), -16, "-ff"},
      {static_cast<uint32_t>(-255), 16, "ffffff01"},
      {static_cast<uint32_t>(-255), 0, "-255"},
      {0, 2, "0"},
      {0, 0, "0"},
      {35, 36, "z"},
      {0x80000000u, 0, "-2147483648"},
      {0x80000000u, 10, "2147483648"},
      {0xFFFFFFFFu, 2, "11111111111111111111111111111111"},
      {0xFFFFFFFFu, 0, "-1"},
      {1234, -36, "ya"},
      {7, 1, nullptr},
      {7, -1, nullptr},
      {7, 37, nullptr},
      {7, -37, nullptr},
  };
  for (const ToTextCase& c : cases) {
    char out[LMX_MAXDIGITS + 1] = {};
    const int n = lmx42b(out, c.value, c.base);
    SCOPED_TRACE(std::to_string(c.value) + " base " + std::to_string(c.base));
    if (c.text == nullptr) {
      EXPECT_EQ(n, 0);
      continue;
    }
    EXPECT_EQ(std::string(out, n), c.text);
    char word[LMX_MAXDIGITS + 1] = {};
    // Arguments are evaluated before the string is built, so word is already filled when the
    // constructor reads it.
    EXPECT_EQ(std::string(word, lmxw2b(word, c.value, c.base)), c.text);
  }
}

// n counts digits from the low end: 2 keeps only 2B of 1A2B, 6 pads with zeros, 12 still yields
// the eight digits a 32-bit value has, and zero or a negative n writes nothing.
TEST(LmxToText, HexadecimalOfFixedWidth) {
  const struct {
    uint32_t value;
    int n;
    const char* text;
  } cases[] = {
      {0x1A2B, 2, "2B"}, {0x1A2B, 6, "001A2B"}, {0x1A2B, 0, ""},
      {0xDEADBEEF, 8, "DEADBEEF"}, {0xDEADBEEF, 12, "DEADBEEF"}, {5, -3, ""},
  };
  for (const auto& c : cases) {
    char out[16];
    std::memset(out, '#', sizeof out);
    const int n = lmx42h(out, c.value, c.n);
    EXPECT_EQ(std::string(out, n), c.text) << c.n;
    // No NUL follows the digits, so the byte after them must still hold the filler.
    EXPECT_EQ(out[n], '#') << "wrote past its digits for n " << c.n;
  }
}

// The returned count covers leading blanks, the sign and the 0x prefix as well as the digits. Base
// 10 stops at the x, after two blanks, the sign and a 0, hence 4. Where no digit is found, as in
// "-" or in "0x" under base 16, count and value are both 0. 4294967297 is 2^32 + 1 and wraps to 1.
TEST(LmxFromText, ConsumedCharactersAndStoredValue) {
  const struct {
    const char* text;
    int base;
    uint32_t value;
    int used;
  } cases[] = {
      {"  -0x1f", 16, static_cast<uint32_t>(-31), 7},
      {"  -0x1f", 10, 0, 4},
      {"zz", 10, 0, 0},
      {"zz", 36, 35 * 36 + 35, 2},
      {"+42rest", 0, 42, 3},
      {"\t 0X10", 16, 16, 6},
      {"0x", 16, 0, 0},
      {"4294967297", 10, 1, 10},  // wraps
      {"-", 10, 0, 0},
      {"", 10, 0, 0},
      {"777", 8, 511, 3},
      {"19", 8, 1, 1},
  };
  for (const auto& c : cases) {
    // A start value other than 0 proves that a text without digits still stores 0.
    uint32_t value = 12345;
    const int used = lmxb24(c.text, std::strlen(c.text), &value, c.base);
    EXPECT_EQ(used, c.used) << c.text << " base " << c.base;
    EXPECT_EQ(value, c.value) << c.text << " base " << c.base;
    uint32_t word = 12345;
    EXPECT_EQ(lmxb2w(c.text, std::strlen(c.text), &word, c.base), c.used);
    EXPECT_EQ(word, c.value);
  }
}

TEST(LmxFromText, ReadsOnlyTheGivenLength) {
  uint32_t value = 0;
  // Digits continue past the bound, so reading on would give 12345.
  EXPECT_EQ(lmxb24("12345", 3, &value, 10), 3);
  EXPECT_EQ(value, 123u);
}

TEST(LmxFromText, RoundTripsEveryBase) {
  std::mt19937 rng(7);
  for (int base = 2; base <= 36; ++base)
    for (int i = 0; i < 50; ++i) {
      const uint32_t v = rng();
      // No room is set aside for a NUL: the length returned by one call bounds the other.
      char text[LMX_MAXDIGITS];
      const int n = lmx42b(text, v, base);
      uint32_t back = 0;
      ASSERT_EQ(lmxb24(text, n, &back, base), n);
      ASSERT_EQ(back, v) << base;
    }
}

// The size of the result is the 1-based position of the first difference, and its sign tells which
// text is smaller. A text that is a prefix of the other differs just past its end, so ab against
// abc gives -3. Bytes compare as unsigned: 0xff ranks above 0x01.
TEST(LmxCompare, PositionOfTheFirstDifference) {
  const struct {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"abc", "abd", -3}, {"ab", "abc", -3}, {"abc", "ab", 3}, {"abc", "abc", 0},
      {"", "", 0},        {"", "a", -1},     {"b", "a", 1},    {"a\xff", "a\x01", 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lmxcmp(c.a, std::strlen(c.a), c.b, std::strlen(c.b)), c.result)
        << c.a << " / " << c.b;
}

TEST(LmxBytes, ClearZeroFillsOnlyTheGivenBytes) {
  unsigned char buf[6] = {1, 2, 3, 4, 5, 6};
  lmxclr(buf + 1, 3);
  const unsigned char expected[6] = {1, 0, 0, 0, 5, 6};
  EXPECT_EQ(std::memcmp(buf, expected, 6), 0);
}

// 2 gives 3, since only odd primes count. 9 and 25 are squares of primes, which a divisor search
// that stops too early would let through. 4294967291 is the largest prime below 2^32, so anything
// higher returns 0.
TEST(LmxPrime, SmallestOddPrimeNotBelow) {
  const struct {
    uint32_t n, prime;
  } cases[] = {{0, 3},   {1, 3},   {2, 3},       {3, 3},
               {4, 5},   {9, 11},  {25, 29},     {97, 97},
               {7919, 7919}, {7920, 7927}, {4294967291u, 4294967291u},
               {4294967200u, 4294967231u}, {4294967292u, 0}, {0xFFFFFFFFu, 0}};
  for (const auto& c : cases) EXPECT_EQ(lmxprim(c.n), c.prime) << c.n;
}

// Subtracting y from x could overflow for distant values; the two comparisons cannot.
int CompareInts(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return (x > y) - (x < y);
}

// key has no terminator, so it is compared and printed with an explicit length of 3.
struct Record {
  char key[3];
  int payload;
};

// The key alone decides: records with equal keys compare as 0 whatever their payload. The context
// is the caller's call counter.
int CompareByKeyThenOrder(void* context, const void* a, const void* b) {
  ++*static_cast<int*>(context);
  return std::memcmp(static_cast<const Record*>(a)->key, static_cast<const Record*>(b)->key, 3);
}

TEST(LmxSort, AscendingForEveryCount) {
  std::mt19937 rng(11);
  for (size_t count = 0; count <= 40; ++count) {
    std::vector<int> v(count);
    // Values run from -5 to 4, so signed order is tested along with the ties.
    for (int& x : v) x = static_cast<int>(rng() % 10) - 5;  // many equal elements
    std::vector<int> expected = v;
    std::sort(expected.begin(), expected.end());
    lmxsrt(v.data(), v.size(), sizeof(int), CompareInts);
    EXPECT_EQ(v, expected) << count;
  }
}

// A heap sort does not keep equal elements in order, so the two app records may end up either way
// round. Keys are therefore checked by position and payloads only by their sum.
TEST(LmxSort, ContextReachesEveryComparisonOfOddSizedElements) {
  Record records[] = {{{'p', 'e', 'a'}, 1}, {{'a', 'p', 'p'}, 2}, {{'f', 'i', 'g'}, 3},
                      {{'a', 'p', 'p'}, 4}, {{'c', 'h', 'e'}, 5}};
  int calls = 0;
  lmxsrx(records, 5, sizeof(Record), CompareByKeyThenOrder, &calls);
  EXPECT_GT(calls, 0);
  const char* order[] = {"app", "app", "che", "fig", "pea"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::string(records[i].key, 3), order[i]);
  int payloadSum = 0;
  for (const Record& r : records) payloadSum += r.payload;
  EXPECT_EQ(payloadSum, 15);  // elements moved whole
}

TEST(LmxSort, CountsBelowTwoCallNothing) {
  int one = 5;
  int calls = 0;
  // A lambda without captures converts to a plain function pointer, so the counter has to travel
  // through the context.
  lmxsrx(&one, 1, sizeof one, [](void* c, const void*, const void*) {
    ++*static_cast<int*>(c);
    return 0;
  }, &calls);
  EXPECT_EQ(calls, 0);
}

// LMX_BANNER_SIZE includes the NUL. One byte less gives 0 and no partial banner.
TEST(LmxBanner, CopiedOnlyWhenItFits) {
  char buf[64];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(lmxver(buf, LMX_BANNER_SIZE - 1), 0);
  EXPECT_EQ(buf[0], '#');
  EXPECT_EQ(lmxver(buf, LMX_BANNER_SIZE), LMX_BANNER_SIZE);
  EXPECT_STREQ(buf, "QUARN Version 3.4.2.0.0 - Production");
  EXPECT_EQ(std::strlen(buf) + 1, static_cast<size_t>(LMX_BANNER_SIZE));
}

// The digits after the point number a + b - 1, but not below 0: 2 and 1 give two, as in 1.23e+03.
// For 10 and 10 the count is capped below 19.
TEST(LmxExponent, PrecisionFromTheDigitCounts) {
  const struct {
    double value;
    int a, b;
    const char* text;
  } cases[] = {
      {1.0 / 3.0, 10, 10, "3.33333333333333e-01"},
      {1234.5, 2, 1, "1.23e+03"},
      {-0.5, 1, 1, "-5.0e-01"},
      {2.0, 0, 0, "2e+00"},
      {2.0, -5, 1, "2e+00"},
  };
  for (const auto& c : cases) {
    char out[40];
    const int n = lmxd2e(out, sizeof out, c.value, c.a, c.b);
    EXPECT_EQ(std::string(out, n), c.text);
  }
}

// A number that does not fit returns 0 and leaves an empty string instead of a truncated text.
// With size 0 there is no byte even for the NUL.
TEST(LmxExponent, RefusesAnOutputTooSmall) {
  char out[8];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(lmxd2e(out, sizeof out, 1.0 / 3.0, 10, 10), 0);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(lmxd2e(out, 0, 1.0, 1, 1), 0);
}

}  // namespace
