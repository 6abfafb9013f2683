// Multiplication on byte vectors (lnxcpu.h): the product of lnxmulpaths.h in a short chain of
// vector steps and without a branch on the digits.
//
// With B2(n) = 100 b[n] + b[n + 1] (b's digits, 0 outside 0..19), the positions 2m + 1 and
// 2m + 2 of the product hold together P(m) = sum over i of a[i] x B2(2m - i): exactly the digit
// products within the 23 positions, twenty of them for each m = 0..10. One instruction adds
// two of them to each 32-bit lane (a pair of a's digits, broadcast, against two B2 of a window
// that moves one lane per instruction), so ten instructions form all eleven sums. Pairs of
// sums become base-10^8 limbs in 64-bit lanes, the rounding is added, and one carry round (a
// division by 10^8 through a 52-bit multiplication) leaves the limbs whose digits, split in
// lanes, are the result's.
//
// Whether position 0 of the product is taken (which decides where it rounds) is judged from
// the first four digits of each operand before the sums are formed, and checked on the
// carried limbs. A wrong judgement (next to a power of a hundred), a carry that takes a limb
// to 10^8 (its digits 99s but for the last few; a carry is below 2750), a rounding through
// twenty 99s, a last digit 0 and an exponent out of range go
// to the portable path, as do zeros, infinities, leading zero digits and integer operands;
// nothing is written before.
#include <cstdint>

#include "lnxmulpaths.h"
#include "lnxvectors.h"

