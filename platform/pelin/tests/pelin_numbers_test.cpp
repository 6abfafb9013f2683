// Numbers in words and digits, Roman numerals, the calendar and eras, prefix matching of
// items and the case copies: the values the date code prints and reads.
#include "pelin.h"

#include "pelin_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using NumbersTest = PelinSession;

// The sign is added outside the width, so -47 in width 4 is "-0047". A group character counts
// within it, so 5 in width 5 with groups is "0,005", four digits and a comma.
TEST_F(NumbersTest, DigitsWithWidthSignAndGroups) {
  const struct {
    int64_t value;
    unsigned width;
    int group;
    const char* text;
  } cases[] = {{5, 2, 0, "05"},          {1995, 0, 0, "1995"},    {-47, 4, 0, "-0047"},
               {1995, 5, 1, "1,995"},    {5, 5, 1, "0,005"},      {1234567, 0, 1, "1,234,567"},
               {0, 0, 0, "0"},           {2449782, 7, 0, "2449782"}};
  for (const auto& c : cases) {
    char buf[32];
    EXPECT_EQ(std::string(buf, lxhnumw(hnd_, c.value, c.width, c.group, buf, sizeof buf, glo_)),
              c.text);
  }
  // "1995" needs five bytes with its NUL. Unlike lxhlinfo, which cuts a name, lxhnumw refuses the
  // whole number and leaves an empty string, since a shortened number would be a different number.
  char small[4] = "xxx";
  EXPECT_EQ(lxhnumw(hnd_, 1995, 0, 0, small, sizeof small, glo_), 0u);
  EXPECT_EQ(glo_->lxglostat, LXS_BUFFULL);
  EXPECT_STREQ(small, "");
}

