// Square root by the long method in base 100. The first three root digits come from a
// floating-point root of the leading digit group; each further digit is the remainder
// divided by twice those three, the cross products of the later root digits being
// subtracted from the radicand cells that follow.
#include <cmath>
#include <cstdint>

#include "lnx.h"
#include "lnxdigits.h"

using lnx::Digits;

namespace {

constexpr int kRoot = 22;     // root digits computed
constexpr int kCells = 2 * kRoot + 2;

Digits square_root(const Digits& x) {
  if (x.neg) return lnx::infinity(true);
  if (x.count == 0) return x;
  // y[0] y[1] form the top pair under the first root digit: an even exponent puts a zero
  // cell in front, so the leading group has three digits, an odd one four.
  int64_t y[kCells] = {};
  const int off = (x.exp % 2 == 0) ? 1 : 0;
  for (int i = 0; i < x.count; ++i) y[off + i] = x.d[i];
  const int64_t group = y[0] * 1000000 + y[1] * 10000 + y[2] * 100 + y[3];
  const float seed = static_cast<float>(group);
  const int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(seed)) * 100.0);
  int64_t root[kRoot + 1] = {};  // root[0] takes carries out of the first digit
  root[1] = s / 10000;
  root[2] = (s / 100) % 100;
  root[3] = s % 100;
  int64_t r = 0;
  for (int i = 0; i < 6; ++i) r = r * 100 + y[i];
  r -= s * s;
  const int64_t twice = 2 * s;
  int produced = 3;
  for (int k = 3; k < kRoot; ++k) {
    const bool rest_zero = [&] {
      for (int i = k + 3; i < kCells; ++i)
        if (y[i] != 0) return false;
      return true;
    }();
    if (r == 0 && rest_zero) break;
    r = r * 100 + y[k + 3];
    const int64_t q = r / twice;
    r -= q * twice;
    root[k + 1] = q;
    produced = k + 1;
    if (q != 0) {
      for (int j = 3; j < k; ++j) y[j + k + 1] -= 2 * q * root[j + 1];
      y[2 * k + 1] -= q * q;
    }
  }
  for (int i = produced; i > 0; --i) {
    const int64_t v = root[i];
    const int64_t carry = v >= 0 ? v / 100 : -((99 - v) / 100);
    root[i] = v - carry * 100;
    root[i - 1] += carry;
  }
  int cells[kRoot + 1];
  for (int i = 0; i <= produced; ++i) cells[i] = static_cast<int>(root[i]);
  const int exp = (x.exp >= 0 ? x.exp / 2 : -((1 - x.exp) / 2)) + 1;
  return lnx::pack(false, exp, cells, produced + 1, 51);
}

}  // namespace

extern "C" void lnxsqr(const unsigned char* num, uint32_t len, unsigned char* res,
                       uint32_t* reslen) {
  lnx::put(square_root(lnx::unpack(num, len)), res, reslen);
}
