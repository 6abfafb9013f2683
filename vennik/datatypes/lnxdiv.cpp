// Division by long division in base 100. Each quotient digit is estimated from the first
// three divisor digits; the later divisor digits are subtracted from the dividend cells
// that follow, which may leave cells negative or above 99 until the quotient is
// normalised. The 21st quotient digit rounds up from 51.
//
// The corrections of the cells after the next one are made sixteen at a time (a vector
// multiply and subtract), the one of the next cell on the side, so that the chain from one
// quotient digit to the next is short; the quotient digit comes from a multiplication by the
// reciprocal of the trial divisor. Both give the digits the cell-by-cell long division gives.
#include <cstdint>
#include <cstdlib>

#include "lnx.h"
#include "lnxlanes.h"

namespace {

using namespace lnx::lanes;

constexpr int kDividend = 24;  // positions read
constexpr int kCells = 27;     // room for the corrections of the last quotient digits
constexpr int kLater = 16;     // divisor digits from the fifth on

[[gnu::always_inline]] inline void digits_of(const Lanes& l, int* d) {
  unsigned char bytes[kLanes];
  const uint64_t w[3] = {__builtin_bswap64(l.w0), __builtin_bswap64(l.w1),
                         __builtin_bswap64(l.w2)};
  std::memcpy(bytes, w, sizeof bytes);
  for (int i = 0; i < lnx::kMaxDigits; ++i) d[i] = bytes[i];
}

// q = r / t truncated toward zero, by the reciprocal m = ceil(2^64 / t): exact for |r| below
// 2^32 and t below 2^20, as here (|r| < 100 t + 2 x 10^5, t < 10^6).
[[gnu::always_inline]] inline int64_t quotient_digit(int64_t r, uint64_t m) {
  const uint64_t mag = static_cast<uint64_t>(r < 0 ? -r : r);
  const auto q = static_cast<int64_t>((static_cast<unsigned __int128>(mag) * m) >> 64);
  return r < 0 ? -q : q;
}

void divide(const Operand& a, const Operand& b, unsigned char* res, uint32_t* reslen) {
  const bool neg = a.neg != b.neg;
  const int exp = a.exp - b.exp;
  if (exp < lnx::kMinExp || exp > lnx::kMaxExp || a.count == 0 || b.count == 0) {
    const bool b_zero = b.count == 0 && !b.inf;
    return put_special(exp > lnx::kMaxExp || a.inf || b_zero, neg, res, reslen);
  }
  // The dividend cells with room for corrections that land beyond the 26th cell, which the
  // long division drops; they are never read.
  int dividend[kCells + kLater] = {};
  digits_of(load(a, 0, a.count), dividend);
  int divisor[lnx::kMaxDigits];
  digits_of(load(b, 0, b.count), divisor);
  const int len = b.count;
  const int64_t trial = int64_t{divisor[0]} * 10000 + (len > 1 ? divisor[1] * 100 : 0) +
                        (len > 2 ? divisor[2] : 0);
  const uint64_t reciprocal = ~uint64_t{0} / static_cast<uint64_t>(trial) + 1;
  // The fourth divisor digit corrects the very next cell, which the next quotient digit
  // reads at once: that product is kept aside (pending) rather than stored. The digits from
  // the fifth on correct the cells after it, sixteen at a time.
  const int64_t fourth = len > 3 ? divisor[3] : 0;
  // Sixteen-bit products (quotient digits stay within +-120) take one vector multiply.
  int16_t later[kLater] = {};
  for (int j = 4; j < len; ++j) later[j - 4] = static_cast<int16_t>(divisor[j]);
  // quotient[0] is a spare cell for a carry out of the first quotient digit.
  int64_t quotient[kDividend - 1] = {};
  int64_t r = dividend[0] * 100 + dividend[1];
  int64_t pending = 0;
  int produced = 0;
  for (int pos = 2; pos < kDividend; ++pos) {
    const int k = pos - 2;  // quotient position
    r = r * 100 + (dividend[pos] - pending);
    const int64_t q = quotient_digit(r, reciprocal);
    r -= q * trial;
    quotient[k + 1] = q;
    produced = k + 2;
    pending = q * fourth;
    const auto q16 = static_cast<int16_t>(q);
    int* const next = dividend + pos + 2;
    for (int t = 0; t < kLater; ++t) next[t] -= static_cast<int16_t>(q16 * later[t]);
    if (r == 0 && (len <= 3 || q == 0)) {
      // Every later cell as the long division holds it (the 27th is never corrected).
      bool rest_zero = true;
      for (int i = pos + 1; i < kCells - 1 && rest_zero; ++i) rest_zero = dividend[i] == 0;
      if (rest_zero) break;
    }
  }
  for (int i = produced - 1; i > 0; --i) {
    const int64_t v = quotient[i];
    const int64_t carry = v >= 0 ? v / 100 : -((99 - v) / 100);
    quotient[i] = v - carry * 100;
    quotient[i - 1] += carry;
  }
  // Digits of 0..99 keep the spare cell in 0..1; the guard keeps any other value from the
  // packer.
  if (quotient[0] < 0) return put_special(false, false, res, reslen);
  if (quotient[0] > 99) return put_special(true, neg, res, reslen);
  unsigned char cells[kLanes] = {};
  for (int i = 0; i < produced; ++i) cells[i] = static_cast<unsigned char>(quotient[i]);
  const Lanes l{big_endian64(cells), big_endian64(cells + 8), big_endian64(cells + 16)};
  put_digits(l, neg, exp, 51, res, reslen);
}

// An integer operand (a null number) through its encoding, read like any other.
[[gnu::always_inline]] inline Operand read_operand(const unsigned char* num, uint32_t len,
                                                   unsigned char* spare) {
  if (num != nullptr) return read(lnx::input(num, len));
  const uint32_t n = lnx::encode(lnx::from_int(static_cast<int32_t>(len)), spare);
  return read(lnx::Bytes{spare, n});
}

}  // namespace

extern "C" void lnxdiv(const unsigned char* a, uint32_t alen, const unsigned char* b,
                       uint32_t blen, unsigned char* res, uint32_t* reslen) {
  unsigned char a_int[lnx::kMaxLen], b_int[lnx::kMaxLen];
  divide(read_operand(a, alen, a_int), read_operand(b, blen, b_int), res, reslen);
}
