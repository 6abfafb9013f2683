// Formatted output of the export's reports and summary lines.
//
// A handle is a file descriptor. The library has no console: output to EXU_CONSOLE (the
// standard error stream) is dropped, so only the log receives text, until the command-line
// tool switches the console on.
#ifndef EXP_EXUOUT_H
#define EXP_EXUOUT_H

#include <unistd.h>

#include <cstdarg>

inline constexpr int EXU_CONSOLE = STDERR_FILENO;
// From now on output to EXU_CONSOLE is written (the command-line tool).
void exu_enable_console();

// While one lives, descriptor 0 is taken (by /dev/null when it was free), so that a file
// opened meanwhile never gets the descriptor that reads as "none" in `efile` and `logfile`.
class exunozero {
 public:
  exunozero();
  ~exunozero();
  exunozero(const exunozero&) = delete;
  exunozero& operator=(const exunozero&) = delete;

 private:
  int held_;  // the descriptor taken, -1 when 0 was in use
};

inline constexpr int EXU_OUTBUFSZ = 500;  // one output: at most 499 characters

// Formats and writes to `handle`: nothing for EXU_CONSOLE, else WFOutput. Returns the
// formatter's count, 0 for the console.
int WOutput(int handle, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats into a buffer of EXU_OUTBUFSZ bytes (a longer text is cut to 499 characters) and
// writes the text without its terminator to `handle`; a failed write is ignored. Returns the
// formatter's count (the length of the whole text, also when it was cut).
int WFOutput(int handle, const char* format, va_list argptr) __attribute__((format(printf, 2, 0)));

// WOutput with the arguments in `argptr`.
int exu_voutput(int handle, const char* format, va_list argptr)
    __attribute__((format(printf, 2, 0)));

#endif
