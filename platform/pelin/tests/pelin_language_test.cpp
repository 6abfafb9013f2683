// Set-up, the items of AMERICAN, item matching and the string operations.
#include "pelin.h"

#include "pelin_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using LanguageTest = PelinSession;

// The item numbers are written out rather than taken from the header's names, so a table whose
// entries had shifted by one shows up here as a wrong text. The rows take both ends of the name
// blocks, such as 0 and 6 for the days and 26 and 37 for the short months.
TEST_F(LanguageTest, TextItemsOfAmerican) {
  const struct {
    unsigned item;
    const char* text;
  } cases[] = {
      {0, "SUNDAY"},   {1, "MONDAY"},     {6, "SATURDAY"}, {7, "SUN"},  {13, "SAT"},
      {14, "JANUARY"}, {22, "SEPTEMBER"}, {25, "DECEMBER"}, {26, "JAN"}, {37, "DEC"},
      {38, "YES"},     {39, "NO"},        {40, "AM"},       {41, "PM"},  {42, "AD"},
      {43, "BC"},      {53, "USD"},       {61, "US"},       {65, "."},   {69, "$"},
      {76, "DD-MON-YY"},
  };
  for (const auto& c : cases) {
    char buf[32];
    // The status is set to -1 before each call, so the LXS_OK expected below must have been stored
    // by this call and not left over from an earlier one.
    glo_->lxglostat = -1;
    const size_t len = lxhlinfo(hnd_, c.item, buf, sizeof buf, glo_);
    EXPECT_STREQ(buf, c.text) << "item " << c.item;
    EXPECT_EQ(len, std::strlen(c.text)) << "item " << c.item;
    EXPECT_EQ(glo_->lxglostat, LXS_OK) << "item " << c.item;
  }
}

