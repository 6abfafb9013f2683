// The schema objects only the whole-database and user modes write: sequences (statements
// 43, 44, 64), snapshot logs (90 to 92), stored procedures (74 to 77), triggers (67 to 69,
// 104) and auditing options (71).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exualc.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuinc.h"
#include "exulng.h"
#include "exulst.h"
#include "exumod.h"
#include "exuqry.h"
#include "exusts.h"
#include "exutbd.h"
#include "lnx.h"
#include "morvo.h"
#include "tvx72_upi.h"

namespace {

constexpr int kNumberSize = 22, kNumberWidth = 40;
constexpr int kTextSize = 2001;
// Stays below 65536 because exulng writes the length of a full buffer as a 16-bit piece length.
constexpr unsigned kLongSize = 65525;
// Counted from 1 in the definitions of exuetg; it must change with them, since exulng reads the
// further pieces of the action by this position.
constexpr int kActionPosition = 9;  // select-list item of a trigger's action
constexpr int kPackageBody = 11;
constexpr int EXU_NODEFAULTAUDIT = 16;
constexpr int kSequenceKind = 6, kProcedureKind = 7;

// Lets a unique_ptr give a block from exualc back through morvo_free.
struct Freer {
  void operator()(char* block) const { morvo_free(block, __FILE__, __LINE__); }
};

// A number in its internal form as text (VENNIK, width 40), leading blanks skipped.
struct exunum {
  unsigned char bytes[kNumberSize];
  unsigned short len = 0;
  // The definition points into this object, so the object must stay in place as long as rows are
  // fetched through it.
  uaddef def() {
    uaddef d{};
    d.uadbufp = bytes;
    d.uadbufl = sizeof bytes;
    d.uaddtype = TVX72_EXT_NUMBER;
    d.uadfclp = &len;
    return d;
  }
  std::string text() const {
    unsigned char out[kNumberWidth];
    lnxnuc(bytes, len, out, kNumberWidth, nullptr);
    std::string s(reinterpret_cast<const char*>(out), sizeof out);
    // The digits stand at the right of the 40 characters: 38 blanks and "10" give "10". If there
    // are only blanks, the search finds nothing and min() turns that into the size, so the result
    // is empty instead of an exception.
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
  }
};

// A table record that carries only an object's id, owner, name and audit text, for the grant
// and audit writers.
exutbd audited(int32_t objid, const char* owner, const char* name, const char* audit,
               short audit_ind) {
  exutbd object;
  object.tobjid = static_cast<uint32_t>(objid);
  // These copies take the size of the record's field, not the length of the text, so the arrays
  // passed in must be at least as large as the fields.
  std::memcpy(object.towner, owner, sizeof object.towner);
  std::memcpy(object.tname, name, sizeof object.tname);
  // A null audit text leaves the field as the new record has it.
  if (audit_ind != -1) std::memcpy(object.tabaudt, audit, sizeof object.tabaudt);
  return object;
}

// The object's grants when they are asked for, then its audit options.
void exu_grants_and_audit(const exutbd& object, int kind) {
  if (exuenv.dogrants) exuego(object, exuenv.mode == 0);
  exugau(object, kind, 0);
}

}  // namespace

// Sequences do not go through exuinb: they get no record in the bookkeeping and no DROP. The
// fetched current value becomes START WITH, so the new sequence goes on from there.
void exuesq(const exusel& sel) {
  char owner[EXU_NAMESZ], name[EXU_NAMESZ], audit[33];
  int32_t ownerid = 0, objid = 0, cycle = 0, order = 0;
  short audit_ind = 0;
  exunum current, minimum, maximum, increment, cache;
  const uaddef defs[] = {exu_text(owner, sizeof owner),
                         exu_int(&ownerid),
                         exu_text(name, sizeof name),
                         exu_int(&objid),
                         current.def(),
                         minimum.def(),
                         maximum.def(),
                         increment.def(),
                         cache.def(),
                         exu_int(&cycle),
                         exu_int(&order),
                         exu_text(audit, sizeof audit, &audit_ind)};
  const int cursor = exu_run_sel(sel, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    exucgn(owner);
    exuput("\nCREATE SEQUENCE \"%s\" MINVALUE %s MAXVALUE %s INCREMENT BY %s START WITH %s",
           exu_quote_name(name).c_str(), minimum.text().c_str(), maximum.text().c_str(),
           increment.text().c_str(), current.text().c_str());
    // The number arrives in its internal form, so zero is recognised by its text. A cache of 0 is
    // written as NOCACHE, one of 20 as CACHE 20.
    const std::string cached = cache.text();
    if (cached == "0") {
      exuput(" NOCACHE");
    } else {
      exuput(" CACHE %s", cached.c_str());
    }
    exuput(order ? " ORDER" : " NOORDER");
    exuput(cycle ? " CYCLE" : " NOCYCLE");
    exu_grants_and_audit(audited(objid, owner, name, audit, audit_ind), kSequenceKind);
  }
  exumcf(sel.sno);
}

