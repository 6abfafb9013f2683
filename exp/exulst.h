// The caller's name lists: matching entries, splitting owner and name, and cleaning texts.
#ifndef EXP_EXULST_H
#define EXP_EXULST_H

#include "dumvek_export.h"

#include <cstddef>

inline constexpr std::size_t EXU_NAMESZ = 31;  // an owner or object name: 30 and a NUL

// Splits `object` at its first ".": owner before, name after. Without a point the owner is
// the current CONNECT user (`exuenv.ename`) and the name the whole entry. Each part is cut
// to 30 characters; `owner` and `name` hold EXU_NAMESZ bytes.
void ParseObject(const char* object, char* owner, char* name);

// True when some node's name equals `txt` exactly, with case.
bool InObjectList(const object_list* lst, const char* txt);

// Turns each NUL among the first `count` bytes of `cptr` into a blank.
void TranslateNulls(char* cptr, std::size_t count);

#endif
