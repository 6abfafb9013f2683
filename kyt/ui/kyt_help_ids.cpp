// The context-help tables; see kyt_help_ids.h.
#include "kyt_help_ids.h"

namespace {

using classlib::HelpId;

const HelpId kCreateConnection[] = {{1003, 1049}, {1000, 1050}, {1001, 1050}, {1002, 1051}, {0, 0}};
const HelpId kTableDesign[] = {{1033, 1013}, {1037, 1014}, {1036, 1014}, {118, 1015}, {0, 0}};
const HelpId kCreateIndex[] = {{1045, 1035}, {1037, 1036}, {1036, 1036}, {1038, 1037},
                               {1039, 1037}, {118, 1038},  {0, 0}};
const HelpId kCreateSynonym[] = {{1046, 1001}, {1036, 1002}, {1037, 1002}, {1041, 1003},
                                 {1039, 1004}, {1042, 1005}, {0, 0}};
const HelpId kCreateDbLink[] = {{1044, 1007}, {1000, 1008}, {1001, 1009},
                                {1002, 1010}, {1042, 1011}, {0, 0}};
const HelpId kCreateView[] = {{1048, 1027}, {1036, 1028}, {1037, 1028}, {1041, 1029}, {1050, 1030},
                              {118, 1032},  {1053, 1031}, {1052, 1033}, {0, 0}};
const HelpId kCreateRole[] = {{1016, 1045}, {1001, 1046}, {1063, 1050}, {0, 0}};
const HelpId kCreateUser[] = {{1017, 1053}, {1015, 1054}, {1000, 1055}, {0, 0}};

const KytHelpTable kTables[] = {
    {135, kCreateConnection}, {155, kTableDesign}, {156, kCreateIndex}, {157, kCreateSynonym},
    {158, kCreateDbLink},     {159, kCreateView},  {215, kCreateRole},  {214, kCreateUser},
};

}  // namespace

const HelpId* KytHelpIdTable(unsigned nIDTemplate) {
  for (const KytHelpTable& entry : kTables) {
    if (entry.nIDTemplate == nIDTemplate) return entry.pairs;
  }
  return nullptr;
}

std::span<const KytHelpTable> KytHelpIdTables() { return kTables; }
