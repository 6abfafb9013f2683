// The PELIN blocks of the export: the data-loading handle with its callbacks, the global
// context and the language handle. They are made at an export's start and go when it ends.
// This file owns those fields of `exuenv` (dhl, cbk, gloptr, handle): other files and tests
// go through the calls below.
#ifndef EXP_EXUNLS_H
#define EXP_EXUNLS_H

#include "pelin.h"

// Makes the blocks; false, with nothing kept and nothing reported (no log exists yet), when
// memory or the language cannot be had.
bool exu_language_blocks();

// Ends the global context, frees the loading callbacks and the blocks; safe when they are
// gone already.
void exu_free_language_blocks();

// The language handle and the global context the PELIN calls of the export take.
lxhnd* exu_lxhnd();
lxglo* exu_lxglo();

// Sets the whole of `exuenv` anew for an export, but the language blocks.
void exu_clear_env();

#endif
