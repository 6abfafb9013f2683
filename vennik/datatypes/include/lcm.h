/*
 * lcm: counted byte strings (pointer and length, no terminator). Case tests and case
 * changes follow the current locale's character classes, each byte taken unsigned.
 * Nothing allocates or reports errors.
 */
#ifndef VENNIK_LCM_H
#define VENNIK_LCM_H

#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* Translate n bytes from in to out (out may overlap in) and return out: to and from the
 * EBCDIC table, to lower and to upper case. */
unsigned char* lcma2e(unsigned char* out, const unsigned char* in, uint32_t n);
unsigned char* lcme2a(unsigned char* out, const unsigned char* in, uint32_t n);
unsigned char* lcmlo(unsigned char* out, const unsigned char* in, uint32_t n);
unsigned char* lcmup(unsigned char* out, const unsigned char* in, uint32_t n);

/* Compares exactly n bytes, upper-case letters folded by adding 32: the difference of the
 * first unequal folded bytes, or 0. */
int lcmlcomp(const void* a, const void* b, uint32_t n);
/* Blank-padded comparison: 0 when equal, else the 1-based position of the first
 * difference, negative when a sorts first. */
int lcmcpp(const void* a, uint32_t alen, const void* b, uint32_t blen);
/* Offset of the first occurrence of the pattern; 0 for an empty pattern; hlen when it is
 * absent or longer than the haystack. */
uint32_t lcmsub(const void* hay, uint32_t hlen, const void* pat, uint32_t plen);
/* Copies src into out (at most outsize bytes) replacing every occurrence of pat by rep;
 * stores the source bytes not copied in *left and returns the bytes written. */
uint32_t lcmcpr(void* out, uint32_t outsize, const void* src, uint32_t srclen, const void* pat,
                uint32_t plen, const void* rep, uint32_t rlen, uint32_t* left);
/* Replaces every occurrence in place within size bytes and returns the new length; *stop
 * is null, or the occurrence that did not fit. */
uint32_t lcmrep(void* buf, uint32_t len, uint32_t size, const void* pat, uint32_t plen,
                const void* rep, uint32_t rlen, unsigned char** stop);
/* Runs of spaces to TABs at 8-column stops, trailing blanks dropped; returns the length
 * written (never more than len). */
uint32_t lcmcps(void* out, const void* in, uint32_t len);
/* TABs to spaces at 8-column stops; returns the length written. The result is cut at
 * LCM_EXPAND_MAX bytes, which out must be able to hold. */
#define LCM_EXPAND_MAX 4096
uint32_t lcmrtb(void* out, const void* in, uint32_t len);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
