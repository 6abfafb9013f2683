// Private to the number routines: numbers read in place from their stored bytes and digits
// held eight to a 64-bit word, the work form of the fast addition, subtraction,
// multiplication and division. Everything here is inline: these are the inner loops.
#ifndef VENNIK_LNXLANES_H
#define VENNIK_LNXLANES_H

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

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

// An integer operand (a null number, where a routine takes one) through its encoding, read
// like any other.
[[gnu::always_inline]] inline Operand read_operand(const unsigned char* num, uint32_t len,
                                                   unsigned char* spare) {
  if (num != nullptr) return read(lnx::input(num, len));
  const uint32_t n = lnx::encode(lnx::from_int(static_cast<int32_t>(len)), spare);
  return read(lnx::Bytes{spare, n});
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

// Every digit k bytes later (k 0..24; beyond 23 they drop out) or earlier (k 0..23), without
// a branch on k.
[[gnu::always_inline]] inline Lanes shift_later(const Lanes& l, int k) {
  const int q = k >> 3, b = 8 * (k & 7);
  const uint64_t x0 = q == 0 ? l.w0 : 0;
  const uint64_t x1 = q == 0 ? l.w1 : q == 1 ? l.w0 : 0;
  const uint64_t x2 = q == 0 ? l.w2 : q == 1 ? l.w1 : q == 2 ? l.w0 : 0;
  return {x0 >> b, (x1 >> b) | ((x0 << 1) << (63 - b)), (x2 >> b) | ((x1 << 1) << (63 - b))};
}
[[gnu::always_inline]] inline Lanes shift_earlier(const Lanes& l, int k) {
  const int q = k >> 3, b = 8 * (k & 7);
  const uint64_t x0 = q == 0 ? l.w0 : q == 1 ? l.w1 : l.w2;
  const uint64_t x1 = q == 0 ? l.w1 : q == 1 ? l.w2 : 0;
  const uint64_t x2 = q == 0 ? l.w2 : 0;
  return {(x0 << b) | ((x1 >> 1) >> (63 - b)), (x1 << b) | ((x2 >> 1) >> (63 - b)), x2 << b};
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
  return shift_later(l, at);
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
// of 100 or more overflows its byte and carries into the next one by itself and leaves its
// digit there (below 128); a byte that did not overflow holds 156 or more and gives the 156
// back.
[[gnu::always_inline]] inline uint64_t sum_word(uint64_t x, uint64_t y, unsigned long long& carry) {
  unsigned long long t;
  const bool c1 = __builtin_uaddll_overflow(x + 156 * kOnes, y, &t);
  const bool c2 = __builtin_uaddll_overflow(t, carry, &t);
  carry = c1 | c2;
  return t - ((t & kHighs) >> 7) * 156;
}
[[gnu::always_inline]] inline Lanes sum(const Lanes& a, const Lanes& b) {
  unsigned long long carry = 0;
  const uint64_t w2 = sum_word(a.w2, b.w2, carry);
  const uint64_t w1 = sum_word(a.w1, b.w1, carry);
  return {sum_word(a.w0, b.w0, carry), w1, w2};
}

// Digit differences with their borrows (a >= b): a byte that borrows takes 256 from the next
// one, which leaves it at 156 or more, and gives back the 156 beyond the 100 it needed.
[[gnu::always_inline]] inline uint64_t difference_word(uint64_t x, uint64_t y,
                                                       unsigned long long& borrow) {
  unsigned long long t;
  const bool b1 = __builtin_usubll_overflow(x, y, &t);
  const bool b2 = __builtin_usubll_overflow(t, borrow, &t);
  borrow = b1 | b2;
  return t - ((t & kHighs) >> 7) * 156;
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

// An operand of the direct paths: finite with a nonzero first digit, as most numbers are.
// Trailing zero digits may stay: they add nothing.
struct Direct {
  Lanes d;  // the digits from position at (read_direct's parameter) on, zeros elsewhere
  int exp;
  bool neg;
};

// Byte constants that turn stored digit bytes of a positive or a negative number into digits;
// constant-initialised, so that they hold before any static initialiser computes a number.
struct alignas(16) Conversion {
  unsigned char flip[16], offset[16];
};
constexpr Conversion make_conversion(unsigned char flip, unsigned char offset) {
  Conversion c{};
  for (int i = 0; i < 16; ++i) {
    c.flip[i] = flip;
    c.offset[i] = offset;
  }
  return c;
}
inline constexpr Conversion kConversions[2] = {make_conversion(0, 1), make_conversion(0xFF, 154)};

// Stored digit bytes of a number with the exponent byte x as digits, sixteen at a time,
// clamped to 0..99 for bytes outside their sign's range. d + 1 gives d; 101 - d is
// (255 - d) - 154, and a saturating subtraction clamps at 0.
class DigitBytes {
 public:
  [[gnu::always_inline]] explicit DigitBytes(uint32_t x) {
    const Conversion& c = kConversions[(x >> 7) ^ 1];  // by the byte, not by a flag kept aside
    flip_ = _mm_load_si128(reinterpret_cast<const __m128i*>(c.flip));
    offset_ = _mm_load_si128(reinterpret_cast<const __m128i*>(c.offset));
  }
  [[gnu::always_inline]] __m128i operator()(__m128i bytes) const {
    return _mm_min_epu8(_mm_subs_epu8(_mm_xor_si128(bytes, flip_), offset_), _mm_set1_epi8(99));
  }

 private:
  __m128i flip_, offset_;
};

// The exponent of a number with the exponent byte x: a negative number's exponent byte is
// the complement of the positive one's.
[[gnu::always_inline]] inline int exponent_of(uint32_t x, bool neg) {
  return static_cast<int>(x ^ (0xFFu & -static_cast<uint32_t>(neg))) - 193;
}

// Reads an operand into the direct form, or returns false when it needs the general reading
// (zero, an infinity, a leading zero digit). Bytes outside their sign's range read as their
// clamped digits, as read() reads them: saturating byte arithmetic forms them sixteen at a
// time, for either sign without a branch. A negative number's terminator 102 reads as a
// trailing zero digit, which adds nothing.
template <int at>
[[gnu::always_inline]] inline bool read_direct(lnx::Bytes b, Direct& o) {
  static_assert(at == 0 || at == 1, "digits from position 0, or 1 behind a carry position");
  const uint32_t n = b.n;
  if (n < 2) return false;
  const unsigned char* const p = b.p;
  const uint32_t x = p[0];
  const bool neg = x < 0x80;
  if (!neg && p[1] == 101) return false;  // positive infinity
  const DigitBytes digits(x);
  const auto word = [](__m128i v) { return __builtin_bswap64(static_cast<uint64_t>(_mm_cvtsi128_si64(v))); };
  // The bytes from position 0 on (the exponent byte with at = 1, masked off), in overlapping
  // loads within the number; the last word is converted before it moves to its place, so
  // that the zero bytes moved in stay zero digits.
  const unsigned char* const q = p + 1 - at;
  const uint32_t m = n - 1 + at;  // bytes from q to the end of the number
  Lanes d;
  if (m >= 16) {
    const __m128i head = digits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
    const __m128i tail = digits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + m - 8)));
    d = Lanes{word(head), word(_mm_unpackhi_epi64(head, head)), (word(tail) << (8 * (23 - m))) << 8};
  } else if (m >= 8) {
    const __m128i head = digits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
    const __m128i tail = digits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + m - 8)));
    d = Lanes{word(head), (word(tail) << (8 * (15 - m))) << 8, 0};
  } else {
    // Digits are formed byte by byte, so the word's byte order does not matter to them.
    const __m128i v = digits(_mm_cvtsi64_si128(static_cast<long long>(gather(q, static_cast<int>(m)).w0)));
    d = Lanes{static_cast<uint64_t>(_mm_cvtsi128_si64(v)) & (~uint64_t{0} << (8 * (8 - m))), 0, 0};
  }
  if (at == 1) d.w0 &= ~uint64_t{0} >> 8;
  o.d = d;
  o.exp = exponent_of(x, neg);
  o.neg = neg;
  return (d.w0 >> (56 - 8 * at)) != 0;
}

