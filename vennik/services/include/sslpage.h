/*
 * Page allocation: zero-filled memory in whole pages straight from the operating system, the
 * memory that the top heap of each service context grows by.
 */
#ifndef VENNIK_SSLPAGE_H
#define VENNIK_SSLPAGE_H

#include <stddef.h>
#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* The operating system's page size, and the unit of page-aligned allocation (the same). */
size_t slmmsysblksz(void);
size_t slmmvallocsz(void);

/* Error number of facility LMM under which a refused page allocation is reported. */
#define SSL_PGERR 330

/* A page-aligned, zero-filled block of *count bytes, *count first rounded up in place to
 * whole pages. Null when the operating system refuses; with a memory-service instance
 * (`inst`, an lpmiface whose owner is the memory context) the failure is then reported as
 * the memory service's error 330 with `flags`. */
void* sslpgalloc(void* inst, size_t* count, uint32_t flags);

/* Releases a block of sslpgalloc: 0 released, -1 refused (null, or not such a block). */
int sslpgfree(void* inst, void* block, uint32_t flags);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
