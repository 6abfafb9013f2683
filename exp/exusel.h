// Which rows an exporter writes: the library's exporters write the rows named in the
// caller's list; the command-line tool's whole-database and user modes write every row of
// the statement their mode picks (all owners, the export user's own objects, or one other
// owner's).
#ifndef EXP_EXUSEL_H
#define EXP_EXUSEL_H

#include <cstdint>

#include "dumvek_export.h"
#include "tvx72_upi.h"

struct exusel {
  int sno;                  // the statement to run
  bool bound;               // bind `id` as :1
  uint32_t id;              // an owner's or a table's id
  const object_list* list;  // write only the objects named here; null: every row
};

// The selection of a mode's exporter: statement `all` in a whole-database export (mode 0),
// `own` when the current owner is the export user, else `of_owner` bound to the owner.
exusel exu_mode_sel(int all, int own, int of_owner);

// Runs the selection's statement (exu_run) with its bind and returns the cursor.
int exu_run_sel(const exusel& sel, const uaddef* defs, int ndefs);

// Whether the object `txt` (a bare name, or owner "." name) is to be written.
bool exu_selected(const exusel& sel, const char* txt);

#endif
