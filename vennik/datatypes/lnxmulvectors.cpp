// Multiplication on byte vectors (lnxcpu.h): the product of lnxmulpaths.h in few vector
// instructions, which is what bounds its time, and without a branch on the digits.
//
// Each operand's digits pair into ten base-10^4 words, A[I] = 100 a[2I] + a[2I + 1]. Column K,
// the sum of A[I] x B[J] over I + J = K, holds the digit products of positions 2K + 1 .. 2K + 3
// of the product before its carries; columns 0..10 are those within its 23 positions but for
// the products a[2I + 1] x b[2J + 1] of column 10, which land one position further: they are
// taken off again only where they could change the result's digits (a few products in a
// hundred), and otherwise left in the last places of limb 5, which the result drops. The
// 32-bit lane K + 1 of one vector sums column K, two word products an instruction: a window
// of b's words against two of a's, which the instruction reads broadcast from memory. Pairs
// of columns become base-10^8 limbs in 64-bit lanes, limb g holding positions 4g .. 4g + 3,
// the rounding is added, and one carry round (a division by 10^8 through a 52-bit
// multiplication) leaves limbs whose four digits come out of three quotients at once, in their
// stored form.
//
// Whether position 0 of the product is taken (which decides where it rounds) is judged from
// the first four digits of each operand before the sums are formed, and checked on the
// carried limbs. A wrong judgement (next to a power of a hundred), a carry that takes a limb
// to 10^8 (its digits 99s but for the last few), a rounding through twenty 99s, a last digit 0,
// column 10's excess where position 0 is taken and could change the digits, and an exponent out
// of range go to the portable path, as do zeros, infinities, leading zero digits, integer
// operands and lengths beyond 255; nothing is written before.
#include <cstdint>

#include "lnxmulpaths.h"
#include "lnxvectors.h"

namespace {

using lnx::vectors::load;
using lnx::vectors::load256;
using lnx::vectors::mask_at;
using lnx::vectors::Splat;

struct alignas(64) ByteTable {
  unsigned char b[64];
};
LNX_VECTOR_INLINE __m512i load(const ByteTable& t) {
  return _mm512_load_si512(static_cast<const void*>(t.b));
}
LNX_VECTOR_INLINE __m256i load256(const ByteTable& t) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(t.b));
}

// b's digits and words fill bytes 0..19 of a vector; the bytes after them read as 0, byte 31
// among them.
constexpr unsigned char kZeroByte = 31;

// Window t = 0..4 of b's words against a's words 2t and 2t + 1, broadcast: lane K + 1 holds
// B[K - 2t] and B[K - 2t - 1], for columns K = 0..10.
constexpr ByteTable window_bytes(int t) {
  ByteTable w{};
  for (int lane = 0; lane < 16; ++lane)
    for (int half = 0; half < 2; ++half) {
      const int column = lane - 1, j = column - 2 * t - half;
      const bool used = column >= 0 && column <= 10 && j >= 0 && j <= 9;
      for (int byte = 0; byte < 2; ++byte)
        w.b[4 * lane + 2 * half + byte] =
            used ? static_cast<unsigned char>(2 * j + byte) : kZeroByte;
    }
  return w;
}

// The byte where the stored digit of position p (0..23) stands: limb g holds positions
// 4g .. 4g + 3 in the four low bytes of its 64-bit lane, the first of them first.
constexpr unsigned char limb_byte(int p) { return static_cast<unsigned char>(8 * (p / 4) + p % 4); }

constexpr uint64_t kLimb = 100000000;         // 10^8
constexpr uint64_t kMaxExcess = 9 * 99 * 99;  // column 10's excess: nine products at most

