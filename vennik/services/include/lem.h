/*
 * lem: the error and message service.
 *
 * Each message context keeps an error stack. An entry names a facility (a short code with
 * its product) and holds either a message number with a typed argument list or an
 * operating-system error record. Level 1 is the newest entry. Callers record entries, read
 * them level by level, turn them into message texts, and signal: a signal hands control to
 * the innermost handler frame (see lemframe.h for C++ callers), or, with none, records
 * "LEM" 900 wrapping 4 and returns to the caller, which treats that return as failure.
 *
 * The service is reached through its interface record of LEM_METHODS methods in the message
 * slot of a service context; every method takes the lemctx first and does nothing (with its
 * failure result) for a null context or null required arguments. Typed arguments are
 * (type, value) items ended by type 0 (lsf.h); the methods ending in `v` take them as a
 * va_list.
 */
#ifndef VENNIK_LEM_H
#define VENNIK_LEM_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "lpm.h"
#include "lsf.h"
#include "sloserr.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* ---- Records ---- */

/* Hooks: a number translator (user word, message number -> another number to look up when a
 * message is missing from its file, 0 for none) and a signal hook (user word, frame count),
 * called just before a signal jumps. */
typedef int32_t (*lemtranslator)(uint32_t user, int32_t number);
typedef void (*lemsighook)(uint32_t user, uint32_t frames);
typedef struct lemhooks {
  lemtranslator translate;
  void* unused1;
  void* unused2;
  lemsighook onsignal;
} lemhooks;

/* A facility: its first number is the wrapper message (one argument: another error number),
 * the second the message that unwinding records and delivers. */
typedef struct lemfacrec {
  lemhooks* hooks;
  char* product;
  char* facility;
  int32_t first;
  int32_t second;
  char text[];  /* the facility text and the product text, each NUL-ended */
} lemfacrec;

/* A handler frame; C++ callers use lem::guarded of lemframe.h rather than this directly. */
typedef struct lemframe {
  struct lemframe* prev;
  uint32_t active;  /* 1 while pushed */
} lemframe;

/* A mark: entries recorded before it are hidden from the readers of levels. */
typedef struct lemmarkrec {
  struct lemmarkrec* prev;
  uint8_t count;
} lemmarkrec;

#define LEM_KIND_OS 1
#define LEM_KIND_MSG 2
#define LEM_KIND_NONE 3

typedef struct lementry {
  char* facility;
  char* product;
  uint32_t faclen;    /* with the NUL */
  uint32_t prodlen;
  uint32_t kind;
  int32_t severity;
  union {
    struct {
      int32_t number;
      lsfarglist* args;
    } msg;
    sloserr os;
  } u;
} lementry;

typedef struct lemstate lemstate;
typedef struct lemcache lemcache;

typedef struct lemctx {
  lemframe* frame;
  lemmarkrec* mark;
  lemhooks* hooks;
  lemstate* state;
  lemcache* cache;
  lpmiface* iface;
} lemctx;

/* Most entries and frames a context holds; the next recording or push is refused. */
#define LEM_MAXENTRIES 255
#define LEM_MAXFRAMES 255

/* Numbers of facility "LEM". */
#define LEM_WRAP 900
#define LEM_UNWIND 901
#define LEM_NOFRAME 4
#define LEM_BADKIND 17091

/* ---- The methods, in slot order ---- */

#define LEM_METHODS 40

int lemgetstk(lemctx* ctx, int all, char* out, int size);                      /* 0 */
int lemoserr(lemctx* ctx, lemfacrec* fac, const sloserr* err);                 /* 1 */
void lemoserrsig(lemctx* ctx, lemfacrec* fac, const sloserr* err);             /* 2 */
void lempop(lemctx* ctx, int level);                                           /* 3 */
int lemdepth(lemctx* ctx);                                                     /* 4 */
lemfacrec* lemnewfac(lemctx* ctx, lemhooks* hooks, const char* product,
                     const char* facility, int32_t first, int32_t second);     /* 5 */
void lemfreefac(lemctx* ctx, lemfacrec* fac);                                  /* 6 */
void lemunwind(lemctx* ctx, lemfacrec* fac, int32_t number);                   /* 7 */
void lemfatal(lemctx* ctx, lemfacrec* fac, int32_t number);                    /* 8 */
void lemterm(lemctx* ctx);                                                     /* 9 */
int32_t lemerrno(lemctx* ctx, int level);                                      /* 10 */
int lemfacname(lemctx* ctx, int level, char* buf, int size);                   /* 11 */
int lemmsgtxt(lemctx* ctx, int level, char* buf, int size);                    /* 12 */
lsfarglist* lemarglist(lemctx* ctx, int level);                                /* 13 */
int lemkind(lemctx* ctx, int level);                                           /* 14 */
sloserr* lemosrec(lemctx* ctx, int level);                                     /* 15 */
int32_t lemseverity(lemctx* ctx, int level);                                   /* 16 */
lemctx* lemctxinit(lemctx* ctx, lpmctx* svc, lemhooks* hooks, uint32_t user,
                   const char* language, uint32_t capacity);                   /* 17 */
