// Conversions: native integers both ways, floats both ways, and literal text.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "lnx_test_util.h"

using namespace lnxtest;

namespace {

// Checks the conversions between stored numbers and native integers, floats and literal text. The
// small helpers call one routine each and return the bytes, which the tests compare as hex where
// the encoding matters and as decimal text elsewhere. For the routines that report a status or the
// length of text read, that result is checked along with the value, and several tests preset their
// outputs to show that a refused call leaves them alone.
Bytes from_native(const void* src, uint32_t size, int signedness) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  EXPECT_EQ(lnxmin(src, size, signedness, res, &n), 0);
  return from(res, n);
}

TEST(LnxConvert, NumberFromNativeInteger) {
  const int32_t min32 = INT32_MIN;
  // The digits 21 47 48 36 48 are each stored as 101 less the digit, so 21 becomes 0x50. The first
  // byte is 0x3E less the exponent 4, and 0x66 ends a negative number of fewer than twenty digits.
  EXPECT_EQ(hex(from_native(&min32, 4, 2)), "3A 50 36 35 41 35 66");
  const uint8_t u255 = 255;
  EXPECT_EQ(hex(from_native(&u255, 1, 0)), "C2 03 38");
  // The same byte 0xFF is 255 read as unsigned and -1 read as signed.
  EXPECT_EQ(dec(from_native(&u255, 1, 1)), "-1");
  const int16_t zero = 0;
  EXPECT_EQ(hex(from_native(&zero, 2, 2)), "80");
  const uint32_t umax = 0xFFFFFFFFu;
  EXPECT_EQ(dec(from_native(&umax, 4, 0)), "4294967295");
  const int16_t m = -32768;
  EXPECT_EQ(dec(from_native(&m, 2, 1)), "-32768");
  unsigned char res[LNX_BUFLEN] = {0xAA};
  uint32_t n = 7;
  // Size 3 and signedness 3 are each refused with code 3; the preset values of res and n show any
  // write.
  EXPECT_EQ(lnxmin(&umax, 3, 0, res, &n), 3);
  EXPECT_EQ(lnxmin(&umax, 4, 3, res, &n), 3);
  EXPECT_EQ(n, 7u);  // nothing written
  EXPECT_EQ(res[0], 0xAA);
}

struct SniCase {
  Bytes x;
  uint32_t size;
  // 0 is unsigned, 1 is signed but refuses values below zero, and 2 is the full signed range;
  // LNX_WRAP may be added.
  int mode;
  // Wide enough for both the unsigned and the signed 32-bit limits.
  int64_t want;
  // 0 means converted, with any fraction cut; 1 means out of range; 2 means a nonzero value was
  // cut to zero.
  int code;
};

// Widens the stored integer to 64 bits so that every size compares with one type; memcpy avoids
// reading the byte buffer through a pointer of another type. Any size other than 1 or 2 is read as
// four bytes.
int64_t read_native(const unsigned char* p, uint32_t size, bool is_signed) {
  if (size == 1) return is_signed ? int64_t{static_cast<int8_t>(p[0])} : int64_t{p[0]};
  if (size == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return is_signed ? int64_t{static_cast<int16_t>(v)} : int64_t{v};
  }
  uint32_t v;
  std::memcpy(&v, p, 4);
  return is_signed ? int64_t{static_cast<int32_t>(v)} : int64_t{v};
}

