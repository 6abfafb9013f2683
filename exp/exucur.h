// The cursor cache: each statement number of the statement table gets its own parsed
// cursor, reused while the statement runs again; at most `exuenv.maxcrs` cursors are open,
// and when all are taken a new statement gets the least-used idle one. This file owns the
// cache's fields of `exuenv` (stmcur, opncrs, maxcrs, curcsz): other files and tests go
// through the calls below.
//
// Callers take a cursor (exufcp), bind, execute and define, fetch until 1403, and release
// the statement (exumcf). A statement whose slot still holds its cursor skips the open and
// the parse.
#ifndef EXP_EXUCUR_H
#define EXP_EXUCUR_H

#include <cstdint>

#include "exusts.h"

inline constexpr int EXU_NSLOTS = 140;    // cursor slots, one per statement number and spares
inline constexpr int EXU_MAXCRS = 16;     // most cursors open at once
inline constexpr int EXU_CURCSZ = 16384;  // area size of each new cursor
static_assert(EXU_NSLOTS >= EXU_NSTMTS, "every statement number needs its cursor slot");

// One slot per statement number.
struct exucso {
  int cno;        // the cursor held by this statement number; 0 = none
  char oktofree;  // 1 = idle: not in use, its cursor may be taken over or closed
  uint16_t heat;  // takes since the cursor was opened or handed over
};

// The client library's cursor calls (session 0), as the cache and the row export make them.
// They are the library's upiopn, upiosq, upicls and upifcn; tests put stand-ins in their
// place.
struct exuclient {
  int (*open)(int session, int* cursor, int area_size);
  int (*parse)(int session, int cursor, const char* text, int text_len);
  int (*close)(int session, int cursor);
  int (*fetch)(int session, int cursor, unsigned int count);  // an array of rows
};
extern exuclient exucli;

// Allocates the slots (exualc), all empty and idle, with no cursor open.
void exuicm();

// The parsed cursor of statement `sno` (in a cumulative or incremental export, of its variant,
// exuinc.h), marked in use. No idle cursor to take over, or a
// number without a text, is EXP-00006, fatal; a failed open or parse is EXP-00008, fatal
// (the slot then holds no cursor).
// REQUIRES: exuicm and exuiss have run; the most cursors and their area size are set.
int exufcp(int sno);

// Marks statement `sno` idle again. A slot without a cursor (a statement never taken, or
// whose cursor was handed over) is EXP-00006, fatal.
void exumcf(int sno);

// Closes the cursor of every idle slot that holds one and empties the slot. Slots still in
// use keep theirs: those cursors end with the session. Nothing before exuicm.
void exucfn();

// Frees the slots (shut-down, after exucfn); safe before exuicm.
void exu_free_cursor_cache();

// ---- Settings ----
// The most cursors open at once.
void exu_set_max_cursors(int maxcrs);
// The area size of each new cursor; the row export's cursor takes it too.
int exu_cursor_area();
void exu_set_cursor_area(int curcsz);

// ---- The state, as tests read it ----
// The slot of statement number `sno`. REQUIRES: exuicm has run; 0 <= sno < EXU_NSLOTS.
const exucso& exu_cursor_slot(int sno);
// The cursors open.
int exu_open_cursors();

#endif
