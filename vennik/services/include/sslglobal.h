/*
 * The bottom of VENNIK: library attach, the platform identifier, the per-thread block and the
 * operating-system slot record of a service context.
 *
 * The library attaches itself when it is loaded (an ELF constructor: process attach) and
 * detaches when it is unloaded. A thread gets its block the first time it asks for it (thread
 * attach) and loses it when it ends (thread detach, through the thread-local slot's
 * destructor). Nothing here takes a lock; the process-wide values are written at attach and
 * by sslslai, which a host calls before other threads use them.
 */
#ifndef VENNIK_SSLGLOBAL_H
#define VENNIK_SSLGLOBAL_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "lpmiface.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* ---- Platform ---- */

/* The platform identifier: -1 until the first process attach, then 0 Win32s, 1 Windows 95,
 * 2 Windows NT (on Linux 2 unless the setting KYT_PLATFORM_ID says otherwise). Every
 * platform test of VENNIK reads it; "Win32s" below means 0, "95/NT" any other value. */
extern int32_t dwWin32OS;

#define SSL_WIN32S 0

/* ---- Library attach ---- */

/* Reasons of the attach handler. */
#define SSL_PROCESS_DETACH 0
#define SSL_PROCESS_ATTACH 1
#define SSL_THREAD_ATTACH 2
#define SSL_THREAD_DETACH 3

/* The attach and detach handler: nonzero to accept, 0 to refuse. The library calls it itself
 * at load and unload and for each thread; module and reserved are not read. */
int ssldllmain(void* module, uint32_t reason, void* reserved);

/* ---- Per-thread block ---- */

typedef struct sslthrblk {
  lpmctx* ctx;   /* the thread's current service context, null when none */
  void* hosta;   /* host value A (read on Win32s only) */
  void* hostb;   /* host value B (read on Win32s only) */
  FILE* in;      /* standard input */
  FILE* out;     /* standard output */
  FILE* err;     /* standard error */
  void* extra;   /* a malloc block freed with the thread's block; VENNIK never sets it */
} sslthrblk;

/* The calling thread's block, made zero-filled (standard files filled in) on the thread's
 * first call; null when the library is not attached or no memory was left for it. */
sslthrblk* ssglobal(void);

/* The number of per-thread blocks alive in the process. */
long sslthrlive(void);

/* ---- Host values and standard files ---- */

/* The record given to sslslai: the host values, the names of the files to open (null: none),
 * and the three words that receive the opened files. */
typedef struct sslslairec {
  void* hosta;
  void* hostb;
  const char* inname;
  const char* outname;
  const char* errname;
  FILE* in;
  FILE* out;
  FILE* err;
} sslslairec;

/* Stores the process-wide host values and opens the named files: the input for reading, the
 * output and error files for appending. 1 success; 0 when a host value is null or a file
 * cannot be opened, and then no file of this call stays open. The opened files are handed
 * back in the record, not installed as VENNIK's standard files. */
int sslslai(sslslairec* rec);

/* Host values A and B: the process-wide ones on 95/NT, words 1 and 2 of the calling thread's
 * block on Win32s. */
void* sslhosta(void);
void* sslhostb(void);

/* VENNIK's standard file 0 (input), 1 (output) or 2 (error): the process-wide one on 95/NT
 * (the C library's, set at every process attach), words 3 to 5 of the block on Win32s; null
 * for another number or a thread without a block. */
FILE* sslstdfile(int which);

/* ---- Operating-system slot record ---- */

#define SSL_OSMETHODS 4

/* An lpmiface with four methods: 0 host value B, 1 the address of word 0 of the calling
 * thread's block (the current service context), 2 and 3 empty. */
typedef struct sslosrec {
  void* owner;
  uint32_t count;
  lpmmethod methods[SSL_OSMETHODS];
} sslosrec;

typedef void* (*sslhostbfn)(void* owner);
typedef lpmctx** (*sslcurctxfn)(void* owner);

/* Makes `rec` an operating-system slot record (owner 0, count 4) and stores its address in
 * the slot word. */
void sslslini(sslosrec** slot, sslosrec* rec);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
