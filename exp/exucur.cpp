// The cursor cache over the statement table.
#include "exucur.h"

#include "exualc.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuinc.h"
#include "exusts.h"
#include "morvo.h"
#include "tvx72_upi.h"

exuclient exucli = {upiopn, upiosq, upicls, upifcn};

namespace {

constexpr int kSession = 0;

bool has_text(int sno) { return sno >= 0 && sno < EXU_NSTMTS && exusts[sno] != nullptr; }

exucso& slot(int sno) { return exuenv.stmcur[sno]; }

void empty(exucso& s) {
  s.cno = 0;
  s.heat = 0;
  s.oktofree = 1;
}

// The idle slot with a cursor and the smallest heat, the lowest number on a tie; null when
// every cursor is in use.
exucso* coolest_idle() {
  exucso* best = nullptr;
  for (int n = 0; n < EXU_NSLOTS; ++n) {
    exucso& s = slot(n);
    if (s.cno != 0 && s.oktofree && (best == nullptr || s.heat < best->heat)) best = &s;
  }
  return best;
}

}  // namespace

void exuicm() {
  exuenv.stmcur = static_cast<exucso*>(exualc(EXU_NSLOTS * sizeof(exucso)));
  for (int n = 0; n < EXU_NSLOTS; ++n) empty(slot(n));
  exuenv.opncrs = 0;
}

int exufcp(int sno) {
  sno = exuins(sno);
  if (!has_text(sno)) exuerr(EXU_NOCURSOR, EXU_FATAL);
  exucso& s = slot(sno);
  if (s.cno != 0) {
    s.oktofree = 0;
    ++s.heat;
    return s.cno;
  }

  if (exuenv.opncrs < exuenv.maxcrs) {
    int cursor = 0;
    if (exucli.open(kSession, &cursor, exuenv.curcsz) != 0) exuerr(EXU_DBERROR, EXU_FATAL);
    ++exuenv.opncrs;
    s.cno = cursor;
  } else {
    exucso* giver = coolest_idle();
    if (giver == nullptr) exuerr(EXU_NOCURSOR, EXU_FATAL);
    s.cno = giver->cno;
    empty(*giver);
  }
  s.oktofree = 0;
  s.heat = 1;

  if (exucli.parse(kSession, s.cno, exusts[sno], -1) != 0) {
    // The cursor is not parsed with this statement: it must not stay in the slot. It is
    // closed after the report, which reads the parse's return code and text.
    const int cursor = s.cno;
    try {
      exuerr(EXU_DBERROR, EXU_FATAL);
    } catch (const exuunwind&) {
      // The status block keeps the parse's failure for the recovery point (942 there ends
      // the export with EXP-00024), not the close's success.
      const upi_status failure = upi_last_status;
      exucli.close(kSession, cursor);
      upi_last_status = failure;
      --exuenv.opncrs;
      empty(s);
      throw;
    }
  }
  return s.cno;
}

void exumcf(int sno) {
  sno = exuins(sno);
  if (sno < 0 || sno >= EXU_NSLOTS || slot(sno).cno == 0) exuerr(EXU_NOCURSOR, EXU_FATAL);
  slot(sno).oktofree = 1;
}

void exucfn() {
  if (exuenv.stmcur == nullptr) return;
  for (int n = 0; n < EXU_NSLOTS; ++n) {
    exucso& s = slot(n);
    if (s.cno == 0 || !s.oktofree) continue;
    exucli.close(kSession, s.cno);
    --exuenv.opncrs;
    empty(s);
  }
}

void exu_free_cursor_cache() {
  if (exuenv.stmcur != nullptr) morvo_free(exuenv.stmcur, __FILE__, __LINE__);
  exuenv.stmcur = nullptr;
}

void exu_set_max_cursors(int maxcrs) { exuenv.maxcrs = maxcrs; }

int exu_cursor_area() { return exuenv.curcsz; }

void exu_set_cursor_area(int curcsz) { exuenv.curcsz = curcsz; }

const exucso& exu_cursor_slot(int sno) { return slot(sno); }

int exu_open_cursors() { return exuenv.opncrs; }
