// Table constraints: CHECK, PRIMARY KEY and UNIQUE as ALTER TABLE ADD (statements 45, 46),
// with the key's columns (53, 54, 66) and its index storage (23).
#include <cinttypes>
#include <iterator>
#include <string>
#include <vector>

#include "ddlquote.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exunls.h"
#include "exuqry.h"
#include "exustm.h"
#include "exusts.h"
#include "exutbd.h"
#include "pelin.h"
#include "tvx72_upi.h"

namespace {

constexpr int EXU_NOKEYCOLUMNS = 25;

constexpr int kCheck = 1;
constexpr int kPrimaryKey = 2;
constexpr int kUnique = 3;

constexpr int kSession = 0;
constexpr int kConditionPosition = 4;  // select-list item of the condition
constexpr int kConditionSize = 256;    // a longer condition is read whole as a LONG piece

struct exucon {
  int32_t cno = 0;
  std::string cname;
  int32_t type = 0;
  std::string condition;
  bool enabled = true;
};

bool own_table(const exutbd& tabd) { return exuenv.mode != 0 && tabd.townerid == exuenv.userid; }

// A CHECK constraint that is a column's NOT NULL constraint: CREATE TABLE wrote it.
bool notnullcond(const exutbd& tabd, const std::string& cname) {
  for (const exucld& c : tabd.coldta)
    if (c.colnull && c.colcon == cname) return true;
  return false;
}

// The constraints of the table, read whole before any is written.
std::vector<exucon> read_constraints(const exutbd& tabd) {
  const int sno = own_table(tabd) ? EXU_S_OWN_CONSTRAINTS : EXU_S_CONSTRAINTS;
  int32_t objid = static_cast<int32_t>(tabd.tobjid);
  const uaddef bind = exu_int(&objid);
  int32_t cno = 0, type = 0, condlen = 0, enabled = 0;
  char cname[EXU_NAMESZ];
  char condition[kConditionSize];
  short cond_ind = 0;
  unsigned short cond_len = 0;
  const uaddef defs[] = {
      exu_int(&cno),     exu_text(cname, sizeof cname),
      exu_int(&type),    exu_long(condition, sizeof condition - 1, &cond_ind, &cond_len),
      exu_int(&condlen), exu_int(&enabled)};
  const int cursor = exu_run(sno, &bind, 1, defs, std::size(defs));
  std::vector<exucon> out;
  int cut = 0;
  while (exu_fetch(cursor)) {
    if (cut == 0) cut = exu_cut_item(cursor);
    exucon k;
    k.cno = cno;
    k.cname = cname;
    k.type = type;
    k.enabled = enabled != 0;
    if (cond_ind != -1) {
      if (condlen >= kConditionSize || cond_ind != 0) {
        k.condition.assign(static_cast<std::size_t>(condlen) + 1, '\0');
        unsigned got = 0;
        if (upilgt(kSession, cursor, kConditionPosition, k.condition.data(), condlen + 1,
                   TVX72_TYPE_LONG, &got, 0) != 0)
          exuerr(EXU_DBERROR, EXU_FATAL);
        k.condition.resize(got);
      } else {
        k.condition.assign(condition, cond_len);
      }
    }
    out.push_back(std::move(k));
  }
  exumcf(sno);
  // A cut row abandons the table: no constraint of it is written.
  if (cut != 0)
    exuerr(EXU_CUTVALUE, EXU_FATAL, (std::string(tabd.towner) + "." + tabd.tname).c_str(), cut);
  return out;
}

// " (\"A\",\"B\")": the key's columns. None is EXP-00025, fatal.
void exugcl(exustatement& s, const exutbd& tabd, const exucon& k) {
  const int sno = exuenv.mode == 0  ? EXU_S_FULL_KEY_COLUMNS
                  : own_table(tabd) ? EXU_S_OWN_KEY_COLUMNS
                                    : EXU_S_KEY_COLUMNS;
  int32_t cno = k.cno;
  const uaddef bind = exu_int(&cno);
  char column[EXU_NAMESZ];
  const uaddef def = exu_text(column, sizeof column);
  const int cursor = exu_run(sno, &bind, 1, &def, 1);
  std::vector<std::string> columns;
  while (exu_fetch(cursor)) columns.push_back(column);
  exumcf(sno);
  if (columns.empty()) exuerr(EXU_NOKEYCOLUMNS, EXU_FATAL, tabd.towner, k.cname.c_str());
  bool first = true;
  for (const std::string& c : columns) {
    s.add(first ? " (\"%s\"" : ",\"%s\"", exu_quote_name(c).c_str());
    first = false;
  }
  s.add(")");
}

// The storage of the index that keeps a key; nothing for a key without one.
void exugcs(exustatement& s, const exucon& k) {
  int32_t cno = k.cno;
  const uaddef bind = exu_int(&cno);
  int32_t iniext = 0, sext = 0, minext = 0, maxext = 0, pctinc = 0, lists = 0;
  short lists_ind = 0;
  char tablespace[EXU_NAMESZ];
  const uaddef defs[] = {exu_int(&iniext),
                         exu_int(&sext),
                         exu_int(&minext),
                         exu_int(&maxext),
                         exu_int(&pctinc),
                         exu_int(&lists, &lists_ind),
                         exu_text(tablespace, sizeof tablespace)};
  const int cursor = exu_run(EXU_S_KEY_INDEX_STORAGE, &bind, 1, defs, std::size(defs));
  const bool found = exu_fetch(cursor);
  exumcf(EXU_S_KEY_INDEX_STORAGE);
  if (!found) return;
  const uint32_t blksz = exuenv.blksz;
  s.add(" USING INDEX STORAGE (INITIAL %" PRIu32 " NEXT %" PRIu32 " MINEXTENTS %" PRId32
        " MAXEXTENTS %" PRId32 " PCTINCREASE %" PRId32 " FREELISTS %" PRId32 " ) TABLESPACE \"%s\"",
        static_cast<uint32_t>(iniext) * blksz, static_cast<uint32_t>(sext) * blksz, minext, maxext,
        pctinc, lists_ind == -1 || lists == 0 ? 1 : lists, exu_quote_name(tablespace).c_str());
}

}  // namespace

void exugco(const exutbd& tabd) {
  for (const exucon& k : read_constraints(tabd)) {
    if (k.type != kCheck && k.type != kPrimaryKey && k.type != kUnique) continue;
    if (k.type == kCheck && notnullcond(tabd, k.cname)) continue;
    exustatement s;
    s.add("\nALTER TABLE \"%s\" ADD ", exu_quote_name(tabd.tname).c_str());
    // A name the database chose is chosen again on import.
    if (lxhsncmp(k.cname.c_str(), "SYS_C", 5, exu_lxhnd(), exu_lxglo()) != 0)
      s.add(" CONSTRAINT \"%s\"", exu_quote_name(k.cname).c_str());
    if (k.type == kCheck) {
      s.add(" CHECK (%s)", exustr(k.condition).c_str());
    } else {
      s.add(k.type == kPrimaryKey ? " PRIMARY KEY" : " UNIQUE");
      exugcl(s, tabd, k);
      exugcs(s, k);
    }
    if (!k.enabled) s.add(" DISABLE");
    s.write();
  }
}
