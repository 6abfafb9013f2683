/* TOLMIC's message compiler: turns a message text file, read line by line through three
 * functions of the caller, into a version-2 .MSB file of a product, facility and language,
 * written through VENNIK's message-file layer.
 *
 * Input lines (at most 256 bytes; trailing white space removed): empty lines and lines that
 * begin with "#" or "/" are comments; every other line is «number, attribute, "text"», with
 * optional white space around each part. In the text \" \n \t give a double quote, a line
 * feed and a tab; a backslash before anything else stays. Numbers (0 to 65535) rise
 * strictly; texts are cut to 121 bytes.
 *
 * Two passes: the first checks every line and counts, the second writes. Each problem is
 * one line on stderr, and the call returns 0. The file is written under a temporary name in
 * the same directory, flushed to the disk and renamed over the old one only when everything
 * succeeded, so a failed compile leaves the old file as it was (and no temporary file); a
 * replaced file keeps its permission bits.
 */
#ifndef TOLMIC_LMSC_H
#define TOLMIC_LMSC_H

#include "lnl.h"

/* Exported from libtolmic, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

#define LMSC_LINEMAX 256

/* The caller's line functions: open(name, "r") gives a handle or null; read(handle, buf,
 * LMSC_LINEMAX) fills buf with a NUL-ended line and answers nonzero while one was read;
 * close(handle) answers nonzero on error. */
typedef void* (*lmscopenfn)(const char* name, const char* mode);
typedef int (*lmscreadfn)(void* handle, char* buf, int size);
typedef int (*lmscclosefn)(void* handle);

/* Compiles `input` into the message file of facility in the language of `lang` (null:
 * "US", US7ASCII): in `dir` when given, else where slcerbfn puts it with the product as
 * the variable. 1 when the file was written, else 0. */
int lmscompile(const char* input, lmscopenfn open, lmscreadfn read, lmscclosefn close,
               const char* dir, const char* product, const char* facility, const lnlhdl* lang);

/* lmscompile without a directory. */
int lmscomp(const char* input, lmscopenfn open, lmscreadfn read, lmscclosefn close,
            const char* product, const char* facility, const lnlhdl* lang);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
