// The language handle: parsing, names, items and conversion through the common set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lnl.h"
#include "lnl_lists.h"
#include "winsys/env.h"

namespace {

// Checks the language handle through its readable results: each test fills a handle from text or
// from the LANGUAGE variable, then compares its name and items with literals. The helpers copy
// those results into strings, so no expectation depends on a local buffer. The last test needs no
// handle and passes single bytes or a short array between character sets.
std::string name_of(const lnlhdl& hdl) {
  char out[128];
  return lnlname(&hdl, out, sizeof out);
}

std::string parsed(const char* text) {
  lnlhdl hdl;
  return name_of(*lnlparse(text, &hdl));
}

// The buffer must be larger than the item, because an item that fills it gets no NUL and the
// string is built up to the NUL.
std::string item(const lnlhdl& hdl, int n) {
  char out[64];
  return lnlitem(&hdl, n, out, sizeof out);
}

// The set follows the language, not the territory: "_FRANCE" keeps FRANCE but gets US7ASCII from
// the default AMERICAN. Names must match whole, so "GERM" counts as unknown.
TEST(LanguageHandle, ParsesWithDefaultsForWhatIsMissingOrUnknown) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"german_germany.we8dec", "GERMAN_GERMANY.WE8DEC"},
      {"GERM", "AMERICAN_AMERICA.US7ASCII"},
      {"FRENCH_XYZ", "FRENCH_FRANCE.WE8DEC"},
      {"_FRANCE", "AMERICAN_FRANCE.US7ASCII"},
      {nullptr, "AMERICAN_AMERICA.US7ASCII"},
      {"", "AMERICAN_AMERICA.US7ASCII"},
      {"german", "GERMAN_GERMANY.WE8DEC"},
      {"russian.cl8iso8859p5", "RUSSIAN_CIS.CL8ISO8859P5"},
      {"SLOVAK_HUNGARY.NOSUCHSET", "SLOVAK_HUNGARY.EE8ISO8859P2"},
      {"canadian french_the netherlands", "CANADIAN FRENCH_THE NETHERLANDS.WE8DEC"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.text), c.name) << (c.text ? c.text : "null");
}

TEST(LanguageHandle, EveryLanguageTerritoryAndSetIsReachable) {
  const auto& languages = tolmic_test::kLanguages;
  const auto& territories = tolmic_test::kTerritories;
  const auto& sets = tolmic_test::kSets;
  for (std::size_t i = 0; i < 45; ++i) {
    // As 7 and 23 share no factor, the first 23 rounds pick each territory index once, for example
    // 5 at i = 4 (28 % 23). Later rounds repeat those pairs with further sets.
    const std::string text = std::string(languages[i % 23]) + "_" + territories[(i * 7) % 23] +
                             "." + sets[i];
    EXPECT_EQ(parsed(text.c_str()), text);
    winsys::env_set("LANGUAGE", text);
    lnlhdl hdl;
    EXPECT_EQ(name_of(*lnlenvini(&hdl)), text);
    EXPECT_NE(lnlcsfind(sets[i], std::string(sets[i]).size()), nullptr);
  }
  // Without this the next lnlenvini would still read the last name set by the loop, not the
  // defaults.
  winsys::env_unset("LANGUAGE");
  lnlhdl hdl;
  EXPECT_EQ(name_of(*lnlenvini(&hdl)), "AMERICAN_AMERICA.US7ASCII");
  EXPECT_EQ(lnlcsfind("US7ASCI", 7), nullptr);
  // The length bounds the name, so the X after the eighth byte is ignored.
  EXPECT_NE(lnlcsfind("us7asciiX", 8), nullptr);
}

TEST(LanguageHandle, NameIsCutToTheSize) {
  lnlhdl hdl;
  lnlparse("german", &hdl);
  char out[10];
  // Ten bytes hold nine characters and the NUL.
  EXPECT_STREQ(lnlname(&hdl, out, sizeof out), "GERMAN_GE");
  EXPECT_EQ(lnlname(&hdl, out, 0), nullptr);
  EXPECT_STREQ(lnlname(nullptr, out, sizeof out), "");
}

TEST(LanguageHandle, ItemsComeFromLanguageAndTerritory) {
  lnlhdl us, de;
  lnlparse(nullptr, &us);
  lnlparse("GERMAN", &de);
  EXPECT_EQ(item(us, 48), "US");
  EXPECT_EQ(item(de, 48), "D");
  EXPECT_EQ(item(us, 1), "monday");
  EXPECT_EQ(item(us, 40), "yes");
  EXPECT_EQ(item(de, 38), ",");
  EXPECT_EQ(item(de, 47), "DEM");
  EXPECT_EQ(item(de, 45), "DD.MON.YYYY");
  EXPECT_EQ(item(de, 60), "GERMAN");
  EXPECT_EQ(item(de, 61), "WE8DEC");
  EXPECT_EQ(item(de, 62), "GERMANY");
  for (int n = 49; n <= 59; ++n) EXPECT_EQ(item(us, n), "") << n;
  char cut[3];
  lnlitem(&de, 47, cut, sizeof cut);
  EXPECT_EQ(std::string(cut, 3), "DEM");  // cut by the size: no NUL
  EXPECT_EQ(lnlitemnum(&us, 57), 0u);
  EXPECT_EQ(lnlitemnum(&de, 57), 1u);
  EXPECT_EQ(lnlitemnum(&us, 59), 65535u);
  // A null handle gives 59 even though item 57 is asked for.
  EXPECT_EQ(lnlitemnum(nullptr, 57), 59u);
}

TEST(CharacterSets, ConversionThroughTheCommonSet) {
  const lnlcset* ascii = lnlcsfind("US7ASCII", 8);
  const lnlcset* latin1 = lnlcsfind("WE8ISO8859P1", 12);
  const lnlcset* latin2 = lnlcsfind("EE8ISO8859P2", 12);
  // ASCII goes through every ISO set and back unchanged; the ISO sets keep 0xA0 to 0xFF.
  for (const lnlcset* set : {latin1, latin2, lnlcsfind("CL8ISO8859P5", 12)}) {
    // The counter is an int because an unsigned char would wrap to 0 after 255 and never end the
    // loop.
    for (int c = 0; c < 256; ++c) {
      if (c >= 0x80 && c < 0xA0) continue;
      unsigned char in = static_cast<unsigned char>(c), there, back;
      lnlcsconv(&there, &in, 1, set, c < 0x80 ? ascii : latin1);
      lnlcsconv(&back, &there, 1, c < 0x80 ? ascii : latin1, set);
      EXPECT_EQ(back, in) << lnlcsname(set) << " " << c;
    }
  }
  // Into US7ASCII accented letters fold to their base letters, others become "?".
  const unsigned char in[] = {0xC0, 0xE9, 0xC4, 0xA0, 0xAB, 0xD1, 0x41, 0x90};
  unsigned char out[sizeof in];
  lnlcsconv(out, in, sizeof in, ascii, latin1);
  // The output has no NUL, so its length is passed.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), sizeof out), "Ae? <?A?");
  // A control code of an ISO set has no place in the common set: Latin-1 replaces it by 0xBF.
  unsigned char control = 0x85, replaced;
  // The two sets must differ, since conversion within one set copies the byte.
  lnlcsconv(&replaced, &control, 1, latin1, latin2);
  EXPECT_EQ(replaced, 0xBF);
}

}  // namespace
