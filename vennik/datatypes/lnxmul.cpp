// Multiplication. Digit products are summed into 23 positions (a carry position and 22 after
// it); products that would land further right are never formed, and the 21st digit rounds
// up only from 51, so a product is not always the correctly rounded one: that is the
// routine's contract, which stored results depend on.
#include <cstdint>

#include "lnx.h"
#include "lnxdigits.h"

using lnx::Digits;

namespace {

constexpr int kPositions = 23;

Digits multiply(const Digits& a, const Digits& b) {
  const bool neg = a.neg != b.neg;
  const int exp = a.exp + b.exp + 1;
  if (a.count == 0 || b.count == 0 || exp < lnx::kMinExp || exp > lnx::kMaxExp + 1) {
    if (exp < lnx::kMinExp || a.zero() || b.zero()) return lnx::zero();
    return lnx::infinity(neg);
  }
  // Position p (0 the carry position) sums the products a[i] x b[p - 1 - i], at most 20
  // of 99 x 99, so 32 bits hold it with its carry. Positions are formed from the last.
  int cells[kPositions];
  uint32_t carry = 0;
  for (int p = kPositions - 1; p >= 0; --p) {
    uint32_t v = carry;
    const int lo = p - b.count > 0 ? p - b.count : 0;
    const int hi = p - 1 < a.count - 1 ? p - 1 : a.count - 1;
    for (int i = lo; i <= hi; ++i)
      v += static_cast<uint32_t>(a.d[i]) * static_cast<uint32_t>(b.d[p - 1 - i]);
    carry = v / 100;
    cells[p] = static_cast<int>(v - carry * 100);
  }
  // A carry into the leading position at exponent 63 leaves the range: infinity.
  return lnx::pack(neg, exp, cells, kPositions, 51);
}

}  // namespace

extern "C" void lnxmul(const unsigned char* a, uint32_t alen, const unsigned char* b,
                       uint32_t blen, unsigned char* res, uint32_t* reslen) {
  lnx::put(multiply(lnx::unpack(a, alen), lnx::unpack(b, blen)), res, reslen);
}
