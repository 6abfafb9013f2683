// The bookkeeping of incremental exports (see exuinc.h).
#include "exuinc.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exulst.h"
#include "exumod.h"
#include "exuqry.h"
#include "exusts.h"
#include "pelin.h"
#include "tvx72_upi.h"

namespace {

constexpr int kSession = 0;
constexpr int kDeletedLine = 221;

// The state of the export's bookkeeping.
struct exuincd {
  char exptype = 0;    // 'X' complete, 'C' cumulative, 'I' incremental
  uint16_t expid = 0;  // the number of this export
  // Opened by exu_inc_start and closed by exuinf. There is just this one, so each run() replaces
  // the statement before it, and a select must be fetched to its end before the next run().
  int cursor = 0;      // the bookkeeping's own cursor
} inc;

// True for cumulative and incremental exports. They read the variant statements and write a DROP
// before an object; a complete export does neither.
bool changed_only() { return exuenv.incexp && exuenv.incmode != 1; }

void check(int code) {
  if (code != 0) exuerr(EXU_DBERROR, EXU_FATAL);
}

// Parses and executes `text` on the bookkeeping's cursor with `binds`; returns the database
// code (the caller decides which codes fail).
int run(const char* text, const uaddef* binds = nullptr, int nbinds = 0) {
  // Each step runs only if the one before succeeded, so the code returned is that of the first
  // failure, or 0.
  int code = upiosq(kSession, inc.cursor, text, -1);
  if (code == 0 && nbinds > 0) code = upiab1(kSession, inc.cursor, nbinds, binds);
  if (code == 0) code = upiexe(kSession, inc.cursor);
  return code;
}

}  // namespace

// Must come before the other functions here, as it sets the flags they test and opens their
// cursor. Without record it stops after that: no number is taken and the sys tables are not
// touched.
void exu_inc_start(uint8_t incmode, bool record) {
  exuenv.incexp = 1;
  exuenv.increc = record ? 1 : 0;
  exuenv.incmode = incmode;
  inc.exptype = incmode == 1 ? 'X' : incmode == 2 ? 'C' : 'I';
  check(upiopn(kSession, &inc.cursor, EXU_CURCSZ));
  if (!record) return;
  // A complete export starts the history afresh. With expid set to 0, the select below gives it
  // number 1.
  if (incmode == 1) {
    check(run("delete sys.incexp"));
    check(run("delete sys.incfil"));
    check(run("update sys.incvid set expid=0"));
  }
  int32_t expid = 0;
  const uaddef def = exu_int(&expid);
  // Reads the next number and locks its row, so that another export selecting for update has to
  // wait. The stored value isn't raised until exuinf.
  check(run("select expid+1 from sys.incvid for update of expid"));
  check(upiad1(kSession, inc.cursor, 1, &def));
  // check() makes any code fatal, the one for no more rows included, so sys.incvid must hold a
  // row.
  check(upifch(kSession, inc.cursor));
  inc.expid = static_cast<uint16_t>(expid);
}

// The variants of the statements that have them: incremental, cumulative, and the one a
// recorded export of either kind reads instead (0: none).
constexpr struct {
  int sno, incremental, cumulative, recorded;
} kVariants[] = {
    {EXU_S_TABLES_OF_OWNER, EXU_S_TABLES_INCREMENTAL, EXU_S_TABLES_CUMULATIVE, 0},
    {EXU_S_VIEWS, EXU_S_VIEWS_INCREMENTAL, EXU_S_VIEWS_CUMULATIVE, 0},
    {EXU_S_SYNONYMS, EXU_S_SYNONYMS_INCREMENTAL, EXU_S_SYNONYMS_CUMULATIVE, 0},
    {EXU_S_CLUSTERS, EXU_S_CLUSTERS_INCREMENTAL, EXU_S_CLUSTERS_CUMULATIVE, 0},
    {EXU_S_PROCEDURES, EXU_S_PROCEDURES_INCREMENTAL, EXU_S_PROCEDURES_CUMULATIVE, 0},
    {EXU_S_SNAPSHOTS, EXU_S_SNAPSHOTS_INCREMENTAL, EXU_S_SNAPSHOTS_CUMULATIVE, 0},
    {EXU_S_SNAPSHOT_LOGS, EXU_S_SNAPSHOT_LOGS_INCREMENTAL, EXU_S_SNAPSHOT_LOGS_CUMULATIVE, 0},
    {EXU_S_REFS, EXU_S_REFS_INCREMENTAL, EXU_S_REFS_CUMULATIVE, EXU_S_REFS_RECORDED},
    {EXU_S_TRIGGERS, EXU_S_TRIGGERS_INCREMENTAL, EXU_S_TRIGGERS_CUMULATIVE,
     EXU_S_TRIGGERS_RECORDED},
    {EXU_S_EXTENSION_TABLES, EXU_S_EXTENSION_TABLES_INCREMENTAL, EXU_S_EXTENSION_TABLES_CUMULATIVE,
     EXU_S_EXTENSION_TABLES_RECORDED},
};

