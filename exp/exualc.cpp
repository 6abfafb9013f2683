// exualc and exumlc over MORVO.
#include "exualc.h"

#include "exuerr.h"
#include "morvo.h"

void* exualc(std::size_t size, std::source_location where) {
  void* block = exumlc(size, where);
  if (block == nullptr) exuerr(EXU_NOMEMORY, EXU_FATAL, static_cast<unsigned long>(size));
  return block;
}

void* exumlc(std::size_t size, std::source_location where) {
  return morvo_alloc(size, where.file_name(), static_cast<int>(where.line()));
}
