// Division by long division in base 100. Each quotient digit is estimated from the first
// three divisor digits; the later divisor digits are subtracted from the dividend cells
// that follow, which may leave cells negative or above 99 until the quotient is
// normalised. The 21st quotient digit rounds up from 51.
#include <cstdint>

#include "lnx.h"
#include "lnxdigits.h"

using lnx::Digits;

namespace {

constexpr int kDividend = 24;  // positions read
constexpr int kCells = 27;     // room for the corrections of the last quotient digits

Digits divide(const Digits& a, const Digits& b) {
  const bool neg = a.neg != b.neg;
  const int exp = a.exp - b.exp;
  if (exp < lnx::kMinExp || exp > lnx::kMaxExp || a.count == 0 || b.count == 0) {
    if (exp > lnx::kMaxExp || a.inf() || b.zero()) return lnx::infinity(neg);
    return lnx::zero();
  }
  int64_t dividend[kCells] = {};
  for (int i = 0; i < a.count; ++i) dividend[i] = a.d[i];
  const int len = b.count;
  const int64_t trial = static_cast<int64_t>(b.d[0]) * 10000 + (len > 1 ? b.d[1] * 100 : 0) +
                        (len > 2 ? b.d[2] : 0);
  // quotient[0] is a spare cell for a carry out of the first quotient digit.
  int64_t quotient[kDividend - 1] = {};
  int64_t r = dividend[0] * 100 + dividend[1];
  int produced = 0;
  for (int pos = 2; pos < kDividend; ++pos) {
    const int k = pos - 2;  // quotient position
    r = r * 100 + dividend[pos];
    const int64_t q = r / trial;
    r -= q * trial;
    quotient[k + 1] = q;
    produced = k + 2;
    if (len > 3 && q != 0) {
      // Drop the divisor's last digits once their corrections would pass the 26th cell.
      const int used = len < 26 - k ? len : 26 - k;
      for (int j = 3; j < used; ++j) dividend[pos + j - 2] -= q * b.d[j];
    }
    if (r == 0 && (len <= 3 || q == 0)) {
      bool rest_zero = true;
      for (int i = pos + 1; i < kCells && rest_zero; ++i) rest_zero = dividend[i] == 0;
      if (rest_zero) break;
    }
  }
  for (int i = produced - 1; i > 0; --i) {
    const int64_t v = quotient[i];
    const int64_t carry = v >= 0 ? v / 100 : -((99 - v) / 100);
    quotient[i] = v - carry * 100;
    quotient[i - 1] += carry;
  }
  int cells[kDividend - 1];
  for (int i = 0; i < produced; ++i) cells[i] = static_cast<int>(quotient[i]);
  // Digits of 0..99 keep the spare cell in 0..1; the guard keeps any other value from the
  // packer.
  if (quotient[0] < 0) return lnx::zero();
  if (quotient[0] > 99) return lnx::infinity(neg);
  return lnx::pack(neg, static_cast<int64_t>(exp) + 1, cells, produced, 51);
}

}  // namespace

extern "C" void lnxdiv(const unsigned char* a, uint32_t alen, const unsigned char* b,
                       uint32_t blen, unsigned char* res, uint32_t* reslen) {
  lnx::put(divide(lnx::unpack(a, alen), lnx::unpack(b, blen)), res, reslen);
}
