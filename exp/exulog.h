// The export log: created anew at start-up when the caller asks for one, written unbuffered
// report by report (exuerr, exu_summary), closed at shut-down. It is written beside its name
// and replaces an old log of that name only when it is closed whole, so an old log stays as
// it was when the new one cannot be written. This file owns the log's field of `exuenv`
// (logfile): other files and tests go through the calls below.
#ifndef EXP_EXULOG_H
#define EXP_EXULOG_H

#include <cstddef>

// Creates the log `log_path` (to replace an old file) and keeps its descriptor. A log path
// whose write would land on the dump file `dump_path` (the same resolved directory and final
// name, after following links, also to a dump not yet created; or an existing file that is
// the dump) is refused before anything is created or truncated, so an existing dump stays
// untouched. A refused or failed log is EXP-00028 with the log path, fatal; the log then
// stays unset.
// REQUIRES: both paths carry their default extensions already.
void exu_open_log(const char* log_path, const char* dump_path);

// Appends `size` bytes to the log when `handle` is the log's descriptor: true then, false for
// any other descriptor (the caller writes to it itself). After a failed write nothing more
// is written, and the log will not replace the old one (exu_close_log reports it).
bool exu_log_write(int handle, const char* text, std::size_t size);

// Closes the log (logfile = 0): it takes its name, flushed to the disk. When it could not be
// written whole, the old log stays and the failure is EXP-00028 with the log path, not fatal
// (on the console: the log is gone); false then. True when none is open.
bool exu_close_log();

// The log's descriptor for exu_voutput and WOutput (exuout.h); 0 when no log is open.
int exu_log_handle();

#endif
