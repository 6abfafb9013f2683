/*
 * lcbv: bit vectors, eight bits to a byte, bit i in byte i / 8 at weight 2^(i mod 8).
 */
#ifndef VENNIK_LCBV_H
#define VENNIK_LCBV_H

#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char lcbvbits;

/* For each of n bits, sets mask in the matching out byte when the bit is 1, clears it when 0. */
void lcbvu(unsigned char* out, const lcbvbits* bits, uint32_t n, unsigned char mask);
/* Bit i becomes 1 when in[i] & mask is nonzero; in a partial last byte the bits beyond n
 * keep their value. */
void lcbvpk(lcbvbits* out, const unsigned char* in, uint32_t n, unsigned char mask);
/* Copies n bits from bit offset o of in to bit 0 of out, writing (n + 7) / 8 bytes; reads
 * one byte more from in when o is not a multiple of 8. */
void lcbvcp(lcbvbits* out, const lcbvbits* in, uint32_t o, uint32_t n);
/* out = a OR b, out = a XOR b over (n + 7) / 8 bytes; return that byte count. */
uint32_t lcbvo(lcbvbits* out, const lcbvbits* a, const lcbvbits* b, uint32_t n);
uint32_t lcbvx(lcbvbits* out, const lcbvbits* a, const lcbvbits* b, uint32_t n);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
