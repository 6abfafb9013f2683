/*
 * ldx: VENNIK's dates. Three forms of a date, the calendar behind them, the date context,
 * compiled format models, date to text, text to date and calendar arithmetic.
 *
 * The calendar is Julian up to 4 October 1582 and Gregorian from 15 October 1582 on; the
 * days between do not exist. Day 1 is 1 January -4712, 31 December 9999 (day 5,373,484) the
 * last valid day. The count runs through a year 0 (a leap year) that no valid date holds.
 *
 * Errors: every routine but ldxcmp and ldxchk takes the context first and reports each error
 * by calling the context's callback with an LDXE_... number. The callback is expected not to
 * return (it unwinds to the caller's recovery point: a C++ exception or a longjmp over the
 * caller's own frames). When it returns all the same, the routine returns at once; its
 * outputs then hold whatever was written before the error. Every routine that writes text
 * takes the size of its buffer and never writes past it.
 *
 * A context is used by one thread at a time; the exported tables are read-only.
 */
#ifndef VENNIK_LDX_H
#define VENNIK_LDX_H

#include <stddef.h>
#include <stdint.h>

#include "pelin.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* ---- The three forms ---- */

/* The internal date, 8 bytes. */
typedef struct ldxdate {
  int16_t ldxyear;   /* -4712 .. 9999, negative before Christ; 0 is no valid year */
  int8_t ldxmonth;   /* 1 .. 12 */
  int8_t ldxday;     /* 1 .. the month's length */
  int8_t ldxhour;    /* 0 .. 23 */
  int8_t ldxminute;  /* 0 .. 59 */
  int8_t ldxsecond;  /* 0 .. 59 */
  uint8_t ldxspare;  /* not read; copied with a whole date */
} ldxdate;

/* The external date of the database, 7 bytes; a storage format that cannot change:
 * century + 100, year of the century + 100 (for a negative year: the year / 100 truncated
 * + 100, then 100 - |year| mod 100), month, day, hour + 1, minute + 1, second + 1. A zero
 * byte in positions 2 to 6 marks a missing field. */
typedef struct ldxextdate {
  unsigned char ldxext[7];
} ldxextdate;

/* The julian form: day number 1 .. 5,373,484 and seconds since midnight. The same pair,
 * signed and unbounded, is the interval {days, seconds} of ldxads. */
typedef struct ldxjulian {
  int32_t ldxjday;
  int32_t ldxjsec;
} ldxjulian;

/* ---- Compiled format models ----
 * A byte string of items: an element {code 1 .. 44, flags}; a literal {45 + n, n bytes},
 * n <= 210; the end {0, flags}. Compiled formats are stored by callers and cannot change. */
typedef unsigned char ldxfmt;

/* Element codes. */
enum ldxelem {
  LDX_END = 0, LDX_CC, LDX_SCC, LDX_I, LDX_Y, LDX_IY, LDX_YY, LDX_IYY, LDX_YYY, LDX_IYYY,
  LDX_YYYY, LDX_YCYYY, LDX_SYYYY, LDX_SYCYYY, LDX_YEAR, LDX_SYEAR, LDX_Q, LDX_MM, LDX_IW,
  LDX_WW, LDX_W, LDX_D, LDX_DD, LDX_DDD, LDX_HH24, LDX_HH, LDX_MI, LDX_SS, LDX_SSSSS, LDX_J,
  LDX_MONTH, LDX_MON, LDX_DAY, LDX_DY, LDX_AM, LDX_AMDOT, LDX_AD, LDX_ADDOT, LDX_RM, LDX_FM,
  LDX_RR, LDX_RRRR, LDX_FX, LDX_E, LDX_EE,
  LDX_LITERAL = 45 /* a literal's count byte is LDX_LITERAL + its length */
};

/* Flag bits of an element. */
#define LDXF_TH 0x01    /* ordinal suffix */
#define LDXF_SP 0x02    /* spelled */
#define LDXF_INIT 0x04  /* initial capital */
#define LDXF_CAPS 0x08  /* all capitals */
#define LDXF_PAD 0x10   /* padded (fill mode off) */

#define LDX_MAXLIT 210  /* longest literal, in bytes */
#define LDX_DFMTSZ 48   /* room of the context's compiled default format */

