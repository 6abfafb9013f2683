/*
 * Small operating-system services of VENNIK: byte exchange, a call with a temporary block,
 * sleeping, ending a thread or the process, the current date and a line to standard output.
 */
#ifndef VENNIK_SLCSVC_H
#define VENNIK_SLCSVC_H

#include <stddef.h>
#include <stdint.h>

#include "ldxdate.h"
#include "sloserr.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* Exchanges the first n bytes of a and b, byte by byte from the start; returns a. */
void* slcswap(void* a, void* b, size_t n);

/* Calls f(x, block) with a zero-filled block of `size` bytes from the operating system and
 * releases the block afterwards; f is not called when no block can be had. Returns null. */
typedef void (*smxaacbfn)(uint32_t x, void* block);
void* smxaacb(smxaacbfn f, uint32_t x, size_t size);

/* Never returns: on 95/NT ends the calling thread with `code`, on Win32s the process. */
#ifdef __cplusplus
[[noreturn]]
#else
_Noreturn
#endif
void slcexit(int32_t code);

/* Sets err's code to 0 (err may be null) and suspends the calling thread for `seconds`. */
void slcsleep(sloserr* err, uint32_t seconds);

/* Does nothing. */
void sslsleep(void);

/* The current date into *date: the context's fixed date when its year is not 0, and then 0 in
 * *ms; otherwise the local time, leaving the date's spare byte as it was, with the
 * milliseconds in *ms. */
void sldxgd(const ldxctx* ctx, ldxdate* date, uint32_t* ms);

/* Writes `text` and a newline to VENNIK's standard output file and flushes it. 0 when there is
 * no standard output file; EOF when the write or the flush fails; else 0 (the flush's
 * result). The context word is not read. */
int slemdsp(void* ctx, const char* text);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
