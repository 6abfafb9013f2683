// The older number routines: VENNIK's where the two generations compute alike, and the
// older multiplication, division, rounding, square root and integer conversions, which
// work on the unpacked base-100 digits and pack with VENNIK's packer (it rounds a 21st
// digit of 50 or more up).
#include "oar.h"

#include <cstring>
#include <utility>

#include "lnx.h"
#include "oarint.h"
#include "tolnum.h"

namespace oar {

// Computes with base-100 numbers, partly by handing the operands to VENNIK's routines and partly
// on unpacked digits. Multiplication, division and small integers form an array of digits with the
// exponent of its first position, and pack turns that into a stored number, a zero or an infinity.
// Rounding, the square root and wide integers are built from these routines, so a change to pack
// or oardiv reaches them too. In a work exponent, 65 marks the units position and each step is a
// factor of 100.
void put_zero(unsigned char* res, uint32_t* reslen) {
  lnxqcop(lnxqzero + 1, lnxqzero[0], res, reslen);
}

void put_infinity(bool positive, unsigned char* res, uint32_t* reslen) {
  static constexpr unsigned char kPositive[] = {0xFF, 0x65}, kNegative[] = {0x00};
  if (positive) {
    lnxqcop(kPositive, 2, res, reslen);
  } else {
    lnxqcop(kNegative, 1, res, reslen);
  }
}

void pack(const int* digits, int count, int64_t workexp, bool positive, unsigned char* res,
          uint32_t* reslen) {
  // Leading zeros are stripped before the range is tested, because callers may pass an empty carry
  // position whose exponent is one too high. An empty or all-zero array becomes zero, and so does
  // an exponent that falls below 0.
  int first = 0;
  while (first < count && digits[first] == 0) ++first, --workexp;
  if (first == count || workexp < 0) return put_zero(res, reslen);
  if (workexp > kTopWorkExponent) return put_infinity(positive, res, reslen);
  unsigned char work[LNX_BUFLEN] = {};
  work[0] = static_cast<unsigned char>(workexp);
  // One digit more than a number holds is handed on, for lnxqprs to round by; digits after it are
  // dropped and have no influence.
  for (int i = 0; i < kDigits + 1 && first + i < count; ++i)
    work[1 + i] = static_cast<unsigned char>(digits[first + i]);
  lnxqprs(work, res, reslen, positive ? 0 : 1);
}

}  // namespace oar

