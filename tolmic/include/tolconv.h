/* TOLMIC's exported integer conversions for outside clients: text to integer in a base,
 * integer to hexadecimal or to text in a base, and a byte search. C linkage; none of them
 * writes a terminator. They read only `len` (or n) bytes of their input.
 */
#ifndef TOLMIC_TOLCONV_H
#define TOLMIC_TOLCONV_H

#include <stdint.h>

/* Exported from libtolmic, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* Longest text ltob writes: a sign and 32 binary digits. */
#define TOLMIC_LTOB_MAXLEN 33

/* Reads an integer from the first len bytes of text: white space (the run-time character
 * classes), one "+" or "-", then digits "0"-"9" and letters (10 to 35, either case) below
 * base. Base 0 means 10; in base 16 a leading "0x" or "0X" is skipped when at least two
 * characters remain. Accumulates in unsigned 32-bit arithmetic that wraps silently on
 * overflow (the value outside clients have always received), negated after a "-".
 * *result is stored even when no digit is read (then 0). Returns the characters read,
 * blanks and sign included, or 0 when no digit was read. */
int btol(const char* text, uint32_t len, int32_t* result, int base);
/* btol with an int result. */
int btoi(const char* text, uint32_t len, int* result, int base);

/* Writes exactly n upper-case hexadecimal digits of value, least significant last,
 * zero-filled on the left; n <= 0 writes nothing. Returns n. */
int ltoh(char* out, uint32_t value, int n);

/* Writes value in the magnitude of base, digits "0"-"9" then "a"-"z": a negative base (0
 * counts as -10) converts signed, "-" first for a negative value; a positive base converts
 * the value as unsigned. Returns the characters written (at most TOLMIC_LTOB_MAXLEN); a
 * base whose magnitude is not 2 to 36 writes nothing and returns 0. */
int ltob(char* out, int32_t value, int base);

/* Offset of the first byte equal to byte among the n bytes of buffer; n when absent. */
uint32_t scnbuf(const void* buffer, uint32_t n, int byte);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
