// The layout constants of the two heap kinds, shared by the kinds, the memory service that
// builds a top heap's state itself, and the tests that check where blocks land.
#ifndef VENNIK_LMMHEAPS_H
#define VENNIK_LMMHEAPS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "lmm.h"
#include "sslpage.h"

namespace lmmst {

// Headers in front of the caller's pointer; the tag byte is the last byte of each.
constexpr size_t kChunkHeader = 24;    // previous, next, data size, bin slot, tag
constexpr size_t kCellHeader = 16;     // small block, tag
constexpr size_t kSmallHeader = 32;    // small block: links, bytes left, cells in use, next cell
constexpr size_t kTrailer = 32;        // segment: links, start, size
constexpr size_t kSegmentOverhead = kTrailer + kChunkHeader;
constexpr size_t kMinChunk = 256;      // the smallest chunk a split leaves behind
constexpr size_t kLargeUnit = 64;
constexpr size_t kBins = 1024;         // bins 0..1023 by size / 64, bin 1024 for the rest
constexpr size_t kSegmentPages = 17;   // a segment is at least 17 x max(page, 8192)
constexpr size_t kSmallChunk = 2048;   // a small block takes a chunk of at least this
constexpr size_t kSmallSplit = 16385;  // and splits one of this size or more
constexpr size_t kSmallBlock = 8192;   // to this

constexpr uint8_t kTagInUse = 8;
constexpr uint8_t kTagLarge = 7;
constexpr uint8_t kTagAligned = 6;

// The small classes: the largest request each serves, and the distance between its cells.
constexpr size_t kClasses = 5;
constexpr size_t kClassLimit[kClasses] = {11, 27, 59, 123, 251};
constexpr size_t stride(size_t cls) {
  return (kCellHeader + kClassLimit[cls] + LMM_ALIGN - 1) / LMM_ALIGN * LMM_ALIGN;
}

// Inline, so that the tests reach it: the library exports its C interface only.
inline size_t segment_minimum() {
  return kSegmentPages * std::max<size_t>(slmmsysblksz(), 8192);
}

// A top heap's state, which the memory service places in memory of its own.
size_t state_size();
void state_reset(void* state);
// Returns every segment of a top heap to page allocation.
void release_top(void* state);

}  // namespace lmmst

namespace lmmfs {

constexpr size_t kChunkHeader = 24;   // previous chunk, last block, bytes left, blocks
constexpr size_t kBlockHeader = 8;    // size (negative: an alignment gap), alignment
constexpr size_t kMinChunk = 8192;
constexpr size_t kGrowth = 5;         // a new chunk holds five requests like the one at hand

}  // namespace lmmfs

#endif