[[gnu::always_inline]] inline void store_big_endian(unsigned char* p, uint64_t w) {
  w = __builtin_bswap64(w);
  std::memcpy(p, &w, 8);
}

// Writes the first n bytes (2..21) of o as a result in the passing convention, the last one
// replaced by the terminator when term is set: word stores that overlap, no copy loop.
[[gnu::always_inline]] inline void store_result(const Lanes& o, uint32_t n, bool term,
                                                unsigned char* res, uint32_t* reslen) {
  unsigned char* dst = res;
  if (reslen == nullptr) {
    res[0] = static_cast<unsigned char>(n);
    ++dst;
  } else {
    *reslen = n;
  }
  const uint64_t mark = -static_cast<uint64_t>(term) & 0xFF;
  const uint64_t keep = ~mark, put = mark & 102;
  if (n >= 16) {
    // The tail word holds bytes n - 8 .. n - 1; s is 24..64.
    const int s = 8 * (24 - static_cast<int>(n));
    const uint64_t tail = ((o.w2 >> (s - 8)) >> 8) | (o.w1 << (64 - s));
    store_big_endian(dst, o.w0);
    store_big_endian(dst + 8, o.w1);
    store_big_endian(dst + n - 8, (tail & keep) | put);
  } else if (n >= 8) {
    const int s = 8 * (16 - static_cast<int>(n));
    const uint64_t tail = ((o.w1 >> (s - 8)) >> 8) | (o.w0 << (64 - s));
    store_big_endian(dst, o.w0);
    store_big_endian(dst + n - 8, (tail & keep) | put);
  } else {
    const int s = 8 * (8 - static_cast<int>(n));
    const uint64_t w = (((o.w0 >> s) & keep) | put) << s;
    for (uint32_t i = 0; i < n; ++i) dst[i] = static_cast<unsigned char>(w >> (56 - 8 * i));
  }
}

