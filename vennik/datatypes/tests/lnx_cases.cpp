// The random cases of lnx_cases.h.
#include "lnx_cases.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lnx_test_util.h"

namespace lnxcases {
namespace {

// Feeds a fast routine and its reference the same random operands and compares the results as hex
// text. Generator::next builds one operand at a time, and compare draws two, runs the reference
// first, then runs the fast routine in one of its result forms. The operands depend on the seed
// alone, so a failing run can be repeated with the same seed.
constexpr int kCases = 1000000;

}  // namespace

Operand Generator::next(int near_exp, bool integers) {
  Operand o;
  // The kind is a percentage: each branch below takes the next slice of 0 to 99, and 20 and above
  // are numbers close to near_exp.
  const int kind = pick(0, 99);
  unsigned char num[LNX_MAXLEN];
  uint32_t n = 0;
  if (integers && kind < 4) {
    o.integer = true;
    // The lowest value is written as a difference because 2147483648 does not fit an int.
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
    // A spread of 22 is wider than the twenty digits, so some pairs just fail to overlap. The
    // clamp on the next line keeps the first byte within its half of the byte range.
    int exp = kind < 20 ? pick(-65, 62) : near_exp + pick(-22, 22);
    exp = exp < -65 ? -65 : (exp > 62 ? 62 : exp);
    const int count = pick(0, 3) == 0 ? 20 : pick(1, 20);
    // lnxchk accepts leading and trailing zero digits too.
    const bool loose = kind < 14;
    int digits[20];
    for (int i = 0; i < count; ++i) {
      int d = pick(0, 99);
      // Extra 99 and 0 digits make long carries and borrows likely.
      if (pick(0, 5) == 0) d = pick(0, 1) ? 99 : 0;
      // A normalised number has no zero digit at either end.
      if (!loose && (i == 0 || i == count - 1) && d == 0) d = pick(1, 99);
      digits[i] = d;
    }
    // Digit 1 at exponent 1 gives C2 02, or 3D 64 66 when negative.
    num[n++] = static_cast<unsigned char>(neg ? 0x3E - exp : 0xC1 + exp);
    for (int i = 0; i < count; ++i)
      num[n++] = static_cast<unsigned char>(neg ? 101 - digits[i] : digits[i] + 1);
    // Twenty digits fill the buffer, leaving no room for the terminator.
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

std::string show(const unsigned char* p, uint32_t n) {
  return lnxtest::hex(lnxtest::Bytes(p, p + n));
}

std::string show(const Operand& o) {
  if (o.integer) return "int " + std::to_string(o.value);
  const unsigned char* p = o.ptr();
  const uint32_t n = o.len == 0 ? o.bytes[0] : o.len;
  return show(p, n > LNX_MAXLEN ? LNX_MAXLEN : n) + (o.len == 0 ? " (length byte)" : "");
}

void compare(Binary fast, Binary reference, bool integers, uint32_t seed) {
  Generator gen(seed);
  int failures = 0;
  for (int i = 0; i < kCases && failures < 10; ++i) {
    const Operand a = gen.next(gen.exponent(), integers);
    // For a positive number this recovers the exponent: first byte 0xC5 gives 4.
    const int a_exp = a.integer || a.len == 0 ? gen.exponent()
                                               : static_cast<int>(a.bytes[1] & 0x7F) - 0x41;
    const Operand b = gen.next(a_exp, integers);
    unsigned char want[LNX_BUFLEN], got[LNX_BUFLEN + 1];
    uint32_t want_n = 0, got_n = 0;
    reference(a.ptr(), a.length(), b.ptr(), b.length(), want, &want_n);
    // An integer operand has no buffer to write over, so it takes only the fresh-buffer modes 0
    // and 1; modes 2 to 7 write over the left operand.
    const int mode = a.integer ? gen.pick(0, 1) : gen.pick(0, 7);
    if (mode == 0) {
      fast(a.ptr(), a.length(), b.ptr(), b.length(), got, &got_n);
    } else if (mode == 1) {
      fast(a.ptr(), a.length(), b.ptr(), b.length(), got, nullptr);
      got_n = got[0];
      // The ranges overlap, so memcpy would not do.
      std::memmove(got, got + 1, got_n);
    } else {
      // A copy is overwritten, which keeps a intact for the failure message.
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

}  // namespace lnxcases
