// Division by long division in base 100. Each quotient digit is estimated from the first
// three divisor digits; the later divisor digits are subtracted from the dividend cells
// that follow, which may leave cells negative or above 99 until the quotient is
// normalised. The 21st quotient digit rounds up from 51.
//
// The corrections of the cells after the next one are made sixteen at a time (a vector
// multiply and subtract), the one of the next cell on the side, so that the chain from one
// quotient digit to the next is short; the quotient digit comes from a multiplication by the
// reciprocal of the trial divisor. Both give the digits the cell-by-cell long division gives.
// Most quotients have every digit in 0..99 as found and skip the normalising pass.
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "lnx.h"
#include "lnxlanes.h"

namespace {

using namespace lnx::lanes;

constexpr int kDividend = 24;  // positions read
constexpr int kCells = 27;     // room for the corrections of the last quotient digits
constexpr int kLater = 16;     // divisor digits from the fifth on

// The sum of the sixteen quotient digits found last times the divisor digits from the fifth
// on, the most recent digit with the fifth: the correction of the cell after the next one.
// Quotient digits stay within +-120, so sixteen-bit lanes hold them and their products.
class Corrections {
  static_assert(kLater == 16, "two vectors of eight sixteen-bit lanes");

 public:
  // REQUIRES: the divisor's digits 5 to 20 at divisor + 4 (zeros after its last digit).
  explicit Corrections(const unsigned char* divisor) {
#ifdef __SSE2__
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(divisor + 4));
    divisor_lo_ = _mm_unpacklo_epi8(d, _mm_setzero_si128());
    divisor_hi_ = _mm_unpackhi_epi8(d, _mm_setzero_si128());
#else
    for (int i = 0; i < kLater; ++i) divisor_[i] = divisor[4 + i];
#endif
  }

  // The sum over the digits pushed so far.
  int next() const {
#ifdef __SSE2__
    __m128i s = _mm_add_epi32(_mm_madd_epi16(found_lo_, divisor_lo_),
                              _mm_madd_epi16(found_hi_, divisor_hi_));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
    return _mm_cvtsi128_si32(s);
#else
    int s = 0;
    for (int i = 0; i < kLater; ++i) s += found_[i] * divisor_[i];
    return s;
#endif
  }

  // Makes q the most recent quotient digit.
  void push(int16_t q) {
#ifdef __SSE2__
    found_hi_ = _mm_or_si128(_mm_slli_si128(found_hi_, 2), _mm_srli_si128(found_lo_, 14));
    found_lo_ = _mm_insert_epi16(_mm_slli_si128(found_lo_, 2), q, 0);
#else
    for (int i = kLater - 1; i > 0; --i) found_[i] = found_[i - 1];
    found_[0] = q;
#endif
  }

 private:
  // Lane i: the quotient digit found i + 1 steps ago, and divisor digit 5 + i.
#ifdef __SSE2__
  __m128i found_lo_ = _mm_setzero_si128(), found_hi_ = _mm_setzero_si128();
  __m128i divisor_lo_, divisor_hi_;
#else
  int16_t found_[kLater] = {};
  int16_t divisor_[kLater];
#endif
};

// The digits of the lanes, one a byte, then zero bytes up to the buffer's end.
[[gnu::always_inline]] inline void digits_of(const Lanes& l, unsigned char* d, size_t size) {
  const uint64_t w[3] = {__builtin_bswap64(l.w0), __builtin_bswap64(l.w1),
                         __builtin_bswap64(l.w2)};
  std::memcpy(d, w, sizeof w);
  std::memset(d + sizeof w, 0, size - sizeof w);
}

// x / t truncated toward zero, by the reciprocal m = ceil(2^47 / t): exact while |x| t stays
// below 2^47, as here (|x| < 100 t + 2.1 x 10^5, t < 10^6), and a 64-bit product.
[[gnu::always_inline]] inline int64_t quotient_digit(int64_t x, int64_t m) {
  if (x >= 0) return (x * m) >> 47;
  return -((-x * m) >> 47);
}

