/*
 * lmxe: the password verifier that the database keeps for an account, and the DES block
 * cipher (FIPS 46) it is built from, exported as bit-level primitives.
 *
 * Bit arrays keep one bit per byte and are indexed from 1: a 64-bit block is 65 bytes whose
 * entries 1..64 hold its bits (entry 1 the most significant bit of the first word), entry 0
 * unused; 32-bit halves take 33 bytes, 28-bit key halves 29, 48-bit values 49, 6-bit S-box
 * inputs 7 and 4-bit outputs 5. A block of words is two 32-bit words, first word first.
 */
#ifndef VENNIK_LMXE_H
#define VENNIK_LMXE_H

#include <stddef.h>
#include <stdint.h>

#include "pelin.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* ---- The verifier ---- */
/* Size of a verifier: 16 upper-case hexadecimal digits and a NUL. */
#define LMX_EPWVAL_SIZE 17
typedef char lmxepwval[LMX_EPWVAL_SIZE];

/* The configuration variable (read with slctbev) that holds the verifier key as 16
 * hexadecimal digits. The key is the database's; none is built into the library. */
#define LMX_EPW_KEYVAR "VENNIK_VERIFIER_KEY"
/* Longest text the verifier takes, in bytes, for each of its two texts. */
#define LMX_EPW_MAXTEXT 256

/* The verifier of two texts (an account name and its password): the second text's and then
 * the first text's 2-byte characters in the language's set (lxhw2b, or lxhu2b for mode 1),
 * zero-padded to a multiple of 8 bytes, checksummed twice with DES-CBC, first under the
 * verifier key and then under the first checksum. Writes 16 digits and a NUL into out and
 * returns 16. Returns 0 and writes nothing when no PELIN environment can be opened, the key
 * variable is missing or not 16 hexadecimal digits, or a text is longer than
 * LMX_EPW_MAXTEXT. `unused` is not read. Work areas are wiped before return. */
int lmxepw(char* out, uint32_t unused, const char* first, size_t firstlen, const char* second,
           size_t secondlen, const lxhnd* lang, int mode);
/* lmxepw with the second conversion (mode 1) always. */
int lmxepwe(char* out, uint32_t unused, const char* first, size_t firstlen, const char* second,
            size_t secondlen, const lxhnd* lang);

/* ---- DES on words ---- */
/* Sixteen round keys, each 48 bits packed from the most significant bit of word 0 (bits
 * 33..48 in the high half of word 1). */
typedef struct lmxeksched {
  uint32_t round[16][2];
} lmxeksched;

/* The schedule of a 64-bit key (parity bits ignored), in encryption order when encrypt is
 * nonzero, else in decryption order. */
void lmxegks(const uint32_t key[2], lmxeksched* sched, int encrypt);
/* One block through DES with the schedule: encryption or decryption by its order. */
void lmxeecb(const lmxeksched* sched, const uint32_t in[2], uint32_t out[2]);
/* DES-CBC checksum of `count` words (REQUIRES: even) from the initial value: each pair of
 * words is XORed into the chaining value, which is then encrypted. */
void lmxechk(const lmxeksched* sched, const uint32_t* words, size_t count, const uint32_t iv[2],
             uint32_t out[2]);

/* ---- Hexadecimal ---- */
/* 16 hexadecimal digits (either case) into two words. Returns 1, or 0 when a character is
 * not a hexadecimal digit (the words are then undefined). */
int lmxehtl(const char text[16], uint32_t out[2]);
/* Two words as 16 upper-case hexadecimal digits and a NUL. */
void lmxelth(const uint32_t words[2], char out[17]);

/* ---- Bit-level primitives ---- */
void lmxeltb(const uint32_t words[2], unsigned char bits[65]);
void lmxebtl(const unsigned char bits[65], uint32_t words[2]);
/* Split 64 bits into halves L (bits 1..32) and R; join them; exchange two halves. */
void lmxedlr(const unsigned char bits[65], unsigned char l[33], unsigned char r[33]);
void lmxeulr(const unsigned char l[33], const unsigned char r[33], unsigned char bits[65]);
void lmxeswp(unsigned char a[33], unsigned char b[33]);
/* out[i] = a[i] XOR b[i] for entries 1..n. */
void lmxexor(int n, const unsigned char* a, const unsigned char* b, unsigned char* out);
/* Rotates a 28-bit half left by one position. */
void lmxerot(unsigned char half[29]);
/* Initial permutation and its inverse. */
void lmxedip(const unsigned char in[65], unsigned char out[65]);
void lmxeuip(const unsigned char in[65], unsigned char out[65]);
/* Expansion E of a 32-bit half into 48 bits. */
void lmxede(const unsigned char r[33], unsigned char out[49]);
/* The S-box layer, 48 bits into 32; and S-box `box` (1..8) alone: row from bits 1 and 6,
 * column from bits 2..5. */
void lmxedsb(const unsigned char in[49], unsigned char out[33]);
void lmxesbl(int box, const unsigned char six[7], unsigned char four[5]);
/* Permutation P. */
void lmxedp(const unsigned char in[33], unsigned char out[33]);
/* Permuted choice 1 of a 64-bit key into C and D; permuted choice 2 of C into round-key bits
 * 1..24 and of D into bits 25..48. */
void lmxec1c(const unsigned char key[65], unsigned char c[29]);
void lmxec1d(const unsigned char key[65], unsigned char d[29]);
void lmxec2c(const unsigned char c[29], unsigned char k[49]);
void lmxec2d(const unsigned char d[29], unsigned char k[49]);

#ifdef __cplusplus
}
#endif
#pragma GCC visibility pop

#endif
