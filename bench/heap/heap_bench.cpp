// One random sequence of allocations, reallocations and frees (sizes from a few bytes to
// tens of kilobytes, at most 2,000 blocks live) replayed on the standard heap and on
// malloc/realloc/free. After the run it prints the standard heap's time divided by the C
// library's (below 1: the standard heap is faster).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "lmm.h"
#include "ratio_reporter.h"
#include "lpm.h"

namespace {

enum class Kind { Allocate, Reallocate, Free };

// One recorded operation on a slot, which is an index into the replaying benchmark's table of
// blocks. The size is 0 for a free, where it is not used.
struct Step {
  Kind kind;
  size_t slot;
  size_t size;
};

constexpr size_t kSlots = 2000;
constexpr size_t kSteps = 100000;

// The steps are recorded once and shared, so both heaps get the same requests in the same order.
// The fixed seed also keeps them the same from run to run.
const std::vector<Step>& sequence() {
  static const std::vector<Step> steps = [] {
    std::mt19937 rng(1999);
    std::vector<bool> used(kSlots, false);
    std::vector<Step> v;
    // Of 100 picks, 70 give 1 to 251 bytes, 27 give 252 to 4,251 and 3 give 4,252 to 64,251, so
    // small blocks dominate while large ones still occur.
    auto size = [&]() -> size_t {
      unsigned pick = rng() % 100;
      if (pick < 70) return 1 + rng() % 251;
      if (pick < 97) return 252 + rng() % 4000;
      return 4252 + rng() % 60000;
    };
    while (v.size() < kSteps) {
      size_t slot = rng() % kSlots;
      unsigned op = rng() % 10;
      // An empty slot can only be allocated, whatever op says. A used one is resized for op 0 to 2
      // and freed for 3 to 9. No step thus frees or resizes a block that is not live.
      if (!used[slot]) {
        v.push_back({Kind::Allocate, slot, size()});
        used[slot] = true;
      } else if (op < 3) {
        v.push_back({Kind::Reallocate, slot, size()});
      } else {
        v.push_back({Kind::Free, slot, 0});
        used[slot] = false;
      }
    }
    // Frees what is still live, so that each replay starts from empty slots and can be repeated
    // without leaking. This adds at most 2,000 steps to the 100,000.
    for (size_t slot = 0; slot < kSlots; ++slot) {
      if (used[slot]) v.push_back({Kind::Free, slot, 0});
    }
    return v;
  }();
  return steps;
}

void BM_standard_heap(benchmark::State& state) {
  lpmctx* ctx = lpminit();
  lmmctx* mem = static_cast<lmmctx*>(ctx->mem->owner);
  lmmheap* heap = nullptr;
  // The benchmark gets a heap of its own below the top heap, made before the timed loop and
  // released after it.
  lmmhpinit(mem, &heap, lmmtopheap(mem), 0, 0, __FILE__, __LINE__, &lmmstmfp);
  std::vector<void*> blocks(kSlots, nullptr);
  std::vector<size_t> sizes(kSlots, 0);
  for (auto _ : state) {
    for (const Step& s : sequence()) {
      switch (s.kind) {
        case Kind::Allocate:
          blocks[s.slot] = lmmmalloc(mem, heap, s.size, 0, __FILE__, __LINE__);
          break;
        case Kind::Reallocate:
          blocks[s.slot] = lmmrealloc(mem, heap, blocks[s.slot], s.size, s.size, LMM_COPYALL);
          break;
        case Kind::Free:
          lmmfree(mem, heap, blocks[s.slot], 0);
          break;
      }
      // Makes the pointer count as used. After a free the slot keeps its old value, which is never
      // passed on, as the next step for that slot is an allocation.
      benchmark::DoNotOptimize(blocks[s.slot]);
    }
  }
  lmmhpfree(mem, heap, 0);
  lpmterm();
}

// The same replay as BM_standard_heap with the same table of blocks, so the two differ only in the
// allocator called. Without DoNotOptimize the compiler may remove malloc and free pairs
// altogether.
void BM_malloc_free(benchmark::State& state) {
  std::vector<void*> blocks(kSlots, nullptr);
  for (auto _ : state) {
    for (const Step& s : sequence()) {
      switch (s.kind) {
        case Kind::Allocate:
          blocks[s.slot] = std::malloc(s.size);
          break;
        case Kind::Reallocate:
          blocks[s.slot] = std::realloc(blocks[s.slot], s.size);
          break;
        case Kind::Free:
          std::free(blocks[s.slot]);
          break;
      }
      benchmark::DoNotOptimize(blocks[s.slot]);
    }
  }
}

BENCHMARK(BM_standard_heap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_malloc_free)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Ratio gives -1 when either benchmark has no time, for example when a filter on the command
  // line left one out; nothing is printed then.
  const double ratio = reporter.Ratio("BM_standard_heap", "BM_malloc_free");
  if (ratio >= 0) {
    std::printf("\nstandard heap time / malloc-free time over %zu steps: %.2f\n",
                sequence().size(), ratio);
  }
  benchmark::Shutdown();
}
