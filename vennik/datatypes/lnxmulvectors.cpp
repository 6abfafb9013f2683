// Multiplication on byte vectors (lnxcpu.h): the product of lnxmulpaths.h in a short chain of
// vector steps and in few instructions, so that the processor overlaps one product with the
// next, and without a branch on the digits.
//
// C(s), the sum of the digit products a[i] x b[j] with i + j = s, is position s + 1 of the
// product before its carries; s = 0..21 are the products within its 23 positions. The 32-bit
// lanes l = 1..11 of one vector sum E = C(2l - 2), those of another O = C(2l - 1), four
// products an instruction: a window of b's digits against four of a's, which the instruction
// reads broadcast from memory (no permute and no index vector for a). E and O share five
// windows (O takes a's digits one place later) and O takes one more, for its products of
// a[0]. Pairs of lanes become base-10^8 limbs in 64-bit lanes, 10^6 E + 10^4 O + 100 E' + O',
// with the rounding; one carry round (a division by 10^8 through a 52-bit multiplication)
// leaves limbs whose four digits come out of three quotients at once, in their stored form.
//
// Whether position 0 of the product is taken (which decides where it rounds) is judged from
// the first three digits of each operand before the sums are formed, and checked on the
// carried limbs. A wrong judgement (next to a power of a hundred), a carry that takes a limb
// to 10^8 (its digits 99s but for the last few; a carry is below 2750), a rounding through
// twenty 99s, a last digit 0 and an exponent out of range go to the portable path, as do
// zeros, infinities, leading zero digits, integer operands and lengths beyond 255; nothing is
// written before.
#include <cstdint>

#include "lnxmulpaths.h"
#include "lnxvectors.h"

