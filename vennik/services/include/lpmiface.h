/*
 * lpmiface: the interface record through which a VENNIK service is called.
 *
 * An owner word (the instance the interface serves), the method count, then the method
 * pointers; method k is the (k+1)th pointer. Methods have different signatures; a caller
 * casts the slot to the method's type. Every method takes the owner first.
 */
#ifndef VENNIK_LPMIFACE_H
#define VENNIK_LPMIFACE_H

#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

typedef void (*lpmmethod)(void);

typedef struct lpmiface {
  void* owner;           /* the instance served */
  uint32_t count;        /* number of method slots that follow */
  lpmmethod methods[];   /* count slots */
} lpmiface;

/* The service context of one thread (defined with the service manager). */
typedef struct lpmctx lpmctx;

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
