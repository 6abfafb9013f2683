// The DDL statement builder (see exustm.h).
#include "exustm.h"

#include <cstdarg>

#include "dumpfile.h"
#include "exuerr.h"

// Formats pieces of a statement and collects them in text_, so that write sends the whole in one
// call; a failed write is fatal.
void exustatement::add(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = exu_format(fmt, args);
  va_end(args);
  text_.append(exu_formatted(n), static_cast<std::size_t>(n));
}

void exustatement::write() const {
  if (exuwrt(text_.data(), text_.size()) < 0) exuerr(EXU_WRITEFAILED, EXU_FATAL);
}
