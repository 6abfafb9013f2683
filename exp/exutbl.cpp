// The exporter of the table list: owner checks and look-ups (statements 21, 85, 12, 107),
// then each table found.
#include <cstring>

#include "exuenv.h"
#include "exuerr.h"
#include "exulists.h"
#include "exulst.h"
#include "exunls.h"
#include "exusup.h"
#include "exutbd.h"
#include "pelin.h"

namespace {

constexpr int EXU_NOTPRIVILEGED = 9;
constexpr int EXU_NOSUCHUSER = 10;
constexpr int EXU_NOSUCHTABLE = 11;
constexpr int kOwnerLine = 203;

}  // namespace

// Owners are looked up only when they change from one entry to the next: with log-on user A, the
// list A.T1, B.T2, B.T3 looks B up once. A bad entry is reported as non-fatal and the loop goes
// on.
void ExportTables(const object_list* list) {
  // The owner whose tables are being looked up: at first the log-on user.
  char current_owner[EXU_NAMESZ];
  lxncop(current_owner, sizeof current_owner, exuenv.uname, exu_lxhnd(), exu_lxglo());
  for (const object_list* entry = list; entry != nullptr; entry = entry->next) {
    char owner[EXU_NAMESZ];
    char table[EXU_NAMESZ];
    ParseObject(entry->name, owner, table);
    if (lxscmp(owner, current_owner, exu_lxhnd(), exu_lxglo()) != 0) {
      // Without DBA rights no entry gets past this check, so current_owner stays the log-on user
      // for the whole list.
      if (!exuenv.isDBA) {
        exuerr(EXU_NOTPRIVILEGED, EXU_NONFATAL, owner, table);
        continue;
      }
      uint32_t uid = 0;
      char password[EXU_NAMESZ];
      if (exugus(1, owner, &uid, password) != 0) {
        exuerr(EXU_NOSUCHUSER, EXU_NONFATAL, owner);
        continue;
      }
      // exugtb searches by curuid, so it must move together with current_owner; both keep the
      // previous owner when the user look-up fails.
      exuenv.curuid = uid;
      lxncop(current_owner, sizeof current_owner, owner, exu_lxhnd(), exu_lxglo());
      exu_summary(kOwnerLine, owner);
    }
    exutbd tabd;
    if (!exugtb(table, tabd)) {
      exuerr(EXU_NOSUCHTABLE, EXU_NONFATAL, owner, table);
      continue;
    }
    tabd.analcls = 0;
    if (exuenv.analmod != 0) tabd.analtbl = exuant(tabd.tobjid);
    exueot(tabd, current_owner);
  }
}
