// odx: TOLMIC's older date routines, kept inside the library (no export reaches them). They
// work on VENNIK's three date forms and calendar (ldx.h) and share VENNIK's routines where
// the two generations agree; they differ in a smaller set of format elements, language data
// from TOLMIC's tables (lnl.h), whose character classes also read date text, the process
// locale's classes for format text, and a few routines of their own: time-zone shift,
// external to internal date, interval helpers and Gregorian day numbers.
//
// Errors: every routine that can fail calls the context's callback with an ODXE_... (or an
// LDXE_... of ldx.h) number. The callback is expected not to return; when it does, the
// routine throws odxunwound, so no routine ever goes on after an error. Outputs then hold
// what was written before the error.
//
// A context is used by one thread at a time; it must stay where odxini put it.
#ifndef TOLMIC_ODX_H
#define TOLMIC_ODX_H

#include <cstddef>
#include <cstdint>

#include "ldx.h"
#include "lnl.h"

// ---- Context ----
struct odxctx;
using odxerrcb = void (*)(odxctx* ctx, int32_t error);

struct odxctx {
  unsigned char odxpad;  // the scanner's fill mode while a format compiles: 0x10 or 0
  const lnlhdl* odxhdl;  // the language, territory and character set
  odxerrcb odxcb;
  void* odxcbarg;   // kept for the callback
  ldxctx odxvctx;   // VENNIK's context, for the routines both generations share
  int32_t odxverr;  // the error VENNIK's routine reported during the current call
};

// Thrown when an error callback returned.
struct odxunwound {
  int32_t error;
};

// Fills the context. REQUIRES: hdl is not null.
void odxini(odxctx* ctx, const lnlhdl* hdl, odxerrcb cb, void* cbarg);

// ---- Error numbers beyond ldx.h's ----
#define ODXE_DIGIT 1859  // a digit where a name was expected
#define ODXE_DTS 1419    // internal: date to text
#define ODXE_STD 1420    // internal: text to date
#define ODXE_ROUND 1421  // internal: round and truncate

// ---- Calendar (VENNIK's) ----
// 1 for a leap year of the calendar of ldx.h, else 0.
int odxleap(int32_t year);
int32_t odxctj(odxctx* ctx, int32_t year, int32_t month, int32_t day);
int32_t odxjtc(odxctx* ctx, int32_t j, int16_t* year, int8_t* month, int8_t* day);  // 1854
int32_t odxdyc(odxctx* ctx, int32_t year, int32_t n, int8_t* month, int8_t* day);   // 1848
int32_t odxdtd(odxctx* ctx, const ldxdate* date, ldxjulian* out);
void odxite(odxctx* ctx, const ldxdate* date, ldxextdate* out);
// External to internal: year (byte0 - 100) * 100 + byte1 - 100, month and day copied, hour,
// minute and second each less 1; the spare byte is not written.
void odxeti(odxctx* ctx, const ldxextdate* in, ldxdate* out);
// Seconds since midnight (0 .. 86,399) into hour, minute and second.
void odxsps(int32_t seconds, int8_t* hour, int8_t* minute, int8_t* second);

// ---- Arithmetic ----
// The out date may be the input date in each of these.
// Adds n months (no year range check); the day as in ldxadm.
void odxadm(odxctx* ctx, ldxdate* out, const ldxdate* date, int32_t months);
// Adds {days, seconds}; a day number below 1 raises 1854, no year range check.
void odxads(odxctx* ctx, ldxdate* out, const ldxdate* date, const ldxjulian* interval);
// The date of `source` zone shown in the `target` zone (indices into odxtzn).
void odxtzs(odxctx* ctx, ldxdate* out, int32_t target, const ldxdate* date, int32_t source);
void odxldd(odxctx* ctx, ldxdate* out, const ldxdate* date);
// The first day 1 to 7 days after the date with weekday w (odxdow's count).
void odxnxd(odxctx* ctx, ldxdate* out, const ldxdate* date, int32_t weekday);
// Weekday 1..7 of day number j, 1 = the territory's first day of the week (item 57).
int32_t odxdow(odxctx* ctx, int32_t j);
// A weekday from a number (mode 2: the number at arg in oar.h's passing form, 1 to 7, else
// 1846) or from an abbreviated day name (len bytes at arg), counted like odxdow.
int32_t odxdyn(odxctx* ctx, const void* arg, uint32_t len, int mode);
int32_t odxisw(odxctx* ctx, const ldxdate* date);  // ISO week; the date is not changed
// Day number plus seconds / 86,400, and months between a and b, as numbers by the older
// number routines (22-byte buffer, no length byte); each returns the length.
uint32_t odxdyf(odxctx* ctx, const ldxjulian* in, unsigned char* out);
// A number of days (oar.h's passing form) to {days, seconds}: the integer part, and the
// fraction times 86,400 rounded half away from zero.
void odxftd(odxctx* ctx, const unsigned char* num, uint32_t len, ldxjulian* out);
uint32_t odxsbm(odxctx* ctx, unsigned char* out, const ldxdate* a, const ldxdate* b);
// Intervals: {-days, -seconds} and {days a - days b, seconds a - seconds b}.
ldxjulian odxineg(const ldxjulian& a);
ldxjulian odxidif(const ldxjulian& a, const ldxjulian& b);
// Gregorian day number of a date (Gregorian rule for every year).
int32_t odxgdn(int32_t day, int32_t month, int32_t year);
// Its inverse for day numbers from 2,299,161 on: returns 1; 0 (nothing written) below.
int odxgdt(int32_t j, int32_t* day, int32_t* month, int32_t* year);

