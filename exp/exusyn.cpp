// The exporter of synonyms (statement 7).
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuinc.h"
#include "exulists.h"
#include "exulst.h"
#include "exuqry.h"
#include "exusel.h"
#include "exusts.h"

namespace {
// Writes a CREATE SYNONYM statement for each selected synonym. ExportSynonyms turns an object list
// into a selection for exuesy, which fetches row by row, skips unselected or cut rows, and then
// builds the target name from its optional owner, its object and its optional database link.
constexpr int kNodeSize = 129;
constexpr int kDateSize = 32;
}  // namespace

void ExportSynonyms(const object_list* list) {
  if (list != nullptr) exuesy({EXU_S_SYNONYMS, false, 0, list});
}

void exuesy(const exusel& sel) {
  char synnam[EXU_NAMESZ], syntab[EXU_NAMESZ], tabown[EXU_NAMESZ], tabnode[kNodeSize];
  char synown[EXU_NAMESZ], syntime[kDateSize];
  short tabown_ind = 0, tabnode_ind = 0, syntime_ind = 0;
  int32_t is_public = 0, synownid = 0;
  // The order must match the select list of the statement in sel.sno.
  const uaddef defs[] = {exu_text(synnam, sizeof synnam),
                         exu_text(syntab, sizeof syntab),
                         exu_text(tabown, sizeof tabown, &tabown_ind),
                         exu_text(tabnode, sizeof tabnode, &tabnode_ind),
                         exu_int(&is_public),
                         exu_text(synown, sizeof synown),
                         exu_int(&synownid),
                         exu_text(syntime, sizeof syntime, &syntime_ind)};
  const int cursor = exu_run_sel(sel, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    const std::string object = std::string(synown) + "." + synnam;
    if (!exu_selected(sel, object.c_str())) continue;
    if (const int item = exu_cut_item(cursor)) {
      exu_report_cut(object.c_str(), item);
      continue;
    }
    exuinb(static_cast<uint32_t>(synownid), synown, synnam, "SYNONYM", EXU_CODE_SYNONYM);
    // A public synonym goes out under SYSTEM instead of the owner in its row.
    exucgn(is_public ? "SYSTEM" : synown);
    exuput("\nCREATE %sSYNONYM \"%s\" FOR ", is_public ? "PUBLIC " : "",
           exu_quote_name(synnam).c_str());
    // The indicator is tested before tabown is compared, since a null column has no name to
    // compare. Owner APP, table EMP and link HQ give "APP"."EMP"@"HQ"; with a null owner and no
    // link only "EMP" is written.
    if (tabown_ind != -1 && std::strcmp(tabown, "PUBLIC") != 0 &&
        std::strcmp(tabown, exuenv.ename) != 0)
      exuput("\"%s\".", exu_quote_name(tabown).c_str());
    exuput("\"%s\"", exu_quote_name(syntab).c_str());
    if (tabnode_ind != -1) exuput("@\"%s\"", exu_quote_name(tabnode).c_str());
  }
  exumcf(sel.sno);
}