/* ---- Error numbers ---- */
#define LDXE_INTERNAL 600
#define LDXE_LITLONG 1800
#define LDXE_FULL 1801
#define LDXE_TWICE 1810
#define LDXE_NOINPUT 1820
#define LDXE_BADELEM 1821
#define LDXE_LEFTOVER 1830
#define LDXE_JYEAR 1831
#define LDXE_JDDD 1832
#define LDXE_MONTHDIFF 1833
#define LDXE_DAYDIFF 1834
#define LDXE_WDAYDIFF 1835
#define LDXE_SHOUR 1836
#define LDXE_SMINUTE 1837
#define LDXE_SSECOND 1838
#define LDXE_MDAY 1839
#define LDXE_SHORT 1840
#define LDXE_YEAR 1841
#define LDXE_MONTH 1843
#define LDXE_WDAY 1846
#define LDXE_YDAY 1848
#define LDXE_JDAY 1854
#define LDXE_ZONE 1857
#define LDXE_NAME 1858
#define LDXE_LITERAL 1861
#define LDXE_FXWIDTH 1862
#define LDXE_PRECMANY 1898
#define LDXE_PRECBAD 1899

/* ---- The date context ---- */
struct ldxctx;
typedef void (*ldxerrcb)(struct ldxctx* ctx, int32_t error);

typedef struct ldxctx {
  unsigned char ldxpad;            /* scanner's fill mode while a format compiles: 0x10 or 0 */
  lxhnd* ldxhnd;                   /* the PELIN language handle, or null */
  ldxerrcb ldxcb;                  /* error callback */
  void* ldxcbarg;                  /* the callback's argument, kept for it */
  ldxfmt ldxdfmt[LDX_DFMTSZ];      /* the compiled default date format (item 76) */
  union {
    lxglo ldxglo;                  /* PELIN work area, bound while an environment is open */
    unsigned char ldxgloblk[LXGLO_SIZE];
  } ldxwork;
  unsigned char ldxfx;             /* exact-match mode of the conversion under way */
  ldxdate ldxfixed;                /* fixed current date; year 0: none */
  lxldhdl* ldxenv;                 /* the PELIN environment, non-null while one is open */
  /* Memory of the environment's loading handle, so that opening one allocates nothing. */
  alignas(8) unsigned char ldxenvmem[64];
} ldxctx;

/* ---- Exported data ---- */
extern const int32_t ldxdom[14];        /* days before month m in a common year, m 1..13 */
extern const unsigned char ldxsid[];    /* 86,400 as a number behind its length byte */

/* ---- Context ---- */
/* Zeroes the context, stores callback and argument and, with a handle, compiles the
 * handle's default date format (item 76) into ldxdfmt (600 when it has none). */
void ldxini(ldxctx* ctx, lxhnd* hnd, ldxerrcb cb, void* cbarg);
/* Switches to `hnd`; recompiles the default format when the handle differs from the current
 * one or has LXHF_DATEFMT set, which it then clears. */
void ldxsen(ldxctx* ctx, lxhnd* hnd);
/* Pins the current date to *date, or releases it with null. */
void ldxfxd(ldxctx* ctx, const ldxdate* date);

/* ---- Validation and comparison ---- */
/* ldxchk forms and bits of its mask (0: valid); never raises an error. */
#define LDX_FORM_DATE 0
#define LDX_FORM_JULIAN 1
#define LDX_FORM_EXT 2
#define LDXC_DAY 0x01
#define LDXC_NODAY 0x02
#define LDXC_MONTH 0x04
#define LDXC_NOMONTH 0x08
#define LDXC_YEAR 0x10
#define LDXC_YEARLOW 0x20
#define LDXC_HOUR 0x40
#define LDXC_NOHOUR 0x80
#define LDXC_MINUTE 0x100
#define LDXC_NOMINUTE 0x200
#define LDXC_SECOND 0x400
#define LDXC_NOSECOND 0x800
#define LDXC_GAP 0x1000    /* 5 .. 14 October 1582 */
#define LDXC_YEAR0 0x2000
#define LDXC_FORM 0x8000
uint32_t ldxchk(ldxctx* ctx, const void* date, int form);
/* -1, 0 or 1 by year, month, day, hour, minute, second; the spare byte is not compared. */
int ldxcmp(const ldxdate* a, const ldxdate* b);

