// Running a statement of the statement table: its cursor comes from the cursor cache, its
// input values are bound by position, its select list is defined as one row of descriptors,
// and its rows are fetched one at a time until the database says there are no more (1403).
// Every failing call is EXP-00008, fatal. The caller releases the statement with exumcf.
#ifndef EXP_EXUQRY_H
#define EXP_EXUQRY_H

#include <cstdint>

#include "tvx72_upi.h"

// Descriptors of the values a statement binds or defines.
// NUL-ended text in `size` bytes (a longer value is cut; `ind` then holds its length).
uaddef exu_text(char* buf, int size, short* ind = nullptr);
// A number as a 32-bit integer.
uaddef exu_int(int32_t* value, short* ind = nullptr);
// A LONG value: up to `size` bytes, its length in `*len`, `*ind` -1 for null, 0 when whole,
// the full length when it was cut.
uaddef exu_long(char* buf, int size, short* ind, unsigned short* len);

// Takes statement `sno`'s cursor, binds `nbinds` values, executes, defines `ndefs` items
// and returns the cursor.
int exu_run(int sno, const uaddef* binds, int nbinds, const uaddef* defs, int ndefs);

// Fetches the next row into the defines: true for a row, false when there are no more.
bool exu_fetch(int cursor);

// The 1-based position of the first item of the row last fetched on `cursor` that was cut
// in its buffer, LONG items aside (those are read in pieces); 0 when none was.
int exu_cut_item(int cursor);

// Reports `object` as not exported because item `item` of its dictionary row was cut:
// EXP-00035, not fatal.
void exu_report_cut(const char* object, int item);

#endif
