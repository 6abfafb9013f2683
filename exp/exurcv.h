// Recovery points: where a fatal report (exuerr) unwinds to.
//
// Level 0 is the whole export, level 1 one table (or one cluster of the command-line tool),
// level 2 a table of a cluster; three levels are the most that nest. exu_recover runs work at
// the next level and catches the exuunwind of a fatal report made inside it, so the work's
// destructors run on the way out.
//
// The last-message rule, at levels 1 and 2: work that completes leaves `exuenv.error` as it
// was before it (its reports do not count toward the final status); abandoned work leaves
// the failing number. A failed dump-file write (EXP-00002) is reported again as fatal at the
// level below, so it always ends the whole export.
#ifndef EXP_EXURCV_H
#define EXP_EXURCV_H

#include "exuenv.h"
#include "exuerr.h"

inline constexpr int EXU_MAXLEVELS = 3;

// The innermost recovery level in use, -1 when none.
int exu_level();

// Holds one recovery level for its lifetime. Entering a fourth level throws
// std::logic_error (a fault of the caller).
class exulevel {
 public:
  exulevel();
  ~exulevel();
  exulevel(const exulevel&) = delete;
  exulevel& operator=(const exulevel&) = delete;
  int level() const { return level_; }

 private:
  int level_;
};

// Runs `work()` at the next recovery level. Returns 0 when it completed, else the number of
// the fatal report that abandoned it.
template <typename Work>
int exu_recover(Work&& work) {
  const int last_message = exuenv.error;
  exulevel here;
  try {
    work();
  } catch (const exuunwind& abandoned) {
    if (here.level() > 0 && abandoned.mno == EXU_WRITEFAILED) exuerr(EXU_WRITEFAILED, EXU_FATAL);
    return abandoned.mno;
  }
  if (here.level() > 0) exuenv.error = last_message;
  return 0;
}

#endif
