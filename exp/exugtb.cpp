// The table look-ups (statements 85 and 12, and the tables of an owner) and the analysed-table check (statement 107).
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuqry.h"
#include "exusel.h"
#include "exusts.h"
#include "exutbd.h"

namespace {

constexpr int EXU_NOSTATISTICS = 36;
constexpr int kCommentSize = 2001;

}  // namespace

namespace {

// The select list of the table statements (EXU_S_TABLES_OF_OWNER, EXU_S_OWN_TABLES,
// EXU_S_TABLE_OF_OWNER, EXU_S_OWN_TABLE) and what it fills of a table record.
struct exutabrow {
  // The fetch writes straight into these members, because defs holds their addresses; record()
  // then turns the current row into a table record of its own.
  exutbd tabd;
  int32_t objid = 0, ownerid = 0, fileno = 0, blockno = 0, clusterflag = 0;
  int32_t pctfree = 0, pctused = 0, initrans = 0, maxtrans = 0, parallel = 0, cache = 0;
  char comment[kCommentSize] = "";
  short comment_ind = 0, audit_ind = 0;
  // One per item of the select list: the runs take their count from here.
  const std::vector<uaddef> defs{exu_int(&objid),
                                 exu_text(tabd.tname, sizeof tabd.tname),
                                 exu_text(tabd.towner, sizeof tabd.towner),
                                 exu_int(&ownerid),
                                 exu_text(tabd.tspace, sizeof tabd.tspace),
                                 exu_int(&fileno),
                                 exu_int(&blockno),
                                 exu_text(tabd.tabaudt, sizeof tabd.tabaudt, &audit_ind),
                                 exu_text(comment, sizeof comment, &comment_ind),
                                 exu_int(&clusterflag),
                                 exu_int(&pctfree),
                                 exu_int(&pctused),
                                 exu_int(&initrans),
                                 exu_int(&maxtrans),
                                 exu_int(&parallel),
                                 exu_int(&cache)};

  exutabrow() = default;
  // A copy's defs would still point into the object it was copied from, so copying is ruled out.
  exutabrow(const exutabrow&) = delete;
  exutabrow& operator=(const exutabrow&) = delete;

  // The fetched row as a fresh table record.
  exutbd record() const {
    exutbd out;
    std::memcpy(out.tname, tabd.tname, sizeof out.tname);
    std::memcpy(out.towner, tabd.towner, sizeof out.towner);
    std::memcpy(out.tspace, tabd.tspace, sizeof out.tspace);
    // One exutabrow serves many fetches, so a NULL item may still hold the text of an earlier row.
    // The indicator decides, and a NULL leaves the default of the new record.
    if (audit_ind != -1) std::memcpy(out.tabaudt, tabd.tabaudt, sizeof out.tabaudt);
    if (comment_ind != -1) out.tabcmnt = comment;
    out.tobjid = static_cast<uint32_t>(objid);
    out.townerid = static_cast<uint32_t>(ownerid);
    out.tstd.file = static_cast<uint32_t>(fileno);
    out.tstd.block = static_cast<uint32_t>(blockno);
    out.cluster = clusterflag;
    out.pctfree = pctfree;
    out.pctused = pctused;
    out.initrans = initrans;
    out.maxtrans = maxtrans;
    out.parallel = parallel;
    out.cache = cache;
    return out;
  }
};

}  // namespace

// Looks up one table of the current owner, exuenv.curuid. False means either that no row was
// found, which is not reported here, or that a value was cut, which is; tabd is unchanged in both
// cases.
bool exugtb(const char* name, exutbd& tabd) {
  const bool own = exuenv.userid == exuenv.curuid;
  // The statement for the user's own table takes the name alone, so exu_run is told of one bind
  // and the owner's id stays unused; the other takes both.
  const int sno = own ? EXU_S_OWN_TABLE : EXU_S_TABLE_OF_OWNER;
  char wanted[EXU_NAMESZ];
  std::strncpy(wanted, name, sizeof wanted - 1);
  // strncpy writes no terminator when the name fills the buffer. A name longer than EXU_NAMESZ - 1
  // is looked up by its first characters.
  wanted[sizeof wanted - 1] = '\0';
  int32_t owner_id = static_cast<int32_t>(exuenv.curuid);
  const uaddef binds[] = {exu_text(wanted, sizeof wanted), exu_int(&owner_id)};
  exutabrow row;
  const int cursor =
      exu_run(sno, binds, own ? 1 : 2, row.defs.data(), static_cast<int>(row.defs.size()));
  const bool found = exu_fetch(cursor);
  // Asked while the cursor still stands on the row, so before exumcf.
  const int cut = found ? exu_cut_item(cursor) : 0;
  exumcf(sno);
  if (!found) return false;
  if (cut != 0) {
    exu_report_cut((std::string(row.tabd.towner) + "." + row.tabd.tname).c_str(), cut);
    return false;
  }
  tabd = row.record();
  return true;
}

// Calls proc once for each table that sel finds, in the order fetched. The records belong to this
// function: proc may change them, but must not keep a reference after it returns.
void exu_each_table(const exusel& sel, const std::function<void(exutbd&)>& proc) {
  // Rows first: each table export runs many statements, and a cursor held meanwhile would
  // leave it one fewer.
  std::vector<exutbd> tables;
  {
    exutabrow row;
    const int cursor = exu_run_sel(sel, row.defs.data(), static_cast<int>(row.defs.size()));
    while (exu_fetch(cursor)) {
      if (const int cut = exu_cut_item(cursor)) {
        exu_report_cut((std::string(row.tabd.towner) + "." + row.tabd.tname).c_str(), cut);
        // A row with a cut value costs only its own table; the other tables are still exported.
        continue;
      }
      tables.push_back(row.record());
    }
    exumcf(sel.sno);
  }
  for (exutbd& tabd : tables) proc(tabd);
}

// Returns 1 when the table has a row count, even a count of 0, and 0 when the count is -1. With no
// row at all it also returns 0, after a report that sets exuenv.error, so an export that goes on
// to finish ends as EXU_DONE_WARNINGS.
char exuant(uint32_t id) {
  int32_t wanted = static_cast<int32_t>(id);
  const uaddef bind = exu_int(&wanted);
  int32_t got_id = 0, rowcnt = 0;
  const uaddef defs[] = {exu_int(&got_id), exu_int(&rowcnt)};
  const int cursor = exu_run(EXU_S_ANALYSED, &bind, 1, defs, std::size(defs));
  const bool found = exu_fetch(cursor);
  exumcf(EXU_S_ANALYSED);
  if (!found) {
    exuerr(EXU_NOSTATISTICS, EXU_NONFATAL, id);
    return 0;
  }
  return rowcnt != -1 ? 1 : 0;
}
