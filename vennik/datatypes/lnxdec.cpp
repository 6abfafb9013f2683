// A number unpacked into decimal digits for printing.
#include "lnxdec.h"

#include "lnxdigits.h"

namespace lnx {

// Splits each base-100 digit of an unpacked number into two decimal digits, leaving out a leading
// zero half and trailing zeros; zero and the infinities return with flags alone.
Decimal decimal_of(const unsigned char* num, uint32_t len) {
  const Digits g = unpack(num, len);
  Decimal out;
  out.neg = g.neg;
  out.inf = g.inf();
  out.zero = g.zero();
  if (g.count == 0) return out;
  // 123.45 unpacks to 1, 23, 45 with exponent 1, so x is 2.
  out.x = 2 * g.exp + (g.d[0] >= 10 ? 1 : 0);
  for (int k = 0; k < g.count; ++k) {
    if (k > 0 || g.d[0] >= 10) out.d[out.n++] = static_cast<unsigned char>(g.d[k] / 10);
    out.d[out.n++] = static_cast<unsigned char>(g.d[k] % 10);
  }
  while (out.n > 0 && out.d[out.n - 1] == 0) --out.n;
  return out;
}

}  // namespace lnx
