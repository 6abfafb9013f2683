/*
 * lmm: the memory service and its two heap kinds.
 *
 * Every service of a context takes its memory from a heap of this service. A heap is a
 * descriptor bound to a heap kind (seven operations) and to a parent heap it draws its
 * memory from; a top heap has no parent and grows by page allocation. Kinds: `lmmstmfp`, the
 * standard heap (size classes of cells for small requests, binned coalescing chunks for the
 * rest), and `lmmfsmfp`, the arena heap (pointer bump, frees only at term). Blocks are
 * aligned to LMM_ALIGN bytes.
 *
 * The methods check their arguments, refuse sizes above LMM_LIMIT and record failures on the
 * error stack under "LMM" (severity 3) unless the flags hold LMM_SILENT.
 */
#ifndef VENNIK_LMM_H
#define VENNIK_LMM_H

#include <stddef.h>
#include <stdint.h>

#include "lpm.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

#define LMM_ALIGN 8
#define LMM_LIMIT 51000000u

/* Flags of the methods. */
#define LMM_COPYALL 0x00001  /* realloc copies the whole old block */
#define LMM_SILENT 0x10000   /* a failure records nothing */
#define LMM_KEEP 0x80000     /* the standard heap's term keeps its memory */
#define LMM_INTERNAL 0x30000 /* the service's own requests */

/* Errors of facility "LMM". */
#define LMM_ERR_ARG 33
#define LMM_ERR_SIZE 34
#define LMM_ERR_INIT 60
#define LMM_ERR_TERM 90
#define LMM_ERR_DESC 91
#define LMM_ERR_REFREE 180
#define LMM_ERR_FREE 240

typedef struct lmmctx lmmctx;
typedef struct lmmheap lmmheap;

/* A heap kind: each operation takes the memory context and the heap first. */
typedef struct lmmkind {
  int (*init)(lmmctx* ctx, lmmheap* heap, void** state);
  int (*term)(lmmctx* ctx, lmmheap* heap, uint32_t flags);
  void* (*malloc)(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t flags);
  int (*free)(lmmctx* ctx, lmmheap* heap, void* block, uint32_t flags);
  void* (*calloc)(lmmctx* ctx, lmmheap* heap, size_t count, size_t size, uint32_t flags);
  void* (*realloc)(lmmctx* ctx, lmmheap* heap, void* block, size_t size, size_t copy,
                   uint32_t flags);
  void* (*valloc)(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t flags);
} lmmkind;

extern const lmmkind lmmstmfp;  /* standard heap */
extern const lmmkind lmmfsmfp;  /* arena heap */

/* A heap descriptor. */
struct lmmheap {
  lmmheap* parent;       /* null for a top heap */
  void* state;           /* the kind's own record */
  const lmmkind* kind;
  uint32_t provided;     /* 1 when the caller supplied the descriptor's memory */
};

/* The memory context, the owner of a memory instance. */
typedef struct lmmshared lmmshared;
typedef struct lmmheaprec {
  lmmshared* shared;
  lmmheap* heap;         /* the context's own heap (lmmtopheap) */
} lmmheaprec;
struct lmmctx {
  lpmctx* svc;
  lmmheaprec* rec;
};

/* ---- The nine methods, in slot order ---- */

#define LMM_METHODS 9

/* Creates a heap under `parent`: a new descriptor when *desc is null (allocated from the
 * parent), else the given one re-initialised as caller-provided; kind null is lmmstmfp.
 * 0 success, -1 failure (33 bad arguments, 60 the kind's init failed). */
int lmmhpinit(lmmctx* ctx, lmmheap** desc, lmmheap* parent, uint32_t flags, uint32_t unused,
              const char* file, int line, const lmmkind* kind);
/* Terminates the heap and releases a descriptor the service allocated. 0 or -1. */
int lmmhpfree(lmmctx* ctx, lmmheap* heap, uint32_t flags);
void* lmmmalloc(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t flags, const char* file,
                int line);
/* 0 success; -1 bad arguments; the kind's code (and error 240) for a block it refuses, such
 * as one that is not in use. */
int lmmfree(lmmctx* ctx, lmmheap* heap, void* block, uint32_t flags);
void* lmmcalloc(lmmctx* ctx, lmmheap* heap, size_t count, size_t size, uint32_t flags);
/* A null block allocates; a size of 0 frees and gives null; otherwise the resized block
 * holding min(copy, old size) bytes (all of them with LMM_COPYALL), or null with the old
 * block left as it was. */
void* lmmrealloc(lmmctx* ctx, lmmheap* heap, void* block, size_t size, size_t copy,
                 uint32_t flags);
void* lmmvalloc(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t flags);
/* sizeof(lmmheap), for callers that supply the descriptor's memory. */
size_t lmmhpsz(lmmctx* ctx);
lmmheap* lmmtopheap(lmmctx* ctx);

/* Records error `number` of "LMM" with typed arguments ended by 0, unless flags hold
 * LMM_SILENT. Returns 0. */
int lmmerr(void* ctx, int32_t number, uint32_t flags, ...);

/* The memory service's main. */
int lmmrist(lpmctx* ctx, void* arg, int phase);

/* ---- Instances of named programs ---- */

/* Gives `target` (a program's context) a memory instance of its own from `source`'s top
 * heap: a memory context whose heap is a new standard heap under that top heap, installed
 * in target's memory slot and returned in *out. 0, or -1 with nothing left behind. */
int lmmnewinst(lpmctx* source, lmmctx** out, lpmctx* target);
/* Releases such an instance with its heap and clears target's memory slot; 0, or -1 at the
 * first failure. */
int lmmfreeinst(lpmctx* source, void* unused, lpmctx* target);

/* Slot types for callers going through a memory instance. */
typedef void* (*lmmmallocfn)(lmmctx*, lmmheap*, size_t, uint32_t, const char*, int);
typedef int (*lmmfreefn)(lmmctx*, lmmheap*, void*, uint32_t);
typedef lmmheap* (*lmmtopheapfn)(lmmctx*);
typedef int (*lmmhpinitfn)(lmmctx*, lmmheap**, lmmheap*, uint32_t, uint32_t, const char*,
                           int, const lmmkind*);
typedef int (*lmmhpfreefn)(lmmctx*, lmmheap*, uint32_t);
typedef void* (*lmmreallocfn)(lmmctx*, lmmheap*, void*, size_t, size_t, uint32_t);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
