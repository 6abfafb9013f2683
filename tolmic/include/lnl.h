/* TOLMIC's built-in national-language tables: 23 languages, 23 territories and 45 character
 * sets, and the language handle that selects one of each, parsed from text of the form
 * LANGUAGE_TERRITORY.CHARSET. On the handle: item texts and numbers, matching of text
 * against items, conversion between sets through a common set, case maps, sort keys,
 * linguistic comparison and a date formatter. The message-file reader and compiler take
 * their language abbreviation, character-set names and conversions from here.
 *
 * All tables are constant; a handle belongs to its caller. No call raises an error: unknown
 * names fall back to the defaults described, invalid items give the empty text.
 */
#ifndef TOLMIC_LNL_H
#define TOLMIC_LNL_H

#include <stddef.h>
#include <stdint.h>

/* Exported from libtolmic, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

typedef struct lnlcset lnlcset; /* a character-set record */
typedef struct lnlterr lnlterr; /* a territory record */

/* The language handle, filled by lnlparse. */
typedef struct lnlhdl {
  const unsigned char* classes; /* character classes of the selected set */
  const unsigned char* upper;   /* its upper-case map */
  const unsigned char* lower;   /* its lower-case map */
  const lnlterr* terr;
  const lnlcset* cset;
  uint16_t lang;  /* 1 to 23, the position in the language list */
  uint16_t flags; /* bit 0: the set has linguistic weights */
} lnlhdl;

/* Fills the handle from "LANGUAGE_TERRITORY.CHARSET" (null counts as empty). Names match
 * without regard to case and at their exact length; an unknown or absent language gives
 * AMERICAN, an unknown territory or set the language's default. Returns the handle. */
lnlhdl* lnlparse(const char* text, lnlhdl* hdl);

/* lnlparse of the environment variable LANGUAGE (null when unset). */
lnlhdl* lnlenvini(lnlhdl* hdl);

/* "%s_%s.%s" of the language, territory and set names, cut to size - 1 bytes, NUL-ended;
 * the empty text for a null handle; null for size 0. */
char* lnlname(const lnlhdl* hdl, char* out, size_t size);

/* The set of that name (case-insensitive, exactly len bytes), null when none. */
const lnlcset* lnlcsfind(const char* name, size_t len);

/* The set in which the handle's language texts are stored; null for a null handle. */
const lnlcset* lnllangcs(const lnlhdl* hdl);

/* The name of a set record. */
const char* lnlcsname(const lnlcset* cs);

/* ---- Items ---- */

/* Item texts: 0 to 6 the day names (Sunday first), 7 to 13 the abbreviated day names, 14 to
 * 25 the month names, 26 to 37 the abbreviated month names (all in lower case), 38 decimal
 * character, 39 group separator, 40 and 41 the words for yes and no, 42 currency symbol, 43
 * and 44 the %x and %X formats, 45 and 46 the default date and time formats, 47 the ISO
 * currency, 48 the abbreviation (the message-file suffix), 60 the language name, 61 the
 * handle's set name, 62 the language's default territory. min(length + 1, size) bytes
 * converted into the handle's set are written (a text cut by the size has no NUL); the
 * empty text for a null handle, size 0 or an item without text. Returns out. */
char* lnlitem(const lnlhdl* hdl, int item, char* out, size_t size);

/* Numeric items: 49 and 50 the territory's two values after its currency symbol; 51 and 52
 * the language's two flags (0 in every language of the list); 53 the longest month name,
 * 54 the longest abbreviated month, 55 the longest day name, 56 the longest abbreviated day
 * (in bytes); 57 the territory's first day of the week (0 Sunday, 1 Monday); 58 1 when it
 * counts weeks after ISO 8601. 59 for a null handle, 65535 for an item without number. */
unsigned lnlitemnum(const lnlhdl* hdl, int item);

/* The first item from `first` to `last` (items above 48 end the search) whose text equals
 * the `len` bytes of `text`, in the handle's set, without regard to case; 59 when none does
 * (also for a null handle, last below first or a text longer than 239 bytes). */
int lnlmatch(const lnlhdl* hdl, const char* text, size_t len, int first, int last);

