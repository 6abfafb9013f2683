// The counted-string, C-string, bit-vector and name-table helpers.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "lcbv.h"
#include "lcm.h"
#include "lcs.h"
#include "lctb.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The locale belongs to the whole process, so it is set again before each test and not left to
// whatever ran earlier.
class Lc : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }
};

// Lengths are passed explicitly, so the cases need no terminator and may hold any byte.
int cpp(const std::string& a, const std::string& b) {
  return lcmcpp(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                static_cast<uint32_t>(b.size()));
}

// The size of the expected result is the 1-based position of the first difference, and its sign
// the order, with the shorter string read as if padded with blanks. "AB" against "AB\t" gives 3
// because a blank sorts above a tab; a trailing \x01 sorts below one.
TEST_F(Lc, BlankPaddedCompare) {
  const struct {
    std::string a, b;
    int want;
  } cases[] = {
      {"AB", "AB   ", 0}, {"AB", "ABC", -3},  {"ABC", "AB", 3},  {"AB", "AB\t", 3},
      {"AB\t", "AB", -3}, {"AB", "AB  x", -5}, {"ABD", "ABC", 3}, {"AAA", "AB", -2},
      {"", "", 0},        {"", "  ", 0},       {"AB  \x01", "AB", -5},
  };
  for (const auto& c : cases) EXPECT_EQ(cpp(c.a, c.b), c.want) << c.a << "|" << c.b;
}

TEST_F(Lc, CaseFoldingCompare) {
  EXPECT_LT(lcmlcomp("abc", "ABD", 3), 0);
  // The count stops the comparison before the third letters, the only ones that differ.
  EXPECT_EQ(lcmlcomp("abc", "ABD", 2), 0);
  EXPECT_EQ(lcmlcomp("a\0b", "A\0B", 3), 0);  // NULs are compared too
  EXPECT_EQ(lcmlcomp("x", "y", 0), 0);
  EXPECT_EQ(lcslcomp("Hello", "hELLO"), 0);
  EXPECT_LT(lcslcomp("abc", "ABCD"), 0);
  EXPECT_GT(lcslcomp("b", "A"), 0);
}

TEST_F(Lc, EveryByteThroughTheEbcdicTableAndBack) {
  Bytes all(256), there(256), back(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
  lcma2e(there.data(), all.data(), 256);
  lcme2a(back.data(), there.data(), 256);
  // Getting all 256 bytes back also proves that no two of them share a code in the table.
  EXPECT_EQ(back, all);
  // Rows of the table: digits, letters, and the one departure from the usual code page.
  EXPECT_EQ(there['0'], 0xF0);
  EXPECT_EQ(there['A'], 0xC1);
  EXPECT_EQ(there['a'], 0x81);
  EXPECT_EQ(there[' '], 0x40);
  EXPECT_EQ(there[0x7C], 0x6A);
  EXPECT_EQ(there[0xFF], 0xFF);
  // Converting a buffer onto itself shifted by one.
  unsigned char buf[6] = {'A', 'B', 'C', 'D', 'E', 0};
  // The destination overlaps the source one byte higher, so a plain forward loop would convert its
  // own output again.
  lcma2e(buf + 1, buf, 5);
  EXPECT_EQ(Bytes(buf + 1, buf + 6), (Bytes{0xC1, 0xC2, 0xC3, 0xC4, 0xC5}));
}

TEST_F(Lc, CaseChanges) {
  unsigned char out[8];
  lcmlo(out, reinterpret_cast<const unsigned char*>("AbC-1"), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), "abc-1");
  lcmup(out, reinterpret_cast<const unsigned char*>("AbC-1"), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), "ABC-1");
  char s[32];
  // A letter is raised when no letter stands before it, so the n after 2 and the t after the
  // hyphen change too. Other letters keep their case, as in WORLD.
  EXPECT_STREQ(lcscp(s, "hello wORLD 2nd-try"), "Hello WORLD 2Nd-Try");
  EXPECT_STREQ(lcslo(s, "MiXeD 9"), "mixed 9");
  EXPECT_STREQ(lcsup(s, "MiXeD 9"), "MIXED 9");
  // The limit of 4 counts the terminator, which leaves room for three letters.
  EXPECT_STREQ(lcsup_n(s, 4, "abcdef"), "ABC");
}

