// Addition and subtraction on 256-bit byte vectors, the same bytes as the portable way
// (lnxsum.cpp). Each operand's digit bytes come in with one masked load, which reads no byte
// beyond the number, and turn into digits in place. One byte permute per operand sets its
// digits last digit first in a work frame of 22 lanes: lane 21 is the carry position, lane 20
// the first digit of the larger exponent. The same permute shifts the smaller operand into
// place and cuts what falls beyond lane 0 (the 21st position). With the least significant
// digit first, the carries between the lanes follow from one addition on the compare masks.
// A difference is the sum with the nines' complement of the operand with the smaller exponent
// plus one. The sum is normalised (its first digit moved to lane 21) before it is rounded, so
// that the rounding digit always sits in lane 1, and one more permute writes it out. Numbers
// that are not read directly (zero, infinities, a leading zero digit, too few bytes) take the
// portable way.
#include <immintrin.h>

#include <cstdint>

#include "lnxdigits.h"
#include "lnxlanes.h"
#include "lnxsum.h"
#include "lnxvectors.h"

namespace {

constexpr int kFrameLanes = 22;
constexpr uint32_t kFrame = (1u << kFrameLanes) - 1;
constexpr int kFirstLane = 20;                   // the first digit of the larger exponent
constexpr uint32_t kLengths = lnx::kMaxLen + 2;  // lengths 0 .. 22 of a result with its byte

using lnx::vectors::load256;
using Row = lnx::vectors::Splat<unsigned char>;
constexpr Row fill(unsigned char v) { return lnx::vectors::splat(v); }

struct Tables {
  Row digit_flip[2], digit_base[2];  // by sign: digit to stored byte
  Row nines, hundred, fifty, one;
  // descending[i] = 52 - i: loaded from offset k it gives lane L the index 20 - L - k, which a
  // permute reads modulo 32. ascending[i] = i: from offset 32 - k, lane L reads L - k.
  unsigned char descending[64], ascending[64];
  Row reversed;  // lane j reads lane 22 - j
  uint32_t round_lane = 1u << 1, digit_lanes = kFrame & ~3u;
  uint32_t place_mask[kFrameLanes];      // lanes 0 .. 20 - k, for digits k places later
  uint32_t store_mask[kLengths];
};

constexpr Tables make_tables() {
  Tables t{};
  t.digit_flip[1] = fill(0xFF);
  t.digit_base[0] = fill(1);
  t.digit_base[1] = fill(102);
  t.nines = fill(99);
  t.hundred = fill(100);
  t.fifty = fill(50);
  t.one = fill(1);
  for (int i = 0; i < 64; ++i) {
    t.descending[i] = static_cast<unsigned char>(52 - i);
    t.ascending[i] = static_cast<unsigned char>(i);
  }
  for (int j = 0; j < 32; ++j) t.reversed.v[j] = static_cast<unsigned char>((22 - j) & 31);
  for (int k = 0; k < kFrameLanes; ++k) t.place_mask[k] = (1u << (21 - k)) - 1;
  for (uint32_t n = 0; n < kLengths; ++n) t.store_mask[n] = (1u << n) - 1;
  return t;
}

alignas(64) constexpr Tables kTables = make_tables();

LNX_VECTOR_INLINE __mmask32 mask(const uint32_t& m) {
  return _load_mask32(const_cast<__mmask32*>(reinterpret_cast<const __mmask32*>(&m)));
}

// Digits of 0..199 (a sum with its carries) taken modulo 100: below 100, v - 100 wraps
// above v.
LNX_VECTOR_INLINE __m256i modulo_100(const Tables& t, __m256i v) {
  return _mm256_min_epu8(v, _mm256_sub_epi8(v, load256(t.hundred)));
}

// The carries into each lane (bit i into lane i) of lanes that generate one (g: 100 or more)
// or pass one on (p: 99), with carry_in coming into lane 0: an addition on the masks runs a
// carry through each run of p lanes.
LNX_VECTOR_INLINE __mmask32 carries(__mmask32 g, __mmask32 p, uint32_t carry_in) {
  const __mmask32 start = _kor_mask32(_kshiftli_mask32(g, 1), _cvtu32_mask32(carry_in));
  return _kxor_mask32(_kadd_mask32(start, p), p);
}
LNX_VECTOR_INLINE __mmask32 carries(__mmask32 g, __mmask32 p) {
  return _kxor_mask32(_kadd_mask32(_kshiftli_mask32(g, 1), p), p);
}

// Reads an operand after the passing convention (lnx::input), or returns false when it needs
// the general reading: fewer than two bytes, the positive infinity, a zero first digit.
LNX_VECTOR_INLINE bool read_operand(const lnx::vectors::DigitConstants& k,
                                    const unsigned char* num, uint32_t len,
                                    lnx::vectors::Operand& o) {
  const lnx::Bytes b = lnx::input(num, len);
  if (b.n < 2) return false;
  o = lnx::vectors::read(b, k);
  return !o.inf && (_mm256_cvtsi256_si32(o.d) & 0xFF) != 0;
}

// Digits in memory order moved into the work frame, shift positions later (0..21).
LNX_VECTOR_INLINE __m256i place(const Tables& t, __m256i digits, uint32_t shift) {
  const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.descending + shift));
  return _mm256_maskz_permutexvar_epi8(mask(t.place_mask[shift]), index, digits);
}

