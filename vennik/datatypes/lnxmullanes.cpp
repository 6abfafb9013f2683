// Multiplication on 64-bit lanes, the path of every x86-64 processor (lnxmulpaths.h says
// what the product is).
//
// The digits are taken four to a limb (base 10^8), so that one machine multiplication forms
// sixteen digit products and sums of up to five limb products carry only once. The limb
// products that reach past the 23rd position are corrected by the digit products beyond it,
// so the sum is the one of exactly the digit products within the 23 positions.
//
// Operands of sixteen digit bytes or more, most numbers in practice, take a wide path: their
// limbs are formed, multiplied and corrected in SIMD lanes, the rounding is added before the
// carries are taken, so that the carried limbs are the result's digits, and the result is
// written in whole words. What that path cannot finish without a choice of branches goes
// through the lanes of lnxlanes.h, as shorter operands do.
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "lnx.h"
#include "lnxlanes.h"
#include "lnxmulpaths.h"

namespace {

using namespace lnx::lanes;

constexpr uint64_t kLimb = 100000000;  // 10^8

// Limbs of four digits from the digit lanes, and the top halves of two digits of each (below
// 10^4). In a register each word's bytes stand last digit first, so pairs of sixteen-bit
// lanes form 100 x its first digit + its second, then 10^4 x its first half + its second.
struct Limbs {
  uint64_t l[5];  // digits 0..3, 4..7, ..., 16..19
  uint64_t h[5];  // digits 0..1, 4..5, ..., 16..17
};

[[gnu::always_inline]] inline Limbs limbs(const Lanes& x) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w01 = _mm_set_epi64x(static_cast<long long>(x.w1), static_cast<long long>(x.w0));
  const __m128i w2 = _mm_cvtsi64_si128(static_cast<long long>(x.w2));
  const __m128i by100 = _mm_set1_epi32(100 << 16 | 1), by10000 = _mm_set1_epi32(10000 << 16 | 1);
  // Halves of digits 6..7, 4..5, 2..3, 0..1, then 14..15 ... 8..9 and 22..23 ... 16..17.
  const __m128i h01 = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(w01, zero), by100),
                                      _mm_madd_epi16(_mm_unpackhi_epi8(w01, zero), by100));
  const __m128i h2 = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(w2, zero), by100), zero);
  // Limbs 1, 0, 3, 2 and then 5, 4.
  const __m128i l01 = _mm_madd_epi16(h01, by10000), l2 = _mm_madd_epi16(h2, by10000);
  const uint64_t p0 = static_cast<uint64_t>(_mm_cvtsi128_si64(l01));
  const uint64_t p1 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(l01, l01)));
  Limbs m;
  m.l[0] = p0 >> 32;
  m.l[1] = p0 & 0xFFFFFFFFu;
  m.l[2] = p1 >> 32;
  m.l[3] = p1 & 0xFFFFFFFFu;
  m.l[4] = static_cast<uint64_t>(_mm_cvtsi128_si64(l2)) >> 32;
  m.h[0] = static_cast<uint64_t>(_mm_extract_epi16(h01, 3));
  m.h[1] = static_cast<uint64_t>(_mm_extract_epi16(h01, 1));
  m.h[2] = static_cast<uint64_t>(_mm_extract_epi16(h01, 7));
  m.h[3] = static_cast<uint64_t>(_mm_extract_epi16(h01, 5));
  m.h[4] = static_cast<uint64_t>(_mm_extract_epi16(h2, 3));
  return m;
}