TEST_F(Lc, SearchAndReplace) {
  EXPECT_EQ(lcmsub("hello", 5, "ll", 2), 2u);
  EXPECT_EQ(lcmsub("hello", 5, "", 0), 0u);
  // Without a match the result is the length of the searched text, 5 here. In the next case "lo"
  // matches at the end but the pattern runs past it.
  EXPECT_EQ(lcmsub("hello", 5, "hello!", 6), 5u);
  EXPECT_EQ(lcmsub("hello", 5, "lo!", 3), 5u);

  char out[16];
  // Starts at a value no call should leave, so the 0 below must have been written.
  uint32_t left = 99;
  uint32_t n = lcmcpr(out, sizeof out, "a%b%c", 5, "%", 1, "<>", 2, &left);
  EXPECT_EQ(std::string(out, n), "a<>b<>c");
  EXPECT_EQ(left, 0u);
  n = lcmcpr(out, 4, "a%b%c", 5, "%", 1, "<>", 2, &left);  // the second <> does not fit
  EXPECT_EQ(std::string(out, n), "a<>b");
  // Counts the source bytes not consumed: "%c" remains, since a<>b fills all 4 bytes.
  EXPECT_EQ(left, 2u);
  n = lcmcpr(out, 3, "abcdef", 6, "", 0, "x", 1, &left);
  EXPECT_EQ(std::string(out, n), "abc");
  EXPECT_EQ(left, 3u);

  char buf[12] = "x-y-z";
  unsigned char* stop = reinterpret_cast<unsigned char*>(buf);
  EXPECT_EQ(lcmrep(buf, 5, sizeof buf, "-", 1, "--", 2, &stop), 7u);
  EXPECT_EQ(std::string(buf, 7), "x--y--z");
  // A null stop reports that every occurrence was replaced.
  EXPECT_EQ(stop, nullptr);
  char tight[6] = "x-y-z";
  EXPECT_EQ(lcmrep(tight, 5, 6, "-", 1, "--", 2, &stop), 6u);
  EXPECT_EQ(std::string(tight, 6), "x--y-z");
  // One replacement uses the only spare byte, so stop points at the second hyphen, at offset 4 of
  // the changed text, and the rest stays as it was.
  EXPECT_EQ(stop, reinterpret_cast<unsigned char*>(tight + 4));
}

// The spare byte gives even an empty input a buffer of one byte; the returned length then sets the
// size of the result.
std::string compress(const std::string& in) {
  std::string out(in.size() + 1, '\0');
  out.resize(lcmcps(out.data(), in.data(), static_cast<uint32_t>(in.size())));
  return out;
}

std::string expand(const std::string& in) {
  std::string out(LCM_EXPAND_MAX, '\0');
  out.resize(lcmrtb(out.data(), in.data(), static_cast<uint32_t>(in.size())));
  return out;
}

