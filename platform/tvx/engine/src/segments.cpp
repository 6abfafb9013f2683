// Segment space from the pages SQLite keeps for a table or an index (see segments.h).
#include "segments.h"

#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "catalog.h"

namespace tvx::engine {
namespace {

// Bytes of the pages of the SQLite table or index `physical`; 0 when it has none.
int64_t PageBytes(sqlite3* db, const std::string& physical) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT pgsize FROM dbstat WHERE name = ?1 AND aggregate = 1", -1, &s,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return 0;
  }
  sqlite3_bind_text(s, 1, physical.c_str(), -1, SQLITE_TRANSIENT);
  const int64_t bytes = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
  sqlite3_finalize(s);
  return bytes;
}

// The SQLite name of the rows of object `id`, empty for an object without rows.
std::string PhysicalOf(sqlite3* db, int64_t id) {
  sqlite3_stmt* s = nullptr;
  std::string name;
  if (sqlite3_prepare_v2(db, "SELECT type FROM tvx_objects WHERE obj_id = ?1", -1, &s, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_int64(s, 1, id);
    if (sqlite3_step(s) == SQLITE_ROW) {
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (type != nullptr && std::strcmp(type, "INDEX") == 0) {
        name = "i" + std::to_string(id);
      } else if (type != nullptr &&
                 (std::strcmp(type, "TABLE") == 0 || std::strcmp(type, "SNAPSHOT") == 0)) {
        name = PhysicalName(id);
      } else if (type != nullptr && std::strcmp(type, "CLUSTER") == 0) {
        name = "c" + std::to_string(id);  // its tables keep their rows: its own segment is empty
      }
    }
  }
  sqlite3_finalize(s);
  return name;
}

int64_t DataVersion(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  int64_t version = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    version = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return version;
}

// The counts of one connection while the database does not change: a view asks for several
// figures of each segment, and counting walks every page, so each segment is counted once.
struct Counted {
  int64_t changes = -1, version = -1;
  std::map<std::string, int64_t> bytes;  // by SQLite name
};

int64_t CachedPageBytes(sqlite3* db, Counted& counted, const std::string& physical) {
  const int64_t changes = sqlite3_total_changes64(db), version = DataVersion(db);
  if (counted.changes != changes || counted.version != version || version < 0) {
    counted.bytes.clear();
    counted.changes = changes;
    counted.version = version;
  }
  auto it = counted.bytes.find(physical);
  if (it == counted.bytes.end()) it = counted.bytes.emplace(physical, PageBytes(db, physical)).first;
  return it->second;
}

void FnSegment(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3* db = sqlite3_context_db_handle(ctx);
  const std::string physical = PhysicalOf(db, sqlite3_value_int64(argv[0]));
  const auto* what = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  if (physical.empty() || what == nullptr) return sqlite3_result_null(ctx);
  const int64_t bytes =
      CachedPageBytes(db, *static_cast<Counted*>(sqlite3_user_data(ctx)), physical);
  const SegmentSpace space = SpaceFor((bytes + kBlockSize - 1) / kBlockSize);
  if (std::strcmp(what, "BLOCKS") == 0) return sqlite3_result_int64(ctx, space.blocks);
  if (std::strcmp(what, "EXTENTS") == 0) return sqlite3_result_int64(ctx, space.extents);
  if (std::strcmp(what, "NEXT") == 0) return sqlite3_result_int64(ctx, space.next_blocks);
  sqlite3_result_null(ctx);
}

}  // namespace

SegmentSpace SpaceFor(int64_t used_blocks) {
  SegmentSpace s{kInitialBlocks, 1, kNextBlocks};
  // Sizes stop growing long before they could overflow: no file holds such a segment.
  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max() / 4;
  while ((s.blocks < used_blocks || s.extents < kMinExtents) && s.extents < kMaxExtents &&
         s.blocks < kLargest) {
    s.blocks += s.next_blocks;
    ++s.extents;
    if (s.next_blocks < kLargest / (100 + kPctIncrease))
      s.next_blocks = (s.next_blocks * (100 + kPctIncrease) + 99) / 100;
  }
  return s;
}

const std::string& SegmentExtentsSql() {
  const auto n = [](int64_t v) { return std::to_string(v); };
  static const std::string sql =
      "WITH RECURSIVE e(obj_id, k, start, blocks, next, n) AS (SELECT o.obj_id, 0, 0, " +
      n(kInitialBlocks) + ", " + n(kNextBlocks) +
      ", tvx_segment(o.obj_id, 'EXTENTS') FROM tvx_objects o WHERE o.tablespace IS NOT NULL "
      "UNION ALL SELECT obj_id, k + 1, start + blocks, next, (next * " +
      n(100 + kPctIncrease) +
      " + 99) / 100, n FROM e WHERE k + 1 < n) SELECT obj_id, k, start, blocks FROM e";
  return sql;
}

void RegisterSegmentFunctions(sqlite3* db) {
  sqlite3_create_function_v2(db, "tvx_segment", 2, SQLITE_UTF8, new Counted, FnSegment, nullptr,
                             nullptr, [](void* p) { delete static_cast<Counted*>(p); });
}

}  // namespace tvx::engine