void exuesl(const exusel& sel) {
  char owner[EXU_NAMESZ], master[EXU_NAMESZ], log[EXU_NAMESZ], trigger[EXU_NAMESZ];
  int32_t ownerid = 0;
  const uaddef defs[] = {exu_text(owner, sizeof owner), exu_int(&ownerid),
                         exu_text(master, sizeof master), exu_text(log, sizeof log),
                         exu_text(trigger, sizeof trigger)};
  const int cursor = exu_run_sel(sel, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    // The log is recorded and dropped under the name of its master table, which is also the name
    // the CREATE uses; the log table and its trigger appear only in the USING clause.
    exuinb(static_cast<uint32_t>(ownerid), owner, master, "SNAPSHOT LOG", EXU_CODE_SNAPSHOT_LOG);
    exucgn(owner);
    exuput("\nCREATE SNAPSHOT LOG ON \"%s\".\"%s\" ", exu_quote_name(owner).c_str(),
           exu_quote_name(master).c_str());
    exuput("USING (\"%s\", \"%s\") ", exu_quote_name(log).c_str(), exu_quote_name(trigger).c_str());
  }
  exumcf(sel.sno);
}

// Each row gives a heading line, then the source as one value in pieces: "CREATE " first, one
// piece for each source line that is not empty, and a closing 0. The source comes from a second
// query, run inside the loop over the objects.
void exuepc(const exusel& sel) {
  char owner[EXU_NAMESZ], name[EXU_NAMESZ], type[13], stamp[20], audit[33];
  int32_t ownerid = 0, objid = 0, type_no = 0;
  short audit_ind = 0;
  const uaddef defs[] = {exu_text(owner, sizeof owner), exu_int(&ownerid),
                         exu_text(name, sizeof name),   exu_int(&objid),
                         exu_text(type, sizeof type),   exu_int(&type_no),
                         exu_text(stamp, sizeof stamp), exu_text(audit, sizeof audit, &audit_ind)};
  const int cursor = exu_run_sel(sel, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    exuinb(static_cast<uint32_t>(ownerid), owner, name, type, EXU_CODE_PROCEDURE);
    exucgn(owner);
    exuput("\nCREATE FORMAT71 %s \"%s\" \n", type, exu_quote_name(name).c_str());
    exuwrl(EXU_WRL_PIECES);
    const char create[] = "CREATE ";
    // sizeof counts the NUL as well, so 8 - 1 = 7 bytes are announced and written; the two numbers
    // must agree.
    exuwri(sizeof create - 1);
    if (exuwrt(create, sizeof create - 1) < 0) exuerr(EXU_WRITEFAILED, EXU_FATAL);
    char line[kTextSize];
    unsigned short line_len = 0;
    uaddef line_def = exu_text(line, sizeof line);
    line_def.uadfclp = &line_len;
    // Binds the id of the object in the current row, so the inner query returns the source of that
    // object only.
    const uaddef bind = exu_int(&objid);
    const int source = exu_run(EXU_S_PROCEDURE_SOURCE, &bind, 1, &line_def, 1);
    while (exu_fetch(source)) {
      const std::size_t n = std::strlen(line);
      if (n == 0) continue;  // a piece of length 0 would end the value
      exuwri(static_cast<unsigned>(n));
      if (exuwrt(line, n) < 0) exuerr(EXU_WRITEFAILED, EXU_FATAL);
    }
    exumcf(EXU_S_PROCEDURE_SOURCE);
    // Ends the value started with EXU_WRL_PIECES; it has to come before the next statement is
    // written.
    exuwri(0);
    // A package body gets no ALTER with a timestamp; the other types do.
    if (type_no != kPackageBody)
      exuput("\nALTER %s \"%s\" COMPILE TIMESTAMP '%s'", type, exu_quote_name(name).c_str(),
             exu_quote_text(stamp).c_str());
    exu_grants_and_audit(audited(objid, owner, name, audit, audit_ind), kProcedureKind);
  }
  exumcf(sel.sno);
}

