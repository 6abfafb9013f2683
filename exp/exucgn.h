// CONNECT records: the dump names the user whose objects follow.
#ifndef EXP_EXUCGN_H
#define EXP_EXUCGN_H

// An empty `name` clears the current CONNECT user (`exuenv.ename`) and writes nothing; a
// name other than the current one becomes current and "\nCONNECT <name>" is written, the
// name bare when it is an upper-case simple identifier, else between double quotes (with
// its double quotes doubled); the current name writes nothing.
void exucgn(const char* name);

#endif
