// The CONNECT record of the dump.
#include "exucgn.h"

#include <string_view>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exuenv.h"
#include "exunls.h"
#include "pelin.h"

bool exu_simple_upper(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z') return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
                    c == '#';
    if (!ok) return false;
  }
  return true;
}

std::string exu_bare_name(std::string_view name) {
  return exu_simple_upper(name) ? std::string(name) : "\"" + exu_quote_name(name) + "\"";
}

void exucgn(const char* name) {
  if (name[0] == '\0') {
    exuenv.ename[0] = '\0';
    return;
  }
  if (lxscmp(name, exuenv.ename, exu_lxhnd(), exu_lxglo()) == 0) return;
  lxncop(exuenv.ename, sizeof exuenv.ename, name, exu_lxhnd(), exu_lxglo());
  // Any other name is quoted, so a blank, a quote or a line break in it cannot end the
  // record and forge another.
  if (exu_simple_upper(exuenv.ename)) {
    exuput("\nCONNECT %s", exuenv.ename);
  } else {
    exuput("\nCONNECT \"%s\"", exu_quote_name(exuenv.ename).c_str());
  }
}
