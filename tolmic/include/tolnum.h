/* TOLMIC's exported number conversions on VENNIK's lnxnum numbers (see lnx.h for the bytes
 * and the passing forms): scaling by a power of ten in place, and rounding to a scale with
 * a test of the integer digits. C linkage.
 */
#ifndef TOLMIC_TOLNUM_H
#define TOLMIC_TOLNUM_H

#include <stdint.h>

/* Exported from libtolmic, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* The bytes ariscl may write at num: any result fits a number's longest form. */
#define TOLMIC_ARISCL_BUFLEN 21

/* Multiplies the number num (its own length len, 1 to 21; no length byte, no integer form)
 * by 10^power in place, in a buffer of TOLMIC_ARISCL_BUFLEN bytes, and stores its new
 * length. An odd power shifts the digits by one decimal place; a digit shifted out on the
 * right is dropped when the number would pass 21 bytes (truncation, no rounding). Zero and
 * negative infinity, and a result below the exponent range, become zero (0x80, length 1);
 * a result above the range stores the new length 0 and leaves the bytes as they were. A
 * length outside 1 to 21 leaves the number as it is and stores that length. */
void ariscl(unsigned char* num, uint32_t len, uint32_t* newlen, int32_t power);

/* Rounds the number (passing forms of lnx.h; a null num means len holds a signed 32-bit
 * integer) half away from zero to scale decimal places (negative: left of the point) by
 * adding half a unit of the last place and truncating, and writes the result in the
 * result form of lnx.h. A scale of 170 or more copies the number. Returns 1 when the
 * result has more integer digits than intdigits, else 0; the result is written in either
 * case. */
int oarpre(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
           int32_t intdigits, int32_t scale);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
