// The statement table: every dictionary query and block the export runs, by number.
//
// Texts are sent exactly as stored, runs of blanks included; ":1", ":2" and the named place
// holders are bound by position. Numbers without a text (79 to 84 always, the others until
// the exporters that run them exist) are null.
#ifndef EXP_EXUSTS_H
#define EXP_EXUSTS_H

inline constexpr int EXU_NSTMTS = 134;  // statement numbers 0 to 133

extern const char* exusts[EXU_NSTMTS];

// Fills the table (start-up).
void exuiss();

// Fills the texts of a table's constraints, grants and indexes (exuiss calls it).
void exuist();

#endif
