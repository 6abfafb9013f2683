// The standard and arena heaps: where blocks land (derived from the layout constants), a
// long random run on each kind with every block's contents checked, and blocks freed twice.
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

#include "framework_fixture.h"
#include "lmmheaps.h"
#include "sslpage.h"

namespace {

// Fields of a standard-heap chunk header, read from the caller's pointer.
uint32_t chunk_size(void* p) { return *reinterpret_cast<uint32_t*>(static_cast<char*>(p) - 8); }
// Counted back from the block, the previous link is at 24 bytes, the next link at 16, the size at
// 8 and the tag in the last byte. The tests read links and sizes only from blocks of 252 bytes or
// more; the tag is read from small cells too.
void* chunk_next(void* p) { return *reinterpret_cast<void**>(static_cast<char*>(p) - 16); }
void* chunk_prev(void* p) { return *reinterpret_cast<void**>(static_cast<char*>(p) - 24); }
uint8_t tag(void* p) { return static_cast<uint8_t*>(p)[-1]; }
// Takes a header address, which is what chunk_next returns, not a block pointer. The size
// therefore lies 16 bytes forward here instead of 8 bytes back.
uint32_t size_of_chunk_at(void* header) {
  return *reinterpret_cast<uint32_t*>(static_cast<char*>(header) + 16);
}
// Rounds up to whole system blocks: with 4096-byte blocks, 4096 stays 4096 and 4097 becomes 8192.
size_t round_pages(size_t n) { return (n + slmmsysblksz() - 1) / slmmsysblksz() * slmmsysblksz(); }

// A parent kind over the C heap that counts the blocks it has out, to see what a child
// heap gives back.
int outstanding = 0;
int count_init(lmmctx*, lmmheap*, void** state) { *state = nullptr; return 0; }
int count_term(lmmctx*, lmmheap*, uint32_t) { return 0; }
// The size is rounded up because aligned_alloc expects a multiple of the alignment: 1 becomes 16
// and 17 becomes 32. The counter is shared by all heaps of this kind and is not reset, so tests
// compare it with a value they saved earlier.
void* count_malloc(lmmctx*, lmmheap*, size_t size, uint32_t) {
  ++outstanding;
  return std::aligned_alloc(16, (size + 15) / 16 * 16);
}
int count_free(lmmctx*, lmmheap*, void* block, uint32_t) {
  --outstanding;
  std::free(block);
  return 0;
}
// This and the next two return null, so a child heap has to obtain all its memory through
// count_malloc.
void* count_calloc(lmmctx*, lmmheap*, size_t, size_t, uint32_t) { return nullptr; }
void* count_realloc(lmmctx*, lmmheap*, void*, size_t, size_t, uint32_t) { return nullptr; }
void* count_valloc(lmmctx*, lmmheap*, size_t, uint32_t) { return nullptr; }
// The initialisers are positional and must keep the order of the fields in lmmkind.
const lmmkind kCounting = {count_init,   count_term,    count_malloc, count_free,
                           count_calloc, count_realloc, count_valloc};

class HeapTest : public FrameworkTest {
 protected:
  // Registers the heap for TearDown, so a test must not end a heap it got from here. The check is
  // an EXPECT because gtest's ASSERT macros work only in functions returning void.
  lmmheap* child(const lmmkind* kind, lmmheap* parent = nullptr) {
    lmmheap* heap = nullptr;
    EXPECT_EQ(lmmhpinit(mem(), &heap, parent ? parent : top(), 0, 0, __FILE__, __LINE__, kind), 0);
    heaps_.push_back(heap);
    return heap;
  }
  void TearDown() override {
    // Runs backwards because a heap made later may have an earlier one as its parent, and a child
    // must give its segments back before the parent ends. The base teardown comes last, since
    // mem() is still needed here.
    for (auto it = heaps_.rbegin(); it != heaps_.rend(); ++it) EXPECT_EQ(lmmhpfree(mem(), *it, 0), 0);
    FrameworkTest::TearDown();
  }
  void* get(lmmheap* heap, size_t size) { return lmmmalloc(mem(), heap, size, 0, __FILE__, __LINE__); }

