// Library attach and detach, the per-thread block and the operating-system slot record.
//
// Windows calls a library's handler for every thread it starts; Linux has no such call, so a
// thread attaches the first time it asks for its block, and the thread-local slot's
// destructor detaches it when the thread ends.
#include "sslglobal.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>

#include "winsys/platform.h"

extern "C" {
int32_t dwWin32OS = -1;
}

namespace {

unsigned attach_count = 0;
pthread_key_t slot;
bool slot_made = false;

FILE* process_in = nullptr;
FILE* process_out = nullptr;
FILE* process_err = nullptr;
void* host_a = nullptr;
void* host_b = nullptr;

std::atomic<long> live_blocks{0};

bool win32s() { return dwWin32OS == SSL_WIN32S; }

void release_block(void* memory) {
  sslthrblk* block = static_cast<sslthrblk*>(memory);
  if (block == nullptr) return;
  std::free(block->extra);
  std::free(block);
  live_blocks.fetch_sub(1, std::memory_order_relaxed);
}

// Thread detach for a thread that ends: pthread has already cleared the slot.
extern "C" void thread_end(void* block) { release_block(block); }

// Thread attach: a zero-filled block with the standard files, stored in the slot.
sslthrblk* make_block() {
  sslthrblk* block = static_cast<sslthrblk*>(std::calloc(1, sizeof(sslthrblk)));
  if (block == nullptr) return nullptr;
  live_blocks.fetch_add(1, std::memory_order_relaxed);
  if (pthread_setspecific(slot, block) != 0) {
    release_block(block);
    return nullptr;
  }
  block->in = stdin;
  block->out = stdout;
  block->err = stderr;
  return block;
}

void free_slot() {
  pthread_key_delete(slot);
  slot_made = false;
}

int process_attach() {
  if (dwWin32OS == -1) dwWin32OS = winsys::platform_id();
  if (!win32s() || attach_count == 0) {
    if (pthread_key_create(&slot, thread_end) != 0) return 0;
    slot_made = true;
  }
  ++attach_count;
  process_in = stdin;
  process_out = stdout;
  process_err = stderr;
  if (pthread_getspecific(slot) != nullptr || make_block() != nullptr) return 1;
  --attach_count;
  if (!win32s() || attach_count == 0) free_slot();
  return 0;
}

int process_detach() {
  if (attach_count > 0) --attach_count;
  if (!slot_made) return 1;
  release_block(pthread_getspecific(slot));
  pthread_setspecific(slot, nullptr);
  if (!win32s() || attach_count == 0) free_slot();
  return 1;
}

// The library's own attach and detach at load and unload.
__attribute__((constructor)) void library_load() {
  ssldllmain(nullptr, SSL_PROCESS_ATTACH, nullptr);
}
__attribute__((destructor)) void library_unload() {
  ssldllmain(nullptr, SSL_PROCESS_DETACH, nullptr);
}

// Methods of the operating-system slot record.
void* slot_host_b(void*) { return sslhostb(); }
lpmctx** slot_current_context(void*) {
  sslthrblk* block = ssglobal();
  return block ? &block->ctx : nullptr;
}
void slot_empty(void*) {}

}  // namespace

extern "C" {

int ssldllmain(void*, uint32_t reason, void*) {
  switch (reason) {
    case SSL_PROCESS_ATTACH:
      return process_attach();
    case SSL_THREAD_ATTACH:
      return ssglobal() != nullptr ? 1 : 0;
    case SSL_THREAD_DETACH:
      if (slot_made) {
        release_block(pthread_getspecific(slot));
        pthread_setspecific(slot, nullptr);
      }
      return 1;
    case SSL_PROCESS_DETACH:
      return process_detach();
    default:
      return 1;
  }
}

sslthrblk* ssglobal(void) {
  if (!slot_made) return nullptr;
  if (void* block = pthread_getspecific(slot)) return static_cast<sslthrblk*>(block);
  return make_block();
}

long sslthrlive(void) { return live_blocks.load(std::memory_order_relaxed); }

int sslslai(sslslairec* rec) {
  host_a = rec->hosta;
  if (host_a == nullptr) return 0;
  host_b = rec->hostb;
  if (host_b == nullptr) return 0;
  const char* names[3] = {rec->inname, rec->outname, rec->errname};
  const char* modes[3] = {"r", "a", "a"};
  FILE* opened[3] = {nullptr, nullptr, nullptr};
  for (int i = 0; i < 3; ++i) {
    if (names[i] == nullptr) continue;
    opened[i] = std::fopen(names[i], modes[i]);
    if (opened[i] == nullptr) {
      for (int j = 0; j < i; ++j) {
        if (opened[j] != nullptr) std::fclose(opened[j]);
      }
      rec->in = rec->out = rec->err = nullptr;
      return 0;
    }
  }
  rec->in = opened[0];
  rec->out = opened[1];
  rec->err = opened[2];
  return 1;
}

void* sslhosta(void) {
  if (!win32s()) return host_a;
  sslthrblk* block = ssglobal();
  return block ? block->hosta : nullptr;
}

void* sslhostb(void) {
  if (!win32s()) return host_b;
  sslthrblk* block = ssglobal();
  return block ? block->hostb : nullptr;
}

FILE* sslstdfile(int which) {
  if (which < 0 || which > 2) return nullptr;
  if (!win32s()) {
    FILE* files[3] = {process_in, process_out, process_err};
    return files[which];
  }
  sslthrblk* block = ssglobal();
  if (block == nullptr) return nullptr;
  FILE* files[3] = {block->in, block->out, block->err};
  return files[which];
}

void sslslini(sslosrec** slot_word, sslosrec* rec) {
  rec->owner = nullptr;
  rec->count = SSL_OSMETHODS;
  rec->methods[0] = reinterpret_cast<lpmmethod>(slot_host_b);
  rec->methods[1] = reinterpret_cast<lpmmethod>(slot_current_context);
  rec->methods[2] = reinterpret_cast<lpmmethod>(slot_empty);
  rec->methods[3] = reinterpret_cast<lpmmethod>(slot_empty);
  *slot_word = rec;
}

}  // extern "C"