// Each trigger is written as a TABLE line for its base table, a heading line and two values: the
// text built from name, definition and condition, then the action. ENDTABLE follows once after the
// last row, and also when there was no row.
void exuetg(const exusel& sel) {
  std::unique_ptr<char, Freer> action(static_cast<char*>(exualc(kLongSize + 1)));
  char owner[EXU_NAMESZ], btname[EXU_NAMESZ], btowner[EXU_NAMESZ], name[EXU_NAMESZ];
  char definition[kTextSize], when[kTextSize];
  int32_t ownerid = 0, baseobj = 0;
  short when_ind = 0, action_ind = 0;
  unsigned short action_len = 0;
  const uaddef defs[] = {exu_text(owner, sizeof owner),
                         exu_int(&ownerid),
                         exu_int(&baseobj),
                         exu_text(btname, sizeof btname),
                         exu_text(btowner, sizeof btowner),
                         exu_text(name, sizeof name),
                         exu_text(definition, sizeof definition),
                         exu_text(when, sizeof when, &when_ind),
                         exu_long(action.get(), kLongSize, &action_ind, &action_len)};
  const int cursor = exu_run_sel(sel, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    // This comes before exuinb so that no DROP is written for a trigger whose CREATE is left out.
    if (const int item = exu_cut_item(cursor)) {
      exu_report_cut((std::string(owner) + "." + name).c_str(), item);
      continue;
    }
    exuinb(static_cast<uint32_t>(ownerid), owner, name, "TRIGGER", EXU_CODE_TRIGGER);
    exucgn(owner);
    exuput("\nTABLE \"%s\"", exu_quote_name(btname).c_str());
    exuput("\nCREATE FORMAT71TRIG \n");
    const bool has_when = when_ind != -1 && when[0] != '\0';
    const std::string head = "CREATE TRIGGER ";
    // The definition follows the words CREATE TRIGGER directly. With a definition of 20 characters
    // and the condition "A > 1" the text has 15 + 20 + 13 = 48 bytes, and 48 is the length written
    // before it.
    std::string text = head + definition;
    if (has_when) text += std::string(" WHEN (") + when + ")";
    exuwrl(static_cast<long>(text.size()));
    if (exuwrt(text.data(), text.size()) < 0) exuerr(EXU_WRITEFAILED, EXU_FATAL);
    // Indicator 0 means the whole action was fetched, so its fetched length is the total. A
    // positive indicator is itself the total. For a negative one 0 is passed, and exulng then
    // decides by the indicator: null for -1, pieces for -2.
    const unsigned long known = action_ind == 0  ? action_len
                                : action_ind > 0 ? static_cast<unsigned long>(action_ind)
                                                 : 0;
    exulng(cursor, TVX72_TYPE_LONG, kActionPosition, action_ind, action.get(), kLongSize, known);
  }
  exumcf(sel.sno);
  exuput("\nENDTABLE");
}

// Writes the default options from the record of a dictionary object, then one or two AUDIT
// statements for each row of the statement options.
void exugsa() {
  exucgn("SYSTEM");
  const uint32_t owner = exuenv.curuid;
  exuenv.curuid = 0;  // the object is SYS's
  exutbd defaults;
  const bool found = exugtb("_default_auditing_options_", defaults);
  // Put back before anything else is written, as `curuid` is shared by the whole export.
  exuenv.curuid = owner;
  if (found) {
    exugau(defaults, EXU_TABLE, 1);
  } else {
    // Neither report is fatal, so the statement options below are still exported.
    exuerr(EXU_NODEFAULTAUDIT, EXU_NONFATAL);
    exuerr(EXU_DBERROR, EXU_NONFATAL);
  }
  int32_t userid = 0, success = 0, failure = 0;
  char user[EXU_NAMESZ], action[41];
  const uaddef defs[] = {exu_int(&userid), exu_text(user, sizeof user),
                         exu_text(action, sizeof action), exu_int(&success), exu_int(&failure)};
  const int cursor = exu_run(EXU_S_AUDIT_OPTIONS, nullptr, 0, defs, std::size(defs));
  const auto by = [](int32_t how) { return how == 2 ? "ACCESS" : "SESSION"; };
  while (exu_fetch(cursor)) {
    // Starts a statement for the current row. It is called a second time when success and failure
    // need statements of their own. The user with id 1 gets no BY clause.
    const auto audit = [&] {
      exuput("\nAUDIT %s", action);
      if (userid != 1) exuput(" BY %s", exu_bare_name(user).c_str());
    };
    audit();
    // Equal values need one statement without WHENEVER: 2 and 2 give BY ACCESS. Success 1 with
    // failure 0 gives BY SESSION WHENEVER SUCCESSFUL. Success 1 with failure 2 gives that too, and
    // then starts a second AUDIT for the failures.
    if (success != 0) {
      exuput(" BY %s", by(success));
      if (failure != success) {
        exuput(" WHENEVER SUCCESSFUL");
        if (failure != 0) audit();
      }
    }
    // True just when an AUDIT is still without its ending: the second one started above, or the
    // first when success is 0. Success 0 with failure 2 gives a single statement ending in BY
    // ACCESS WHENEVER NOT SUCCESSFUL.
    if ((failure != 0 && failure != success) || success == 0)
      exuput(" BY %s WHENEVER NOT SUCCESSFUL", by(failure));
  }
  exumcf(EXU_S_AUDIT_OPTIONS);
}