namespace {

using lnx::vectors::load;
using lnx::vectors::load256;
using lnx::vectors::Splat;

struct alignas(64) ByteTable {
  unsigned char b[64];
};
LNX_VECTOR_INLINE __m512i load(const ByteTable& t) {
  return _mm512_load_si512(static_cast<const void*>(t.b));
}

// An operand is read with its exponent byte's place kept: digit i is byte i + 1. Byte 0 and
// the bytes after the last digit read as 0; byte 63 is one of them.
constexpr unsigned char kZeroByte = 63;

// Window t = 0..4 of b against a's digits 4t + k, k = 0..3: byte k of lane l reads
// b[2l - 2 - 4t - k], in lanes 1..11; against a's digits 4t + 1 + k it forms O instead of E.
// Window 5 meets a's digits 0..3 with b[2l - 1] for k = 0 only: O's products of a[0].
constexpr ByteTable window_bytes(int t) {
  ByteTable w{};
  for (int l = 0; l < 16; ++l)
    for (int k = 0; k < 4; ++k) {
      const int n = t < 5 ? 2 * l - 2 - 4 * t - k : (k == 0 ? 2 * l - 1 : -1);
      w.b[4 * l + k] =
          l >= 1 && l <= 11 && n >= 0 && n < 20 ? static_cast<unsigned char>(n + 1) : kZeroByte;
    }
  return w;
}

// The byte where the stored digit of position p (-1..22) stands: limb g holds positions
// 4g - 1 .. 4g + 2 in the four low bytes of its 64-bit lane, the first of them first.
constexpr unsigned char limb_byte(int p) {
  return static_cast<unsigned char>(8 * ((p + 1) / 4) + (p + 1) % 4);
}

constexpr uint64_t kLimb = 100000000;  // 10^8

// What depends on whether position 0 is taken. The result's digits, positions 0..19 or, when
// position 0 is empty, 1..20, in bytes 1..20 after the exponent byte. Limb g must lie in
// floors[g] .. floors[g] + spans[g] - 1: limb 0 (positions -1 .. 2) with position -1 empty and
// position 0 as judged; where position 0 is taken, limb 5's first digit (position 19, the
// last) not 0. Where it is empty, the last digit (position 20) is limb 5's second byte, which
// must not hold a 0. The rounding stands at position 21 and moves to 20.
struct ByPlace {
  ByteTable result;
  Splat<uint64_t> floors, spans, rounding_moved;
  unsigned long long last_byte;
  unsigned char unused[512 - 4 * 64 - 8];  // a power of two in size, for the index
};
constexpr ByPlace by_place(bool taken) {
  ByPlace p{};
  for (int i = 0; i < 20; ++i) p.result.b[1 + i] = limb_byte((taken ? 0 : 1) + i);
  for (int g = 0; g < 8; ++g) p.spans.v[g] = g < 6 ? kLimb : ~uint64_t{0};
  p.floors.v[0] = taken ? 10000 : 0;
  p.spans.v[0] = taken ? 1000000 - 10000 : 10000;
  if (taken) {
    p.floors.v[5] = 1000000;
    p.spans.v[5] = kLimb - 1000000;
    p.rounding_moved.v[5] = 490000 - 4900;
  }
  p.last_byte = taken ? 0 : uint64_t{1} << (8 * 5 + 1);
  return p;
}

// A limb x below 10^8 with quotients q_k = x / 100^k has the digits d0 = q3 (first),
// d1 = q2 - 100 q3, d2 = q1 - 100 q2, d3 = x - 100 q1; the word d0 + 2^8 d1 + 2^16 d2 +
// 2^24 d3 is 2^24 x + q1 (2^16 - 100 2^24) + q2 (2^8 - 100 2^16) + q3 (1 - 100 2^8), modulo
// 2^32. The stored form adds 1 to each digit, or takes each from 101 for a negative number:
// 0x65656565 less the word, which is 0x65656566 plus 2^24 x flipped, less the other terms.
constexpr uint32_t kDigitFactor[3] = {65536u - 1677721600u, 256u - 6553600u, 1u - 25600u};
// By the product's sign bit: those factors, the flip of 2^24 x, the stored form's base, a
// stored digit 0 in every byte and the flip of the exponent byte.
struct ByResultSign {
  uint64_t factor[3], flip, stored, zero_digit;
  uint32_t exponent_flip;
  unsigned char unused[0x80 - 52];
};
static_assert(sizeof(ByResultSign) == 0x80, "indexed by the sign bit in place");
constexpr ByResultSign by_result_sign(bool negative) {
  ByResultSign s{};
  for (int k = 0; k < 3; ++k) s.factor[k] = negative ? 0u - kDigitFactor[k] : kDigitFactor[k];
  s.flip = negative ? 0xFFFFFFFF : 0;
  s.stored = negative ? 0x65656566 : 0x01010101;
  s.zero_digit = negative ? 0x6565656565656565 : 0x0101010101010101;
  s.exponent_flip = negative ? 0xFF : 0;
  return s;
}

// 2^52 / d rounded up: for x below 4.5 x 10^15 / d (10^8 and more here), x / d is the high half
// of the 52-bit product of x with it.
constexpr uint64_t reciprocal(uint64_t d) { return ((uint64_t{1} << 52) + d - 1) / d; }

// The magnitude's exponent byte (0xC1 + exponent) of each exponent byte.
struct Magnitudes {
  unsigned char of[256];
};
constexpr Magnitudes magnitudes() {
  Magnitudes m{};
  for (int h = 0; h < 256; ++h) m.of[h] = static_cast<unsigned char>(h >= 0x80 ? h : 0xFF - h);
  return m;
}

struct Constants {
  ByteTable window[6];
  ByPlace place[2];             // [1]: position 0 taken
  ByResultSign result_sign[2];  // by the product's: [1] positive
  Splat<uint32_t> rounding;     // 49 at position 21: in E of lane 11
  alignas(16) uint16_t pair_weights[8];
  uint32_t triple_weights[4];
  uint64_t threshold[2];
  uint64_t e_weight, o_weight, e_next_weight, limb, by_390625, quotient[3];
  unsigned char first_low[16], first_span[16];
  __mmask32 digit_bytes;  // bytes 1..20 of a result
  Magnitudes magnitude;
};
constexpr Constants make_constants() {
  Constants c{};
  for (int t = 0; t < 6; ++t) c.window[t] = window_bytes(t);
  c.place[0] = by_place(false);
  c.place[1] = by_place(true);
  c.result_sign[0] = by_result_sign(true);
  c.result_sign[1] = by_result_sign(false);
  c.rounding.v[11] = 49;
  // Bytes (0, a0, a1, a2) of each operand to the words a0 and 100 a1 + a2, then to the
  // three digits 10^4 a0 + 100 a1 + a2; position 0 is taken where the product of those of
  // both reaches 10^10. The lane beyond them never does.
  for (int i = 0; i < 8; ++i) c.pair_weights[i] = i % 2 == 0 ? 1 << 8 : 1 << 8 | 100;
  for (uint32_t& w : c.triple_weights) w = 1 << 16 | 10000;
  c.threshold[0] = 10000000000;
  c.threshold[1] = ~uint64_t{0};
  c.e_weight = 1000000;
  c.o_weight = 10000;
  c.e_next_weight = 100;
  c.limb = kLimb;
  c.by_390625 = 11529215047;  // 2^52 / 390625 rounded up; 10^8 = 2^8 x 390625
  c.quotient[0] = reciprocal(100);
  c.quotient[1] = reciprocal(10000);
  c.quotient[2] = reciprocal(1000000);
  // The operands' first bytes interleaved: bytes 2 and 3 are their first digit bytes, which
  // must lie in 2..100; no other byte is out of its range.
  for (unsigned char& b : c.first_span) b = 0xFF;
  c.first_low[2] = c.first_low[3] = 2;
  c.first_span[2] = c.first_span[3] = 98;
  c.digit_bytes = 0x1FFFFE;
  c.magnitude = magnitudes();
  return c;
}
alignas(64) constexpr Constants kConstants = make_constants();

// The entry of a two-entry table at a byte offset (0 or a sign bit in place), with no
// arithmetic on the index.
template <typename T>
LNX_VECTOR_INLINE const T& at_offset(const T (&table)[2], uint32_t offset) {
  return *reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(table) + offset);
}

