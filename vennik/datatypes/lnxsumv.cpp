// Addition and subtraction on 256-bit byte vectors, the same bytes as the portable way
// (lnxsum.cpp). Both operands' digit bytes come in with one masked load each, which reads no
// byte beyond a number, and turn into digits in place. One byte permute per operand sets its
// digits last digit first in a work frame of 22 lanes: lane 21 is the carry position, lane 20
// the first digit of the larger exponent. The same permute shifts the smaller operand into
// place and cuts what falls beyond lane 0 (the 21st position). With the least significant
// digit first, the carries between the lanes follow from one addition on the compare masks.
// A difference is the sum with the nines' complement of the operand with the smaller exponent
// plus one. Where the first digit stays in lane 20, the 21st is lane 0, so the sum is rounded
// in the same carry pass (50 added to lane 0); one more permute writes it out. A sum that
// carries into lane 21, a difference whose first digits cancel and a rounding through 99s
// take a second pass, which rounds where the first digit then is. Numbers that are not read
// directly (zero, infinities, a leading zero digit, too few bytes) take the portable way.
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

using lnx::vectors::load256;
using lnx::vectors::mask_at;
using Row = lnx::vectors::Splat<unsigned char>;
constexpr Row fill(unsigned char v) { return lnx::vectors::splat(v); }

// By the result's sign bit in place ([1] positive): digits to stored bytes, (digit ^ flip) +
// base, as rows rather than by a mask from the sign, which would stand on the way to the store.
struct StoredRows {
  Row flip, base;
};

struct Tables {
  lnx::vectors::DigitConstants digits;
  StoredRows stored[2];
  Row nines, hundred, fifty, one;
  // descending[i] = 52 - i: loaded from offset k it gives lane L the index 20 - L - k, which a
  // permute reads modulo 32. reversed: from offset 21 - f, lane j reads lane f + 1 - j.
  unsigned char descending[64], reversed[64];
  // By the lane f of the first digit: the lane of the 21st digit and those of the first 20.
  uint32_t round_lane[kFrameLanes], digit_lanes[kFrameLanes];
  Row half_in_lane0;  // 50 in lane 0
  uint32_t place_mask[kFrameLanes];      // lanes 0 .. 20 - k, for digits k places later
  // By the sign bit in place ([1] positive) and the number of the 21 digit places a result
  // leaves empty (21 - its digits): the bytes it takes with its exponent byte and a negative
  // number's terminator.
  uint32_t store_mask[2][32];
};

constexpr Tables make_tables() {
  Tables t{};
  t.digits = lnx::vectors::digit_constants();
  t.stored[0] = {fill(0xFF), fill(102)};
  t.stored[1] = {fill(0), fill(1)};
  t.nines = fill(99);
  t.hundred = fill(100);
  t.fifty = fill(50);
  t.one = fill(1);
  for (int i = 0; i < 64; ++i) {
    t.descending[i] = static_cast<unsigned char>(52 - i);
    t.reversed[i] = static_cast<unsigned char>((22 - i) & 31);
  }
  t.half_in_lane0.v[0] = 50;
  for (int f = 0; f < kFrameLanes; ++f) {
    t.round_lane[f] = f >= 20 ? 1u << (f - 20) : 0;
    t.digit_lanes[f] = ((2u << f) - 1) & ~(f >= 20 ? (1u << (f - 19)) - 1 : 0);
  }
  for (int k = 0; k < kFrameLanes; ++k) t.place_mask[k] = (1u << (21 - k)) - 1;
  for (int positive = 0; positive < 2; ++positive)
    for (int empty = 1; empty <= 20; ++empty) {
      const int count = 21 - empty;
      t.store_mask[positive][empty] = (1u << (1 + count + (!positive && count < 20))) - 1;
    }
  return t;
}

alignas(64) constexpr Tables kTables = make_tables();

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

// Digits in memory order moved into the work frame, shift positions later (0..21).
LNX_VECTOR_INLINE __m256i place(const Tables& t, __m256i digits, uint32_t shift) {
  const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.descending + shift));
  return _mm256_maskz_permutexvar_epi8(mask_at(t.place_mask[shift]), index, digits);
}

using namespace lnx;

