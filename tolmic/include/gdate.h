/* TOLMIC's date text of export headers.
 *
 * gdate gives the current local date and time in the standard library's fixed form of 24
 * characters, "Wed Jun 30 21:49:08 1993": weekday, month, day (blank-padded to 2), time and
 * year. C linkage; exported as TOLMIC's function gdate.
 */
#ifndef TOLMIC_GDATE_H
#define TOLMIC_GDATE_H

#include <time.h>

/* Exported from libtolmic, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* Fills `buffer` (at least 26 bytes) with the current local date and time, 24 characters
 * and a NUL, no line end; returns `buffer`. */
char* gdate(char* buffer);

/* The same for the time `t`; writes at most 25 bytes. A time that cannot be converted, or
 * whose year has other than four digits, gives the empty text. */
char* gdate_at(time_t t, char* buffer);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
