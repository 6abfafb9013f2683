// exualc and exumlc over MORVO.
#include "exualc.h"

#include "exuerr.h"
#include "morvo.h"

// exumlc_at passes the request straight to MORVO, and exualc_at adds a fatal report on null, so
// its callers need no null check.
void* exualc_at(std::size_t size, const char* file, int line) {
  void* block = exumlc_at(size, file, line);
  if (block == nullptr) exuerr(EXU_NOMEMORY, EXU_FATAL, static_cast<unsigned long>(size));
  return block;
}

void* exumlc_at(std::size_t size, const char* file, int line) {
  return morvo_alloc(size, file, line);
}
