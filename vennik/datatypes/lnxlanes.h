// Private to the number routines: numbers read in place from their stored bytes and digits
// held eight to a 64-bit word, the work form of the fast addition, subtraction,
// multiplication and division. Everything here is inline: these are the inner loops.
#ifndef VENNIK_LNXLANES_H
#define VENNIK_LNXLANES_H

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lnxdigits.h"

namespace lnx::lanes {

// An operand read in place: the digit bytes that count (leading and trailing zero digits
// and a negative number's terminator left out), as the unpacking of lnxdigits.h reads them.
struct Operand {
  const unsigned char* d;  // first digit byte that counts
  int count;               // 0 for zero and the infinities
  int exp;
  bool neg;   // the sign it counts with (reversed for the right operand of a subtraction)
  bool inf;
  bool form;  // the sign of its stored form, which decides how its digit bytes read
};

// A digit byte's value in a number of the given sign, clamped to 0..99 for malformed bytes.
[[gnu::always_inline]] inline int digit(unsigned char byte, bool neg) {
  const int v = neg ? 101 - byte : byte - 1;
  return std::min(std::max(v, 0), 99);
}

// Reads an input after the passing convention (lnx::input) without copying its digits.
[[gnu::always_inline]] inline Operand read(lnx::Bytes b) {
  Operand o{nullptr, 0, lnx::kMinExp, false, false, false};
  if (b.n == 0) return o;
  const unsigned char x = b.p[0];
  const bool neg = (x & 0x80) == 0;
  uint32_t end = b.n;
  int exp;
  if (!neg) {
    if (b.n >= 2 && b.p[1] == 101) return {nullptr, 0, lnx::kMaxExp, false, true, false};
    exp = static_cast<int>(x) - 193;
  } else {
    if (b.n == 1 && x == 0) return {nullptr, 0, lnx::kMaxExp, true, true, true};
    exp = 62 - static_cast<int>(x);
    if (end > 1 && b.p[end - 1] == 102) --end;
  }
  uint32_t first = 1;
  while (first < end && digit(b.p[first], neg) == 0) {
    ++first;
    --exp;
  }
  while (end > first && digit(b.p[end - 1], neg) == 0) --end;
  if (end == first || exp < lnx::kMinExp) return o;
  return {b.p + first, static_cast<int>(end - first), exp, neg, false, neg};
}

// 24 digit positions in three 64-bit words, one base-100 digit a byte, position 0 in the
// top byte of w0: sums and differences of eight positions take one machine operation, and
// carries between digits are found from the bits afterwards. The words are named, not
// indexed, so that they stay in registers.
struct Lanes {
  uint64_t w0, w1, w2;
};
constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;
constexpr int kLanes = 24;

[[gnu::always_inline]] inline uint64_t big_endian64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}
[[gnu::always_inline]] inline uint64_t big_endian32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return __builtin_bswap32(v);
}

// The top n bytes (0..8 and beyond) of a word, as a mask.
[[gnu::always_inline]] inline uint64_t top_bytes(int n) {
  return n <= 0 ? 0 : n >= 8 ? ~0ull : ~0ull << (64 - 8 * n);
}

// The count bytes at p (0..20) from position 0, zero bytes after them. Overlapping loads
// stay within the bytes, straight from the operand into registers.
[[gnu::always_inline]] inline Lanes gather(const unsigned char* p, int count) {
  Lanes l{0, 0, 0};
  if (count >= 16) {
    l.w0 = big_endian64(p);
    l.w1 = big_endian64(p + 8);
    l.w2 = count > 16 ? big_endian64(p + count - 8) << (8 * (24 - count)) : 0;
  } else if (count >= 8) {
    l.w0 = big_endian64(p);
    l.w1 = count > 8 ? big_endian64(p + count - 8) << (8 * (16 - count)) : 0;
  } else if (count >= 4) {
    l.w0 = big_endian32(p) << 32 | big_endian32(p + count - 4) << (8 * (8 - count));
  } else if (count > 0) {
    l.w0 = uint64_t{p[0]} << 56 | uint64_t{p[count / 2]} << (56 - 8 * (count / 2)) |
           uint64_t{p[count - 1]} << (56 - 8 * (count - 1));
  }
  return l;
}