// Out of range values stop at the nearest limit, and with LNX_WRAP finite ones keep their low
// bits: 300 in one byte gives 300 - 256 = 44, still with code 1. Infinities stop at the limit even
// then. In mode 2 the lowest value is stored correctly but also returns 1, so -128 in one byte
// differs in code from -127.
TEST(LnxConvert, NativeIntegerFromNumberRangesAndWrap) {
  const SniCase cases[] = {
      {num("300"), 1, 2, 127, 1},
      {num("300"), 1, 2 | LNX_WRAP, 44, 1},
      {num("-5"), 4, 0, 0, 1},
      {num("-5"), 4, 1, 0, 1},
      {num("-5"), 4, 2, -5, 0},
      {num("0.5"), 4, 2, 0, 2},
      {num("-0.5"), 4, 2, 0, 2},
      {{0x80}, 4, 2, 0, 0},
      {num("7.9"), 4, 2, 7, 0},
      {num("-7.9"), 4, 2, -7, 0},
      {num("-128"), 1, 2, -128, 1},
      {num("-127"), 1, 2, -127, 0},
      {num("255"), 1, 0, 255, 0},
      {num("256"), 1, 0, 255, 1},
      {num("128"), 1, 1, 127, 1},
      {{0x00}, 2, 2, -32768, 1},
      {{0xFF, 0x65}, 2, 0, 65535, 1},
      {{0xFF, 0x65}, 2, 2 | LNX_WRAP, 32767, 1},
      {num("4294967295"), 4, 0, 4294967295, 0},
      {num("4294967296"), 4, 0 | LNX_WRAP, 0, 1},
      {num("2147483647"), 4, 2, 2147483647, 0},
      {num("-2147483648"), 4, 2, -2147483648LL, 1},
      {num("1e40"), 4, 2, 2147483647, 1},
      {num("12345678"), 2, 0x4000 | 0, 65535, 1},  // bits outside the mode are ignored
  };
  for (const auto& c : cases) {
    unsigned char out[4] = {};
    const int code = lnxsni(c.x.data(), static_cast<uint32_t>(c.x.size()), out, c.size, c.mode);
    EXPECT_EQ(code, c.code) << dec(c.x) << " mode " << c.mode;
    // Only mode 2 is read back as signed; the mode 1 rows expect 0 or 127, which read the same
    // either way.
    EXPECT_EQ(read_native(out, c.size, (c.mode & 0x7F) == 2), c.want) << dec(c.x) << " mode " << c.mode;
  }
  unsigned char out[4] = {9, 9, 9, 9};
  const Bytes one = num("1");
  // A bad size or mode returns 3 and leaves the output bytes at 9.
  EXPECT_EQ(lnxsni(one.data(), 2, out, 3, 2), 3);
  EXPECT_EQ(lnxsni(one.data(), 2, out, 4, 3), 3);
  EXPECT_EQ(out[0], 9);
}

Bytes from_double(double v) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  lnxren(&v, 8, res, &n);
  return from(res, n);
}

Bytes from_float(float v) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  lnxren(&v, 4, res, &n);
  return from(res, n);
}

// A double is taken to 15 significant digits and a float to 6, which is why 0.1f gives exactly
// 0.1. 16777217 is not a float value: the literal becomes 16777216, and six digits of that give
// 16777200.
TEST(LnxConvert, NumberFromFloat) {
  EXPECT_EQ(hex(from_double(0.1)), "C0 0B");
  EXPECT_EQ(dec(from_float(0.1f)), "0.1");
  EXPECT_EQ(dec(from_double(1.0 / 3)), "0.333333333333333");
  EXPECT_EQ(dec(from_double(-2.5e-7)), "-0.00000025");
  EXPECT_EQ(dec(from_double(0.0)), "0");
  EXPECT_EQ(dec(from_double(1e300)), "inf");
  EXPECT_EQ(dec(from_double(123456789012345678.0)), "123456789012346000");
  EXPECT_EQ(dec(from_float(16777217.0f)), "16777200");
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  const double v = 5;
  // A size that is neither 4 nor 8 gives the number zero.
  lnxren(&v, 2, res, &n);
  EXPECT_EQ(hex(from(res, n)), "80");
}

TEST(LnxConvert, FloatFromNumber) {
  const Bytes big = num("1e40");
  float f = 0;
  lnxnur(big.data(), static_cast<uint32_t>(big.size()), &f, 4);
  // A number too large for the target gives its largest finite value, and an infinity does too,
  // with its sign.
  EXPECT_EQ(f, FLT_MAX);
  double d = 0;
  lnxnur(big.data(), static_cast<uint32_t>(big.size()), &d, 8);
  EXPECT_DOUBLE_EQ(d, 1e40);
  const Bytes neg_inf = {0x00};
  lnxnur(neg_inf.data(), 1, &d, 8);
  EXPECT_EQ(d, -DBL_MAX);
  const Bytes x = num("-123.456");
  lnxnur(x.data(), static_cast<uint32_t>(x.size()), &d, 8);
  EXPECT_DOUBLE_EQ(d, -123.456);
  // With a null pointer the length argument carries a 32-bit integer operand.
  lnxnur(nullptr, static_cast<uint32_t>(-42), &d, 8);
  EXPECT_EQ(d, -42.0);
  // The 20th digit rounds the 19th: 38 nines and a 20th digit of 99.
  const Bytes n = nines(0);
  lnxnur(n.data(), 21, &d, 8);
  EXPECT_DOUBLE_EQ(d, 100.0);
  d = 7;
  // An unsupported size leaves the target as it was, unlike lnxren, which writes a zero.
  lnxnur(x.data(), static_cast<uint32_t>(x.size()), &d, 2);
  EXPECT_EQ(d, 7);
}