  std::vector<lmmheap*> heaps_;
};

using namespace lmmst;

TEST_F(HeapTest, SmallRequestsTakeCellsOfTheirClass) {
  lmmheap* heap = child(&lmmstmfp);
  // Sizes 1 and 11 share class 0, and 12 is the first size of class 1.
  char* one = static_cast<char*>(get(heap, 1));
  char* eleven = static_cast<char*>(get(heap, 11));
  char* twelve = static_cast<char*>(get(heap, 12));
  EXPECT_EQ(eleven - one, static_cast<ptrdiff_t>(stride(0))) << "same small block, next cell";
  // A cell's tag is the in-use flag plus its class number.
  EXPECT_EQ(tag(one), kTagInUse + 0);
  EXPECT_EQ(tag(twelve), kTagInUse + 1);
  // The class 1 cell starts one class 0 stride after its neighbour, so cells of different classes
  // can lie side by side in a small block.
  EXPECT_EQ(twelve - eleven, static_cast<ptrdiff_t>(stride(0)));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(one) % LMM_ALIGN, 0u);
}

TEST_F(HeapTest, LargeRequestsAreRoundedToWholeUnits) {
  struct Case {
    size_t request;
    uint32_t chunk;
  };
  // Chunks are multiples of 64: 252 becomes 4 x 64 = 256, 300 becomes 5 x 64 = 320, and 4097
  // becomes 65 x 64 = 4160. 252 is also the smallest request here that gets a chunk instead of a
  // cell.
  const Case cases[] = {{252, 256}, {300, 320}, {4096, 4096}, {4097, 4160}};
  lmmheap* heap = child(&lmmstmfp);
  for (const Case& c : cases) {
    void* p = get(heap, c.request);
    EXPECT_EQ(tag(p), kTagLarge | kTagInUse) << c.request;
    EXPECT_EQ(chunk_size(p), c.chunk) << c.request;
  }
}

TEST_F(HeapTest, SegmentsHaveTheirSizesAndTheirChunksFollowTheLayout) {
  lmmheap* heap = child(&lmmstmfp);
  void* first = get(heap, 300);
  // No previous chunk means this one opens the segment, which is what lets the size of the rest be
  // computed below: the segment less its overhead, less 320, less the header of the remaining
  // chunk.
  ASSERT_EQ(chunk_prev(first), nullptr);
  // With system blocks of up to 8192 bytes this is 17 x 8192 = 139,264 bytes.
  EXPECT_EQ(segment_minimum(), 17 * std::max<size_t>(slmmsysblksz(), 8192));
  EXPECT_EQ(size_of_chunk_at(chunk_next(first)),
            segment_minimum() - kSegmentOverhead - 320 - kChunkHeader);

  // Larger than that minimum segment, so it needs one of its own. 200,000 is 3125 x 64 and is not
  // rounded, and with no neighbour on either side the chunk fills the segment.
  void* big = get(heap, 200000);
  EXPECT_EQ(chunk_size(big), 200000u) << "a child's segment is exactly what the chunk needs";
  EXPECT_EQ(chunk_prev(big), nullptr);
  EXPECT_EQ(chunk_next(big), nullptr);

  void* topbig = get(top(), 200000);
  EXPECT_EQ(chunk_size(topbig), 200000u);
  EXPECT_EQ(size_of_chunk_at(chunk_next(topbig)),
            round_pages(200000 + kSegmentOverhead) - kSegmentOverhead - 200000 - kChunkHeader)
      << "a top heap's segment is rounded to whole pages and the rest split off";
  EXPECT_EQ(lmmfree(mem(), top(), topbig, 0), 0);
}

TEST_F(HeapTest, AChunkTooSmallToSplitIsHandedOutWhole) {
  lmmheap* heap = child(&lmmstmfp);
  void* a = get(heap, 4096);
  // Keeps a from merging with the free rest of the segment when it is freed, which would hide its
  // 4096-byte size.
  void* guard = get(heap, 300);
  ASSERT_EQ(lmmfree(mem(), heap, a, 0), 0);
  // Asks for 4096 - 256 = 3840 bytes, already a multiple of 64. The 256 left over could hold a
  // minimum chunk but not its header as well, so no split takes place.
  void* again = get(heap, 4096 - kMinChunk);
  EXPECT_EQ(again, a);
  EXPECT_EQ(chunk_size(again), 4096u) << "4096 - 256 leaves less than a chunk and its header";
  void* smaller = get(heap, 300);
  EXPECT_NE(smaller, guard);
}