// The sum of a[p] x b[22 - p] over odd p. The odd positions of each lane word, masked into
// 16-bit fields, multiply as polynomials: a field of one word product holds up to four digit
// products (at most 39204, so no field runs into the next), and the pairs that sum to 22 fall
// into field 4 of the products of words k and 2 - k, and field 0 of those of words k and 1 - k.
[[gnu::always_inline]] inline uint64_t odd_pairs(const Lanes& a, const Lanes& b) {
  constexpr uint64_t kOdd = 0x00FF00FF00FF00FFu;
  const uint64_t a0 = a.w0 & kOdd, a1 = a.w1 & kOdd, a2 = a.w2 & kOdd;
  const uint64_t b0 = b.w0 & kOdd, b1 = b.w1 & kOdd, b2 = b.w2 & kOdd;
  const auto field4 = [](uint64_t x, uint64_t y) {
    return static_cast<uint64_t>((static_cast<unsigned __int128>(x) * y) >> 64) & 0xFFFF;
  };
  return field4(a0, b2) + field4(a1, b1) + field4(a2, b0) + ((a0 * b1) & 0xFFFF) +
         ((a1 * b0) & 0xFFFF);
}

// The digits of six limbs (each below 10^8) as lanes: each limb splits into two halves below
// 10^4, four halves to a word, and the halves split into digits eight at a time
// (v / 100 = v x 5243 / 2^19 below 10^4), the first digit in the upper byte of its half.
[[gnu::always_inline]] inline Lanes digit_lanes(const uint64_t (&limb)[6]) {
  uint64_t w[3];
#pragma GCC unroll 3
  for (int k = 0; k < 3; ++k) {
    const uint32_t a = static_cast<uint32_t>(limb[2 * k]), b = static_cast<uint32_t>(limb[2 * k + 1]);
    const uint32_t a_hi = a / 10000, b_hi = b / 10000;
    w[k] = uint64_t{a_hi} << 48 | uint64_t{a - a_hi * 10000} << 32 | uint64_t{b_hi} << 16 |
           (b - b_hi * 10000);
  }
  const auto split = [](__m128i v) {
    const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(5243)), 3);
    const __m128i r = _mm_sub_epi16(v, _mm_mullo_epi16(q, _mm_set1_epi16(100)));
    return _mm_or_si128(_mm_slli_epi16(q, 8), r);
  };
  const __m128i d01 = split(_mm_set_epi64x(static_cast<long long>(w[1]), static_cast<long long>(w[0])));
  const __m128i d2 = split(_mm_cvtsi64_si128(static_cast<long long>(w[2])));
  return Lanes{static_cast<uint64_t>(_mm_cvtsi128_si64(d01)),
               static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(d01, d01))),
               static_cast<uint64_t>(_mm_cvtsi128_si64(d2))};
}

// Zeros, infinities and an exponent out of range.
void multiply_special(const Operand& a, const Operand& b, unsigned char* res, uint32_t* reslen) {
  const bool neg = a.neg != b.neg;
  const int exp = a.exp + b.exp + 1;
  const bool zero = exp < lnx::kMinExp || (a.count == 0 && !a.inf) || (b.count == 0 && !b.inf);
  put_special(!zero, neg, res, reslen);
}

// REQUIRES: both operands with digits, ea + eb + 1 within -65..63.
// odd: the sum of a[p] x b[22 - p] over odd p (odd_pairs).
[[gnu::always_inline]] inline void multiply(const Limbs& x, const Limbs& y, uint64_t odd, bool neg,
                                            int exp, unsigned char* res, uint32_t* reslen) {
  const uint64_t* const A = x.l;
  const uint64_t* const B = y.l;
  // Digit i of a and j of b land in position i + j + 1; positions 0..22 are kept. With the
  // sum taken a hundred times over (one digit more at the end), limb sum k sits k limbs below
  // the top: sums 0..3 are whole, sum 4 loses its digit pairs 3 + 3 (position 23), and of
  // sum 5 only the pairs 0 + 0, 0 + 1 and 1 + 0 (positions 21 and 22) count.
  const uint64_t s0 = A[0] * B[0];
  const uint64_t s1 = A[0] * B[1] + A[1] * B[0];
  const uint64_t s2 = A[0] * B[2] + A[1] * B[1] + A[2] * B[0];
  const uint64_t s3 = A[0] * B[3] + A[1] * B[2] + A[2] * B[1] + A[3] * B[0];
  uint64_t s4 = A[0] * B[4] + A[1] * B[3] + A[2] * B[2] + A[3] * B[1] + A[4] * B[0];
  // Sum 4 without its digit pairs 3 + 3, plus of sum 5 the top halves' products without their
  // pairs 1 + 1: the pairs taken away are those a[p] x b[22 - p] with p odd.
  const uint64_t tail = x.h[1] * y.h[4] + x.h[2] * y.h[3] + x.h[3] * y.h[2] + x.h[4] * y.h[1];
  s4 = s4 + tail - odd;
  // Carries in base 10^8, from the last limb up; the product has 24 digits (the last 0).
  const uint64_t l5 = s4 % kLimb;
  uint64_t c = s4 / kLimb + s3;
  const uint64_t l4 = c % kLimb;
  c = c / kLimb + s2;
  const uint64_t l3 = c % kLimb;
  c = c / kLimb + s1;
  const uint64_t l2 = c % kLimb;
  c = c / kLimb + s0;
  const uint64_t l1 = c % kLimb, l0 = c / kLimb;
  const Lanes r = digit_lanes({l0, l1, l2, l3, l4, l5});
  // A carry into the leading position at exponent 63 leaves the range: infinity.
  put_digits(r, neg, exp - 1, 51, res, reslen);
}

