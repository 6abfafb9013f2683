/*
 * lcs: NUL-ended strings. Case tests and case changes follow the current locale's
 * character classes, each byte taken unsigned. The exported forms write without a size,
 * as their callers outside this library expect; code of ours uses the _n forms, which
 * write at most size bytes (the NUL included) and cut what does not fit.
 */
#ifndef VENNIK_LCS_H
#define VENNIK_LCS_H

#include <stddef.h>
#include <stdint.h>

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* Appends the strings (a null pointer ends the list) at *cursor, never writing at or past
 * end; returns the new cursor, stored back in *cursor, which points at the final NUL. */
char* lcsap(char** cursor, const char* end, ...);
/* Concatenates the strings (null-ended list) into out; returns a pointer to the final NUL. */
char* lcscpn(char* out, ...);
char* lcscpn_n(char* out, size_t size, ...);
/* Copies in, raising the first letter of each run of letters; returns out. */
char* lcscp(char* out, const char* in);
char* lcscp_n(char* out, size_t size, const char* in);
/* Copies in with upper-case letters lowered / lower-case letters raised; returns out. */
char* lcslo(char* out, const char* in);
char* lcslo_n(char* out, size_t size, const char* in);
char* lcsup(char* out, const char* in);
char* lcsup_n(char* out, size_t size, const char* in);
/* Case-insensitive comparison (upper case folded by 32). */
int lcslcomp(const char* a, const char* b);
/* Copies in and fills with fill up to width; writes max(strlen(in), width) + 1 bytes. */
char* lcspd(char* out, const char* in, uint32_t width, char fill);
char* lcspd_n(char* out, size_t size, const char* in, uint32_t width, char fill);
/* Right-justifies the first min(strlen(in), width) bytes of in in width bytes, fill on the
 * left; writes width + 1 bytes. */
char* lcsrj(char* out, const char* in, uint32_t width, char fill);
char* lcsrj_n(char* out, size_t size, const char* in, uint32_t width, char fill);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
