// Comments and audit options of a table or view.
#include <cstring>
#include <iterator>
#include <string>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exutbd.h"

namespace {

// The place of a name is its bit in the masks and its pair in tabaudt: SELECT is entry 9, so bit 9
// and characters 18 and 19. Reordering the names would audit the wrong options.
constexpr const char* kOptionNames[] = {"ALTER",  "AUDIT",      "COMMENT", "DELETE", "GRANT",
                                        "INDEX",  "INSERT",     "LOCK",    "RENAME", "SELECT",
                                        "UPDATE", "REFERENCES", "EXECUTE"};
constexpr int kOptions = static_cast<int>(std::size(kOptionNames));
// Each option is a pair of characters of the audit text.
static_assert(2 * kOptions < sizeof(exutbd::tabaudt));

// One COMMENT ON statement; the text goes as a 16-bit length and the quoted text.
void exugc1(const char* tname, const char* cname, const std::string& txt) {
  if (txt.empty()) return;
  exuput("\nCOMMENT ON ");
  if (cname != nullptr) {
    exuput("COLUMN \"%s\".\"%s\"", exu_quote_name(tname).c_str(), exu_quote_name(cname).c_str());
  } else {
    exuput("TABLE \"%s\"", exu_quote_name(tname).c_str());
  }
  exuput(" IS \n");
  const std::string doubled = exu_quote_text(txt);
  // The length covers the two quotes written around the text: a quoted text of 5 bytes is
  // announced as 7. It must match the bytes of the next exuput exactly.
  exuwri(static_cast<unsigned>(doubled.size() + 2));
  exuput("'%s'", doubled.c_str());
}

// One AUDIT statement for the options of `mask`.
void exuga1(unsigned mask, int nopt, const std::string& target, bool access, bool when,
            bool success) {
  if (mask == 0) return;
  exuput("\nAUDIT ");
  // ALL needs every one of the nopt bits, 0x1fff for 13. A mask narrowed for a view can't reach
  // that, so its options are named one by one.
  if (mask == (1u << nopt) - 1) {
    exuput("ALL");
  } else {
    const char* separator = "";
    for (int bit = 0; bit < nopt; ++bit) {
      if ((mask & (1u << bit)) == 0) continue;
      exuput("%s%s", separator, kOptionNames[bit]);
      separator = ",";
    }
  }
  exuput(" ON %s BY %s", target.c_str(), access ? "ACCESS" : "SESSION");
  if (when) exuput(" WHENEVER%s SUCCESSFUL", success ? "" : " NOT");
}

}  // namespace

void exugcm(const exutbd& tabd) {
  exugc1(tabd.tname, nullptr, tabd.tabcmnt);
  for (const exucld& c : tabd.coldta) exugc1(tabd.tname, c.colnam.c_str(), c.colcmnt);
}

// Sorts the character pairs of tabaudt into four masks, by session or access and by success or
// failure, then writes at most two AUDIT statements for each of the two.
void exugau(const exutbd& tabd, int tabtype, int dflt) {
  unsigned session_ok = 0, session_fail = 0, access_ok = 0, access_fail = 0;
  const std::size_t n = std::strlen(tabd.tabaudt);
  // Both characters of a pair must be present: a text of 25 characters gives 12 options, and an
  // empty one gives none.
  for (int bit = 0; bit < kOptions && static_cast<std::size_t>(2 * bit + 1) < n; ++bit) {
    const char when_ok = tabd.tabaudt[2 * bit];
    const char when_fail = tabd.tabaudt[2 * bit + 1];
    if (when_ok == 'S') session_ok |= 1u << bit;
    if (when_ok == 'A') access_ok |= 1u << bit;
    if (when_fail == 'S') session_fail |= 1u << bit;
    if (when_fail == 'A') access_fail |= 1u << bit;
  }
  if (!dflt) {
    unsigned valid = (1u << kOptions) - 1;
    // Bits 1 to 4 and 6 to 10: ALTER, INDEX, REFERENCES and EXECUTE are dropped for a view.
    if (tabtype == EXU_VIEW) valid = 0x7de;
    if (tabtype == 6) valid = 0x213;
    if (tabtype == 7) valid = 0x1112;
    session_ok &= valid;
    session_fail &= valid;
    access_ok &= valid;
    access_fail &= valid;
  }
  std::string target = "DEFAULT";
  if (!dflt) target = '"' + exu_quote_name(tabd.tname) + '"';
  const auto by = [&](unsigned ok, unsigned fail, bool access) {
    // Equal masks need one statement without WHENEVER. For ALTER alone, "SS" gives BY SESSION,
    // while "SA" gives BY SESSION WHENEVER SUCCESSFUL and BY ACCESS WHENEVER NOT SUCCESSFUL. The
    // whole masks are compared, so one differing option splits the statement for all of them.
    if (ok != fail) {
      exuga1(ok, kOptions, target, access, true, true);
      exuga1(fail, kOptions, target, access, true, false);
    } else {
      exuga1(ok, kOptions, target, access, false, false);
    }
  };
  by(session_ok, session_fail, false);
  by(access_ok, access_fail, true);
}