// a + b or a - b of two numbers in the explicit-length form (exponent byte first, 1..255
// bytes), written; false, having written nothing, where the portable way must decide: numbers
// that are not read directly (zero, infinities, a leading zero digit, no digit bytes).
template <bool subtract>
LNX_VECTOR_INLINE bool sum(const unsigned char* a_num, uint32_t alen, const unsigned char* b_num,
                           uint32_t blen, unsigned char* res, uint32_t* reslen) {
  const Tables& t = lnx::vectors::in_memory(kTables);
  const vectors::DigitBytes a = vectors::read_digits(t.digits, a_num, alen);
  const vectors::DigitBytes b = vectors::read_digits(t.digits, b_num, blen);
  const __mmask16 unread = vectors::first_bytes_outside(t.digits, a.bytes, b.bytes);
  if (!_kortestz_mask16_u8(unread, unread)) [[unlikely]]
    return false;
  // Signs as their bits in place (0x80 for a positive number), b's as it counts.
  const uint32_t a_sign = a.head & 0xFF;
  const uint32_t b_sign = (b.head & 0xFF) ^ (subtract ? 0x80 : 0);
  const int a_exp = static_cast<int>(a.head >> 16) - 0xC1;
  const int b_exp = static_cast<int>(b.head >> 16) - 0xC1;
  const uint32_t difference = (a_sign ^ b_sign) >> 7;
  const bool b_top = b_exp > a_exp;
  const int top = b_top ? b_exp : a_exp;
  const uint32_t distance = static_cast<uint32_t>(b_top ? b_exp - a_exp : a_exp - b_exp);
  const uint32_t shift = distance < kFrameLanes - 1 ? distance : kFrameLanes - 1;
  // Which operand has the larger exponent follows the data: selects, not branches.
  __m256i x = place(t, a.digits, b_top ? shift : 0);
  __m256i y = place(t, b.digits, b_top ? 0 : shift);
  // The nines' complement of the operand with the smaller exponent (b on a tie).
  const __m256i nines = load256(t.nines);
  const uint32_t b_top_bit = b_top;
  x = _mm256_mask_sub_epi8(x, _cvtu32_mask32(kFrame & -(difference & b_top_bit)), nines, x);
  y = _mm256_mask_sub_epi8(y, _cvtu32_mask32(kFrame & -(difference & ~b_top_bit)), nines, y);
  __m256i sum = _mm256_add_epi8(x, y);
  const __mmask32 carry = carries(_mm256_cmpge_epu8_mask(sum, load256(t.hundred)),
                                  _mm256_cmpeq_epi8_mask(sum, nines), difference);
  // Rounded in the same pass, 50 added to lane 0 (at most 100 there, so it carries at most
  // once): right where the first digit is in lane 20 before and after the rounding.
  const __m256i rounding = _mm256_add_epi8(sum, load256(t.half_in_lane0));
  const __mmask32 rounded_carry = carries(_mm256_cmpge_epu8_mask(rounding, load256(t.hundred)),
                                          _mm256_cmpeq_epi8_mask(rounding, nines), difference);
  __m256i result =
      modulo_100(t, _mm256_mask_add_epi8(rounding, rounded_carry, rounding, load256(t.one)));
  uint32_t nonzero = _cvtmask32_u32(_mm256_test_epi8_mask(result, result)) & kFrame;
  // The digit places after the last digit, found here for the common case so that the store
  // need not wait for more (the other cases find them anew).
  uint32_t empty = _tzcnt_u32(nonzero & t.digit_lanes[kFirstLane]);
  uint32_t sign = b_top ? b_sign : a_sign;
  uint32_t first = kFirstLane;
  int exp = top;
  const uint32_t c = _cvtmask32_u32(carry), rc = _cvtmask32_u32(rounded_carry);
  // Otherwise: a sum that carries into lane 21, a difference with b the larger, one whose
  // first digits cancelled, a rounding that carries into lane 20. Until then the exponent is
  // the larger one's, which lies in range.
  const uint32_t second_pass = (((c >> (kFirstLane + 1)) & ~difference) |
                                (difference & ~(c >> kFrameLanes)) | ((c ^ rc) >> kFirstLane) |
                                ~(nonzero >> kFirstLane)) & 1;
  if (second_pass != 0) [[unlikely]] {
    sum = modulo_100(t, _mm256_mask_add_epi8(sum, carry, sum, load256(t.one)));
    // A difference without a carry out of the frame: b was larger at the same exponent, and
    // the lanes hold the complement of the magnitude, which one more complement turns back.
    if (difference & ~(c >> kFrameLanes)) {
      sum = _mm256_maskz_sub_epi8(_cvtu32_mask32(kFrame), nines, sum);
      const __mmask32 back = carries(0, _mm256_cmpeq_epi8_mask(sum, nines), 1);
      sum = modulo_100(t, _mm256_mask_add_epi8(
                              sum, _kand_mask32(back, _cvtu32_mask32(kFrame)), sum, load256(t.one)));
      sign = b_sign;
    }
    // With the first digit in lane f the 21st, which rounds the 20th up from 50, is in lane
    // f - 20 (none below f = 20).
    nonzero = _cvtmask32_u32(_mm256_test_epi8_mask(sum, sum)) & kFrame;
    if (nonzero == 0) {
      lanes::put_special(false, false, res, reslen);
      return true;
    }
    first = 31 - static_cast<uint32_t>(__builtin_clz(nonzero));
    exp = top - kFirstLane + static_cast<int>(first);
    const __mmask32 round_up =
        carries(_kand_mask32(_mm256_cmpge_epu8_mask(sum, load256(t.fifty)),
                             mask_at(t.round_lane[first])),
                _mm256_cmpeq_epi8_mask(sum, nines));
    if (_cvtmask32_u32(round_up) & (2u << first)) {
      // Twenty 99s: the single digit 1 one exponent higher.
      result = _mm256_maskz_mov_epi8(_cvtu32_mask32(1u << (kFrameLanes - 1)), load256(t.one));
      first = kFrameLanes - 1;
      exp = top - kFirstLane + kFrameLanes;
    } else {
      result = modulo_100(t, _mm256_mask_add_epi8(sum, round_up, sum, load256(t.one)));
    }
    nonzero = _cvtmask32_u32(_mm256_test_epi8_mask(result, result));
    empty = _tzcnt_u32(nonzero & t.digit_lanes[first]) + kFirstLane - first;
    if (exp < kMinExp || exp > kMaxExp) [[unlikely]] {
      lanes::put_special(exp > kMaxExp, sign == 0, res, reslen);
      return true;
    }
  }
  const uint32_t neg = (sign >> 7) ^ 1;
  const uint32_t count = kFrameLanes - 1 - empty;
  const uint32_t terminated = neg & (count < kMaxDigits);
  const uint32_t n = 1 + count + terminated;
  // Byte j of the result is lane f + 1 - j, read as its stored byte.
  const __m256i index = _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(t.reversed + kFrameLanes - 1 - first));
  const __m256i digits = _mm256_permutexvar_epi8(index, result);
  const StoredRows& rows = vectors::at_offset(t.stored, sign);
  const __m256i stored =
      _mm256_add_epi8(_mm256_xor_si256(digits, load256(rows.flip)), load256(rows.base));
  unsigned char* out = res;
  if (reslen == nullptr) {
    res[0] = static_cast<unsigned char>(n);
    ++out;
  } else {
    *reslen = n;
  }
  _mm256_mask_storeu_epi8(out, mask_at(vectors::at_offset(t.store_mask, sign)[empty]), stored);
  out[0] = static_cast<unsigned char>((0xC1 + exp) ^ (0xFF & -neg));
  if (terminated) out[count + 1] = 102;
  return true;
}

