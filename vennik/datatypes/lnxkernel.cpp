// The kernel of the number routines: copying, the two work forms (cells of digits and the
// byte work form) with their packers, and the operations of a number with a 32-bit integer.
#include <cstring>

#include "lnx.h"
#include "lnxdigits.h"

using lnx::Digits;

extern "C" {

// An empty input is stored as zero. Otherwise the bytes pass unchanged through a local buffer, so
// res may be the same memory as num.
void lnxqcop(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen) {
  const lnx::Bytes b = lnx::input(num, len);
  if (b.n == 0) {
    lnx::put(lnx::zero(), res, reslen);
    return;
  }
  unsigned char buf[LNX_MAXLEN];
  std::memcpy(buf, b.p, b.n);
  lnx::put(buf, b.n, res, reslen);
}

void lnxqaos(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
             unsigned char* res, uint32_t* reslen, int flag) {
  if (flag == 0)
    lnxadd(a, alen, b, blen, res, reslen);
  else
    lnxsub(a, alen, b, blen, res, reslen);
}

typedef void (*lnx_binary)(const unsigned char*, uint32_t, const unsigned char*, uint32_t,
                           unsigned char*, uint32_t*);

// The integer is always the right operand: the subtrahend, the divisor or the modulus. lnxmin gets
// a null reslen, so tmp carries its length in its first byte and op takes it with length 0.
static void with_int(lnx_binary op, const unsigned char* num, uint32_t len, int32_t value,
                     unsigned char* res, uint32_t* reslen) {
  unsigned char tmp[LNX_BUFLEN];
  lnxmin(&value, 4, 2, tmp, nullptr);
  op(num, len, tmp, 0, res, reslen);
}

void lnxqIAdd(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen) {
  with_int(lnxadd, num, len, value, res, reslen);
}
void lnxqISub(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen) {
  with_int(lnxsub, num, len, value, res, reslen);
}
void lnxqIMul(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen) {
  with_int(lnxmul, num, len, value, res, reslen);
}
void lnxqIDiv(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen) {
  with_int(lnxdiv, num, len, value, res, reslen);
}
void lnxqIMod(const unsigned char* num, uint32_t len, int32_t value, unsigned char* res,
              uint32_t* reslen) {
  with_int(lnxmod, num, len, value, res, reslen);
}

// A null num means that len itself holds the integer. The digits start at cells[1], leaving
// cells[0] unwritten in front of them, and the result is 0 for a negative number, the sign that
// lnxqsbo takes back.
int lnxqosb(const unsigned char* num, uint32_t len, int* cells, int* exp, int** begin,
            int** end) {
  Digits d;
  int count;
  if (num == nullptr) {
    // An integer keeps its trailing zero digits: 100 gives the digits 1, 0.
    d = lnx::from_int(static_cast<int32_t>(len));
    // An integer with exponent exp has exp + 1 base-100 places down to the units. For 100, exp is
    // 1 and two cells are copied, so d.d must hold zeros behind its counted digits.
    count = d.count == 0 ? 0 : d.exp + 1;
  } else {
    d = lnx::unpack(num, len);
    count = d.count;
  }
  for (int i = 0; i < count; ++i) cells[1 + i] = d.d[i];
  *exp = d.exp;
  *begin = cells + 1;
  *end = cells + 1 + count;
  return d.neg ? 0 : 1;
}

void lnxqsbo(unsigned char* res, uint32_t* reslen, int sign, int exp, const int* begin,
             const int* end) {
  lnx::put(lnx::pack(sign == 0, exp, begin, static_cast<int>(end - begin), 51), res, reslen);
}

int lnxqnrm(unsigned char* work, int len) {
  if (len < 1) len = 1;
  if (len > LNX_BUFLEN) len = LNX_BUFLEN;
  int n = len - 1;  // digits
  unsigned char* d = work + 1;
  // This test must come before digits are clamped to 99, or the mark for infinity would turn into
  // a finite number.
  if (n > 0 && d[0] >= 100) {
    work[0] = 127;
    d[0] = 100;
    return 2;
  }
  int exp = work[0];
  int first = 0;
  while (first < n && d[first] == 0) {
    ++first;
    --exp;
  }
  // Stripping leading zeros can push the exponent below 0, the smallest the work form holds; such
  // a number becomes zero.
  if (first == n || exp < 0) {
    work[0] = 0x80;
    return 1;
  }
  n -= first;
  std::memmove(d, d + first, n);
  for (int i = 0; i < n; ++i)
    if (d[i] > 99) d[i] = 99;  // a malformed digit; keeps the carry below finite
  while (n > 0 && d[n - 1] == 0) --n;
  // Only the 21st digit decides the rounding. With 12, 99 in front of a 50, the 99 drops out and
  // 12 becomes 13; twenty 99s become a single 1 with the exponent one higher.
  if (n > lnx::kMaxDigits) {
    const bool up = d[lnx::kMaxDigits] >= 50;
    n = lnx::kMaxDigits;
    if (up) {
      int i = n - 1;
      while (i >= 0 && d[i] == 99) --i;
      if (i >= 0) {
        ++d[i];
        n = i + 1;
      } else {
        d[0] = 1;
        n = 1;
        ++exp;
      }
    }
    while (n > 0 && d[n - 1] == 0) --n;
  }
  // Checked after rounding, because a carry can lift the exponent from 127 to 128.
  if (exp > 127) {
    work[0] = 127;
    d[0] = 100;
    return 2;
  }
  work[0] = static_cast<unsigned char>(exp);
  return n + 1;
}

// Normalises work in place over all LNX_BUFLEN bytes, so unused digits must be zero. Here nonzero
// neg means negative, the reverse of what lnxqgnm returns.
void lnxqprs(unsigned char* work, unsigned char* res, uint32_t* reslen, int neg) {
  const int len = lnxqnrm(work, LNX_BUFLEN);
  unsigned char out[LNX_MAXLEN];
  uint32_t n = 0;
  if (len == 1) {
    out[n++] = 0x80;
  } else if (work[1] == 100) {
    if (neg) {
      out[n++] = 0x00;
    } else {
      out[n++] = 0xFF;
      out[n++] = 0x65;
    }
  } else if (!neg) {
    out[n++] = static_cast<unsigned char>(0x80 + work[0]);
    for (int i = 1; i < len; ++i) out[n++] = static_cast<unsigned char>(work[i] + 1);
  } else {
    // For -5, work holds 65, 5 and the bytes are 0x3E, 96, 102. The terminator makes -5 compare
    // above -5.01 bytewise; a full-length number has no room for it.
    out[n++] = static_cast<unsigned char>(~(0x80 + work[0]));
    for (int i = 1; i < len; ++i) out[n++] = static_cast<unsigned char>(101 - work[i]);
    if (n < LNX_MAXLEN) out[n++] = 102;
  }
  lnx::put(out, n, res, reslen);
}

int lnxqgnm(const unsigned char* num, uint32_t len, unsigned char* digits, int* count,
            int* workexp) {
  const Digits d = lnx::unpack(num, len);
  if (d.inf()) {
    digits[0] = 100;
    *count = 1;
    *workexp = 127;
  } else if (d.zero()) {
    *count = 0;
    *workexp = 0;
  } else {
    for (int i = 0; i < d.count; ++i) digits[i] = static_cast<unsigned char>(d.d[i]);
    *count = d.count;
    *workexp = d.exp + 65;
  }
  return d.neg ? 0 : 1;
}

}  // extern "C"
