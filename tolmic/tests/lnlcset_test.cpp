// The character-set tables: conversion through the common set against the system's iconv,
// round trips between every pair of sets, case maps, classes and 16-bit units.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <string>

#include "lnl.h"
#include "lnl_lists.h"

namespace {

const lnlcset* set(const char* name) { return lnlcsfind(name, std::strlen(name)); }

unsigned char convert(unsigned char byte, const char* target, const char* source) {
  unsigned char out;
  lnlcsconv(&out, &byte, 1, set(target), set(source));
  return out;
}

// The byte that the system's iconv gives for `byte` from `from` into `to`, or none when the
// target lacks its character.
std::optional<unsigned char> system_convert(unsigned char byte, const char* to,
                                            const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) ADD_FAILURE() << "no iconv for " << from;
  char in = static_cast<char>(byte), out[8];
  char* inp = &in;
  char* outp = out;
  std::size_t inleft = 1, outleft = sizeof out;
  const std::size_t done = iconv(cd, &inp, &inleft, &outp, &outleft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || outp - out != 1) return std::nullopt;
  return static_cast<unsigned char>(out[0]);
}

// The byte a set gives for what it cannot hold: what the mark of the common set becomes (a
// control code of an ISO 8859 set has no place in the common set).
unsigned char replacement(const char* name) {
  return convert(0x85, name, std::strcmp(name, "WE8ISO8859P1") == 0 ? "EE8ISO8859P2"
                                                                     : "WE8ISO8859P1");
}

TEST(CharacterSetTables, EachSetHasItsReplacementByte) {
  const struct {
    const char* set;
    unsigned char byte;
  } cases[] = {
      {"US7ASCII", 0x3F},     {"D7DEC", 0x3F},        {"EE8ISO8859P2", 0x3F},
      {"RU8PC855", 0x3F},     {"EEC8EUROPA3", 0x3F},  {"WE8ISO8859P1", 0xBF},
      {"IS8ISO8859P1", 0xBF}, {"WE8DEC", 0xBF},       {"SF8DEC", 0xBF},
      {"WE8HP", 0xFC},        {"US8PC437", 0xFE},     {"WE8PC850", 0xFE},
      {"WE8EBCDIC37", 0xAB},  {"WE8EBCDIC500", 0xAB}, {"WE8MACROMAN8", 0xC0},
  };
  for (const auto& c : cases) EXPECT_EQ(replacement(c.set), c.byte) << c.set;
}

// Into the ISO 8859 set of its script each set gives what the published code page gives,
// and the replacement byte where that set lacks the character; and back again.
TEST(CharacterSetTables, ConversionFollowsThePublishedCodePages) {
  const struct {
    const char* set;
    const char* code_page;
    const char* iso;
    const char* iso_code_page;
  } cases[] = {
      {"WE8DEC", "DEC-MCS", "WE8ISO8859P1", "ISO-8859-1"},
      {"S8DEC", "DEC-MCS", "WE8ISO8859P1", "ISO-8859-1"},
      {"WE8HP", "ROMAN8", "WE8ISO8859P1", "ISO-8859-1"},
      {"US8PC437", "CP437", "WE8ISO8859P1", "ISO-8859-1"},
      {"WE8PC850", "CP850", "WE8ISO8859P1", "ISO-8859-1"},
      {"WE8EBCDIC37", "CP037", "WE8ISO8859P1", "ISO-8859-1"},
      {"WE8EBCDIC500", "CP500", "WE8ISO8859P1", "ISO-8859-1"},
      {"D7DEC", "ISO646-DE", "WE8ISO8859P1", "ISO-8859-1"},
      {"F7DEC", "ISO646-FR", "WE8ISO8859P1", "ISO-8859-1"},
      {"E7DEC", "ISO646-ES", "WE8ISO8859P1", "ISO-8859-1"},
      {"NDK7DEC", "ISO646-NO", "WE8ISO8859P1", "ISO-8859-1"},
      {"DKN7DEC", "ISO646-DK", "WE8ISO8859P1", "ISO-8859-1"},
      {"S7DEC", "ISO646-SE2", "WE8ISO8859P1", "ISO-8859-1"},
      {"SF7ASCII", "ISO646-FI", "WE8ISO8859P1", "ISO-8859-1"},
      {"I7DEC", "ISO646-IT", "WE8ISO8859P1", "ISO-8859-1"},
      {"WE8MACROMAN8", "MACINTOSH", "WE8ISO8859P1", "ISO-8859-1"},
      {"RU8PC855", "CP855", "CL8ISO8859P5", "ISO-8859-5"},
  };
  for (const auto& c : cases) {
    const unsigned char repl = replacement(c.iso);
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      const bool seven_bit = std::strstr(c.code_page, "646") != nullptr;
      std::optional<unsigned char> want =
          system_convert(seven_bit ? byte & 0x7F : byte, c.iso_code_page, c.code_page);
      if (want && *want >= 0x80 && *want < 0xA0) want.reset();  // controls have no place
      EXPECT_EQ(convert(byte, c.iso, c.set), want.value_or(repl)) << c.set << " " << b;
      if (b >= 0x80 && b < 0xA0) continue;
      const unsigned char back_repl = replacement(c.set);
      const std::optional<unsigned char> back = system_convert(byte, c.code_page, c.iso_code_page);
      EXPECT_EQ(convert(byte, c.set, c.iso), back.value_or(back_repl)) << c.set << " " << b;
    }
  }
}

