// The message service's own records, shared by the error stack and the message texts.
#ifndef VENNIK_LEMINT_H
#define VENNIK_LEMINT_H

#include <cstddef>
#include <cstdint>

#include "lem.h"
#include "lmm.h"
#include "pelin.h"
#include "pelin_lms.h"

constexpr uint8_t kOwnHooks = 1;
constexpr uint8_t kOwnCache = 2;
constexpr uint8_t kCacheFlag = 4;
constexpr size_t kCacheEntries = 24;
constexpr size_t kWorkText = 512;

// The language handle: PELIN's work area bound to its data.
struct lemlang {
  alignas(8) unsigned char glo[LXGLO_SIZE];
};

struct lemstate {
  lpmctx* svc;
  uint32_t user;
  lementry* entries;
  lsfinst* format;
  lemlang* handle;
  lxhnd* block;           // LXHND_SIZE bytes
  char* language;         // null for the default language
  char code[4];
  uint32_t cachesize;
  uint32_t capacity;
  uint8_t count;
  uint8_t frames;
  uint8_t flags;
};

struct lemfile {
  char* product;
  char* facility;
  uint32_t prodsize;      // bytes of the buffers
  uint32_t facsize;
  char code[4];
  lmshdl* handle;         // LMSHDL_SIZE bytes
  void* msgcache;
};

// The message context of a program instance (lemnewinst), listed in the service record so
// that the service's end can release what it holds of the formatter before the formatter goes.
struct lemsub {
  lemctx ctx;             // first: the instance's owner word points here
  lemsub* next;
  bool listed;            // still on the service record's list
};

struct lemcache {
  lpmctx* svc;
  lpmiface* instance;
  lpmiface* format;       // the formatting service once found
  bool finding;           // a search for it is under way (its failure is recorded too)
  lmmheap* heap;
  lemfacrec* lem;
  lemsub* subs;           // message contexts of the program instances alive
  uint8_t count;
  lemfile files[kCacheEntries];
};

// Memory of the service context's top heap, silent on failure; null for size 0.
void* lem_alloc(lpmctx* svc, size_t size);
void lem_free(lpmctx* svc, void* block);

// The formatting service's interface and the context's instance, made on first need.
lpmiface* lem_formatter(lemctx* ctx);
lsfinst* lem_format_instance(lemctx* ctx);

lxglo* lem_glo(lemstate* st);

// Visible entry at `level`, null when the level is not visible.
lementry* lem_level(lemctx* ctx, int level);

// Fills a service record with an empty cache.
lemcache* lemcacheinit(lemcache* cache, lpmctx* svc);
// Closes and releases every cached message file, newest first.
void lem_close_files(lemcache* cache);
// Releases the context's language block and handle.
void lem_release_language(lemctx* ctx);

#endif
