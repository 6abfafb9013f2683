/* PELIN: the national-language run-time.
 *
 * Table-driven and independent of the operating system's locale. A caller sets up three
 * things in order: loading callbacks (lxldini), a data-loading handle made with them
 * (lxlinit), and a caller-owned global context bound to that handle (lxinitc); it then fills
 * a caller-owned language handle (lxhcurrlangid) and passes handle and context to every
 * call. Each call leaves its status in the context's first word (0 = success). lxlterm
 * releases the data-loading handle, lxldfcb the callbacks; the two blocks stay the caller's.
 *
 * The current language is AMERICAN in the single-byte character set US7ASCII. Its items:
 * LXI_DAY0.. day names, month names, their abbreviations, the yes and no words, meridians,
 * eras, the ISO and local currency, the decimal character, the default date format and the
 * numeric items (longest names, first day of the week).
 *
 * Message files of a product and facility are in pelin_lms.h.
 */
#ifndef PELIN_H
#define PELIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Sizes of the caller-owned blocks ----
 * Callers allocate at least these many bytes for a context and a language handle; the
 * records below fit in them. */
#define LXGLO_SIZE 296
#define LXHND_SIZE 284

/* ---- Status words left in lxglo.lxglostat ---- */
#define LXS_OK 0        /* the call succeeded */
#define LXS_NOTREADY 1  /* the context is not bound to a data-loading handle */
#define LXS_BUFFULL 6   /* the output was cut to the caller's buffer */
#define LXS_NOITEM 23   /* the language has no text for that item */

/* lxhlfind's answer when no item of the range matches. */
#define LXHLFIND_NOMATCH 108

/* lxlinit's mode: the language data are the built-in tables (the only source there is). */
#define LXLINIT_BUILTIN 1

/* ---- Item numbers of lxhlinfo (text items) ---- */
#define LXI_DAY0 0         /* 0-6 day names, Sunday first */
#define LXI_SDAY0 7        /* 7-13 abbreviated day names */
#define LXI_MONTH0 14      /* 14-25 month names, January first */
#define LXI_SMONTH0 26     /* 26-37 abbreviated month names */
#define LXI_YES 38         /* the word for yes */
#define LXI_NO 39          /* the word for no */
#define LXI_AM 40          /* meridians: before noon, after noon */
#define LXI_PM 41
#define LXI_AD 42          /* eras: after, before the epoch */
#define LXI_BC 43
#define LXI_ISOCURR 53     /* ISO currency name */
#define LXI_LANGCODE 61    /* short language code, the suffix of message-file names */
#define LXI_DECIMAL 65     /* decimal character */
#define LXI_LOCALCURR 69   /* local currency symbol */
#define LXI_DATEFMT 76     /* default date format */
/* Numeric items of lxhlnum. */
#define LXI_LONGMONTH 93   /* longest month name, in characters */
#define LXI_LONGSMONTH 94  /* longest abbreviated month name */
#define LXI_LONGDAY 95     /* longest day name */
#define LXI_LONGSDAY 96    /* longest abbreviated day name */
#define LXI_FIRSTDAY 97    /* first day of the week, 0 = Sunday */

/* Character-class bits of lxhnd.lxhndcls; exposed to callers, fixed. */
#define LXC_UPPER 0x04
#define LXC_LOWER 0x08
#define LXC_DIGIT 0x20
#define LXC_SPACE 0x40

/* Flag bits of lxhnd.lxhndflg. */
#define LXHF_DATEFMT 0x20  /* the default date format changed since the date code read it */
#define LXHF_DOTTED 0x40   /* the language writes the dotted meridians and eras (a.m., b.c.) */

/* Character-set id of US7ASCII, the set of AMERICAN (written into dump-file headers). */
#define LX_US7ASCII_ID 1

/* ---- Records ---- */

/* Loading callbacks: how the data-loading handle gets and gives back its memory. */
typedef struct lxldcbk {
  void* (*lxldalloc)(void* arg, size_t size); /* null: no memory */
  void (*lxldfree)(void* arg, void* block);
  void* lxldarg;                               /* passed to both */
} lxldcbk;

/* The data-loading handle; made by lxlinit, released by lxlterm. */
typedef struct lxldhdl lxldhdl;

/* The global context (work area); lives in a caller block of LXGLO_SIZE bytes. */
typedef struct lxglo {
  int32_t lxglostat;   /* status of the last call, LXS_... */
  uint32_t lxglomark;  /* set by lxinitc while the context is bound */
  lxldhdl* lxglodhl;   /* the data-loading handle it is bound to */
} lxglo;

struct lxlang;  /* a built-in language record */

