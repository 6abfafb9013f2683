// One table: the TABLE marker, CREATE TABLE with its storage (statements 16, 17 and 108) or
// its cluster (8, 9), the rows, ANALYZE, comments and audit options, under recovery level 1.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exucgn.h"
#include "exucur.h"
#include "exudmr.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exuinc.h"
#include "exuqry.h"
#include "exurcv.h"
#include "exustm.h"
#include "exusts.h"
#include "exutbd.h"

namespace {

constexpr int EXU_NOSTORAGE = 3;
constexpr int EXU_BADTYPE = 18;
constexpr int kTableLine = 214;
// The ceiling of a compressed INITIAL, 2^31 - 2 bytes.
constexpr uint32_t kMostBytes = 2147483646;

// The names of CREATE TABLE by type code.
constexpr struct {
  int type;
  const char* name;
} kTypeNames[] = {{2, "NUMBER"}, {1, "VARCHAR2"}, {12, "DATE"},   {8, "LONG"},     {24, "LONG RAW"},
                  {23, "RAW"},   {69, "ROWID"},   {96, "CHAR"},   {105, "MLSLABEL"}};

// Null for a code outside the table; exu_type_text turns that into an empty text, and exugtc into
// a fatal error.
const char* type_name(int type) {
  for (const auto& t : kTypeNames)
    if (t.type == type) return t.name;
  return nullptr;
}

// Compares the six leading characters, case included: MLOG$_EMP matches, mlog$_emp does not.
// exueot writes no INSERT record or rows for such a table.
bool snapshot_log(const char* name) { return std::strncmp(name, "MLOG$_", 6) == 0; }

}  // namespace

// Turns newlines outside quotes into blanks and keeps those inside a literal or quoted name, where
// they are part of the value. Only the quote character that opened a section closes it, so an
// apostrophe within double quotes changes nothing. A doubled quote closes and reopens at once,
// which leaves the state right.
std::string exustr(std::string str) {
  char quote = '\0';
  for (char& c : str) {
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\n') {
      c = ' ';
    }
  }
  return str;
}

// Builds the type as CREATE TABLE spells it; an empty result means the type code is unknown, and
// exugtc relies on that.
std::string exu_type_text(const exucld& c) {
  char size[48] = "";
  const char* name = type_name(c.coldty);
  if (c.coldty == 2) {
    // For a NUMBER, null precision and null scale are told apart from zero. Precision 10 and scale
    // 2 give NUMBER(10, 2), scale 0 alone NUMBER(*,0), precision 126 alone FLOAT(126), and neither
    // plain NUMBER.
    if (!c.colprcnull && c.colsclnull) name = "FLOAT";
    if (c.colprcnull && !c.colsclnull) {
      std::snprintf(size, sizeof size, "(*,%" PRId32 ")", c.colscale);
    } else if (!c.colprcnull && c.colsclnull) {
      std::snprintf(size, sizeof size, "(%" PRId32 ")", c.colprecision);
    } else if (!c.colprcnull && !c.colsclnull) {
      std::snprintf(size, sizeof size, "(%" PRId32 ", %" PRId32 ")", c.colprecision, c.colscale);
    }
  } else if (c.coldty == 1 || c.coldty == 23 || c.coldty == 96) {
    std::snprintf(size, sizeof size, "(%" PRIu32 ")", c.collen);
  }
  if (name == nullptr) return std::string();
  return std::string(name) + size;
}

