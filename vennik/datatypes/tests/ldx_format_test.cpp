// Format models: compiled bytes, the errors of the compilers, compiled formats back to
// text, and the worst-case output length.
#include <gtest/gtest.h>

#include "ldx.h"
#include "ldx_fixture.h"

using namespace ldxtest;

namespace {

using Format = LdxTest;
using Bytes = std::vector<unsigned char>;

// A literal item of the given text.
Bytes lit(const std::string& s) {
  // A literal carries its length in the code byte itself and has no flag byte, unlike the other
  // elements.
  Bytes b{static_cast<unsigned char>(LDX_LITERAL + s.size())};
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// An element is a code byte and a flag byte, and code 0 ends the format. The case of the first two
// letters sets the flags: MOnth gives 0x18, Month 0x14, mONTH 0x10. Each fm switches bit 0x10 off
// or on again, and the end item shows its final state. sp and th in either order add 0x03, so
// Ddspth is 0x17. A bar and an empty literal produce no bytes.
TEST_F(Format, CompiledBytes) {
  const struct {
    const char* text;
    Bytes bytes;
  } cases[] = {
      {"DD-MON-YY", cat({{22, 0x18}, lit("-"), {31, 0x18}, lit("-"), {6, 0x18}, {0, 0x10}})},
      {"fmDay", {32, 0x04, 0, 0x00}},
      {"FMDAY FM MONTH", cat({{32, 0x08}, lit(" "), lit(" "), {30, 0x18}, {0, 0x10}})},
      {"Ddspth", {22, 0x17, 0, 0x10}},
      {"Month", {30, 0x14, 0, 0x10}},
      {"MOnth", {30, 0x18, 0, 0x10}},
      {"mONTH", {30, 0x10, 0, 0x10}},
      {"A.M.", {35, 0x18, 0, 0x10}},
      {"YYYY", {10, 0x18, 0, 0x10}},
      {"YY|YY", {6, 0x18, 6, 0x18, 0, 0x10}},
      {"hh12", {25, 0x10, 0, 0x10}},
      {"DD\"of\"MM", cat({{22, 0x18}, lit("of"), {17, 0x18}, {0, 0x10}})},
      {"DD \"of \"MM", cat({{22, 0x18}, lit(" "), lit("of "), {17, 0x18}, {0, 0x10}})},
      {"ddTHsp", {22, 0x13, 0, 0x10}},
      {"SY,YYY b.c.", cat({{13, 0x18}, lit(" "), {37, 0x10}, {0, 0x10}})},
      {"\"\"", {0, 0x10}},
      {"", {0, 0x10}},
  };
  for (const auto& c : cases) EXPECT_EQ(compile(c.text), c.bytes) << c.text;
}

// Input formats are held to stricter rules: elements that repeat or contradict each other, and
// those that cannot be read back into a date such as IW, are errors, while the same texts compile
// for output. FX may be repeated. The longest literal is 210 characters.
TEST_F(Format, CompileErrors) {
  const std::string long_literal = "\"" + std::string(211, 'x') + "\"";
  const struct {
    std::string text;
    bool input;
    int32_t error;
  } cases[] = {
      {long_literal, false, LDXE_LITLONG},
      {"\"" + std::string(210, 'x') + "\"", false, 0},
      {"DAYTH", false, LDXE_BADELEM},
      {"DD-MM-DD", true, LDXE_TWICE},
      {"DDD-J", true, 1811},
      {"YYYY-YY", true, 1812},
      {"HH HH24", true, 1813},
      {"AM A.M.", true, 1814},
      {"AD A.D.", true, 1815},
      {"MON MM", true, 1816},
      {"DAY D", true, 1817},
      {"HH24 AM", true, 1818},
      {"SYYYY BC", true, 1819},
      {"IW", true, LDXE_NOINPUT},
      {"CC", true, LDXE_NOINPUT},
      {"Q-Q", true, LDXE_NOINPUT},
      {"FX DD FX", true, 0},
      {"DD-MM-DD", false, 0},
      {"DDD-J", false, 0},
      {"HH24 AM", false, 0},
      {"IW", false, 0},
      {"1DD", false, LDXE_BADELEM},
      {"GG", false, LDXE_BADELEM},
      {"K", false, LDXE_BADELEM},
      {"DD-MONX", false, LDXE_BADELEM},
      {"Z", false, LDXE_BADELEM},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of([&] { compile(c.text, c.input); }), c.error) << c.text;
}

// DD-MON-YY needs 12 bytes: three elements of 2, two one-character literals of 2, and the end item
// of 2. A size of 11 lacks just the last byte and must still fail.
TEST_F(Format, FullOutputRaises1801) {
  const std::string text = "DD-MON-YY";
  for (uint8_t size : {0, 1, 2, 3, 5, 11}) {
    unsigned char buf[16];
    EXPECT_EQ(error_of([&] {
                ldxsto(&ctx_, reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<uint8_t>(text.size()), buf, size);
              }),
              LDXE_FULL)
        << int(size);
  }
  unsigned char buf[12];
  EXPECT_EQ(ldxsto(&ctx_, reinterpret_cast<const unsigned char*>(text.data()),
                   static_cast<uint8_t>(text.size()), buf, 12),
            12u);
}

// The text that comes back is equivalent but not identical. Neighbouring literals merge, quotes
// vanish around plain punctuation, and spellings that share a code return as one of them, so hh12
// becomes hh and P.M. becomes A.M.
TEST_F(Format, CompiledFormatBackToText) {
  const struct {
    const char* text;
    const char* back;
  } cases[] = {
      {"fmDD \"de \"Month", "fmDD \"de \"Month"},
      {"DD-MON-YY", "DD-MON-YY"},
      {"hh12:mi A.M.", "hh:mi A.M."},
      {"Ddspth \"of\" fmMonth", "Ddspth \"of \"fmMonth"},
      {"YYYY\"-\"MM", "YYYY-MM"},
      {"DD\"a\"\"b\"MM", "DD\"ab\"MM"},
      {"fmDD fmMM", "fmDD fmMM"},
      {"P.M.", "A.M."},
  };
  for (const auto& c : cases) {
    const Bytes fmt = compile(c.text);
    char out[64];
    const uint32_t n = ldxifs(&ctx_, fmt.data(), out, sizeof out);
    EXPECT_EQ(std::string(out, n), c.back) << c.text;
    EXPECT_EQ(out[n], '\0');
  }
  const Bytes fmt = compile("DD-MON-YY");
  char out[16];
  // The returned length leaves out the closing NUL. This text has 9 characters, a size of 10 is
  // refused and 11 is accepted, so a caller must allow two bytes beyond the text.
  EXPECT_EQ(error_of([&] { ldxifs(&ctx_, fmt.data(), out, 10); }), LDXE_FULL);
  EXPECT_EQ(ldxifs(&ctx_, fmt.data(), out, 11), 9u);
}

// Names count at their longest, 9 for both a month and a weekday, and a th suffix adds 2. "Day,
// DDth" is therefore two literal characters, 9 and 4.
TEST_F(Format, WorstCaseLengths) {
  const struct {
    const char* text;
    uint32_t size;
  } cases[] = {
      {"DD-MON-YY", 9},        {"DD-MONTH-YYYY", 17}, {"Day, DDth", 2 + 9 + 4},
      {"YEAR", 42},            {"SYEAR", 43},         {"Ddsp", 12},
      {"J", 7},                {"Jsp", 78},           {"E EE", 15 + 1 + 14},
      {"\"at \"HH24:MI", 8},
  };
  for (const auto& c : cases) {
    const Bytes fmt = compile(c.text);
    EXPECT_EQ(ldxmxsz(&ctx_, fmt.data()), c.size) << c.text;
  }
  EXPECT_EQ(ldxmxsz(&ctx_, nullptr), 9u) << "the default format DD-MON-YY";
}

// The longest keyword that begins the text wins, so YYY- gives yyy and not y or yy. No match
// returns null, which the lambda turns into an empty string.
TEST_F(Format, LongestKeywordMatch) {
  const auto match = [&](const char* text) -> std::string {
    const ldxkeyword* k = ldxmfn(&ctx_, reinterpret_cast<const unsigned char*>(text),
                                 static_cast<uint32_t>(std::strlen(text)), ldxfda);
    return k != nullptr ? std::string(k->ldxkname, k->ldxklen) : "";
  };
  EXPECT_EQ(match("yyyy"), "yyyy");
  EXPECT_EQ(match("YYY-"), "yyy");
  EXPECT_EQ(match("yy|yy"), "yy");
  EXPECT_EQ(match("hh24"), "hh24");
  EXPECT_EQ(match("sy,yyy"), "sy,yyy");
  EXPECT_EQ(match("xyz"), "");
}

TEST_F(Format, TablesAgreeWithEachOther) {
  for (int letter = 0; letter < 26; ++letter) {
    if (ldxfdi[letter] == 0x7fff) continue;
    EXPECT_EQ(ldxfda[ldxfdi[letter]].ldxkname[0], 'a' + letter);
    if (ldxfdi[letter] > 0) {
      // The entry just before must start with a smaller letter, which shows that ldxfdi points at
      // the first keyword of its letter. 0x7fff marks a letter that has none.
      EXPECT_LT(ldxfda[ldxfdi[letter] - 1].ldxkname[0], 'a' + letter);
    }
  }
  // ldxfda and ldxfde hold the same keywords in the same order, so one index from ldxfdci has to
  // serve both. Reordering one table means reordering the other and rebuilding the indexes.
  for (int code = 1; code <= LDX_EE; ++code) {
    ASSERT_GE(ldxfdci[code], 0) << code;
    EXPECT_EQ(ldxfda[ldxfdci[code]].ldxkval, code);
    EXPECT_EQ(ldxfde[ldxfdci[code]].ldxkval, code);
    EXPECT_EQ(ldxfde[ldxfdci[code]].ldxklen, ldxfda[ldxfdci[code]].ldxklen);
  }
  EXPECT_EQ(ldxfda[49].ldxklen, 0);
  EXPECT_EQ(sizeof(ldxkeyword), 12u);
  EXPECT_EQ(std::string(ldxfde[6].ldxkname, 2), "\x83\x83") << "cc in EBCDIC";
}

}  // namespace
