// The records of a table, view or cluster being exported: the table record with its
// storage and its column list, as the dictionary look-ups fill them.
#ifndef EXP_EXUTBD_H
#define EXP_EXUTBD_H

#include <cstdint>
#include <string>
#include <vector>

#include "exulst.h"

// Storage of a segment.
struct exustd {
  uint32_t file, block;  // the segment header's file and block
  uint32_t ini, next, maxext, minext, pctinc, lists, groups;
};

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
  char analcls = 0;            // the table's cluster was analysed
  char analtbl = 0;            // the table has statistics
};

// Object kinds of the column reader and of audit options.
inline constexpr int EXU_CLUSTER = 1;
inline constexpr int EXU_TABLE = 2;
inline constexpr int EXU_VIEW = 4;

// Reads the column list of `tabd` (by `tobjid`) into `coldta`: statement 11 for the export
// user's own objects outside a whole-database export, else 10. No column is EXP-00007,
// fatal, except for a view, whose list then stays empty.
void exugcd(exutbd& tabd, int type);

// Frees a column list.
void exufcd(std::vector<exucld>& columns);

// Looks the table `name` of the current owner (`exuenv.curuid`) up: statement 85 for the
// log-on user's own tables, else 12. True when found; `tabd` is filled.
bool exugtb(const char* name, exutbd& tabd);

// Whether table `id` has statistics (statement 107). No row is EXP-00036, not fatal, and
// counts as not analysed.
char exuant(uint32_t id);

// COMMENT ON statements for the object's comment and its columns'.
void exugcm(const exutbd& tabd);

// AUDIT statements for the audit options of `tabd` (`tabtype` EXU_TABLE, EXU_VIEW, 6
// sequence, 7 procedure); `dflt` writes the default options (target DEFAULT).
void exugau(const exutbd& tabd, int tabtype, int dflt);

#endif