[[gnu::always_inline]] inline void multiply(const Lanes& a, const Lanes& b, bool neg, int exp,
                                            unsigned char* res, uint32_t* reslen) {
  multiply(limbs(a), limbs(b), odd_pairs(a, b), neg, exp, res, reslen);
}

// An operand of sixteen digit bytes or more, its digits in memory order: digit i in byte i,
// so that they need no byte swap on their way to limbs.
struct Wide {
  __m128i head;  // digits 0..15
  __m128i tail;  // digits 16..23 in the low eight bytes (zeros after the number)
  int exp;
  bool neg;
};

// Reads an operand of 17 bytes or more with a nonzero first digit, or returns false (as
// read_direct does for an infinity).
[[gnu::always_inline]] inline bool read_wide(lnx::Bytes b, Wide& o) {
  const uint32_t n = b.n;
  if (n < 17) return false;
  const unsigned char* const p = b.p;
  const uint32_t x = p[0];
  const bool neg = x < 0x80;
  const DigitBytes digits(x);
  const uint32_t m = n - 1;  // digit bytes, 16..20
  o.head = digits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1)));
  // Digit m - 8 + i in byte i, moved down to digit 16 in byte 0 after its conversion, so
  // that the zero bytes moved in stay zero digits.
  o.tail = _mm_srl_epi64(digits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 1 + m - 8))),
                         _mm_cvtsi32_si128(static_cast<int>(8 * (24 - m))));
  o.exp = exponent_of(x, neg);
  o.neg = neg;
  // Not a positive infinity, taken without a branch on the sign.
  return ((_mm_cvtsi128_si32(o.head) & 0xFF) != 0) & (neg | (p[1] != 101));
}

// Stored-byte forms of digits by the result's sign: d + 1, or 101 - d as (d ^ 0xFF) + 102.
inline constexpr Conversion kResultBytes[2] = {make_conversion(0, 1), make_conversion(0xFF, 102)};

constexpr uint64_t kTop = 100000000000000;  // 10^14: sum 0 when position 0 is 1