/* The language handle; lives in a caller block of LXHND_SIZE bytes. */
typedef struct lxhnd {
  uint32_t lxhndflg;               /* 0x20: the default date format changed since read */
  uint16_t lxhndlid;               /* language id, 1 = AMERICAN */
  uint16_t lxhndcsi;               /* character-set id */
  const struct lxlang* lxhndlng;   /* the language's items */
  const unsigned char* lxhndcls;   /* 256 class bytes, LXC_... */
  const unsigned char* lxhndup;    /* 256-byte upper-case map */
  const unsigned char* lxhndlo;    /* 256-byte lower-case map */
  char lxhndcur[11];               /* local currency symbol, NUL-ended */
} lxhnd;

/* ---- Set-up and release ---- */

/* Fills `cbk` with the default callbacks (the C heap). Returns 0. */
int lxldini(lxldcbk* cbk);

/* Makes a data-loading handle whose memory comes from `cbk` (null: the C heap). `mode` must
 * be LXLINIT_BUILTIN. Returns null on failure. */
lxldhdl* lxlinit(const lxldcbk* cbk, int mode);

/* Fills the caller's context block and binds it to `dhl`. Returns `glo`, or null when
 * either is null. */
lxglo* lxinitc(lxglo* glo, lxldhdl* dhl);

/* Releases the data-loading handle `glo` is bound to and unbinds `glo`. Safe on a context
 * that is not bound (does nothing). */
void lxlterm(lxglo* glo);

/* Clears callbacks filled by lxldini. */
void lxldfcb(lxldcbk* cbk);

/* Fills `hnd` for the current language. Returns `hnd`, or null (status LXS_NOTREADY) when
 * `glo` is not bound. */
lxhnd* lxhcurrlangid(lxhnd* hnd, lxglo* glo);

/* The character-set id of the handle's language; 0 when there is none. */
uint16_t lxhcsn(const lxhnd* hnd, lxglo* glo);

/* ---- Items ---- */

/* Copies the text of `item` into `buf` of `bufsz` bytes, NUL-ended, cut to bufsz - 1
 * (status LXS_BUFFULL). Returns the length copied; 0 with LXS_NOITEM when the language has
 * no such text item. */
size_t lxhlinfo(const lxhnd* hnd, unsigned item, char* buf, size_t bufsz, lxglo* glo);

/* The numeric item `item` (LXI_LONGMONTH .. LXI_FIRSTDAY); -1 with LXS_NOITEM otherwise. */
int32_t lxhlnum(const lxhnd* hnd, unsigned item, lxglo* glo);

/* The first item from `first` to `last` whose text equals the `len` bytes of `text` without
 * regard to case; LXHLFIND_NOMATCH when none does. */
unsigned lxhlfind(const lxhnd* hnd, const char* text, size_t len, unsigned first,
                  unsigned last, lxglo* glo);

/* ---- Strings (NUL-ended, in the handle's character set) ----
 * The copies take the size of the destination and always end it with a NUL; the result is
 * the number of bytes copied, and a source cut to fit leaves LXS_BUFFULL. Source and
 * destination may be the same buffer. */

/* Bounded copy of `src` into `dst` of `dstsz` bytes. */
size_t lxncop(char* dst, size_t dstsz, const char* src, const lxhnd* hnd, lxglo* glo);

/* The same, with every letter upper-cased through the handle's map. */
size_t lxncpu(char* dst, size_t dstsz, const char* src, const lxhnd* hnd, lxglo* glo);

/* Compares two strings byte by byte in the handle's character set: <0, 0, >0. */
int lxscmp(const char* a, const char* b, const lxhnd* hnd, lxglo* glo);

/* The same over at most `n` characters. */
int lxhsncmp(const char* a, const char* b, size_t n, const lxhnd* hnd, lxglo* glo);

/* 1 when the handle's character set is ASCII-based (its digits are the ASCII digits). */
int lxhasci(const lxhnd* hnd, lxglo* glo);

/* The language's group (thousands) character; "," without a language. The local currency
 * symbol is the handle's lxhndcur (item LXI_LOCALCURR, copied when the handle is filled). */
char lxhlgrp(const lxhnd* hnd, lxglo* glo);

/* The longest item from `first` to `last` whose text begins the `len` bytes of `text`,
 * without regard to case; its length goes to *used. LXHLFIND_NOMATCH (and *used 0) when
 * none does. */
unsigned lxhlmatch(const lxhnd* hnd, const char* text, size_t len, unsigned first,
                   unsigned last, size_t* used, lxglo* glo);

/* Copy with an initial capital: the first letter of each word (a run of letters at the start
 * or after a blank) upper-cased, every other letter lower-cased. Same contract as lxncop. */
size_t lxncpi(char* dst, size_t dstsz, const char* src, const lxhnd* hnd, lxglo* glo);

