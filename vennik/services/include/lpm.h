/*
 * lpm: the service context of a thread and the service framework that starts and stops
 * VENNIK's services in it.
 *
 * A host starts the services with lpminit and stops them with lpmterm, or runs one program
 * under a context on the stack with lpmmai. Each service is reached through the interface
 * record in its slot of the context; its main function is called in four phases: 0 create,
 * 1 register its facility, 2 stop, 3 free. Services start in list order (memory, program
 * manager, files, messages) and stop in reverse order.
 */
#ifndef VENNIK_LPM_H
#define VENNIK_LPM_H

#include <stddef.h>
#include <stdint.h>

#include "lpmiface.h"
#include "sslglobal.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* ---- The context ---- */

#define LPM_SLOTS 5

struct lpmctx {
  uint32_t size;       /* sizeof(lpmctx), written by the context allocation */
  lpmiface* pm;        /* the program-manager interface (same as `prog`, set in its phase 0) */
  uint32_t count;      /* LPM_SLOTS */
  lpmiface* mem;       /* memory service */
  lpmiface* msg;       /* message service (a provisional record while services start) */
  lpmiface* prog;      /* program manager */
  lpmiface* file;      /* file service */
  sslosrec* os;        /* operating-system slot record */
};

/* Phases of a service main. */
#define LPM_CREATE 0
#define LPM_REGISTER 1
#define LPM_STOP 2
#define LPM_FREE 3

/* A service main: 0 success, nonzero failure. */
typedef int (*lpmsvcmain)(lpmctx* ctx, void* arg, int phase);

/* A service list: argument word, count, the mains in start order. */
#define LPM_MAXSVC 4
typedef struct lpmsvclist {
  void* arg;
  uint32_t count;
  lpmsvcmain mains[LPM_MAXSVC];
} lpmsvclist;

/* Fills `list` with `arg` and the default services: memory, program manager, files and
 * messages, in that order. */
void lpmgif(void* arg, lpmsvclist* list);

/* The calling thread's current context when it has one (returned unchanged, not counted);
 * otherwise a new context with every default service started, made current. Null when the
 * context cannot be made or a service fails to start (the block is then released). */
lpmctx* lpminit(void);

/* Stops the thread's current context: phase 2 in reverse order, then no longer current,
 * phase 3 in reverse order, then released. 0 done or no context; -1 when a service fails
 * (in phase 2 the context stays current and allocated). */
int lpmterm(void);

/* Runs the program argv[0] under a context on this call's stack with the services of
 * `list`, the context taking the slot record `*slotword` points to. The program's result;
 * -2 when a service fails to start or the program was not found (LPM 11 on the error
 * stack afterwards); -1 when a service fails to stop. With no program manager in the list
 * the program is looked up in the component table and called directly. */
int32_t lpmmai(sslosrec** slotword, const lpmsvclist* list, int32_t argc, char** argv);

/* The program manager's service main. */
int lpmrist(lpmctx* ctx, void* arg, int phase);

/* Makes `ctx` the calling thread's current context; null clears it. */
void lpmsetcur(lpmctx* ctx);

/* The calling thread's current context, null when none. */
lpmctx* slpmgetcur(void);

/* A zero-filled context block from page allocation: the context of `size` bytes, then an
 * operating-system slot record and the slot word that points to it. 0, or -1 without
 * memory. */
int slpmctxnew(size_t size, lpmctx** ctx, sslosrec*** slotword);

/* Releases a block of slpmctxnew; null does nothing. */
void slpmctxdel(lpmctx* ctx);

