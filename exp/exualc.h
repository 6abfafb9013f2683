// Memory of the export: blocks come from MORVO with the file and line of the caller and go
// back with morvo_free. exualc and exumlc are macros so that the caller's own file and line
// reach MORVO.
#ifndef EXP_EXUALC_H
#define EXP_EXUALC_H

#include <cstddef>

// A block of `size` bytes. No memory is EXP-00020 (EXU_NOMEMORY) with the size, fatal.
void* exualc_at(std::size_t size, const char* file, int line);
#define exualc(size) exualc_at((size), __FILE__, __LINE__)

// The same for the blocks taken before any recovery point exists: null when there is no
// memory, and nothing is reported.
void* exumlc_at(std::size_t size, const char* file, int line);
#define exumlc(size) exumlc_at((size), __FILE__, __LINE__)

#endif