namespace {

using namespace oar;

// Integer and decimal-digit counts of an unpacked nonzero number.
int integer_digits(const Unpacked& x) { return 2 * (x.workexp - 64) - (x.d[0] < 10 ? 1 : 0); }
// Trailing zeros do not count. 12.5 is 12, 50 with exponent 65: 2 integer digits and 2 x (2 - 1) -
// 1 = 1 place, so 3. For 1200, the single digit 12 with exponent 66, places is -2 and the sum 2.
int significant_digits(const Unpacked& x) {
  const int places = 2 * (x.count - (x.workexp - 64)) - (x.d[x.count - 1] % 10 == 0 ? 1 : 0);
  return places + integer_digits(x);
}

// Floor of value / 2.
int64_t half_down(int64_t value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// A magnitude below 2^64 as a number.
void from_magnitude(uint64_t magnitude, bool positive, unsigned char* res, uint32_t* reslen) {
  // A magnitude below 2^64 has at most 20 decimal digits, hence 10 in base 100.
  int digits[10];
  int count = 0;
  for (uint64_t m = magnitude; m != 0; m /= 100) digits[count++] = static_cast<int>(m % 100);
  for (int i = 0; i < count / 2; ++i) std::swap(digits[i], digits[count - 1 - i]);
  // The exponent puts the last digit at the units: 1234567 is 1, 23, 45, 67 with exponent 68. A
  // magnitude of 0 leaves count at 0, which pack turns into zero.
  pack(digits, count, 64 + count, positive, res, reslen);
}

}  // namespace

void oaradd(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen, int sub) {
  const Operand x(a, alen), y(b, blen);
  (sub != 0 ? lnxsub : lnxadd)(x.num, x.len, y.num, y.len, res, reslen);
}

void oarmul(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) {
  const Unpacked x{Operand(a, alen)}, y{Operand(b, blen)};
  const bool positive = x.positive == y.positive;
  // Zero is tested before infinity, so that zero times an infinity is zero.
  if (x.zero() || y.zero()) return put_zero(res, reslen);
  if (x.infinite() || y.infinite()) return put_infinity(positive, res, reslen);
  // product[0] is the carry position, one exponent above the leading digits' product.
  int product[2 * kDigits + 1] = {};
  for (int i = 0; i < x.count; ++i)
    for (int j = 0; j < y.count; ++j) product[i + j + 1] += x.d[i] * y.d[j];
  const int count = x.count + y.count;
  // Columns are summed without carrying and settled here from the last upwards, leaving each below
  // 100.
  for (int k = count - 1; k > 0; --k) {
    product[k - 1] += product[k] / 100;
    product[k] %= 100;
  }
  // For 50 x 50 the column 2500 becomes 25, 0, and the exponent 65 + 65 - 65 + 1 = 66 makes that
  // 2500. When nothing was carried, pack strips the leading 0.
  pack(product, count, int64_t{x.workexp} + y.workexp - 65 + 1, positive, res, reslen);
}

void oardiv(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) {
  const Unpacked x{Operand(a, alen)}, y{Operand(b, blen)};
  const bool positive = x.positive == y.positive;
  // This comes before the tests for zero and infinity, which would otherwise decide 0 / 0. Signs
  // are not compared, so 5 / -5 also ends here, with -1.
  if (x.count == y.count && x.workexp == y.workexp && std::memcmp(x.d, y.d, x.count) == 0) {
    const int one = 1;
    return pack(&one, 1, 65, positive, res, reslen);
  }
  if (y.zero() || x.infinite()) return put_infinity(positive, res, reslen);
  if (x.zero() || y.infinite()) return put_zero(res, reslen);
  // Scale both so that the first divisor digit is large enough for a near estimate.
  const int factor = y.d[0] < 51 ? 50 / y.d[0] : 1;
  // The scaled divisor needs no extra digit: a first digit d gives less than (d + 1) x (50 / d),
  // which is at most 100. The dividend can grow by one, which rem[0] takes.
  int divisor[kDigits] = {};
  int rem[kQuotientDigits + kDigits + 2] = {};  // rem[0] holds the dividend's carry
  for (int i = 0, carry = 0; i < y.count; ++i) {
    const int k = y.count - 1 - i;
    const int v = y.d[k] * factor + carry;
    divisor[k] = v % 100;
    carry = v / 100;
  }
  for (int i = 0, carry = 0; i <= x.count; ++i) {
    const int k = x.count - i;  // rem[k] takes digit k - 1
    const int v = (k > 0 ? x.d[k - 1] * factor : 0) + carry;
    rem[k] = v % 100;
    carry = v / 100;
  }
  int quotient[kQuotientDigits] = {};
  int formed = 0;
  for (; formed < kQuotientDigits; ++formed) {
    int* r = rem + formed;
    // The estimate divides by the first divisor digit alone, so it can be too high but not too
    // low, and the loop below only has to count down. For 7 / 3 the factor is 16: 112 / 48 gives
    // 2, the rest 16 gives 1600 / 48 = 33, and so on.
    int q = (r[0] * 100 + r[1]) / divisor[0];
    if (q > 99) q = 99;
    for (;; --q) {
      // r[0..count] - q x divisor, from the last position; keep it when nothing is owed.
      int trial[kDigits + 1];
      int borrow = 0;
      for (int k = y.count; k >= 0; --k) {
        int v = r[k] - borrow - (k >= 1 ? q * divisor[k - 1] : 0);
        borrow = 0;
        if (v < 0) {
          // The borrow is rounded up to whole hundreds, so that the position ends in 0 to 99: -84
          // borrows 1 and leaves 16.
          borrow = (-v + 99) / 100;
          v += borrow * 100;
        }
        trial[k] = v;
      }
      // Something still owed means that q was too high. The remainder is untouched until a trial
      // succeeds, so the next lower q starts from the same digits.
      if (borrow == 0) {
        std::memcpy(r, trial, sizeof(int) * (y.count + 1));
        break;
      }
    }
    quotient[formed] = q;
    bool rest_zero = true;
    // The check runs to the end of rem, since dividend digits not yet reached also belong to the
    // rest.
    for (int k = formed + 1; k < static_cast<int>(sizeof rem / sizeof rem[0]); ++k)
      rest_zero = rest_zero && rem[k] == 0;
    if (rest_zero) {
      // The break skips the loop's own increment, and pack needs the digit just stored to be
      // counted.
      ++formed;
      break;
    }
  }
  pack(quotient, formed, int64_t{x.workexp} - y.workexp + 65, positive, res, reslen);
}

void oarneg(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen) {
  const Operand x(num, len);
  lnxneg(x.num, x.len, res, reslen);
}

void oarabs(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen) {
  const Operand x(num, len);
  lnxabs(x.num, x.len, res, reslen);
}

void oarflo(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int ceiling) {
  const Operand x(num, len);
  lnxflo(x.num, x.len, res, reslen, ceiling);
}

void oartru(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places) {
  const Operand x(num, len);
  lnxtru(x.num, x.len, res, reslen, places);
}

void oarrou(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t places) {
  const Operand x(num, len);
  const Unpacked u(x);
  if (u.zero() || u.infinite()) return lnxqcop(x.num, x.len, res, reslen);
  // Half a unit of the last place kept, with the number's sign: 5 or 50 in base 100.
  const int64_t half_exp = 64 - half_down(places);
  unsigned char sum[LNX_MAXLEN];
  uint32_t sum_len = 0;
  if (half_exp >= 0 && half_exp <= kTopWorkExponent) {
    // Since half_down rounds towards minus infinity, one rule serves both signs of places: 2 gives
    // 50 at exponent 63 (0.005), 1 gives 5 at 64 (0.05), and -1 gives 5 at 65 (5).
    const int half_digit = places % 2 != 0 ? 5 : 50;
    unsigned char half[LNX_MAXLEN];
    uint32_t half_len = 0;
    pack(&half_digit, 1, half_exp, u.positive, half, &half_len);
    lnxadd(x.num, x.len, half, half_len, sum, &sum_len);
  } else {
    // A place above the range rounds every number to zero and one below it keeps all
    // digits: truncation alone gives both.
    lnxqcop(x.num, x.len, sum, &sum_len);
  }
  lnxtru(sum, sum_len, res, reslen, places);
}

void oarfpr(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen,
            int32_t digits) {
  const Operand x(num, len);
  const Unpacked u(x);
  if (u.zero() || u.infinite() || significant_digits(u) <= digits)
    return lnxqcop(x.num, x.len, res, reslen);
  // Leading zeros after the point make integer_digits negative, which adds places: 0.05678 to 2
  // digits has -1 integer digits, so 3 places and 0.057.
  oarrou(x.num, x.len, res, reslen, digits - integer_digits(u));
}

void oarsqr(const unsigned char* num, uint32_t len, unsigned char* res, uint32_t* reslen) {
  const Operand x(num, len);
  const Unpacked u(x);
  if (!u.positive) {
    // Without a length pointer the first byte of res is the length, so the empty result is marked
    // there.
    if (reslen != nullptr) {
      *reslen = 0;
    } else {
      res[0] = 0;
    }
    return;
  }
  // Besides giving the result, this keeps zero from the start value below, which needs a first
  // digit and later serves as a divisor.
  if (u.zero() || u.infinite()) return lnxqcop(x.num, x.len, res, reslen);
  // Start: the integer root of the first two digits by bisection; sqrt(d1.d2 x 100^e) is
  // that root / 10 x 10^e.
  const int lead = u.d[0] * 100 + (u.count > 1 ? u.d[1] : 0);
  int root = 0;
  for (int step = 64; step >= 1; step /= 2)
    if ((root + step) * (root + step) <= lead) root += step;
  unsigned char y[LNX_MAXLEN], next[LNX_MAXLEN], quotient[LNX_MAXLEN], sum[LNX_MAXLEN];
  uint32_t ylen = 0, nlen = 0, qlen = 0, slen = 0;
  from_magnitude(static_cast<uint64_t>(root), true, y, &ylen);
  unsigned char start[TOLMIC_ARISCL_BUFLEN];
  std::memcpy(start, y, ylen);
  uint32_t scaled = 0;
  // For 2 the first digits give 200, whose root is 14; scaling by 10^(65 - 66) makes the start
  // 1.4.
  ariscl(start, ylen, &scaled, u.workexp - 65 - 1);
  if (scaled != 0) std::memcpy(y, start, ylen = scaled);
  for (int step = 0; step < 10; ++step) {
    oardiv(x.num, x.len, y, ylen, quotient, &qlen);
    oaradd(quotient, qlen, y, ylen, sum, &slen, 0);
    // Each step takes the mean of y and x / y, the null pointer with 2 passing the integer 2. From
    // 1.4 the first step gives about 1.41429. The loop ends early once the bytes repeat.
    oardiv(sum, slen, nullptr, 2, next, &nlen);
    const bool same = nlen == ylen && std::memcmp(next, y, ylen) == 0;
    std::memcpy(y, next, ylen = nlen);
    if (same) break;
  }
  lnxqcop(y, ylen, res, reslen);
}

void oarmin(const void* src, uint32_t size, unsigned char* res, uint32_t* reslen) {
  const auto* bytes = static_cast<const unsigned char*>(src);
  if (size == 0) return oarmin(bytes + 1, bytes[0], res, reslen);
  if (size == 1) return from_magnitude(bytes[0], true, res, reslen);
  if (size == 2 || size == 4) {
    int32_t value = 0;
    if (size == 2) {
      int16_t v = 0;
      std::memcpy(&v, bytes, 2);
      value = v;
    } else {
      std::memcpy(&value, bytes, 4);
    }
    // Negating in 64-bit unsigned arithmetic keeps -2147483648 exact, where negating an int32_t
    // would overflow.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(int64_t{value}) : value;
    return from_magnitude(magnitude, value >= 0, res, reslen);
  }
  // Big-endian unsigned: 256 x (the bytes before) + the last byte.
  unsigned char acc[LNX_MAXLEN], scaled[LNX_MAXLEN];
  uint32_t alen = 0, slen = 0;
  from_magnitude(0, true, acc, &alen);
  for (uint32_t i = 0; i < size; ++i) {
    oarmul(acc, alen, nullptr, 256, scaled, &slen);
    oaradd(scaled, slen, nullptr, bytes[i], acc, &alen, 0);
  }
  lnxqcop(acc, alen, res, reslen);
}

void oarsni(const unsigned char* num, uint32_t len, void* dst, uint32_t size) {
  if (size != 1 && size != 2 && size != 4) return;
  const Unpacked u{Operand(num, len)};
  uint32_t acc = 0;
  if (!u.positive && u.infinite()) {
    acc = 0x80000001u;
  } else if (!u.zero()) {
    const int integer_positions = u.workexp - 64;  // e + 1
    for (int i = 0; i < integer_positions; ++i) {
      // Positions past the stored digits are zeros: 1200 holds the one digit 12 but has two
      // integer positions. A number below 1 has no positions and gives 0.
      const uint32_t digit = i < u.count ? u.d[i] : 0;
      // Unsigned arithmetic makes overflow wrap by definition. Subtracting the digits of a
      // negative number builds its two's complement directly, so the narrower sizes only need the
      // low bytes.
      acc = u.positive ? acc * 100 + digit : acc * 100 - digit;
    }
  }
  if (size == 1) {
    const auto v = static_cast<uint8_t>(acc);
    std::memcpy(dst, &v, 1);
  } else if (size == 2) {
    const auto v = static_cast<uint16_t>(acc);
    std::memcpy(dst, &v, 2);
  } else {
    std::memcpy(dst, &acc, 4);
  }
}