// The national sets that the system's iconv does not know, at their own positions.
TEST(CharacterSetTables, TheNationalReplacementSets) {
  const struct {
    const char* set;
    unsigned char byte;
    const char* target;
    unsigned char converted;
  } cases[] = {
      {"CH7DEC", 0x7B, "WE8ISO8859P1", 0xE4},   // ä
      {"CH7DEC", 0x23, "WE8ISO8859P1", 0xF9},   // ù
      {"CH7DEC", 0xFB, "WE8ISO8859P1", 0xE4},   // read without the high bit
      {"NL7DEC", 0x40, "WE8ISO8859P1", 0xBE},   // ¾
      {"NL7DEC", 0x7C, "WE8PC850", 0x9F},       // ƒ, at a further code of the common set
      {"NL7DEC", 0x5B, "WE8ISO8859P1", 0xBF},   // ĳ, which Latin-1 lacks
      {"SF7DEC", 0x60, "WE8ISO8859P1", 0xE9},   // é
      {"SF7DEC", 0x7E, "WE8ISO8859P1", 0xFC},   // ü
      {"TR7DEC", 0x40, "WE8ISO8859P9", 0xDD},   // İ
      {"TR7DEC", 0x7B, "WE8ISO8859P9", 0xFE},   // ş
      {"TR7DEC", 0x21, "TR8DEC", 0xFD},         // ı
      {"TR8DEC", 0xDE, "WE8ISO8859P9", 0xDE},   // Ş
      {"TR8DEC", 0xD7, "WE8ISO8859P9", 0x3F},   // Œ, which Latin-5 lacks
      {"WE8ISO8859P9", 0xF0, "TR7DEC", 0x26},   // ğ
      {"WE8ISO8859P9", 0xE4, "TR7DEC", 0x3F},   // ä
  };
  for (const auto& c : cases)
    EXPECT_EQ(convert(c.byte, c.target, c.set), c.converted) << c.set << " " << int{c.byte};
}

// Every byte that reaches another set comes back unchanged (7-bit sets read a byte above
// 0x7F without its high bit). US7ASCII's look-alikes are one way only, so it is a source
// here and a target in the next test.
TEST(CharacterSetTables, EveryPairOfSetsRoundTripsThroughTheCommonSet) {
  for (const char* source : tolmic_test::kSets) {
    const std::string name = source;
    const bool seven_bit = name[name.find_first_of("0123456789")] == '7';
    for (const char* target : tolmic_test::kSets) {
      if (name == target || std::strcmp(target, "US7ASCII") == 0) continue;
      const unsigned char repl = replacement(target);
      int through = 0;
      for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const unsigned char there = convert(byte, target, source);
        if (there == repl) continue;
        ++through;
        EXPECT_EQ(convert(there, source, target), seven_bit ? byte & 0x7F : byte)
            << source << " -> " << target << " " << b;
      }
      // At least the digits and the letters A to Z of every pair get through.
      EXPECT_GE(through, 36) << source << " -> " << target;
    }
  }
}

