// The exporter of snapshots (statement 87).
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exualc.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuinc.h"
#include "exulists.h"
#include "exulng.h"
#include "exulst.h"
#include "exuqry.h"
#include "exusel.h"
#include "exusts.h"
#include "morvo.h"
#include "tvx72_upi.h"

namespace {

// Writes a CREATE SNAPSHOT statement to the dump for each selected snapshot. ExportSnapshots wraps
// an object list in a selection and passes it to exuesn, which does the work. For each row it
// fetches the fields into local buffers, checks selection and cut fields, writes the clauses in
// order, and leaves the query text to exulng. The row's buffers are overwritten by the next fetch,
// so a statement must be complete before the loop goes round.
constexpr int kQueryPosition = 11;
// One more than this is allocated, and the length still fits the unsigned short query_len, whose
// limit is 65535.
constexpr unsigned kLongSize = 65525;  // the LONG buffer holds this much and a NUL
constexpr int kTextSize = 201;

// Pairs with exualc: the buffer goes back through morvo_free, not delete, however exuesn is left.
struct Freer {
  void operator()(char* block) const { morvo_free(block, __FILE__, __LINE__); }
};

}  // namespace

void ExportSnapshots(const object_list* list) {
  // A null list exports nothing.
  if (list != nullptr) exuesn({EXU_S_SNAPSHOTS, false, 0, list});
}

void exuesn(const exusel& sel) {
  std::unique_ptr<char, Freer> query(static_cast<char*>(exualc(kLongSize + 1)));
  std::memset(query.get(), 0, kLongSize + 1);
  char owner[EXU_NAMESZ], name[EXU_NAMESZ], table_name[EXU_NAMESZ], master_view[EXU_NAMESZ];
  char master_owner[EXU_NAMESZ], master[EXU_NAMESZ], update_trig[EXU_NAMESZ];
  char update_log[EXU_NAMESZ];
  char last_refresh[kTextSize], type[9], next[kTextSize], start_with[kTextSize];
  short refresh_ind = 0, next_ind = 0, start_ind = 0, query_ind = 0, trig_ind = 0, log_ind = 0;
  unsigned short query_len = 0;
  int32_t ownerid = 0, updatable = 0;
  // Fields are matched to the select list by position, so whatever statement sel.sno names must
  // return these fifteen columns in this order. query stands eleventh, which is what
  // kQueryPosition tells exulng.
  const uaddef defs[] = {exu_text(owner, sizeof owner),
                         exu_text(name, sizeof name),
                         exu_text(table_name, sizeof table_name),
                         exu_text(master_view, sizeof master_view),
                         exu_text(master_owner, sizeof master_owner),
                         exu_text(master, sizeof master),
                         exu_text(last_refresh, sizeof last_refresh, &refresh_ind),
                         exu_text(type, sizeof type),
                         exu_text(next, sizeof next, &next_ind),
                         exu_text(start_with, sizeof start_with, &start_ind),
                         exu_long(query.get(), kLongSize, &query_ind, &query_len),
                         exu_int(&ownerid),
                         exu_int(&updatable),
                         exu_text(update_trig, sizeof update_trig, &trig_ind),
                         exu_text(update_log, sizeof update_log, &log_ind)};
  const int cursor = exu_run_sel(sel, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    const std::string object = std::string(owner) + "." + name;
    // Selection comes first, so a cut field in a snapshot nobody asked for is not reported.
    if (!exu_selected(sel, object.c_str())) continue;
    // A row with a cut field is reported and left out before any of its text is written, so no
    // half statement reaches the dump.
    if (const int item = exu_cut_item(cursor)) {
      exu_report_cut(object.c_str(), item);
      continue;
    }
    exuinb(static_cast<uint32_t>(ownerid), owner, name, "SNAPSHOT", EXU_CODE_SNAPSHOT);
    exucgn(owner);
    exuput("\nCREATE SNAPSHOT \"%s\" ", exu_quote_name(name).c_str());
    exuput("USING (\"%s\", \"%s\", \"%s\", \"%s\",  ", exu_quote_name(table_name).c_str(),
           exu_quote_name(master_view).c_str(), exu_quote_name(master_owner).c_str(),
           exu_quote_name(master).c_str());
    if (updatable) {
      // A null name still writes an empty pair of quotes, which keeps both places in the USING
      // list filled.
      exuput("UPDATE \"%s\" \"%s\", ", trig_ind == -1 ? "" : exu_quote_name(update_trig).c_str(),
             log_ind == -1 ? "" : exu_quote_name(update_log).c_str());
    }
    exuput("'%s') ", refresh_ind == -1 ? "" : last_refresh);
    exuput("REFRESH %s ", type);
    // Written without quotes because it is a date expression, such as SYSDATE + 7, not a literal.
    if (next_ind != -1) exuput("NEXT %s ", next);
    if (updatable) exuput("FOR UPDATE ");
    exuput("AS\n");
    // The total length as known: what the buffer holds when the query is whole, the
    // indicator's when it was cut and the indicator could hold it, else none (a cut query of
    // unknown length, -2, goes in pieces). Never the returned length of a cut query.
    const unsigned long known = query_ind == 0 ? query_len
                                : query_ind > 0 ? static_cast<unsigned long>(query_ind)
                                                : 0;
    // Must run before the next fetch, while the cursor still stands on this row. A whole query of
    // 300 bytes has query_ind 0 and query_len 300, so known is 300; with query_ind -2 known is 0.
    exulng(cursor, TVX72_TYPE_LONG, kQueryPosition, query_ind, query.get(), kLongSize, known);
  }
  exumcf(sel.sno);
}
