/*
 * lnxdtn: decimal text to VENNIK numbers, without a language.
 *
 * The one base-100 codec behind every reader of decimal text: the number routines' own
 * text conversion (lnxcpn) packs its digits through it, the database engine gives whole
 * numbers their bytes with lnxdti, and the client converts other number text with lnxdtn.
 * The bytes are those of lnx.h.
 */
#ifndef VENNIK_LNXDTN_H
#define VENNIK_LNXDTN_H

#include <stddef.h>
#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* The number of a whole decimal text such as "-2.9", "100" or "1.5E+40": blanks around it,
 * a sign, digits with at most one "." (one digit at least), then "E" or "e", a sign and
 * one digit at least, the exponent within +-100000. Rounds half away from zero to 20
 * base-100 digits; zero below 1E-130, the infinity of the sign from 1E+126 on. Writes the
 * number's bytes to res (room for LNX_MAXLEN) and returns their count, 1 to 21; returns 0
 * and writes nothing when the text is no number. Allocates nothing. */
uint32_t lnxdtn(const char* text, size_t len, unsigned char* res);

/* The number of a 64-bit integer, the bytes lnxdtn gives for its decimal text: written to
 * res (room for LNX_MAXLEN), their count returned. Allocates nothing. */
uint32_t lnxdti(int64_t value, unsigned char* res);

#ifdef __cplusplus
}
#endif
#pragma GCC visibility pop

#endif
