// Numbers from and to native 1-, 2- and 4-byte integers.
#include <cstring>

#include "lnx.h"
#include "lnxdigits.h"

using lnx::Digits;

namespace {

bool size_ok(uint32_t size) { return size == 1 || size == 2 || size == 4; }

// Copies through memcpy, so dst needs no alignment. Narrowing keeps the low bytes, so a negative
// built in 32 bits stays right: -5 is 0xFFFFFFFB and stores as 0xFB in one byte.
void store(void* dst, uint32_t size, uint32_t v) {
  if (size == 1) {
    const uint8_t x = static_cast<uint8_t>(v);
    std::memcpy(dst, &x, 1);
  } else if (size == 2) {
    const uint16_t x = static_cast<uint16_t>(v);
    std::memcpy(dst, &x, 2);
  } else {
    std::memcpy(dst, &v, 4);
  }
}

}  // namespace

extern "C" {

// Splits the integer into sign and magnitude for from_magnitude. Signedness 0 reads src as
// unsigned, 1 and 2 both read it as signed; with a bad size or signedness it returns 3 and leaves
// res untouched.
int lnxmin(const void* src, uint32_t size, int signedness, unsigned char* res,
           uint32_t* reslen) {
  if (!size_ok(size) || signedness < 0 || signedness > 2) return 3;
  uint32_t raw = 0;
  bool neg = false;
  if (size == 1) {
    uint8_t v;
    std::memcpy(&v, src, 1);
    raw = v;
    neg = signedness != 0 && (v & 0x80u);
    // Two's complement taken in a wider type: 0x80 gives 0x100 - 0x80 = 128, so -128 keeps its
    // full magnitude.
    if (neg) raw = 0x100u - v;
  } else if (size == 2) {
    uint16_t v;
    std::memcpy(&v, src, 2);
    raw = v;
    neg = signedness != 0 && (v & 0x8000u);
    if (neg) raw = 0x10000u - v;
  } else {
    std::memcpy(&raw, src, 4);
    neg = signedness != 0 && (raw & 0x80000000u);
    if (neg) raw = 0u - raw;  // the magnitude through unsigned arithmetic
  }
  const Digits d = lnx::from_magnitude(neg, raw);
  lnx::put(d, res, reslen);
  return 0;
}

int lnxsni(const unsigned char* num, uint32_t len, void* dst, uint32_t size, int mode) {
  const int range = mode & 0x7F;
  if (!size_ok(size) || range > 2) return 3;
  const bool wrap = (mode & LNX_WRAP) != 0;
  const Digits x = lnx::unpack(lnx::input(num, len));
  const uint32_t bits = 8 * size;
  // Shifting a 32-bit value by 32 is undefined, hence the separate case for four bytes.
  const uint32_t umax = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  const uint32_t smax = (1u << (bits - 1)) - 1;
  const uint32_t pos_limit = range == 0 ? umax : smax;
  const uint32_t neg_limit = range == 2 ? smax : 0;
  const uint32_t neg_saturated = range == 2 ? 0u - (smax + 1) : 0;
  if (x.inf()) {
    store(dst, size, x.neg ? neg_saturated : pos_limit);
    return 1;
  }
  if (x.zero() || x.exp < 0) {
    store(dst, size, 0);
    return x.zero() ? 0 : 2;
  }
  const uint32_t limit = x.neg ? neg_limit : pos_limit;
  uint32_t acc = 0;
  int code = 0;
  for (int i = 0; i <= x.exp; ++i) {
    const uint32_t d = i < x.count ? static_cast<uint32_t>(x.d[i]) : 0;
    // Tests acc * 100 + d > limit without overflowing. With limit 255 and acc 2, d = 55 gives 200
    // / 100 = 2 and passes, while d = 56 gives 1 and fails. The d > limit test comes first because
    // limit - d would wrap.
    if (code == 0 && (d > limit || (limit - d) / 100 < acc)) {
      code = 1;
      if (!wrap) {
        store(dst, size, x.neg ? neg_saturated : pos_limit);
        return 1;
      }
    }
    acc = acc * 100 + d;
  }
  store(dst, size, (x.neg && range != 0) ? 0u - acc : acc);
  return code;
}

}  // extern "C"
