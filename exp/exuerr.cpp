// The part of the reporter that the dump writer needs: the last-message number and the
// unwinding of fatal reports.
#include "exuerr.h"

#include "exuenv.h"

void exuerr(int mno, int severity, ...) {
  exuenv.error = mno;
  if (severity == EXU_FATAL) throw exuunwind{mno};
}