TEST_F(HeapTest, FreeingEverythingOfAChildGivesItsSegmentsBack) {
  lmmheap* parent = child(&kCounting);
  lmmheap* heap = child(&lmmstmfp, parent);
  // Taken after both heaps exist, so their descriptors and state are part of the baseline and only
  // segments change the count.
  int with_state = outstanding;
  void* cell = get(heap, 8);
  void* large = get(heap, 5000);
  // Too big for what is left of the first segment, so the count rises by a second one, which goes
  // back as soon as this block is freed.
  void* huge = get(heap, 300000);
  EXPECT_EQ(outstanding, with_state + 2) << "one segment for the small and the large block";
  EXPECT_EQ(lmmfree(mem(), heap, huge, 0), 0);
  EXPECT_EQ(outstanding, with_state + 1);
  EXPECT_EQ(lmmfree(mem(), heap, large, 0), 0);
  EXPECT_EQ(lmmfree(mem(), heap, cell, 0), 0) << "the last cell frees its small block's chunk";
  EXPECT_EQ(outstanding, with_state);
}

TEST_F(HeapTest, ATopHeapKeepsAFreeSegmentForTheNextRequest) {
  void* big = get(top(), 200000);
  ASSERT_EQ(lmmfree(mem(), top(), big, 0), 0);
  // Contrast with a child heap: the top heap keeps the emptied segment, and the smaller request is
  // carved from its start, giving the same address.
  void* again = get(top(), 150000);
  EXPECT_EQ(again, big);
  EXPECT_EQ(lmmfree(mem(), top(), again, 0), 0);
}

TEST_F(HeapTest, PageAlignedBlocksAreAcceptedByFreeAndRealloc) {
  lmmheap* heap = child(&lmmstmfp);
  char* p = static_cast<char*>(lmmvalloc(mem(), heap, 100, 0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % slmmvallocsz(), 0u);
  std::memset(p, 'v', 100);
  // The block stays where it is, so bytes 50 to 99 are still there and the next call can copy all
  // 100.
  char* q = static_cast<char*>(lmmrealloc(mem(), heap, p, 50, 50, 0));
  EXPECT_EQ(q, p) << "still fits";
  char* r = static_cast<char*>(lmmrealloc(mem(), heap, q, 20000, 100, 0));
  ASSERT_NE(r, nullptr);
  // A block that came from valloc must still be page aligned after realloc has moved it.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(r) % slmmvallocsz(), 0u);
  EXPECT_EQ(std::string(r, 100), std::string(100, 'v'));
  EXPECT_EQ(lmmfree(mem(), heap, r, 0), 0);
}

TEST_F(HeapTest, ReallocWithinTheSameRoundingKeepsTheBlock) {
  struct Case {
    size_t from, to;
  };
  // Both sizes of a pair need the same cell class or chunk: 1 and 11 are class 0, 13 and 27 are
  // class 1, and 300, 320 and 260 all round to 320.
  const Case cases[] = {{1, 11}, {13, 27}, {300, 320}, {320, 260}};
  lmmheap* heap = child(&lmmstmfp);
  for (const Case& c : cases) {
    void* p = get(heap, c.from);
    EXPECT_EQ(lmmrealloc(mem(), heap, p, c.to, c.from, 0), p) << c.from << " -> " << c.to;
  }
}

// ---- Arena ----

TEST_F(HeapTest, ArenaBlocksFollowEachOtherAndFreeChangesNothing) {
  lmmheap* heap = child(&lmmfsmfp);
  char* a = static_cast<char*>(get(heap, 1));
  char* b = static_cast<char*>(get(heap, 1));
  // One byte takes a full LMM_ALIGN unit, followed by the header of the next block.
  EXPECT_EQ(b - a, static_cast<ptrdiff_t>(LMM_ALIGN + lmmfs::kBlockHeader));
  *a = 'a';
  EXPECT_EQ(lmmfree(mem(), heap, a, 0), 0);
  char* c = static_cast<char*>(get(heap, 1));
  EXPECT_EQ(c - b, b - a) << "freed memory is not reused";
  EXPECT_EQ(*a, 'a');
}

TEST_F(HeapTest, ArenaGivesItsChunksBackOnlyWhenItEnds) {
  lmmheap* parent = child(&kCounting);
  int before = outstanding;
  lmmheap* arena = nullptr;
  // Made directly and not through child(), because the test ends this heap itself and TearDown
  // would end it a second time.
  ASSERT_EQ(lmmhpinit(mem(), &arena, parent, 0, 0, __FILE__, __LINE__, &lmmfsmfp), 0);
  std::vector<void*> blocks;
  for (int i = 0; i < 50; ++i) blocks.push_back(get(arena, 3000));
  int grown = outstanding;
  // Descriptor and state account for two blocks, so anything above that is chunks.
  EXPECT_GT(grown, before + 2);
  for (void* p : blocks) EXPECT_EQ(lmmfree(mem(), arena, p, 0), 0);
  EXPECT_EQ(outstanding, grown) << "free keeps every chunk";
  EXPECT_EQ(lmmhpfree(mem(), arena, 0), 0);
  EXPECT_EQ(outstanding, before) << "the end gives chunks, state and descriptor back";
}

// The bytes left in the chunk a block was just carved from, read from its header.
uint32_t arena_left(void* first_block) {
  // Valid only for the first block of a chunk, since it steps back over one block header and then
  // the chunk header.
  char* chunk = static_cast<char*>(first_block) - lmmfs::kBlockHeader - lmmfs::kChunkHeader;
  return *reinterpret_cast<uint32_t*>(chunk + 16);
}

TEST_F(HeapTest, ArenaChunksHoldFiveRequestsUnlessThatPassesTheLimit) {
  lmmheap* heap = child(&lmmfsmfp);
  void* first = get(heap, 10000);
  const uint32_t need = 10000 + lmmfs::kBlockHeader;
  // 10,000 is a multiple of 16 and needs no rounding. The chunk is sized for kGrowth such requests
  // with their headers, and one has been taken.
  EXPECT_EQ(arena_left(first), lmmfs::kGrowth * need - need);
  // Five times 20,000,000 is 100,000,000, which is past the limit, so the chunk is cut to this one
  // request and nothing remains.
  void* huge = get(heap, 20000000);
  EXPECT_EQ(arena_left(huge), 0u) << "a chunk of exactly the request";
}

TEST_F(HeapTest, ArenaGrowsTheLastBlockWhereItIs) {
  lmmheap* heap = child(&lmmfsmfp);
  get(heap, 10);
  char* last = static_cast<char*>(get(heap, 40));
  std::memset(last, 'z', 40);
  // Nothing lies behind the last block, so it can grow in place. Once next has been carved right
  // after its 400 bytes, the same block has to move.
  EXPECT_EQ(lmmrealloc(mem(), heap, last, 400, 40, 0), last);
  char* next = static_cast<char*>(get(heap, 8));
  EXPECT_EQ(next, last + 400 + lmmfs::kBlockHeader);
  char* moved = static_cast<char*>(lmmrealloc(mem(), heap, last, 800, 400, 0));
  EXPECT_NE(moved, last) << "no longer the last block";
  // Compares 40 bytes although 400 were copied, as the others were never written.
  EXPECT_EQ(std::string(moved, 40), std::string(40, 'z'));
  char* aligned = static_cast<char*>(lmmvalloc(mem(), heap, 100, 0));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % slmmvallocsz(), 0u);
}

