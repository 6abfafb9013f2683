// The records of a table, view or cluster being exported: the table record with its
// storage and its column list, as the dictionary look-ups fill them.
#ifndef EXP_EXUTBD_H
#define EXP_EXUTBD_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "exulst.h"
#include "exusel.h"

// Storage of a segment.
struct exustd {
  uint32_t file, block;  // the segment header's file and block
  uint32_t ini, next, maxext, minext, pctinc, lists, groups;
};

struct exubfd;

// One column, in column-id order.
struct exucld {
  std::string colnam;
  int coldty = 0;       // type code (ROWID 69, LONG RAW 24)
  uint32_t collen = 0;  // declared length
  int32_t colscale = 0;
  int32_t colprecision = 0;
  char colprcnull = 0;  // 1: precision is null
  char colsclnull = 0;  // 1: scale is null
  char colnull = 0;     // a NOT NULL constraint exists
  std::string colcon;   // its name
  char colenabl = 0;    // it is enabled
  uint32_t colid = 0;
  std::string colcmnt;  // comment
  std::string coldflt;  // default text
  exubfd* bdesc = nullptr;  // its fetch buffer while the rows are exported (exudmr.h)
};

// A table (or view). Every field the look-up does not fill is 0 or empty.
struct exutbd {
  uint32_t tobjid = 0;
  char tname[EXU_NAMESZ] = "";
  char towner[EXU_NAMESZ] = "";
  uint32_t townerid = 0;
  char tspace[EXU_NAMESZ] = "";
  exustd tstd{};
  int initrans = 0, maxtrans = 0, pctfree = 0, pctused = 0, parallel = 0;
  long cache = 0;              // low 16 bits: instances; above: the cache flag
  std::vector<exucld> coldta;  // the column list (exugcd)
  char tabaudt[33] = "";       // audit options, 13 pairs of characters
  std::string tabcmnt;         // comment
  int cluster = 0;             // nonzero: the table is in a cluster
  std::string clname;                 // its cluster, and the table's columns that hold the
  std::vector<std::string> clcols;    // cluster's key, in key order (read with CREATE TABLE)
  uint32_t tsize = 0;                 // a cluster's SIZE (0: none)
  uint32_t hashkeys = 0;              // a hash cluster's HASHKEYS (0: an indexed cluster)
  int function = 0;                   // its hash kind: 0 the first key column, 2 functxt
  std::string functxt;                // the expression of HASH IS
  char analcls = 0;            // the table's cluster was analysed
  char analtbl = 0;            // the table has statistics
};

// Object kinds of the column reader and of audit options; the column reader reads an
// index's columns for EXU_INDEXCOLS.
inline constexpr int EXU_INDEXCOLS = 1;
inline constexpr int EXU_TABLE = 2;
inline constexpr int EXU_CLUSTER = 3;
inline constexpr int EXU_VIEW = 4;

// Reads the column list of `tabd` (by `tobjid`) into `coldta`: statement 11 for the export
// user's own objects outside a whole-database export, else 10. No column is EXP-00007,
// fatal, except for a view, whose list then stays empty. A dictionary value cut in its
// buffer is EXP-00035 naming the object (not fatal); the list is then incomplete and false
// is returned.
bool exugcd(exutbd& tabd, int type);

// The writers the command-line tool switches on (exugco.cpp, exuego.cpp, exueix.cpp):
// ALTER TABLE ADD for the table's CHECK, PRIMARY KEY and UNIQUE constraints (a CHECK that
// only states a column's NOT NULL aside, as CREATE TABLE holds it), the key's columns and
// its index storage; GRANT for each object grant and, by exuecg, for each grant on one of
// its columns (`full`: a whole-database export, which CONNECTs each grantor); CREATE INDEX
// for each index that no constraint makes, with its columns and storage, and ANALYZE when
// it has statistics. Each reads its rows by the table's id and the export user's own views
// outside a whole-database export.
void exugco(const exutbd& tabd);
void exuego(const exutbd& tabd, bool full);
void exuecg(const exutbd& tabd, bool full);
void exueix(const exutbd& tabd);

// The pre-table statements of the database's export extension (block 123): each non-empty
// result as "\nEXECUTE <statement>", after a CONNECT of the owner in a whole-database
// export or when the owner is not the export user.
void exupre(const exutbd& tabd);

// Frees a column list.
void exufcd(std::vector<exucld>& columns);

// Looks the table `name` of the current owner (`exuenv.curuid`) up: statement 85 for the
// log-on user's own tables, else 12. True when found; `tabd` is filled.
bool exugtb(const char* name, exutbd& tabd);

// Calls `proc` for each table of the selection's statement (the select list of statement
// 12), once all rows are read. A row with a value cut in its buffer is EXP-00035 and skipped.
void exu_each_table(const exusel& sel, const std::function<void(exutbd&)>& proc);

// Whether table `id` has statistics (statement 107). No row is EXP-00036, not fatal, and
// counts as not analysed.
char exuant(uint32_t id);

// Exports one table of owner `uname` under its own recovery level: the TABLE marker, CREATE
// TABLE with its storage, the pre-table extension (`procopt`), the rows (unless `dodict`;
// never for a snapshot log), its constraints, grants and indexes when `dotblcon`,
// `dogrants` and `doindexes` ask for them, ANALYZE when it has statistics, comments and
// audit options. A fatal report abandons only this table
// (what was written stays, the next table follows) and leaves its number as the last
// message; a write failure ends the export. Rows cut short by a failed fetch count as a
// failure too. Frees the column list.
void exueot(exutbd& tabd, const char* uname);

// The TABLE marker, the storage (exudst) and CREATE TABLE (exugtc) of `tabd`.
void exugct(exutbd& tabd);

// Reads the storage of the segment at (`storage.file`, `storage.block`): statement 17 for the
// export user's own objects outside a whole-database export, else 16. No row is EXP-00003,
// fatal. With `compress` the initial extent holds every block of the segment.
void exudst(exustd& storage, bool compress);

// CREATE TABLE (`tabtyp` EXU_TABLE) with its columns, their defaults and NOT NULL
// constraints, the space clauses and the storage of `tabd.tstd`, or with the cluster of a
// clustered table and no more; CREATE CLUSTER (EXU_CLUSTER) with its key columns, SIZE, the
// space clauses, HASH IS and HASHKEYS of a hash cluster, and the storage. The statement is built
// whole before a byte is written: a column of a type the dump has no name for is EXP-00018,
// fatal, and a piece longer than the statement buffer EXP-00040, fatal, and either leaves
// nothing of the statement in the dump.
void exugtc(const exutbd& tabd, int tabtyp);

// The CREATE type of a column: its name and size ("NUMBER(10, 2)", "FLOAT(126)",
// "VARCHAR2(14)"); empty for a type without a name in the dump.
std::string exu_type_text(const exucld& column);

// ANALYZE of an object (`objtype` 1 index, 2 table, 3 cluster) of `owner`, with the
// statistics mode `exuenv.analmod` (1 compute, 2 estimate).
void exuazo(const char* objname, int objtype, const char* owner);

// Each newline of `str` outside single or double quotes becomes a blank.
std::string exustr(std::string str);

// COMMENT ON statements for the object's comment and its columns'.
void exugcm(const exutbd& tabd);

// AUDIT statements for the audit options of `tabd` (`tabtype` EXU_TABLE, EXU_VIEW, 6
// sequence, 7 procedure); `dflt` writes the default options (target DEFAULT).
void exugau(const exutbd& tabd, int tabtype, int dflt);

#endif
