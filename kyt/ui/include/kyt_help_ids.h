// The context-help tables of the program's dialogs: per dialog template, the pairs of control
// id and help context id in "kyt.hlp", ended by {0, 0}.
#ifndef KYT_HELP_IDS_H
#define KYT_HELP_IDS_H

#include <span>

#include "classlib/dialog.h"

// The program's help file.
inline constexpr const char* kKytHelpFile = "kyt.hlp";

struct KytHelpTable {
  unsigned nIDTemplate;
  const classlib::HelpId* pairs;  // ended by {0, 0}
};

// The table of template `nIDTemplate`; null for a dialog without one.
const classlib::HelpId* KytHelpIdTable(unsigned nIDTemplate);
// Every dialog's table.
std::span<const KytHelpTable> KytHelpIdTables();

#endif
