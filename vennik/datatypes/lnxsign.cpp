// Negation, absolute value, sign, the integer test and the increment.
#include <cstring>

#include "lnx.h"
#include "lnxdigits.h"

using lnx::Digits;

extern "C" {

// Works on the stored bytes: the exponent byte is complemented and each digit byte b
// becomes 102 - b, so that a digit keeps its value. A malformed number is read the way the
// arithmetic reads it, so that the result is a valid number.
void lnxneg(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen) {
  if (!lnxchk(num, len)) {
    Digits d = lnx::unpack(num, len);
    if (d.count != 0 || d.inf()) d.neg = !d.neg;
    lnx::put(d, res, reslen);
    return;
  }
  const lnx::Bytes b = lnx::input(num, len);
  unsigned char out[LNX_MAXLEN];
  uint32_t n = 0;
  if (b.n == 0 || (b.n == 1 && b.p[0] == 0x80)) {
    out[n++] = 0x80;
  } else if (b.n == 1 && b.p[0] == 0x00) {
    out[n++] = 0xFF;
    out[n++] = 0x65;
  } else if (b.n == 2 && b.p[0] == 0xFF && b.p[1] == 0x65) {
    out[n++] = 0x00;
  } else {
    const bool neg = (b.p[0] & 0x80) == 0;
    uint32_t end = b.n;
    if (neg && end > 1 && b.p[end - 1] == 102) --end;
    out[n++] = static_cast<unsigned char>(~b.p[0]);
    for (uint32_t i = 1; i < end; ++i) out[n++] = static_cast<unsigned char>(102 - b.p[i]);
    if (!neg && n < LNX_MAXLEN) out[n++] = 102;
  }
  lnx::put(out, n, res, reslen);
}

void lnxabs(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen) {
  if (num == nullptr) {
    Digits d = lnx::from_int(static_cast<int32_t>(len));
    d.neg = false;
    lnx::put(d, res, reslen);
    return;
  }
  if (!lnxchk(num, len)) {
    Digits d = lnx::unpack(num, len);
    d.neg = false;
    lnx::put(d, res, reslen);
    return;
  }
  const lnx::Bytes b = lnx::input(num, len);
  if ((b.p[0] & 0x80) != 0) {
    lnxqcop(num, len, res, reslen);
    return;
  }
  lnxneg(num, len, res, reslen);
}

int lnxsgn(const unsigned char* num, uint32_t len) {
  const lnx::Bytes b = lnx::input(num, len);
  if (b.n == 0 || (b.n == 1 && b.p[0] == 0x80)) return 0;
  return (b.p[0] & 0x80) ? 1 : -1;
}

int lnxint(const unsigned char* num, uint32_t len) {
  const Digits d = lnx::unpack(lnx::input(num, len));
  if (d.inf()) return d.neg ? 4 : 3;
  if (d.zero()) return 1;
  return d.count > d.exp + 1 ? 2 : 1;
}

void lnxinc(unsigned char* num, uint32_t* lenp) {
  const bool prefixed = lenp == nullptr;
  Digits d = lnx::unpack(num, prefixed ? 0 : *lenp);
  if (d.count == 0 || d.neg || d.exp < 0 || d.exp > 18) {
    d = lnx::from_int(1);
  } else {
    // Room for digits up to the units digit (appended as zeros) and a carry in front.
    int cells[lnx::kMaxDigits + 1] = {};
    const int n = d.count > d.exp + 1 ? d.count : d.exp + 1;
    for (int i = 0; i < d.count; ++i) cells[1 + i] = d.d[i];
    int i = d.exp + 1;
    ++cells[i];
    for (; i > 0 && cells[i] == 100; --i) {
      cells[i] = 0;
      ++cells[i - 1];
    }
    d = lnx::pack(false, d.exp + 1, cells, n + 1, 100);
  }
  unsigned char out[LNX_MAXLEN];
  const uint32_t n = lnx::encode(d, out);
  if (prefixed) {
    num[0] = static_cast<unsigned char>(n);
    std::memcpy(num + 1, out, n);
  } else {
    std::memcpy(num, out, n);
    *lenp = n;
  }
}

}  // extern "C"
