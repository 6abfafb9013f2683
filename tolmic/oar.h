// oar: TOLMIC's older number routines on VENNIK's lnxnum numbers (lnx.h gives the bytes and
// the passing forms), kept inside the library: oarpre rounds with them and the older dates
// compute with them. Where the older generation computes what VENNIK's routine computes,
// the routine here is VENNIK's; the differences are stated at each routine.
//
// Passing: as lnx.h, except that a null number pointer always means that the length
// argument holds a signed 32-bit integer, for every routine here that takes a number.
// Results are written in lnx.h's result form. Nothing reports an error.
#ifndef TOLMIC_OAR_H
#define TOLMIC_OAR_H

#include <cstdint>

// a + b, or a - b when sub is nonzero: VENNIK's addition.
void oaradd(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen, int sub);
// a x b from the full product (up to 40 digits); the 21st digit rounds up at 50 or more.
// Zero times anything is zero; an infinity, or a product above the range, an infinity.
void oarmul(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen);
// a / b by normalised long division to 23 digits; the 21st rounds up at 50 or more. Equal
// operands give exactly 1 (so 0 / 0 and infinity / infinity are 1); a zero divisor or an
// infinite dividend gives an infinity of the quotient's sign.
void oardiv(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen);
// -x and |x|: VENNIK's.
void oarneg(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
void oarabs(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
// Floor (ceiling when nonzero) and truncation to places: VENNIK's. REQUIRES for oarflo: a
// result length pointer.
void oarflo(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int ceiling);
void oartru(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places);
// Rounds to places (negative: left of the point) by adding half a unit of the last place
// kept, with the number's sign, and truncating: half away from zero. Zero and the
// infinities are copied.
void oarrou(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places);
// Rounds to significant digits through oarrou.
void oarfpr(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t digits);
// Square root by at most 10 Newton steps with oardiv and oaradd from a start value of the
// first two digits; a negative number gives a result of length 0, zero gives zero.
void oarsqr(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen);
// An integer of `size` bytes to a number: size 1 unsigned, 2 and 4 signed, 0 the size from
// the first byte (the value follows it), any other size big-endian unsigned; the most
// negative value converts exactly.
void oarmin(const void* src, uint32_t size, unsigned char* res, uint32_t* reslen);
// A number to a native integer of size 1, 2 or 4: the integer digits accumulated (fraction
// dropped), negatively for a negative number, wrapping on overflow; negative infinity gives
// 0x80000001 (cut to the size). Another size writes nothing.
void oarsni(const unsigned char* num, uint32_t len, void* dst, uint32_t size);

#endif
