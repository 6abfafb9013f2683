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
#include "exusts.h"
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
  // The log-on user's own tables come from a statement that takes no owner id; another owner, or a
  // whole-database export, passes `curuid` as the bind. `curuid` must therefore be set before this
  // runs.
  const exusel sel = exuenv.mode != 0 && exuenv.curuid == exuenv.userid
                         ? exusel{EXU_S_OWN_TABLES, false, 0, nullptr}
                         : exusel{EXU_S_TABLES_OF_OWNER, true, exuenv.curuid, nullptr};
  exu_each_table(sel, [](exutbd& tabd) {
    // With `analcls` cleared, `analtbl` alone decides who gets ANALYZE: set, exueot analyses the
    // table; clear, write_index may analyse its indexes one by one.
    tabd.analcls = 0;
    if (exuenv.analmod != 0) tabd.analtbl = exuant(tabd.tobjid);
    exucgn(tabd.towner);
    exueot(tabd, tabd.towner);
  });
}

}  // namespace

// The order follows what later statements name: users, roles and links come before the clusters
// and tables, and synonyms, views, procedures and triggers follow the tables. The system objects
// stand between BEGINSYS and ENDSYS and are connected as SYSTEM. The steps share `exuenv.curuid`,
// which is changed only while the tables are walked.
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
  exuedl(exu_mode_sel(EXU_S_LINKS, EXU_S_OWN_LINKS, EXU_S_LINKS_OF_OWNER));
  exu_summary(kSequences);
  exuesq(exu_mode_sel(EXU_S_SEQUENCES, EXU_S_OWN_SEQUENCES, EXU_S_SEQUENCES_OF_OWNER));
  exuput("\nENDSYS");
  // The system part connected SYSTEM, so the log-on user is connected again before the objects
  // that follow.
  exucgn(exuenv.uname);

  exu_summary(kSnapshots);
  exuesn(exu_mode_sel(EXU_S_SNAPSHOTS, EXU_S_OWN_SNAPSHOTS, EXU_S_SNAPSHOTS_OF_OWNER));
  exu_summary(kSnapshotLogs);
  exuesl(exu_mode_sel(EXU_S_SNAPSHOT_LOGS, EXU_S_OWN_SNAPSHOT_LOGS, EXU_S_SNAPSHOT_LOGS_OF_OWNER));
  // Clusters precede the tables because the CREATE TABLE of a clustered table names its cluster.
  exu_summary(kClusters);
  exuecl(exu_mode_sel(EXU_S_CLUSTERS, EXU_S_OWN_CLUSTERS, EXU_S_CLUSTERS_OF_OWNER));
  // This is the second walk over the users: the first one passed exugcu, this one sets `curuid`
  // for exueou, which selects the tables by it.
  exueau([](const exuusd& user) {
    exuenv.curuid = static_cast<uint32_t>(user.userid);
    exueou();
  });
  // The walk leaves the last user's id behind; the log-on user's is put back before later steps
  // read it.
  exuenv.curuid = exuenv.userid;
  if (exuenv.dotblcon) {
    // References wait until the tables of all owners are out, since a foreign key may point to a
    // table of another owner.
    exu_summary(kReferences);
    exuerf(exu_mode_sel(EXU_S_REFS, EXU_S_OWN_REFS, EXU_S_REFS_OF_OWNER));
  }
  exuput("\nENDTABLE");

  exu_summary(kSynonyms);
  exuesy(exu_mode_sel(EXU_S_SYNONYMS, EXU_S_OWN_SYNONYMS, EXU_S_SYNONYMS_OF_OWNER));
  exu_summary(kViews);
  exuevw(exu_mode_sel(EXU_S_VIEWS, EXU_S_OWN_VIEWS, EXU_S_VIEWS_OF_OWNER));
  exu_summary(kProcedures);
  exuepc(exu_mode_sel(EXU_S_PROCEDURES, EXU_S_OWN_PROCEDURES, EXU_S_PROCEDURES_OF_OWNER));
  exu_summary(kTriggers);
  exuetg(exu_mode_sel(EXU_S_TRIGGERS, EXU_S_OWN_TRIGGERS, EXU_S_TRIGGERS_OF_OWNER));

  exu_summary(kAuditing);
  exuput("\nBEGINSYS");
  exugsa();
  exuput("\nENDSYS");
  // Incremental kind 1 skips this step, just as exueot skips exuirf for it.
  if (exuenv.incexp && exuenv.incmode != 1) exuind();
}

