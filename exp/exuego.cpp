// Object grants of a table (statements 2 and 3).
#include <string>
#include <vector>

#include "ddlquote.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuqry.h"
#include "exustm.h"
#include "exutbd.h"
#include "pelin.h"

namespace {

constexpr int kGrants = 2;
constexpr int kOwnGrants = 3;
constexpr int kPrivilegeSize = 41;

struct exugrt {
  std::string grantor, grantee, privilege;
  bool grant_option = false;
};

}  // namespace

void exuego(const exutbd& tabd, bool full) {
  const int sno = full || exuenv.isDBA ? kGrants : kOwnGrants;
  int32_t objid = static_cast<int32_t>(tabd.tobjid);
  const uaddef bind = exu_int(&objid);
  char grantor[EXU_NAMESZ], grantee[EXU_NAMESZ], privilege[kPrivilegeSize];
  int32_t grantorid = 0, wgo = 0;
  const uaddef defs[] = {exu_text(grantor, sizeof grantor), exu_int(&grantorid),
                         exu_text(grantee, sizeof grantee), exu_text(privilege, sizeof privilege),
                         exu_int(&wgo)};
  const int cursor = exu_run(sno, &bind, 1, defs, 5);
  std::vector<exugrt> grants;
  int cut = 0;
  while (exu_fetch(cursor)) {
    if (cut == 0) cut = exu_cut_item(cursor);
    grants.push_back({grantor, grantee, privilege, wgo != 0});
  }
  exumcf(sno);
  if (cut != 0)
    exuerr(EXU_CUTVALUE, EXU_FATAL, (std::string(tabd.towner) + "." + tabd.tname).c_str(), cut);
  for (const exugrt& g : grants) {
    bool qualified = false;
    if (full) {
      exucgn(g.grantor.c_str());
      qualified = lxscmp(g.grantor.c_str(), tabd.towner, exuenv.handle, exuenv.gloptr) != 0;
    }
    exustatement s;
    s.add("\nGRANT %s ON ", g.privilege.c_str());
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
