// The codec of decimal text (lnxdtn): its bytes, what it refuses, and that it and the
// language-aware reader lnxcpn are one codec.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "lnx_test_util.h"
#include "lnxdtn.h"

using namespace lnxtest;

namespace {

// The bytes of a text, or nothing when lnxdtn refuses it.
std::string read(const std::string& text) {
  unsigned char res[LNX_MAXLEN];
  const uint32_t n = lnxdtn(text.data(), text.size(), res);
  return n == 0 ? std::string("refused") : hex(from(res, n));
}

TEST(LnxDecimalText, EncodesDecimalTextInBase100) {
  struct Case {
    const char* text;
    const char* bytes;
  };
  const Case cases[] = {
      {"0", "80"},
      {"-0.000", "80"},
      {"  1 ", "C1 02"},
      {"-1", "3E 64 66"},
      {"10", "C1 0B"},
      {"100", "C2 02"},
      {"0.5", "C0 33"},
      {".05", "C0 06"},
      {"123.45", "C2 02 18 2E"},
      {"-2.9", "3E 63 0B 66"},
      {"1.5E+40", "D5 02 33"},
      {"+7e-2", "C0 08"},
      {"120E-3", "C0 0D"},
      {"1E-130", "80 02"},
      {"1E-131", "80"},
      {"1E+126", "FF 65"},
      {"-1E+126", "00"},
      // 40 significant digits are 20 base-100 digits; more round half away from zero.
      {"1234567890123456789012345678901234567890",
       "D4 0D 23 39 4F 5B 0D 23 39 4F 5B 0D 23 39 4F 5B 0D 23 39 4F 5B"},
      {"9999999999999999999999999999999999999999.5", "D5 02"},
      {"-9999999999999999999999999999999999999999.5", "2A 64 66"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.text), c.bytes) << c.text;
  // 41 nines round up to a power of ten: an infinity past 1E+125; below 1E-130 is zero
  // before any rounding, as in every number routine.
  const std::string nines(41, '9');
  EXPECT_EQ(read(nines + "E+84"), "FF 0B");
  EXPECT_EQ(read(nines + "E+85"), "FF 65");
  EXPECT_EQ(read(nines + "E-170"), "80 0B");
  EXPECT_EQ(read(nines + "E-171"), "80");
  EXPECT_EQ(read("0." + std::string(41, '0') + nines), "AC 0B");
}

TEST(LnxDecimalText, NegativeNumbersOfTwentyDigitsHaveNoTerminator) {
  unsigned char res[LNX_MAXLEN];
  const char* text = "-1234567890123456789012345678901234567891";
  ASSERT_EQ(lnxdtn(text, std::strlen(text), res), 21u);
  EXPECT_NE(res[20], 102);
}

TEST(LnxDecimalText, RefusesWhatIsNoNumberAndWritesNothing) {
  for (const char* text : {"", " ", "-", ".", "1.2.3", "12a", "1E", "1E+", "1E+-5", "E5", "1 2",
                           "1e99999999", "1e100001", "--1", "0x10"}) {
    unsigned char res[LNX_MAXLEN];
    std::memset(res, 0xAA, sizeof res);
    EXPECT_EQ(lnxdtn(text, std::strlen(text), res), 0u) << text;
    EXPECT_EQ(res[0], 0xAA) << text;
  }
  EXPECT_EQ(read("1e-100000"), "80");
}

// Random texts against the decimal reference, and against lnxcpn without a language: the
// two readers give the same bytes because they share the codec.
TEST(LnxDecimalText, AgreesWithTheReferenceAndWithLnxcpn) {
  std::mt19937 gen(29);
  for (int round = 0; round < 20000; ++round) {
    std::string digits;
    const int count = 1 + static_cast<int>(gen() % 46);
    for (int i = 0; i < count; ++i) {
      // Runs of nines and zeros exercise the carries and the trailing zeros.
      const unsigned pick = gen() % 4;
      digits += pick == 0 ? '9' : pick == 1 ? '0' : static_cast<char>('0' + gen() % 10);
    }
    const int exp = static_cast<int>(gen() % 201) - 100;
    const bool neg = gen() % 2 == 0;
    const size_t point = gen() % (digits.size() + 1);
    std::string text = (neg ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point) +
                       "e" + std::to_string(exp);
    const Bytes want = ref::encode(ref::round20(ref::parse(text), 50));
    EXPECT_EQ(read(text), hex(want)) << text;

    unsigned char res[LNX_BUFLEN];
    uint32_t n = 0, used = 0;
    text[text.size() - std::to_string(exp).size() - 1] = 'E';
    lnxcpn(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()),
           res, &n, 0, 0, 0, 0, &used, nullptr);
    EXPECT_EQ(used, text.size()) << text;
    EXPECT_EQ(hex(from(res, n)), hex(want)) << text;
  }
}

// Whole numbers take a path of their own up to 19 digits: around that length, with zeros
// at either end, they must give the bytes of the reference.
TEST(LnxDecimalText, WholeNumbersAgreeWithTheReference) {
  std::mt19937 gen(15);
  for (int round = 0; round < 20000; ++round) {
    const int count = 1 + static_cast<int>(gen() % 22);
    std::string text = gen() % 3 == 0 ? "-" : gen() % 2 == 0 ? "+" : "";
    if (gen() % 4 == 0) text += "00";
    for (int i = 0; i < count; ++i)
      text += gen() % 3 == 0 ? '0' : static_cast<char>('0' + gen() % 10);
    const std::string plain = text[0] == '+' ? text.substr(1) : text;
    EXPECT_EQ(read(text), hex(ref::encode(ref::round20(ref::parse(plain), 50)))) << text;
  }
  // A 64-bit integer has the bytes of its text.
  for (int64_t value : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{100}, int64_t{-1200},
                        INT64_MAX, INT64_MIN, int64_t{999999}, int64_t{-1000000000000}}) {
    unsigned char res[LNX_MAXLEN];
    EXPECT_EQ(hex(from(res, lnxdti(value, res))), read(std::to_string(value))) << value;
  }
  for (int round = 0; round < 2000; ++round) {
    const auto value = static_cast<int64_t>((uint64_t{gen()} << 32 | gen()) >> (gen() % 64));
    for (int64_t v : {value, -value}) {
      unsigned char res[LNX_MAXLEN];
      EXPECT_EQ(hex(from(res, lnxdti(v, res))), read(std::to_string(v))) << v;
    }
  }
  EXPECT_EQ(read("9999999999999999999"), "CA 0A 64 64 64 64 64 64 64 64 64");
  EXPECT_EQ(read("-18446744073709551616"), "35 53 39 22 39 5E 40 5C 2E 55 55 66");
}

}  // namespace