// Looks up the segment by `storage.file` and `storage.block`, which the caller must have filled
// in, and replaces the other figures. The dictionary gives extent sizes in blocks; they are stored
// in bytes, so 5 blocks of 2048 become 10240.
void exudst(exustd& storage, bool compress) {
  // The choice of statement depends on `curuid`, so it must already name the owner being exported.
  const bool own = exuenv.mode != 0 && exuenv.curuid == exuenv.userid;
  const int sno = own ? EXU_S_OWN_STORAGE : EXU_S_STORAGE;
  int32_t file = static_cast<int32_t>(storage.file), block = static_cast<int32_t>(storage.block);
  const uaddef binds[] = {exu_int(&file), exu_int(&block)};
  int32_t iniext = 0, sext = 0, minext = 0, maxext = 0, pctinc = 0, blocks = 0, lists = 0;
  int32_t groups = 0, extents = 0;
  short lists_ind = 0, groups_ind = 0;
  const uaddef defs[] = {exu_int(&iniext), exu_int(&sext),   exu_int(&minext),
                         exu_int(&maxext), exu_int(&pctinc), exu_int(&blocks),
                         exu_int(&lists, &lists_ind), exu_int(&groups, &groups_ind),
                         exu_int(&extents)};
  const int cursor = exu_run(sno, binds, std::size(binds), defs, std::size(defs));
  const bool found = exu_fetch(cursor);
  // The cursor is released before the check, so the error path does not leave it in use.
  exumcf(sno);
  if (!found) exuerr(EXU_NOSTORAGE, EXU_FATAL, storage.file, storage.block);

  const uint32_t blksz = exuenv.blksz;
  if (compress) {
    // The block count is compared before multiplying, as the product could wrap in 32 bits. With
    // 2048-byte blocks the limit is 1048575: from there on INITIAL is the ceiling, below it the
    // whole segment's size.
    storage.ini = static_cast<uint32_t>(blocks) >= kMostBytes / blksz
                      ? kMostBytes
                      : static_cast<uint32_t>(blocks) * blksz;
  } else {
    storage.ini = static_cast<uint32_t>(iniext) * blksz;
  }
  storage.next = static_cast<uint32_t>(sext) * blksz;
  // Once an uncompressed segment has two or more extents, NEXT comes from a second query instead
  // of `sext`: a length of 10 blocks of 2048 gives 20480. A missing row is as fatal as in the
  // first query.
  if (!compress && extents >= 2) {
    int32_t length = 0;
    const uaddef def = exu_int(&length);
    const int again = exu_run(EXU_S_SEGMENT_LENGTH, binds, std::size(binds), &def, 1);
    const bool got = exu_fetch(again);
    exumcf(EXU_S_SEGMENT_LENGTH);
    if (!got) exuerr(EXU_NOSTORAGE, EXU_FATAL, storage.file, storage.block);
    storage.next = blksz * static_cast<uint32_t>(length);
  }
  storage.minext = static_cast<uint32_t>(minext);
  storage.maxext = static_cast<uint32_t>(maxext);
  storage.pctinc = static_cast<uint32_t>(pctinc);
  // Null and 0 both become 1, so the STORAGE clause never carries a zero count.
  storage.lists = lists_ind == -1 || lists == 0 ? 1 : static_cast<uint32_t>(lists);
  storage.groups = groups_ind == -1 || groups == 0 ? 1 : static_cast<uint32_t>(groups);
}

// The cluster record of a clustered table: the cluster's name and the table's key columns.
void exucci(exutbd& tabd) {
  const bool own = exuenv.mode != 0 && exuenv.curuid == exuenv.userid;
  const int sno = own ? EXU_S_OWN_TABLE_CLUSTER : EXU_S_TABLE_CLUSTER;
  int32_t objid = static_cast<int32_t>(tabd.tobjid);
  const uaddef bind = exu_int(&objid);
  char cluster[EXU_NAMESZ], column[EXU_NAMESZ];
  const uaddef defs[] = {exu_text(cluster, sizeof cluster), exu_text(column, sizeof column)};
  const int cursor = exu_run(sno, &bind, 1, defs, std::size(defs));
  // The list is rebuilt from the rows, so reading the same record again does not double the
  // columns.
  tabd.clcols.clear();
  int cut = 0;
  while (exu_fetch(cursor)) {
    if (cut == 0) cut = exu_cut_item(cursor);
    // Each row repeats the cluster name beside one key column; the columns keep the order of the
    // rows, which is the order in the CLUSTER clause.
    tabd.clname = cluster;
    tabd.clcols.push_back(column);
  }
  exumcf(sno);
  if (cut != 0)
    exuerr(EXU_CUTVALUE, EXU_FATAL, (std::string(tabd.towner) + "." + tabd.tname).c_str(), cut);
}

