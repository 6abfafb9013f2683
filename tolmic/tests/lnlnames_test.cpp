// The languages' names: their texts in the handle's set, the longest-name items, and
// matching text against them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "lnl.h"
#include "lnl_lists.h"

namespace {

lnlhdl handle(const std::string& text) {
  lnlhdl hdl;
  lnlparse(text.c_str(), &hdl);
  return hdl;
}

std::string item(const lnlhdl& hdl, int n) {
  char out[64];
  return lnlitem(&hdl, n, out, sizeof out);
}

TEST(LanguageNames, EachLanguageHasItsOwnNames) {
  const struct {
    const char* handle;
    int item;
    const char* text;
  } cases[] = {
      {"AMERICAN", 0, "sunday"},
      {"AMERICAN", 37, "dec"},
      {"AMERICAN", 41, "no"},
      {"GERMAN", 1, "montag"},
      {"GERMAN", 16, "m\xe4rz"},              // in WE8DEC
      {"GERMAN", 40, "ja"},
      {"GERMAN_GERMANY.WE8PC850", 16, "m\x84rz"},
      {"GERMAN_GERMANY.US7ASCII", 16, "m?rz"},  // ä has no look-alike in US7ASCII
      {"GERMAN_GERMANY.WE8EBCDIC37", 18, "\x94\x81\x89"},  // "mai"
      {"FRENCH", 25, "d\xe9" "cembre"},
      {"FRENCH.US7ASCII", 25, "decembre"},
      {"SPANISH", 6, "s\xe1" "bado"},
      {"ITALIAN", 14, "gennaio"},
      {"DUTCH", 0, "zondag"},
      {"SWEDISH", 1, "m\xe5ndag"},
      {"NORWEGIAN", 0, "s\xf8ndag"},
      {"DANISH", 41, "nej"},
      {"FINNISH", 41, "ei"},
      {"ICELANDIC", 2, "\xferi\xf0judagur"},  // in WE8ISO8859P1
      {"GREEK", 40, "\xed\xe1\xe9"},          // "ναι"
      {"PORTUGUESE", 41, "n\xe3o"},
      {"TURKISH", 41, "hay\xfdr"},            // ı in WE8ISO8859P9
      {"BRAZILIAN PORTUGUESE", 1, "segunda-feira"},
      {"MEXICAN SPANISH", 40, "s\xed"},
      {"RUSSIAN.CL8ISO8859P5", 40, "\xd4\xd0"},  // "да", from RU8PC855
      {"POLISH", 3, "\xb6roda"},              // ś in EE8ISO8859P2
      {"HUNGARIAN", 1, "h\xe9tf\xf5"},
      {"CZECH", 40, "ano"},
      {"LITHUANIAN", 40, "taip"},
      {"SLOVAK", 0, "nede\xb5" "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(item(handle(c.handle), c.item), c.text) << c.handle;

  // Every language names every day and month, differently within each list.
  for (const char* language : tolmic_test::kLanguages) {
    const lnlhdl hdl = handle(language);
    for (const auto& [first, count] : {std::pair{0, 7}, {7, 7}, {14, 12}, {26, 12}}) {
      for (int i = first; i < first + count; ++i) {
        EXPECT_NE(item(hdl, i), "") << language << " " << i;
        for (int j = first; j < i; ++j) EXPECT_NE(item(hdl, i), item(hdl, j)) << language << i;
      }
    }
    EXPECT_NE(item(hdl, 40), "") << language;
    EXPECT_NE(item(hdl, 41), "") << language;
  }
}

TEST(LanguageNames, NumericItemsGiveTheLongestNames) {
  const struct {
    const char* language;
    unsigned month, short_month, day, short_day;
  } cases[] = {
      {"AMERICAN", 9, 3, 9, 3},    // september, wednesday
      {"GERMAN", 9, 3, 10, 2},     // donnerstag, so
      {"FINNISH", 9, 6, 11, 2},    // maaliskuu, marras, keskiviikko
      {"LITHUANIAN", 9, 3, 14, 2},  // ketvirtadienis
  };
  for (const auto& c : cases) {
    const lnlhdl hdl = handle(c.language);
    EXPECT_EQ(lnlitemnum(&hdl, 53), c.month) << c.language;
    EXPECT_EQ(lnlitemnum(&hdl, 54), c.short_month) << c.language;
    EXPECT_EQ(lnlitemnum(&hdl, 55), c.day) << c.language;
    EXPECT_EQ(lnlitemnum(&hdl, 56), c.short_day) << c.language;
    EXPECT_EQ(lnlitemnum(&hdl, 51), 0u);
    EXPECT_EQ(lnlitemnum(&hdl, 52), 0u);
  }
  // Every name fits in the longest-name item of its list (the older date routines read at
  // most that many letters).
  for (const char* language : tolmic_test::kLanguages) {
    const lnlhdl hdl = handle(language);
    for (const auto& [item_number, first, count] :
         {std::tuple{53, 14, 12}, {54, 26, 12}, {55, 0, 7}, {56, 7, 7}}) {
      std::size_t longest = 0;
      for (int i = first; i < first + count; ++i) longest = std::max(longest, item(hdl, i).size());
      EXPECT_EQ(lnlitemnum(&hdl, item_number), longest) << language << " " << item_number;
    }
  }
}

TEST(LanguageNames, MatchingFindsTheFirstItemInTheRange) {
  const struct {
    const char* handle;
    const char* text;
    int first, last;
    int found;
  } cases[] = {
      {"AMERICAN", "MONDAY", 0, 6, 1},
      {"AMERICAN", "monday", 0, 6, 1},
      {"AMERICAN", "MONDA", 0, 6, 59},
      {"AMERICAN", "MONDAYS", 0, 6, 59},
      {"AMERICAN", "MAY", 14, 37, 18},       // the month before its abbreviation
      {"AMERICAN", "MAY", 26, 37, 30},
      {"AMERICAN", "MONDAY", 6, 0, 59},      // last below first
      {"AMERICAN", "YES", 0, 48, 40},
      {"AMERICAN", "us", 0, 100, 48},
      {"AMERICAN", "AMERICAN", 49, 62, 59},  // items above 48 end the search
      {"GERMAN", "M\xc4RZ", 14, 25, 16},
      {"GERMAN_GERMANY.WE8PC850", "M\x8eRZ", 14, 25, 16},  // Ä in the handle's set
      {"GERMAN", ",", 38, 39, 38},           // the territory's decimal character
      {"TURKISH", "HAYIR", 40, 41, 41},      // I is the capital of ı
      {"TURKISH", "HAYiR", 40, 41, 59},
      {"TURKISH_TURKEY.TR8ISO8859P9", "HAYIR", 40, 41, 41},
      {"RUSSIAN", "\xa7\xa1", 40, 41, 40},   // "ДА" in RU8PC855
      {"GREEK", "\xc1\xbe\xc3\xcf\xd5\xd3\xd4\xcf\xd3", 14, 25, 21},  // "ΑΎΓΟΥΣΤΟΣ": σ and ς
      {"GREEK", "\xcd\xc1\xc9", 40, 41, 40},  // "ΝΑΙ"
  };
  for (const auto& c : cases) {
    const lnlhdl hdl = handle(c.handle);
    EXPECT_EQ(lnlmatch(&hdl, c.text, std::strlen(c.text), c.first, c.last), c.found)
        << c.handle << " " << c.text;
  }
  const lnlhdl us = handle("AMERICAN");
  EXPECT_EQ(lnlmatch(nullptr, "MONDAY", 6, 0, 6), 59);
  const std::string longer(300, 'a');
  EXPECT_EQ(lnlmatch(&us, longer.data(), longer.size(), 0, 48), 59);

  // Every name of every language is found again in its own list, in capitals.
  for (const char* language : tolmic_test::kLanguages) {
    const lnlhdl hdl = handle(language);
    for (const auto& [first, count] : {std::pair{0, 7}, {7, 7}, {14, 12}, {26, 12}}) {
      for (int i = first; i < first + count; ++i) {
        std::string name = item(hdl, i);
        lnlcmup(name.data(), name.data(), name.size(), &hdl);
        EXPECT_EQ(lnlmatch(&hdl, name.data(), name.size(), first, first + count - 1), i)
            << language << " " << i;
      }
    }
  }
}

}  // namespace
