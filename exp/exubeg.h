// Start-up and shut-down of one export.
#ifndef EXP_EXUBEG_H
#define EXP_EXUBEG_H

#include "dumvek_export.h"

// Sets `exuenv` anew with the library's settings (keeping the language blocks), clears errno
// and arms EndExport. BeginExport starts with it; the command-line tool calls it itself.
void exu_start_env();

// Start-up: sets `exuenv` anew (keeping the language blocks Export made), creates the log,
// takes the buffers, opens the message file, logs on, opens the row cursor, reads the
// log-on user and its rights, creates the dump file and writes its header. Returns 0 when
// ready, 3 when the log-on was refused or the dump could not be created. A fatal report
// unwinds to the caller's recovery point.
// REQUIRES: the language blocks are made (exunls.h); a recovery point is in use.
int BeginExport(const export_objs* objects);

// Shut-down with `status` 0, 1 or 3: closes the idle cursors, logs off, flushes and closes
// the dump, writes the final report, closes the log and frees what start-up took and the
// language blocks. Safe after a start-up that failed anywhere; only the first call after a
// start-up does anything. Returns the export's status: `status`, or 3 when the dump or the
// log could not be completed (reported as EXP-00002 or EXP-00028).
int EndExport(int status);

#endif