void lemrec(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t severity, ...); /* 18 */
void lemrecv(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t severity,
             va_list args);                                                    /* 19 */
void lemrecwrap(lemctx* ctx, lemfacrec* fac, int32_t wrapped, int32_t severity,
                ...);                                                          /* 20 */
void lemrecwrapv(lemctx* ctx, lemfacrec* fac, int32_t wrapped, int32_t severity,
                 va_list args);                                                /* 21 */
int lemrecos(lemctx* ctx, lemfacrec* fac, const sloserr* err);                 /* 22 */
void lemrecsig(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t severity,
               ...);                                                           /* 23 */
void lemrecsigv(lemctx* ctx, lemfacrec* fac, int32_t number, int32_t severity,
                va_list args);                                                 /* 24 */
void lemwrapsig(lemctx* ctx, lemfacrec* fac, int32_t wrapped, int32_t severity,
                ...);                                                          /* 25 */
void lemwrapsigv(lemctx* ctx, lemfacrec* fac, int32_t wrapped, int32_t severity,
                 va_list args);                                                /* 26 */
void lemsetnls(lemctx* ctx, const void* block);                                /* 27 */
void lemsetcache(lemctx* ctx, uint32_t size, int flag);                        /* 28 */
void lemdisp(lemctx* ctx, lemfacrec* fac, int32_t number, int kind, ...);      /* 29 */
void lemclrall(lemctx* ctx);                                                   /* 30 */
lsfarglist* lementargs(lemctx* ctx, const lementry* entry);                    /* 31 */
int lemfind(lemctx* ctx, const char* product, const char* facility, int32_t number,
            int first);                                                        /* 32 */
int lemprodname(lemctx* ctx, int level, char* buf, int size);                  /* 33 */
void lemclrmark(lemctx* ctx);                                                  /* 34 */
void lemsigtop(lemctx* ctx);                                                   /* 35 */
int lempushfr(lemctx* ctx, lemframe* frame);                                   /* 36 */
void lempopfr(lemctx* ctx, lemframe* frame);                                   /* 37 */
void lemmark(lemctx* ctx, lemmarkrec* mark);                                   /* 38 */
void lemunmark(lemctx* ctx, lemmarkrec* mark);                                 /* 39 */

/* Slot types used by the other services. */
typedef void (*lemrecvfn)(lemctx*, lemfacrec*, int32_t, int32_t, va_list);
typedef lemfacrec* (*lemnewfacfn)(lemctx*, lemhooks*, const char*, const char*, int32_t,
                                  int32_t);
typedef void (*lemfreefacfn)(lemctx*, lemfacrec*);
typedef int (*lemfindfn)(lemctx*, const char*, const char*, int32_t, int);

/* ---- Further functions ---- */

/* sizeof(lemctx), the bytes a caller provides for a message context. */
size_t lemctxsz(void);

/* The start-up placeholder's error handler: writes its fixed text to standard output. */
int lempanic(void);

/* The message service's main. */
int lemrist(lpmctx* ctx, void* arg, int phase);

/* ---- Instances of named programs ---- */

/* Gives `target` (a program's context, a copy of `source` whose memory instance is made
 * already) a message instance of its own: a copy of target's message interface whose owner
 * is a new message context, with an empty error stack, source's hooks, user word and
 * language, the service record of source's context, and memory from target's memory
 * instance; installed in target's message slot and returned in *out. 0, or -1 with nothing
 * changed. While source holds only the start-up placeholder, target keeps it: 0, *out null. */
int lemnewinst(lpmctx* source, lemctx** out, lpmctx* target);
/* Releases such an instance (its entries, formatting instance and language) and puts
 * source's message interface back in target's slot; 0, or -1 when target holds none. */
int lemfreeinst(lpmctx* source, void* unused, lpmctx* target);

/* ---- Message texts ---- */

/* 0 when the context has (or now has) its language handle and block, else -1. */
int lemready(lemctx* ctx);

/* "%s-%05d: " (facility, number) and the text of the number from the facility's message
 * file into `out` of `size` bytes: the length, or 0 when nothing or only the prefix with
 * "file not found" or the missing-message text could be written. */
int lemfmtmsg(lemctx* ctx, const char* facility, uint32_t faclen, const char* product,
              uint32_t prodlen, int32_t number, char* out, int size);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
