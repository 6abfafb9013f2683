// The program's string table: texts that the program registers by number at start-up and
// later loads with CString::LoadString. The table is process-wide and safe to use from any
// thread.
#ifndef CLASSLIB_STRING_TABLE_H
#define CLASSLIB_STRING_TABLE_H

#include <span>

#include "classlib/cstring.h"

namespace classlib {

// One entry of a table the program registers.
struct StringResource {
  unsigned id;
  const char* text;
};

// Adds the entries to the table (texts are copied); an id registered again takes the new text.
void RegisterStringTable(std::span<const StringResource> entries);

// The text of `id` in `text`; false, and `text` untouched, when there is no such entry.
bool LookupString(unsigned id, CString& text);

// `rString` = string `nID` with every "%1" replaced by `lpsz1` (empty when `nID` is missing).
void FormatString1(CString& rString, unsigned nID, const char* lpsz1);

}  // namespace classlib

#endif
