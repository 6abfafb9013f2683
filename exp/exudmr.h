// The rows of a table in the dump: the INSERT record with the column descriptors, then every
// row as length-prefixed values fetched in arrays on the row cursor, then the end of rows.
//
// The fetch is planned within the buffer budget `exuenv.arraysz`: a table without LONG
// columns fetches as many rows at once as fit the budget; a LONG or LONG RAW column makes
// it one row a fetch, the LONG buffer gets what the budget leaves (255 to 65525 bytes) and
// a longer value is read in pieces.
#ifndef EXP_EXUDMR_H
#define EXP_EXUDMR_H

#include <cstdint>
#include <vector>

#include "exutbd.h"
#include "tvx72_upi.h"

// The fetch buffer of one column.
struct exubfd {
  int btype;               // external type asked for: text for ROWID and labels, else its own
  unsigned char* storge;   // `bsize` bytes per row, `rowbfs` rows
  uint16_t bsize;          // width of one value
  int16_t* bindic;         // per row: 0 whole, -1 null, -2 cut LONG of unknown length, else
                           // the full length of a cut value
  uint16_t* flen;          // per row: the bytes returned
};

// The plan of the table whose rows are being exported.
struct exurowplan {
  uint32_t rowbfs = 0;      // rows per fetch
  uint32_t rowcnt = 0;      // rows fetched so far (the status block's count)
  std::vector<int> la;      // indexes of the LONG columns in the column list
};
extern exurowplan exurow;

inline constexpr uint32_t EXU_MAXROWBFS = 32767;
inline constexpr uint32_t EXU_LONGMIN = 255;     // a LONG buffer is raised to this...
inline constexpr uint32_t EXU_LONGMAX = 65525;   // ...or lowered to this

// Plans the fetch of `coldta` and allocates each column's descriptor and buffers
// (exualc: no memory is EXP-00020, fatal). Returns the number of columns.
int alcbuf(std::vector<exucld>& coldta);

// Frees what alcbuf allocated; safe on columns without buffers.
void frebuf(std::vector<exucld>& coldta);

// Hands the define array of the first `size` columns to the client for `cursor` and returns
// it (a block of exualc; the caller frees it with morvo_free). Null when the client refused
// the defines (nothing is reported: the caller ends the rows first).
uaddef* exudfn(int cursor, std::vector<exucld>& coldta, int size);

// Writes the rows of the last fetch: those the status block counts beyond `exurow.rowcnt`,
// each at its index within the batch. `rownum` counts the rows written. A value cut in a
// non-LONG buffer is EXP-00015, EXP-00001 and EXP-00034 (fatal); a failed LONG piece read
// EXP-00008 then EXP-00002 (fatal).
void dmpdta(const exutbd& tabd, int cursor, uint32_t& rownum);

// The INSERT record and the column descriptors of `tabd`.
void exugis(const exutbd& tabd);

// Exports the rows of `tabd` (owner `uname`) and writes the end of rows, also when the
// rows end early. False when a fetch failed with 1555 (snapshot too old) outside a
// consistent export: reported (EXP-00014, EXP-00008), not fatal, the rows written so far
// stay. Any other failed fetch is fatal. A snapshot log gets no rows (message 234).
bool exudmr(const char* uname, exutbd& tabd);

// Progress dots: with `exuenv.feedback` n > 0, one "." per n rows of `nrows` not yet shown,
// "\n" before every 75th dot of a line. `reset` starts a new count.
void exufbk(uint32_t nrows, bool reset);

#endif