namespace {

using lnx::vectors::load;
using lnx::vectors::Operands;
using lnx::vectors::splat;

struct alignas(64) ByteTable {
  unsigned char b[64];
};

// A byte of b's digits beyond its twenty: always 0.
constexpr unsigned char kZeroByte = 63;

constexpr unsigned char digit_byte(int n) {
  return n >= 0 && n < 20 ? static_cast<unsigned char>(n) : kZeroByte;
}

// The window of b's digits: 32-bit lane j holds the byte pairs that weighted 100 and 1 are
// B2(2j - 2) and B2(2j - 3), so that the sum P(m) comes out in lane m + 1 (lane 0 stays 0);
// lanes 12..15 are 0.
constexpr ByteTable window_bytes() {
  ByteTable t{};
  for (int j = 0; j < 16; ++j) {
    const int n[4] = {2 * j - 2, 2 * j - 1, 2 * j - 3, 2 * j - 2};
    for (int k = 0; k < 4; ++k) t.b[4 * j + k] = j < 12 ? digit_byte(n[k]) : kZeroByte;
  }
  return t;
}

// The byte where the digit of position p (-1..22) stands once the limbs are split: limb g
// holds positions 4g - 1 .. 4g + 2, its halves below 10^4 in the two 32-bit lanes of its
// 64-bit lane, each half's two digits in the bytes of its lower sixteen bits.
constexpr unsigned char split_byte(int p) {
  const int g = (p + 1) / 4, k = (p + 1) % 4;
  return static_cast<unsigned char>(8 * g + (k < 2 ? k : k + 2));
}

// The result's bytes after its exponent byte (byte 0, filled in later): positions 0..19, or
// 1..20 when position 0 is empty.
constexpr ByteTable result_bytes(int first) {
  ByteTable t{};
  for (int i = 0; i < 64; ++i) t.b[i] = kZeroByte;
  for (int i = 0; i < 20; ++i) t.b[1 + i] = split_byte(first + i);
  return t;
}

// The window moved t lanes up.
template <int t>
LNX_VECTOR_INLINE __m512i window(__m512i w) {
  if constexpr (t == 0) {
    return w;
  } else {
    return _mm512_alignr_epi32(w, _mm512_setzero_si512(), 16 - t);
  }
}

// A sum plus the products of w's 16-bit pairs with the pair of a (its 32-bit lane t, moved
// to every lane by the index i).
LNX_VECTOR_INLINE __m512i add_products(__m512i sum, __m512i w, __m512i a, __m512i i) {
  return _mm512_dpwssd_epi32(sum, w, _mm512_permutexvar_epi32(i, a));
}
LNX_VECTOR_INLINE __m512i products(__m512i w, __m512i a, __m512i i) {
  return _mm512_madd_epi16(w, _mm512_permutexvar_epi32(i, a));
}

constexpr uint64_t kLimb = 100000000;       // 10^8
constexpr uint64_t kTop = 100000000000000;  // 10^14

// Per 64-bit lane: limbs 0..5 are kept, 6 and 7 (from lanes 12..15 of the sums) cleared.
constexpr lnx::vectors::Splat<uint64_t> kept_limbs() {
  lnx::vectors::Splat<uint64_t> s{};
  for (int g = 0; g < 6; ++g) s.v[g] = ~uint64_t{0};
  return s;
}
// The rounding, 49 at the position after the last digit kept (20 when position 0 is taken,
// else 21), and the range of each limb after the carries: below 10^8, and limb 0 (positions
// -1 .. 2) with position 0 taken or empty as the rounding was placed for.
constexpr lnx::vectors::Splat<uint64_t> rounding(bool carried) {
  lnx::vectors::Splat<uint64_t> s{};
  s.v[5] = carried ? 490000 : 4900;
  return s;
}
constexpr lnx::vectors::Splat<uint64_t> floors(bool carried) {
  lnx::vectors::Splat<uint64_t> s{};
  s.v[0] = carried ? 10000 : 0;
  return s;
}
constexpr lnx::vectors::Splat<uint64_t> limits(bool carried) {
  lnx::vectors::Splat<uint64_t> s = splat<uint64_t>(kLimb);
  s.v[0] = carried ? 1000000 : 10000;
  return s;
}

struct Constants {
  ByteTable window, result[2];
  lnx::vectors::Splat<uint16_t> pair_weights;
  lnx::vectors::Splat<uint32_t> four_weights;
  lnx::vectors::Splat<uint64_t> top;
  lnx::vectors::Splat<uint64_t> kept, rounding[2], floors[2], limits[2];
  lnx::vectors::Splat<uint64_t> limb, ten_thousand, by_390625, by_10000;
  lnx::vectors::Splat<uint16_t> by_100, split;
  lnx::vectors::Splat<uint32_t> lane[10];
};
constexpr Constants kConstants = {
    window_bytes(),
    {result_bytes(0), result_bytes(1)},
    splat<uint16_t>(1 << 8 | 100),     // B2 from byte pairs
    splat<uint32_t>(1 << 16 | 10000),  // four digits from two pairs
    splat<uint64_t>(kTop),
    kept_limbs(),
    {rounding(false), rounding(true)},
    {floors(false), floors(true)},
    {limits(false), limits(true)},
    splat<uint64_t>(kLimb),
    splat<uint64_t>(10000),
    splat<uint64_t>(11529215047),        // 2^52 / 390625 rounded up; 10^8 = 2^8 x 390625
    splat<uint64_t>(109951163),  // 2^40 / 10^4 rounded up
    splat<uint16_t>(5243),       // 2^19 / 100 rounded up
    splat<uint16_t>(25599),
    {splat<uint32_t>(0), splat<uint32_t>(1), splat<uint32_t>(2), splat<uint32_t>(3),
     splat<uint32_t>(4), splat<uint32_t>(5), splat<uint32_t>(6), splat<uint32_t>(7),
     splat<uint32_t>(8), splat<uint32_t>(9)},
};

LNX_VECTOR_INLINE __m512i load(const ByteTable& t) {
  return _mm512_load_si512(static_cast<const void*>(t.b));
}

// The product of two operands, rounded and written; false, having written nothing, where the
// portable path must decide (see the top of the file).
LNX_VECTOR_INLINE bool multiply(const Operands& o,
                                const lnx::vectors::DigitConstants& digit_constants,
                                unsigned char* res, uint32_t* reslen) {
  using lnx::vectors::load256;
  const Constants& k = lnx::vectors::in_memory(kConstants);
  // Whether position 0 is taken, as the first four digits of each (below 10^8) tell; where
  // they tell wrong, the limbs after the carries show it.
  const __m128i heads =
      _mm_unpacklo_epi32(_mm256_castsi256_si128(o.a), _mm256_castsi256_si128(o.b));
  const __m128i fours =
      _mm_madd_epi16(_mm_maddubs_epi16(heads, _mm512_castsi512_si128(load(k.pair_weights))),
                     _mm512_castsi512_si128(load(k.four_weights)));
  const uint32_t carried =
      static_cast<uint32_t>(_mm_cmpge_epu64_mask(_mm_mul_epu32(fours, _mm_srli_epi64(fours, 32)),
                                                 _mm512_castsi512_si128(load(k.top)))) &
      1;

  // The sums P(m) in 32-bit lanes 1..11.
  const __m512i w = _mm512_maddubs_epi16(
      _mm512_permutexvar_epi8(load(k.window), _mm512_zextsi256_si512(o.b)), load(k.pair_weights));
  const __m512i ad = _mm512_cvtepu8_epi16(o.a);
  // Five sums of two products each, added in a tree: a short chain.
  const __m512i s0 =
      add_products(products(w, ad, load(k.lane[0])), window<5>(w), ad, load(k.lane[5]));
  const __m512i s1 =
      add_products(products(window<1>(w), ad, load(k.lane[1])), window<6>(w), ad, load(k.lane[6]));
  const __m512i s2 =
      add_products(products(window<2>(w), ad, load(k.lane[2])), window<7>(w), ad, load(k.lane[7]));
  const __m512i s3 =
      add_products(products(window<3>(w), ad, load(k.lane[3])), window<8>(w), ad, load(k.lane[8]));
  const __m512i s4 =
      add_products(products(window<4>(w), ad, load(k.lane[4])), window<9>(w), ad, load(k.lane[9]));
  const __m512i sums =
      _mm512_add_epi32(_mm512_add_epi32(_mm512_add_epi32(s0, s1), s4), _mm512_add_epi32(s2, s3));

  // Limb g = 10^4 P(2g - 1) + P(2g) for g = 0..5, positions 4g - 1 .. 4g + 2, the rounding
  // added.
  const __m512i limbs = _mm512_and_si512(
      _mm512_add_epi64(_mm512_mul_epu32(sums, load(k.ten_thousand)),
                       _mm512_add_epi64(_mm512_srli_epi64(sums, 32), load(k.rounding[carried]))),
      load(k.kept));
  const __m512i zero = _mm512_setzero_si512();
  // Limbs below 2^38: their carries by a multiplication. A carried limb that reaches 10^8 is
  // left to the portable path, which spares a second round on every product.
  const __m512i q = _mm512_madd52hi_epu64(zero, _mm512_srli_epi64(limbs, 8), load(k.by_390625));
  const __m512i carried_limbs = _mm512_add_epi64(
      _mm512_sub_epi64(limbs, _mm512_mul_epu32(q, load(k.limb))), _mm512_alignr_epi64(zero, q, 1));
  // Limbs to halves below 10^4, halves h = 100 x q + r to q + 256 x r = 256 x h - 25599 x q.
  const __m512i hi = _mm512_srli_epi64(_mm512_mul_epu32(carried_limbs, load(k.by_10000)), 40);
  const __m512i halves = _mm512_or_si512(
      hi, _mm512_slli_epi64(
              _mm512_sub_epi64(carried_limbs, _mm512_mul_epu32(hi, load(k.ten_thousand))), 32));
  const __m512i tens = _mm512_srli_epi16(_mm512_mulhi_epu16(halves, load(k.by_100)), 3);
  const __m512i digits =
      _mm512_sub_epi16(_mm512_slli_epi16(halves, 8), _mm512_mullo_epi16(tens, load(k.split)));
  const __m256i r =
      _mm512_castsi512_si256(_mm512_permutexvar_epi8(load(k.result[carried ^ 1]), digits));

  // Not written here: a limb that reached 10^8, position 0 taken or empty against the
  // judgement (or filled by a rounding through 99s), a last digit 0 (bit 20 clear), an
  // exponent out of range.
  const uint32_t out_of_range = _mm512_cmpge_epu64_mask(carried_limbs, load(k.limits[carried])) |
                                _mm512_cmplt_epu64_mask(carried_limbs, load(k.floors[carried]));
  const uint32_t last = static_cast<uint32_t>(_mm256_test_epi8_mask(r, r));
  const uint32_t exp_byte = lnx::vectors::magnitude_head(o.a_head) +
                            lnx::vectors::magnitude_head(o.b_head) - 0xC1 + carried;  // 0x80..0xFF
  const bool fails = (out_of_range | (~last & (1u << 20)) | (exp_byte - 0x80 > 0x7F)) != 0;
  if (fails) [[unlikely]]
    return false;
  const uint32_t flip = lnx::vectors::sign_flip(o.a_head) ^ lnx::vectors::sign_flip(o.b_head);
  lnx::vectors::store(_mm256_mask_set1_epi8(lnx::vectors::stored_digits(r, flip, digit_constants),
                                            1, static_cast<char>(exp_byte ^ flip)),
                      lnx::kMaxLen, res, reslen);
  return true;
}

}  // namespace

LNX_VECTOR_FUNCTION void lnx::multiply_byte_vectors(const unsigned char* a, uint32_t alen,
                                                    const unsigned char* b, uint32_t blen,
                                                    unsigned char* res, uint32_t* reslen) {
  if (a != nullptr && b != nullptr) [[likely]] {
    const lnx::vectors::DigitConstants& k = lnx::vectors::in_memory(lnx::vectors::kDigitConstants);
    Operands o;
    if (lnx::vectors::read_pair(a, alen, b, blen, k, o) && multiply(o, k, res, reslen)) [[likely]]
      return;
  }
  multiply_portable(a, alen, b, blen, res, reslen);
}