// Every variant is a statement number of its own.
static_assert([] {
  // Checked while compiling: each number is within the statement table, and a row's ordinary,
  // incremental and cumulative statements differ. A recorded value of 0 passes, as it stands for
  // none.
  for (const auto& v : kVariants) {
    for (const int n : {v.sno, v.incremental, v.cumulative, v.recorded})
      if (n < 0 || n >= EXU_NSTMTS) return false;
    if (v.incremental == v.sno || v.cumulative == v.sno || v.incremental == v.cumulative)
      return false;
  }
  return true;
}());

// Gives the statement to run in place of sno. A complete or ordinary export, and a statement
// without variants, get sno back. For EXU_S_REFS a recorded export gets the recorded variant
// whichever its kind; for EXU_S_VIEWS the kind alone decides.
int exuins(int sno) {
  if (!changed_only()) return sno;
  for (const auto& v : kVariants) {
    if (v.sno != sno) continue;
    if (exuenv.increc && v.recorded != 0) return v.recorded;
    return exuenv.incmode == 2 ? v.cumulative : v.incremental;
  }
  return sno;
}

void exuinb(uint32_t ownerid, const char* owner, const char* objname, const char* objtype,
            int objcode) {
  if (!exuenv.incexp) return;
  if (exuenv.increc && objcode != EXU_CODE_PUBLIC_LINK) {
    int32_t id = static_cast<int32_t>(ownerid), code = objcode, expid = inc.expid;
    int32_t keep_ctime = exuenv.incmode == 3 ? 1 : 0;  // an incremental export keeps ctime
    char name[EXU_NAMESZ];
    std::snprintf(name, sizeof name, "%s", objname);
    bool recorded = false;
    // A complete export has emptied sys.incexp at its start, so it goes straight to the insert.
    if (changed_only()) {
      const uaddef binds[] = {exu_int(&expid), exu_int(&keep_ctime), exu_int(&id),
                              exu_text(name, sizeof name), exu_int(&code)};
      check(
          run("update sys.incexp  set expid=:1, ctime=DECODE(:2,0,SYSDATE,ctime),itime=SYSDATE"
              "  where owner#=:3 and name=:4 and type=:5",
              binds, std::size(binds)));
      // No row updated means the object is new to the table and must be inserted. The count
      // belongs to the last call, so it is read before any other.
      recorded = upi_last_status.rows != 0;
    }
    if (!recorded) {
      // The order follows this statement's placeholders and differs from the update's. With
      // keep_ctime 1 a new object gets a NULL ctime, as it has no earlier one to keep.
      const uaddef binds[] = {exu_int(&id), exu_text(name, sizeof name), exu_int(&code),
                              exu_int(&expid), exu_int(&keep_ctime)};
      check(
          run("insert into sys.incexp (owner#, name, type, expid, ctime, itime) values (:1, "
              ":2, :3, :4,  DECODE(:5,0,SYSDATE,NULL), SYSDATE)",
              binds, std::size(binds)));
    }
    if (objcode == EXU_CODE_TABLE) {
      char backup[3 * EXU_NAMESZ + 64];
      std::snprintf(backup, sizeof backup, "ALTER TABLE \"%s\".\"%s\" BACKUP",
                    exu_quote_name(owner).c_str(), exu_quote_name(objname).c_str());
      const int done = run(backup);
      // A table that has gone in the meantime doesn't end the export; other failures do.
      if (done != 0 && done != TVX72_NO_SUCH_TABLE) exuerr(EXU_DBERROR, EXU_FATAL);
    }
  }
  if (!changed_only()) return;
  const std::string name = exu_quote_name(objname);
  const bool is_public = std::strcmp(owner, "PUBLIC") == 0;
  // These belong to no ordinary user, so the statement is written under SYSTEM and says PUBLIC. A
  // public link comes here although it was not recorded above.
  if (is_public && (objcode == EXU_CODE_SYNONYM || objcode == EXU_CODE_PUBLIC_LINK)) {
    exucgn("SYSTEM");
    exuput("\nDROP PUBLIC %s \"%s\"", objtype, name.c_str());
    return;
  }
  exucgn(owner);
  // A snapshot log has no name of its own and is dropped by its table's. A cluster's tables have
  // to go with it, and CASCADE CONSTRAINTS removes the foreign keys that would otherwise stop the
  // drop.
  if (std::strcmp(objtype, "SNAPSHOT LOG") == 0) {
    exuput("\nDROP %s ON \"%s\"", objtype, name.c_str());
  } else if (std::strcmp(objtype, "CLUSTER") == 0) {
    exuput("\nDROP %s \"%s\" INCLUDING TABLES CASCADE CONSTRAINTS", objtype, name.c_str());
  } else if (std::strcmp(objtype, "TABLE") == 0) {
    exuput("\nDROP %s \"%s\" CASCADE CONSTRAINTS", objtype, name.c_str());
  } else {
    exuput("\nDROP %s \"%s\"", objtype, name.c_str());
  }
}

