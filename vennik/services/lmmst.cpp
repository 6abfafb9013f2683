// The standard heap: requests up to 251 bytes are cells of five size classes carved from
// small blocks; larger ones are chunks inside segments, kept free in bins by size and
// merged with free neighbours. A bitmap of non-empty bins and a summary word over it find a
// fitting bin with two word scans.
#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>

#include "lmm.h"
#include "lmmheaps.h"
#include "sslpage.h"

using namespace lmmst;

namespace {

// Every list of the heap: the head names the first element, whose previous field holds the
// tail; insertion at the tail, removal anywhere.
struct Link {
  Link* prev;
  Link* next;
};

// A lone element is its own tail, so its prev points to itself. Later appends then reach the end
// through the head without a walk.
void list_append(Link** head, Link* e) {
  e->next = nullptr;
  if (*head == nullptr) {
    e->prev = e;
    *head = e;
    return;
  }
  Link* tail = (*head)->prev;
  tail->next = e;
  e->prev = tail;
  (*head)->prev = e;
}

// Removing the head hands its tail pointer to the new head; removing the tail moves the head's
// tail pointer back by one. From A, B, C, taking out A gives B->prev = C, and then taking out C
// gives B->prev = B. The element must be on this list, since nothing is searched.
void list_remove(Link** head, Link* e) {
  if (e == *head) {
    *head = e->next;
    if (*head != nullptr) (*head)->prev = e->prev;
    return;
  }
  e->prev->next = e->next;
  if (e->next != nullptr) {
    e->next->prev = e->prev;
  } else {
    (*head)->prev = e->prev;
  }
}

struct Chunk {
  Chunk* prev;    // neighbour below in the segment
  Chunk* next;    // neighbour above
  uint32_t size;  // data bytes
  uint16_t bin;
  uint8_t spare;
  uint8_t tag;
};
static_assert(sizeof(Chunk) == kChunkHeader);

// Sits at the start of a large chunk's data. left counts the bytes not yet carved, from nextcell
// on; inuse counts the cells with a caller, and when it falls to 0 the chunk goes back.
struct SmallBlock {
  Link link;
  uint32_t left;
  uint32_t inuse;
  char* nextcell;
};
static_assert(sizeof(SmallBlock) == kSmallHeader);

// The low three bits of the tag are the size class and the bit worth 8 says in use: a class 2 cell
// has tag 10 with a caller and 2 when free.
struct Cell {
  SmallBlock* block;
  uint8_t spare[7];
  uint8_t tag;
};
static_assert(sizeof(Cell) == kCellHeader);

struct Trailer {
  Link link;
  char* start;
  size_t size;
};
static_assert(sizeof(Trailer) == kTrailer);

// All zero is the valid empty state, which state_reset relies on. A bit of bitmap stands for one
// bin below 1024, a bit of summary for a bitmap word that is not 0. Segments without a block in
// use wait on spares.
struct State {
  Link* smallblocks;
  Link* segments;
  Link* spares;
  uint32_t summary;
  uint32_t bitmap[kBins / 32];
  Link* classes[kClasses];
  Link* bins[kBins + 1];
};

char* data_of(Chunk* c) { return reinterpret_cast<char*>(c) + kChunkHeader; }
Chunk* chunk_of(void* data) {
  return reinterpret_cast<Chunk*>(static_cast<char*>(data) - kChunkHeader);
}
// A free chunk keeps its list links in its own data bytes, so it must leave its bin before a
// caller gets the data.
Link* bin_link(Chunk* c) { return reinterpret_cast<Link*>(data_of(c)); }
Chunk* chunk_of_link(Link* l) { return chunk_of(l); }
uint8_t& tag_of(void* p) { return static_cast<uint8_t*>(p)[-1]; }
Cell* cell_of(void* p) {
  return reinterpret_cast<Cell*>(static_cast<char*>(p) - kCellHeader);
}
Link* cell_link(Cell* c) {
  return reinterpret_cast<Link*>(reinterpret_cast<char*>(c) + kCellHeader);
}
// The distance back from an aligned block to the block it lies in.
uint32_t& distance_of(void* p) { return *reinterpret_cast<uint32_t*>(static_cast<char*>(p) - 8); }

// Bin 0 takes sizes up to 63 and bin 1023 those from 65472 to 65535. Larger sizes share bin 1024,
// where they have to be compared one by one.
size_t bin_of(size_t size) { return size < 65536 ? size / 64 : kBins; }
size_t round_large(size_t s) { return (s + kLargeUnit - 1) / kLargeUnit * kLargeUnit; }
bool is_top(lmmheap* heap) { return heap->parent == nullptr; }

// Bin 1024 has no bit; find_bin falls back to it when the scans find nothing.
void mark(State* st, size_t bin) {
  if (bin >= kBins) return;
  if (st->bitmap[bin / 32] == 0) st->summary |= 1u << (bin / 32);
  st->bitmap[bin / 32] |= 1u << (bin % 32);
}

void unmark(State* st, size_t bin) {
  if (bin >= kBins) return;
  st->bitmap[bin / 32] &= ~(1u << (bin % 32));
  if (st->bitmap[bin / 32] == 0) st->summary &= ~(1u << (bin / 32));
}

// The first non-empty bin at or above the bin of `s`, else bin 1024 (which may be empty).
size_t find_bin(State* st, size_t s) {
  if (s > 65535) return kBins;
  // For s = 2112 the bin is 33, so the scan starts in word 1 and the mask drops bit 0, which is
  // bin 32. If no bit is left, the summary names the next higher word with a chunk, and that
  // word's lowest bit gives the bin.
  size_t word = s / 2048;
  uint32_t bits = st->bitmap[word] & (~0u << (s / 64 % 32));
  if (bits != 0) return word * 32 + static_cast<size_t>(std::countr_zero(bits));
  // Word 31 has no word above it, and shifting a 32-bit value by 32 would be undefined.
  uint32_t above = word == 31 ? 0 : st->summary & (~0u << (word + 1));
  if (above == 0) return kBins;
  size_t w = static_cast<size_t>(std::countr_zero(above));
  return w * 32 + static_cast<size_t>(std::countr_zero(st->bitmap[w]));
}

void bin_chunk(State* st, Chunk* c) {
  c->tag = kTagLarge;
  c->bin = static_cast<uint16_t>(bin_of(c->size));
  if (st->bins[c->bin] == nullptr) mark(st, c->bin);
  list_append(&st->bins[c->bin], bin_link(c));
}

// Goes by the bin number stored when the chunk was filed, not by its present size.
void unbin_chunk(State* st, Chunk* c) {
  list_remove(&st->bins[c->bin], bin_link(c));
  if (st->bins[c->bin] == nullptr) unmark(st, c->bin);
}

// The lower chunk absorbs the higher one.
void absorb(Chunk* low, Chunk* high) {
  // The higher chunk's 24-byte header turns into data: 256 and 512 bytes merge into 792. Neither
  // chunk may be on a bin at this point, because the bin has to match the size.
  low->size += high->size + static_cast<uint32_t>(kChunkHeader);
  low->next = high->next;
  if (high->next != nullptr) high->next->prev = low;
}

// Cuts c down to want bytes and files the rest as free. With c->size 1000 and want 320 the rest
// gets 1000 - 320 - 24 = 656 bytes; if fewer than 256 would remain, c keeps them all. The rest is
// not merged with the chunk above it, so a caller that may have a free one there must do that
// itself, as resize_in_place does.
void split(State* st, Chunk* c, size_t want) {
  want = std::max(want, kMinChunk);
  if (want + kMinChunk + kChunkHeader > c->size) return;
  Chunk* rest = reinterpret_cast<Chunk*>(data_of(c) + want);
  rest->size = static_cast<uint32_t>(c->size - want - kChunkHeader);
  rest->prev = c;
  rest->next = c->next;
  if (c->next != nullptr) c->next->prev = rest;
  c->next = rest;
  c->size = static_cast<uint32_t>(want);
  c->bin = static_cast<uint16_t>(bin_of(want));
  bin_chunk(st, rest);
}

// A chunk in use spanning a segment of at least `want` bytes: a spare segment when one is
// big enough, else a new one. Null when no memory can be had.
Chunk* get_segment(lmmctx* ctx, lmmheap* heap, State* st, size_t want) {
  Trailer* found = nullptr;
  for (Link* l = st->spares; l != nullptr; l = l->next) {
    Trailer* t = reinterpret_cast<Trailer*>(l);
    if (t->size >= want) {
      found = t;
      break;
    }
  }
  char* start;
  size_t size;
  if (found != nullptr) {
    list_remove(&st->spares, &found->link);
    start = found->start;
    size = found->size;
  } else {
    size = std::max(want, segment_minimum());
    if (is_top(heap)) {
      start = static_cast<char*>(sslpgalloc(nullptr, &size, 0));
    } else {
      start = static_cast<char*>(lmmmalloc(ctx, heap->parent, size, LMM_INTERNAL, nullptr, 0));
    }
    if (start == nullptr) return nullptr;
  }
  // For a reused segment this is the trailer found above, rewritten in place.
  Trailer* t = reinterpret_cast<Trailer*>(start + size - kTrailer);
  t->start = start;
  t->size = size;
  list_append(&st->segments, &t->link);
  Chunk* c = reinterpret_cast<Chunk*>(start);
  c->prev = c->next = nullptr;
  // The chunk spans the segment: 24 bytes of header, the data, then the 32-byte trailer.
  // retire_segment depends on this sum to find the trailer right behind the data.
  c->size = static_cast<uint32_t>(size - kSegmentOverhead);
  c->bin = static_cast<uint16_t>(kBins);
  c->tag = kTagLarge | kTagInUse;
  return c;
}

// A whole free segment goes to the spare list; a heap with a parent gives its spares back.
int retire_segment(lmmctx* ctx, lmmheap* heap, State* st, Chunk* c) {
  // The chunk must be off the bins and without neighbours, so that its data ends where the trailer
  // starts.
  Trailer* t = reinterpret_cast<Trailer*>(data_of(c) + c->size);
  list_remove(&st->segments, &t->link);
  list_append(&st->spares, &t->link);
  if (is_top(heap)) return 0;
  while (st->spares != nullptr) {
    Trailer* s = reinterpret_cast<Trailer*>(st->spares);
    list_remove(&st->spares, &s->link);
    int rc = lmmfree(ctx, heap->parent, s->start, LMM_INTERNAL);
    if (rc != 0) return rc;
  }
  return 0;
}

// Merges c with a free neighbour on either side, so that no two free chunks lie next to each other
// and one step each way is enough. A neighbour leaves its bin before its size changes; c is filed
// at the end, or not at all when it has become the whole segment.
int free_large(lmmctx* ctx, lmmheap* heap, State* st, Chunk* c) {
  c->tag = kTagLarge;
  // The comparison is exact: 7 is a free chunk, while one in use, including one that holds a small
  // block, has 15.
  if (c->prev != nullptr && c->prev->tag == kTagLarge) {
    Chunk* low = c->prev;
    unbin_chunk(st, low);
    absorb(low, c);
    c = low;
  }
  if (c->next != nullptr && c->next->tag == kTagLarge) {
    Chunk* high = c->next;
    unbin_chunk(st, high);
    absorb(c, high);
  }
  if (c->prev == nullptr && c->next == nullptr) return retire_segment(ctx, heap, st, c);
  bin_chunk(st, c);
  return 0;
}

void* malloc_large(lmmctx* ctx, lmmheap* heap, State* st, size_t s) {
  // After rounding to 64, every chunk in a bin from find_bin below 1024 is large enough: 300
  // becomes 320, and bin 5 starts at 320 bytes. The walk goes past the first element in bin 1024
  // alone.
  size_t m = round_large(s);
  size_t bin = find_bin(st, m);
  Chunk* c = nullptr;
  for (Link* l = st->bins[bin]; l != nullptr; l = l->next) {
    if (chunk_of_link(l)->size >= m) {
      c = chunk_of_link(l);
      break;
    }
  }
  if (c != nullptr) {
    unbin_chunk(st, c);
  } else {
    c = get_segment(ctx, heap, st, m + kSegmentOverhead);
    if (c == nullptr) return nullptr;
  }
  c->tag = kTagLarge | kTagInUse;
  split(st, c, m);
  return data_of(c);
}

SmallBlock* new_small_block(lmmctx* ctx, lmmheap* heap, State* st) {
  // 2048 is exactly where bin 32 starts, so the first chunk of the bin found is big enough without
  // a comparison.
  size_t bin = find_bin(st, kSmallChunk);
  Chunk* c = nullptr;
  if (st->bins[bin] != nullptr) {
    c = chunk_of_link(st->bins[bin]);
    unbin_chunk(st, c);
  } else {
    c = get_segment(ctx, heap, st, 0);
    if (c == nullptr) return nullptr;
  }
  c->tag = kTagLarge | kTagInUse;
  // A smaller chunk is used whole, so the bytes left are taken from the chunk's real size and not
  // from a constant.
  if (c->size >= kSmallSplit) split(st, c, kSmallBlock);
  SmallBlock* b = reinterpret_cast<SmallBlock*>(data_of(c));
  b->left = static_cast<uint32_t>(c->size - kSmallHeader);
  b->inuse = 0;
  b->nextcell = data_of(c) + kSmallHeader;
  list_append(&st->smallblocks, &b->link);
  return b;
}

// The size must be at most 251, or the class search would run off the table; st_malloc sees to
// that. A request of 0 gets a class 0 cell, one of 12 a class 1 cell. A freed cell of the class is
// reused before a new one is carved.
void* malloc_small(lmmctx* ctx, lmmheap* heap, State* st, size_t s) {
  size_t cls = 0;
  while (kClassLimit[cls] < s) ++cls;
  if (Link* l = st->classes[cls]) {
    // The link lies where the caller's data goes, so the link's address is also the pointer to
    // return.
    list_remove(&st->classes[cls], l);
    Cell* cell = reinterpret_cast<Cell*>(reinterpret_cast<char*>(l) - kCellHeader);
    ++cell->block->inuse;
    cell->tag |= kTagInUse;
    return l;
  }
  // The head's prev is the newest block, and new cells come from that one alone. Bytes left over
  // in older blocks wait until their block is released.
  SmallBlock* b = st->smallblocks ? reinterpret_cast<SmallBlock*>(st->smallblocks->prev)
                                  : nullptr;
  if (b == nullptr || b->left < stride(cls)) b = new_small_block(ctx, heap, st);
  if (b == nullptr) return nullptr;
  Cell* cell = reinterpret_cast<Cell*>(b->nextcell);
  cell->block = b;
  cell->tag = static_cast<uint8_t>(cls | kTagInUse);
  b->nextcell += stride(cls);
  b->left -= static_cast<uint32_t>(stride(cls));
  ++b->inuse;
  return cell_link(cell);
}

// The last cell of a block is free: the block's free cells leave their lists and its chunk
// is freed.
int release_small(lmmctx* ctx, lmmheap* heap, State* st, SmallBlock* b) {
  // Cells of different classes share a block, so each cell's class gives the step to the next. The
  // walk ends at nextcell because nothing beyond it has been carved.
  for (char* p = reinterpret_cast<char*>(b) + kSmallHeader; p < b->nextcell;) {
    Cell* cell = reinterpret_cast<Cell*>(p);
    size_t cls = cell->tag & 7;
    list_remove(&st->classes[cls], cell_link(cell));
    p += stride(cls);
  }
  list_remove(&st->smallblocks, &b->link);
  return free_large(ctx, heap, st, chunk_of(b));
}

// True for 15 and for 8 to 12. A freed cell (0 to 4) or freed chunk (7) fails, which is how
// st_free and st_realloc refuse a block that is no longer in use.
bool in_use(uint8_t tag) {
  return tag == (kTagLarge | kTagInUse) || (tag >= kTagInUse && tag < kTagInUse + kClasses);
}

// An aligned pointer has tag 6 in the byte before it and the distance in the four bytes at p - 8.
// Other pointers come back unchanged.
void* underlying(void* p) {
  while (tag_of(p) == kTagAligned) p = static_cast<char*>(p) - distance_of(p);
  return p;
}

// Bytes the caller may use at p (an aligned block: from p to the end of the block under it).
size_t usable(void* p) {
  // At 512 bytes into a chunk of 8704, 8192 are usable. A cell counts with its class limit, not
  // the size asked for: a request of 30 has 59.
  void* q = underlying(p);
  size_t gap = static_cast<size_t>(static_cast<char*>(p) - static_cast<char*>(q));
  size_t room = tag_of(q) == (kTagLarge | kTagInUse) ? chunk_of(q)->size
                                                      : kClassLimit[tag_of(q) & 7];
  return room - gap;
}

int st_init(lmmctx* ctx, lmmheap* heap, void** state) {
  void* st = lmmmalloc(ctx, heap->parent, sizeof(State), LMM_INTERNAL, nullptr, 0);
  if (st == nullptr) return -1;
  state_reset(st);
  *state = st;
  return 0;
}

// With LMM_KEEP nothing is released. A top heap gives back its segments but not its state, which
// st_init did not allocate. A failing free ends the work with its code and leaves the state
// attached to the heap.
int st_term(lmmctx* ctx, lmmheap* heap, uint32_t flags) {
  if (flags & LMM_KEEP) return 0;
  State* st = static_cast<State*>(heap->state);
  for (Link** list : {&st->segments, &st->spares}) {
    while (*list != nullptr) {
      Trailer* t = reinterpret_cast<Trailer*>(*list);
      // Unlinked first, because the trailer lies inside the memory about to go.
      list_remove(list, &t->link);
      int rc = is_top(heap) ? sslpgfree(nullptr, t->start, 0)
                            : lmmfree(ctx, heap->parent, t->start, LMM_INTERNAL);
      if (rc != 0) return rc;
    }
  }
  if (is_top(heap)) return 0;
  heap->state = nullptr;
  return lmmfree(ctx, heap->parent, st, LMM_INTERNAL);
}

void* st_malloc(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t) {
  State* st = static_cast<State*>(heap->state);
  if (size > kClassLimit[kClasses - 1]) return malloc_large(ctx, heap, st, size);
  return malloc_small(ctx, heap, st, size);
}

int st_free(lmmctx* ctx, lmmheap* heap, void* block, uint32_t) {
  State* st = static_cast<State*>(heap->state);
  void* p = underlying(block);
  uint8_t tag = tag_of(p);
  if (!in_use(tag)) return 1;
  if (tag == (kTagLarge | kTagInUse)) return free_large(ctx, heap, st, chunk_of(p));
  Cell* cell = cell_of(p);
  cell->tag &= static_cast<uint8_t>(~kTagInUse);
  SmallBlock* b = cell->block;
  if (--b->inuse > 0) {
    list_append(&st->classes[tag & 7], cell_link(cell));
    return 0;
  }
  // The cell is not on its list yet; release_small expects every free cell on one.
  list_append(&st->classes[tag & 7], cell_link(cell));
  return release_small(ctx, heap, st, b);
}

void* st_calloc(lmmctx* ctx, lmmheap* heap, size_t count, size_t size, uint32_t flags) {
  void* p = st_malloc(ctx, heap, count * size, flags);
  if (p != nullptr) std::memset(p, 0, count * size);
  return p;
}

void* st_valloc(lmmctx* ctx, lmmheap* heap, size_t size, uint32_t flags) {
  size_t unit = slmmvallocsz();
  char* q = static_cast<char*>(st_malloc(ctx, heap, size + unit + 8, flags));
  if (q == nullptr) return nullptr;
  // The tag and the distance need 8 bytes between q and the aligned address. With a unit of 4096,
  // q = 8200 gives 12288; q = 8192 is on a boundary already and leaves no gap, so it moves on to
  // 12288 too. The result is at most unit + 7 bytes past q, so size bytes still fit.
  uintptr_t a = (reinterpret_cast<uintptr_t>(q) + unit - 1) / unit * unit;
  if (a - reinterpret_cast<uintptr_t>(q) < 8) a += unit;
  char* p = reinterpret_cast<char*>(a);
  tag_of(p) = kTagAligned;
  distance_of(p) = static_cast<uint32_t>(p - q);
  return p;
}

// Grows or shrinks a large chunk where it lies; false when it cannot hold n.
bool resize_in_place(State* st, Chunk* c, size_t n) {
  // The free chunk above is taken only if both together reach n. A false result therefore means
  // that c is unchanged, and st_realloc can still copy from it.
  if (c->size < n && c->next != nullptr && c->next->tag == kTagLarge &&
      c->size + c->next->size + kChunkHeader >= n) {
    Chunk* high = c->next;
    unbin_chunk(st, high);
    absorb(c, high);
  }
  if (c->size < n) return false;
  Chunk* before = c->next;
  // The rounded size may exceed c->size, since chunk sizes need not be multiples of 64; split then
  // leaves the chunk whole.
  split(st, c, round_large(n));
  Chunk* rest = c->next;
  // A shrink can put the rest right below a chunk that was free before. split has filed the rest
  // already, so both leave their bins and the merged chunk is filed under its new size.
  if (rest != before && rest->next != nullptr && rest->next->tag == kTagLarge) {
    Chunk* high = rest->next;
    unbin_chunk(st, rest);
    unbin_chunk(st, high);
    absorb(rest, high);
    bin_chunk(st, rest);
  }
  return true;
}

void* st_realloc(lmmctx* ctx, lmmheap* heap, void* block, size_t n, size_t copy,
                 uint32_t flags) {
  // An aligned or small block stays where it is if n fits, and a large one is resized in place if
  // possible; otherwise the data moves to a new block. When that block cannot be had, the result
  // is null and the old block remains valid.
  State* st = static_cast<State*>(heap->state);
  void* q = underlying(block);
  if (!in_use(tag_of(q))) {
    lmmerr(ctx, LMM_ERR_FREE, flags, 0);
    return nullptr;
  }
  size_t old = usable(block);
  void* fresh;
  if (q != block) {
    if (old >= n) return block;
    // Through st_valloc, so that the moved block is aligned as well.
    fresh = st_valloc(ctx, heap, n, flags);
  } else if (tag_of(q) == (kTagLarge | kTagInUse)) {
    Chunk* c = chunk_of(q);
    if (round_large(n) == c->size) return block;
    if (resize_in_place(st, c, n)) return block;
    fresh = st_malloc(ctx, heap, n, flags);
  } else {
    if (old >= n) return block;
    fresh = st_malloc(ctx, heap, n, flags);
  }
  if (fresh == nullptr) return nullptr;
  // Limited by both blocks: from 251 usable bytes to n = 400 with copy = 100, 100 bytes move, or
  // 251 with LMM_COPYALL.
  size_t bytes = std::min({(flags & LMM_COPYALL) ? old : copy, old, n});
  std::memcpy(fresh, block, bytes);
  if (st_free(ctx, heap, block, flags) != 0) {
    st_free(ctx, heap, fresh, flags);
    return nullptr;
  }
  return fresh;
}

}  // namespace

namespace lmmst {

size_t state_size() { return sizeof(State); }

void state_reset(void* state) { std::memset(state, 0, sizeof(State)); }

// Does the segment part of st_term without a context or heap. Results of sslpgfree are ignored,
// and the state's own memory stays with the caller.
void release_top(void* state) {
  State* st = static_cast<State*>(state);
  for (Link** list : {&st->segments, &st->spares}) {
    while (*list != nullptr) {
      Trailer* t = reinterpret_cast<Trailer*>(*list);
      list_remove(list, &t->link);
      sslpgfree(nullptr, t->start, 0);
    }
  }
}

}  // namespace lmmst

extern "C" const lmmkind lmmstmfp = {st_init,   st_term,    st_malloc, st_free,
                                     st_calloc, st_realloc, st_valloc};
