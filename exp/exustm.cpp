// The DDL statement builder (see exustm.h).
#include "exustm.h"

#include <cstdarg>
#include <cstdio>

#include "dumpfile.h"
#include "exuenv.h"
#include "exuerr.h"

void exustatement::add(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(exuenv.putbuf, EXU_PUTBUFSZ, fmt, args);
  va_end(args);
  if (n < 0 || static_cast<std::size_t>(n) >= EXU_PUTBUFSZ) exu_too_long(n);
  text_.append(exuenv.putbuf, static_cast<std::size_t>(n));
}

void exustatement::write() const {
  if (exuwrt(text_.data(), text_.size()) < 0) exuerr(EXU_WRITEFAILED, EXU_FATAL);
}
