// Private to the number routines: a finite number as its decimal digits (for the printers),
// and decimal digits packed into a number (the codec of lnxdtn.cpp, for every text reader).
#ifndef VENNIK_DATATYPES_LNXDEC_H
#define VENNIK_DATATYPES_LNXDEC_H

#include <cstdint>

namespace lnx {

struct Decimal {
  bool neg = false;
  bool zero = true;
  bool inf = false;
  int n = 0;            // significant digits, no leading or trailing zero
  int x = 0;            // power of ten of the first digit
  unsigned char d[41];  // digit values 0..9

  // The digit at power p of ten (0 outside the digits).
  int at(int64_t p) const {
    const int64_t k = x - p;
    return (k >= 0 && k < n) ? d[k] : 0;
  }
  int64_t places() const { return n - 1 - static_cast<int64_t>(x) > 0 ? n - 1 - x : 0; }
  int64_t int_digits() const { return zero || x < 0 ? 0 : x + 1; }
};

Decimal decimal_of(const unsigned char* num, uint32_t len);

// Most decimal digits a reader keeps: they decide the 21st base-100 digit, which rounds.
constexpr int kDecimalDigits = 41;

// Packs n decimal digits (values 0..9, the first nonzero unless n is 0) whose first digit
// stands at power x of ten into a number in out (LNX_MAXLEN bytes); returns its length.
// Digits beyond 20 base-100 digits round half away from zero when round is set and are
// cut otherwise; as the packing of every number routine (lnxdigits.h) has it, zero below
// 1E-130 and the infinity of the sign from 1E+126 on.
// REQUIRES: n <= kDecimalDigits.
uint32_t encode_decimal(bool neg, const unsigned char* d, int n, int64_t x, bool round,
                        unsigned char* out);
// The same for a whole number: the magnitude v with the sign neg.
uint32_t encode_integer(bool neg, uint64_t v, unsigned char* out);

}  // namespace lnx

#endif
