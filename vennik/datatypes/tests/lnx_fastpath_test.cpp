// The fast addition, subtraction, multiplication and division against the implementation
// they replaced (lnx_reference.h), a million random cases per operation and path, byte for
// byte:
// normalised numbers over the whole exponent range with runs of 0 and 99 digits, operands
// close in exponent, zeros and infinities, numbers that lnxchk accepts without being
// normalised, malformed bytes, both length forms, integer operands and results written over
// an operand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "lnx.h"
#include "lnx_reference.h"
#include "lnx_test_util.h"
#include "lnxcpu.h"
#include "lnxsum.h"

namespace {

using Binary = void (*)(const unsigned char*, uint32_t, const unsigned char*, uint32_t,
                        unsigned char*, uint32_t*);

constexpr int kCases = 1000000;

// An operand buffer: the number behind a length byte in bytes[0], read with length 0, or
// the number from bytes[1] with its own length; null for an integer operand.
struct Operand {
  unsigned char bytes[LNX_BUFLEN + 1] = {};
  uint32_t len = 0;
  bool integer = false;
  int32_t value = 0;

  const unsigned char* ptr() const { return integer ? nullptr : len == 0 ? bytes : bytes + 1; }
  uint32_t length() const { return integer ? static_cast<uint32_t>(value) : len; }
};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // Exponents near the other operand's most of the time, so that the digits overlap.
  Operand next(int near_exp, bool integers) {
    Operand o;
    const int kind = pick(0, 99);
    unsigned char num[LNX_MAXLEN];
    uint32_t n = 0;
    if (integers && kind < 4) {
      o.integer = true;
      const int32_t small[] = {0, 1, -1, 100, -100, 2147483647, -2147483647 - 1};
      o.value = pick(0, 1) ? small[pick(0, 6)] : static_cast<int32_t>(rng_());
      return o;
    }
    if (kind < 2) {
      num[n++] = 0x80;
    } else if (kind < 4) {
      num[n++] = 0xFF;
      num[n++] = 0x65;
    } else if (kind < 6) {
      num[n++] = 0x00;
    } else if (kind < 9) {
      // Malformed: any bytes.
      n = static_cast<uint32_t>(pick(1, LNX_MAXLEN));
      for (uint32_t i = 0; i < n; ++i) num[i] = static_cast<unsigned char>(pick(0, 255));
    } else {
      const bool neg = pick(0, 1) == 1;
      int exp = kind < 20 ? pick(-65, 62) : near_exp + pick(-22, 22);
      exp = exp < -65 ? -65 : (exp > 62 ? 62 : exp);
      const int count = pick(0, 3) == 0 ? 20 : pick(1, 20);
      // lnxchk accepts leading and trailing zero digits too.
      const bool loose = kind < 14;
      int digits[20];
      for (int i = 0; i < count; ++i) {
        int d = pick(0, 99);
        if (pick(0, 5) == 0) d = pick(0, 1) ? 99 : 0;
        if (!loose && (i == 0 || i == count - 1) && d == 0) d = pick(1, 99);
        digits[i] = d;
      }
      num[n++] = static_cast<unsigned char>(neg ? 0x3E - exp : 0xC1 + exp);
      for (int i = 0; i < count; ++i)
        num[n++] = static_cast<unsigned char>(neg ? 101 - digits[i] : digits[i] + 1);
      if (neg && n < LNX_MAXLEN) num[n++] = 102;
    }
    if (pick(0, 3) == 0) {
      o.bytes[0] = static_cast<unsigned char>(n);
      o.len = 0;
    } else {
      o.len = n;
    }
    std::memcpy(o.bytes + 1, num, n);
    return o;
  }

  int exponent() { return pick(-65, 62); }

 private:
  std::mt19937 rng_;
};

std::string show(const unsigned char* p, uint32_t n) {
  return lnxtest::hex(lnxtest::Bytes(p, p + n));
}

std::string show(const Operand& o) {
  if (o.integer) return "int " + std::to_string(o.value);
  const unsigned char* p = o.ptr();
  const uint32_t n = o.len == 0 ? o.bytes[0] : o.len;
  return show(p, n > LNX_MAXLEN ? LNX_MAXLEN : n) + (o.len == 0 ? " (length byte)" : "");
}

