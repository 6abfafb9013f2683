/*
 * sloserr: the error record that every call of VENNIK's operating-system layer fills.
 *
 * The caller owns the record and passes it to each slc call. A call that succeeds sets at
 * least the code to 0; a call that fails writes all three words. The location is also the
 * message number under which the text of the failure is found (facility SOSD).
 */
#ifndef VENNIK_SLOSERR_H
#define VENNIK_SLOSERR_H

#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

typedef struct sloserr {
  uint32_t code;     /* 0 success, else the layer's error code */
  uint32_t oserr;    /* the operating system's error number at the failure, 0 when none */
  uint32_t loc;      /* the failing step: 201-211 and 999 message files, 9999 configuration */
} sloserr;

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
