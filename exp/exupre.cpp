// The pre-table statements of the export extension (block 123).
#include <cstring>
#include <string>

#include "dumpfile.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exunls.h"
#include "exuqry.h"
#include "exusts.h"
#include "exutbd.h"
#include "pelin.h"
#include "tvx72_upi.h"

namespace {

constexpr int kSession = 0;
constexpr int kStatementSize = 2000;

void check(int code) {
  if (code != 0) exuerr(EXU_DBERROR, EXU_FATAL);
}

}  // namespace

// Each pass of the loop executes one cursor again and receives at most one statement through
// :exec_str; a null or empty result ends it, so a table with none writes nothing.
void exupre(const exutbd& tabd) {
  char owner[EXU_NAMESZ], table[EXU_NAMESZ];
  std::strcpy(owner, tabd.towner);
  std::strcpy(table, tabd.tname);
  char statement[kStatementSize + 1];
  short indicator = 0;
  const int cursor = exufcp(EXU_S_PRE_TABLE);
  check(upibra(kSession, cursor, ":owner", -1, owner, sizeof owner, TVX72_EXT_STRING, nullptr));
  check(upibra(kSession, cursor, ":tabname", -1, table, sizeof table, TVX72_EXT_STRING, nullptr));
  check(upibra(kSession, cursor, ":exec_str", -1, statement, sizeof statement, TVX72_EXT_STRING,
               &indicator));
  // False only outside mode 0 when the table belongs to the export user; then exucgn is skipped.
  const bool connect =
      exuenv.mode == 0 || lxscmp(tabd.towner, exuenv.uname, exu_lxhnd(), exu_lxglo()) != 0;
  for (;;) {
    // Both are reset before every execute, so a run that sets neither ends the loop instead of
    // writing the previous statement again.
    statement[0] = '\0';
    indicator = 0;
    check(upiexe(kSession, cursor));
    // -1 marks a null; a positive indicator is the full length of a cut value.
    if (indicator == -1 || statement[0] == '\0') break;
    // A statement cut in its buffer is never written.
    if (indicator > 0)
      exuerr(EXU_CUTVALUE, EXU_FATAL, (std::string(tabd.towner) + "." + tabd.tname).c_str(), 1);
    if (connect) exucgn(tabd.towner);
    exuput("\nEXECUTE %s", statement);
  }
  exumcf(EXU_S_PRE_TABLE);
}
