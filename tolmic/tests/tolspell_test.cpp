// The English speller and the ordinal suffix, over tables of numeric texts.
#include "tolspell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Spells with the fixed words these tests share and checks the result's shape: the length leaves
// room for the terminator, and the first zero byte stands exactly at that length. A null zero word
// leaves the choice to tolspell, which then writes "zero" or "zeroeth".
std::string Spell(const std::string& text, bool ordinal, const char* zero = nullptr,
                  std::size_t size = 512) {
  std::string out(size, '#');
  const std::size_t n = tolspell(text.data(), text.size(), out.data(), size, "minus ", "",
                                 "point ", zero, ordinal ? 1 : 0);
  EXPECT_LT(n, size);
  EXPECT_EQ(std::strlen(out.c_str()), n);
  return out.substr(0, n);
}

struct SpellCase {
  const char* text;
  const char* words;
};

// Digits are spelled in groups of three, and a group of zeros leaves no word, so 1000001 is "one
// million one". Twenty-four digits make eight groups, the highest being sextillion; a 25th digit
// gives "overflow" in place of the number.
TEST(Speller, Cardinals) {
  const SpellCase cases[] = {
      {"1234", "one thousand two hundred thirty-four"},
      {"1000000", "one million"},
      {"0", "zero"},
      {"000", "zero"},
      {"7", "seven"},
      {"15", "fifteen"},
      {"40", "forty"},
      {"99", "ninety-nine"},
      {"101", "one hundred one"},
      {"1000001", "one million one"},
      {"  312", "three hundred twelve"},
      {"2000000000", "two billion"},
      {"123456789012345678901234",
       "one hundred twenty-three sextillion four hundred fifty-six quintillion seven hundred "
       "eighty-nine quadrillion twelve trillion three hundred forty-five billion six hundred "
       "seventy-eight million nine hundred one thousand two hundred thirty-four"},
      {"1234567890123456789012345", "overflow"},  // 25 digits
      {"12x", "twelve"},                         // the rest of the text is not read
  };
  for (const SpellCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Spell(c.text, false), c.words);
  }
}

// Only the last word of the whole part changes, whether it is a unit, a ten or a group name: 21
// ends in "first", 2300 in "hundredth" and 1000000 in "millionth".
TEST(Speller, Ordinals) {
  const SpellCase cases[] = {
      {"20", "twentieth"},
      {"21", "twenty-first"},
      {"100", "one hundredth"},
      {"1000", "one thousandth"},
      {"12", "twelfth"},
      {"0", "zeroeth"},
      {"3", "third"},
      {"105", "one hundred fifth"},
      {"120", "one hundred twentieth"},
      {"1000000", "one millionth"},
      {"2300", "two thousand three hundredth"},
      {"1.5", "first point five tenths"},   // the fraction is never ordinal
  };
  for (const SpellCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Spell(c.text, true), c.words);
  }
}

// A fraction is spelled as a whole number followed by a denominator taken from its digit count:
// .25 has two digits, hence "one hundredths". Leading zeros count towards the denominator only, so
// 22 zeros and a 1 give "one one hundred sextillionths", while 24 digits are too many. The
// exponent is ordinal even when the number is not.
TEST(Speller, SignFractionAndExponent) {
  const SpellCase cases[] = {
      {"-1.5E3", "minus one point five tenths times ten to the third"},
      {"-1234.5E3",
       "minus one thousand two hundred thirty-four point five tenths times ten to the third"},
      {".25", "point twenty-five one hundredths"},
      {".00", "point"},
      {"0.5", "zero point five tenths"},
      {"3.1234", "three point one thousand two hundred thirty-four ten thousandths"},
      {"2E-12", "two times ten to the minus twelfth"},
      {"2e+20", "two times ten to the twentieth"},
      {"2E0", "two times ten to the zeroeth"},
      {"2E", "two"},        // a lone exponent letter at the end is not read
      {"-7", "minus seven"},
      {".1234567890123456789012345", "point underflow"},
      {".123456789012345678901234", "point underflow"},  // no word for its denominator
      {".00000000000000000000001", "point one one hundred sextillionths"},
  };
  for (const SpellCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Spell(c.text, false), c.words);
  }
}

