// The table look-up (statements 85 and 12) and the analysed-table check (statement 107).
#include <cstring>
#include <string>

#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuqry.h"
#include "exutbd.h"

namespace {

constexpr int kTableOfOwner = 12;
constexpr int kOwnTable = 85;
constexpr int kAnalysed = 107;
constexpr int EXU_NOSTATISTICS = 36;
constexpr int kCommentSize = 2001;

}  // namespace

bool exugtb(const char* name, exutbd& tabd) {
  const bool own = exuenv.userid == exuenv.curuid;
  const int sno = own ? kOwnTable : kTableOfOwner;
  char wanted[EXU_NAMESZ];
  std::strncpy(wanted, name, sizeof wanted - 1);
  wanted[sizeof wanted - 1] = '\0';
  int32_t owner_id = static_cast<int32_t>(exuenv.curuid);
  const uaddef binds[] = {exu_text(wanted, sizeof wanted), exu_int(&owner_id)};

  int32_t objid = 0, ownerid = 0, fileno = 0, blockno = 0, clusterflag = 0;
  int32_t pctfree = 0, pctused = 0, initrans = 0, maxtrans = 0, parallel = 0, cache = 0;
  char comment[kCommentSize];
  short comment_ind = 0, audit_ind = 0;
  const uaddef defs[] = {exu_int(&objid),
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
  const int cursor = exu_run(sno, binds, own ? 1 : 2, defs, 16);
  const bool found = exu_fetch(cursor);
  const int cut = found ? exu_cut_item(cursor) : 0;
  exumcf(sno);
  if (!found) return false;
  if (cut != 0) {
    exu_report_cut((std::string(tabd.towner) + "." + tabd.tname).c_str(), cut);
    return false;
  }
  tabd.tobjid = static_cast<uint32_t>(objid);
  tabd.townerid = static_cast<uint32_t>(ownerid);
  tabd.tstd.file = static_cast<uint32_t>(fileno);
  tabd.tstd.block = static_cast<uint32_t>(blockno);
  if (audit_ind == -1) tabd.tabaudt[0] = '\0';
  if (comment_ind != -1) tabd.tabcmnt = comment;
  tabd.cluster = clusterflag;
  tabd.pctfree = pctfree;
  tabd.pctused = pctused;
  tabd.initrans = initrans;
  tabd.maxtrans = maxtrans;
  tabd.parallel = parallel;
  tabd.cache = cache;
  return true;
}

char exuant(uint32_t id) {
  int32_t wanted = static_cast<int32_t>(id);
  const uaddef bind = exu_int(&wanted);
  int32_t got_id = 0, rowcnt = 0;
  const uaddef defs[] = {exu_int(&got_id), exu_int(&rowcnt)};
  const int cursor = exu_run(kAnalysed, &bind, 1, defs, 2);
  const bool found = exu_fetch(cursor);
  exumcf(kAnalysed);
  if (!found) {
    exuerr(EXU_NOSTATISTICS, EXU_NONFATAL, id);
    return 0;
  }
  return rowcnt != -1 ? 1 : 0;
}