TEST_F(LanguageTest, ItemWithoutTextIsEmptyWithStatus) {
  // 44 and 60 are gaps between items that do have texts, 77 follows the last item tested above,
  // and 500 is far beyond it. Gaps and numbers past the end must give the same answer.
  for (unsigned item : {44u, 60u, 77u, 500u}) {
    char buf[8] = "junk";
    EXPECT_EQ(lxhlinfo(hnd_, item, buf, sizeof buf, glo_), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(glo_->lxglostat, LXS_NOITEM) << "item " << item;
  }
}

// Four bytes hold three letters and the NUL, so JANUARY becomes "JAN". The result counts the 3
// bytes stored, not the 7 of the whole text, which leaves the status as the sign that something
// was cut.
TEST_F(LanguageTest, ItemCutToBufferKeepsTerminator) {
  char buf[4];
  EXPECT_EQ(lxhlinfo(hnd_, LXI_MONTH0, buf, sizeof buf, glo_), 3u);
  EXPECT_STREQ(buf, "JAN");
  EXPECT_EQ(glo_->lxglostat, LXS_BUFFULL);
}

// Seven letters and the NUL fill the 8 bytes exactly, so this is the smallest buffer that takes
// the text whole.
TEST_F(LanguageTest, ItemThatJustFitsIsWholeAndNoRoomIsFull) {
  char buf[8];
  EXPECT_EQ(lxhlinfo(hnd_, LXI_MONTH0, buf, sizeof buf, glo_), 7u);
  EXPECT_STREQ(buf, "JANUARY");
  EXPECT_EQ(glo_->lxglostat, LXS_OK);
  // With size 0 there is no room even for a NUL. The status has to be LXS_BUFFULL and not
  // LXS_NOITEM, because the item exists.
  EXPECT_EQ(lxhlinfo(hnd_, LXI_MONTH0, buf, 0, glo_), 0u);
  EXPECT_EQ(glo_->lxglostat, LXS_BUFFULL);
}

TEST_F(LanguageTest, AnAsciiSetNeedsEachOfTheTenDigits) {
  unsigned char classes[256];
  std::memcpy(classes, hnd_->lxhndcls, sizeof classes);
  // The struct copy shares whatever the original points to. Only its class table is replaced by
  // the local array, so clearing bits below leaves the session's own table as it was.
  lxhnd copy = *hnd_;
  copy.lxhndcls = classes;
  EXPECT_EQ(lxhasci(&copy, glo_), 1);
  for (unsigned char digit : {'0', '7', '8', '9'}) {
    classes[digit] &= static_cast<unsigned char>(~LXC_DIGIT);
    EXPECT_EQ(lxhasci(&copy, glo_), 0) << digit;
    // The bit is put back before the next pass, so each failure comes from one missing digit
    // alone. Without this the later digits would prove nothing.
    classes[digit] |= LXC_DIGIT;
  }
}

// The two long lengths are those of SEPTEMBER and WEDNESDAY. Since 0 is a proper value for
// LXI_FIRSTDAY, failure is reported as -1.
TEST_F(LanguageTest, NumericItems) {
  const struct {
    unsigned item;
    int32_t value;
  } cases[] = {{LXI_LONGMONTH, 9}, {LXI_LONGSMONTH, 3}, {LXI_LONGDAY, 9},
               {LXI_LONGSDAY, 3},  {LXI_FIRSTDAY, 0}};
  for (const auto& c : cases) EXPECT_EQ(lxhlnum(hnd_, c.item, glo_), c.value) << c.item;
  EXPECT_EQ(lxhlnum(hnd_, 98, glo_), -1);
  EXPECT_EQ(glo_->lxglostat, LXS_NOITEM);
  // Item 0 exists but holds a text, SUNDAY, so asking for it as a number fails just as the unknown
  // item 98 does.
  EXPECT_EQ(lxhlnum(hnd_, 0, glo_), -1);
}

// The stored maximum lengths are separate data from the names, so they are worked out again here
// by walking each block of names. A changed name without its changed length would fail.
TEST_F(LanguageTest, LongestNamesAgreeWithTheNames) {
  const struct {
    unsigned first, last, longest;
  } ranges[] = {{14, 25, LXI_LONGMONTH}, {26, 37, LXI_LONGSMONTH}, {0, 6, LXI_LONGDAY},
                {7, 13, LXI_LONGSDAY}};
  for (const auto& r : ranges) {
    size_t most = 0;
    for (unsigned item = r.first; item <= r.last; ++item) {
      char buf[32];
      most = std::max(most, lxhlinfo(hnd_, item, buf, sizeof buf, glo_));
    }
    EXPECT_EQ(static_cast<int32_t>(most), lxhlnum(hnd_, r.longest, glo_)) << r.longest;
  }
}

// The result is the item's own number, not its place in the range: "MON" searched in 7 to 13 gives
// 8, not 1. The text must match an item over its whole length, unlike lxhlmatch, which accepts
// text after the item.
TEST_F(LanguageTest, FindMatchesWithoutRegardToCaseWithinTheRange) {
  const struct {
    const char* text;
    unsigned first, last, expected;
  } cases[] = {
      {"monday", 0, 6, 1},
      {"yes", LXI_YES, LXI_NO, LXI_YES},
      {"No", LXI_YES, LXI_NO, LXI_NO},
      {"ye", LXI_YES, LXI_NO, LXHLFIND_NOMATCH},   // a prefix is no match
      {"yess", LXI_YES, LXI_NO, LXHLFIND_NOMATCH},
      {"MON", 0, 6, LXHLFIND_NOMATCH},             // the abbreviation lies outside 0-6
      {"MON", 7, 13, 8},
      {"dec", 26, 37, 37},
      {"monday", 6, 0, LXHLFIND_NOMATCH},           // empty range
      {"", 0, 6, LXHLFIND_NOMATCH},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lxhlfind(hnd_, c.text, std::strlen(c.text), c.first, c.last, glo_), c.expected)
        << c.text << " in " << c.first << ".." << c.last;
  }
}

TEST_F(LanguageTest, HandleCarriesCharacterSetAndCurrency) {
  EXPECT_EQ(lxhcsn(hnd_, glo_), LX_US7ASCII_ID);
  // A null handle yields 0 on the next line, so the real identifier must differ from 0 or the two
  // cases could not be told apart.
  EXPECT_NE(LX_US7ASCII_ID, 0);
  EXPECT_EQ(lxhcsn(nullptr, glo_), 0);
  EXPECT_STREQ(hnd_->lxhndcur, "$");
  // The classes are compared for equality, not tested as single bits, so a character that also
  // carried a second class bit would fail. '$' belongs to no class at all.
  EXPECT_EQ(hnd_->lxhndcls['Q'], LXC_UPPER);
  EXPECT_EQ(hnd_->lxhndcls['q'], LXC_LOWER);
  EXPECT_EQ(hnd_->lxhndcls['7'], LXC_DIGIT);
  EXPECT_EQ(hnd_->lxhndcls[' '], LXC_SPACE);
  EXPECT_EQ(hnd_->lxhndcls['$'], 0);
  EXPECT_EQ(hnd_->lxhndup['q'], 'Q');
  EXPECT_EQ(hnd_->lxhndlo['Q'], 'q');
  EXPECT_EQ(hnd_->lxhndup[0xE9], 0xE9);  // no letters above ASCII in a 7-bit set
}