// The product of two wide operands, rounded and written, as multiply() forms it; returns
// false, having written nothing, where multiply() must decide: a carry into position 0 that
// sum 0 did not show, a rounding that runs through twenty 99s, a last digit 0, an exponent
// out of range.
//
// The limbs and the odd pairs come as in limbs() and odd_pairs(), two operands at a time in
// sixteen-bit lanes, the pairs and the top halves' products as dot products of lanes. When
// position 0 stays 0 the sums are taken a hundred times over, so that the twenty digits kept
// are always positions 0..19 of 24 and position 20 rounds; carried in base 10^8 from the last
// sum up, after the rounding is added, the limbs of positions 0..19 are the result's digits.
[[gnu::always_inline]] inline bool multiply_wide(const Wide& u, const Wide& v, unsigned char* res,
                                                 uint32_t* reslen) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i by100 = _mm_set1_epi32(1 << 16 | 100), by10000 = _mm_set1_epi32(1 << 16 | 10000);
  const __m128i tails = _mm_unpacklo_epi64(u.tail, v.tail);  // a 16..23, then b 16..23
  // Digit pairs 100 x d[2k] + d[2k + 1] in 32-bit lanes, then the limbs.
  const __m128i ua = _mm_madd_epi16(_mm_unpacklo_epi8(u.head, zero), by100);  // pairs 0..3
  const __m128i ub = _mm_madd_epi16(_mm_unpackhi_epi8(u.head, zero), by100);  // pairs 4..7
  const __m128i va = _mm_madd_epi16(_mm_unpacklo_epi8(v.head, zero), by100);
  const __m128i vb = _mm_madd_epi16(_mm_unpackhi_epi8(v.head, zero), by100);
  const __m128i ut = _mm_madd_epi16(_mm_unpacklo_epi8(tails, zero), by100);  // a's pairs 8..11
  const __m128i vt = _mm_madd_epi16(_mm_unpackhi_epi8(tails, zero), by100);  // b's pairs 8..11
  const __m128i lu = _mm_madd_epi16(_mm_packs_epi32(ua, ub), by10000);       // a's limbs 0..3
  const __m128i lv = _mm_madd_epi16(_mm_packs_epi32(va, vb), by10000);
  const __m128i lt = _mm_madd_epi16(_mm_packs_epi32(ut, vt), by10000);  // a4, 0, b4, 0
  // The top halves' products of sum 5 (tail in multiply()), pairs 2u of a and 2(5 - u) of b
  // multiplied in the even 32-bit lanes.
  const __m128i h14 = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(ua), _mm_castsi128_ps(ut),
                                                      _MM_SHUFFLE(0, 0, 2, 2)));  // a 1, 4
  const __m128i h41 = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(vt), _mm_castsi128_ps(va),
                                                      _MM_SHUFFLE(2, 2, 0, 0)));  // b 4, 1
  const __m128i h32 = _mm_shuffle_epi32(vb, _MM_SHUFFLE(0, 0, 0, 2));             // b 3, 2
  const __m128i halves = _mm_add_epi64(_mm_mul_epu32(h14, h41), _mm_mul_epu32(ub, h32));
  // The odd pairs a[p] x b[22 - p]: a's odd digits 1..15 against b's 21..7, and a's 17, 19
  // against b's 5, 3.
  const __m128i oa = _mm_srli_epi16(u.head, 8), ob = _mm_srli_epi16(v.head, 8);
  const __m128i ot = _mm_srli_epi16(tails, 8);  // a 17, 19, 21, 23, then b
  const __m128i ob_reversed =
      _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(ob, _MM_SHUFFLE(0, 1, 2, 3)),
                                            _MM_SHUFFLE(0, 1, 2, 3)),
                        _MM_SHUFFLE(1, 0, 3, 2));  // b 15, 13, ..., 1
  const __m128i partners = _mm_or_si128(
      _mm_slli_si128(ob_reversed, 6),  // b 15..7 in lanes 3..7
      _mm_srli_si128(_mm_shufflehi_epi16(ot, _MM_SHUFFLE(3, 0, 1, 2)), 8));  // 21, 19, 17 in 0..2
  const __m128i odd = _mm_add_epi32(
      _mm_madd_epi16(oa, partners),
      _mm_move_epi64(_mm_madd_epi16(ot, _mm_shufflelo_epi16(ob, _MM_SHUFFLE(3, 3, 1, 2)))));
  const __m128i odd64 =
      _mm_add_epi64(_mm_and_si128(odd, _mm_set1_epi64x(0xFFFFFFFF)), _mm_srli_epi64(odd, 32));
  // The limb sums of multiply(), two limb products to an instruction in the even 32-bit
  // lanes: lu and lv hold limbs 0, 2 there, the odd ones shifted down 1, 3, and lt 4 of each.
  const __m128i u13 = _mm_srli_epi64(lu, 32), v13 = _mm_srli_epi64(lv, 32);
  const __m128i v20 = _mm_shuffle_epi32(lv, _MM_SHUFFLE(0, 0, 0, 2));
  const __m128i v31 = _mm_shuffle_epi32(lv, _MM_SHUFFLE(1, 1, 1, 3));
  const __m128i first = _mm_mul_epu32(lu, lv);  // a0 b0, a2 b2
  const __m128i p1 = _mm_mul_epu32(_mm_unpacklo_epi32(lu, lu),
                                   _mm_shuffle_epi32(lv, _MM_SHUFFLE(0, 0, 1, 1)));  // a0 b1, a1 b0
  const __m128i p2 = _mm_add_epi64(_mm_mul_epu32(lu, v20),                           // a0 b2, a2 b0
                                   _mm_move_epi64(_mm_mul_epu32(u13, v13)));         // a1 b1
  const __m128i p3 = _mm_add_epi64(_mm_mul_epu32(lu, v31), _mm_mul_epu32(u13, v20));
  const __m128i p4 = _mm_sub_epi64(
      _mm_add_epi64(
          _mm_add_epi64(_mm_mul_epu32(u13, v31),                            // a1 b3, a3 b1
                        _mm_mul_epu32(lt, _mm_castps_si128(_mm_shuffle_ps(  // a4 b0, b4 a0
                                              _mm_castsi128_ps(lv), _mm_castsi128_ps(lu), 0)))),
          _mm_add_epi64(_mm_srli_si128(first, 8), halves)),
      odd64);
  const __m128i s23 = _mm_add_epi64(_mm_unpacklo_epi64(p2, p3), _mm_unpackhi_epi64(p2, p3));
  const __m128i s14 = _mm_add_epi64(_mm_unpacklo_epi64(p1, p4), _mm_unpackhi_epi64(p1, p4));
  const uint64_t s0 = static_cast<uint64_t>(_mm_cvtsi128_si64(first));
  const uint64_t s1 = static_cast<uint64_t>(_mm_cvtsi128_si64(s14));
  const uint64_t s2 = static_cast<uint64_t>(_mm_cvtsi128_si64(s23));
  const uint64_t s3 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(s23, s23)));
  const uint64_t s4 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(s14, s14)));
  // Position 0 is nonzero when sum 0 reaches 10^14, or when the carry into it does; then
  // the sum taken a hundred times over has 25 positions, and limb 0 reaches 10^8.
  const bool shifted = s0 < kTop;
  uint64_t scale = 1 + 99 * uint64_t{shifted};
  asm("" : "+r"(scale));  // five multiplications, not a branch on where the leading digit falls
  const int exp = u.exp + v.exp + 1 - shifted;
  // Position 20 rounds up from 51: raised by 49 it carries into position 19.
  uint64_t c = (s4 * scale + 49000000) / kLimb + s3 * scale;
  const uint64_t l4 = c % kLimb;
  c = c / kLimb + s2 * scale;
  const uint64_t l3 = c % kLimb;
  c = c / kLimb + s1 * scale;
  const uint64_t l2 = c % kLimb;
  c = c / kLimb + s0 * scale;
  const uint64_t l1 = c % kLimb, l0 = c / kLimb;
  // Limbs 0..3 to digits: halves below 10^4 (x / 10^4 = x * 109951163 / 2^40 below 10^8) in
  // 16-bit lanes, split as in digit_lanes(), the first digit of a half in its lower byte.
  const __m128i l =
      _mm_set_epi64x(static_cast<long long>(l3 << 32 | l2), static_cast<long long>(l1 << 32 | l0));
  const __m128i by_inverse = _mm_set1_epi32(109951163);
  const __m128i hi = _mm_or_si128(
      _mm_srli_epi64(_mm_mul_epu32(l, by_inverse), 40),
      _mm_slli_epi64(_mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(l, 32), by_inverse), 40), 32));
  const __m128i lo = _mm_sub_epi32(l, _mm_madd_epi16(hi, _mm_set1_epi32(10000)));
  const __m128i h = _mm_or_si128(hi, _mm_slli_epi32(lo, 16));
  // A half h = 100 x q + r becomes q + 256 x r = 256 x h - 25599 x q.
  const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(h, _mm_set1_epi16(5243)), 3);
  const __m128i d = _mm_sub_epi16(_mm_slli_epi16(h, 8), _mm_mullo_epi16(q, _mm_set1_epi16(25599)));
  // Limb 4 the same way in two 32-bit lanes of a word.
  const uint64_t hi4 = (l4 * 109951163) >> 40;
  const uint64_t h4 = hi4 | (l4 - hi4 * 10000) << 32;
  const uint64_t q4 = ((h4 * 5243) >> 19) & 0x0000007F0000007Fu;
  const uint64_t d4w = (h4 << 8) - q4 * 25599;
  const uint32_t d4 = static_cast<uint32_t>(d4w | d4w >> 16);  // digits 16..19
  if (l0 >= kLimb || (d4 >> 24) == 0 || exp < lnx::kMinExp || exp > lnx::kMaxExp) [[unlikely]]
    return false;
  const bool neg = u.neg != v.neg;
  const Conversion& form = kResultBytes[neg];
  const __m128i stored =
      _mm_add_epi8(_mm_xor_si128(d, _mm_load_si128(reinterpret_cast<const __m128i*>(form.flip))),
                   _mm_load_si128(reinterpret_cast<const __m128i*>(form.offset)));
  const uint32_t flip = -static_cast<uint32_t>(neg);
  // 101 - d over the whole word is ~d + 101...101 + 1, as in put_digits().
  const uint32_t stored4 = (d4 ^ flip) + (0x01010101u + (flip & 0x64646465u));
  unsigned char* dst = res;
  if (reslen == nullptr) {
    *dst++ = lnx::kMaxLen;
  } else {
    *reslen = lnx::kMaxLen;
  }
  dst[0] = static_cast<unsigned char>((0xC1 + exp) ^ flip);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 1), stored);
  std::memcpy(dst + 17, &stored4, 4);
  return true;
}

