// Numbers from and to IEEE single and double values. A float is printed with 16 significant
// digits and read back, then kept to the digits the source type can carry (6 or 15).
#include <cstdio>
#include <cstring>

#include "lnx.h"
#include "lnxdigits.h"

using lnx::Digits;

namespace {

// Moves the exponent of "d.ddd000e+XX" up behind the last nonzero mantissa digit, the
// places it leaves becoming "0": "1.000e-01" reads "1e-000001".
void drop_mantissa_zeros(char* text, int n) {
  char* e = static_cast<char*>(std::memchr(text, 'e', n));
  if (e == nullptr || e + 1 >= text + n) return;
  char* last = e - 1;
  while (last >= text && (*last == '0' || *last == '.')) --last;
  if (last < text || *last < '1' || *last > '9' || last == e - 1) return;
  const char sign = e[1];
  for (char* p = last + 1; p <= e + 1; ++p) *p = '0';
  last[1] = 'e';
  last[2] = sign;
}

}  // namespace

extern "C" {

void lnxren(const void* src, uint32_t size, unsigned char* res, uint32_t* reslen) {
  double v = 0;
  if (size == 4) {
    float f;
    std::memcpy(&f, src, 4);
    v = f;
  } else if (size == 8) {
    std::memcpy(&v, src, 8);
  }
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.*e", 15, v);
  drop_mantissa_zeros(text, n);
  unsigned char read[LNX_BUFLEN], kept[LNX_BUFLEN];
  lnxcpn(reinterpret_cast<const unsigned char*>(text), static_cast<uint32_t>(n), read, nullptr,
         0, 0, 0, 0, nullptr, nullptr);
  lnxfpr(read, 0, kept, nullptr, size == 4 ? 6 : 15);
  lnxadd(kept, 0, lnxqzero, 0, res, reslen);
}

void lnxnur(const unsigned char* num, uint32_t len, void* dst, uint32_t size) {
  if (size != 4 && size != 8) return;
  unsigned char digits[lnx::kMaxDigits];
  int count, workexp;
  const bool neg = lnxqgnm(num, len, digits, &count, &workexp) == 0;
  const int exp = workexp - 65;
  double v;
  if (count != 0 && (digits[0] == 100 || (size == 4 && exp >= 19))) {
    v = size == 4 ? 3.4028234663852886e38 : 1.7976931348623157e308;
  } else if (count == 0) {
    v = 0;
  } else {
    const int used = count < 19 ? count : 19;
    v = 0;
    for (int i = 0; i < used; ++i) v = v * 100 + digits[i];
    if (count > 19 && digits[19] >= 50) v += 1;
    for (int steps = exp - (used - 1); steps > 0; --steps) v *= 100;
    for (int steps = exp - (used - 1); steps < 0; ++steps) v /= 100;
  }
  if (neg) v = -v;
  if (size == 8) {
    std::memcpy(dst, &v, 8);
  } else {
    const float f = static_cast<float>(v);
    std::memcpy(dst, &f, 4);
  }
}

}  // extern "C"