// Writes the CREATE statement for a table or a cluster from a record that is already complete:
// columns and storage must be loaded, and for a clustered table the cluster name and key columns
// too. exugct and exuec1 see to that.
void exugtc(const exutbd& tabd, int tabtyp) {
  // Every type is checked before anything is written.
  for (const exucld& c : tabd.coldta) {
    if (exu_type_text(c).empty())
      exuerr(EXU_BADTYPE, EXU_FATAL, c.coldty, c.colnam.c_str(), tabd.towner, tabd.tname);
  }
  exuinb(tabd.townerid, tabd.towner, tabd.tname, tabtyp == EXU_TABLE ? "TABLE" : "CLUSTER",
         tabtyp == EXU_TABLE ? EXU_CODE_TABLE : EXU_CODE_CLUSTER);
  exustatement s;
  s.add("\nCREATE %s \"%s\" (", tabtyp == EXU_TABLE ? "TABLE" : "CLUSTER",
        exu_quote_name(tabd.tname).c_str());
  bool first = true;
  for (const exucld& c : tabd.coldta) {
    s.add(first ? "\"%s\" " : ", \"%s\" ", exu_quote_name(c.colnam).c_str());
    first = false;
    s.add("%s", exu_type_text(c).c_str());
    // The columns of a cluster end with name and type; defaults and NOT NULL belong to tables.
    if (tabtyp != EXU_TABLE) continue;
    if (!c.coldflt.empty()) s.add(" DEFAULT %s", exustr(c.coldflt).c_str());
    // A set `colnull` means the column is NOT NULL. With a constraint name and `colenabl` off the
    // column reads "ID" NUMBER CONSTRAINT "C1" NOT NULL DISABLE.
    if (c.colnull) {
      if (!c.colcon.empty()) s.add(" CONSTRAINT \"%s\"", exu_quote_name(c.colcon).c_str());
      s.add(" NOT NULL");
      if (!c.colenabl) s.add(" DISABLE");
    }
  }
  s.add(") ");
  if (tabtyp == EXU_CLUSTER && tabd.tsize > 0) s.add(" SIZE %" PRIu32, tabd.tsize);
  // A clustered table takes its storage from its cluster: its CREATE ends here.
  if (tabtyp == EXU_TABLE && tabd.cluster != 0) {
    s.add(" CLUSTER \"%s\" (", exu_quote_name(tabd.clname).c_str());
    for (size_t i = 0; i < tabd.clcols.size(); ++i)
      s.add(i == 0 ? "\"%s\"" : ", \"%s\"", exu_quote_name(tabd.clcols[i]).c_str());
    s.add(")");
    s.write();
    return;
  }
  if (tabd.initrans != 0 && tabd.maxtrans != 0) {
    s.add(" PCTFREE %d", tabd.pctfree);
    s.add(" PCTUSED %d", tabd.pctused);
    s.add(" INITRANS %d", tabd.initrans);
    s.add(" MAXTRANS %d", tabd.maxtrans);
  }
  // `cache` holds two things: the low 16 bits are the instance count, and a value above 65535
  // means CACHE. So 65538 gives INSTANCES 2 and CACHE, 65537 gives INSTANCES DEFAULT and CACHE.
  const unsigned long instances = static_cast<unsigned long>(tabd.cache) & 0xFFFF;
  // For degree and instances alike, 1 stands for DEFAULT and 0 leaves the keyword out. Degree 4
  // with no instances gives PARALLEL ( DEGREE 4).
  if (tabd.parallel != 0 || instances != 0) {
    s.add(" PARALLEL (");
    if (tabd.parallel >= 2) s.add(" DEGREE %d", tabd.parallel);
    if (tabd.parallel == 1) s.add(" DEGREE DEFAULT");
    if (instances > 1) s.add(" INSTANCES %lu", instances);
    if (instances == 1) s.add(" INSTANCES DEFAULT");
    s.add(")");
  }
  if (tabd.cache > 65535) s.add(" CACHE");
  if (tabtyp == EXU_CLUSTER && tabd.hashkeys != 0) {
    if (tabd.function == 2) {
      s.add(" HASH IS %s", exustr(tabd.functxt).c_str());
    } else if (!tabd.coldta.empty()) {
      s.add(" HASH IS \"%s\"", exu_quote_name(tabd.coldta.front().colnam).c_str());
    }
    s.add(" HASHKEYS %" PRIu32, tabd.hashkeys);
  }
  const exustd& st = tabd.tstd;
  s.add(" STORAGE(INITIAL %" PRIu32 " NEXT %" PRIu32 " MINEXTENTS %" PRIu32 " MAXEXTENTS %" PRIu32
        " PCTINCREASE %" PRIu32 " FREELISTS %" PRIu32 " FREELIST GROUPS %" PRIu32
        ") TABLESPACE \"%s\"",
        st.ini, st.next, st.minext, st.maxext, st.pctinc, st.lists, st.groups,
        exu_quote_name(tabd.tspace).c_str());
  s.write();
}

