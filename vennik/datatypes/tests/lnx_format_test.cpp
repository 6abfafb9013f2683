// The number format: encodings of known values both ways, the validator, the constants and
// the passing convention.
#include <gtest/gtest.h>

#include <cstring>

#include "lnx_test_util.h"

using namespace lnxtest;

namespace {

Bytes parse_text(const std::string& text) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0, used = 0;
  lnxcpn(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()),
         res, &n, 0, 0, 0, 0, &used, nullptr);
  EXPECT_EQ(used, text.size()) << text;
  return from(res, n);
}

struct Encoding {
  const char* text;
  Bytes bytes;
};

TEST(LnxFormat, KnownEncodingsBothWays) {
  const Encoding cases[] = {
      {"1", {0xC1, 0x02}},
      {"-1", {0x3E, 0x64, 0x66}},
      {"10", {0xC1, 0x0B}},
      {"100", {0xC2, 0x02}},
      {"0.01", {0xC0, 0x02}},
      {"0.5", {0xC0, 0x33}},
      {"-0.5", {0x3F, 0x33, 0x66}},
      {"1234.5", {0xC2, 0x0D, 0x23, 0x33}},
      {"123.456", {0xC2, 0x02, 0x18, 0x2E, 0x3D}},
      {"-123.456", {0x3D, 0x64, 0x4E, 0x38, 0x29, 0x66}},
      {"0", {0x80}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex(parse_text(c.text)), hex(c.bytes)) << c.text;
    EXPECT_EQ(dec(c.bytes), c.text);
    EXPECT_EQ(lnxchk(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), 1) << c.text;
  }
}

TEST(LnxFormat, InfinitiesAndTheExtremes) {
  EXPECT_EQ(hex(parse_text("1e-130")), "80 02");
  EXPECT_EQ(hex(parse_text("1e126")), "FF 65");
  EXPECT_EQ(hex(parse_text("-1e126")), "00");
  // 40 nines: twenty digits 99 at exponent 62.
  const std::string largest = std::string(40, '9') + "e86";
  const Bytes big = parse_text(largest);
  EXPECT_EQ(hex(big), hex(nines(62)));
  EXPECT_EQ(lnxchk(big.data(), 21), 1);
  EXPECT_EQ(dec(big), std::string(40, '9') + std::string(86, '0'));
}

TEST(LnxFormat, TwentyDigitNegativeHasNoTerminator) {
  const Bytes n = parse_text("-1.2345678901234567890123456789012345678");
  ASSERT_EQ(n.size(), 21u);
  EXPECT_NE(n.back(), 102);
  EXPECT_EQ(lnxchk(n.data(), 21), 1);
  const Bytes shorter = parse_text("-1.23456789012345678901234567890123456");
  ASSERT_EQ(shorter.size(), 21u);  // 19 digits and the terminator
  EXPECT_EQ(shorter.back(), 102);
}

struct Check {
  Bytes bytes;
  uint32_t len;  // 0: the bytes start with a length byte
  int valid;
  const char* why;
};

