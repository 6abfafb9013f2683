/*
 * Configuration variables: named text values looked up in the environment, then on 95/NT in
 * the registry key "software\tarvex" of the local machine, on Win32s in section "Tarvex" of
 * the Windows ini file and then in the configuration file (the file named by TVX_CONFIG, else
 * TARVEX.INI in the Windows directory). Names match without regard to case in every source.
 *
 * Both calls report in an sloserr at location 9999; err may be null. They keep their state on
 * the stack and may be called from any thread.
 */
#ifndef VENNIK_SLCTB_H
#define VENNIK_SLCTB_H

#include <stdint.h>

#include "sloserr.h"

/* Exported from libvennik, whose other symbols are hidden. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

/* Limits: a name of at most 31 characters, a value of at most 260, at most 255 steps of
 * indirection. */
#define SLCTB_MAXNAME 31
#define SLCTB_MAXVALUE 260
#define SLCTB_MAXSTEPS 255

/* Flags of slctbev. */
#define SLCTB_INDIRECT 1 /* a value found names the next variable to look up */
#define SLCTB_SUBKEY 2   /* read the registry in "software\tarvex\" + the text in buf */
#define SLCTB_WALK 4     /* follow the chain through the subkeys of "software\tarvex";
                            SLCTB_INDIRECT is then ignored */

/* Codes, all at location SLCTB_LOCATION with operating-system error 0. */
#define SLCTB_LOCATION 9999
#define SLCTB_NOTFOUND 21000 /* not found in the source consulted last */
#define SLCTB_TOOLONG 21001  /* the value found is too long */
#define SLCTB_BADARG 21100   /* bad argument, too many indirections, or a setting refused */
#define SLCTB_OVERSIZE 21101 /* name over 31, value to set over 260, or value over bufsize */
#define SLCTB_NOSET 21102    /* no memory for a setting, or the ini file refused the write */

/* Reads the variable `name` (namelen 1 to 31 bytes, ending at a NUL within them; blanks
 * around it dropped, inner runs of white space one blank) into buf. With SLCTB_SUBKEY, buf
 * holds the NUL-ended subkey name on entry. Returns the value's length (0 when it is only
 * white space); the value is not NUL-ended. -1 when found nowhere (err's code 21000 or
 * 21001); -2 on an error (21100, 21101; for a value longer than bufsize the first bufsize
 * bytes are in buf). */
int32_t slctbev(sloserr* err, const char* name, uint32_t namelen, char* buf, uint32_t bufsize,
                uint32_t flags);

/* Sets the variable `name` to the valuelen bytes of value (ending at a NUL within them); a
 * null value with valuelen 0 removes it. On 95/NT in the environment, on Win32s in section
 * "Tarvex" of the configuration file named by TVX_CONFIG, else of the Windows ini file.
 * 1 set; 0 failed (21100, 21101 or 21102). */
uint32_t slctbes(sloserr* err, const char* name, uint32_t namelen, const char* value,
                 uint32_t valuelen);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
