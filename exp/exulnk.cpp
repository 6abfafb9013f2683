// The exporter of database links (statement 27).
#include <cstdint>
#include <iterator>
#include <string>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuinc.h"
#include "exulists.h"
#include "exulst.h"
#include "exuqry.h"
#include "exusel.h"
#include "exusts.h"

namespace {
// Room for a link name of 128 characters and its NUL, longer than the EXU_NAMESZ of other names.
constexpr int kLinkNameSize = 129;
constexpr int kHostSize = 256;
}  // namespace

void ExportDBLinks(const object_list* list) {
  if (list != nullptr) exuedl({EXU_S_LINKS, false, 0, list});
}

// Each row becomes one statement, put together clause by clause, for example CREATE PUBLIC
// DATABASE LINK "L" CONNECT TO "U" IDENTIFIED BY "P" USING 'H'.
void exuedl(const exusel& sel) {
  int32_t ownerid = 0, is_public = 0;
  char owner[EXU_NAMESZ], name[kLinkNameSize], user[EXU_NAMESZ], passwd[EXU_NAMESZ];
  char host[kHostSize];
  short user_ind = 0, passwd_ind = 0, host_ind = 0;
  // The entries match the select list of the statement by position, so their order may change only
  // together with it.
  const uaddef defs[] = {exu_int(&ownerid),
                         exu_text(owner, sizeof owner),
                         exu_text(name, sizeof name),
                         exu_text(user, sizeof user, &user_ind),
                         exu_text(passwd, sizeof passwd, &passwd_ind),
                         exu_text(host, sizeof host, &host_ind),
                         exu_int(&is_public)};
  const int cursor = exu_run_sel(sel, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    const std::string object = std::string(owner) + "." + name;
    // The list is tested before the cut values, so a link that was not asked for is never reported
    // as cut.
    if (!exu_selected(sel, object.c_str())) continue;
    // A row with a cut value is reported and left out before exuinb, so it gets neither a record
    // nor a DROP.
    if (const int item = exu_cut_item(cursor)) {
      exu_report_cut(object.c_str(), item);
      continue;
    }
    // A public link belongs to no user that could be connected to: the import creates it
    // as SYSTEM.
    exuinb(static_cast<uint32_t>(ownerid), owner, name, "DATABASE LINK",
           is_public ? EXU_CODE_PUBLIC_LINK : EXU_CODE_LINK);
    exucgn(is_public ? "SYSTEM" : owner);
    exuput("\nCREATE %sDATABASE LINK", is_public ? "PUBLIC " : "");
    exuput(" \"%s\"", exu_quote_name(name).c_str());
    // A link without a user gets no CONNECT TO clause. With a user and a null password the clause
    // is still written, with empty quotes after IDENTIFIED BY.
    if (user_ind != -1 && user[0] != '\0') {
      exuput(" CONNECT TO \"%s\" IDENTIFIED BY \"%s\"", exu_quote_name(user).c_str(),
             passwd_ind == -1 ? "" : exu_quote_name(passwd).c_str());
    }
    // The host stands in single quotes as a text, not a name, hence exu_quote_text here and
    // exu_quote_name above.
    if (host_ind != -1 && host[0] != '\0') exuput(" USING '%s'", exu_quote_text(host).c_str());
  }
  exumcf(sel.sno);
}
