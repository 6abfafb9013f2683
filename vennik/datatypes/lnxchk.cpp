// The validator: the one check of a number's encoding. It looks at byte ranges and the
// terminator only, never at leading or trailing zero digits.
#include "lnx.h"

extern "C" int lnxchk(const unsigned char* num, uint32_t len) {
  const bool prefixed = len == 0;
  const unsigned char* p = prefixed ? num + 1 : num;
  const uint32_t n = prefixed ? num[0] : len;
  if (n == 1 && p[0] == 0x80) return 1;                   // zero
  if (n == 2 && p[0] == 0xFF && p[1] == 0x65) return 1;   // positive infinity
  if (n == 1 && p[0] == 0x00) return 1;                   // negative infinity
  if (n == 0 || n > LNX_MAXLEN) return 0;
  if (p[0] & 0x80) {
    for (uint32_t i = 1; i < n; ++i)
      if (p[i] < 1 || p[i] > 100) return 0;
    return 1;
  }
  for (uint32_t i = 1; i < n; ++i) {
    if (p[i] == 102 && i == n - 1) continue;
    if (p[i] < 2 || p[i] > 101) return 0;
  }
  if (n < LNX_MAXLEN && (n == 1 || p[n - 1] != 102)) return 0;
  return 1;
}
