/* MORVO: memory allocation with the caller's source-file name and line.
 *
 * The blocks are plain malloc blocks with no hidden header, so a block from malloc may be
 * freed here and a block from here may be freed with free().
 *
 * Tracking is off unless the environment variable MORVO_TRACK is set when the first call is
 * made: "1" (or any value that is not a path) reports to standard error, a value holding "/"
 * names a file the report is appended to. With tracking on, frees of blocks MORVO does not
 * know are reported (the call goes on: a malloc block is still freed), and the blocks still
 * held at exit are listed with the file and line that allocated them.
 */
#ifndef MORVO_H
#define MORVO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A new block of `size` bytes, or null when there is no memory. */
void* morvo_alloc(size_t size, const char* file, int line);

/* `block` (null: a new block) grown or shrunk to `size` bytes; null when there is no memory,
 * and then `block` is left as it was. */
void* morvo_realloc(void* block, size_t size, const char* file, int line);

/* Releases `block`; null is ignored. */
void morvo_free(void* block, const char* file, int line);

#ifdef __cplusplus
}
#endif

#endif