// Two passes over the same list: the first writes each user's objects, the second the references
// and triggers. With users A and B, a foreign key of A on a table of B thus comes after both sets
// of tables. An empty list writes nothing.
void exuspu(const std::vector<usrlst>& users) {
  for (const usrlst& user : users) {  // exusuo
    // The CONNECT and `curuid` must change together: the one sets whose schema the statements run
    // in, the other whose objects are selected.
    exucgn(user.uname.c_str());
    exuenv.curuid = user.usrid;
    exu_summary(kUserObjects, user.uname.c_str());
    exu_summary(kSnapshots);
    exuesn(exu_mode_sel(EXU_S_SNAPSHOTS, EXU_S_OWN_SNAPSHOTS, EXU_S_SNAPSHOTS_OF_OWNER));
    exu_summary(kSnapshotLogs);
    exuesl(
        exu_mode_sel(EXU_S_SNAPSHOT_LOGS, EXU_S_OWN_SNAPSHOT_LOGS, EXU_S_SNAPSHOT_LOGS_OF_OWNER));
    exu_summary(kLinks);
    exuedl(exu_mode_sel(EXU_S_LINKS, EXU_S_OWN_LINKS, EXU_S_LINKS_OF_OWNER));
    exu_summary(kSequences);
    exuesq(exu_mode_sel(EXU_S_SEQUENCES, EXU_S_OWN_SEQUENCES, EXU_S_SEQUENCES_OF_OWNER));
    exu_summary(kClusters);
    exuecl(exu_mode_sel(EXU_S_CLUSTERS, EXU_S_OWN_CLUSTERS, EXU_S_CLUSTERS_OF_OWNER));
    exueou();
    exuput("\nENDTABLE");
    exu_summary(kSynonyms);
    exuesy(exu_mode_sel(EXU_S_SYNONYMS, EXU_S_OWN_SYNONYMS, EXU_S_SYNONYMS_OF_OWNER));
    exu_summary(kViews);
    exuevw(exu_mode_sel(EXU_S_VIEWS, EXU_S_OWN_VIEWS, EXU_S_VIEWS_OF_OWNER));
    exu_summary(kProcedures);
    exuepc(exu_mode_sel(EXU_S_PROCEDURES, EXU_S_OWN_PROCEDURES, EXU_S_PROCEDURES_OF_OWNER));
  }
  for (const usrlst& user : users) {  // exusur
    exucgn(user.uname.c_str());
    exuenv.curuid = user.usrid;
    if (exuenv.dotblcon) {
      exu_summary(kReferences);
      exuerf(exu_mode_sel(EXU_S_REFS, EXU_S_OWN_REFS, EXU_S_REFS_OF_OWNER));
    }
    exu_summary(kTriggers);
    exuetg(exu_mode_sel(EXU_S_TRIGGERS, EXU_S_OWN_TRIGGERS, EXU_S_TRIGGERS_OF_OWNER));
  }
  // As in exueed, the log-on user's id is put back once the last owner is done.
  exuenv.curuid = exuenv.userid;
}

// Runs after the tables in `table_ids` have been written, so that a reference between two of them
// finds both. The statements are bound to a table id here, not to an owner, and `curuid` is left
// alone.
void exu_table_tail(const std::vector<uint32_t>& table_ids) {
  for (const uint32_t id : table_ids) {
    if (exuenv.dotblcon) exuerf({105, true, id, nullptr});
    exuetg({104, true, id, nullptr});
  }
}