// ---- Time zones ----
struct odxtzone {
  char odxtzname[4];
  int16_t odxtzmin;  // minutes from Greenwich, west negative
};
extern const odxtzone odxtzn[18];
// Index of the zone whose name begins the text (len bytes), without regard to case; 1857.
int32_t odxgtz(odxctx* ctx, const char* name, uint32_t len);

// ---- Compiled formats ----
// An element is {code, flags} with the flag bits of ldx.h (LDXF_...); a literal of n bytes
// (1 .. 220) is {35 + n, bytes}; the end is {0, flags}.
enum odxelem {
  ODX_END = 0,
  ODX_CC,
  ODX_SCC,
  ODX_Y,
  ODX_YY,
  ODX_YYY,
  ODX_YYYY,
  ODX_YCYYY,
  ODX_SYYYY,
  ODX_SYCYYY,
  ODX_YEAR,
  ODX_SYEAR,
  ODX_Q,
  ODX_MM,
  ODX_WW,
  ODX_W,
  ODX_D,
  ODX_DD,
  ODX_DDD,
  ODX_HH24,
  ODX_HH,
  ODX_MI,
  ODX_SS,
  ODX_SSSSS,
  ODX_J,
  ODX_MONTH,
  ODX_MON,
  ODX_DAY,
  ODX_DY,
  ODX_AM,
  ODX_AMDOT,
  ODX_AD,
  ODX_ADDOT,
  ODX_STD,
  ODX_FM,
  ODX_LITERAL = 35
};
#define ODX_MAXLIT 220

// A keyword of a search table; a null name ends a table.
struct odxkeyword {
  const char* odxkname;
  int32_t odxkval;
};
// What an element is: error number, range, flags as ldxfcdesc (LDXD_...). Indexed by code.
extern const ldxfcdesc odxfcd[ODX_FM + 1];
extern const odxkeyword odxkeys[];  // the element keywords, sorted
// DD-MON-YY compiled: the format of a conversion that gets none.
extern const unsigned char odxdfmt[12];

// The longest keyword of the table that begins the text (lowered through the locale; the
// text ends at len or at a "|"); with `three`, three matched characters count as a full
// match. *matched receives the characters matched. Null when none.
const odxkeyword* odxmfn(const unsigned char* text, uint32_t len, const odxkeyword* table,
                         int three, uint32_t* matched);
// Scans one item: as ldxsnf, with the locale's character classes; returns 0 at the end,
// ODX_LITERAL for a literal, else the element code. 1800 for a literal above 220 bytes,
// 1801 when the output is full, 1821 for an unknown element.
int odxsnf(odxctx* ctx, const unsigned char** text, uint32_t* remain, unsigned char** out,
           uint32_t* space);
// Compiles an output format / an input format (1810 duplicate, 1820 not in input, 1811 ..
// 1819 exclusion groups); returns the bytes written, the end item included.
uint32_t odxsto(odxctx* ctx, const unsigned char* text, uint32_t len, unsigned char* out,
                uint32_t size);
uint32_t odxsti(odxctx* ctx, const unsigned char* text, uint32_t len, unsigned char* out,
                uint32_t size);
// The element code of a ROUND or TRUNC precision text (1898, 1899).
int32_t odxgpc(odxctx* ctx, const unsigned char* text, uint32_t len);
// Rounds / truncates a date to an element's unit (1421 for a code without one).
void odxrnd(odxctx* ctx, ldxdate* out, const ldxdate* date, int32_t code);
void odxtrn(odxctx* ctx, ldxdate* out, const ldxdate* date, int32_t code);

// ---- Conversions ----
// Writes the date under fmt (null: odxdfmt) into out of size bytes, without a NUL; returns
// the bytes written. 1801 when the text does not fit.
uint32_t odxdts(odxctx* ctx, char* out, uint32_t size, const ldxdate* date,
                const unsigned char* fmt);
// Reads one format item at *fmtpos against the text at *text (before end); both advance.
// Returns the element code with its value in *value (may be null), or 0 for a literal.
int odxpv(odxctx* ctx, const char** text, const char* end, const unsigned char** fmtpos,
          int32_t* value);
// Reads a date from len bytes of text under an input format (null: odxdfmt), taking what
// the format does not give from deflt (its year and month, day 1, midnight).
void odxstd(odxctx* ctx, ldxdate* out, const ldxdate* deflt, const char* text, uint32_t len,
            const unsigned char* fmt);

#endif
