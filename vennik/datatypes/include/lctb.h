/*
 * lctb: tables of {name, value} pairs, and the library's no-op.
 */
#ifndef VENNIK_LCTB_H
#define VENNIK_LCTB_H

#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

typedef struct lctbpair {
  const char* name; /* NUL-ended */
  int32_t value;
} lctbpair;

/* The name of the first pair with that value, or null. */
const char* lctbnam(const lctbpair* table, uint32_t count, int32_t value);
/* Binary search by name; REQUIRES: the table sorted by byte order, or by the case-folded
 * order of lcslcomp when ignorecase is nonzero. Returns the value, or 0 when absent. */
int32_t lctbval(const lctbpair* table, uint32_t count, const char* name, int ignorecase);
/* Does nothing. */
void lcunoop(void);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
