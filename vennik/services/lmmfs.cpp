// The arena heap: blocks are carved by a pointer bump through chunks of the parent heap and
// freed only when the heap ends. Each block keeps its size and alignment in front of it,
// which is all realloc needs.
#include <algorithm>
#include <cstring>

#include "lmm.h"
#include "lmmheaps.h"
#include "sslpage.h"

using namespace lmmfs;

namespace {

struct Block {
  int32_t size;     // bytes of data; negative: an alignment gap of that many bytes
  uint32_t align;   // the alignment the block was made with, 0 for none
};
static_assert(sizeof(Block) == kBlockHeader);

struct Chunk {
  Chunk* prev;
  Block* last;      // the chunk's newest block
  uint32_t left;
  uint32_t blocks;
};
static_assert(sizeof(Chunk) == kChunkHeader);

struct State {
  Chunk* current;
};

size_t round_up(size_t s) { return (s + LMM_ALIGN - 1) / LMM_ALIGN * LMM_ALIGN; }
char* data_of(Chunk* c) { return reinterpret_cast<char*>(c) + kChunkHeader; }
Block* header_of(void* p) {
  return reinterpret_cast<Block*>(static_cast<char*>(p) - kBlockHeader);
}

// Where the chunk's next block goes.
char* next_position(Chunk* c) {
  char* last = reinterpret_cast<char*>(c->last);
  return c->last->size > 0 ? last + kBlockHeader + c->last->size : last - c->last->size;
}

Chunk* new_chunk(lmmctx* ctx, lmmheap* heap, State* st, size_t n) {
  Chunk* c = static_cast<Chunk*>(
      lmmmalloc(ctx, heap->parent, n + kChunkHeader, LMM_INTERNAL, nullptr, 0));
  if (c == nullptr) return nullptr;
  c->prev = st->current;
  c->last = reinterpret_cast<Block*>(data_of(c));
  c->left = static_cast<uint32_t>(n);
  c->blocks = 0;
  if (n > 0) c->last->size = 0;
  st->current = c;
  return c;
}

// A chunk for `need` bytes: room for five such requests (at least 8192 bytes) unless that
// passes the size limit or the parent refuses it.
Chunk* grow(lmmctx* ctx, lmmheap* heap, State* st, size_t need) {
  if (kGrowth * need <= LMM_LIMIT) {
    if (Chunk* c = new_chunk(ctx, heap, st, std::max(kGrowth * need, kMinChunk))) return c;
  }
  return new_chunk(ctx, heap, st, need);
}

void* place(Chunk* c, size_t rounded) {
  Block* b = reinterpret_cast<Block*>(next_position(c));
  ++c->blocks;
  c->left -= static_cast<uint32_t>(rounded + kBlockHeader);
  b->size = static_cast<int32_t>(rounded);
  b->align = 0;
  c->last = b;
  return reinterpret_cast<char*>(b) + kBlockHeader;
}

void* fs_malloc(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t) {
  State* st = static_cast<State*>(heap->state);
  size_t rounded = round_up(size);
  size_t need = rounded + kBlockHeader;
  Chunk* c = st->current;
  if (c->left < need && (c = grow(ctx, heap, st, need)) == nullptr) return nullptr;
  return place(c, rounded);
}

// The header position at or after q whose data is a multiple of `align`.
char* aligned_header(char* q, size_t align) {
  uintptr_t data = (reinterpret_cast<uintptr_t>(q) + kBlockHeader + align - 1) / align * align;
  return reinterpret_cast<char*>(data - kBlockHeader);
}

void* fs_amalloc(lmmctx* ctx, lmmheap* heap, size_t align, size_t size) {
  State* st = static_cast<State*>(heap->state);
  align = std::max<size_t>(align, LMM_ALIGN);
  size_t rounded = round_up(size);
  Chunk* c = st->current;
  char* q = next_position(c);
  char* h = aligned_header(q, align);
  if (c->left < rounded + kBlockHeader ||
      static_cast<size_t>(h + kBlockHeader + rounded - q) > c->left) {
    size_t need = rounded + kBlockHeader + align;
    c = grow(ctx, heap, st, need);
    if (c == nullptr) return nullptr;
    q = next_position(c);
    h = aligned_header(q, align);
  }
  if (h != q) {
    Block* gap = reinterpret_cast<Block*>(q);
    gap->size = -static_cast<int32_t>(h - q);
    gap->align = 0;
    ++c->blocks;
    c->left -= static_cast<uint32_t>(h - q);
    c->last = gap;
  }
  void* p = place(c, rounded);
  header_of(p)->align = static_cast<uint32_t>(align);
  return p;
}

int fs_init(lmmctx* ctx, lmmheap* heap, void** state) {
  State* st = static_cast<State*>(
      lmmmalloc(ctx, heap->parent, sizeof(State), LMM_INTERNAL, nullptr, 0));
  if (st == nullptr) return -1;
  st->current = nullptr;
  if (new_chunk(ctx, heap, st, 0) == nullptr) {
    lmmfree(ctx, heap->parent, st, LMM_INTERNAL);
    return -1;
  }
  *state = st;
  return 0;
}

int fs_term(lmmctx* ctx, lmmheap* heap, uint32_t) {
  State* st = static_cast<State*>(heap->state);
  while (Chunk* c = st->current) {
    st->current = c->prev;
    int rc = lmmfree(ctx, heap->parent, c, LMM_INTERNAL);
    if (rc != 0) return rc;
  }
  heap->state = nullptr;
  return lmmfree(ctx, heap->parent, st, LMM_INTERNAL);
}

int fs_free(lmmctx*, lmmheap*, void*, uint32_t) { return 0; }

void* fs_calloc(lmmctx* ctx, lmmheap* heap, size_t count, size_t size, uint32_t flags) {
  void* p = fs_malloc(ctx, heap, count * size, flags);
  if (p != nullptr) std::memset(p, 0, count * size);
  return p;
}

void* fs_valloc(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t) {
  return fs_amalloc(ctx, heap, slmmvallocsz(), size);
}

void* fs_realloc(lmmctx* ctx, lmmheap* heap, void* block, size_t size, size_t copy,
                 uint32_t flags) {
  State* st = static_cast<State*>(heap->state);
  Block* b = header_of(block);
  size_t rounded = round_up(size);
  size_t old = static_cast<size_t>(b->size);
  if (rounded == old) return block;
  Chunk* c = st->current;
  if (c->last == b && rounded <= old + c->left) {
    c->left = static_cast<uint32_t>(c->left + old - rounded);
    b->size = static_cast<int32_t>(rounded);
    return block;
  }
  if (rounded < old) {
    b->size = static_cast<int32_t>(rounded);
    return block;
  }
  void* fresh = b->align != 0 ? fs_amalloc(ctx, heap, b->align, size)
                              : fs_malloc(ctx, heap, size, flags);
  if (fresh == nullptr) return nullptr;
  size_t bytes = ((flags & LMM_COPYALL) || old < copy) ? old : copy;
  std::memcpy(fresh, block, std::min(bytes, rounded));
  return fresh;
}

}  // namespace

extern "C" const lmmkind lmmfsmfp = {fs_init,   fs_term,    fs_malloc, fs_free,
                                     fs_calloc, fs_realloc, fs_valloc};