struct TextCase {
  const char* text;
  std::string want;
  // Bytes read, counting blanks before and after the number: 2 + 8 + 2 = 12 in the first row. It
  // is 0 when no number is found.
  uint32_t used;
};

// A negative precision or scale means none is given; the flags passed to lnxcpn are derived from
// that, so 0 remains a usable value.
void read_text(const char* text, Bytes* out, uint32_t* used, int prec = -1, int scale = -1) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  lnxcpn(reinterpret_cast<const unsigned char*>(text), static_cast<uint32_t>(std::strlen(text)),
         res, &n, prec >= 0, prec, scale >= 0, scale, used, nullptr);
  *out = from(res, n);
}

// Going out of range is no reading failure: 1E126 gives inf and 1E-131 gives 0, both with the
// whole text counted as read.
TEST(LnxConvert, TextToNumber) {
  const TextCase cases[] = {
      {"  -12.5E+3  ", "-12500", 12},
      {"abc", "0", 0},
      {"1E", "1", 1},
      {"1E+x", "1", 1},
      {"1E+", "1", 3},
      {"0.000", "0", 5},
      {".5", "0.5", 2},
      {"1E126", "inf", 5},
      {"-1E126", "-inf", 6},
      {"1E-131", "0", 6},
      {"   ", "0", 0},
      {"", "0", 0},
      {"+007.250", "7.25", 8},
      {"12 34", "12", 3},
      {"1e999999", "inf", 8},
      {"0.00012e-2", "0.0000012", 10},
      // 41 digits: the 21st base-100 digit 50 rounds half away from zero.
      {"123456789012345678901234567890123456789050", "123456789012345678901234567890123456789100",
       42},
      {"-1.00000000000000000000000000000000000000500",
       "-1.00000000000000000000000000000000000001", 44},
      {"1.00000000000000000000000000000000000000499", "1", 43},
      // Digits beyond the 41st raise the exponent without being stored.
      {"1234567890123456789012345678901234567890123456", "1234567890123456789012345678901234567890000000",
       46},
  };
  for (const auto& c : cases) {
    Bytes b;
    // No row expects 99, so a count that was never written shows up.
    uint32_t used = 99;
    read_text(c.text, &b, &used);
    EXPECT_EQ(dec(b), c.want) << '"' << c.text << '"';
    EXPECT_EQ(used, c.used) << '"' << c.text << '"';
  }
}

TEST(LnxConvert, TextToNumberWithPrecisionAndScale) {
  Bytes b;
  uint32_t used = 0;
  read_text("123.456", &b, &used, 4, 1);
  EXPECT_EQ(dec(b), "123.5");
  EXPECT_EQ(used, 7u);
  // Rounding to one decimal gives 123.5, which has four digits and does not fit a precision of 3.
  // The count of 0 reports this, although the rounded number is still written.
  read_text("123.456", &b, &used, 3, 1);
  EXPECT_EQ(dec(b), "123.5");
  EXPECT_EQ(used, 0u);
  read_text("123.456", &b, &used, -1, 2);  // scale only: 40 digits of precision
  EXPECT_EQ(dec(b), "123.46");
  EXPECT_EQ(used, 7u);
  // With a fit, the 21st base-100 digit is cut rather than rounded first.
  read_text("1.00000000000000000000000000000000000000500", &b, &used, 40, 39);
  // The 5 stands at the 39th decimal, within the scale, so it is lost by the cut after twenty
  // base-100 digits and not by the scale.
  EXPECT_EQ(dec(b), "1");
}

TEST(LnxConvert, TextToNumberForms) {
  // Leading length byte and measure-only.
  const unsigned char counted[] = {4, '-', '2', '.', '5', 'x'};
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0, used = 0;
  // A text length of 0 means that the first byte holds it. The x lies beyond the counted four
  // bytes and must not be read, and the count returned leaves out the length byte itself.
  lnxcpn(counted, 0, res, &n, 0, 0, 0, 0, &used, nullptr);
  EXPECT_EQ(dec(from(res, n)), "-2.5");
  EXPECT_EQ(used, 4u);
  // With no result buffer the text is only measured, giving the same count.
  lnxcpn(counted + 1, 4, nullptr, nullptr, 0, 0, 0, 0, &used, nullptr);
  EXPECT_EQ(used, 4u);
}

}  // namespace
