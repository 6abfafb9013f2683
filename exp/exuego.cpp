// Object grants of a table (statements 2 and 3) and grants on its columns (40 and 41).
#include <string>
#include <vector>

#include "ddlquote.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exunls.h"
#include "exuqry.h"
#include "exustm.h"
#include "exusts.h"
#include "exutbd.h"
#include "pelin.h"

namespace {

constexpr int kPrivilegeSize = 41;

struct exugrt {
  std::string grantor, grantee, privilege, column;
  bool grant_option = false;
};

// Reads the grants of statement `sno` on the table; `by_column`: each row names a column
// after the privilege. A cut value abandons the table.
std::vector<exugrt> exurgt(const exutbd& tabd, int sno, bool by_column) {
  int32_t objid = static_cast<int32_t>(tabd.tobjid);
  const uaddef bind = exu_int(&objid);
  char grantor[EXU_NAMESZ], grantee[EXU_NAMESZ], privilege[kPrivilegeSize], column[EXU_NAMESZ];
  int32_t grantorid = 0, wgo = 0;
  std::vector<uaddef> defs = {exu_text(grantor, sizeof grantor), exu_int(&grantorid),
                              exu_text(grantee, sizeof grantee),
                              exu_text(privilege, sizeof privilege)};
  if (by_column) defs.push_back(exu_text(column, sizeof column));
  defs.push_back(exu_int(&wgo));
  const int cursor = exu_run(sno, &bind, 1, defs.data(), static_cast<int>(defs.size()));
  std::vector<exugrt> grants;
  int cut = 0;
  while (exu_fetch(cursor)) {
    if (cut == 0) cut = exu_cut_item(cursor);
    grants.push_back({grantor, grantee, privilege, by_column ? column : "", wgo != 0});
  }
  exumcf(sno);
  if (cut != 0)
    exuerr(EXU_CUTVALUE, EXU_FATAL, (std::string(tabd.towner) + "." + tabd.tname).c_str(), cut);
  return grants;
}

// One GRANT statement per row; in a whole-database export each grantor is connected and a
// table of another owner is qualified with its owner.
void exuwgt(const exutbd& tabd, const std::vector<exugrt>& grants, bool full) {
  for (const exugrt& g : grants) {
    bool qualified = false;
    if (full) {
      exucgn(g.grantor.c_str());
      qualified = lxscmp(g.grantor.c_str(), tabd.towner, exu_lxhnd(), exu_lxglo()) != 0;
    }
    exustatement s;
    if (g.column.empty()) {
      s.add("\nGRANT %s ON ", g.privilege.c_str());
    } else {
      s.add("\nGRANT %s(\"%s\") ON ", g.privilege.c_str(), exu_quote_name(g.column).c_str());
    }
    if (qualified) s.add("\"%s\".", exu_quote_name(tabd.towner).c_str());
    s.add("\"%s\" TO ", exu_quote_name(tabd.tname).c_str());
    if (g.grantee == "PUBLIC") {
      s.add("PUBLIC");
    } else {
      s.add("\"%s\"", exu_quote_name(g.grantee).c_str());
    }
    if (g.grant_option) s.add(" WITH GRANT OPTION");
    s.write();
  }
}

}  // namespace

void exuego(const exutbd& tabd, bool full) {
  const int sno = full || exuenv.isDBA ? EXU_S_GRANTS : EXU_S_OWN_GRANTS;
  exuwgt(tabd, exurgt(tabd, sno, false), full);
}

void exuecg(const exutbd& tabd, bool full) {
  const int sno = full || exuenv.isDBA ? EXU_S_COLUMN_GRANTS : EXU_S_OWN_COLUMN_GRANTS;
  exuwgt(tabd, exurgt(tabd, sno, true), full);
}
