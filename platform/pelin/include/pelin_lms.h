/* PELIN message files: the numbered texts of one product and facility in one language.
 *
 * lmsaip opens the .MSB file (version 2, or the older version 1) of a product and facility
 * in the language of a handle; lmsagbf copies the text of a message number; lmsacls closes
 * it. A caller may lend the handle a cache (lmsacin, lmsacbn) that keeps recently read
 * blocks of a version-2 file in memory. Handles and caches are the caller's blocks.
 *
 * Where the files are: the directory named by the environment variable KYT_MSGDIR, else the
 * directory this library was built to use (PELIN_MSGDIR: <build>/msg), then the product's
 * subdirectory, then the facility (at most 5 characters), the language code (item 61, at
 * most 3 characters) and ".MSB": for example <dir>/KESTO72/EXPUS.MSB. Product and facility
 * names may hold letters, digits, "$" and "_" only.
 */
#ifndef PELIN_LMS_H
#define PELIN_LMS_H

#include <stddef.h>
#include <stdint.h>

#include "pelin.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size of a caller's handle block; the record below fits in it. */
#define LMSHDL_SIZE 248

/* Handle status, lmshdl.lmsstat. */
#define LMS_OK 0       /* open; the last message asked for was found */
#define LMS_NOFILE 1   /* the open failed: no file, unreadable or not a message file */
#define LMS_MISSING 2  /* the last message asked for is not in the file */

#define LMS_PRODUCT_MAX 32  /* longest product name */
#define LMS_FACILITY_MAX 5  /* facility characters used in the file name */
#define LMS_LANG_MAX 3      /* language-code characters used in the file name */
#define LMS_TEXT_MAX 121    /* longest message text of a version-2 file */

struct lmscache;

typedef struct lmshdl {
  int32_t lmsstat;                     /* LMS_... */
  uint32_t lmsmark;                    /* set while the file is open */
  int32_t lmsfd;                       /* open file, -1 when closed */
  uint32_t lmsver;                     /* 1 or 2 */
  uint32_t lmsnidx;                    /* version 2: index blocks I; version 1: area start */
  uint32_t lmsnblk;                    /* version 2: message blocks M; version 1: area end */
  uint64_t lmssize;                    /* file size in bytes */
  struct lmscache* lmscch;             /* bound cache, or null */
  char lmsprod[LMS_PRODUCT_MAX + 1];   /* product given at open */
  char lmsfac[LMS_FACILITY_MAX + 1];   /* facility given at open, cut to 5 */
  char lmslang[LMS_LANG_MAX + 1];      /* language code of the file name */
} lmshdl;

/* Opens the message file of `product` and `facility` in the language of `lang` into the
 * caller's handle block. `flags` is 0. Returns `hdl`; on failure null, with lmsstat
 * LMS_NOFILE and, when `oserr` is given, the system error number there (0 when the file
 * exists but is no message file). */
lmshdl* lmsaip(lmshdl* hdl, const char* product, const char* facility, int flags,
               const lxhnd* lang, lxglo* glo, int* oserr);

/* Prepares the caller's block of `size` bytes as a message cache. `flags` is 1. Returns 0,
 * or -1 when the block is too small to hold one 512-byte block. */
int lmsacin(void* cache, size_t size, int flags);

/* Binds a prepared cache to an open handle (forgetting what it held for another). `flags`
 * is accepted as callers pass it and has no effect. Returns 0, or -1 for an unprepared
 * cache or a handle that is not open. */
int lmsacbn(lmshdl* hdl, void* cache, int flags);

/* Copies the text of message `msgno` into `buf` of `bufsz` bytes, NUL-ended and cut to
 * bufsz - 1; returns its length. A message that is not in the file sets LMS_MISSING and
 * gives the text "Message <n> not found; product=<p>; facility=<f>"; a handle whose open
 * failed gives "Message <n> not found; no message file for product=<p>, facility=<f>". */
size_t lmsagbf(lmshdl* hdl, uint32_t msgno, char* buf, size_t bufsz, lxglo* glo);

/* Closes the handle's file and unbinds its cache; safe on a closed or failed handle. */
void lmsacls(lmshdl* hdl, lxglo* glo);

#ifdef __cplusplus
}
#endif

#endif