// The storage and cluster names must be read before exugtc, which only formats what the record
// holds.
void exugct(exutbd& tabd) {
  exuput("\nTABLE \"%s\"", exu_quote_name(tabd.tname).c_str());
  exudst(tabd.tstd, exuenv.cmptab != 0);
  if (tabd.cluster != 0) exucci(tabd);
  exugtc(tabd, EXU_TABLE);
}

// The object name is written without its owner, hence the CONNECT first. Callers test `analmod`
// beforehand, since with 0 the statement would end without COMPUTE or ESTIMATE.
void exuazo(const char* objname, int objtype, const char* owner) {
  exucgn(owner);
  exuput("\nANALYZE ");
  exuput("%s", objtype == 1 ? " INDEX " : objtype == 2 ? " TABLE " : " CLUSTER ");
  exuput("\"%s\" ", exu_quote_name(objname).c_str());
  if (exuenv.analmod == 1) exuput(" COMPUTE STATISTICS ");
  if (exuenv.analmod == 2) exuput(" ESTIMATE STATISTICS ");
}

// Takes one table from its columns to its audit options. A throw inside the lambda skips the
// remaining steps of this table, while the code after it still runs.
void exueot(exutbd& tabd, const char* uname) {
  exu_summary(kTableLine, tabd.tname);
  // Declared outside the lambda so that the result of exudmr is still there after recovery; it
  // stays true when no rows are exported.
  bool rows_whole = true;
  exu_recover([&] {
    if (!exugcd(tabd, EXU_TABLE)) throw exuunwind{EXU_CUTVALUE};
    exugct(tabd);
    if (exuenv.procopt) exupre(tabd);
    if (!exuenv.dodict && !snapshot_log(tabd.tname)) {
      exugis(tabd);
      rows_whole = exudmr(uname, tabd);
    }
    // Constraints, grants and indexes come after the rows, so the rows are loaded into a bare
    // table.
    if (exuenv.dotblcon) exugco(tabd);
    if (exuenv.dogrants) {
      exuego(tabd, exuenv.mode == 0);
      exuecg(tabd, exuenv.mode == 0);
    }
    if (exuenv.doindexes) exueix(tabd);
    // In a whole-database export the grants and indexes may have connected grantors and index
    // owners, so the table owner is connected again for what follows.
    if (exuenv.mode == 0) exucgn(tabd.towner);
    if (exuenv.analmod != 0 && !tabd.analcls && tabd.analtbl) exuazo(tabd.tname, 2, uname);
    exugcm(tabd);
    exugau(tabd, EXU_TABLE, 0);
    if (exuenv.incexp && exuenv.incmode != 1) exuirf(tabd.tobjid);
  });
  // Rows that ended early were reported: they must not read as a complete table.
  if (!rows_whole) exuenv.error = EXU_DBERROR;
  // Runs whether or not the table was abandoned, so columns loaded before a throw are released
  // too.
  exufcd(tabd.coldta);
}