TEST(CharacterSetTables, TheUsAsciiFoldsOfTheCommonSet) {
  const struct {
    unsigned char latin1;
    char ascii;
  } cases[] = {
      {0xC1, 'A'}, {0xC7, 'C'}, {0xCA, 'E'}, {0xCE, 'I'}, {0xD3, 'O'}, {0xDB, 'U'},
      {0xDD, 'Y'}, {0xE2, 'a'}, {0xFD, 'y'}, {0xA1, '!'}, {0xA5, 'Y'}, {0xA6, '|'},
      {0xBB, '>'}, {0xAD, '-'}, {0xB4, '\''}, {0xC4, '?'}, {0xD1, '?'}, {0xD6, '?'},
      {0xDC, '?'}, {0xFF, '?'}, {0xA3, '?'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(convert(c.latin1, "US7ASCII", "WE8ISO8859P1"), c.ascii) << int{c.latin1};
  // The further codes of the common set, reached from sets that hold them.
  EXPECT_EQ(convert(0x9F, "US7ASCII", "WE8PC850"), 'f');          // ƒ
  EXPECT_EQ(convert(0xD2, "US7ASCII", "WE8MACROMAN8"), '"');      // “
  EXPECT_EQ(convert(0xCE, "US7ASCII", "WE8MACROMAN8"), '?');      // Œ
  EXPECT_EQ(convert(0xCE, "WE8DEC", "WE8MACROMAN8"), 0xD7);       // Œ
  EXPECT_EQ(convert(0x80, "US7ASCII", "US7ASCII"), 0x80);         // a copy within one set
}

std::string mapped(const char* set_name, const std::string& in,
                   void (*map)(void*, const void*, size_t, const lnlhdl*)) {
  lnlhdl hdl;
  lnlparse(("AMERICAN." + std::string(set_name)).c_str(), &hdl);
  std::string out(in.size(), '\0');
  map(out.data(), in.data(), in.size(), &hdl);
  return out;
}

TEST(CharacterSetTables, CaseMapsFollowEachSet) {
  const struct {
    const char* set;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"US7ASCII", "az\xe9", "AZ\xe9"},
      {"WE8ISO8859P1", "\xe9\xfe\xe0", "\xc9\xde\xc0"},
      {"WE8DEC", "\xfd\xf7", "\xdd\xd7"},                  // ÿ Ÿ, œ Œ
      {"WE8PC850", "\x82\x84", "\x90\x8e"},                // é É, ä Ä
      {"WE8EBCDIC37", "\x81\x89", "\xc1\xc9"},             // a A, i I
      {"D7DEC", "\x7b\x7c\x7d", "\x5b\x5c\x5d"},           // ä ö ü
      {"CL8ISO8859P5", "\xef\xf1", "\xcf\xa1"},            // я Я, ё Ё
      {"RU8PC855", "\xa0\xe7", "\xa1\xe8"},                // а А, у У
      {"EL8ISO8859P7", "\xe1\xdc", "\xc1\xb6"},            // α Α, ά Ά
      {"EE8ISO8859P2", "\xb3\xe8", "\xa3\xc8"},            // ł Ł, č Č
      {"TR8ISO8859P9", "i\xfd", "\xdd" "I"},               // i İ, ı I
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mapped(c.set, c.lower, lnlcmup), c.upper) << c.set;
    EXPECT_EQ(mapped(c.set, c.upper, lnlcmlo), c.lower) << c.set;
  }
  // Letters whose other case the set lacks stay as they are, and so do the bytes above 0x7F
  // of a 7-bit set.
  EXPECT_EQ(mapped("WE8ISO8859P1", "\xdf\xff\xb5", lnlcmup), "\xdf\xff\xb5");  // ß ÿ µ
  EXPECT_EQ(mapped("D7DEC", "\xfb\xe9", lnlcmup), "\xfb\xe9");
  EXPECT_EQ(mapped("D7DEC", "\xdb\xc9", lnlcmlo), "\xdb\xc9");
  // Outside the sets of the Turkish script I lowers to i, and so does İ.
  EXPECT_EQ(mapped("SE8ISO8859P3", "I\xa9", lnlcmlo), "ii");
  EXPECT_EQ(mapped("SE8ISO8859P3", "\xb9", lnlcmup), "I");
  EXPECT_EQ(mapped("WE8ISO8859P9", "I\xdd", lnlcmlo), "\xfdi");
}

