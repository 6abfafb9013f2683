// Clusters of the whole-database and user modes (statements 14, 15, 36, 37, 62): each under
// its own recovery level, its key columns, storage, CREATE CLUSTER and, unless it is a hash
// cluster, its index. Its tables follow with the owner's tables.
#include <memory>
#include <string>
#include <vector>

#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exumod.h"
#include "exuqry.h"
#include "exurcv.h"
#include "exusel.h"
#include "exutbd.h"

namespace {

constexpr int EXU_BADHASH = 38;
constexpr int kHashText = 2001;

// One row of a cluster statement.
struct exuclrow {
  exutbd c;
  int32_t objid = 0, ownerid = 0, fileno = 0, blockno = 0, pctfree = 0, pctused = 0;
  int32_t initrans = 0, maxtrans = 0, tsize = 0, hashkeys = 0, function = 0, funclen = 0;
  char hash[kHashText] = "";
  short hash_ind = 0;
  // One per item of the select list: the runs take their count from here.
  const std::vector<uaddef> defs{exu_int(&objid),
                                 exu_text(c.towner, sizeof c.towner),
                                 exu_int(&ownerid),
                                 exu_text(c.tname, sizeof c.tname),
                                 exu_text(c.tspace, sizeof c.tspace),
                                 exu_int(&fileno),
                                 exu_int(&blockno),
                                 exu_int(&pctfree),
                                 exu_int(&pctused),
                                 exu_int(&initrans),
                                 exu_int(&maxtrans),
                                 exu_int(&tsize),
                                 exu_int(&hashkeys),
                                 exu_int(&function),
                                 exu_text(hash, sizeof hash, &hash_ind),
                                 exu_int(&funclen)};

  exutbd record() const {
    exutbd out = c;
    out.tobjid = static_cast<uint32_t>(objid);
    out.townerid = static_cast<uint32_t>(ownerid);
    out.tstd.file = static_cast<uint32_t>(fileno);
    out.tstd.block = static_cast<uint32_t>(blockno);
    out.pctfree = pctfree;
    out.pctused = pctused;
    out.initrans = initrans;
    out.maxtrans = maxtrans;
    out.tsize = static_cast<uint32_t>(tsize);
    out.hashkeys = static_cast<uint32_t>(hashkeys);
    out.function = function;
    if (hash_ind != -1) out.functxt = hash;
    return out;
  }
};

void exuec1(exutbd& c) {
  // A cluster's key columns are read as a table's.
  if (!exugcd(c, EXU_TABLE)) throw exuunwind{EXU_CUTVALUE};
  if (c.function < 0 || c.function > 3) exuerr(EXU_BADHASH, EXU_FATAL);
  if (exuenv.mode == 0) exucgn(c.towner);
  exudst(c.tstd, exuenv.cmptab != 0);
  exugtc(c, EXU_CLUSTER);
  if (c.hashkeys == 0) exueix(c);
  exufcd(c.coldta);
}

}  // namespace

void exuecl(const exusel& sel) {
  // Rows first: each cluster runs statements of its own, and a cursor held meanwhile would
  // leave it one fewer.
  std::vector<exutbd> clusters;
  {
    auto row = std::make_unique<exuclrow>();
    const int cursor = exu_run_sel(sel, row->defs.data(), static_cast<int>(row->defs.size()));
    while (exu_fetch(cursor)) {
      if (const int cut = exu_cut_item(cursor)) {
        exu_report_cut((std::string(row->c.towner) + "." + row->c.tname).c_str(), cut);
        continue;
      }
      clusters.push_back(row->record());
    }
    exumcf(sel.sno);
  }
  for (exutbd& c : clusters) exu_recover([&] { exuec1(c); });
}
