// The sequences of the whole-database and user modes, and the table mode's closing steps.
// Each step writes its announcing text to the console and the log first.
#include <cstdint>
#include <cstring>

#include "dumpfile.h"
#include "exucgn.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuinc.h"
#include "exulists.h"
#include "exumod.h"
#include "exutbd.h"
#include "exuusr.h"

namespace {

// Announcements (texts in msg/expus.msg).
constexpr int kTablespaces = 211, kProfiles = 230, kUsers = 209, kRoles = 227, kResourceCosts = 237,
              kRollbackSegments = 218, kLinks = 217, kSequences = 219, kSnapshots = 232,
              kSnapshotLogs = 233, kClusters = 210, kReferences = 220, kSynonyms = 212,
              kViews = 228, kProcedures = 231, kTriggers = 229, kAuditing = 213, kUserObjects = 215;

// The tables of the current owner (`exuenv.curuid`), each under its own recovery level.
void exueou() {
  const exusel sel = exuenv.mode != 0 && exuenv.curuid == exuenv.userid
                         ? exusel{1, false, 0, nullptr}
                         : exusel{0, true, exuenv.curuid, nullptr};
  exu_each_table(sel, [](exutbd& tabd) {
    tabd.analcls = 0;
    if (exuenv.analmod != 0) tabd.analtbl = exuant(tabd.tobjid);
    exucgn(tabd.towner);
    exueot(tabd, tabd.towner);
  });
}

}  // namespace

void exueed() {
  exuput("\nBEGINSYS");
  exucgn("SYSTEM");
  exu_summary(kTablespaces);
  exuets();
  exu_summary(kProfiles);
  exuepr();
  exu_summary(kUsers);
  exueau(exugcu);
  exu_summary(kRoles);
  exuerl(nullptr);
  exuesp();
  exugrg(nullptr);
  exuedr();
  exuetq();
  exu_summary(kResourceCosts);
  exuerc();
  exu_summary(kRollbackSegments);
  exuers();
  exu_summary(kLinks);
  exuedl(exu_mode_sel(27, 28, 63));
  exu_summary(kSequences);
  exuesq(exu_mode_sel(43, 44, 64));
  exuput("\nENDSYS");
  exucgn(exuenv.uname);

  exu_summary(kSnapshots);
  exuesn(exu_mode_sel(87, 88, 89));
  exu_summary(kSnapshotLogs);
  exuesl(exu_mode_sel(90, 91, 92));
  exu_summary(kClusters);
  exuecl(exu_mode_sel(14, 15, 62));
  exueau([](const exuusd& user) {
    exuenv.curuid = static_cast<uint32_t>(user.userid);
    exueou();
  });
  exuenv.curuid = exuenv.userid;
  if (exuenv.dotblcon) {
    exu_summary(kReferences);
    exuerf(exu_mode_sel(47, 51, 52));
  }
  exuput("\nENDTABLE");

  exu_summary(kSynonyms);
  exuesy(exu_mode_sel(7, 25, 61));
  exu_summary(kViews);
  exuevw(exu_mode_sel(6, 24, 60));
  exu_summary(kProcedures);
  exuepc(exu_mode_sel(74, 75, 76));
  exu_summary(kTriggers);
  exuetg(exu_mode_sel(67, 68, 69));

  exu_summary(kAuditing);
  exuput("\nBEGINSYS");
  exugsa();
  exuput("\nENDSYS");
  if (exuenv.incexp && exuenv.incmode != 1) exuind();
}

void exuspu(const std::vector<usrlst>& users) {
  for (const usrlst& user : users) {  // exusuo
    exucgn(user.uname.c_str());
    exuenv.curuid = user.usrid;
    exu_summary(kUserObjects, user.uname.c_str());
    exu_summary(kSnapshots);
    exuesn(exu_mode_sel(87, 88, 89));
    exu_summary(kSnapshotLogs);
    exuesl(exu_mode_sel(90, 91, 92));
    exu_summary(kLinks);
    exuedl(exu_mode_sel(27, 28, 63));
    exu_summary(kSequences);
    exuesq(exu_mode_sel(43, 44, 64));
    exu_summary(kClusters);
    exuecl(exu_mode_sel(14, 15, 62));
    exueou();
    exuput("\nENDTABLE");
    exu_summary(kSynonyms);
    exuesy(exu_mode_sel(7, 25, 61));
    exu_summary(kViews);
    exuevw(exu_mode_sel(6, 24, 60));
    exu_summary(kProcedures);
    exuepc(exu_mode_sel(74, 75, 76));
  }
  for (const usrlst& user : users) {  // exusur
    exucgn(user.uname.c_str());
    exuenv.curuid = user.usrid;
    if (exuenv.dotblcon) {
      exu_summary(kReferences);
      exuerf(exu_mode_sel(47, 51, 52));
    }
    exu_summary(kTriggers);
    exuetg(exu_mode_sel(67, 68, 69));
  }
  exuenv.curuid = exuenv.userid;
}

void exu_table_tail(const std::vector<uint32_t>& table_ids) {
  for (const uint32_t id : table_ids) {
    if (exuenv.dotblcon) exuerf({105, true, id, nullptr});
    exuetg({104, true, id, nullptr});
  }
}
