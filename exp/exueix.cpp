// Indexes of a table (statements 4 and 5), each with its columns (18, 19) and storage.
#include <cinttypes>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ddlquote.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuqry.h"
#include "exustm.h"
#include "exusts.h"
#include "exutbd.h"
#include "pelin.h"

namespace {

constexpr int kIndexObject = 1;  // exuazo's kind

// An index is held in a table record so that exugcd, exudst and exufcd can work on it as they do
// on a table.
struct exuind {
  exutbd index;  // the index's own name, owner, tablespace, storage and space figures
  std::string btname, btowner;
  bool unique = false;
  bool has_level = false;  // it has statistics
};

// Reads all rows and gives the cursor back before anything is written, because write_index runs
// more statements for each index. `tabd` may also be a cluster: exuec1 comes here through exueix.
std::vector<exuind> read_indexes(const exutbd& tabd) {
  const bool own = exuenv.mode != 0 && tabd.townerid == exuenv.userid;
  const int sno = own ? EXU_S_OWN_INDEXES : EXU_S_INDEXES;
  int32_t objid = static_cast<int32_t>(tabd.tobjid);
  const uaddef bind = exu_int(&objid);
  // The name buffers of `i` are fetch targets and are overwritten by the next row, which is why
  // the loop copies `i` into a new record per row.
  exutbd i;
  char btname[EXU_NAMESZ], btowner[EXU_NAMESZ];
  int32_t iobjid = 0, iownerid = 0, fileno = 0, blockno = 0, unique = 0, cluster = 0;
  int32_t pctfree = 0, initrans = 0, maxtrans = 0, blevel = 0;
  short blevel_ind = 0;
  const uaddef defs[] = {exu_int(&iobjid),
                         exu_text(i.tname, sizeof i.tname),
                         exu_text(i.towner, sizeof i.towner),
                         exu_int(&iownerid),
                         exu_text(i.tspace, sizeof i.tspace),
                         exu_int(&fileno),
                         exu_int(&blockno),
                         exu_text(btname, sizeof btname),
                         exu_text(btowner, sizeof btowner),
                         exu_int(&unique),
                         exu_int(&cluster),
                         exu_int(&pctfree),
                         exu_int(&initrans),
                         exu_int(&maxtrans),
                         exu_int(&blevel, &blevel_ind)};
  const int cursor = exu_run(sno, &bind, 1, defs, std::size(defs));
  std::vector<exuind> out;
  int cut = 0;
  while (exu_fetch(cursor)) {
    // The first cut item is remembered and the loop runs on, so the cursor is released before the
    // error leaves the function. If rows 2 and 5 are cut, row 2's item is reported.
    if (cut == 0) cut = exu_cut_item(cursor);
    exuind x;
    x.index = i;
    x.index.tobjid = static_cast<uint32_t>(iobjid);
    x.index.townerid = static_cast<uint32_t>(iownerid);
    x.index.tstd.file = static_cast<uint32_t>(fileno);
    x.index.tstd.block = static_cast<uint32_t>(blockno);
    x.index.cluster = cluster;
    x.index.pctfree = pctfree;
    x.index.initrans = initrans;
    x.index.maxtrans = maxtrans;
    x.btname = btname;
    x.btowner = btowner;
    x.unique = unique != 0;
    // A null level means no statistics, while level 0 is a real value and counts as having them.
    x.has_level = blevel_ind != -1 && blevel >= 0;
    out.push_back(std::move(x));
  }
  exumcf(sno);
  if (cut != 0)
    exuerr(EXU_CUTVALUE, EXU_FATAL, (std::string(tabd.towner) + "." + tabd.tname).c_str(), cut);
  return out;
}

// Loads the columns and storage first, then writes one CREATE INDEX and perhaps an ANALYZE. A
// cluster index has no column list, so its columns are not read.
void write_index(exuind& x, const exutbd& tabd) {
  exutbd& i = x.index;
  // A cut column name was reported: the table does not count as complete.
  if (!i.cluster && !exugcd(i, EXU_INDEXCOLS)) throw exuunwind{EXU_CUTVALUE};
  exudst(i.tstd, exuenv.cmptab != 0);
  // The index name is written without an owner, so a whole-database export connects the index
  // owner first.
  if (exuenv.mode == 0) exucgn(i.towner);
  exustatement s;
  s.add("\nCREATE%s INDEX \"%s\" ON ", x.unique ? " UNIQUE" : "", exu_quote_name(i.tname).c_str());
  if (i.cluster) {
    s.add("CLUSTER \"%s\"", exu_quote_name(x.btname).c_str());
  } else {
    // The table is qualified when its owner differs from the index owner: an index of A on table T
    // of B gives ON "B"."T".
    if (x.btowner != i.towner && x.btowner != "PUBLIC")
      s.add("\"%s\".", exu_quote_name(x.btowner).c_str());
    s.add("\"%s\"", exu_quote_name(x.btname).c_str());
    // The first column opens the parenthesis and later ones add a comma: X and Y give ("X" , "Y"
    // ).
    bool first = true;
    for (const exucld& c : i.coldta) {
      s.add(first ? " (\"%s\" " : ", \"%s\" ", exu_quote_name(c.colnam).c_str());
      first = false;
    }
    s.add(")");
  }
  const exustd& st = i.tstd;
  s.add(" PCTFREE %d INITRANS %d MAXTRANS %d STORAGE (INITIAL %" PRIu32 " NEXT %" PRIu32
        " MINEXTENTS %" PRIu32 " MAXEXTENTS %" PRIu32 " PCTINCREASE %" PRIu32 " FREELISTS %" PRIu32
        ") TABLESPACE \"%s\"",
        i.pctfree, i.initrans, i.maxtrans, st.ini, st.next, st.minext, st.maxext, st.pctinc,
        st.lists, exu_quote_name(i.tspace).c_str());
  s.write();
  // ANALYZE TABLE also covers the table's indexes, so an index gets its own statement only when
  // neither the cluster nor the table is marked for analysis and the index had statistics.
  if (exuenv.analmod != 0 && !tabd.analcls && !tabd.analtbl && x.has_level)
    exuazo(i.tname, kIndexObject, i.towner);
  exufcd(i.coldta);
}

}  // namespace

// exueot calls this for a table when indexes are exported, exuec1 for a cluster without hash keys.
// No rows means nothing is written.
void exueix(const exutbd& tabd) {
  std::vector<exuind> indexes = read_indexes(tabd);
  for (exuind& x : indexes) write_index(x, tabd);
}
