// The internal form of NUMBER values.
#include "number_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace tvx::client {
namespace {

// The loop variable must be unsigned: a plain char may be negative from 80 on, and the shift would
// then index before kHex.
std::string Hex(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char b : bytes) {
    if (!text.empty()) text += ' ';
    text += kHex[b >> 4];
    text += kHex[b & 0xF];
  }
  return text;
}

TEST(NumberBytes, EncodesDecimalTextInBase100) {
  struct Case {
    const char* decimal;
    const char* bytes;
  };
  // 123.45 has three digits before the point, so a zero is put in front to give the pairs 01 23
  // 45. The exponent is 1, hence C2, and each pair is stored plus one: 02 18 2E. For -2.9 the
  // pairs 02 90 are stored as 101 minus the pair, 63 0B, and 66 ends the number.
  const Case cases[] = {
      {"0", "80"},
      {"-0.000", "80"},
      {"1", "C1 02"},
      {"-1", "3E 64 66"},
      {"2", "C1 03"},
      {"10", "C1 0B"},
      {"100", "C2 02"},
      {"0.5", "C0 33"},
      {"123.45", "C2 02 18 2E"},
      {"-2.9", "3E 63 0B 66"},
      {"1.5E+40", "D5 02 33"},
      {"+7e-2", "C0 08"},
      {"1E-130", "80 02"},
      {"1E-131", "80"},
      {"1E+126", "FF 65"},
      {"-1E+126", "00"},
      // 40 significant digits: rounded half up to 20 base-100 digits.
      {"1234567890123456789012345678901234567890",
       "D4 0D 23 39 4F 5B 0D 23 39 4F 5B 0D 23 39 4F 5B 0D 23 39 4F 5B"},
      {"9999999999999999999999999999999999999999.5", "D5 02"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> bytes = NumberBytes(c.decimal);
    ASSERT_TRUE(bytes.has_value()) << c.decimal;
    EXPECT_EQ(Hex(*bytes), c.bytes) << c.decimal;
  }
}

TEST(NumberBytes, NegativeNumbersOfTwentyDigitsHaveNoTerminator) {
  std::optional<std::string> bytes = NumberBytes("-1234567890123456789012345678901234567891");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 21u);
  // The exponent byte and 20 digits already fill 21 bytes. The last pair, 91, is stored as 10.
  EXPECT_NE(static_cast<unsigned char>(bytes->back()), 102);
}

TEST(NumberBytes, RefusesWhatIsNoNumber) {
  for (const char* text : {"", "-", ".", "1.2.3", "12a", "1E", "1E+", "E5", "1e99999999"}) {
    EXPECT_FALSE(NumberBytes(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace tvx::client