// The sum plus the products of a window of b's digits with a's four digits from byte `at` of
// a's digits in memory, which the instruction broadcasts itself. The instructions below take
// their constants the same way, where the compiler would load each into a register first.
template <int at>
LNX_VECTOR_INLINE __m512i add_products(__m512i sum, __m512i window, const unsigned char* a) {
  asm("vpdpbusd %2%{1to16%}, %1, %0"
      : "+v"(sum)
      : "v"(window), "m"(*reinterpret_cast<const uint32_t*>(a + at)));
  return sum;
}
// The low halves of x's 64-bit lanes times c.
LNX_VECTOR_INLINE __m512i mul_by(__m512i x, const uint64_t& c) {
  __m512i r;
  asm("vpmuludq %2%{1to8%}, %1, %0" : "=v"(r) : "v"(x), "m"(c));
  return r;
}
// x / d, with the reciprocal of d.
LNX_VECTOR_INLINE __m512i quotient_by(__m512i x, const uint64_t& reciprocal) {
  __m512i r = _mm512_setzero_si512();
  asm("vpmadd52huq %2%{1to8%}, %1, %0" : "+v"(r) : "v"(x), "m"(reciprocal));
  return r;
}
// sum + the low 52 bits of x times c.
LNX_VECTOR_INLINE __m512i add_product_by(__m512i sum, __m512i x, const uint64_t& c) {
  asm("vpmadd52luq %2%{1to8%}, %1, %0" : "+v"(sum) : "v"(x), "m"(c));
  return sum;
}

