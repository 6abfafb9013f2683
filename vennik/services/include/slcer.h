/*
 * slcer: message files at the operating-system layer. Builds the name of a product's
 * message file from configuration variables, opens, creates, closes, reads and writes it at
 * byte offsets, and renders the text of a failed call's sloserr (slcgems).
 *
 * Names: a directory, the facility (its first 5 characters), the language (its first 3, or
 * "*" for the text "<language>") and ".MSB". A directory that ends in "/", "\" or ":" is
 * used as it is; otherwise a separator is appended: "\" when the directory holds a "\" and
 * no "/" (a name given in the system's own form stays in it), else "/", so that a POSIX
 * directory from configuration gives a name the file calls can open. A facility or language
 * holding "/", "\" or ".." is refused like a name that does not fit.
 *
 * Every call reports in the caller's sloserr; the calls keep no state.
 */
#ifndef VENNIK_SLCER_H
#define VENNIK_SLCER_H

#include <stddef.h>
#include <stdint.h>

#include "sloserr.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* A message-file handle: the file descriptor, -1 when closed. */
typedef int32_t slcerfh;

/* Codes and locations. */
#define SLCER_EOPEN 9204   /* location 201 */
#define SLCER_ECLOSE 9205  /* location 202 */
#define SLCER_ECREATE 9206 /* location 205 */
#define SLCER_EREAD 9207   /* locations 203 seek, 204 read, 210 short read */
#define SLCER_EWRITE 9208  /* locations 203 seek, 208 write, 211 short write */
#define SLCER_ENAME 9299   /* location 999: the name does not fit (or is refused) */

#define SLCER_LOC_OPEN 201
#define SLCER_LOC_CLOSE 202
#define SLCER_LOC_SEEK 203
#define SLCER_LOC_READ 204
#define SLCER_LOC_CREATE 205
#define SLCER_LOC_WRITE 208
#define SLCER_LOC_SHORTREAD 210
#define SLCER_LOC_SHORTWRITE 211
#define SLCER_LOC_NAME 999

/* Names are built in a buffer of this size; a longer one is refused. */
#define SLCER_NAMEMAX 260

/* ---- Names ---- */

/* The name of the message file of `facility` in `language`, in the directory of the first
 * of: the variable `var` (when not null or empty), UTILITY_MSG, or the product home
 * (TARVEX_HOME, else the platform's default "\TVXNT\", "\TVXxx\" or "\TVXWIN\") followed
 * by TARVEX_DBS (else "DBS"). Copied NUL-ended into buf when shorter than bufsize: code 0
 * and the length returned. Else 9299, buf unchanged, 0 returned. */
size_t slcerbfn(sloserr* err, char* buf, size_t bufsize, const char* var, const char* facility,
                const char* language);

/* The same with the given directory (an empty one adds nothing). */
size_t slcerbdf(sloserr* err, char* buf, size_t bufsize, const char* dir, const char* facility,
                const char* language);

/* Copies `name` into buf when it is shorter than bufsize (code 0, its length); else 9299. */
size_t slcertr(sloserr* err, const char* name, char* buf, size_t bufsize);

/* ---- Files ---- */

/* Opens an existing message file for reading (read-only): *fh holds the descriptor, or -1
 * and code 9204. The code is left untouched on success. */
void slcerop(sloserr* err, slcerfh* fh, const char* name);

/* Creates the file, truncating an existing one, for reading and writing; 9206 on failure.
 * The code is left untouched on success. */
void slcercr(sloserr* err, slcerfh* fh, const char* name);

/* Close a handle of slcerop or slcercr and set it to -1; -1 is left alone; 9205 on
 * failure. The code is left untouched on success. */
void slcercl(sloserr* err, slcerfh* fh);
void slcercc(sloserr* err, slcerfh* fh);

/* Sets the code to 0, stores buf through `where` when given; with count 0 nothing more.
 * Else reads exactly count bytes at `offset` from the start. count, or 0 with 9207. */
size_t slcerrd(sloserr* err, const slcerfh* fh, uint32_t offset, void* buf, void** where,
               size_t count);

/* Sets the code to 0 and writes exactly count bytes at `offset`. count, or 0 with 9208. */
size_t slcercw(sloserr* err, const slcerfh* fh, uint32_t offset, const void* buf, size_t count);

/* ---- Texts ---- */

/* The text of a failed call's record into buf (NUL-ended, cut to bufsize - 1):
 * "OSD-%.5u: " with the location, the message of that number of facility SOSD of product
 * KESTO72 in the default language, and " (OS %u)" when the record holds an operating-system
 * error and room is left; at most 128 characters before that suffix. Returns the length. */
size_t slcgems(const sloserr* err, char* buf, size_t bufsize);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
