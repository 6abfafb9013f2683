// Reports by message number and the unwinding of fatal reports.
//
// A fatal report throws exuunwind, which the innermost recovery point (the export, or one
// table) catches. So far exuerr records the number and unwinds; writing the report's text
// ("\nEXP-%05d: " and the message) to the log is not built yet.
#ifndef EXP_EXUERR_H
#define EXP_EXUERR_H

// Thrown by a fatal report; `mno` is the message number.
struct exuunwind {
  int mno;
};

inline constexpr int EXU_NONFATAL = 0;
inline constexpr int EXU_FATAL = 1;

// Reports message `mno` with the arguments its text takes: `exuenv.error` = mno; with
// `severity` EXU_FATAL, throws exuunwind{mno}.
void exuerr(int mno, int severity, ...);

#endif