TEST(LnxFormat, ValidatorTable) {
  Bytes neg20{0x3E};
  neg20.insert(neg20.end(), 19, 50);  // 20 bytes, no terminator
  Bytes neg20ok(neg20.begin(), neg20.end() - 1);  // the last digit replaced by 102
  neg20ok.push_back(102);
  Bytes long22(22, 2);
  long22[0] = 0xC1;
  const Check cases[] = {
      {{0x80}, 1, 1, "zero"},
      {{0x01, 0x80}, 0, 1, "zero behind a length byte"},
      {{0xFF, 0x65}, 2, 1, "positive infinity"},
      {{0x02, 0xFF, 0x65}, 0, 1, "positive infinity behind a length byte"},
      {{0x00}, 1, 1, "negative infinity"},
      {{0x01, 0x00}, 0, 1, "negative infinity behind a length byte"},
      {{22, 0xC1}, 0, 0, "length byte 22"},
      {{0, 0xC1}, 0, 0, "length byte 0"},
      {long22, 22, 0, "explicit length 22"},
      {{0xC1, 0x00}, 2, 0, "positive digit byte 0"},
      {{0xC1, 0x65}, 2, 0, "positive digit byte 101"},
      {{0x3E, 0x01, 0x66}, 3, 0, "negative digit byte 1"},
      {{0x3E, 0x66, 0x50, 0x66}, 4, 0, "102 before the last byte"},
      {neg20, 20, 0, "20-byte negative without 102"},
      {neg20ok, 20, 1, "20-byte negative ending in 102"},
      {{0x01, 0x80, 0x66}, 3, 0, "the leading-byte zero test needs length 0"},
      {{0xC1, 0x02, 0x01}, 3, 1, "a trailing zero digit is not checked"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lnxchk(c.bytes.data(), c.len), c.valid) << c.why;
}

TEST(LnxFormat, ConstantsHoldTheirValues) {
  EXPECT_EQ(dec(constant(lnxqzero)), "0");
  EXPECT_EQ(dec(constant(lnxqpos1)), "1");
  EXPECT_EQ(dec(constant(lnxqneg1)), "-1");
  EXPECT_EQ(dec(constant(lnxqtwo)), "2");
  EXPECT_EQ(dec(constant(lnxqten)), "10");
  // Cut, not rounded: pi's 40th digit would round the 39th up.
  EXPECT_EQ(dec(constant(lnxpi)), "3.14159265358979323846264338327950288419");
  EXPECT_EQ(dec(constant(lnxe)), "2.71828182845904523536028747135266249775");
  EXPECT_EQ(dec(constant(lnxl10)), "2.3025850929940456840179914546843642076");
}

TEST(LnxFormat, PassingConventionForms) {
  const Bytes a = num("-123.456");
  // Input behind a length byte, result behind a length byte.
  unsigned char in[LNX_BUFLEN], out[LNX_BUFLEN];
  in[0] = static_cast<unsigned char>(a.size());
  std::memcpy(in + 1, a.data(), a.size());
  lnxneg(in, 0, out, nullptr);
  EXPECT_EQ(dec(from(out + 1, out[0])), "123.456");
  // The result written over the input, in the same form.
  lnxneg(in, 0, in, nullptr);
  EXPECT_EQ(dec(from(in + 1, in[0])), "123.456");
  // Null number pointers carry an integer where the routine allows it.
  uint32_t n = 0;
  lnxmul(nullptr, static_cast<uint32_t>(-12), nullptr, 100, out, &n);
  EXPECT_EQ(dec(from(out, n)), "-1200");
  lnxabs(nullptr, static_cast<uint32_t>(INT32_MIN), out, &n);
  EXPECT_EQ(dec(from(out, n)), "2147483648");
}

// Numbers from files may be damaged: every routine stays inside the number's bytes and
// gives the same answer each time.
TEST(LnxFormat, MalformedInputsAreReadDeterministically) {
  const Bytes cases[] = {
      {0xC1, 0x00, 0xFF},           // digit bytes out of range
      {0x3E, 0xF0, 0x01},           // negative without terminator, bad digits
      {0xC1},                       // exponent without digits
      {0x40, 0x66},                 // only a terminator
  };
  for (const auto& c : cases) {
    const Bytes first = call(lnxadd, c, num("1"));
    EXPECT_EQ(call(lnxadd, c, num("1")), first);
    const Bytes r = call(lnxmul, c, c);
    EXPECT_EQ(lnxchk(r.data(), static_cast<uint32_t>(r.size())), 1) << hex(c);
  }
  // A length byte beyond 21 is read as 21 bytes, never more.
  unsigned char big[LNX_BUFLEN] = {200, 0xC1};
  std::memset(big + 2, 2, 20);
  unsigned char out[LNX_BUFLEN];
  uint32_t n = 0;
  lnxqcop(big, 0, out, &n);
  EXPECT_EQ(n, 21u);
}

}  // namespace
