// Addition and subtraction. Both operands are aligned on the larger exponent and cut to 21
// digit positions from it; the 21st digit of the result rounds half away from zero, and a
// carry beyond exponent 62 gives the infinity of the result's sign (in lnx::pack).
#include "lnx.h"
#include "lnxdigits.h"

using lnx::Digits;

namespace {

// Compares magnitudes: exponent first, then digits, a shorter run of digits being smaller.
int compare_magnitude(const Digits& a, const Digits& b) {
  if (a.count == 0 || b.count == 0) return (a.count != 0) - (b.count != 0);
  if (a.exp != b.exp) return a.exp > b.exp ? 1 : -1;
  for (int i = 0; i < a.count && i < b.count; ++i)
    if (a.d[i] != b.d[i]) return a.d[i] > b.d[i] ? 1 : -1;
  return (a.count > b.count) - (a.count < b.count);
}

constexpr int kPositions = 21;

Digits add(const Digits& a, Digits b, bool subtract) {
  if (subtract) b.neg = !b.neg;
  if (a.inf()) return a;
  if (b.inf()) return b;
  if (b.zero()) return a;
  if (a.zero()) return b;
  // The larger magnitude fixes the sign before the digit loop.
  const int order = compare_magnitude(a, b);
  const Digits& big = order >= 0 ? a : b;
  const Digits& small = order >= 0 ? b : a;
  const bool neg = big.neg;
  // sum[0] is the carry position one exponent above the larger operand; sum[1 + i] the
  // position of exponent big.exp - i, cut after 21 positions.
  int sum[kPositions + 1] = {};
  for (int i = 0; i < big.count; ++i) sum[1 + i] = big.d[i];
  const int shift = big.exp - small.exp;
  const int stop = small.count < kPositions - shift ? small.count : kPositions - shift;
  int last = big.count;
  if (big.neg == small.neg) {
    for (int i = 0; i < stop; ++i) sum[1 + shift + i] += small.d[i];
    if (shift + stop > last) last = shift + stop;
    for (int i = last; i > 0; --i)
      if (sum[i] >= 100) {
        sum[i] -= 100;
        ++sum[i - 1];
      }
  } else {
    for (int i = 0; i < stop; ++i) sum[1 + shift + i] -= small.d[i];
    if (shift + stop > last) last = shift + stop;
    for (int i = last; i > 1; --i)
      if (sum[i] < 0) {
        sum[i] += 100;
        --sum[i - 1];
      }
  }
  return lnx::pack(neg, static_cast<int64_t>(big.exp) + 1, sum, last + 1, 50);
}

}  // namespace

extern "C" {

void lnxadd(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) {
  lnx::put(add(lnx::unpack(lnx::input(a, alen)), lnx::unpack(lnx::input(b, blen)), false), res,
           reslen);
}

void lnxsub(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) {
  lnx::put(add(lnx::unpack(lnx::input(a, alen)), lnx::unpack(lnx::input(b, blen)), true), res,
           reslen);
}

}  // extern "C"