// Tab stops are 8 columns apart, and blanks at the end are dropped. In the "ab\n" case, six blanks
// counted from the line end stop short of column 8 and stay; counted from the start of the string,
// they would have reached a stop.
TEST_F(Lc, TabsAndSpaces) {
  const struct {
    std::string in, out;
  } cases[] = {
      {std::string(16, ' ') + "x", "\t\tx"},
      {" x", " x"},
      {"abcdef  x", "abcdef\tx"},
      {"abcdefg x", "abcdefg x"},  // a single space before a stop stays
      {"ab\n      x", "ab\n      x"},
      {"x   ", "x"},
      {"    ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(compress(c.in), c.out) << '"' << c.in << '"';
  EXPECT_EQ(expand("a\tb"), "a       b");
  EXPECT_EQ(expand("\tx"), "        x");
  // The five bytes before the tab, line end included, leave three blanks to column 8.
  EXPECT_EQ(expand("abc\nd\te"), "abc\nd   e");  // line ends do not reset the column
  // Output stops at LCM_EXPAND_MAX, the size of the buffer expand() provides.
  EXPECT_EQ(expand(std::string(1000, '\t')).size(), static_cast<size_t>(LCM_EXPAND_MAX));
}

TEST_F(Lc, AppendConcatenateAndPad) {
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  char* cursor = buf;
  // The end pointer bounds the text and its NUL together, so only c of "cde" fits. The cursor is
  // left on the NUL, where a later call goes on.
  char* at = lcsap(&cursor, buf + 4, "ab", "cde", nullptr);
  EXPECT_EQ(std::string(buf, 4), std::string("abc\0", 4));
  EXPECT_EQ(at, buf + 3);
  EXPECT_EQ(cursor, buf + 3);
  // The fill byte just past the limit must survive.
  EXPECT_EQ(buf[4], '#');
  cursor = buf;
  lcsap(&cursor, buf + 8, "ab", nullptr);
  lcsap(&cursor, buf + 8, "cd", nullptr);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(cursor, buf + 4);

  char out[16];
  // An empty string adds nothing and does not end the list; only the null pointer does.
  EXPECT_EQ(lcscpn(out, "ab", "", "cd", nullptr), out + 4);
  EXPECT_STREQ(out, "abcd");
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(lcscpn_n(out, 4, "ab", "cd", nullptr), out + 3);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(out[4], '#');

  EXPECT_STREQ(lcspd(out, "ab", 4, '.'), "ab..");
  EXPECT_STREQ(lcspd(out, "ab", 1, '.'), "ab");
  // Right justification cuts text that is wider than the field, whereas the padding above leaves
  // it whole.
  EXPECT_STREQ(lcsrj(out, "abcdef", 4, '.'), "abcd");
  EXPECT_STREQ(lcsrj(out, "ab", 4, '.'), "..ab");
  EXPECT_STREQ(lcspd_n(out, 3, "ab", 6, '.'), "ab");
  // The limit of 3 overrides the width of 6: two characters and the NUL fill it, so no padding
  // appears in front.
  EXPECT_STREQ(lcsrj_n(out, 3, "ab", 6, '.'), "ab");
}

TEST_F(Lc, BitVectors) {
  const unsigned char flags[10] = {1, 0, 1, 1, 0, 0, 0, 1, 0, 1};
  lcbvbits bits[2] = {0x00, 0xFF};
  lcbvpk(bits, flags, 10, 0x01);
  // The first flag goes to the lowest bit: flags 0, 2, 3 and 7 give 1 + 4 + 8 + 128 = 0x8D.
  EXPECT_EQ(bits[0], 0x8D);
  EXPECT_EQ(bits[1], 0xFE);  // the upper 6 bits of the partial byte keep their value
  unsigned char out[10];
  // Bits outside the mask are preset, so the check below shows that unpacking changes only the
  // masked bit.
  std::memset(out, 0xF0, sizeof out);
  lcbvu(out, bits, 10, 0x01);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], 0xF0 | flags[i]) << i;

  const lcbvbits src[3] = {0xB4, 0x5A, 0x0F};
  lcbvbits copy[2] = {};
  // The low half of the first result byte is B, the high half of 0xB4, and its high half is A, the
  // low half of 0x5A. The second byte is filled up with F from src[2].
  lcbvcp(copy, src, 4, 12);  // bits 4..15 of src, then the bits that follow
  EXPECT_EQ(copy[0], 0xAB);
  EXPECT_EQ(copy[1], 0xF5);
  lcbvcp(copy, src, 8, 9);
  EXPECT_EQ(copy[0], 0x5A);
  EXPECT_EQ(copy[1], 0x0F);

  const lcbvbits a[2] = {0xF0, 0x01}, b[2] = {0x3C, 0x03};
  lcbvbits r[2];
  // Returns the bytes handled, and 9 bits take 2. The whole last byte is combined, so bit 1 of
  // b[1] shows up although it lies past the count.
  EXPECT_EQ(lcbvo(r, a, b, 9), 2u);
  EXPECT_EQ(r[0], 0xFC);
  EXPECT_EQ(r[1], 0x03);
  EXPECT_EQ(lcbvx(r, a, b, 8), 1u);
  EXPECT_EQ(r[0], 0xCC);
}

TEST_F(Lc, NameTables) {
  // Each table is sorted the way its lookups compare: by byte value capitals precede "delta",
  // while with case folded it comes before "GAMMA". The last argument of lctbval selects folding.
  const lctbpair byte_order[] = {{"ALPHA", 1}, {"Beta", 2}, {"GAMMA", 3}, {"delta", 4}};
  for (const auto& p : byte_order) EXPECT_EQ(lctbval(byte_order, 4, p.name, 0), p.value);
  EXPECT_EQ(lctbval(byte_order, 4, "beta", 0), 0);
  const lctbpair folded[] = {{"ALPHA", 1}, {"Beta", 2}, {"delta", 4}, {"GAMMA", 3}};
  EXPECT_EQ(lctbval(folded, 4, "beta", 1), 2);
  EXPECT_EQ(lctbval(folded, 4, "Gamma", 1), 3);
  // An unknown name gives 0, so these tables use only nonzero values.
  EXPECT_EQ(lctbval(folded, 4, "epsilon", 1), 0);
  EXPECT_STREQ(lctbnam(byte_order, 4, 3), "GAMMA");
  EXPECT_EQ(lctbnam(byte_order, 4, 9), nullptr);
  lcunoop();
}

}  // namespace
