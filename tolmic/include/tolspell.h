/* TOLMIC's English number speller: a numeric text such as "-1234.5E3" becomes words
 * ("minus one thousand two hundred thirty-four point five tenths times ten to the third"),
 * cardinal or with an ordinal last word, and the ordinal suffix of a digit string ("st",
 * "nd", "rd", "th"). Every word is written with its trailing blank; output is bounded by
 * its size and always NUL-ended when the size is at least 1. C linkage.
 */
#ifndef TOLMIC_TOLSPELL_H
#define TOLMIC_TOLSPELL_H

#include <stddef.h>

/* Exported from libtolmic, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* An integer run of more digits than this spells "overflow ", a fraction run of this many
 * or more "underflow " (its denominator would need a power above sextillions). */
#define TOLMIC_SPELL_MAXDIGITS 24

/* Spells the first len bytes of text into out (size bytes): leading blanks are skipped,
 * "-" writes minus, the integer digits follow (the last word an ordinal when ordinal is
 * nonzero), "." writes point and the fraction digits with their denominator, "E" or "e"
 * writes "times ten to the ", minus when a "-" follows, and the exponent as an ordinal;
 * closing ends the text and a final blank is removed. zero stands for an integer part of
 * zeros (null: "zero ", or "zeroeth " as an ordinal). Null words other than zero write
 * nothing. Returns the bytes written, the NUL not counted; 0 for blanks only. */
size_t tolspell(const char* text, size_t len, char* out, size_t size, const char* minus,
                const char* closing, const char* point, const char* zero, int ordinal);

/* Spells one run of digits at *pos (before end), optionally preceded by ".", which makes it
 * a fraction followed by its denominator; appends at *cursor, never at or past out_end, and
 * advances *pos past the run (a run too long to spell is left in place). */
void tolspellgroup(const char** pos, const char* end, char** cursor, const char* out_end,
                   const char* zero, int ordinal);

/* Writes the English ordinal suffix of the digit string text (len bytes) and a NUL right
 * after it, in a buffer of size bytes: "th" after a next-to-last "1", else by the last
 * digit. Returns where the suffix was written, or null (nothing written) when the text is
 * empty, does not end in a digit, or size is below len + 3. */
char* tolordsuffix(char* text, size_t len, size_t size);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
