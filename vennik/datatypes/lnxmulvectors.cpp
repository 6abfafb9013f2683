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

#include "lnxdigits.h"
#include "lnxmulpaths.h"
#include "lnxvectors.h"

namespace {

using lnx::vectors::at_offset;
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
// B[K - 2t] and B[K - 2t - 1], for columns K = 0..10. Window t is window 0 moved 2t lanes up,
// cut after lane 11 (column 10).
constexpr ByteTable first_window() {
  ByteTable w{};
  for (int lane = 0; lane < 16; ++lane)
    for (int half = 0; half < 2; ++half) {
      const int column = lane - 1, j = column - half;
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
// 21st digit rounds up from 51. The last digit (position 19 or 20: limb 4's last byte or limb
// 5's first) must not be 0. Limb g must lie in floors[g] .. floors[g] + spans[g] - 1, limb 0 as
// judged. Column 10's excess, left in limb 5's last places, decides nothing where the places
// below the result's last digit hold at least kMaxExcess: limb 5's floor is kMaxExcess plus
// reach times its first digit, so that one compare finds every limb that needs a second look.
// Of those, hard_lanes go to the portable path; a limb 5 below its floor where position 0 is
// empty is carried again without the excess.
struct ByPlace {
  ByteTable result;
  Splat<uint64_t> floors, spans, rounding, reach;
  __mmask64 last_byte;
  __mmask8 hard_lanes;
  unsigned char unused[512 - 5 * 64 - 9];  // a power of two in size, for the index
};
constexpr ByPlace by_place(bool taken) {
  ByPlace p{};
  for (int i = 0; i < 20; ++i) p.result.b[1 + i] = limb_byte((taken ? 0 : 1) + i);
  for (int g = 0; g < 8; ++g) p.spans.v[g] = g < 6 ? kLimb : ~uint64_t{0};
  p.floors.v[0] = taken ? 1000000 : 10000;
  p.spans.v[0] = taken ? kLimb - 1000000 : 1000000 - 10000;
  // Limb 5 never reaches 10^8: no carry comes into it.
  p.floors.v[5] = kMaxExcess;
  p.spans.v[5] = uint64_t{1} << 63;
  p.reach.v[5] = taken ? 0 : 1000000;
  p.hard_lanes = taken ? 0x3F : 0x1F;
  p.rounding.v[5] = taken ? 49000000 : 490000;  // 49 at position 20 or 21
  p.last_byte = uint64_t{1} << limb_byte(taken ? 19 : 20);
  return p;
}

// A limb x below 10^8 with quotients q_k = x / 100^k has the digits d0 = q3 (first),
// d1 = q2 - 100 q3, d2 = q1 - 100 q2, d3 = x - 100 q1; the word d0 + 2^8 d1 + 2^16 d2 +
// 2^24 d3 is 2^24 x + q1 (2^16 - 100 2^24) + q2 (2^8 - 100 2^16) + q3 (1 - 100 2^8), modulo
// 2^32. The stored form adds 1 to each digit, or takes each from 101 for a negative number:
// 0x65656565 less the word.
constexpr uint32_t kDigitFactor[3] = {65536u - 1677721600u, 256u - 6553600u, 1u - 25600u};
// By the product's sign bit: those factors, the factor of x (2^24, or its negative modulo
// 2^52, the width of the multiplication that takes it), the stored form's base, the flip of
// the exponent byte and a stored digit 0 in every byte.
struct alignas(64) ByResultSign {
  uint64_t factor[3], shifted, stored;
  uint32_t exponent_flip;
  unsigned char unused[64 - 44];
  Splat<unsigned char> zero_digit;
};
static_assert(sizeof(ByResultSign) == 0x80, "indexed by the sign bit in place");
constexpr ByResultSign by_result_sign(bool negative) {
  ByResultSign s{};
  for (int k = 0; k < 3; ++k) s.factor[k] = negative ? 0u - kDigitFactor[k] : kDigitFactor[k];
  s.shifted = negative ? (uint64_t{1} << 52) - (1 << 24) : 1 << 24;
  s.stored = negative ? 0x65656565 : 0x01010101;
  s.exponent_flip = negative ? 0xFF : 0;
  s.zero_digit = lnx::vectors::splat<unsigned char>(negative ? 0x65 : 0x01);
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

struct Constants {
  lnx::vectors::DigitConstants digits;
  ByteTable window;
  __mmask16 window_lanes;  // lanes 0..11
  ByPlace place[2];             // [1]: position 0 taken
  ByResultSign result_sign[2];  // by the product's sign bit: [1] negative
  Splat<unsigned char> pair_weights;
  uint32_t four_weights[4];
  uint64_t threshold[2];
  ByteTable excess_pairs;
  uint64_t column_weight, limb, by_limb, quotient[3];
  __mmask32 result_digit_bytes;  // bytes 1..20 of a result
  __mmask8 rounded_limb;  // limb 5
};
constexpr Constants make_constants() {
  Constants c{};
  c.digits = lnx::vectors::digit_constants();
  c.window = first_window();
  c.window_lanes = 0x0FFF;
  c.place[0] = by_place(false);
  c.place[1] = by_place(true);
  c.result_sign[0] = by_result_sign(false);
  c.result_sign[1] = by_result_sign(true);
  // Digits (a0, a1) to the word 100 a0 + a1; words (A0, A1) of each operand to 10^4 A0 + A1,
  // its first four digits: position 0 is taken where the product of those of both reaches
  // 10^14. The lane beyond them never does.
  for (int i = 0; i < 64; ++i) c.pair_weights.v[i] = i % 2 == 0 ? 100 : 1;
  c.four_weights[0] = 1 << 16 | 10000;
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
  c.result_digit_bytes = 0x1FFFFE;
  c.rounded_limb = 1 << 5;
  return c;
}
alignas(64) constexpr Constants kConstants = make_constants();

// Columns 0..10: the products of each window of b's words with two of a's words, which the
// instructions read broadcast from memory, in chains of three and two, added. a's words go to
// the 128 bytes below the stack pointer that the calling convention leaves to the function
// (the file is built for the compiler to keep out of them), so that it needs no frame.
LNX_VECTOR_INLINE __m512i column_sums(__m256i a_words, __m512i w0, __m512i w1, __m512i w2,
                                      __m512i w3, __m512i w4) {
  __m512i columns, second;
  asm("vmovdqu %[a], -32(%%rsp)\n\t"
      "vpxord %[c], %[c], %[c]\n\t"
      "vpxord %[s], %[s], %[s]\n\t"
      "vpdpwssd -32(%%rsp)%{1to16%}, %[w0], %[c]\n\t"
      "vpdpwssd -20(%%rsp)%{1to16%}, %[w3], %[s]\n\t"
      "vpdpwssd -28(%%rsp)%{1to16%}, %[w1], %[c]\n\t"
      "vpdpwssd -16(%%rsp)%{1to16%}, %[w4], %[s]\n\t"
      "vpdpwssd -24(%%rsp)%{1to16%}, %[w2], %[c]\n\t"
      "vpaddd %[s], %[c], %[c]"
      : [c] "=&v"(columns), [s] "=&v"(second)
      : [a] "v"(a_words), [w0] "v"(w0), [w1] "v"(w1), [w2] "v"(w2), [w3] "v"(w3), [w4] "v"(w4));
  return columns;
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
// sum + the low 52 bits of x times c, lane by lane.
LNX_VECTOR_INLINE __m512i add_products_by(__m512i sum, __m512i x, const Splat<uint64_t>& c) {
  return _mm512_madd52lo_epu64(sum, x, load(c));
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

// Carried limbs: the result's digits in their stored form, the limbs outside their ranges and
// a last digit 0.
struct Carried {
  __m256i result;
  __mmask8 unusual;
  __mmask64 last_zero;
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
  const __m512i top = add_product_by(_mm512_set1_epi64(static_cast<long long>(rs.stored)), x,
                                     rs.shifted);
  const __m512i millions = high_product_by(x, k.quotient[2]);
  const __m512i words =
      _mm512_add_epi64(add_product_by(top, high_product_by(x, k.quotient[0]), rs.factor[0]),
                       _mm512_add_epi64(mul_by(high_product_by(x, k.quotient[1]), rs.factor[1]),
                                        mul_by(millions, rs.factor[2])));
  const __m512i floors = add_products_by(load(place.floors), millions, place.reach);
  const __mmask8 unusual =
      _mm512_cmpge_epu64_mask(_mm512_sub_epi64(x, floors), load(place.spans));
  const __mmask64 last_zero =
      _mm512_mask_cmpeq_epi8_mask(_load_mask64(const_cast<__mmask64*>(&place.last_byte)), words, load(rs.zero_digit));
  return {_mm512_castsi512_si256(_mm512_permutexvar_epi8(load(place.result), words)), unusual,
          last_zero};
}

// A product of 21 bytes written: its length, its exponent byte and its digits, bytes 1..20 of
// the vector.
LNX_VECTOR_INLINE void write_product(const Constants& k, const ByResultSign& rs, uint32_t exponent,
                                     __m256i digits, unsigned char* res, uint32_t* reslen) {
  unsigned char* dst = res;
  if (reslen == nullptr) {
    *dst++ = lnx::kMaxLen;
  } else {
    *reslen = lnx::kMaxLen;
  }
  dst[0] = static_cast<unsigned char>(exponent ^ rs.exponent_flip);
  _mm256_mask_storeu_epi8(dst, mask_at(k.result_digit_bytes), digits);
}

// The product of two operands in the explicit-length form (exponent byte first, 1..255
// bytes), rounded and written; false, having written nothing, where the portable path must
// decide (see the top of the file). Without the second look, false as well where column 10's
// excess has to be taken off first.
template <bool second_look>
LNX_VECTOR_INLINE bool multiply(const unsigned char* a_num, uint32_t alen,
                                const unsigned char* b_num, uint32_t blen, unsigned char* res,
                                uint32_t* reslen) {
  const Constants& k = lnx::vectors::in_memory(kConstants);
  const lnx::vectors::DigitBytes a = lnx::vectors::read_digits(k.digits, a_num, alen);
  const lnx::vectors::DigitBytes b = lnx::vectors::read_digits(k.digits, b_num, blen);
  const uint32_t head_sum = a.head + b.head;
  const uint32_t result_sign = head_sum & 0xFF;  // 0x80: the signs differ
  const uint32_t exponent_base = (head_sum >> 16) - 0xC1;
  const __m256i a_words = _mm256_maddubs_epi16(a.digits, load256(k.pair_weights));
  const __m256i b_words = _mm256_maddubs_epi16(b.digits, load256(k.pair_weights));

  // Whether position 0 is taken, from four digits of each.
  const __m128i four_weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.four_weights));
  const __mmask8 taken = _mm_cmpge_epu64_mask(
      _mm_mul_epu32(_mm_madd_epi16(_mm256_castsi256_si128(a_words), four_weights),
                    _mm_madd_epi16(_mm256_castsi256_si128(b_words), four_weights)),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.threshold)));

  // Columns 0..10 in chains of three and two, added.
  const __m512i w0 = _mm512_permutexvar_epi8(load(k.window), _mm512_castsi256_si512(b_words));
  const __mmask16 window_lanes = mask_at(k.window_lanes);
  const __m512i zero = _mm512_setzero_si512();
  const __m512i w1 = _mm512_maskz_alignr_epi32(window_lanes, w0, zero, 14);
  const __m512i w2 = _mm512_maskz_alignr_epi32(window_lanes, w0, zero, 12);
  const __m512i w3 = _mm512_maskz_alignr_epi32(window_lanes, w0, zero, 10);
  const __m512i w4 = _mm512_maskz_alignr_epi32(window_lanes, w0, zero, 8);
  const __m512i columns = column_sums(a_words, w0, w1, w2, w3, w4);
  // Limb g = 10^4 column(2g - 1) + column(2g), positions 4g .. 4g + 3, with the rounding.
  // Limb 5 holds the excess of column 10 until it is known to make no difference.
  const uint32_t position0 = _cvtmask8_u32(taken);
  const ByPlace& place = k.place[position0];
  const __m512i limbs = _mm512_add_epi64(
      _mm512_add_epi64(mul_by(columns, k.column_weight), _mm512_srli_epi64(columns, 32)),
      load(place.rounding));
  const ByResultSign& rs = at_offset(k.result_sign, result_sign);
  const Carried c = carry(k, place, rs, limbs);
  const uint32_t exponent = exponent_base + position0;

  // Not written here: limbs out of their ranges, a last digit 0, a first digit byte not read
  // directly, an exponent beyond 0x80..0xFF. Where the excess might change the digits, they
  // are carried again without it. The common case takes one test, on a general register.
  const __mmask64 doubtful =
      _kor_mask64(_kor_mask64(c.last_zero, lnx::vectors::first_bytes_outside(k.digits, a.bytes, b.bytes)), c.unusual);
  const uint32_t exponent_out = (exponent - 0x80) >> 7;  // not 0 outside 0x80..0xFF
  if ((_cvtmask64_u64(doubtful) | exponent_out) == 0) [[likely]] {
    write_product(k, rs, exponent, c.result, res, reslen);
    return true;
  }
  if (!second_look || exponent_out != 0) return false;
  // Only column 10's excess may stand in the way: the limbs carried again without it. The
  // excess products are formed against a's digits by one more vector product and summed on
  // the general registers.
  if (!_kortestz_mask64_u8(_kor_mask64(c.last_zero, lnx::vectors::first_bytes_outside(k.digits, a.bytes, b.bytes)),
                           _kand_mask8(c.unusual, mask_at(place.hard_lanes))))
    return false;
  uint16_t excess_memory[16];
  _mm256_storeu_si256(
      reinterpret_cast<__m256i*>(excess_memory),
      _mm256_maddubs_epi16(a.digits, _mm256_permutexvar_epi8(load256(k.excess_pairs), b.digits)));
  asm("" : "+m"(excess_memory));  // read back as scalars, not moved across from the vector
  const Carried without = carry(
      k, place, rs, subtract_in(limbs, mask_at(k.rounded_limb), sum_of_fields(excess_memory)));
  if (!_kortestz_mask64_u8(without.last_zero,
                           _kand_mask8(without.unusual, mask_at(place.hard_lanes))))
    return false;
  write_product(k, rs, exponent, without.result, res, reslen);
  return true;
}

// The products the common path leaves open, with the second look it spares itself, and the
// portable path for the rest. Apart, so that the common path keeps nothing for them.
[[gnu::noinline, gnu::cold]] LNX_VECTOR_FUNCTION void multiply_looking_twice(
    const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
    unsigned char* res, uint32_t* reslen) {
  const unsigned char* a_num = a;
  const unsigned char* b_num = b;
  uint32_t a_len = alen, b_len = blen;
  // A missing operand and a length beyond 255 are the portable path's.
  if (a != nullptr && b != nullptr && lnx::vectors::explicit_form(a_num, a_len) &&
      lnx::vectors::explicit_form(b_num, b_len) &&
      multiply<true>(a_num, a_len, b_num, b_len, res, reslen))
    return;
  lnx::multiply_portable(a, alen, b, blen, res, reslen);
}

}  // namespace

LNX_VECTOR_FUNCTION void lnx::multiply_byte_vectors(const unsigned char* a, uint32_t alen,
                                                    const unsigned char* b, uint32_t blen,
                                                    unsigned char* res, uint32_t* reslen) {
  // The operands as given, kept below the stack pointer (see column_sums) for the other paths,
  // which seldom need them: registers are better spent on the product. Nothing is called
  // before they are read back.
  asm volatile("mov %0, -48(%%rsp)\n\tmov %1, -40(%%rsp)\n\tmov %k2, -56(%%rsp)\n\tmov %k3, -52(%%rsp)"
               :
               : "r"(a), "r"(b), "r"(alen), "r"(blen));
  // Explicit lengths up to 128 take one test; the rest is sorted out on the other path.
  if (a != nullptr && b != nullptr && ((alen - 1) | (blen - 1)) <= 0x7F &&
      multiply<false>(a, alen, b, blen, res, reslen)) [[likely]]
    return;
  const unsigned char *given_a, *given_b;
  uint32_t given_alen, given_blen;
  asm volatile("mov -48(%%rsp), %0\n\tmov -40(%%rsp), %1\n\tmov -56(%%rsp), %k2\n\tmov -52(%%rsp), %k3"
               : "=r"(given_a), "=r"(given_b), "=r"(given_alen), "=r"(given_blen));
  multiply_looking_twice(given_a, given_alen, given_b, given_blen, res, reslen);
}
