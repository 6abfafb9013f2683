// Fixed-size text fields of the export's records.
#ifndef EXP_EXUSTR_H
#define EXP_EXUSTR_H

#include <cstddef>
#include <cstring>

// Copies `src` into the `size`-byte field `dst`, cut to size - 1 bytes and ended with NUL; the
// two may overlap. REQUIRES: size > 0.
inline void exu_bounded_copy(char* dst, std::size_t size, const char* src) {
  const std::size_t n = strnlen(src, size - 1);
  std::memmove(dst, src, n);
  dst[n] = '\0';
}

#endif
