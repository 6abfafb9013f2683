// The export log: created anew at start-up when the caller asks for one, written unbuffered
// report by report (exuerr, exu_summary), closed at shut-down.
#ifndef EXP_EXULOG_H
#define EXP_EXULOG_H

// Creates the log `log_path` (truncating an old file) and stores its descriptor in
// `exuenv.logfile`. A log path whose write would land on the dump file `dump_path` (the
// same resolved directory and final name, after following links, also to a dump not yet
// created; or an existing file that is the dump) is refused before anything is created or
// truncated, so an existing dump stays untouched. A refused or failed log is EXP-00028 with the log path,
// fatal; the log then stays unset.
// REQUIRES: both paths carry their default extensions already.
void exu_open_log(const char* log_path, const char* dump_path);

// Closes the log; safe when none is open.
void exu_close_log();

#endif