// ---- Random runs ----

struct Live {
  char* p;
  // The size last requested, not the rounded one; it is also passed to realloc as the copy length.
  size_t size;
  unsigned char seed;
};

void fill(const Live& b) {
  // Byte i holds seed + 7i modulo 256, so seed 10 gives 10, 17, 24. The pattern repeats only after
  // 256 bytes, which exposes shifted copies as well as overwritten ones.
  for (size_t i = 0; i < b.size; ++i) b.p[i] = static_cast<char>(b.seed + i * 7);
}

// The length is separate from b.size because after a realloc only the smaller of the old and new
// sizes is bound to have survived.
bool intact(const Live& b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (b.p[i] != static_cast<char>(b.seed + i * 7)) return false;
  }
  return true;
}

// 100,000 steps of allocate, reallocate and free with sizes from cells to many pages; each
// block holds a pattern checked before it is changed or freed and in a sweep of all blocks
// every 1,000 steps. ASan's checks of the heap's own records run all along.
void random_run(lemctx* msg, lmmctx* mem, lmmheap* heap, size_t max_size) {
  // The fixed seed repeats the same sequence of requests, so a step number in a failure message
  // can be reached again.
  std::mt19937 rng(0x5eed);
  std::vector<Live> live;
  auto size = [&] {
    unsigned pick = rng() % 100;
    // 60% of the sizes are cells of 1 to 251 bytes, 35% are 252 to 4251, and 5% run from 4000 to
    // max_size - 1. max_size must be above 4000, or the last modulus is zero or wraps.
    if (pick < 60) return 1 + rng() % 251;
    if (pick < 95) return 252 + rng() % 4000;
    return 4000 + rng() % (max_size - 4000);
  };
  for (int step = 0; step < 100000; ++step) {
    unsigned op = rng() % 10;
    // Half the steps allocate, three in ten reallocate and two in ten free. An empty list forces
    // an allocation, and with 600 blocks live the allocating steps reallocate instead.
    if (live.empty() || (op < 5 && live.size() < 600)) {
      Live b{nullptr, size(), static_cast<unsigned char>(rng())};
      b.p = static_cast<char*>(lmmmalloc(mem, heap, b.size, 0, __FILE__, __LINE__));
      ASSERT_NE(b.p, nullptr) << "step " << step;
      ASSERT_EQ(reinterpret_cast<uintptr_t>(b.p) % LMM_ALIGN, 0u);
      fill(b);
      live.push_back(b);
    } else if (op < 8) {
      Live& b = live[rng() % live.size()];
      size_t n = size();
      ASSERT_TRUE(intact(b, b.size)) << "step " << step;
      char* q = static_cast<char*>(lmmrealloc(mem, heap, b.p, n, b.size, 0));
      ASSERT_NE(q, nullptr) << "step " << step;
      b.p = q;
      // Must come before b.size is updated, as the smaller of old and new size is needed: going
      // from 300 to 100 bytes checks 100.
      ASSERT_TRUE(intact(b, std::min(n, b.size))) << "realloc kept the contents, step " << step;
      b.size = n;
      fill(b);
    } else {
      size_t k = rng() % live.size();
      ASSERT_TRUE(intact(live[k], live[k].size)) << "step " << step;
      ASSERT_EQ(lmmfree(mem, heap, live[k].p, 0), 0) << "step " << step;
      // Fills the gap with the last entry, so removal moves a single element; the order of the
      // list does not matter.
      live[k] = live.back();
      live.pop_back();
    }
    if (step % 1000 == 0) {
      for (const Live& b : live) ASSERT_TRUE(intact(b, b.size)) << "sweep at step " << step;
    }
  }
  for (const Live& b : live) {
    ASSERT_TRUE(intact(b, b.size));
    ASSERT_EQ(lmmfree(mem, heap, b.p, 0), 0);
  }
  // Holds only if the stack was empty at the start, so a test that provoked errors has to clear
  // them before calling this.
  EXPECT_EQ(lemdepth(msg), 0) << "nothing failed on the way";
}

