/*
 * lnxtra: the transcendental functions of lnx numbers (lnx.h's forms and passing convention):
 * logarithms, powers, and the series kernels of the exponential, circular and hyperbolic
 * functions and of the inverse circular ones. Every step rounds to 20 base-100 digits as
 * the arithmetic does.
 *
 * Accuracy: over their useful ranges (those of the tests' reference tables) every function
 * is within LNXTRA_MAX_ERROR units of the 20th significant decimal digit of the exact value.
 */
#ifndef VENNIK_LNXTRA_H
#define VENNIK_LNXTRA_H

#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

#define LNXTRA_MAX_ERROR 0.001

/* ln x; zero and negative numbers give negative infinity, positive infinity itself. int-ok
 * on x. */
void lnxln(const unsigned char* x, uint32_t len, unsigned char* res, uint32_t* reslen);
/* The logarithm of x to the base: a base of 0 or below gives negative infinity. */
void lnxlog(const unsigned char* base, uint32_t baselen, const unsigned char* x, uint32_t xlen,
            unsigned char* res, uint32_t* reslen);
/* x to the power y. 0^0 is 1, 0^y zero; a negative x needs an integral y, else the result
 * is negative infinity. */
void lnxbex(const unsigned char* x, uint32_t xlen, const unsigned char* y, uint32_t ylen,
            unsigned char* res, uint32_t* reslen);
/* The angle of the point (x, y) in [-pi, pi]. Returns 0, or -1 (nothing written) when both
 * are zero. */
int lnxatn2(const unsigned char* y, uint32_t ylen, const unsigned char* x, uint32_t xlen,
            unsigned char* res, uint32_t* reslen);

/* lnxqtra modes. cos and sin are clamped to [-1, 1]; exp of -10^6 or less is zero and of
 * 10^6 or more positive infinity. */
#define LNX_COS 0
#define LNX_SIN 1
#define LNX_TAN 2
#define LNX_COSH 3
#define LNX_SINH 4
#define LNX_TANH 5
#define LNX_EXP 6
void lnxqtra(const unsigned char* x, uint32_t len, unsigned char* res, uint32_t* reslen,
             int mode);

/* lnxqtri modes. Returns 0, or -1 (nothing written) when abs(x) > 1 for arcsin and
 * arccos. arctan of an infinity is pi/2 with its sign. */
#define LNX_ASIN 0
#define LNX_ACOS 1
#define LNX_ATAN 2
int lnxqtri(const unsigned char* x, uint32_t len, unsigned char* res, uint32_t* reslen,
            int mode);

#ifdef __cplusplus
}
#endif
#pragma GCC visibility pop

#endif