// The product of two operands in the explicit-length form (exponent byte first, 1..255
// bytes), rounded and written; false, having written nothing, where the portable path must
// decide (see the top of the file).
LNX_VECTOR_INLINE bool multiply(const unsigned char* a_num, uint32_t alen,
                                const unsigned char* b_num, uint32_t blen, unsigned char* res,
                                uint32_t* reslen) {
  const Constants& k = lnx::vectors::in_memory(kConstants);
  const uint32_t a_head = a_num[0], b_head = b_num[0];
  const uint32_t result_sign = (a_head ^ b_head ^ 0x80) & 0x80;
  const uint32_t exponent_base = k.magnitude.of[a_head] + k.magnitude.of[b_head] - 0xC1;
  // Digit bytes 1..20 at most, with one masked load each, which reads no byte beyond a number.
  const __mmask32 a_mask = _cvtu32_mask32(_bzhi_u32(0x1FFFFE, alen));
  const __mmask32 b_mask = _cvtu32_mask32(_bzhi_u32(0x1FFFFE, blen));
  const __m256i a_bytes = _mm256_maskz_loadu_epi8(a_mask, a_num);
  const __m256i b_bytes = _mm256_maskz_loadu_epi8(b_mask, b_num);
  // A first digit byte outside 2..100: no digit, a zero digit, an infinity, a bad byte.
  const __mmask16 bad_first = _mm_cmpgt_epu8_mask(
      _mm_sub_epi8(
          _mm_unpacklo_epi8(_mm256_castsi256_si128(a_bytes), _mm256_castsi256_si128(b_bytes)),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.first_low))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.first_span)));
  // Digits; later bytes outside their sign's range read as their clamped digits, as the
  // unpacking of lnxdigits.h reads them.
  const lnx::vectors::DigitConstants& dk = lnx::vectors::in_memory(lnx::vectors::kDigitConstants);
  const lnx::vectors::DigitRows& ar = at_offset(dk.rows, a_head & 0x80);
  const lnx::vectors::DigitRows& br = at_offset(dk.rows, b_head & 0x80);
  const __m256i a_digits = _mm256_maskz_min_epu8(
      a_mask, _mm256_subs_epu8(_mm256_xor_si256(a_bytes, load256(ar.flip)), load256(ar.base)),
      load256(dk.n99));
  const __m256i b_digits = _mm256_maskz_min_epu8(
      b_mask, _mm256_subs_epu8(_mm256_xor_si256(b_bytes, load256(br.flip)), load256(br.base)),
      load256(dk.n99));

  // Whether position 0 is taken, from three digits of each.
  const __m128i heads =
      _mm_unpacklo_epi32(_mm256_castsi256_si128(a_digits), _mm256_castsi256_si128(b_digits));
  const __m128i threes = _mm_madd_epi16(
      _mm_maddubs_epi16(heads, _mm_load_si128(reinterpret_cast<const __m128i*>(k.pair_weights))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.triple_weights)));
  const __mmask8 taken =
      _mm_cmpge_epu64_mask(_mm_mul_epu32(threes, _mm_srli_epi64(threes, 32)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.threshold)));

  // The sums E and O, in chains of two, added; E starts from the rounding.
  unsigned char a_memory[32];
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(a_memory), a_digits);
  const __m512i zero = _mm512_setzero_si512();
  const __m512i b = _mm512_zextsi256_si512(b_digits);
  const __m512i w0 = _mm512_permutexvar_epi8(load(k.window[0]), b);
  const __m512i w1 = _mm512_permutexvar_epi8(load(k.window[1]), b);
  const __m512i w2 = _mm512_permutexvar_epi8(load(k.window[2]), b);
  const __m512i w3 = _mm512_permutexvar_epi8(load(k.window[3]), b);
  const __m512i w4 = _mm512_permutexvar_epi8(load(k.window[4]), b);
  const __m512i w5 = _mm512_permutexvar_epi8(load(k.window[5]), b);
  const unsigned char* am = a_memory;
  const __m512i e = _mm512_add_epi32(
      _mm512_add_epi32(add_products<5>(add_products<1>(load(k.rounding), w0, am), w1, am),
                       add_products<13>(add_products<9>(zero, w2, am), w3, am)),
      add_products<17>(zero, w4, am));
  const __m512i o =
      _mm512_add_epi32(_mm512_add_epi32(add_products<6>(add_products<2>(zero, w0, am), w1, am),
                                        add_products<14>(add_products<10>(zero, w2, am), w3, am)),
                       add_products<1>(add_products<18>(zero, w4, am), w5, am));

  // Limb g = 10^6 E(2g) + 10^4 O(2g) + 100 E(2g + 1) + O(2g + 1) (by lanes), positions
  // 4g - 1 .. 4g + 2.
  const uint32_t position0 = _cvtmask8_u32(taken);
  const ByPlace& place = k.place[position0];
  const __m512i limbs = _mm512_add_epi64(
      _mm512_add_epi64(_mm512_add_epi64(mul_by(e, k.e_weight), mul_by(o, k.o_weight)),
                       _mm512_add_epi64(mul_by(_mm512_srli_epi64(e, 32), k.e_next_weight),
                                        _mm512_srli_epi64(o, 32))),
      load(place.rounding_moved));
  // Limbs below 2^38: their carries by a multiplication. A carried limb that reaches 10^8 is
  // left to the portable path, which spares a second round on every product.
  const __m512i q = quotient_by(_mm512_srli_epi64(limbs, 8), k.by_390625);
  const __m512i x =
      _mm512_add_epi64(_mm512_sub_epi64(limbs, mul_by(q, k.limb)), _mm512_alignr_epi64(zero, q, 1));

  // The words of stored digits, and the result's digits from them.
  const ByResultSign& rs = at_offset(k.result_sign, result_sign);
  const __m512i top =
      _mm512_add_epi64(_mm512_xor_si512(_mm512_slli_epi64(x, 24), _mm512_set1_epi64(rs.flip)),
                       _mm512_set1_epi64(rs.stored));
  const __m512i words =
      _mm512_add_epi64(add_product_by(top, quotient_by(x, k.quotient[0]), rs.factor[0]),
                       _mm512_add_epi64(mul_by(quotient_by(x, k.quotient[1]), rs.factor[1]),
                                        mul_by(quotient_by(x, k.quotient[2]), rs.factor[2])));
  const __m256i r = _mm512_castsi512_si256(_mm512_permutexvar_epi8(load(place.result), words));
  const uint32_t exponent = exponent_base + position0;

  // Not written here: limbs out of their ranges, a last digit 0, a first digit byte not read
  // directly, an exponent beyond 0x80..0xFF.
  const __mmask8 out_of_range =
      _mm512_cmpge_epu64_mask(_mm512_sub_epi64(x, load(place.floors)), load(place.spans));
  const __mmask64 last_zero =
      _mm512_mask_cmpeq_epi8_mask(_load_mask64(const_cast<__mmask64*>(&place.last_byte)), words,
                                  _mm512_set1_epi64(static_cast<long long>(rs.zero_digit)));
  const __mmask64 fails = _kor_mask64(_kor_mask64(last_zero, out_of_range), bad_first);
  if (!_kortestz_mask64_u8(fails, fails) || exponent - 0x80 > 0x7F) [[unlikely]]
    return false;
  unsigned char* dst = res;
  if (reslen == nullptr) {
    *dst++ = lnx::kMaxLen;
  } else {
    *reslen = lnx::kMaxLen;
  }
  dst[0] = static_cast<unsigned char>(exponent ^ rs.exponent_flip);
  _mm256_mask_storeu_epi8(dst, _load_mask32(const_cast<__mmask32*>(&k.digit_bytes)), r);
  return true;
}

}  // namespace

LNX_VECTOR_FUNCTION void lnx::multiply_byte_vectors(const unsigned char* a, uint32_t alen,
                                                    const unsigned char* b, uint32_t blen,
                                                    unsigned char* res, uint32_t* reslen) {
  // The operands as given, kept in memory for the portable path, which seldom needs them:
  // registers are better spent on the product.
  struct Given {
    const unsigned char *a, *b;
    uint32_t alen, blen;
  } given = {a, b, alen, blen};
  asm volatile("" : "+m"(given));
  if (a != nullptr && b != nullptr) [[likely]] {
    // The length-byte form read as the explicit one: the number's bytes after their count.
    const unsigned char* a_num = a;
    const unsigned char* b_num = b;
    uint32_t a_len = alen, b_len = blen;
    if (a_len == 0) [[unlikely]]
      a_len = *a_num++;
    if (b_len == 0) [[unlikely]]
      b_len = *b_num++;
    if (a_len - 1 < 0xFF && b_len - 1 < 0xFF && multiply(a_num, a_len, b_num, b_len, res, reslen))
        [[likely]]
      return;
  }
  asm volatile("" : "+m"(given));
  multiply_portable(given.a, given.alen, given.b, given.blen, res, reslen);
}