// Moves every digit bytes positions on (0..23); positions moved past 23 drop out.
[[gnu::always_inline]] inline Lanes move_on(const Lanes& l, int bytes) {
  if (bytes >= 16) {
    const int r = 8 * (bytes - 16);
    return {0, 0, l.w0 >> r};
  }
  if (bytes >= 8) {
    const int r = 8 * (bytes - 8);
    return r == 0 ? Lanes{0, l.w0, l.w1} : Lanes{0, l.w0 >> r, (l.w1 >> r) | (l.w0 << (64 - r))};
  }
  const int r = 8 * bytes;
  if (r == 0) return l;
  return {l.w0 >> r, (l.w1 >> r) | (l.w0 << (64 - r)), (l.w2 >> r) | (l.w1 << (64 - r))};
}

// One lane word of an operand's bytes as digits, with the bytes beyond the operand (used
// masks its own) read as zero digits; bad collects the bytes outside their sign's range
// (1..100 for a positive number, 2..101 for a negative one).
[[gnu::always_inline]] inline uint64_t digits_of(uint64_t bytes, uint64_t used, bool neg,
                                                 uint64_t& bad) {
  const uint64_t v = bytes | ((neg ? 101 : 1) * kOnes & ~used);
  const uint64_t too_low = (v - (neg ? 2 : 1) * kOnes) & ~v;
  const uint64_t too_high = (v + (neg ? 26 : 27) * kOnes) | v;
  bad |= (too_low | too_high) & kHighs;
  return neg ? 101 * kOnes - v : v - kOnes;
}

// The first count digit bytes of an operand as digits from position at on (other positions
// 0). Bytes outside their sign's range (malformed numbers) read as their clamped digits, as
// the unpacking of lnxdigits.h reads them.
[[gnu::always_inline]] inline Lanes load(const Operand& o, int at, int count) {
  if (count <= 0) return Lanes{0, 0, 0};
  const Lanes b = gather(o.d, count);
  uint64_t bad = 0;
  Lanes l{digits_of(b.w0, top_bytes(count), o.form, bad),
          digits_of(b.w1, top_bytes(count - 8), o.form, bad),
          digits_of(b.w2, top_bytes(count - 16), o.form, bad)};
  if (bad != 0) {
    unsigned char buf[kLanes] = {};
    for (int i = 0; i < count; ++i) buf[i] = static_cast<unsigned char>(digit(o.d[i], o.form));
    l = {big_endian64(buf), big_endian64(buf + 8), big_endian64(buf + 16)};
  }
  return move_on(l, at);
}

[[gnu::always_inline]] inline void put_bytes(const unsigned char* bytes, uint32_t n, unsigned char* res, uint32_t* reslen) {
  if (reslen == nullptr) {
    res[0] = static_cast<unsigned char>(n);
    std::memcpy(res + 1, bytes, n);
  } else {
    std::memcpy(res, bytes, n);
    *reslen = n;
  }
}

inline void put_special(bool infinite, bool neg, unsigned char* res, uint32_t* reslen) {
  static const unsigned char kZero[] = {0x80}, kPosInf[] = {0xFF, 0x65}, kNegInf[] = {0x00};
  if (!infinite)
    put_bytes(kZero, 1, res, reslen);
  else if (neg)
    put_bytes(kNegInf, 1, res, reslen);
  else
    put_bytes(kPosInf, 2, res, reslen);
}

// Digit sums with their carries: each byte of x is raised by 156 first, so that a digit sum
// of 100 or more overflows its byte and carries into the next one by itself; the bytes that
// did not overflow give their 156 back.
[[gnu::always_inline]] inline uint64_t sum_word(uint64_t x, uint64_t y, unsigned long long& carry) {
  x += 156 * kOnes;
  unsigned long long t;
  const bool c1 = __builtin_uaddll_overflow(x, y, &t);
  const bool c2 = __builtin_uaddll_overflow(t, carry, &t);
  carry = c1 | c2;
  const uint64_t out = (x & y) | ((x | y) & ~t);  // carry out of each bit
  return t - ((~out & kHighs) >> 7) * 156;
}
[[gnu::always_inline]] inline Lanes sum(const Lanes& a, const Lanes& b) {
  unsigned long long carry = 0;
  const uint64_t w2 = sum_word(a.w2, b.w2, carry);
  const uint64_t w1 = sum_word(a.w1, b.w1, carry);
  return {sum_word(a.w0, b.w0, carry), w1, w2};
}

