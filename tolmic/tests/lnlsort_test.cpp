// Sort keys and linguistic comparison: byte order without weights, each nation's letter
// order with them, skipped characters, and keys that sort as the comparison does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lnl.h"

namespace {

lnlhdl handle(const char* text) {
  lnlhdl hdl;
  lnlparse(text, &hdl);
  return hdl;
}

int sign(int v) { return (v > 0) - (v < 0); }

std::string key_of(const std::string& text, const lnlhdl& hdl, std::size_t size = 256) {
  std::string key(size, '\xff');
  std::size_t unused = 12345;
  const std::size_t n = lnlsortkey(key.data(), size, text.data(), text.size(), &unused, &hdl);
  key.resize(n);
  return key;
}

TEST(LinguisticComparison, EachSetSortsInItsNationsOrder) {
  const struct {
    const char* handle;
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      // Without weights: bytes.
      {"AMERICAN", "B", "a", -1},
      {"AMERICAN", "abc", "abc", 0},
      {"AMERICAN", "ab", "abc", -1},
      {"AMERICAN", "\xe9", "f", 1},
      // Weights: case and accents are secondary, letters primary.
      {".WE8ISO8859P1", "a", "B", -1},
      {".WE8ISO8859P1", "\xe9", "f", -1},     // é before f
      {".WE8ISO8859P1", "e", "\xe9", -1},     // e before é, by the secondary weights
      {".WE8ISO8859P1", "a", "A", -1},
      {".WE8ISO8859P1", "\xe9t\xe9", "\xe9t\xe9", 0},
      {".WE8ISO8859P1", "\xf6", "z", -1},     // ö with o
      {".WE8ISO8859P1", "1", "a", -1},
      {".WE8ISO8859P1", "a-b", "ab", -1},     // "-" weighs, "\x01" not
      {".WE8ISO8859P1", "a\x01" "b", "ab", 0},
      {".WE8ISO8859P1", "a\xad" "b", "ab", 0},  // the soft hyphen is skipped
      {".WE8DEC", "\xe9", "f", -1},
      {".WE8EBCDIC37", "\xc1", "\xf1", 1},    // A after 1, though below it as a byte
      // Nations' letters after z.
      {".S8ISO8859P1", "\xf6", "z", 1},
      {".S8ISO8859P1", "\xe5", "\xe4", -1},   // å ä ö
      {".S8ISO8859P1", "\xe4", "\xf6", -1},
      {".DK8ISO8859P1", "\xe6", "\xf8", -1},  // æ ø å
      {".DK8ISO8859P1", "\xf8", "\xe5", -1},
      {".DK8ISO8859P1", "\xe4", "\xe6" "b", -1},  // ä as æ
      {".S7DEC", "\x7c", "z", 1},             // ö
      {".E7DEC", "\x7c", "o", -1},            // ñ between n and o
      {".E7DEC", "\x7c", "nz", 1},
      {".TR8ISO8859P9", "h", "\xfd", -1},     // h ı i
      {".TR8ISO8859P9", "\xfd", "i", -1},
      {".TR8ISO8859P9", "I", "i", -1},        // I is the capital of ı
      {".TR8ISO8859P9", "\xe7", "d", -1},     // ç after c
      {".TR8ISO8859P9", "c", "\xe7", -1},
      {".PL8ISO8859P2", "lz", "\xb3", -1},    // ł between l and m
      {".PL8ISO8859P2", "\xb3", "m", -1},
      {".EE8ISO8859P2", "lz", "\xb3", 1},     // without Polish order: ł as l
      {".CS8ISO8859P2", "\xe8", "d", -1},     // č between c and d
      {".CS8ISO8859P2", "cz", "\xe8", -1},
      {".HU8ISO8859P2", "\xf5", "\xf6" "z", -1},  // ő with ö, after o
      {".HU8ISO8859P2", "oz", "\xf6", -1},
      {".IS8ISO8859P1", "az", "\xe1", -1},    // á after a
      {".CL8ISO8859P5", "\xd0", "\xd1", -1},  // а б
      {".CL8ISO8859P5", "\xd5", "\xf1", -1},  // е ё, both before ж
      {".CL8ISO8859P5", "\xf1", "\xd6", -1},
      {".EL8ISO8859P7", "\xe1", "\xe2", -1},  // α β
      {".EL8ISO8859P7", "\xdc", "\xe2", -1},  // ά with α
  };
  for (const auto& c : cases) {
    const lnlhdl hdl = handle(c.handle);
    EXPECT_EQ(sign(lnlcomp(c.a, c.b, &hdl)), c.order) << c.handle << " " << c.a << " " << c.b;
    EXPECT_EQ(sign(lnlcomp(c.b, c.a, &hdl)), -c.order) << c.handle << " " << c.b;
    EXPECT_EQ(sign(lnlncomp(c.a, c.b, 64, &hdl)), c.order) << c.handle << " " << c.a;
  }
}

TEST(LinguisticComparison, CountedAndCaseBlindForms) {
  const lnlhdl ascii = handle(nullptr);
  const lnlhdl latin1 = handle(".WE8ISO8859P1");
  EXPECT_EQ(lnlncomp("abcX", "abcY", 3, &ascii), 0);
  EXPECT_LT(lnlncomp("abcX", "abcY", 4, &ascii), 0);
  EXPECT_EQ(lnlncomp("abcX", "abcY", 3, &latin1), 0);
  EXPECT_LT(lnlncomp("abcX", "abcY", 4, &latin1), 0);
  EXPECT_EQ(lnlncomp("ab", "abc", 2, &latin1), 0);
  EXPECT_EQ(lnlcomp("ab", "ab", nullptr), 0);
  EXPECT_LT(lnlcomp("B", "a", nullptr), 0);

  const lnlcset* set = lnlcsfind("WE8ISO8859P1", 12);
  EXPECT_EQ(lnlcompci("\xc9" "COLE", "\xe9" "cole", set), 0);
  EXPECT_LT(lnlcompci("ecole", "\xe9" "cole", set), 0);  // accents still count
  EXPECT_EQ(lnlcompci("Orchard", "ORCHARD", lnlcsfind("US7ASCII", 8)), 0);
  EXPECT_LT(lnlcompci("apple", "PEAR", nullptr), 0);
  EXPECT_EQ(lnlhcompci("TREES", "trees", &latin1), 0);
  EXPECT_NE(lnlhcompci("TREES", "tree", &ascii), 0);
}

// Ordering words by their keys' bytes gives the comparison's order, in every kind of set.
TEST(SortKeys, KeysSortAsTheComparisonDoes) {
  const std::vector<std::string> words = {
      "", "a", "A", "ab", "a-b", "aB", "b", "\xe9", "e", "E", "f", "z", "\xf6", "\xe5",
      "\xe4", "\x7c", "1", " ", "abc", "ab\x01", "\xfd", "i", "I", "\xdd"};
  for (const char* set : {"AMERICAN", ".WE8ISO8859P1", ".S8ISO8859P1", ".D7DEC",
                          ".TR8ISO8859P9", ".WE8EBCDIC37", ".RU8PC855"}) {
    const lnlhdl hdl = handle(set);
    for (const std::string& a : words)
      for (const std::string& b : words) {
        const std::string ka = key_of(a, hdl), kb = key_of(b, hdl);
        EXPECT_EQ(sign(ka.compare(kb)), sign(lnlcomp(a.c_str(), b.c_str(), &hdl)))
            << set << " [" << a << "] [" << b << "]";
      }
  }
}

TEST(SortKeys, TheSizeBoundsTheInputTaken) {
  const struct {
    const char* handle;
    const char* in;
    std::size_t size;
    std::size_t written;
    std::size_t unused;
  } cases[] = {
      {"AMERICAN", "abcdef", 0, 0, 6},
      {"AMERICAN", "abcdef", 4, 4, 3},   // "abc" and the NUL
      {"AMERICAN", "abc", 10, 4, 0},
      {".WE8ISO8859P1", "abcdef", 6, 6, 4},  // two primaries, NUL, two secondaries, NUL
      {".WE8ISO8859P1", "abcdef", 7, 6, 4},
      {".WE8ISO8859P1", "abcdef", 2, 2, 6},
      {".WE8ISO8859P1", "abcdef", 1, 1, 6},
      {".WE8ISO8859P1", "a\x01" "b", 20, 6, 0},  // the skipped byte is taken, not written
      {".D7DEC", "ab\x01" "cd", 4, 3, 2},    // primaries alone: a, b and the NUL
      {".D7DEC", "abc", 10, 4, 0},
  };
  for (const auto& c : cases) {
    const lnlhdl hdl = handle(c.handle);
    unsigned char key[32];
    std::memset(key, 0xEE, sizeof key);
    std::size_t unused = 99;
    EXPECT_EQ(lnlsortkey(key, c.size, c.in, std::strlen(c.in), &unused, &hdl), c.written)
        << c.handle << " " << c.size;
    EXPECT_EQ(unused, c.unused) << c.handle << " " << c.size;
    EXPECT_EQ(key[c.size], 0xEE) << "wrote past the size";
    if (c.written > 0) {
      EXPECT_EQ(key[c.written - 1], 0) << "the key ends with a NUL";
    }
  }
  // The unweighted key is the bytes themselves.
  const lnlhdl ascii = handle(nullptr);
  EXPECT_EQ(key_of("Tree", ascii), std::string("Tree", 5));
}

}  // namespace