// The number routines read the group character and both currencies from these places only.
TEST_F(LanguageTest, GroupCharacterAndCurrencies) {
  EXPECT_EQ(lxhlgrp(hnd_, glo_), ',');
  EXPECT_EQ(glo_->lxglostat, LXS_OK);
  // Even a null handle gives a usable group character, the comma.
  EXPECT_EQ(lxhlgrp(nullptr, glo_), ',');
  char iso[4];
  EXPECT_EQ(lxhlinfo(hnd_, LXI_ISOCURR, iso, sizeof iso, glo_), 3u);
  EXPECT_STREQ(iso, "USD");
  char local[11];
  lxhlinfo(hnd_, LXI_LOCALCURR, local, sizeof local, glo_);
  // The local currency can be read as an item or straight from the handle, and both ways must give
  // the same text.
  EXPECT_STREQ(local, hnd_->lxhndcur);
}

// The size includes the NUL. "grafter" has seven letters, so size 8 takes it whole, while size 7
// stores six letters and reports LXS_BUFFULL.
TEST_F(LanguageTest, BoundedCopies) {
  const struct {
    const char* src;
    size_t size;
    bool upper;
    const char* expected;
    int32_t status;
  } cases[] = {
      {"grafter", 31, false, "grafter", LXS_OK},
      {"grafter", 31, true, "GRAFTER", LXS_OK},
      {"grafter", 8, true, "GRAFTER", LXS_OK},     // exactly fits with its NUL
      {"grafter", 7, true, "GRAFTE", LXS_BUFFULL},
      {"a$b_1", 31, true, "A$B_1", LXS_OK},
      {"", 4, true, "", LXS_OK},
  };
  for (const auto& c : cases) {
    char dst[32];
    // Filling the buffer with 'x' removes any zero bytes that could stand in for a terminator the
    // copy failed to write.
    std::memset(dst, 'x', sizeof dst);
    const size_t len = c.upper ? lxncpu(dst, c.size, c.src, hnd_, glo_)
                               : lxncop(dst, c.size, c.src, hnd_, glo_);
    EXPECT_STREQ(dst, c.expected) << c.src << "/" << c.size;
    EXPECT_EQ(len, std::strlen(c.expected));
    EXPECT_EQ(glo_->lxglostat, c.status) << c.src << "/" << c.size;
  }
  // With size 0 the destination must not be touched, not even for a NUL, and the source still
  // counts as cut.
  char none[1] = {'x'};
  EXPECT_EQ(lxncop(none, 0, "abc", hnd_, glo_), 0u);
  EXPECT_EQ(none[0], 'x');
  EXPECT_EQ(glo_->lxglostat, LXS_BUFFULL);
}

// Source and destination are the same buffer, so the copy must read a character before it
// overwrites it.
TEST_F(LanguageTest, UpperCaseCopyInPlace) {
  char name[31] = "grafter_1";
  EXPECT_EQ(lxncpu(name, 31, name, hnd_, glo_), 9u);
  EXPECT_STREQ(name, "GRAFTER_1");
}