// Each case runs the reference into a length word and the library routine into a fresh
// buffer (by length word or length byte) or, now and then, over the left operand in its form.
void compare(Binary fast, Binary reference, bool integers, uint32_t seed) {
  Generator gen(seed);
  int failures = 0;
  for (int i = 0; i < kCases && failures < 10; ++i) {
    const Operand a = gen.next(gen.exponent(), integers);
    const int a_exp = a.integer || a.len == 0 ? gen.exponent()
                                               : static_cast<int>(a.bytes[1] & 0x7F) - 0x41;
    const Operand b = gen.next(a_exp, integers);
    unsigned char want[LNX_BUFLEN], got[LNX_BUFLEN + 1];
    uint32_t want_n = 0, got_n = 0;
    reference(a.ptr(), a.length(), b.ptr(), b.length(), want, &want_n);
    const int mode = a.integer ? gen.pick(0, 1) : gen.pick(0, 7);
    if (mode == 0) {
      fast(a.ptr(), a.length(), b.ptr(), b.length(), got, &got_n);
    } else if (mode == 1) {
      fast(a.ptr(), a.length(), b.ptr(), b.length(), got, nullptr);
      got_n = got[0];
      std::memmove(got, got + 1, got_n);
    } else {
      Operand over = a;
      unsigned char* p = const_cast<unsigned char*>(over.ptr());
      if (over.len == 0) {
        fast(p, 0, b.ptr(), b.length(), p, nullptr);
        got_n = p[0];
        std::memcpy(got, p + 1, got_n);
      } else {
        fast(p, over.len, b.ptr(), b.length(), p, &got_n);
        std::memcpy(got, p, got_n);
      }
    }
    const std::string w = show(want, want_n), g = show(got, got_n);
    if (w != g) {
      ++failures;
      ADD_FAILURE() << show(a) << " with " << show(b) << ": expected " << w << ", got " << g;
    }
  }
}

TEST(LnxFastPaths, AddMatchesTheKeptImplementation) {
  compare(lnxadd, lnxref::add, false, 11);
}

TEST(LnxFastPaths, SubtractMatchesTheKeptImplementation) {
  compare(lnxsub, lnxref::sub, false, 12);
}

// lnxadd and lnxsub take one of two paths by the processor; each must match on its own.
TEST(LnxFastPaths, PortableSumsMatchTheKeptImplementation) {
  compare(lnx::add_portable, lnxref::add, false, 21);
  compare(lnx::subtract_portable, lnxref::sub, false, 22);
}

TEST(LnxFastPaths, ByteVectorSumsMatchTheKeptImplementation) {
  if (!lnx::byte_vectors()) GTEST_SKIP() << "this processor has no byte-vector path";
  compare(lnx::add_byte_vectors, lnxref::add, false, 23);
  compare(lnx::subtract_byte_vectors, lnxref::sub, false, 24);
}

TEST(LnxFastPaths, MultiplyMatchesTheKeptImplementation) {
  compare(lnxmul, lnxref::mul, true, 13);
}

// Twenty-digit operands whose product lies next to a power of a hundred, where the carry
// out of the later digits decides whether the product's first digit stands in its leading
// position, and rounding may run through twenty 99s: b is 1 / a by the kept implementation
// with one of its later digits moved a little. Random operands seldom come this close.
TEST(LnxFastPaths, MultiplyMatchesTheKeptImplementationNextToAPowerOfAHundred) {
  Generator gen(16);
  const unsigned char one[] = {0xC1, 0x02};
  int failures = 0;
  for (int i = 0; i < 200000 && failures < 10; ++i) {
    const bool neg = gen.pick(0, 1) == 1;
    const int exp = gen.pick(0, 9) == 0 ? gen.pick(-65, 62) : gen.pick(-30, 30);
    unsigned char a[LNX_MAXLEN];
    a[0] = static_cast<unsigned char>(neg ? 0x3E - exp : 0xC1 + exp);
    for (int k = 1; k <= 20; ++k) {
      int d = gen.pick(0, 3) == 0 ? 99 : gen.pick(0, 99);
      if ((k == 1 || k == 20) && d == 0) d = 1;
      a[k] = static_cast<unsigned char>(neg ? 101 - d : d + 1);
    }
    unsigned char b[LNX_BUFLEN];
    uint32_t b_n = 0;
    lnxref::div(one, sizeof one, a, LNX_MAXLEN, b, &b_n);
    const bool b_neg = b[0] < 0x80;
    // 1 / a may be an infinity or zero, of one or two bytes.
    const int digits = static_cast<int>(b_n) - 1 - (b_neg && b_n < LNX_MAXLEN);
    if (digits > 6) {
      unsigned char& byte = b[gen.pick(6, digits)];
      const int lo = b_neg ? 2 : 1, hi = b_neg ? 101 : 100;
      byte = static_cast<unsigned char>(std::min(hi, std::max(lo, byte + gen.pick(-2, 2))));
    }
    for (const bool swap : {false, true}) {
      const unsigned char* x = swap ? b : a;
      const unsigned char* y = swap ? a : b;
      const uint32_t x_n = swap ? b_n : LNX_MAXLEN, y_n = swap ? LNX_MAXLEN : b_n;
      unsigned char want[LNX_BUFLEN], got[LNX_BUFLEN];
      uint32_t want_n = 0, got_n = 0;
      lnxref::mul(x, x_n, y, y_n, want, &want_n);
      lnxmul(x, x_n, y, y_n, got, &got_n);
      const std::string w = show(want, want_n), g = show(got, got_n);
      if (w != g) {
        ++failures;
        ADD_FAILURE() << show(x, x_n) << " with " << show(y, y_n) << ": expected " << w << ", got "
                      << g;
      }
    }
  }
}

TEST(LnxFastPaths, DivideMatchesTheKeptImplementation) { compare(lnxdiv, lnxref::div, true, 14); }

}  // namespace
