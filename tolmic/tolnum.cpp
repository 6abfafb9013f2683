// ariscl and oarpre: scaling and rounding of lnxnum numbers on the unpacked base-100
// digits; oarpre rounds with the older rounding routine.
#include "tolnum.h"

#include <cstdint>

#include "lnx.h"
#include "oar.h"

namespace {

constexpr unsigned char kZero = 0x80;
constexpr int kMaxDigits = LNX_MAXLEN - 1;
constexpr int kTerminator = 102;
constexpr int kTopWorkExponent = 127;  // work exponent e + 65 of the largest numbers

// Packs digits (count 1..20, each 0..99, no trailing zero) with a work exponent in range;
// returns the length.
uint32_t Pack(unsigned char* out, bool positive, int workexp, const unsigned char* digits,
              int count) {
  out[0] = static_cast<unsigned char>(positive ? 128 + workexp : 127 - workexp);
  for (int i = 0; i < count; ++i)
    out[1 + i] = static_cast<unsigned char>(positive ? digits[i] + 1 : 101 - digits[i]);
  uint32_t length = static_cast<uint32_t>(1 + count);
  if (!positive && length < LNX_MAXLEN) out[length++] = kTerminator;
  return length;
}

}  // namespace

extern "C" {

void ariscl(unsigned char* num, uint32_t len, uint32_t* newlen, int32_t power) {
  if (len == 0 || len > LNX_MAXLEN) {
    *newlen = len;
    return;
  }
  // Room for the 20 digits and the zero digit placed after the last one.
  unsigned char digits[LNX_BUFLEN] = {};
  int count = 0;
  int workexp = 0;
  const bool positive = len > 1 && lnxqgnm(num, len, digits, &count, &workexp) != 0;
  if (len == 1 || count == 0) {
    num[0] = kZero;
    *newlen = 1;
    return;
  }
  digits[count] = 0;
  int64_t remaining = power;
  if (remaining % 2 != 0) {
    if (digits[0] >= 10) {
      // Right by one place: the power grows by one; the digit shifted out is new.
      int carry = 0;
      for (int i = 0; i <= count; ++i) {
        const int digit = digits[i];
        digits[i] = static_cast<unsigned char>(carry * 10 + digit / 10);
        carry = digit % 10;
      }
      if (digits[count] != 0 && count < kMaxDigits) ++count;
      ++remaining;
    } else {
      // Left by one place: the power shrinks by one; the last digit may become zero.
      for (int i = 0; i < count; ++i)
        digits[i] = static_cast<unsigned char>(digits[i] % 10 * 10 + digits[i + 1] / 10);
      if (digits[count - 1] == 0) --count;
      --remaining;
    }
  }
  const int64_t scaled = workexp + remaining / 2;
  if (count == 0 || scaled < 0) {
    num[0] = kZero;
    *newlen = 1;
    return;
  }
  if (scaled > kTopWorkExponent) {
    *newlen = 0;
    return;
  }
  *newlen = Pack(num, positive, static_cast<int>(scaled), digits, count);
}

int oarpre(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
           int32_t intdigits, int32_t scale) {
  unsigned char from_int[LNX_MAXLEN];
  if (num == nullptr) {
    const int32_t value = static_cast<int32_t>(len);
    lnxmin(&value, 4, 1, from_int, &len);
    num = from_int;
  }
  if (scale >= 170) {
    lnxqcop(num, len, res, reslen);
  } else {
    oarrou(num, len, res, reslen, scale);
  }
  unsigned char digits[LNX_MAXLEN];
  int count = 0;
  int workexp = 0;
  lnxqgnm(res, reslen != nullptr ? *reslen : 0, digits, &count, &workexp);
  if (count == 0) return 0;
  const int integer_digits = 2 * (workexp - 65 + 1) - (digits[0] < 10 ? 1 : 0);
  return integer_digits > intdigits ? 1 : 0;
}

}  // extern "C"
