/*
 * lmx: VENNIK's general helpers of the lmx family: 32-bit integers to text in any base and
 * back, fixed-width hexadecimal, a double in exponent notation, byte comparison and clearing,
 * the smallest odd prime not below a number, two heap sorts with a comparison callback, and
 * the library's version banner. Nothing keeps state; every routine may run on any thread.
 *
 * The integer writers produce no terminator: their result is the length of the text.
 */
#ifndef VENNIK_LMX_H
#define VENNIK_LMX_H

#include <stddef.h>
#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* ---- Integers to text ---- */
/* Longest text of a 32-bit value: 32 binary digits and a sign. */
#define LMX_MAXDIGITS 33
/* The value in the given base, digits 0-9 then a-z. base > 0: unsigned; base <= 0: signed,
 * a negative value with a leading "-", in base -base (0 meaning 10). REQUIRES: out holds
 * LMX_MAXDIGITS bytes. Returns the length; 0 (nothing written) when the base's magnitude is
 * outside 2..36. */
int lmx42b(char* out, uint32_t value, int base);
/* The same for the platform word, 32 bits here. */
int lmxw2b(char* out, uint32_t value, int base);
/* Exactly n upper-case hexadecimal digits of the value's low 4n bits, zero-filled on the
 * left. n is clamped to 0..8 (a 32-bit value has no more digits); returns the count
 * written. */
int lmx42h(char* out, uint32_t value, int n);

/* ---- Text to integers ---- */
/* Parses blanks, an optional sign, with base 16 an optional "0x", then digits below the
 * base (0 meaning 10), accumulating in unsigned 32-bit arithmetic that wraps. The value
 * (negated after "-") is always stored; returns the characters consumed, 0 when no digit
 * was read. */
int lmxb24(const char* text, size_t len, uint32_t* value, int base);
int lmxb2w(const char* text, size_t len, uint32_t* value, int base);

/* ---- Floating value in exponent notation ---- */
/* "%.*e" with precision min(a + b - 1, 14) (and at least 0) into out of outsize bytes,
 * NUL-ended when it fits. Returns the text's length; 0 (out emptied when outsize > 0)
 * when it does not fit. */
int lmxd2e(char* out, size_t outsize, double value, int a, int b);

/* ---- Bytes ---- */
void lmxclr(void* buf, size_t n);
/* 0 when equal; else the 1-based position of the first difference (a shorter string differs
 * just after its end), negative when a sorts first. */
int lmxcmp(const void* a, size_t alen, const void* b, size_t blen);

/* ---- Primes ---- */
/* The smallest odd prime not below n; 3 for n below 3. n above the largest 32-bit prime
 * (4294967291) gives 0: no such prime fits. */
uint32_t lmxprim(uint32_t n);

/* ---- Sorting ----
 * Heap sorts in place into ascending order of `compare`, which returns a positive number
 * when its first element sorts after its second. Not stable; counts below 2 do nothing. */
typedef int (*lmxsrtfn)(const void* a, const void* b);
typedef int (*lmxsrxfn)(void* context, const void* a, const void* b);
void lmxsrt(void* base, size_t count, size_t size, lmxsrtfn compare);
void lmxsrx(void* base, size_t count, size_t size, lmxsrxfn compare, void* context);

/* ---- Version banner ---- */
/* The banner's length with its NUL. */
#define LMX_BANNER_SIZE 37
/* Copies the banner and its NUL when size >= LMX_BANNER_SIZE and returns LMX_BANNER_SIZE;
 * else returns 0 and writes nothing. */
int lmxver(char* buf, size_t size);

#ifdef __cplusplus
}
#endif
#pragma GCC visibility pop

#endif