/* ---- Conversions ---- */
/* Day number of a date (month 1..12, else 1843); 5..14 October 1582 count as 15..24. */
int32_t ldxctj(ldxctx* ctx, int32_t year, int32_t month, int32_t day);
/* Date of day number j >= 1 (else 1854); returns the year. */
int32_t ldxjtc(ldxctx* ctx, int32_t j, int16_t* year, int8_t* month, int8_t* day);
/* Month and day of day n of a year (366 in a common year: 1848); returns the month. */
int32_t ldxdyc(ldxctx* ctx, int32_t year, int32_t n, int8_t* month, int8_t* day);
/* Date to julian form; returns the seconds since midnight. */
int32_t ldxdtd(ldxctx* ctx, const ldxdate* date, ldxjulian* out);
/* Julian form to date; the spare byte is not written. */
void ldxdfd(ldxctx* ctx, const ldxjulian* in, ldxdate* out);
/* Date to external form. */
void ldxite(ldxctx* ctx, const ldxdate* date, ldxextdate* out);
/* Day number plus seconds / 86,400 as a number (22-byte buffer, no length byte); returns
 * its length. */
uint32_t ldxdyf(ldxctx* ctx, const ldxjulian* in, unsigned char* out);
/* A number of days (length 0: a length byte leads) to julian form. */
void ldxftd(ldxctx* ctx, const unsigned char* num, uint32_t len, ldxjulian* out);

/* ---- Format models ---- */
/* A keyword of the scanner's tables. */
typedef struct ldxkeyword {
  char ldxkname[7];        /* NUL-padded */
  unsigned char ldxklen;   /* 0 ends a table */
  int32_t ldxkval;         /* element code, suffix flags or period value */
} ldxkeyword;

/* What an element is: error number, range, flags (low four bits a width or name index,
 * LDXD_...), indexed by element code 0 .. 46. */
typedef struct ldxfcdesc {
  int32_t ldxferr;
  int32_t ldxfmin;
  int32_t ldxfmax;
  uint8_t ldxfflg;
} ldxfcdesc;
#define LDXD_COMMA 0x10   /* digits with a thousands separator */
#define LDXD_SIGNED 0x20
#define LDXD_NOFILL 0x40  /* a name that is never blank-filled */
#define LDXD_NAME 0x80

/* An exclusion group: at most one of `ldxpmlist` (0-ended codes) in an input format. */
typedef struct ldxpmgroup {
  int32_t ldxpmerr;
  const unsigned char* ldxpmlist;
} ldxpmgroup;

extern const ldxfcdesc ldxfcd[47];
extern const unsigned char ldxspwid[47];  /* widest spelled form of each element, 0: none */
extern const ldxkeyword ldxfda[50];       /* element keywords, ASCII, sorted; empty-ended */
extern const ldxkeyword ldxfde[50];       /* the same in EBCDIC */
extern const int16_t ldxfdi[26];          /* first keyword of each letter, 0x7fff: none */
extern const int16_t ldxfdci[47];         /* canonical keyword of each code, -1: none */
extern const ldxkeyword ldxfdx[5];        /* suffixes sp, spth, th, thsp (ASCII) */
extern const ldxkeyword ldxfdy[5];        /* the same in EBCDIC */
extern const ldxkeyword ldxpaa[5];        /* dotted periods a.d. a.m. b.c. p.m. (ASCII) */
extern const ldxkeyword ldxpae[5];        /* the same in EBCDIC */
extern const ldxpmgroup ldxpmx[10];       /* exclusion groups, {0, null}-ended */

/* Scans one item of format text at *text (*remain bytes) into *out (*space bytes); all four
 * advance. Returns 0 at the end (end item written), LDX_LITERAL for a literal, else the
 * element code. FM items toggle ctx->ldxpad and are not written. */
int ldxsnf(ldxctx* ctx, const unsigned char** text, uint32_t* remain, unsigned char** out,
           uint32_t* space);
/* The longest keyword from `first` on that begins the text (which ends at `len` or a '|');
 * null when none does. */
const ldxkeyword* ldxmfn(ldxctx* ctx, const unsigned char* text, uint32_t len,
                         const ldxkeyword* first);
/* Compiles an input format (with the duplicate, input and exclusion checks) / an output
 * format; returns the bytes written, the end item included. */