/* Copy with every letter lower-cased. Same contract as lxncop. */
size_t lxncpl(char* dst, size_t dstsz, const char* src, const lxhnd* hnd, lxglo* glo);

/* ---- 2-byte characters ----
 * Both write each of the `n` bytes of `src` as one 16-bit unit, high byte first, into `dst`
 * of `dstsz` bytes, and return the bytes written (2n). They write nothing and leave
 * LXS_BUFFULL when 2n bytes do not fit. lxhw2b keeps each byte's code in the handle's
 * character set; lxhu2b gives its character's Unicode code, U+FFFD for a byte that is no
 * character of the set (in US7ASCII every byte above 0x7F). */
size_t lxhw2b(const lxhnd* hnd, const char* src, size_t n, unsigned char* dst, size_t dstsz,
              lxglo* glo);
size_t lxhu2b(const lxhnd* hnd, const char* src, size_t n, unsigned char* dst, size_t dstsz,
              lxglo* glo);

/* ---- Numbers in words and digits ----
 * The writers put a NUL-ended text into `buf` of `bufsz` bytes and return its length; a text
 * that does not fit writes nothing but the NUL (when there is room for it) and leaves
 * LXS_BUFFULL. Spelled numbers, suffixes and Roman numerals are in lower case. */

/* Decimal digits of `value` (a minus sign first when negative), zero-filled to at least
 * `minwidth` characters; with `group` nonzero the thousands are separated by the language's
 * group character, which counts toward the width. */
size_t lxhnumw(const lxhnd* hnd, int64_t value, unsigned minwidth, int group, char* buf,
               size_t bufsz, lxglo* glo);

/* Reads decimal digits from `text` (at most `len` bytes), at most `maxchars` characters of
 * digits and, with `group`, group characters; with `sign`, one leading minus sign that does
 * not count toward `maxchars`. Stores the value and returns the bytes read; 0 when no digit
 * was read. */
size_t lxhnumr(const lxhnd* hnd, const char* text, size_t len, unsigned maxchars, int group,
               int sign, int64_t* value, lxglo* glo);

/* The ordinal suffix of a non-negative `value` ("st", "nd", "rd" or "th"). */
size_t lxhordsf(const lxhnd* hnd, int64_t value, char* buf, size_t bufsz, lxglo* glo);

/* A non-negative `value` below 10^12 in words, as a cardinal ("twenty-one") or, with
 * `ordinal`, as an ordinal ("twenty-first"). */
size_t lxhspell(const lxhnd* hnd, int64_t value, int ordinal, char* buf, size_t bufsz,
                lxglo* glo);

/* A year 0..9999 in words as it is said ("nineteen ninety-five", "two thousand five"). */
size_t lxhspyr(const lxhnd* hnd, int32_t year, char* buf, size_t bufsz, lxglo* glo);

/* `value` 1..3999 in Roman numerals; another value writes nothing, status LXS_NOITEM. */
size_t lxhromw(const lxhnd* hnd, int32_t value, char* buf, size_t bufsz, lxglo* glo);

/* Reads the longest Roman numeral 1..12 (a month) at `text`, without regard to case; stores
 * it and returns the bytes read, 0 when none is there. */
size_t lxhromr(const lxhnd* hnd, const char* text, size_t len, int32_t* value, lxglo* glo);

/* ---- The language's calendar ----
 * Dates are given in the civil calendar of the caller (Julian before 15 October 1582,
 * Gregorian after, negative years before Christ). The languages of the run-time all count in
 * that calendar, with two eras: LXERA_AD for years of 0 or more, LXERA_BC before. */
#define LXERA_AD 1
#define LXERA_BC 2

typedef struct lxcaldt {
  int32_t year, month, day, hour, minute, second;
  int32_t era; /* LXERA_..., or 0: none given */
} lxcaldt;

/* Civil date to the language's calendar, with its era. Returns 0, or -1 (status
 * LXS_NOITEM) when the handle has no calendar. */
int lxhcalto(const lxhnd* hnd, const lxcaldt* in, lxcaldt* out, lxglo* glo);

/* The language's calendar to the civil date; a year of the era before Christ given as a
 * positive number becomes negative. Returns 0 or -1 as lxhcalto. */
int lxhcalfrom(const lxhnd* hnd, const lxcaldt* in, lxcaldt* out, lxglo* glo);

/* The era name of a converted date: abbreviated, or with `full` the full name. */
size_t lxhera(const lxhnd* hnd, const lxcaldt* date, int full, char* buf, size_t bufsz,
              lxglo* glo);

/* Reads an era name (abbreviated, or with `full` full) at `text`; stores the era and returns
 * the bytes read, 0 when none matches. */
size_t lxhrera(const lxhnd* hnd, const char* text, size_t len, int full, int32_t* era,
               lxglo* glo);

#ifdef __cplusplus
}
#endif

#endif
