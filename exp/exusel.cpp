// Selections of exporters (see exusel.h).
#include "exusel.h"

#include <cstdint>

#include "exuenv.h"
#include "exulst.h"
#include "exuqry.h"

// The mode is tested first, so in mode 0 the current owner does not matter. Only the `of_owner`
// choice binds an id, and the null list lets every row through exu_selected.
exusel exu_mode_sel(int all, int own, int of_owner) {
  if (exuenv.mode == 0) return {all, false, 0, nullptr};
  if (exuenv.curuid == exuenv.userid) return {own, false, 0, nullptr};
  return {of_owner, true, exuenv.curuid, nullptr};
}

int exu_run_sel(const exusel& sel, const uaddef* defs, int ndefs) {
  int32_t id = static_cast<int32_t>(sel.id);  // read by the execute within
  const uaddef bind = exu_int(&id);
  return exu_run(sel.sno, sel.bound ? &bind : nullptr, sel.bound ? 1 : 0, defs, ndefs);
}

bool exu_selected(const exusel& sel, const char* txt) {
  // A null list is never passed to InObjectList.
  return sel.list == nullptr || InObjectList(sel.list, txt);
}