template <bool subtract>
LNX_VECTOR_INLINE void sum_or_portable(const unsigned char* a, uint32_t alen,
                                       const unsigned char* b, uint32_t blen, unsigned char* res,
                                       uint32_t* reslen) {
  const unsigned char* a_num = a;
  const unsigned char* b_num = b;
  uint32_t a_len = alen, b_len = blen;
  // Explicit lengths up to 128 take one test.
  const bool direct = ((alen - 1) | (blen - 1)) <= 0x7F ||
                      (vectors::explicit_form(a_num, a_len) && vectors::explicit_form(b_num, b_len));
  if (!direct || !sum<subtract>(a_num, a_len, b_num, b_len, res, reslen)) [[unlikely]]
    (subtract ? subtract_portable : add_portable)(a, alen, b, blen, res, reslen);
}

}  // namespace

LNX_VECTOR_FUNCTION void lnx::add_byte_vectors(const unsigned char* a, uint32_t alen,
                                               const unsigned char* b, uint32_t blen,
                                               unsigned char* res, uint32_t* reslen) {
  sum_or_portable<false>(a, alen, b, blen, res, reslen);
}

LNX_VECTOR_FUNCTION void lnx::subtract_byte_vectors(const unsigned char* a, uint32_t alen,
                                                    const unsigned char* b, uint32_t blen,
                                                    unsigned char* res, uint32_t* reslen) {
  sum_or_portable<true>(a, alen, b, blen, res, reslen);
}
