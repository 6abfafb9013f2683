// The space of a segment (a table's or an index's rows): the blocks its data takes in the
// database file and the extents the default storage of its tablespace gives it. The
// export's storage views and the block size they report read from here, so the figures
// agree with one another and grow with the data.
#ifndef TVX_ENGINE_SEGMENTS_H
#define TVX_ENGINE_SEGMENTS_H

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace tvx::engine {

// The database block size, in bytes.
constexpr int64_t kBlockSize = 2048;

// Default storage of every tablespace, as sys.dba_tablespaces reports it.
constexpr int64_t kInitialBlocks = 5;  // INITIAL 10240
constexpr int64_t kNextBlocks = 5;     // NEXT 10240
constexpr int64_t kMinExtents = 1;
constexpr int64_t kMaxExtents = 121;
constexpr int64_t kPctIncrease = 50;

struct SegmentSpace {
  int64_t blocks = 0;       // blocks of all its extents
  int64_t extents = 0;      // at least kMinExtents
  int64_t next_blocks = 0;  // size of the extent it would take next
};

// The extents that hold `used_blocks`: the initial extent, then NEXT, each further one
// PCTINCREASE larger (rounded up to whole blocks), at most kMaxExtents.
SegmentSpace SpaceFor(int64_t used_blocks);

// The extents of every segment, one row each, in extent order: (obj_id, extent_id from 0,
// first block from the segment's header on, blocks), as SpaceFor lays them out.
const std::string& SegmentExtentsSql();

// Registers tvx_segment(obj_id, what) on `db`: for the table, snapshot, index or cluster
// `obj_id` (a cluster's tables keep their rows in their own segments, so its own is empty),
// 'BLOCKS', 'EXTENTS' or 'NEXT' of its SpaceFor; null for an object without rows.
void RegisterSegmentFunctions(sqlite3* db);

}  // namespace tvx::engine

#endif
