// lnlftime: every percent code, the languages' own formats and names, and a text that does
// not fit.
#include <gtest/gtest.h>

#include <string>

#include "lnl.h"

namespace {

// Monday 1 January 2024, 09:05:03: a year that begins on a Monday.
constexpr lnltime kNewYear = {3, 5, 9, 1, 0, 124, 1, 0};

std::string formatted(const char* format, const lnltime& tm, const char* language = nullptr) {
  lnlhdl hdl;
  lnlparse(language, &hdl);
  char out[128];
  const std::size_t n = lnlftime(out, sizeof out, format, &tm, &hdl);
  return std::string(out, n);
}

lnltime with(lnltime tm, int hour, int mday, int yday, int wday) {
  tm.hour = hour, tm.mday = mday, tm.yday = yday, tm.wday = wday;
  return tm;
}

TEST(DateText, EveryCode) {
  const lnltime afternoon = {7, 30, 12, 5, 6, 126, 0, 185};  // Sunday 5 July 2026, 12:30:07
  const struct {
    const char* format;
    lnltime tm;
    const char* text;
  } cases[] = {
      {"%%", kNewYear, "%"},
      {"%a %A", kNewYear, "mon monday"},
      {"%b %B", kNewYear, "jan january"},
      {"%d|%D", kNewYear, "01| 1"},
      {"%D", afternoon, " 5"},
      {"%D", with(kNewYear, 9, 25, 24, 4), "25"},
      {"%H %I %p", kNewYear, "09 09 AM"},
      {"%I %p", afternoon, "00 PM"},
      {"%I %p", with(kNewYear, 0, 1, 0, 1), "00 AM"},
      {"%I %p", with(kNewYear, 23, 1, 0, 1), "11 PM"},
      {"%j", kNewYear, "001"},
      {"%j", afternoon, "186"},
      {"%m %M %S", kNewYear, "01 05 03"},
      {"%w %y %Y", kNewYear, "1 24 2024"},
      {"%U %W", kNewYear, "00 01"},
      {"%U %W", with(kNewYear, 9, 7, 6, 0), "01 01"},   // Sunday the 7th
      {"%U %W", with(kNewYear, 9, 8, 7, 1), "01 02"},   // Monday the 8th
      {"%U %W", afternoon, "27 26"},
      {"%q", kNewYear, "?"},
      {"100%", kNewYear, "100?"},
      {"%c", kNewYear, "mon jan 01 09:05:03 2024"},
      {"%x %X", kNewYear, "01/01/24 09:05:03"},
      {"at %H", with(kNewYear, -5, 1, 0, 1), "at -05"},
      {"%a%b", with(kNewYear, 9, 1, 0, 9), "?jan"},  // a weekday outside 0 to 6
  };
  for (const auto& c : cases) EXPECT_EQ(formatted(c.format, c.tm), c.text) << c.format;
}

TEST(DateText, TheLanguagesFormatsAndNames) {
  const struct {
    const char* language;
    const char* format;
    const char* text;
  } cases[] = {
      {"GERMAN", "%c", "montag 01.januar 2024 09:05:03"},
      {"GERMAN", "%x", "montag 01.januar 2024"},
      {"NORWEGIAN", "%c", "mandag januar den 01 2024 Kl. 09.05"},
      {"HUNGARIAN", "%x", "2024.jan.01.,h\xe9tf\xf5"},
      {"CZECH", "%c", "01.01.24 09:05"},
      {"GERMAN_GERMANY.WE8PC850", "%B", "januar"},
      {"FRENCH", "%A %d %B", "lundi 01 janvier"},
      {"RUSSIAN", "%a", "\xd8\xd4\xa6"},  // "пнд" in RU8PC855
  };
  for (const auto& c : cases) EXPECT_EQ(formatted(c.format, kNewYear, c.language), c.text) << c.language;

  // Names are converted from the language's set into the handle's.
  lnltime march = kNewYear;
  march.month = 2;
  EXPECT_EQ(formatted("%B", march, "GERMAN"), "m\xe4rz");
  EXPECT_EQ(formatted("%B", march, "GERMAN_GERMANY.WE8PC850"), "m\x84rz");
  EXPECT_EQ(formatted("%B", march, "GERMAN_GERMANY.US7ASCII"), "m?rz");

  // A null handle writes as AMERICAN.
  char out[32];
  EXPECT_EQ(lnlftime(out, sizeof out, "%A", &kNewYear, nullptr), 6u);
  EXPECT_STREQ(out, "monday");
}

TEST(DateText, ATextThatDoesNotFitGivesZero) {
  lnlhdl hdl;
  lnlparse(nullptr, &hdl);
  const struct {
    const char* format;
    std::size_t size;
    std::size_t result;
  } cases[] = {
      {"%Y", 5, 4},      // the text and its NUL
      {"%Y", 4, 0},      // no room for the NUL
      {"ab%Y", 5, 0},    // the year does not fit
      {"%c", 24, 0},
      {"%c", 25, 24},
      {"", 1, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    char out[64];
    std::fill(std::begin(out), std::end(out), '#');
    EXPECT_EQ(lnlftime(out, c.size, c.format, &kNewYear, &hdl), c.result)
        << c.format << " " << c.size;
    EXPECT_EQ(out[c.size], '#') << "wrote past the size";
  }
}

}  // namespace