// What depends on whether position 0 is taken. The result's digits, positions 0..19 or, when
// position 0 is empty, 1..20, in bytes 1..20 after the exponent byte, and the rounding: the
// 21st digit rounds up from 51. Limb g must lie in floors[g] .. floors[g] + spans[g] - 1:
// limb 0 with position 0 as judged; where position 0 is empty, limb 5's first digit
// (position 20, the last) not 0. Where it is taken, the last digit (position 19) is limb 4's
// last byte, which must not hold a 0. Column 10's excess, left in limb 5's last places, decides
// nothing where the places below the result's last digit hold at least kMaxExcess: all of
// limb 5 where position 0 is taken (a floor: the rare exception goes to the portable path),
// its last three digits where it is empty (excess_floors: those are carried again without it).
struct ByPlace {
  ByteTable result;
  Splat<uint64_t> floors, spans, rounding, excess_floors;
  __mmask64 last_byte;
  unsigned char unused[512 - 5 * 64 - 8];  // a power of two in size, for the index
};
constexpr ByPlace by_place(bool taken) {
  ByPlace p{};
  for (int i = 0; i < 20; ++i) p.result.b[1 + i] = limb_byte((taken ? 0 : 1) + i);
  for (int g = 0; g < 8; ++g) p.spans.v[g] = g < 6 ? kLimb : ~uint64_t{0};
  p.floors.v[0] = taken ? 1000000 : 10000;
  p.spans.v[0] = taken ? kLimb - 1000000 : 1000000 - 10000;
  p.floors.v[5] = taken ? kMaxExcess : 1000000;
  p.spans.v[5] = kLimb - p.floors.v[5];
  p.excess_floors.v[5] = taken ? 0 : kMaxExcess;
  p.rounding.v[5] = taken ? 49000000 : 490000;  // 49 at position 20 or 21
  p.last_byte = taken ? uint64_t{1} << limb_byte(19) : 0;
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

// 2^(52 + shift) / d rounded up: the high half of the 52-bit product of x with it, shifted
// right by `shift`, is x / d for every x up to the bound the caller names.
constexpr uint64_t reciprocal(uint64_t d, int shift = 0) {
  using Wide = unsigned __int128;
  return static_cast<uint64_t>(((Wide{1} << (52 + shift)) + d - 1) / d);
}
// Limbs stay below 10^13 (ten products of two words and the rounding); a limb's carry comes
// out exact below 9.8 x 10^14.
constexpr int kCarryShift = 21;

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
  ByteTable window[5];
  ByPlace place[2];             // [1]: position 0 taken
  ByResultSign result_sign[2];  // by the product's: [1] positive
  Splat<unsigned char> pair_weights;
  uint32_t four_weights[4];
  uint64_t threshold[2];
  ByteTable excess_pairs;
  uint64_t column_weight, limb, by_limb, quotient[3], million;
  unsigned char first_low[16], first_span[16];
  __mmask32 digit_bytes;  // bytes 1..20 of a result
  __mmask8 rounded_limb;  // limb 5
  Magnitudes magnitude;
};
constexpr Constants make_constants() {
  Constants c{};
  for (int t = 0; t < 5; ++t) c.window[t] = window_bytes(t);
  c.place[0] = by_place(false);
  c.place[1] = by_place(true);
  c.result_sign[0] = by_result_sign(true);
  c.result_sign[1] = by_result_sign(false);
  // Digits (a0, a1) to the word 100 a0 + a1; words (A0, A1) of each operand to 10^4 A0 + A1,
  // its first four digits: position 0 is taken where the product of those of both reaches
  // 10^14. The lane beyond them never does.
  for (int i = 0; i < 64; ++i) c.pair_weights.v[i] = i % 2 == 0 ? 100 : 1;
  for (uint32_t& w : c.four_weights) w = 1 << 16 | 10000;
  c.threshold[0] = 100000000000000;
  c.threshold[1] = ~uint64_t{0};
  // Against a's digits, b[21 - 2m] in byte 2m + 1 for m = 1..9: 16-bit products m are
  // a[2m + 1] x b[21 - 2m], the pairs of column 10 that land one position further.
  for (unsigned char& byte : c.excess_pairs.b) byte = kZeroByte;
  for (int m = 1; m <= 9; ++m) c.excess_pairs.b[2 * m + 1] = static_cast<unsigned char>(21 - 2 * m);
  c.column_weight = 10000;
  c.limb = kLimb;
  c.by_limb = reciprocal(kLimb, kCarryShift);
  c.quotient[0] = reciprocal(100);
  c.quotient[1] = reciprocal(10000);
  c.quotient[2] = reciprocal(1000000);
  c.million = 1000000;
  // The operands' first digit bytes interleaved, bytes 0 and 1, must lie in 2..100; no other
  // byte is out of its range.
  for (unsigned char& b : c.first_span) b = 0xFF;
  c.first_low[0] = c.first_low[1] = 2;
  c.first_span[0] = c.first_span[1] = 98;
  c.digit_bytes = 0x1FFFFE;
  c.rounded_limb = 1 << 5;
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

// The products of a window of b's words with a's two words from word `at` of a's words in
// memory, which the instruction broadcasts itself, added to a sum or to zero. The instructions
// below take their constants the same way, where the compiler would load each into a register
// first.
template <int at>
LNX_VECTOR_INLINE __m512i add_products(__m512i sum, __m512i window, const uint16_t* a) {
  asm("vpdpwssd %2%{1to16%}, %1, %0"
      : "+v"(sum)
      : "v"(window), "m"(*reinterpret_cast<const uint32_t*>(a + at)));
  return sum;
}
template <int at>
LNX_VECTOR_INLINE __m512i products(__m512i window, const uint16_t* a) {
  __m512i sum;
  asm("vpxord %0, %0, %0\n\tvpdpwssd %2%{1to16%}, %1, %0"
      : "=&v"(sum)
      : "v"(window), "m"(*reinterpret_cast<const uint32_t*>(a + at)));
  return sum;
}
// The low halves of x's 64-bit lanes times c.
LNX_VECTOR_INLINE __m512i mul_by(__m512i x, const uint64_t& c) {
  __m512i r;
  asm("vpmuludq %2%{1to8%}, %1, %0" : "=v"(r) : "v"(x), "m"(c));
  return r;
}
// The high half of the 52-bit product of x with c.
LNX_VECTOR_INLINE __m512i high_product_by(__m512i x, const uint64_t& c) {
  __m512i r = _mm512_setzero_si512();
  asm("vpmadd52huq %2%{1to8%}, %1, %0" : "+v"(r) : "v"(x), "m"(c));
  return r;
}
// sum + the low 52 bits of x times c.
LNX_VECTOR_INLINE __m512i add_product_by(__m512i sum, __m512i x, const uint64_t& c) {
  asm("vpmadd52luq %2%{1to8%}, %1, %0" : "+v"(sum) : "v"(x), "m"(c));
  return sum;
}
// x ^ c.
LNX_VECTOR_INLINE __m512i xor_by(__m512i x, const uint64_t& c) {
  __m512i r;
  asm("vpxorq %2%{1to8%}, %1, %0" : "=v"(r) : "v"(x), "m"(c));
  return r;
}
// x less c in the lanes of a mask.
LNX_VECTOR_INLINE __m512i subtract_in(__m512i x, __mmask8 lanes, const uint64_t& c) {
  asm("vpsubq %2%{1to8%}, %0, %0%{%1%}" : "+v"(x) : "Yk"(lanes), "m"(c));
  return x;
}

// The sum of the 16-bit fields of words 1..9 in memory (each below 10^4): word 0 and words 10
// and 11 are 0, so that words 0..3 and 8..11 added field by field stay below 2^16 in each
// field and in the sum of their four, which a multiplication gathers in the top field.
LNX_VECTOR_INLINE uint64_t sum_of_fields(const uint16_t* words) {
  uint64_t field_sum = 0x0001000100010001;
  asm("" : "+r"(field_sum));  // one multiplication each, not the shifts and adds it stands for
  uint64_t w[3];
  for (int i = 0; i < 3; ++i) {
    __builtin_memcpy(&w[i], words + 4 * i, 8);
    asm("" : "+r"(w[i]));  // kept scalar: the vector side is the busy one
  }
  return ((w[0] + w[2]) * field_sum >> 48) + (w[1] * field_sum >> 48);
}

// Carried limbs: the result's digits in their stored form, the limbs out of their ranges or a
// last digit 0, and whether the excess of column 10 might change the digits.
struct Carried {
  __m256i result;
  __mmask64 fails;
  __mmask8 excess_matters;
};
LNX_VECTOR_INLINE Carried carry(const Constants& k, const ByPlace& place, const ByResultSign& rs,
                                __m512i limbs) {
  // The carries by a multiplication. A carried limb that reaches 10^8 is left to the portable
  // path, which spares a second round on every product.
  const __m512i zero = _mm512_setzero_si512();
  const __m512i q = _mm512_srli_epi64(high_product_by(limbs, k.by_limb), kCarryShift);
  const __m512i x =
      _mm512_add_epi64(_mm512_sub_epi64(limbs, mul_by(q, k.limb)), _mm512_alignr_epi64(zero, q, 1));
  // The words of stored digits, and the result's digits from them.
  const __m512i top =
      _mm512_add_epi64(xor_by(_mm512_slli_epi64(x, 24), rs.flip), _mm512_set1_epi64(rs.stored));
  const __m512i millions = high_product_by(x, k.quotient[2]);
  const __m512i words =
      _mm512_add_epi64(add_product_by(top, high_product_by(x, k.quotient[0]), rs.factor[0]),
                       _mm512_add_epi64(mul_by(high_product_by(x, k.quotient[1]), rs.factor[1]),
                                        mul_by(millions, rs.factor[2])));
  const __mmask8 out_of_range =
      _mm512_cmpge_epu64_mask(_mm512_sub_epi64(x, load(place.floors)), load(place.spans));
  const __mmask64 last_zero = _mm512_mask_cmpeq_epi8_mask(
      mask_at(place.last_byte), words, _mm512_set1_epi64(static_cast<long long>(rs.zero_digit)));
  // Limb 5 below its digits' floor plus the largest excess: x < 10^6 (x / 10^6) + excess_floor.
  const __mmask8 excess_matters =
      _mm512_cmplt_epu64_mask(x, add_product_by(load(place.excess_floors), millions, k.million));
  return {_mm512_castsi512_si256(_mm512_permutexvar_epi8(load(place.result), words)),
          _kor_mask64(last_zero, out_of_range), excess_matters};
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
  // Digit bytes 1..20 at most, to bytes 0..19, with one masked load each, which reads no byte
  // beyond a number.
  const __mmask32 a_mask = _cvtu32_mask32(_bzhi_u32(0xFFFFF, alen - 1));
  const __mmask32 b_mask = _cvtu32_mask32(_bzhi_u32(0xFFFFF, blen - 1));
  const __m256i a_bytes = _mm256_maskz_loadu_epi8(a_mask, a_num + 1);
  const __m256i b_bytes = _mm256_maskz_loadu_epi8(b_mask, b_num + 1);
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
  const __m256i a_words = _mm256_maddubs_epi16(a_digits, load256(k.pair_weights));
  const __m256i b_words = _mm256_maddubs_epi16(b_digits, load256(k.pair_weights));

  // Whether position 0 is taken, from four digits of each.
  const __m128i heads =
      _mm_unpacklo_epi32(_mm256_castsi256_si128(a_words), _mm256_castsi256_si128(b_words));
  const __m128i fours =
      _mm_madd_epi16(heads, _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.four_weights)));
  const __mmask8 taken =
      _mm_cmpge_epu64_mask(_mm_mul_epu32(fours, _mm_srli_epi64(fours, 32)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.threshold)));

  // Columns 0..10 in chains of three and two, added.
  uint16_t a_memory[16];
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(a_memory), a_words);
  const __m512i b = _mm512_castsi256_si512(b_words);
  const __m512i w0 = _mm512_permutexvar_epi8(load(k.window[0]), b);
  const __m512i w1 = _mm512_permutexvar_epi8(load(k.window[1]), b);
  const __m512i w2 = _mm512_permutexvar_epi8(load(k.window[2]), b);
  const __m512i w3 = _mm512_permutexvar_epi8(load(k.window[3]), b);
  const __m512i w4 = _mm512_permutexvar_epi8(load(k.window[4]), b);
  const uint16_t* am = a_memory;
  const __m512i columns =
      _mm512_add_epi32(add_products<4>(add_products<2>(products<0>(w0, am), w1, am), w2, am),
                       add_products<8>(products<6>(w3, am), w4, am));

  // Limb g = 10^4 column(2g - 1) + column(2g), positions 4g .. 4g + 3, with the rounding.
  // Limb 5 holds the excess of column 10 until it is known to make no difference.
  const uint32_t position0 = _cvtmask8_u32(taken);
  const ByPlace& place = k.place[position0];
  const __m512i limbs = _mm512_add_epi64(
      _mm512_add_epi64(mul_by(columns, k.column_weight), _mm512_srli_epi64(columns, 32)),
      load(place.rounding));
  const ByResultSign& rs = at_offset(k.result_sign, result_sign);
  Carried c = carry(k, place, rs, limbs);
  const uint32_t exponent = exponent_base + position0;

  // Not written here: limbs out of their ranges, a last digit 0, a first digit byte not read
  // directly, an exponent beyond 0x80..0xFF. Where the excess might change the digits, they
  // are carried again without it.
  const __mmask64 fails = _kor_mask64(c.fails, bad_first);
  const __mmask64 doubtful = _kor_mask64(fails, c.excess_matters);
  if (!_kortestz_mask64_u8(doubtful, doubtful) || exponent - 0x80 > 0x7F) [[unlikely]] {
    if (!_kortestz_mask64_u8(fails, fails) || exponent - 0x80 > 0x7F) return false;
    // The excess products, formed against a's digits by one more vector product and summed on
    // the general registers.
    uint16_t excess_memory[16];
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(excess_memory),
        _mm256_maddubs_epi16(a_digits, _mm256_permutexvar_epi8(load256(k.excess_pairs), b_digits)));
    asm("" : "+m"(excess_memory));  // read back as scalars, not moved across from the vector
    c = carry(k, place, rs,
              subtract_in(limbs, mask_at(k.rounded_limb), sum_of_fields(excess_memory)));
    if (!_kortestz_mask64_u8(c.fails, c.fails)) return false;
  }
  unsigned char* dst = res;
  if (reslen == nullptr) {
    *dst++ = lnx::kMaxLen;
  } else {
    *reslen = lnx::kMaxLen;
  }
  dst[0] = static_cast<unsigned char>(exponent ^ rs.exponent_flip);
  _mm256_mask_storeu_epi8(dst, mask_at(k.digit_bytes), c.result);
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