// REQUIRES: both operands with digits (the divisor len of them, its last one nonzero), the
// quotient exponent exp within -65..62.
void divide(const Lanes& a_digits, const Lanes& b_digits, int len, bool neg, int exp,
            unsigned char* res, uint32_t* reslen) {
  unsigned char dividend[kCells + 5], divisor[kLanes];
  digits_of(a_digits, dividend, sizeof dividend);
  digits_of(b_digits, divisor, sizeof divisor);
  const int64_t trial = int64_t{divisor[0]} * 10000 + divisor[1] * 100 + divisor[2];
  const int64_t reciprocal = ((int64_t{1} << 47) + trial - 1) / trial;
  // The cell read for quotient digit k is corrected by every digit found before: digit k - 1
  // times the fourth divisor digit, at once, and the older ones times the fifth divisor digit
  // on, summed a step ahead (later).
  const int64_t fourth = divisor[3];
  Corrections later(divisor);
  // Quotient digit k; position k + 1 of the quotient, whose position 0 is a spare cell for
  // a carry out of the first digit.
  alignas(16) int16_t found[kDividend] = {};
  // x is the remainder with the next cell brought down; for the next digit it becomes
  // 100 x - 100 q t + the next cell, which keeps the multiplication by 100 off the chain
  // from one digit to the next.
  int64_t x = (dividend[0] * 100 + dividend[1]) * 100 + dividend[2];
  const int64_t trial100 = trial * 100;
  int produced = 0;
  for (int pos = 2; pos < kDividend; ++pos) {
    const int k = pos - 2;  // quotient position
    const int64_t ahead = later.next();
    const int64_t q = quotient_digit(x, reciprocal);
    const int64_t r = x - q * trial;
    x = x * 100 - q * trial100 + (dividend[pos + 1] - ahead - q * fourth);
    produced = k + 2;
    found[k] = static_cast<int16_t>(q);
    later.push(found[k]);
    if (r == 0 && (len <= 3 || q == 0)) {
      // Every later cell as the long division holds it: corrections land up to the 26th cell
      // (the 27th is never corrected), the divisor losing its last digits from quotient
      // position 27 - len on.
      bool rest_zero = true;
      for (int p = pos + 1; p < kCells && rest_zero; ++p) {
        int64_t cell = dividend[p];
        for (int j = 3; j < len; ++j) {
          const int at = p - j;  // the quotient position whose correction lands here
          if (at >= 0 && at <= k && j < 26 - at) cell -= int64_t{found[at]} * divisor[j];
        }
        rest_zero = cell == 0;
      }
      if (rest_zero) break;
    }
  }
#ifdef __SSE2__
  // Most quotients have every digit in 0..99 already: their digits are the cells.
  {
    const __m128i* const f = reinterpret_cast<const __m128i*>(found);
    const __m128i f0 = _mm_load_si128(f), f1 = _mm_load_si128(f + 1), f2 = _mm_load_si128(f + 2);
    const __m128i above = _mm_set1_epi16(99);  // a negative digit is above it, unsigned
    const __m128i out = _mm_or_si128(
        _mm_or_si128(_mm_subs_epu16(f0, above), _mm_subs_epu16(f1, above)),
        _mm_subs_epu16(f2, above));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(out, _mm_setzero_si128())) == 0xFFFF) [[likely]] {
      // Digits 0..15 and 16..23 one a byte, moved one byte on behind the spare cell 0.
      const __m128i d0 = _mm_packus_epi16(f0, f1), d1 = _mm_packus_epi16(f2, _mm_setzero_si128());
      const __m128i c0 = _mm_slli_si128(d0, 1);
      const __m128i c1 = _mm_or_si128(_mm_slli_si128(d1, 1), _mm_srli_si128(d0, 15));
      const auto word = [](__m128i v) {
        return __builtin_bswap64(static_cast<uint64_t>(_mm_cvtsi128_si64(v)));
      };
      return put_digits(Lanes{word(c0), word(_mm_unpackhi_epi64(c0, c0)), word(c1)}, neg, exp, 51,
                        res, reslen);
    }
  }
#endif
  // Normalised from the last cell to the second: each cell gives floor(v / 100) to the one
  // before it (cells stay far above -12800, where the unsigned division holds).
  unsigned char cells[kLanes] = {};
  int carry = 0;
  for (int i = produced - 1; i > 0; --i) {
    const int v = found[i - 1] + carry;
    carry = static_cast<int>(static_cast<unsigned>(v + 12800) / 100) - 128;
    cells[i] = static_cast<unsigned char>(v - carry * 100);
  }
  const int lead = carry;
  // Digits of 0..99 keep the spare cell in 0..1; the guard keeps any other value from the
  // packer.
  if (lead < 0) return put_special(false, false, res, reslen);
  if (lead > 99) return put_special(true, neg, res, reslen);
  cells[0] = static_cast<unsigned char>(lead);
  const Lanes l{big_endian64(cells), big_endian64(cells + 8), big_endian64(cells + 16)};
  put_digits(l, neg, exp, 51, res, reslen);
}

void divide_general(const unsigned char* a_num, uint32_t alen, const unsigned char* b_num,
                    uint32_t blen, unsigned char* res, uint32_t* reslen) {
  unsigned char a_int[lnx::kMaxLen], b_int[lnx::kMaxLen];
  const Operand a = read_operand(a_num, alen, a_int), b = read_operand(b_num, blen, b_int);
  const bool neg = a.neg != b.neg;
  const int exp = a.exp - b.exp;
  if (exp < lnx::kMinExp || exp > lnx::kMaxExp || a.count == 0 || b.count == 0) {
    const bool b_zero = b.count == 0 && !b.inf;
    return put_special(exp > lnx::kMaxExp || a.inf || b_zero, neg, res, reslen);
  }
  divide(load(a, 0, a.count), load(b, 0, b.count), b.count, neg, exp, res, reslen);
}

}  // namespace

// Numbers with a nonzero first digit are read straight into lanes; integers, zeros,
// infinities and exponents out of range take the general reading.
extern "C" void lnxdiv(const unsigned char* a, uint32_t alen, const unsigned char* b,
                       uint32_t blen, unsigned char* res, uint32_t* reslen) {
  Direct x, y;
  if (a == nullptr || b == nullptr || !read_direct<0>(lnx::input(a, alen), x) ||
      !read_direct<0>(lnx::input(b, blen), y)) [[unlikely]]
    return divide_general(a, alen, b, blen, res, reslen);
  const int exp = x.exp - y.exp;
  if (exp < lnx::kMinExp || exp > lnx::kMaxExp) [[unlikely]]
    return divide_general(a, alen, b, blen, res, reslen);
  // The divisor's length counts up to its last nonzero digit.
  divide(x.d, y.d, last_digit(y.d) + 1, x.neg != y.neg, exp, res, reslen);
}