// Writes a DROP for each object that the three views list as deleted. The rows come ordered by
// owner, which keeps the statements of one owner together under one exucgn name.
void exuind() {
  exu_summary(kDeletedLine);
  char owner[EXU_NAMESZ], name[EXU_NAMESZ], type[32];
  short owner_ind = 0;
  const uaddef defs[] = {exu_text(owner, sizeof owner, &owner_ind), exu_text(name, sizeof name),
                         exu_text(type, sizeof type)};
  check(
      run("select owner, name, type from sys.exu7del  union select owner, name, type from "
          "sys.exu7delsnap  union select owner, name, type from sys.exu7delsnapl order by 1"));
  check(upiad1(kSession, inc.cursor, 3, defs));
  // The rows are fetched from the shared cursor while the dump is written, so nothing in this loop
  // may call run().
  for (;;) {
    const int code = upifch(kSession, inc.cursor);
    if (code == TVX72_NO_MORE_ROWS) break;
    check(code);
    if (owner_ind == -1) continue;  // its owner is gone, and the object with it
    const std::string quoted = exu_quote_name(name);
    if (std::strcmp(owner, "PUBLIC") == 0 && std::strcmp(type, "SYNONYM") == 0) {
      exucgn("SYSTEM");
      exuput("\nDROP PUBLIC SYNONYM %s", exu_bare_name(name).c_str());
      continue;
    }
    exucgn(owner);
    if (std::strcmp(type, "SNAPSHOT LOG") == 0) {
      exuput("\nDROP %s ON \"%s\"", type, quoted.c_str());
    } else if (std::strcmp(type, "CLUSTER") == 0) {
      exuput("\nDROP %s \"%s\" INCLUDING TABLES CASCADE CONSTRAINTS", type, quoted.c_str());
    } else {
      exuput("\nDROP %s \"%s\"", type, quoted.c_str());
    }
  }
}

void exuirf(uint32_t robjid) { exuerf({EXU_S_REFS_TO_TABLE, true, robjid, nullptr}); }

// Closes the books after a recorded export and must be the last call, since it gives up the
// cursor. If sys.incvid held 4, exu_inc_start took number 5; this raises the stored value to 5 and
// enters the dump file, user and kind under 5.
void exuinf() {
  check(run("update sys.incvid set expid=expid+1"));
  int32_t expid = inc.expid;
  char exptype[2] = {inc.exptype, '\0'};
  char file[sizeof exuenv.efname], user[sizeof exuenv.uname];
  std::snprintf(file, sizeof file, "%s", exu_dump_name());
  std::memcpy(user, exuenv.uname, sizeof user);
  const uaddef binds[] = {exu_int(&expid), exu_text(exptype, sizeof exptype),
                          exu_text(file, sizeof file), exu_text(user, sizeof user)};
  check(
      run("insert into sys.incfil(expid,exptype,expfile, expuser,expdate) values "
          "(:1,:2,:3,:4,sysdate)",
          binds, std::size(binds)));
  // The commit makes the new number and the file's row permanent together; a failure before it is
  // fatal and leaves the cursor open.
  check(upicom(kSession));
  upicls(kSession, inc.cursor);
  inc.cursor = 0;
}