/* ---- The program manager's interface ----
 * Programs and components resolve to entries linked into the host (descriptor flag 1) or
 * to an entry symbol (looked up in lower case) of a library loaded on first use (flag 8)
 * and unloaded at the entry's last use. A library named by an absolute path is loaded from
 * there; a bare file name only from the directory of the library holding VENNIK; any other
 * relative name is not loaded. Every program call and loaded component runs in an instance
 * of its own: a copy of the context whose program-manager slot names the instance, with its
 * own memory and file instances (files it leaves open are closed when it ends) and the
 * caller's message service. Slots 8 and 9 do nothing.
 *
 * Program calls nest at most 64 deep. lpmexit leaves the running program from any depth:
 * it unwinds (a C++ exception, so entry functions must let it pass) to the lpmpcal that
 * called the program, which returns the result. */

#define LPM_METHODS 10
#define LPM_PMKP 0   /* void* lpmpmkp(lpmctx*, size_t size) */
#define LPM_PARR 1   /* lpmiface* lpmparr(lpmctx*, void* owner, uint32_t count, const lpmmethod* methods) */
#define LPM_PCAL 2   /* int32_t lpmpcal(lpmctx*, const char* name, int32_t command, int32_t argc, char** argv) */
#define LPM_PREL 3   /* int lpmprel(lpmctx*, const char* name) */
#define LPM_PGET 4   /* uintptr_t lpmpget(lpmctx*, const char* name) */
#define LPM_PFIND 5  /* lpmiface* lpmpfind(lpmctx*, const char* name) */
#define LPM_EXIT 6   /* int32_t lpmexit(lpmctx*, int32_t result): returns only on failure, -1 */
#define LPM_PSAV 7   /* int lpmpsav(lpmctx*, const char* name, uintptr_t value, int replace) */

/* Saved values: nonzero values under names of at most 16 characters (compared exactly).
 * lpmpsav: 0 done, -1 failed (2, 150 name too long, 151 a value is saved and replace is 0);
 * value 0 deletes. lpmpget: the value, 0 when none (90) or the name is too long (91). */

/* The entry function of a program or component: the instance's context, its private block
 * (null until made), the command (programs: the caller's, 0 to run; components: 1 first
 * load, 2 release), argc and argv. */
typedef int32_t (*lpmprogentry)(lpmctx* ctx, void* priv, int32_t command, int32_t argc,
                                char** argv);

/* A component descriptor of the host's table (host value A of sslslai). The table ends with
 * a descriptor whose flags have LPM_DESC_END set. */
#define LPM_DESC_STATIC 0x0001   /* `entry` is the entry function */
#define LPM_DESC_LIBRARY 0x0008  /* `library` is loaded and `symbol` looked up */
#define LPM_DESC_END 0x8000
typedef struct lpmcompdesc {
  const char* name;     /* not necessarily NUL-ended */
  uint32_t namelen;
  const char* library;
  void* unused1;
  const char* symbol;
  void* unused2;
  lpmprogentry entry;
  uint16_t flags;
  uint16_t unused3;
} lpmcompdesc;

/* Errors of facility LPM. */
#define LPM_ERR_NOMEM 2
#define LPM_ERR_NOTFOUND 11
#define LPM_ERR_DEPTH 12
#define LPM_ERR_COMPINST 30
#define LPM_ERR_COMPNOTFOUND 31
#define LPM_ERR_NOPRIV 32
#define LPM_ERR_NOIFACE 33
#define LPM_ERR_NOTLOADED 60
#define LPM_ERR_MEMINST 210   /* an instance's memory-service instance failed to be made */
#define LPM_ERR_MSGINST 211   /* an instance's message-service instance failed to be made */
#define LPM_ERR_FILEINST 212  /* an instance's file-service instance failed to be made */
#define LPM_ERR_NOVALUE 90
#define LPM_ERR_GETLONG 91
#define LPM_ERR_NOCALL 120   /* lpmexit with no program call in progress */
#define LPM_ERR_NOTOURS 121  /* lpmexit whose call record is not the running program's */
#define LPM_ERR_SAVELONG 150
#define LPM_ERR_SAVED 151
#define LPM_ERR_LOAD 270
#define LPM_ERR_SYMBOL 271

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
