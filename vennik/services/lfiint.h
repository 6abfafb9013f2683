// Internals of the file service shared by its modules: the shared record, allocation from
// the context's pair, the stream operations and the list helpers.
#ifndef VENNIK_SERVICES_LFIINT_H
#define VENNIK_SERVICES_LFIINT_H

#include <cstring>

#include "lem.h"
#include "lfi.h"

struct lfishared {
  lpmctx* svc;
  lemfacrec* facility;
  lfilink names;   // sentinels of circular lists
  lfilink paths;
  lfilink files;
};

namespace lfi {

inline void* alloc(lfictx* ctx, size_t size) {
  void* p = lmmmalloc(ctx->mem, ctx->heap, size, 0, "lfi", __LINE__);
  if (p == nullptr) lfierr(ctx, LFI_ERR_NOMEM, 0);
  return p;
}
inline void release(lfictx* ctx, void* p) {
  if (p != nullptr) lmmfree(ctx->mem, ctx->heap, p, 0);
}
inline char* copy(lfictx* ctx, const char* text, size_t len) {
  char* p = static_cast<char*>(alloc(ctx, len + 1));
  if (p == nullptr) return nullptr;
  std::memcpy(p, text, len);
  p[len] = '\0';
  return p;
}
inline char* copy(lfictx* ctx, const char* text) { return copy(ctx, text, std::strlen(text)); }

inline void list_init(lfilink* head) { head->next = head->prev = head; }
inline void list_push(lfilink* head, lfilink* item) {
  item->next = head->next;
  item->prev = head;
  head->next->prev = item;
  head->next = item;
}
inline void list_remove(lfilink* item) {
  if (item->next == nullptr) return;
  item->prev->next = item->next;
  item->next->prev = item->prev;
  item->next = item->prev = nullptr;
}

inline bool is_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

}  // namespace lfi

// ---- Streams (lfib.cpp) ----

struct lfimethods;  // the five operations of a method set

struct lfistream {
  const lfimethods* methods;
  lfiosfile* os;
  size_t recsize;
  bool writable;
  char* buf;
  size_t bufsize;
  size_t filled = 0;  // bytes valid in buf
  size_t pos = 0;     // the cursor in buf
  bool eof = false;
  bool error = false;
  // binary records
  bool random = false;
  bool dirty = false;
  size_t per_buffer = 0;
  uint64_t first = 0;  // record number of buf's first record
  // lines
  bool partial = false;
  bool pending = false;
  size_t pending_at = 0, pending_len = 0;
  // text
  int direction = 0;      // 1: a standard stream
  char* chunk = nullptr;  // a text file's read-ahead, or the converted lines waiting to go out
  size_t chunk_len = 0, chunk_at = 0;
  bool chunk_eof = false;
};

// Attaches a stream by the file's type, mode and options; null when memory fails.
lfistream* lfibini(lfictx* ctx, lfifile* file, lfiosfile* os);
int32_t lfibread(lfictx* ctx, lfistream* s, void* buf, size_t count);
int32_t lfibwrite(lfictx* ctx, lfistream* s, const void* buf, size_t count);
int lfibflush(lfictx* ctx, lfistream* s);
// Flushes a writable stream and releases it; the flush's result.
int lfibclose(lfictx* ctx, lfistream* s);
int lfibnseek(lfictx* ctx, lfistream* s, uint32_t record);
// True for a binary stream.
bool lfibbinary(const lfistream* s);

#endif