// A given zero word is used as it stands, in the ordinal case too, and its trailing blank is
// dropped at the end of the text. The closing word follows the number.
TEST(Speller, GivenZeroWordAndClosingWord) {
  EXPECT_EQ(Spell("0", false, "nought "), "nought");
  EXPECT_EQ(Spell("0", true, "nil "), "nil");
  char out[64];
  const char text[] = "42";
  const std::size_t n = tolspell(text, 2, out, sizeof out, "minus ", "only ", "point ",
                                 nullptr, 0);
  EXPECT_EQ(std::string(out, n), "forty-two only");
}

TEST(Speller, BlanksOnlyWriteNothing) {
  // Filled with letters so that the zero byte found later at out[0] must have been written by the
  // call.
  char out[8] = "xxxxxxx";
  EXPECT_EQ(tolspell("   ", 3, out, sizeof out, "minus ", "", "point ", nullptr, 0), 0u);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(tolspell("", 0, out, sizeof out, "minus ", "", "point ", nullptr, 0), 0u);
}

// Compares each cut text with the start of the full one. This matters where an ending replaces
// letters: "120" cut after 18 characters must end in "twenti", never in "twenty".
TEST(Speller, SmallOutputIsTheStartOfTheWholeSpelling) {
  // Every size from 1 up, cut inside and between words, hyphens and ordinal endings.
  const struct {
    const char* text;
    bool ordinal;
  } cases[] = {{"-1234.5E3", false}, {"1234.25", false}, {"120", true}, {"2100", true},
               {"3.125E-21", true}};
  for (const auto& c : cases) {
    const std::string whole = Spell(c.text, c.ordinal);
    // The last size is one more than the length of the whole text, the smallest that holds it with
    // its terminator.
    for (std::size_t size = 1; size < whole.size() + 2; ++size) {
      SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(size));
      // Four bytes beyond the size given stay as guards and show any write past the end.
      std::string buffer(size + 4, '#');
      const std::size_t n = tolspell(c.text, std::strlen(c.text), buffer.data(), size,
                                     "minus ", "", "point ", nullptr, c.ordinal ? 1 : 0);
      // A text shorter than size - 1 is accepted too; what counts is that it is a true beginning
      // and leaves room for the terminator.
      EXPECT_LT(n, size);
      EXPECT_EQ(buffer.substr(size), "####");
      EXPECT_EQ(buffer.substr(0, n), whole.substr(0, n));
    }
  }
}

// The last digit decides unless the last two are 11, 12 or 13, which take "th": 101 gives "101st"
// but 113 gives "113th".
TEST(OrdinalSuffix, ByLastDigitAndTeens) {
  const struct {
    const char* digits;
    const char* with_suffix;
  } cases[] = {
      {"1", "1st"},   {"11", "11th"},   {"22", "22nd"},     {"113", "113th"},
      {"1000", "1000th"}, {"3", "3rd"}, {"43", "43rd"},     {"12", "12th"},
      {"0", "0th"},   {"101", "101st"}, {"4", "4th"},
  };
  for (const auto& c : cases) {
    char buffer[16];
    const std::size_t len = std::strlen(c.digits);
    // Copies the digits without a terminator, so the string comparison below also proves that
    // tolordsuffix adds one. The size len + 3 is the least that will do: the digits, two letters
    // and the zero byte. The pointer returned is the start of the suffix.
    std::memcpy(buffer, c.digits, len);
    EXPECT_EQ(tolordsuffix(buffer, len, len + 3), buffer + len);
    EXPECT_STREQ(buffer, c.with_suffix);
  }
}

// Two digits need five bytes, so a size of 4 is refused. No digits at all, or a last character
// that is no digit, also give null, and the text must be left unchanged.
TEST(OrdinalSuffix, RefusesAShortBufferOrANonDigit) {
  char buffer[8] = "21";
  EXPECT_EQ(tolordsuffix(buffer, 2, 4), nullptr);
  EXPECT_STREQ(buffer, "21");
  EXPECT_EQ(tolordsuffix(buffer, 0, 8), nullptr);
  char letters[8] = "2a";
  EXPECT_EQ(tolordsuffix(letters, 2, 8), nullptr);
  EXPECT_STREQ(letters, "2a");
}

}  // namespace
