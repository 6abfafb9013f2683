// The reporter: every condition the export reports goes through exuerr by message number.
//
// A report writes "\nEXP-%05d: " and the message's text from the export message file
// (product KESTO72, facility EXP) to the console and, when one is open, to the log; a
// database error (8) adds the database's own text, and a set errno adds report 222 with the
// system's text. A fatal report then throws exuunwind, which the innermost recovery point
// catches (exurcv.h). Summary lines are texts of the same file written without a number.
#ifndef EXP_EXUERR_H
#define EXP_EXUERR_H

#include "pelin_lms.h"

#include <cstddef>

// Thrown by a fatal report; `mno` is the message number.
struct exuunwind {
  int mno;
};

inline constexpr int EXU_NONFATAL = 0;
inline constexpr int EXU_FATAL = 1;

// ---- Message numbers the library's modules raise (texts in msg/expus.msg) ----
inline constexpr int EXU_FAILED = 0;       // shut-down of a failed export
inline constexpr int EXU_WRITEFAILED = 2;  // a dump-file write failed
inline constexpr int EXU_NOCURSOR = 6;     // the cursor cache cannot take or release
inline constexpr int EXU_DBERROR = 8;      // a database call failed; its text follows
inline constexpr int EXU_NOMEMORY = 20;    // no memory for a block of the size given
inline constexpr int EXU_NOCREATE = 28;    // the log or the dump cannot be created
inline constexpr int EXU_NOCHARSET = 33;   // the session's character set is unknown
inline constexpr int EXU_CUTVALUE = 35;    // a dictionary value was cut in its buffer
inline constexpr int EXU_TOOLONG = 40;     // a statement does not fit the statement buffer
inline constexpr int EXU_OSERROR = 222;    // errno was set after a report

// ---- The message file ----

inline constexpr std::size_t EXU_MSGCACHESZ = 2048;
extern lmshdl exumhd;                                     // the export's message file
alignas(16) extern unsigned char exumca[EXU_MSGCACHESZ];  // its message cache

// Opens the message file in the language of `exuenv.handle` and binds the cache; false when
// it cannot be opened (reports then show PELIN's text for a missing message).
bool exu_open_messages();

// Closes the message file; safe when it is not open.
void exu_close_messages();

// ---- Reports ----

// Reports message `mno` with the arguments its text takes (msg/expus.msg names them);
// message 8 takes none (the return code comes from the client library's status block).
// Sets `exuenv.error` = mno; clears errno. With `severity` EXU_FATAL, throws exuunwind{mno}.
// REQUIRES: for a fatal report, a recovery point is in use.
void exuerr(int mno, int severity, ...);

// Writes "\nSystem error message: %s\n" with the system's text for errno: to the console
// (`log` = 0) or to the log (`log` = 1).
void exuser(int log);

// Writes the text of message `mno`, formatted with the arguments, without a number, to the
// console and the log (progress and summary lines: 200, 203, 205, 214, 234, 236).
void exu_summary(int mno, ...);

#endif
