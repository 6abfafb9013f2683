// Remainder and integer power, composed of the other routines (each step rounded as they
// round).
#include "lnx.h"

extern "C" {

void lnxmod(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) {
  unsigned char q[LNX_BUFLEN], t[LNX_BUFLEN], p[LNX_BUFLEN];
  lnxdiv(a, alen, b, blen, q, nullptr);
  lnxtru(q, 0, t, nullptr, 0);
  lnxmul(b, blen, t, 0, p, nullptr);
  lnxsub(a, alen, p, 0, res, reslen);
}

void lnxpow(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t power) {
  unsigned char base[LNX_BUFLEN], acc[LNX_BUFLEN];
  uint32_t bits = static_cast<uint32_t>(power);
  if (power < 0) {
    bits = 0u - bits;  // the magnitude, INT_MIN included
    lnxdiv(lnxqpos1, 0, num, len, base, nullptr);
  } else {
    lnxqcop(num, len, base, nullptr);
  }
  lnxqcop(lnxqpos1, 0, acc, nullptr);
  while (bits != 0) {
    if (bits & 1u) lnxmul(acc, 0, base, 0, acc, nullptr);
    bits >>= 1;
    if (bits != 0) lnxmul(base, 0, base, 0, base, nullptr);
  }
  lnxqcop(acc, 0, res, reslen);
}

}  // extern "C"
