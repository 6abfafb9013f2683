// Name tables: lookup of a name by value (linear) and of a value by name (binary search).
#include <cstring>

#include "lcs.h"
#include "lctb.h"

extern "C" {

const char* lctbnam(const lctbpair* table, uint32_t count, int32_t value) {
  for (uint32_t i = 0; i < count; ++i)
    if (table[i].value == value) return table[i].name;
  return nullptr;
}

int32_t lctbval(const lctbpair* table, uint32_t count, const char* name, int ignorecase) {
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    const int c = ignorecase ? lcslcomp(name, table[mid].name) : std::strcmp(name, table[mid].name);
    if (c == 0) return table[mid].value;
    if (c < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return 0;
}

void lcunoop(void) {}

}  // extern "C"