// Digit differences with their borrows (a >= b): a byte that borrows takes 256 from the next
// one and gives back the 156 beyond the 100 it needed.
[[gnu::always_inline]] inline uint64_t difference_word(uint64_t x, uint64_t y,
                                                       unsigned long long& borrow) {
  unsigned long long t;
  const bool b1 = __builtin_usubll_overflow(x, y, &t);
  const bool b2 = __builtin_usubll_overflow(t, borrow, &t);
  borrow = b1 | b2;
  const uint64_t out = (~x & y) | ((~x | y) & t);  // borrow out of each bit
  return t - ((out & kHighs) >> 7) * 156;
}
[[gnu::always_inline]] inline Lanes difference(const Lanes& a, const Lanes& b) {
  unsigned long long borrow = 0;
  const uint64_t w2 = difference_word(a.w2, b.w2, borrow);
  const uint64_t w1 = difference_word(a.w1, b.w1, borrow);
  return {difference_word(a.w0, b.w0, borrow), w1, w2};
}

[[gnu::always_inline]] inline bool less(const Lanes& a, const Lanes& b) {
  if (a.w0 != b.w0) return a.w0 < b.w0;
  if (a.w1 != b.w1) return a.w1 < b.w1;
  return a.w2 < b.w2;
}

// Byte position of the first and of the last nonzero digit; REQUIRES: some digit nonzero.
[[gnu::always_inline]] inline int first_digit(const Lanes& l) {
  return l.w0 != 0   ? __builtin_clzll(l.w0) / 8
         : l.w1 != 0 ? 8 + __builtin_clzll(l.w1) / 8
                     : 16 + __builtin_clzll(l.w2) / 8;
}
[[gnu::always_inline]] inline int last_digit(const Lanes& l) {
  return l.w2 != 0   ? 23 - __builtin_ctzll(l.w2) / 8
         : l.w1 != 0 ? 15 - __builtin_ctzll(l.w1) / 8
                     : 7 - __builtin_ctzll(l.w0) / 8;
}

[[gnu::always_inline]] inline int digit_at(const Lanes& l, int p) {
  const uint64_t w = p < 8 ? l.w0 : p < 16 ? l.w1 : l.w2;
  return static_cast<int>((w >> (8 * (7 - p % 8))) & 0xFF);
}

[[gnu::always_inline]] inline void put_digits(Lanes r, bool neg, int top, int round_from,
                                             unsigned char* res, uint32_t* reslen) {
  if ((r.w0 | r.w1 | r.w2) == 0) return put_special(false, false, res, reslen);
  // Leading zero digits (a carry that did not come, a difference that cancelled) lower the
  // exponent. The digits after the 20th are cut; the 21st may round the 20th up, the
  // carry running through 99s, which drop out as trailing zeros, and perhaps out of the
  // first digit, which raises the exponent.
  int first = first_digit(r);
  if (first + lnx::kMaxDigits < kLanes) {
    const int cut = first + lnx::kMaxDigits;
    const bool up = digit_at(r, cut) >= round_from;
    r.w0 &= top_bytes(cut);
    r.w1 &= top_bytes(cut - 8);
    r.w2 &= top_bytes(cut - 16);
    if (up) {
      const int p = cut - 1;
      const uint64_t one = 1ull << (8 * (7 - p % 8));
      r = sum(r, Lanes{p < 8 ? one : 0, p >= 8 && p < 16 ? one : 0, p >= 16 ? one : 0});
      first = first_digit(r);
    }
  }
  const int exp = top + 1 - first;
  if (exp < lnx::kMinExp) return put_special(false, false, res, reslen);
  if (exp > lnx::kMaxExp) return put_special(true, neg, res, reslen);
  // out[1 + p] holds position p in its stored form; the byte in front takes the exponent.
  unsigned char out[kLanes + 1];
  const auto stored = [neg](uint64_t w) {
    return __builtin_bswap64(neg ? 101 * kOnes - w : w + kOnes);
  };
  const uint64_t s0 = stored(r.w0), s1 = stored(r.w1), s2 = stored(r.w2);
  std::memcpy(out + 1, &s0, 8);
  std::memcpy(out + 9, &s1, 8);
  std::memcpy(out + 17, &s2, 8);
  const int count = last_digit(r) + 1 - first;
  unsigned char* const digits = out + 1 + first;
  digits[-1] = static_cast<unsigned char>(neg ? 0x3E - exp : 0xC1 + exp);
  uint32_t n = static_cast<uint32_t>(count) + 1;
  if (neg && n < lnx::kMaxLen) digits[n++ - 1] = 102;
  put_bytes(digits - 1, n, res, reslen);
}

}  // namespace lnx::lanes

#endif