using namespace lnx;

template <bool subtract>
LNX_VECTOR_INLINE void sum(const unsigned char* a_num, uint32_t alen, const unsigned char* b_num,
                           uint32_t blen, unsigned char* res, uint32_t* reslen) {
  const Tables& t = lnx::vectors::in_memory(kTables);
  const vectors::DigitConstants& k = vectors::in_memory(vectors::kDigitConstants);
  vectors::Operand a, b;
  if (!read_operand(k, a_num, alen, a) || !read_operand(k, b_num, blen, b)) [[unlikely]]
    return (subtract ? subtract_portable : add_portable)(a_num, alen, b_num, blen, res, reslen);
  const int a_exp = static_cast<int>(a.magnitude_exp) - 0xC1;
  const int b_exp = static_cast<int>(b.magnitude_exp) - 0xC1;
  const uint32_t a_neg = a.flip & 1, b_neg = (b.flip & 1) ^ subtract;
  const uint32_t difference = a_neg ^ b_neg;
  const bool b_top = b_exp > a_exp;
  const int top = b_top ? b_exp : a_exp;
  const uint32_t distance = static_cast<uint32_t>(b_top ? b_exp - a_exp : a_exp - b_exp);
  const uint32_t shift = distance < kFrameLanes - 1 ? distance : kFrameLanes - 1;
  __m256i x = place(t, a.d, b_top ? shift : 0);
  __m256i y = place(t, b.d, b_top ? 0 : shift);
  // The nines' complement of the operand with the smaller exponent (b on a tie).
  const __m256i nines = load256(t.nines);
  const __mmask32 complement = _cvtu32_mask32(kFrame & -difference);
  if (b_top)
    x = _mm256_mask_sub_epi8(x, complement, nines, x);
  else
    y = _mm256_mask_sub_epi8(y, complement, nines, y);
  __m256i sum = _mm256_add_epi8(x, y);
  const __mmask32 carry = carries(_mm256_cmpge_epu8_mask(sum, load256(t.hundred)),
                                  _mm256_cmpeq_epi8_mask(sum, nines), difference);
  sum = modulo_100(t, _mm256_mask_add_epi8(sum, carry, sum, load256(t.one)));
  uint32_t neg = b_top ? b_neg : a_neg;
  // A difference without a carry out of the frame: b was larger at the same exponent, and the
  // lanes hold the complement of the magnitude, which one more complement turns back.
  if (difference && !(_cvtmask32_u32(carry) & (1u << kFrameLanes))) [[unlikely]] {
    sum = _mm256_maskz_sub_epi8(_cvtu32_mask32(kFrame), nines, sum);
    const __mmask32 back = carries(0, _mm256_cmpeq_epi8_mask(sum, nines), 1);
    sum = modulo_100(t, _mm256_mask_add_epi8(sum, _kand_mask32(back, _cvtu32_mask32(kFrame)), sum,
                                             load256(t.one)));
    neg = b_neg;
  }
  const uint32_t nonzero = _cvtmask32_u32(_mm256_test_epi8_mask(sum, sum)) & kFrame;
  if (nonzero == 0) [[unlikely]]
    return lanes::put_special(false, false, res, reslen);
  // Normalised: the first digit moves to lane 21, so that the 20th is in lane 2 and the 21st,
  // which rounds it up from 50, in lane 1 (0 when there are fewer digits).
  const uint32_t first = 31 - static_cast<uint32_t>(__builtin_clz(nonzero));
  const uint32_t up = kFrameLanes - 1 - first;
  int exp = top - kFirstLane + static_cast<int>(first);
  const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.ascending + 32 - up));
  sum = _mm256_maskz_permutexvar_epi8(_cvtu32_mask32(~0u << up), index, sum);
  const __mmask32 rounding =
      carries(_kand_mask32(_mm256_cmpge_epu8_mask(sum, load256(t.fifty)), mask(t.round_lane)),
              _kand_mask32(_mm256_cmpeq_epi8_mask(sum, nines), mask(t.digit_lanes)));
  if (_cvtmask32_u32(rounding) >> kFrameLanes) [[unlikely]] {
    // Twenty 99s: the single digit 1 one exponent higher.
    sum = _mm256_maskz_mov_epi8(_cvtu32_mask32(1u << (kFrameLanes - 1)), load256(t.one));
    ++exp;
  } else {
    sum = modulo_100(t, _mm256_mask_add_epi8(sum, rounding, sum, load256(t.one)));
  }
  if (exp < kMinExp || exp > kMaxExp) [[unlikely]]
    return lanes::put_special(exp > kMaxExp, neg, res, reslen);
  const uint32_t kept = _cvtmask32_u32(_mm256_test_epi8_mask(sum, sum)) & t.digit_lanes;
  const uint32_t count = kFrameLanes - static_cast<uint32_t>(__builtin_ctz(kept));
  const uint32_t terminated = neg & (count < kMaxDigits);
  const uint32_t n = 1 + count + terminated;
  // Byte j of the result is lane 22 - j, read as its stored byte.
  const __m256i digits =
      _mm256_maskz_permutexvar_epi8(_cvtu32_mask32(~0u), load256(t.reversed), sum);
  const __m256i stored = _mm256_add_epi8(_mm256_xor_si256(digits, load256(t.digit_flip[neg])),
                                         load256(t.digit_base[neg]));
  unsigned char* out = res;
  if (reslen == nullptr) {
    res[0] = static_cast<unsigned char>(n);
    ++out;
  } else {
    *reslen = n;
  }
  _mm256_mask_storeu_epi8(out, mask(t.store_mask[n]), stored);
  out[0] = static_cast<unsigned char>((0xC1 + exp) ^ (0xFF & -neg));
  if (terminated) out[count + 1] = 102;
}

}  // namespace

LNX_VECTOR_FUNCTION void lnx::add_byte_vectors(const unsigned char* a, uint32_t alen,
                                               const unsigned char* b, uint32_t blen,
                                               unsigned char* res, uint32_t* reslen) {
  sum<false>(a, alen, b, blen, res, reslen);
}

LNX_VECTOR_FUNCTION void lnx::subtract_byte_vectors(const unsigned char* a, uint32_t alen,
                                                    const unsigned char* b, uint32_t blen,
                                                    unsigned char* res, uint32_t* reslen) {
  sum<true>(a, alen, b, blen, res, reslen);
}