// Writes the 21 bytes of o (a number with twenty digits) as a result in the passing
// convention.
[[gnu::always_inline]] inline void store_full(const Lanes& o, unsigned char* res,
                                             uint32_t* reslen) {
  unsigned char* dst = res;
  if (reslen == nullptr) {
    res[0] = lnx::kMaxLen;
    ++dst;
  } else {
    *reslen = lnx::kMaxLen;
  }
  store_big_endian(dst, o.w0);
  store_big_endian(dst + 8, o.w1);
  store_big_endian(dst + 13, o.w1 << 40 | o.w2 >> 24);
}

// Rounds, normalises and writes digits whose position 1 has exponent top (position 0 takes a
// carry): leading zero digits lower the exponent; the 21st digit from the first rounds the
// 20th up when it is round_from or more, the carry running through 99s, which drop out as
// trailing zeros, and perhaps out of the first digit, which raises the exponent; digits after
// the 20th are cut. REQUIRES: digits 0..99.
[[gnu::always_inline]] inline void put_digits(Lanes r, bool neg, int top, int round_from,
                                             unsigned char* res, uint32_t* reslen) {
  if ((r.w0 | r.w1 | r.w2) == 0) return put_special(false, false, res, reslen);
  // With the first digit at position 0 the 21st is position 20. Raised by 100 - round_from it
  // carries into the 20th exactly when it rounds up; then it and the digits after it are cut.
  const int first = first_digit(r);
  int exp = top + 1 - first;
  if (first > 1) [[unlikely]] {
    r = shift_earlier(r, first);
  } else if (first == 1) {
    r = Lanes{r.w0 << 8 | r.w1 >> 56, r.w1 << 8 | r.w2 >> 56, r.w2 << 8};
  }
  unsigned long long carry = 0;
  r.w2 = sum_word(r.w2, static_cast<uint64_t>(100 - round_from) << 24, carry) &
         ~uint64_t{0xFFFFFFFF};
  if (carry != 0) [[unlikely]] {
    r.w1 = sum_word(r.w1, 0, carry);
    r.w0 = sum_word(r.w0, 0, carry);
    if (carry != 0) {  // twenty 99s: the single digit 1 one exponent higher
      r = Lanes{uint64_t{1} << 56, 0, 0};
      ++exp;
    }
  }
  if (exp < lnx::kMinExp || exp > lnx::kMaxExp) [[unlikely]]
    return put_special(exp > lnx::kMaxExp, neg, res, reslen);
  // Stored bytes behind the exponent byte (the zero digits after the last one read 1 or
  // 101). For a negative number 101 - d is ~d + 101 ... 101 + 1 as a whole word, and its
  // exponent byte the complement of the positive one.
  const uint64_t flip = -static_cast<uint64_t>(neg);
  const uint64_t base = kOnes + (flip & (100 * kOnes + 1));
  const uint64_t s0 = (r.w0 ^ flip) + base, s1 = (r.w1 ^ flip) + base, s2 = (r.w2 ^ flip) + base;
  const uint64_t e = (static_cast<uint64_t>(0xC1 + exp) ^ flip) & 0xFF;
  const Lanes o{e << 56 | s0 >> 8, s0 << 56 | s1 >> 8, s1 << 56 | s2 >> 8};
  // Most results keep all twenty digits: 21 bytes, no terminator, stored at fixed places.
  if (((r.w2 >> 32) & 0xFF) != 0) [[likely]] return store_full(o, res, reslen);
  const int count = last_digit(r) + 1;
  const bool term = neg & (count < lnx::kMaxDigits);
  store_result(o, static_cast<uint32_t>(count) + 1 + term, term, res, reslen);
}

}  // namespace lnx::lanes

#endif
