// The statement texts that only the command-line tool's whole-database and user modes run.
#ifndef EXP_EXUSMD_H
#define EXP_EXUSMD_H

// Fills their numbers of the statement table (after exuiss).
void exuiss_modes();

#endif
