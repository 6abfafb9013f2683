// Memory of the export: blocks come from MORVO with the file and line of the caller and go
// back with morvo_free.
#ifndef EXP_EXUALC_H
#define EXP_EXUALC_H

#include <cstddef>
#include <source_location>

// A block of `size` bytes. No memory is EXP-00020 (EXU_NOMEMORY) with the size, fatal.
void* exualc(std::size_t size, std::source_location where = std::source_location::current());

// The same for the blocks taken before any recovery point exists: null when there is no
// memory, and nothing is reported.
void* exumlc(std::size_t size, std::source_location where = std::source_location::current());

#endif
