// The statement texts that only the command-line tool's whole-database and user modes run.
#ifndef EXP_EXUSTM_H
#define EXP_EXUSTM_H

// Fills their numbers of the statement table (after exuiss).
void exuiss_modes();

#endif
