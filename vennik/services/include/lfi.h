/*
 * lfi: the file service. A file-name object says which file (a name, an extension by code
 * or by the name itself, and the directories to search); a file object says how it is used
 * (read, write, read and write, append, through a temporary file; binary records or text
 * lines; sequential or by record number); opening binds the two and attaches a buffered
 * stream to an operating-system file. The service owns the three standard streams, the
 * extension table and the lists of every object it made, and closes what is still open when
 * it stops. Results are 0 for success and -2 for failure; failures are recorded on the error
 * stack under "LFI" (severity 3).
 *
 * Names on this platform: "/", "\" and ":" end a directory when a name is split. A
 * directory that does not end in one of them gets "/" appended, and every "\" of a
 * directory becomes "/" in the full name handed to the operating system, so names written
 * in the system's own form ("C:\ORCHARD\trees.dat" aside from its drive) and POSIX names
 * both open. Directory nodes keep the text as given, with the appended "/".
 */
#ifndef VENNIK_LFI_H
#define VENNIK_LFI_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "lmm.h"
#include "lpm.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* ---- Records ---- */

typedef struct lfilink {
  struct lfilink* next;
  struct lfilink* prev;
} lfilink;

/* A full name: one word (not read) and the owned text. */
typedef struct lfifullname {
  uint32_t word;
  char* text;
} lfifullname;

/* An operating-system file. */
typedef struct lfiosfile {
  int fd;               /* -1 when closed */
  FILE* std;            /* the run time's standard file (standard streams only) */
  lfifullname* name;
  uint32_t access;      /* the open's flags */
  uint32_t disposition; /* 1 existing, 2 created or truncated, 4 opened or created */
  uint32_t attributes;  /* 128, normal */
} lfiosfile;

typedef struct lfidirnode {
  char* dir;            /* ends in "/", "\" or ":" */
  struct lfidirnode* next;
} lfidirnode;

typedef struct lfipath {
  lfilink link;
  lfidirnode* last;
  lfidirnode* first;
} lfipath;

/* Flags of a file-name object. */
#define LFI_NM_BUILT 1
#define LFI_NM_OPEN 2
#define LFI_NM_CLOSED 4
#define LFI_NM_CREATED 8

typedef struct lfiname {
  lfilink link;
  char* name;
  uint16_t extcode;     /* 0: the extension text is the name's own; 1: none */
  char* ext;
  lfipath* path;
  uint16_t ownpath;     /* 1 when the path was made from the name's own directory */
  const char* dir;      /* the directory in use once built (a node's text), or null */
  lfifullname* full;
  uint16_t flags;
} lfiname;

typedef struct lfistream lfistream;

/* Mode bits. */
#define LFI_READ 1
#define LFI_WRITE 2
#define LFI_RDWR 3
#define LFI_APPEND 16
#define LFI_REPLACE 4   /* writing may replace an existing file */
#define LFI_TEMP 8      /* write a temporary file that replaces the file at close */
#define LFI_DELOK 64    /* the file may be deleted afterwards when this open created it */
/* Options. */
#define LFI_SEQ 1
#define LFI_RANDOM 2
/* Types. */
#define LFI_BINARY 1
#define LFI_TEXT 2
#define LFI_STDTEXT 4   /* the standard streams' type, refused from clients */
#define LFI_CSET 8      /* text with character-set handling on writing */
#define LFI_PARTIAL 16  /* a read may return part of a line */
#define LFI_CSET2 32
/* State flags. */
#define LFI_ST_OPEN 1
#define LFI_ST_STD 2

#define LFI_DEFRECSIZE 270
#define LFI_MAXNAME 515

typedef struct lfifile {
  lfilink link;
  uint16_t state;
  lfiname* name;
  lfistream* stream;
  lfiosfile* os;
  uint16_t mode, options, type, recsize;
  char label[16];
  uint32_t word;        /* the caller's, kept */
  lfifullname* temp;    /* the temporary of mode 8 */
} lfifile;

typedef struct lfishared lfishared;

typedef struct lfistd {
  lfifile* in;
  lfifile* out;
  lfifile* err;
  lfishared* shared;
} lfistd;

