// Fuzz target for the number routines: arbitrary bytes as numbers (in both length forms),
// integers, floats and literal text. Every result must be a valid number; any read or
// write outside the buffers is caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lnx.h"

namespace {

struct Input {
  const uint8_t* p;
  size_t n;
  uint8_t byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  int32_t word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | byte();
    return static_cast<int32_t>(v);
  }
};

// A number buffer: explicit length 1..21, or 0 with an arbitrary leading length byte.
struct Num {
  unsigned char buf[LNX_BUFLEN] = {};
  uint32_t len = 0;
  explicit Num(Input& in) {
    const uint8_t form = in.byte();
    for (unsigned char& c : buf) c = in.byte();
    len = form % 23;  // 0..22: 22 exercises an explicit length beyond 21
    if (len == 22) len = 21;
  }
};

void expect_valid(const unsigned char* res, uint32_t n) {
  if (n < 1 || n > LNX_MAXLEN || !lnxchk(res, n)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t op = in.byte();
  Num a(in), b(in);
  const int32_t k = in.word();
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  int flag = 0;
  switch (op % 30) {
    case 0: lnxadd(a.buf, a.len, b.buf, b.len, res, &n); break;
    case 1: lnxsub(a.buf, a.len, b.buf, b.len, res, &n); break;
    case 2: lnxmul(a.buf, a.len, b.buf, b.len, res, &n); break;
    case 3: lnxdiv(a.buf, a.len, b.buf, b.len, res, &n); break;
    case 4: lnxmod(a.buf, a.len, b.buf, b.len, res, &n); break;
    case 5: lnxneg(a.buf, a.len, res, &n); break;
    case 6: lnxabs(a.buf, a.len, res, &n); break;
    case 7: lnxpow(a.buf, a.len, res, &n, k % 64); break;
    case 8: lnxsqr(a.buf, a.len, res, &n); break;
    case 9: lnxrou(a.buf, a.len, res, &n, k); break;
    case 10: lnxtru(a.buf, a.len, res, &n, k); break;
    case 11: lnxflo(a.buf, a.len, res, &n, k & 1); break;
    case 12: lnxfpr(a.buf, a.len, res, &n, k); break;
    case 13: lnxsca(a.buf, a.len, res, &n, k >> 16, static_cast<int16_t>(k), &flag); break;
    case 14: {
      // The increment works in place: give it a buffer with a length byte.
      unsigned char buf[LNX_BUFLEN];
      std::memcpy(buf, a.buf, sizeof buf);
      buf[0] = static_cast<unsigned char>(1 + buf[0] % LNX_MAXLEN);
      lnxinc(buf, nullptr);
      n = buf[0];
      std::memcpy(res, buf + 1, n);
      break;
    }
    case 15: lnxqIAdd(a.buf, a.len, k, res, &n); break;
    case 16: lnxqIMul(a.buf, a.len, k, res, &n); break;
    case 17: lnxqIDiv(a.buf, a.len, k, res, &n); break;
    case 18: lnxqIMod(a.buf, a.len, k, res, &n); break;
    case 19: lnxmul(nullptr, static_cast<uint32_t>(k), b.buf, b.len, res, &n); break;
    case 20: lnxdiv(a.buf, a.len, nullptr, static_cast<uint32_t>(k), res, &n); break;
    case 21: {
      static const uint32_t sizes[] = {1, 2, 4, 3};
      int32_t v = 0;
      lnxsni(a.buf, a.len, &v, sizes[k & 3], k >> 2);
      if (lnxmin(&k, sizes[k & 3], (k >> 8) & 3, res, &n) != 0) return 0;
      break;
    }
    case 22: {
      double d;
      std::memcpy(&d, a.buf, sizeof d);
      lnxren(&d, (k & 1) ? 4 : 8, res, &n);
      break;
    }
    case 23: {
      double d = 0;
      lnxnur(a.buf, a.len, &d, (k & 1) ? 4 : 8);
      return 0;
    }
    case 24: {
      // The rest of the input as literal text, given by length or behind a length byte.
      unsigned char text[256] = {};
      const size_t count = in.n < 255 ? in.n : 255;
      text[0] = static_cast<unsigned char>(count);
      std::memcpy(text + 1, in.p, count);
      uint32_t used = 0;
      if ((k & 4) || count == 0)  // an explicit length of 0 would mean a length byte
        lnxcpn(text, 0, res, &n, k & 1, k >> 8, k & 2, k >> 20, &used, nullptr);
      else
        lnxcpn(text + 1, static_cast<uint32_t>(count), res, &n, k & 1, k >> 8, k & 2, k >> 20,
               &used, nullptr);
      if (used > count) std::abort();
      break;
    }
    case 25: {
      int cells[LNX_CELLS + 1];
      int exp = 0;
      int *begin, *end;
      const int sign = lnxqosb(a.buf, a.len, cells, &exp, &begin, &end);
      lnxqsbo(res, &n, sign, exp, begin, end);
      break;
    }
    case 26: {
      unsigned char work[LNX_BUFLEN];
      std::memcpy(work, a.buf, sizeof work);
      for (int i = 1; i < LNX_BUFLEN; ++i) work[i] %= 101;
      work[0] &= 0x7F;
      lnxqprs(work, res, &n, k & 1);
      break;
    }
    case 27: {
      unsigned char digits[20];
      int count = 0, workexp = 0;
      lnxqgnm(a.buf, a.len, digits, &count, &workexp);
      return 0;
    }
    case 28: lnxint(a.buf, a.len); lnxsgn(a.buf, a.len); return 0;
    default: lnxchk(a.buf, a.len); return 0;
  }
  expect_valid(res, n);
  return 0;
}
