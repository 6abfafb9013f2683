// Rounding and truncation to decimal places, floor and ceiling, rounding to significant
// digits and fitting to a precision and scale.
#include <cstring>

#include "lnx.h"
#include "lnxdigits.h"

using lnx::Digits;

extern "C" {

void lnxrou(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places) {
  lnx::put(lnx::round_places(lnx::unpack(lnx::input(num, len)), places, true), res, reslen);
}

void lnxtru(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places) {
  lnx::put(lnx::round_places(lnx::unpack(lnx::input(num, len)), places, false), res, reslen);
}

// Truncates toward zero, then moves one unit away from zero if a fraction was dropped and the
// requested direction lies that way: the floor of -2.5 goes from -2 to -3, its ceiling stays -2.
void lnxflo(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int ceiling) {
  const Digits x = lnx::unpack(lnx::input(num, len));
  unsigned char xb[LNX_MAXLEN], t[LNX_MAXLEN];
  // Differing encodings show that truncation dropped a fraction, so an integer is not stepped.
  const uint32_t xn = lnx::encode(x, xb);
  uint32_t tn = lnx::encode(lnx::round_places(x, 0, false), t);
  const bool differs = xn != tn || std::memcmp(xb, t, tn) != 0;
  if (differs && x.count != 0 && x.neg == (ceiling == 0)) {
    lnxadd(t, tn, ceiling ? lnxqpos1 : lnxqneg1, 0, res, reslen);
    return;
  }
  lnx::put(t, tn, res, reslen);
}

void lnxfpr(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t digits) {
  const Digits x = lnx::unpack(lnx::input(num, len));
  if (x.count == 0 || lnx::significant(x) <= digits) {
    lnx::put(x, res, reslen);
    return;
  }
  // Digits not used by the integer part become decimal places: 1234.56 to 5 digits rounds at 1
  // place to 1234.6, to 2 digits at -2 places to 1200.
  lnx::put(lnx::round_places(x, digits - lnx::integer_digits(x), true), res, reslen);
}

void lnxsca(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t intdigits, int32_t scale, int* overflow) {
  Digits x = lnx::unpack(lnx::input(num, len));
  if (x.inf() && x.neg) x = lnx::zero();  // no caller passes it; read as zero
  // Rounding precedes the overflow test because a carry can add an integer digit: 99.96 at scale 1
  // becomes 100, too wide for two.
  if (x.count != 0 && lnx::places_held(x) > scale) x = lnx::round_places(x, scale, true);
  // Zero never overflows, whatever the digits allowed.
  if (x.zero())
    *overflow = 0;
  else
    *overflow = (x.inf() ? 126 : lnx::integer_digits(x)) > intdigits ? 1 : 0;
  // Written even when overflow is set; only the flag reports it.
  lnx::put(x, res, reslen);
}

}  // extern "C"
