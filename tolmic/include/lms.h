/* TOLMIC's message-file reader: the text of a numbered message of a product and facility in
 * the language of a language handle, from a .MSB file read through VENNIK's message-file
 * layer, or from a built-in list when no file can be read.
 *
 * A message is found by binary searches over the master, index and message blocks (version
 * 2) or through the direct index (version 1). A caller may lend a cache in which index and
 * message blocks (or single messages) are held, up to the whole file, after which the file
 * is closed. Handles and caches belong to the caller; nothing is locked.
 *
 * Every count and offset read from a file is checked before use; a damaged file, a missing
 * message or a failed read gives the not-found text, never a read outside the file or a
 * block. No call fails: the worst case is the default built-in list.
 */
#ifndef TOLMIC_LMS_H
#define TOLMIC_LMS_H

#include <stddef.h>
#include <stdint.h>

#include "lnl.h"
#include "slcer.h"

/* Exported from libtolmic, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

#define LMS_TEXTMAX 122 /* a text and its NUL */

/* The cache's layout: these sizes are the ones the open's answer is made of. */
#define LMSCACHE_HEAD 32      /* the head before the area */
#define LMSCACHE_LINK 12      /* the link before each version-2 slot's data */
#define LMSCACHE_BLOCKSLOT 524 /* a slot holding a whole index or message block */
#define LMSCACHE_MSGSLOT 148   /* a slot holding a one-message block */
#define LMSCACHE_UNITHEAD 16  /* the head of a version-1 unit */

/* Handle states. */
#define LMS_CLOSED 0
#define LMS_BUILTIN 1
#define LMS_V2OPEN 2
#define LMS_V2CACHED 3
#define LMS_V1OPEN 8
#define LMS_V1CACHED 9

/* A built-in message and a built-in list's record; a list ends with a record whose
 * abbreviation is empty. Messages are sorted by number. */
typedef struct lmsbmsg {
  uint32_t number;
  uint32_t attribute;
  const char* text;
} lmsbmsg;

typedef struct lmsbuiltin {
  const char* language;  /* abbreviation, e.g. "US" */
  const char* charset;   /* name of the texts' set */
  uint32_t count;
  const lmsbmsg* messages;
} lmsbuiltin;

/* The caller's cache: LMSCACHE_HEAD bytes of head, then the area. Positions in it are byte
 * offsets from its start, 0 for none. The caller gives memory aligned for 32-bit words. */
typedef struct lmscache {
  uint8_t flags;        /* 1 every index block cached, 2 whole message blocks; 'X' unusable */
  uint8_t pad;
  uint16_t units;       /* version 1: records per unit */
  uint32_t master;      /* the cached copy of the master index */
  uint32_t msgpred;     /* last-found predecessor in a message list */
  uint32_t msgfree;     /* free message slots (or version-1 units) */
  uint32_t idxpred;     /* last-found predecessor in an index list */
  uint32_t idxfree;     /* free index slots */
  uint32_t size;        /* the cache's size in bytes */
  uint32_t msgbase;     /* the first message slot, whose successors follow in file order */
} lmscache;

/* The message handle (caller-owned, cleared by every open). */
typedef struct lmshdl {
  uint8_t state;
  uint8_t builtin;          /* 1 the open fell back to a built-in list; 2 the last lookup failed */
  slcerfh fh;
  uint32_t count1, count2;  /* version 2: I and M; version 1: start and end of the area */
  const lmsbuiltin* record; /* built-in: the record in use */
  uint32_t msglist;         /* version 2: the handle's message slots, most recent first */
  uint32_t idxlist;         /* version 2: its index slots; version 1: its units */
  lmscache* cache;
  int32_t attribute;        /* of the message found last; -1 after open, 0 after a miss */
  char text[LMS_TEXTMAX];   /* the text found last, NUL-ended */
  const char* product;      /* as given at open, kept by reference */
  const char* facility;
  const lnlcset* usercs;
  const lnlcset* asciics;
  const lnlcset* filecs;
} lmshdl;

/* ---- Opening ---- */

/* Opens the messages of product and facility in the language of `lang`: the file at
 * `path`, else in `dir`, else where slcerbfn finds it with the product as the variable;
 * failing that in AMERICAN; failing that the built-in list's first record (or the default
 * list). A built-in record of the language is used before any file. *cachesize receives the
 * cache size that would hold the whole file (0 for a built-in list). Returns hdl. */
lmshdl* lmsopen(lmshdl* hdl, const char* dir, const char* product, const char* facility,
                const lmsbuiltin* builtin, const lnlhdl* lang, size_t* cachesize,
                const char* path);
lmshdl* lmsopnhome(lmshdl* hdl, const char* product, const char* facility,
                   const lmsbuiltin* builtin, const lnlhdl* lang, size_t* cachesize);
lmshdl* lmsopndir(lmshdl* hdl, const char* dir, const char* product, const char* facility,
                  const lmsbuiltin* builtin, const lnlhdl* lang, size_t* cachesize);
lmshdl* lmsopnfile(lmshdl* hdl, const char* product, const char* facility,
                   const lmsbuiltin* builtin, const lnlhdl* lang, size_t* cachesize,
                   const char* path);

/* ---- Lookup ---- */

/* The text of message `number` in the user's set, or the not-found text of the handle's
 * state; min(size, 122) bytes of it are copied into buf when buf is not null. Returns the
 * handle's own copy. */
const char* lmsget(lmshdl* hdl, uint32_t number, char* buf, size_t size);

/* ---- Caches ---- */

/* Prepares `size` bytes at `cache`: 32 or more are cleared for use (units other than 1 hold
 * whole message blocks); fewer mark it unusable ('X'). A null cache is ignored. */
void lmscin(lmscache* cache, size_t size, uint32_t units);

/* Binds a prepared cache to an open file's handle and fills it; with preload, every message
 * block that fits is read now, and when the whole file is in, it is closed. */
void lmscbn(lmshdl* hdl, lmscache* cache, int preload);

/* Gives the handle's cache slots back, closes its file and clears the handle. */
void lmstrm(lmshdl* hdl);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