uint32_t ldxsti(ldxctx* ctx, const unsigned char* text, uint8_t len, ldxfmt* out,
                uint8_t size);
uint32_t ldxsto(ldxctx* ctx, const unsigned char* text, uint8_t len, ldxfmt* out,
                uint8_t size);
/* A compiled format back to text, NUL-ended; returns the length before the NUL. */
uint32_t ldxifs(ldxctx* ctx, const ldxfmt* fmt, char* out, uint32_t size);
/* The longest text a compiled format (null: the default format) can produce. */
uint32_t ldxmxsz(ldxctx* ctx, const ldxfmt* fmt);

/* ---- Date to text and text to date ---- */
/* Writes the date under `fmt` (null: the default format) into `out` of `size` bytes, with a
 * NUL when there is room; returns the bytes written before the NUL. */
uint32_t ldxdts(ldxctx* ctx, char* out, uint16_t size, const ldxdate* date,
                const ldxfmt* fmt);
/* Reads a date from `len` bytes of `text` under an input format (null: the default format),
 * taking what the format does not give from `deflt` (its year and month; day 1, midnight). */
void ldxstd(ldxctx* ctx, ldxdate* out, const ldxdate* deflt, const char* text, uint32_t len,
            const ldxfmt* fmt);
/* Reads one format item at *fmtpos against the text at *text (before `end`); both advance.
 * Returns the element code with its value in *value (may be null), or 0 for a literal or
 * FX. */
int ldxpv(ldxctx* ctx, const char** text, const char* end, const ldxfmt** fmtpos,
          int32_t* value);
/* 1 when a date read under `fmt` would take its year or month from the default date; with a
 * text, the text is first checked against the format. */
int ldxsdd(ldxctx* ctx, const char* text, uint32_t len, const ldxfmt* fmt);

/* ---- Arithmetic, weeks, rounding, zones ----
 * The out date may be the input date for ldxadm, ldxads, ldxldd, ldxnxd, ldxrnd, ldxtrn. */
/* Adds n months; a day beyond the new month, or the last day of the old, becomes the new
 * month's last day. 1841 outside -4712 .. 9999. */
void ldxadm(ldxctx* ctx, ldxdate* out, const ldxdate* date, int32_t months);
/* Adds an interval {days, seconds}; 1841 outside the valid days. */
void ldxads(ldxctx* ctx, ldxdate* out, const ldxdate* date, const ldxjulian* interval);
/* Months from b to a as a number (22-byte buffer, no length byte); returns its length. */
uint32_t ldxsbm(ldxctx* ctx, unsigned char* out, const ldxdate* a, const ldxdate* b);
/* The last day of the date's month. */
void ldxldd(ldxctx* ctx, ldxdate* out, const ldxdate* date);
/* The first day after the date (1 to 7 days later) with weekday w (1..7, ldxdow's count). */
void ldxnxd(ldxctx* ctx, ldxdate* out, const ldxdate* date, int32_t weekday);
/* Weekday 1..7 of day number j, 1 = the territory's first day of the week (item 97). */
int32_t ldxdow(ldxctx* ctx, int32_t j);
/* A weekday from a number (mode 1; length 0: a length byte leads) or a day name. */
int32_t ldxdyn(ldxctx* ctx, const void* arg, uint32_t len, int mode);
/* ISO week 1..53 and ISO year of a date. */
int32_t ldxisw(ldxctx* ctx, const ldxdate* date);
int32_t ldxisy(ldxctx* ctx, const ldxdate* date);
/* The element code of a ROUND or TRUNC precision text. */
int32_t ldxgpc(ldxctx* ctx, const unsigned char* text, uint32_t len);
/* Rounds / truncates a date to an element's unit. */
void ldxrnd(ldxctx* ctx, ldxdate* out, const ldxdate* date, int32_t code);
void ldxtrn(ldxctx* ctx, ldxdate* out, const ldxdate* date, int32_t code);

/* Time-zone names: three lower-case letters and their offset in minutes (west negative). */
typedef struct ldxtzone {
  char ldxtzname[4];
  int32_t ldxtzmin;
} ldxtzone;
extern const ldxtzone ldxtzn[18];
/* Index into ldxtzn of a zone name (length 0: NUL-ended), without regard to case. */
int32_t ldxgtz(ldxctx* ctx, const char* name, uint32_t len);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