TEST(CharacterSetTables, ClassesFollowEachSet) {
  const struct {
    const char* set;
    unsigned char byte;
    unsigned char classes;
  } cases[] = {
      {"US7ASCII", 'A', 0x41},        {"US7ASCII", 'z', 0x42},   {"US7ASCII", '7', 0x44},
      {"US7ASCII", ' ', 0x88},        {"US7ASCII", '\t', 0x88},  {"US7ASCII", '\n', 0x08},
      {"US7ASCII", '#', 0x10},        {"US7ASCII", 0x07, 0x00},  {"US7ASCII", 0xC1, 0x00},
      {"WE8ISO8859P1", 0xC9, 0x41},   {"WE8ISO8859P1", 0xDF, 0x42},
      {"WE8ISO8859P1", 0xAA, 0x40},   {"WE8ISO8859P1", 0xA0, 0x88},
      {"WE8ISO8859P1", 0xD7, 0x10},   {"WE8ISO8859P1", 0x85, 0x00},
      {"WE8EBCDIC37", 0xF0, 0x44},    {"WE8EBCDIC37", 0x40, 0x88},
      {"WE8EBCDIC37", 0xC1, 0x41},    {"CL8ISO8859P5", 0xF0, 0x10},  // №
      {"D7DEC", 0x7E, 0x42},          {"D7DEC", 0x40, 0x10},    // ß, §
  };
  for (const auto& c : cases) {
    lnlhdl hdl;
    lnlparse((std::string(".") + c.set).c_str(), &hdl);
    EXPECT_EQ(hdl.classes[c.byte], c.classes) << c.set << " " << int{c.byte};
  }
}

TEST(CharacterSetTables, CapitalizedWordsAndStrings) {
  const struct {
    const char* language;
    const char* in;
    const char* out;
  } cases[] = {
      {"AMERICAN", "o'NEIL mcdonald 2ND-rate", "O'Neil Mcdonald 2nd-Rate"},
      {"AMERICAN", "", ""},
      {"GERMAN.WE8ISO8859P1", "\xe4pfel \xdc" "BER stra\xdf" "e", "\xc4pfel \xdc" "ber Stra\xdf" "e"},
  };
  for (const auto& c : cases) {
    lnlhdl hdl;
    lnlparse(c.language, &hdl);
    std::string out(std::strlen(c.in), '\0');
    lnlcmcap(out.data(), c.in, out.size(), &hdl);
    EXPECT_EQ(out, c.out) << c.in;
  }
  lnlhdl hdl;
  lnlparse("FRENCH.WE8ISO8859P1", &hdl);
  char buf[16];
  EXPECT_STREQ(lnlcsup(buf, "\xe9t\xe9", &hdl), "\xc9T\xc9");
  EXPECT_STREQ(lnlcslo(buf, buf, &hdl), "\xe9t\xe9");
  EXPECT_STREQ(lnlcsup(buf, "abc", nullptr), "abc");  // a null handle copies
}

TEST(CharacterSetTables, WideUnitsAreUpperCaseInTheCommonSet) {
  uint16_t out[4] = {};
  EXPECT_EQ(lnlwide(out, sizeof out, "a\xe9z", 3, set("WE8ISO8859P1")), 6u);
  EXPECT_EQ(out[0], 0x41);
  EXPECT_EQ(out[1], 0xC9);
  EXPECT_EQ(out[2], 0x5A);
  EXPECT_EQ(lnlwide(out, sizeof out, "\x82", 1, set("WE8PC850")), 2u);  // é
  EXPECT_EQ(out[0], 0xC9);
  EXPECT_EQ(lnlwide(out, sizeof out, "q", 1, nullptr), 2u);  // US7ASCII
  EXPECT_EQ(out[0], 'Q');
  out[1] = 0xFFFF;
  EXPECT_EQ(lnlwide(out, 3, "ab", 2, nullptr), 2u);  // one unit fits in 3 bytes
  EXPECT_EQ(out[1], 0xFFFF);
}

}  // namespace