/* The file-service context: the first argument of every call. */
typedef struct lfictx {
  lpmctx* svc;
  lfistd* std;
  lmmctx* mem;          /* the allocation pair */
  lmmheap* heap;
  lfishared* shared;    /* the lists of this context's objects */
} lfictx;

/* ---- Errors of facility "LFI" ---- */
#define LFI_ERR_NOMEM 2
#define LFI_ERR_STDFILE 3
#define LFI_ERR_ARG 6
#define LFI_ERR_PTHAD 105
#define LFI_ERR_STDCLOSE 115
#define LFI_ERR_SPLIT 120
#define LFI_ERR_BNREAD 1003
#define LFI_ERR_BNFLUSH 1004
#define LFI_ERR_BNFILL 1005
#define LFI_ERR_WRITE 1500
#define LFI_ERR_EMPTYNAME 1502
#define LFI_ERR_SEEK 1504

/* ---- The methods, in slot order (24 slots; 17 to 21 empty; 22 and 23 read and write) ---- */

#define LFI_METHODS 24
lfifile* lfiplini(lfictx* ctx, uint16_t mode, uint16_t options, uint16_t type, uint32_t recsize,
                  uint32_t word, const char* label);                                   /* 0 */
lfiname* lfipmkn(lfictx* ctx, lfipath* path, const char* text, uint16_t extcode,
                 uint16_t rule);                                                        /* 1 */
int lfipthad(lfictx* ctx, lfipath* path, const char* dir, size_t len);                  /* 2 */
int lfisetext(lfictx* ctx, lfiname* name, uint16_t extcode);                            /* 3 */
const char* lfinmtext(lfictx* ctx, lfiname* name);                                      /* 4 */
int lfifreenm(lfictx* ctx, lfiname* name);                                              /* 5 */
int lfiopen(lfictx* ctx, lfifile* file, lfiname* name);                                 /* 6 */
int lficlose(lfictx* ctx, lfifile* file);                                               /* 7 */
int32_t lfiread(lfictx* ctx, lfifile* file, void* buf, size_t count);                   /* 8 */
int32_t lfiwrite(lfictx* ctx, lfifile* file, const void* buf, size_t count);            /* 9 */
int lfiseek(lfictx* ctx, lfifile* file, uint32_t record);                               /* 10 */
int lfiflush(lfictx* ctx, lfifile* file);                                               /* 11 */
int lfiabort(lfictx* ctx, lfifile* file);                                               /* 12 */
lfipath* lfipapp(lfictx* ctx, lfipath* path, const char* text, int kind);               /* 13 */
int lfifreepth(lfictx* ctx, lfipath* path);                                             /* 14 */
int lfidelete(lfictx* ctx, lfiname* name);                                              /* 15 */
int lfinmparts(lfictx* ctx, lfiname* name, lfipath** path, const char** text,
               uint16_t* extcode);                                                      /* 16 */

/* Rule of lfipmkn: with LFI_EXT_KEEP a name's own extension wins over the code. */
#define LFI_EXT_KEEP 2
/* Kinds of lfipapp and slfimp. */
#define LFI_PATH_ONE 1
#define LFI_PATH_LIST 2
#define LFI_PATH_VAR 3

/* A new copy of the text of extension `code` (2 to 197), from the context's allocation
 * pair; null for codes without text or outside the table, and when memory fails (error 2). */
char* lfiext(lfictx* ctx, int code);
#define LFI_EXTMAX 197

/* Records error `number` of "LFI" with typed arguments ended by 0. Returns 0. */
int lfierr(lfictx* ctx, int32_t number, ...);

/* The file service's main. */
int lfirist(lpmctx* ctx, void* arg, int phase);

/* A named program's own file instance in `target` (its service context, whose memory
 * instance is made already): the standard streams of `source`, memory from target's memory
 * instance, and lists of its own. 0 or -1. lfifreeinst closes and releases what the program
 * left open, then the instance, and clears target's file slot; 0 or -1. */
int lfinewinst(lpmctx* source, lfictx** out, lpmctx* target);
int lfifreeinst(lpmctx* source, void* unused, lpmctx* target);

/* The file-service context of a service context's file slot. */
lfictx* lfictxof(lpmctx* svc);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