void multiply_general(const unsigned char* a_num, uint32_t alen, const unsigned char* b_num,
                      uint32_t blen, unsigned char* res, uint32_t* reslen) {
  unsigned char a_int[lnx::kMaxLen], b_int[lnx::kMaxLen];
  const Operand a = read_operand(a_num, alen, a_int), b = read_operand(b_num, blen, b_int);
  const int exp = a.exp + b.exp + 1;
  if (a.count == 0 || b.count == 0 || exp < lnx::kMinExp || exp > lnx::kMaxExp + 1)
    return multiply_special(a, b, res, reslen);
  multiply(load(a, 0, a.count), load(b, 0, b.count), a.neg != b.neg, exp, res, reslen);
}

// Numbers of twenty digits or nearly so take the wide path; the rest, and what the wide path
// leaves, go through lanes. Integers, zeros, infinities and exponents out of range take the
// general reading.
[[gnu::noinline]] void multiply_lanes(const unsigned char* a, uint32_t alen, const unsigned char* b,
                                      uint32_t blen, unsigned char* res, uint32_t* reslen) {
  Direct x, y;
  if (a == nullptr || b == nullptr || !read_direct<0>(lnx::input(a, alen), x) ||
      !read_direct<0>(lnx::input(b, blen), y)) [[unlikely]]
    return multiply_general(a, alen, b, blen, res, reslen);
  const int exp = x.exp + y.exp + 1;
  if (exp < lnx::kMinExp || exp > lnx::kMaxExp + 1) [[unlikely]]
    return multiply_general(a, alen, b, blen, res, reslen);
  multiply(x.d, y.d, x.neg != y.neg, exp, res, reslen);
}

}  // namespace

void lnx::multiply_portable(const unsigned char* a, uint32_t alen, const unsigned char* b,
                            uint32_t blen, unsigned char* res, uint32_t* reslen) {
  if (a != nullptr && b != nullptr) [[likely]] {
    Wide u, v;
    if (read_wide(lnx::input(a, alen), u) && read_wide(lnx::input(b, blen), v) &&
        multiply_wide(u, v, res, reslen)) [[likely]]
      return;
  }
  multiply_lanes(a, alen, b, blen, res, reslen);
}
