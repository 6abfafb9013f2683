// The column reader (statements 10 and 11; 18 and 19 for an index).
#include <cstring>
#include <iterator>
#include <string>

#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuqry.h"
#include "exusts.h"
#include "exutbd.h"
#include "tvx72_upi.h"

namespace {

// Counts the items of defs in exugcd from 1: towner is 1, name 3, coltype 7, comment 11 and dflt
// 12. An item added or moved before dflt there and in the statements must change this number too,
// or long_default reads another column.
constexpr int kDefaultPosition = 12;  // select-list item of default$
constexpr int kSession = 0;
constexpr int EXU_NOCOLUMNS = 7;

constexpr int kCommentSize = 2001;
constexpr int kDefaultSize = 256;  // a longer default is read whole as a LONG piece

// A default of `total` bytes, read whole from the row last fetched.
std::string long_default(int cursor, int32_t total) {
  // The buffer has one byte more than the default, and upilgt is given that same size; the resize
  // below then keeps just the bytes it reports in got.
  std::string text(static_cast<std::size_t>(total) + 1, '\0');
  unsigned got = 0;
  if (upilgt(kSession, cursor, kDefaultPosition, text.data(), total + 1, TVX72_TYPE_LONG, &got,
             0) != 0)
    exuerr(EXU_DBERROR, EXU_FATAL);
  text.resize(got);
  return text;
}

}  // namespace

// Appends one exucld per fetched row to tabd.coldta without clearing it first, so a second call on
// the same record would double the columns. Returns false when a value was cut, though the rows
// are in coldta by then; a database error is fatal.
bool exugcd(exutbd& tabd, int type) {
  const bool own = exuenv.mode != 0 && tabd.townerid == exuenv.userid;
  const int sno = type == EXU_INDEXCOLS ? (own ? EXU_S_OWN_INDEX_COLUMNS : EXU_S_INDEX_COLUMNS)
                                        : (own ? EXU_S_OWN_COLUMNS : EXU_S_COLUMNS);
  int32_t objid = static_cast<int32_t>(tabd.tobjid);
  const uaddef bind = exu_int(&objid);

  char towner[EXU_NAMESZ], tname[EXU_NAMESZ], name[EXU_NAMESZ], conname[EXU_NAMESZ];
  char comment[kCommentSize];
  char dflt[kDefaultSize];
  int32_t length = 0, precision = 0, scale = 0, coltype = 0, isnull = 0, colid = 0;
  int32_t dfltlen = 0, enabled = 0;
  short precision_ind = 0, scale_ind = 0, conname_ind = 0, comment_ind = 0, dflt_ind = 0;
  unsigned short dflt_len = 0;
  const uaddef defs[] = {exu_text(towner, sizeof towner),
                         exu_text(tname, sizeof tname),
                         exu_text(name, sizeof name),
                         exu_int(&length),
                         exu_int(&precision, &precision_ind),
                         exu_int(&scale, &scale_ind),
                         exu_int(&coltype),
                         exu_int(&isnull),
                         exu_text(conname, sizeof conname, &conname_ind),
                         exu_int(&colid),
                         exu_text(comment, sizeof comment, &comment_ind),
                         exu_long(dflt, sizeof dflt - 1, &dflt_ind, &dflt_len),
                         exu_int(&dfltlen),
                         exu_int(&enabled)};
  const int cursor = exu_run(sno, &bind, 1, defs, std::size(defs));
  int cut = 0;
  while (exu_fetch(cursor)) {
    // Keeps the first cut item only. The remaining rows are still read, and the report waits until
    // the statement is finished with.
    if (cut == 0) cut = exu_cut_item(cursor);
    exucld c;
    c.colnam = name;
    c.coldty = coltype;
    c.collen = static_cast<uint32_t>(length);
    c.colprecision = precision;
    c.colscale = scale;
    // The flag tells a NULL precision from a real 0, which the number alone cannot do; the scale
    // is treated alike.
    c.colprcnull = precision_ind == -1;
    c.colsclnull = scale_ind == -1;
    c.colnull = isnull != 0;
    if (conname_ind != -1) c.colcon = conname;
    c.colenabl = enabled != 0;
    c.colid = static_cast<uint32_t>(colid);
    if (comment_ind != -1) c.colcmnt = comment;
    if (dflt_ind != -1) {
      // The bound buffer takes 255 bytes, so a default of 255 is used as fetched and one of 256 is
      // read again in full. That read works on the row last fetched and must come before the next
      // exu_fetch.
      c.coldflt = dfltlen >= kDefaultSize || dflt_ind != 0 ? long_default(cursor, dfltlen)
                                                           : std::string(dflt, dflt_len);
    }
    tabd.coldta.push_back(std::move(c));
  }
  exumcf(sno);
  if (cut != 0) {
    exu_report_cut((std::string(tabd.towner) + "." + tabd.tname).c_str(), cut);
    return false;
  }
  // A view may have no columns here; for a table or an index that ends the export.
  if (tabd.coldta.empty() && type != EXU_VIEW)
    exuerr(EXU_NOCOLUMNS, EXU_FATAL, tabd.towner, tabd.tname);
  return true;
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
void exufcd(std::vector<exucld>& columns) { std::vector<exucld>().swap(columns); }
