// Private to the number printers: a finite number as its decimal digits.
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

}  // namespace lnx

#endif
