// Referential constraints (statements 47 to 52, 102, 105, with 65 for their columns): the
// whole-database and user modes write them after the tables, the table mode after its list,
// and incremental exports after each table for the tables that refer to it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exucgn.h"
#include "exucur.h"
#include "exulst.h"
#include "exumod.h"
#include "exuqry.h"
#include "exusts.h"

namespace {

// The columns of constraint `cname` of owner `ownerid` as " (\"A\",\"B\")".
std::string constraint_columns(int32_t ownerid, const std::string& cname) {
  // exu_int takes a pointer to a modifiable value, so the parameter is copied.
  int32_t owner = ownerid;
  char name[EXU_NAMESZ], column[EXU_NAMESZ];
  std::snprintf(name, sizeof name, "%s", cname.c_str());
  const uaddef binds[] = {exu_int(&owner), exu_text(name, sizeof name)};
  const uaddef def = exu_text(column, sizeof column);
  const int cursor = exu_run(EXU_S_REF_COLUMNS, binds, std::size(binds), &def, 1);
  std::string list;
  while (exu_fetch(cursor)) list += (list.empty() ? " (\"" : ",\"") + exu_quote_name(column) + "\"";
  exumcf(EXU_S_REF_COLUMNS);
  // Without rows the result stays empty, and the caller's "%s" then adds nothing, not even
  // parentheses.
  return list.empty() ? list : list + ")";
}

// Only the first five characters count: SYS_C0042 matches, FK_SYS_C1 does not. A match drops the
// CONSTRAINT clause, and the database that runs the statement then picks a name itself.
bool system_named(const char* name) { return std::strncmp(name, "SYS_C", 5) == 0; }

}  // namespace

// Works in two passes: it copies every row of the selection, releases that statement, then writes
// one ALTER TABLE for each constraint.
void exuerf(const exusel& sel) {
  char owner[EXU_NAMESZ], tname[EXU_NAMESZ], cname[EXU_NAMESZ], rowner[EXU_NAMESZ];
  char rtname[EXU_NAMESZ], rcname[EXU_NAMESZ];
  int32_t objid = 0, ownerid = 0, rownerid = 0, action = 0, enabled = 0;
  const uaddef defs[] = {exu_int(&objid),
                         exu_text(owner, sizeof owner),
                         exu_int(&ownerid),
                         exu_text(tname, sizeof tname),
                         exu_text(cname, sizeof cname),
                         exu_text(rowner, sizeof rowner),
                         exu_text(rtname, sizeof rtname),
                         exu_text(rcname, sizeof rcname),
                         exu_int(&rownerid),
                         exu_int(&action),
                         exu_int(&enabled)};
  // Rows first: each constraint's column lists run a statement of their own.
  struct exuref {
    // Strings, not pointers, because each fetch overwrites the buffers above.
    std::string owner, tname, cname, rowner, rtname, rcname;
    int32_t ownerid, rownerid, action, enabled;
  };
  std::vector<exuref> refs;
  const int cursor = exu_run_sel(sel, defs, std::size(defs));
  while (exu_fetch(cursor))
    refs.push_back(
        {owner, tname, cname, rowner, rtname, rcname, ownerid, rownerid, action, enabled});
  exumcf(sel.sno);
  for (const exuref& r : refs) {
    exucgn(r.owner.c_str());
    exuput("\nTABLE \"%s\"", exu_quote_name(r.tname).c_str());
    exuput("\nALTER TABLE \"%s\" ADD", exu_quote_name(r.tname).c_str());
    if (!system_named(r.cname.c_str()))
      exuput(" CONSTRAINT \"%s\"", exu_quote_name(r.cname).c_str());
    exuput(" FOREIGN KEY%s", constraint_columns(r.ownerid, r.cname).c_str());
    // A table of the same owner is named alone; another owner's is written as "OWNER"."TABLE".
    if (r.rowner == r.owner) {
      exuput(" REFERENCES \"%s\"", exu_quote_name(r.rtname).c_str());
    } else {
      exuput(" REFERENCES \"%s\".\"%s\"", exu_quote_name(r.rowner).c_str(),
             exu_quote_name(r.rtname).c_str());
    }
    // The referenced key is a constraint too, so the same lookup serves with its owner id and
    // name. Both lists come back ordered by position, which pairs each foreign key column with its
    // referenced one.
    exuput("%s", constraint_columns(r.rownerid, r.rcname).c_str());
    // Indexed by the action code: 2 gives " ON DELETE SET NULL". The range test below keeps the
    // null entry at 0 from being formatted, and codes outside 1 to 3 add no clause.
    static const char* const kRules[] = {nullptr, "CASCADE", "SET NULL", "SET DEFAULT"};
    if (r.action >= 1 && r.action <= 3) exuput(" ON DELETE %s", kRules[r.action]);
    if (!r.enabled) exuput(" DISABLE");
  }
}