/* ---- Conversions between sets ---- */

/* n bytes from the set `source` into the set `target` through the common set (ISO 8859-1
 * for the Western European sets, the ISO 8859 part of their script for the others); a copy
 * when both are the same record. A 7-bit set reads a byte above 0x7F without its high bit;
 * a character that the target lacks becomes its replacement byte, or in US7ASCII a
 * look-alike. out and in may overlap. */
void lnlcsconv(void* out, const void* in, size_t n, const lnlcset* target,
               const lnlcset* source);

/* Each of the n bytes of `in` upper-cased in the set `cs` (null: US7ASCII) and taken into
 * the common set, one 16-bit unit per byte, as many as fit in `size` bytes of `out`.
 * Returns the bytes written. */
size_t lnlwide(uint16_t* out, size_t size, const void* in, size_t n, const lnlcset* cs);

/* ---- Case ----
 * Through the maps of the handle's set; a null handle copies. out and in may be the same. */

/* n bytes lowered / raised. */
void lnlcmlo(void* out, const void* in, size_t n, const lnlhdl* hdl);
void lnlcmup(void* out, const void* in, size_t n, const lnlhdl* hdl);
/* n bytes with each word's first letter raised and its other letters lowered: after a
 * letter or a digit the next letter is lowered, after anything else raised. */
void lnlcmcap(void* out, const void* in, size_t n, const lnlhdl* hdl);
/* The NUL-ended `in` lowered / raised into out, NUL included. Returns out. */
char* lnlcslo(char* out, const char* in, const lnlhdl* hdl);
char* lnlcsup(char* out, const char* in, const lnlhdl* hdl);

/* ---- Sorting and comparison ----
 * A set with linguistic weights compares by primary weights, then by secondary weights where
 * it has them, skipping characters of primary weight 0; a set without weights (US7ASCII, or
 * a null handle) compares bytes. */

/* Writes the sort key of the `len` bytes of `in` into `out` of `size` bytes and returns the
 * bytes written, its final NUL included; *unused gets the input bytes not taken. Without
 * weights the key is the first min(len, size - 1) bytes. With primary and secondary weights
 * at most size / 2 - 1 bytes are taken: their nonzero primary weights, a NUL, their
 * secondary weights. With primary weights alone, those of the first min(len, size - 1)
 * bytes. A size of 0 writes nothing; a size of 1 only the NUL. */
size_t lnlsortkey(void* out, size_t size, const void* in, size_t len, size_t* unused,
                  const lnlhdl* hdl);

/* Compares NUL-ended strings: negative, 0 or positive. */
int lnlcomp(const char* a, const char* b, const lnlhdl* hdl);
/* The same over at most n bytes of each. */
int lnlncomp(const char* a, const char* b, size_t n, const lnlhdl* hdl);
/* Compares without regard to case: characters lowered through the set's map first; a set
 * without weights (or null) compares as lcslcomp. */
int lnlcompci(const char* a, const char* b, const lnlcset* cs);
/* lnlcompci under the handle's set. */
int lnlhcompci(const char* a, const char* b, const lnlhdl* hdl);

/* ---- Date and time text ---- */

/* The date and time that lnlftime writes, 32-bit integers in this order. */
typedef struct lnltime {
  int32_t second, minute, hour;
  int32_t mday;  /* day of the month, 1 to 31 */
  int32_t month; /* 0 to 11 */
  int32_t year;  /* year less 1900 */
  int32_t wday;  /* weekday, 0 Sunday */
  int32_t yday;  /* day of the year, 0 to 365 */
} lnltime;

/* Writes `format` into out with each percent code replaced: %% %a %A %b %B %c %x %X (the
 * language's formats) %d %D (blank for a leading zero) %H %I (00 at noon and midnight) %j
 * %m %M %p (AM, PM) %S %U %w %W %y %Y; any other code, and a name outside its range, gives
 * "?". The text is converted from the language's set into the handle's; a null handle
 * writes as AMERICAN. Returns the length written (without its NUL), 0 when the text and its
 * NUL do not fit in `size`. */
size_t lnlftime(char* out, size_t size, const char* format, const lnltime* tm,
                const lnlhdl* hdl);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
