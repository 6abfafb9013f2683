// The exporters of users and roles (statements 13, 57 and 56).
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exulists.h"
#include "exulst.h"
#include "exunls.h"
#include "exuqry.h"
#include "exusts.h"
#include "exuusr.h"
#include "pelin.h"

namespace {

// The number of the report for a role that is skipped because its password form was hidden from
// this session.
constexpr int EXU_HIDDENPASSWORD = 17;

// The database shows a role's password form only to sessions that may export it; to others
// the form reads as this text, which no password form can be.
constexpr const char* kHiddenForm = "HIDDEN";

// True when lxscmp finds no difference. The tests for SYS, SYSTEM and the hidden form use strcmp
// instead and match byte for byte.
bool same(const char* a, const char* b) { return lxscmp(a, b, exu_lxhnd(), exu_lxglo()) == 0; }

}  // namespace

void exugcu(const exuusd& u) {
  // These two users exist in every database, so they are altered; CREATE USER would fail for them.
  const bool builtin = std::strcmp(u.name, "SYS") == 0 || std::strcmp(u.name, "SYSTEM") == 0;
  exuput(builtin ? "\nALTER USER \"%s\"" : "\nCREATE USER \"%s\"", exu_quote_name(u.name).c_str());
  // A null or an empty password form both count as no password.
  if (u.passwd_ind != -1 && u.passwd[0] != '\0') {
    exuput(" IDENTIFIED BY VALUES '%s'", exu_quote_text(u.passwd).c_str());
  } else {
    exuput(" IDENTIFIED EXTERNALLY");
  }
  // SYSTEM is what a user gets without the clause, so it is left out here and for the temporary
  // tablespace.
  if (!same(u.datats, "SYSTEM"))
    exuput(" DEFAULT TABLESPACE \"%s\"", exu_quote_name(u.datats).c_str());
  if (!same(u.tempts, "SYSTEM"))
    exuput(" TEMPORARY TABLESPACE \"%s\"", exu_quote_name(u.tempts).c_str());
  // Profile 0 gets no clause; the statement that lists profiles leaves it out as well.
  if (u.profile != 0) exuput(" PROFILE \"%s\"", exu_quote_name(u.profname).c_str());
}

// A null grantee writes the grants of everyone. Otherwise the statement still reads all grants,
// and the loop keeps the rows whose grantee matches exactly.
void exugrg(const char* grantee) {
  char granted_to[EXU_NAMESZ];
  char role[EXU_NAMESZ];
  int32_t admin = 0;
  const uaddef defs[] = {exu_text(granted_to, sizeof granted_to), exu_text(role, sizeof role),
                         exu_int(&admin)};
  const int cursor = exu_run(EXU_S_ROLE_GRANTS, nullptr, 0, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    // Filtering comes before the cut test, so a cut row of another grantee is not reported here.
    if (grantee != nullptr && std::strcmp(granted_to, grantee) != 0) continue;
    if (const int item = exu_cut_item(cursor)) {
      exu_report_cut(granted_to, item);
      continue;
    }
    exuput("\nGRANT \"%s\" TO \"%s\"%s", exu_quote_name(role).c_str(),
           exu_quote_name(granted_to).c_str(), admin != 0 ? " WITH ADMIN OPTION" : "");
  }
  exumcf(EXU_S_ROLE_GRANTS);
}

void exueau(const std::function<void(const exuusd&)>& proc) {
  // One record serves all rows: the descriptors point into it and each fetch refills it. A
  // callback that keeps a user past its return must copy it.
  exuusd u{};
  const uaddef defs[] = {exu_text(u.name, sizeof u.name),
                         exu_int(&u.userid),
                         exu_text(u.passwd, sizeof u.passwd, &u.passwd_ind),
                         exu_text(u.datats, sizeof u.datats),
                         exu_text(u.tempts, sizeof u.tempts),
                         exu_int(&u.defrole),
                         exu_int(&u.profile),
                         exu_text(u.profname, sizeof u.profname)};
  const int cursor = exu_run(EXU_S_USERS, nullptr, 0, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    if (const int item = exu_cut_item(cursor)) {
      exu_report_cut(u.name, item);
      continue;
    }
    // The users cursor is still open here, so the callback may run other statements, as
    // ExportUsers does for grants, but must not release this one.
    proc(u);
  }
  exumcf(EXU_S_USERS);
}

// A null list writes no users, and ExportRoles treats it the same way; in exuerl, null means every
// role.
void ExportUsers(const object_list* list) {
  if (list == nullptr) return;
  exueau([list](const exuusd& u) {
    if (!InObjectList(list, u.name)) return;
    exugcu(u);
    exugrg(u.name);
  });
}

void ExportRoles(const object_list* list) {
  if (list != nullptr) exuerl(list);
}

void exuerl(const object_list* list) {
  char role[EXU_NAMESZ];
  char password[EXU_PASSWORDSZ];
  short password_ind = 0;
  const uaddef defs[] = {exu_text(role, sizeof role),
                         exu_text(password, sizeof password, &password_ind)};
  const int cursor = exu_run(EXU_S_ROLES, nullptr, 0, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    if (list != nullptr && !InObjectList(list, role)) continue;
    if (const int item = exu_cut_item(cursor)) {
      exu_report_cut(role, item);
      continue;
    }
    // Tested before any text is written, so a skipped role leaves no half statement and the
    // placeholder never ends up as a password form.
    if (password_ind != -1 && std::strcmp(password, kHiddenForm) == 0) {
      exuerr(EXU_HIDDENPASSWORD, EXU_NONFATAL, role);
      continue;
    }
    exuput("\nCREATE ROLE \"%s\"", exu_quote_name(role).c_str());
    // A role with a null or empty form is created without an IDENTIFIED clause.
    if (password_ind != -1 && password[0] != '\0') {
      if (same(password, "EXTERNAL")) {
        exuput(" IDENTIFIED EXTERNALLY ");
      } else {
        exuput(" IDENTIFIED BY VALUES '%s'", exu_quote_text(password).c_str());
      }
    }
    // Creating a role also grants it to its creator; this takes that grant back from SYSTEM.
    exuput("\nREVOKE \"%s\" FROM SYSTEM", exu_quote_name(role).c_str());
  }
  exumcf(EXU_S_ROLES);
}
