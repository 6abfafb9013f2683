/* TOLMIC's built-in national-language tables: 23 languages, 23 territories and 45 character
 * sets, and the language handle that selects one of each, parsed from text of the form
 * LANGUAGE_TERRITORY.CHARSET. The message-file reader and compiler take their language
 * abbreviation, character-set names and conversions from here.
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

/* Item texts: 38 decimal character, 39 group separator, 42 currency symbol, 43 and 44 the
 * %x and %X formats, 45 and 46 the default date and time formats, 47 the ISO currency, 48
 * the abbreviation (the message-file suffix), 60 the language name, 61 the handle's set
 * name, 62 the language's default territory; 0 to 37, 40 and 41 the day and month names and
 * the words for yes and no. min(length + 1, size) bytes converted into the handle's set are
 * written (a text cut by the size has no NUL); the empty text for a null handle, size 0 or
 * an item without text. Returns out. */
char* lnlitem(const lnlhdl* hdl, int item, char* out, size_t size);

/* Numeric items: 49, 50, 57 and 58 of the territory. 59 for a null handle, 65535 for an
 * item without number. */
unsigned lnlitemnum(const lnlhdl* hdl, int item);

/* n bytes from the set `source` into the set `target` through the common set; a copy when
 * both are the same record. out and in may overlap. Tables exist so far for US7ASCII and
 * the ISO 8859 sets only; with any other set on either side the bytes are copied as they
 * are. */
void lnlcsconv(void* out, const void* in, size_t n, const lnlcset* target,
               const lnlcset* source);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
