// CONNECT records: the dump names the user whose objects follow.
#ifndef EXP_EXUCGN_H
#define EXP_EXUCGN_H

#include <string>
#include <string_view>

// An empty `name` clears the current CONNECT user (`exuenv.ename`) and writes nothing; a
// name other than the current one becomes current and "\nCONNECT <name>" is written, the
// name bare when it is an upper-case simple identifier, else between double quotes (with
// its double quotes doubled); the current name writes nothing.
void exucgn(const char* name);

// An upper-case letter followed by upper-case letters, digits, "_", "$" or "#" (ASCII): the
// import reads such a name bare as itself.
bool exu_simple_upper(std::string_view name);

// A dictionary name for a statement that writes it bare: as it is when exu_simple_upper,
// else between double quotes (its double quotes doubled).
std::string exu_bare_name(std::string_view name);

#endif