// Case counts: "grafter" sorts after "GRAFTER" because lower-case letters have the higher codes.
// With a limit of 5, "SYS_C0042" equals "SYS_C", while "MLOG" ends before the limit of 6 and so
// sorts below "MLOG$_".
TEST_F(LanguageTest, Compares) {
  const struct {
    const char* a;
    const char* b;
    size_t n;  // 0: whole strings
    int sign;
  } cases[] = {
      {"SYSTEM", "SYSTEM", 0, 0},  {"SYSTEM", "SYS", 0, 1},     {"SYS", "SYSTEM", 0, -1},
      {"grafter", "GRAFTER", 0, 1},    {"EXTERNAL", "EXTERNAL", 0, 0},
      {"SYS_C0042", "SYS_C", 5, 0}, {"SYS_X", "SYS_C", 5, 1},   {"MLOG$_EMP", "MLOG$_", 6, 0},
      {"MLOG", "MLOG$_", 6, -1},    {"\xE9", "a", 0, 1},        // bytes compare unsigned
  };
  for (const auto& c : cases) {
    const int r = c.n == 0 ? lxscmp(c.a, c.b, hnd_, glo_) : lxhsncmp(c.a, c.b, c.n, hnd_, glo_);
    // Both results are reduced to -1, 0 or 1, as only the sign is tested and not the size of the
    // difference.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

// Callbacks that count what the data-loading handle takes and gives back.
struct Counting {
  int allocs = 0;
  int frees = 0;
  // While set, counting_alloc returns null and leaves the counter alone, so `allocs` counts
  // granted requests only.
  bool fail = false;
};
// `arg` is the third member of the lxldcbk, handed back with each call. That is how the counts
// reach the test without a global variable.
void* counting_alloc(void* arg, size_t size) {
  auto* c = static_cast<Counting*>(arg);
  if (c->fail) return nullptr;
  ++c->allocs;
  return std::malloc(size);
}
void counting_free(void* arg, void* block) {
  ++static_cast<Counting*>(arg)->frees;
  std::free(block);
}

// Each source byte becomes two, high byte first, and `room` is in bytes: "abc" needs 6 and is
// refused with 5. 0xE9 is outside the 7-bit set, so lxhw2b only widens it, while lxhu2b gives the
// Unicode replacement character FFFD.
TEST_F(LanguageTest, TwoByteConversions) {
  const struct {
    const char* src;
    size_t n;
    size_t room;
    std::string same_set;  // lxhw2b's bytes; empty with status BUFFULL when it does not fit
    std::string unicode;
  } cases[] = {
      {"Ab", 2, 6, std::string("\0A\0b", 4), std::string("\0A\0b", 4)},
      {"\xe9", 1, 2, std::string("\0\xe9", 2), "\xff\xfd"},
      {"", 0, 0, "", ""},
      {"abc", 3, 5, "", ""},
  };
  for (const auto& c : cases) {
    unsigned char out[8];
    std::memset(out, '#', sizeof out);
    const size_t n = lxhw2b(hnd_, c.src, c.n, out, c.room, glo_);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.same_set) << c.src;
    const bool fits = 2 * c.n <= c.room;
    EXPECT_EQ(glo_->lxglostat, fits ? LXS_OK : LXS_BUFFULL);
    if (!fits) {
      // The '#' fill shows that a conversion without enough room writes nothing, rather than a
      // shortened result.
      EXPECT_EQ(out[0], '#');
    }
    const size_t u = lxhu2b(hnd_, c.src, c.n, out, c.room, glo_);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), u), c.unicode) << c.src;
  }
}

TEST(PelinSetup, HandleMemoryComesFromTheCallbacksAndGoesBack) {
  Counting counts;
  lxldcbk cbk{counting_alloc, counting_free, &counts};
  lxldhdl* dhl = lxlinit(&cbk, LXLINIT_BUILTIN);
  ASSERT_NE(dhl, nullptr);
  EXPECT_EQ(counts.allocs, 1);
  // The lxglo lives in storage the caller provides, aligned to 8 bytes. It therefore outlives
  // lxlterm, which is what allows the second call below.
  alignas(8) unsigned char block[LXGLO_SIZE];
  auto* glo = lxinitc(reinterpret_cast<lxglo*>(block), dhl);
  ASSERT_NE(glo, nullptr);
  lxlterm(glo);
  EXPECT_EQ(counts.frees, 1);
  lxlterm(glo);  // a second release does nothing
  EXPECT_EQ(counts.frees, 1);
}

TEST(PelinSetup, Failures) {
  Counting counts;
  counts.fail = true;
  lxldcbk failing{counting_alloc, counting_free, &counts};
  EXPECT_EQ(lxlinit(&failing, LXLINIT_BUILTIN), nullptr);
  // Without LXLINIT_BUILTIN the set-up yields no handle, even though null callbacks are accepted
  // with it two lines on.
  EXPECT_EQ(lxlinit(nullptr, 0), nullptr);

  lxldhdl* dhl = lxlinit(nullptr, LXLINIT_BUILTIN);  // default callbacks
  ASSERT_NE(dhl, nullptr);
  EXPECT_EQ(lxinitc(nullptr, dhl), nullptr);
  lxglo glo{};
  EXPECT_EQ(lxinitc(&glo, nullptr), nullptr);

  // A zeroed lxglo has no data-loading handle bound to it, so the call fails with LXS_NOTREADY.
  // After lxinitc the same call returns the handle it was given.
  lxhnd hnd{};
  EXPECT_EQ(lxhcurrlangid(&hnd, &glo), nullptr);  // context not bound
  EXPECT_EQ(glo.lxglostat, LXS_NOTREADY);
  ASSERT_EQ(lxinitc(&glo, dhl), &glo);
  EXPECT_EQ(lxhcurrlangid(&hnd, &glo), &hnd);
  lxlterm(&glo);
}

}  // namespace