// Under a parent on the C heap, so that the sanitizer sees the bounds of every segment.
TEST_F(HeapTest, StandardHeapSurvivesARandomRun) {
  lmmheap* parent = child(&kCounting);
  lmmheap* heap = child(&lmmstmfp, parent);
  int with_state = outstanding;
  random_run(msg(), mem(), heap, 70000);
  // The run frees all its blocks, so a child heap must be back at the count it had before the
  // first request.
  EXPECT_EQ(outstanding, with_state) << "every segment went back";
}

TEST_F(HeapTest, TopHeapSurvivesARandomRun) { random_run(msg(), mem(), top(), 70000); }

TEST_F(HeapTest, ArenaSurvivesARandomRunAndFreesOnlyAtTheEnd) {
  // An arena does not reuse freed memory, so it keeps growing during the run; 6000 holds the
  // largest requests to 5,999 bytes.
  random_run(msg(), mem(), child(&lmmfsmfp), 6000);
}

// ---- Blocks that are not in use ----

TEST_F(HeapTest, FreeingABlockTwiceReports240AndLeavesTheHeapUsable) {
  // 8 and 200 are cells, 3000 and 100000 are chunks, so both kinds of tag are tested for a second
  // free.
  const size_t sizes[] = {8, 200, 3000, 100000};
  lmmheap* heap = child(&lmmstmfp);
  for (size_t size : sizes) {
    void* keep = get(heap, size);
    void* p = get(heap, size);
    ASSERT_EQ(lmmfree(mem(), heap, p, 0), 0);
    EXPECT_NE(lmmfree(mem(), heap, p, 0), 0) << size;
    EXPECT_EQ(lemerrno(msg(), 1), LMM_ERR_FREE) << size;
    EXPECT_EQ(lemseverity(msg(), 1), 3);
    // Resizing a freed block is refused with the same code as freeing it again, and no new block
    // is handed out.
    EXPECT_EQ(lmmrealloc(mem(), heap, p, size * 2, size, 0), nullptr) << size;
    EXPECT_EQ(lemerrno(msg(), 1), LMM_ERR_FREE);
    lemclrall(msg());
    // Overwrites the whole neighbour and then allocates again, to show that the refused calls
    // damaged neither the live block nor the free lists.
    std::memset(keep, 1, size);
    void* more = get(heap, size);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(lmmfree(mem(), heap, more, 0), 0);
    EXPECT_EQ(lmmfree(mem(), heap, keep, 0), 0);
  }
  // Everything has been freed and the stack cleared by now, so this long run would bring out
  // damage that the short checks missed.
  random_run(msg(), mem(), heap, 20000);
}

}  // namespace