// Reading stops at `max` characters, so "123456" with 4 gives 1234 and leaves "56" unread. The
// sign is not counted: "-4712" with 4 uses 5 characters, but none when `sign` is 0. A comma cannot
// begin a number.
TEST_F(NumbersTest, ReadingDigits) {
  const struct {
    const char* text;
    unsigned max;
    int group, sign;
    size_t used;
    int64_t value;
  } cases[] = {{"05-MAR", 2, 0, 0, 2, 5},   {"1995x", 4, 0, 0, 4, 1995}, {"123456", 4, 0, 0, 4, 1234},
               {"1,995", 5, 1, 0, 5, 1995}, {"-4712", 4, 0, 1, 5, -4712}, {"-4712", 4, 0, 0, 0, 0},
               {",5", 5, 1, 0, 0, 0},       {"x", 3, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    int64_t v = 0;
    EXPECT_EQ(lxhnumr(hnd_, c.text, std::strlen(c.text), c.max, c.group, c.sign, &v, glo_), c.used)
        << c.text;
    // When nothing was read there is no value to compare; the count of 0 is the whole result.
    if (c.used != 0) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Only the last word turns into an ordinal, as in "twenty-first". The suffix follows the last two
// digits: 11, 12 and 13 take "th", while 21 takes "st".
TEST_F(NumbersTest, WordsSuffixesAndYears) {
  const struct {
    int64_t value;
    const char* cardinal;
    const char* ordinal;
    const char* suffix;
  } cases[] = {
      {0, "zero", "zeroth", "th"},
      {1, "one", "first", "st"},
      {2, "two", "second", "nd"},
      {3, "three", "third", "rd"},
      {11, "eleven", "eleventh", "th"},
      {12, "twelve", "twelfth", "th"},
      {13, "thirteen", "thirteenth", "th"},
      {21, "twenty-one", "twenty-first", "st"},
      {30, "thirty", "thirtieth", "th"},
      {100, "one hundred", "one hundredth", "th"},
      {366, "three hundred sixty-six", "three hundred sixty-sixth", "th"},
      {7777, "seven thousand seven hundred seventy-seven",
       "seven thousand seven hundred seventy-seventh", "th"},
      {5373484, "five million three hundred seventy-three thousand four hundred eighty-four",
       "five million three hundred seventy-three thousand four hundred eighty-fourth", "th"},
      {2000000, "two million", "two millionth", "th"},
  };
  for (const auto& c : cases) {
    char buf[128];
    EXPECT_EQ(std::string(buf, lxhspell(hnd_, c.value, 0, buf, sizeof buf, glo_)), c.cardinal);
    EXPECT_EQ(std::string(buf, lxhspell(hnd_, c.value, 1, buf, sizeof buf, glo_)), c.ordinal);
    EXPECT_EQ(std::string(buf, lxhordsf(hnd_, c.value, buf, sizeof buf, glo_)), c.suffix);
  }
  // Years are spoken as two pairs of digits, 1995 as "nineteen ninety-five". The rows also hold
  // the exceptions: 2000 and 2005 are read as plain numbers, 2010 in pairs again, and 44 has no
  // first pair.
  const struct {
    int32_t year;
    const char* text;
  } years[] = {{1995, "nineteen ninety-five"}, {1900, "nineteen hundred"},
               {1905, "nineteen oh-five"},     {2000, "two thousand"},
               {2005, "two thousand five"},    {2010, "twenty ten"},
               {44, "forty-four"},             {9999, "ninety-nine ninety-nine"}};
  for (const auto& c : years) {
    char buf[64];
    EXPECT_EQ(std::string(buf, lxhspyr(hnd_, c.year, buf, sizeof buf, glo_)), c.text);
  }
  char buf[64];
  // 10000 has five digits and no longer splits into two pairs. It gives no text, and neither does
  // a negative number in lxhspell.
  EXPECT_EQ(lxhspyr(hnd_, 10000, buf, sizeof buf, glo_), 0u);
  EXPECT_EQ(glo_->lxglostat, LXS_NOITEM);
  EXPECT_EQ(lxhspell(hnd_, -1, 0, buf, sizeof buf, glo_), 0u);
}

TEST_F(NumbersTest, RomanNumerals) {
  const char* months[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x", "xi", "xii"};
  for (int32_t m = 1; m <= 12; ++m) {
    char buf[16];
    EXPECT_EQ(std::string(buf, lxhromw(hnd_, m, buf, sizeof buf, glo_)), months[m - 1]);
    int32_t v = 0;
    // Subtracting 32 turns ASCII lower case into upper case. The added '-' must stay unread, so
    // "VIII-" uses 4 of its 5 characters.
    const std::string upper = [&] {
      std::string s = months[m - 1];
      for (char& c : s) c = static_cast<char>(c - 32);
      return s + "-";
    }();
    EXPECT_EQ(lxhromr(hnd_, upper.data(), upper.size(), &v, glo_), upper.size() - 1);
    EXPECT_EQ(v, m);
  }
  char buf[16];
  EXPECT_EQ(std::string(buf, lxhromw(hnd_, 1994, buf, sizeof buf, glo_)), "mcmxciv");
  // Zero has no Roman numeral, so the result is empty, and reading a letter that is no numeral
  // uses 0 characters.
  EXPECT_EQ(lxhromw(hnd_, 0, buf, sizeof buf, glo_), 0u);
  int32_t v = 0;
  EXPECT_EQ(lxhromr(hnd_, "q", 1, &v, glo_), 0u);
}

// lxhcalto takes a signed year and sets the era from it, keeping -44. lxhcalfrom goes the other
// way: year 44 with LXERA_BC becomes -44.
TEST_F(NumbersTest, CalendarAndEras) {
  const lxcaldt bc{-44, 3, 15, 12, 0, 0, 0};
  lxcaldt out{};
  ASSERT_EQ(lxhcalto(hnd_, &bc, &out, glo_), 0);
  EXPECT_EQ(out.year, -44);
  EXPECT_EQ(out.era, LXERA_BC);
  char buf[32];
  EXPECT_EQ(std::string(buf, lxhera(hnd_, &out, 0, buf, sizeof buf, glo_)), "BC");
  EXPECT_EQ(std::string(buf, lxhera(hnd_, &out, 1, buf, sizeof buf, glo_)), "BEFORE CHRIST");
  const lxcaldt given{44, 3, 15, 0, 0, 0, LXERA_BC};
  ASSERT_EQ(lxhcalfrom(hnd_, &given, &out, glo_), 0);
  EXPECT_EQ(out.year, -44);
  int32_t era = 0;
  // The argument 1 selects the full era name, as it does for lxhera. Its 11 characters are used
  // and the '!' is left.
  EXPECT_EQ(lxhrera(hnd_, "anno domini!", 12, 1, &era, glo_), 11u);
  EXPECT_EQ(era, LXERA_AD);
  EXPECT_EQ(lxhrera(hnd_, "xx", 2, 0, &era, glo_), 0u);
  EXPECT_EQ(lxhcalto(nullptr, &bc, &out, glo_), -1);
}

// Here the item must be a prefix of the text, not the text of the item: "march-95" matches MARCH
// and uses 5 characters, but "mar" does not match within the full month names.
TEST_F(NumbersTest, PrefixMatchCaseCopiesAndSetTests) {
  size_t used = 0;
  EXPECT_EQ(lxhlmatch(hnd_, "march-95", 8, LXI_MONTH0, LXI_MONTH0 + 11, &used, glo_),
            unsigned{LXI_MONTH0 + 2});
  EXPECT_EQ(used, 5u);
  EXPECT_EQ(lxhlmatch(hnd_, "sundays", 7, LXI_DAY0, LXI_DAY0 + 6, &used, glo_), unsigned{LXI_DAY0});
  EXPECT_EQ(lxhlmatch(hnd_, "mar", 3, LXI_MONTH0, LXI_MONTH0 + 11, &used, glo_),
            unsigned{LXHLFIND_NOMATCH});
  char buf[32];
  // A space starts a new word but a hyphen does not, hence "Ninety-five". A leading digit uses up
  // the start of the word, so "05TH" becomes "05th".
  lxncpi(buf, sizeof buf, "NINETEEN NINETY-FIVE", hnd_, glo_);
  EXPECT_STREQ(buf, "Nineteen Ninety-five");
  lxncpi(buf, sizeof buf, "05TH", hnd_, glo_);
  EXPECT_STREQ(buf, "05th");
  lxncpl(buf, sizeof buf, "A.M.", hnd_, glo_);
  EXPECT_STREQ(buf, "a.m.");
  EXPECT_EQ(lxhasci(hnd_, glo_), 1);
  EXPECT_NE(hnd_->lxhndflg & LXHF_DOTTED, 0u);
}

}  // namespace
