// Today's implementation, kept verbatim apart from names: see lnx_reference.h.
#include "lnx_reference.h"

#include <cstring>

namespace lnxref {
namespace {

constexpr int kMinExp = -65;
constexpr int kMaxExp = 62;
constexpr int kMaxDigits = 20;
constexpr uint32_t kMaxLen = 21;

struct Digits {
  bool neg = false;
  int exp = kMinExp;
  int count = 0;
  int d[kMaxDigits];

  bool zero() const { return count == 0 && exp != kMaxExp; }
  bool inf() const { return count == 0 && exp == kMaxExp; }
};

struct Bytes {
  const unsigned char* p;
  uint32_t n;
};

Bytes input(const unsigned char* num, uint32_t len) {
  if (len == 0) {
    uint32_t n = num[0];
    return {num + 1, n > kMaxLen ? kMaxLen : n};
  }
  return {num, len > kMaxLen ? kMaxLen : len};
}

Digits zero() { return Digits{}; }

Digits infinity(bool neg) {
  Digits d;
  d.neg = neg;
  d.exp = kMaxExp;
  return d;
}

Digits from_magnitude(bool neg, uint32_t magnitude) {
  Digits r;
  if (magnitude == 0) return r;
  int tmp[5];
  int n = 0;
  for (; magnitude != 0; magnitude /= 100) tmp[n++] = static_cast<int>(magnitude % 100);
  r.neg = neg;
  r.exp = n - 1;
  for (int i = 0; i < n; ++i) r.d[i] = tmp[n - 1 - i];
  r.count = n;
  while (r.d[r.count - 1] == 0) --r.count;
  return r;
}

Digits from_int(int32_t value) {
  // Through unsigned arithmetic, so that INT_MIN has a magnitude.
  const uint32_t v = static_cast<uint32_t>(value);
  return value < 0 ? from_magnitude(true, 0u - v) : from_magnitude(false, v);
}

inline int clamp_digit(int v) {
  v = v < 0 ? 0 : v;
  return v > 99 ? 99 : v;
}

Digits unpack(Bytes b) {
  Digits r;
  if (b.n == 0) return r;
  const unsigned char x = b.p[0];
  const bool neg = (x & 0x80) == 0;
  uint32_t end = b.n;
  int exp;
  if (!neg) {
    if (b.n >= 2 && b.p[1] == 101) return infinity(false);
    exp = static_cast<int>(x) - 193;
  } else {
    if (b.n == 1 && x == 0) return infinity(true);
    exp = 62 - static_cast<int>(x);
    if (end > 1 && b.p[end - 1] == 102) --end;
  }
  int n = 0;
  if (neg)
    for (uint32_t i = 1; i < end; ++i) r.d[n++] = clamp_digit(101 - b.p[i]);
  else
    for (uint32_t i = 1; i < end; ++i) r.d[n++] = clamp_digit(b.p[i] - 1);
  while (n > 0 && r.d[n - 1] == 0) --n;
  // Leading zero digits (only in numbers not normalised) lower the exponent.
  int lead = 0;
  while (lead < n && r.d[lead] == 0) ++lead;
  if (lead != 0) {
    n -= lead;
    exp -= lead;
    for (int i = 0; i < n; ++i) r.d[i] = r.d[i + lead];
  }
  if (n == 0 || exp < kMinExp) return r;  // no digits: zero
  r.neg = neg;
  r.exp = exp;
  r.count = n;
  return r;
}

Digits unpack(const unsigned char* num, uint32_t len) {
  if (num == nullptr) return from_int(static_cast<int32_t>(len));
  return unpack(input(num, len));
}

uint32_t encode(const Digits& d, unsigned char* out) {
  if (d.count == 0) {
    if (d.exp != kMaxExp) {
      out[0] = 0x80;
      return 1;
    }
    if (d.neg) {
      out[0] = 0x00;
      return 1;
    }
    out[0] = 0xFF;
    out[1] = 0x65;
    return 2;
  }
  uint32_t n = 0;
  if (!d.neg) {
    out[n++] = static_cast<unsigned char>(0xC1 + d.exp);
    for (int i = 0; i < d.count; ++i) out[n++] = static_cast<unsigned char>(d.d[i] + 1);
  } else {
    out[n++] = static_cast<unsigned char>(0x3E - d.exp);
    for (int i = 0; i < d.count; ++i) out[n++] = static_cast<unsigned char>(101 - d.d[i]);
    if (n < kMaxLen) out[n++] = 102;
  }
  return n;
}

void put(const Digits& d, unsigned char* res, uint32_t* reslen) {
  if (reslen == nullptr)
    res[0] = static_cast<unsigned char>(encode(d, res + 1));
  else
    *reslen = encode(d, res);
}

Digits pack(bool neg, int64_t exp, const int* cells, int n, int round_from) {
  int first = 0;
  while (first < n && cells[first] == 0) {
    ++first;
    --exp;
  }
  if (first == n || exp < kMinExp) return zero();
  Digits r;
  const int* d = cells + first;
  int count = n - first;
  bool up = false;
  if (count > kMaxDigits) {
    up = d[kMaxDigits] >= round_from;
    count = kMaxDigits;
  }
  if (up) {
    // The 99s that overflow are trailing zeros and drop out.
    while (count > 0 && d[count - 1] == 99) --count;
    if (count == 0) {
      r.d[0] = 1;
      count = 1;
      ++exp;
    } else {
      for (int i = 0; i < count; ++i) r.d[i] = d[i];
      ++r.d[count - 1];
    }
  } else {
    while (count > 0 && d[count - 1] == 0) --count;
    for (int i = 0; i < count; ++i) r.d[i] = d[i];
  }
  if (exp > kMaxExp) return infinity(neg);
  r.neg = neg;
  r.exp = static_cast<int>(exp);
  r.count = count;
  return r;
}

// Compares magnitudes: exponent first, then digits, a shorter run of digits being smaller.
int compare_magnitude(const Digits& a, const Digits& b) {
  if (a.count == 0 || b.count == 0) return (a.count != 0) - (b.count != 0);
  if (a.exp != b.exp) return a.exp > b.exp ? 1 : -1;
  for (int i = 0; i < a.count && i < b.count; ++i)
    if (a.d[i] != b.d[i]) return a.d[i] > b.d[i] ? 1 : -1;
  return (a.count > b.count) - (a.count < b.count);
}

constexpr int kSumPositions = 21;

Digits add(const Digits& a, Digits b, bool subtract) {
  if (subtract) b.neg = !b.neg;
  if (a.inf()) return a;
  if (b.inf()) return b;
  if (b.zero()) return a;
  if (a.zero()) return b;
  // The larger magnitude fixes the sign before the digit loop.
  const int order = compare_magnitude(a, b);
  const Digits& big = order >= 0 ? a : b;
  const Digits& small = order >= 0 ? b : a;
  const bool neg = big.neg;
  // sum[0] is the carry position one exponent above the larger operand; sum[1 + i] the
  // position of exponent big.exp - i, cut after 21 positions.
  int sum[kSumPositions + 1] = {};
  for (int i = 0; i < big.count; ++i) sum[1 + i] = big.d[i];
  const int shift = big.exp - small.exp;
  const int stop = small.count < kSumPositions - shift ? small.count : kSumPositions - shift;
  int last = big.count;
  if (big.neg == small.neg) {
    for (int i = 0; i < stop; ++i) sum[1 + shift + i] += small.d[i];
    if (shift + stop > last) last = shift + stop;
    for (int i = last; i > 0; --i)
      if (sum[i] >= 100) {
        sum[i] -= 100;
        ++sum[i - 1];
      }
  } else {
    for (int i = 0; i < stop; ++i) sum[1 + shift + i] -= small.d[i];
    if (shift + stop > last) last = shift + stop;
    for (int i = last; i > 1; --i)
      if (sum[i] < 0) {
        sum[i] += 100;
        --sum[i - 1];
      }
  }
  return pack(neg, static_cast<int64_t>(big.exp) + 1, sum, last + 1, 50);
}

constexpr int kProductPositions = 23;

Digits multiply(const Digits& a, const Digits& b) {
  const bool neg = a.neg != b.neg;
  const int exp = a.exp + b.exp + 1;
  if (a.count == 0 || b.count == 0 || exp < kMinExp || exp > kMaxExp + 1) {
    if (exp < kMinExp || a.zero() || b.zero()) return zero();
    return infinity(neg);
  }
  // Position p (0 the carry position) sums the products a[i] x b[p - 1 - i], at most 20
  // of 99 x 99, so 32 bits hold it with its carry. Positions are formed from the last.
  int cells[kProductPositions];
  uint32_t carry = 0;
  for (int p = kProductPositions - 1; p >= 0; --p) {
    uint32_t v = carry;
    const int lo = p - b.count > 0 ? p - b.count : 0;
    const int hi = p - 1 < a.count - 1 ? p - 1 : a.count - 1;
    for (int i = lo; i <= hi; ++i)
      v += static_cast<uint32_t>(a.d[i]) * static_cast<uint32_t>(b.d[p - 1 - i]);
    carry = v / 100;
    cells[p] = static_cast<int>(v - carry * 100);
  }
  // A carry into the leading position at exponent 63 leaves the range: infinity.
  return pack(neg, exp, cells, kProductPositions, 51);
}

constexpr int kDividend = 24;  // positions read
constexpr int kCells = 27;     // room for the corrections of the last quotient digits

Digits divide(const Digits& a, const Digits& b) {
  const bool neg = a.neg != b.neg;
  const int exp = a.exp - b.exp;
  if (exp < kMinExp || exp > kMaxExp || a.count == 0 || b.count == 0) {
    if (exp > kMaxExp || a.inf() || b.zero()) return infinity(neg);
    return zero();
  }
  int64_t dividend[kCells] = {};
  for (int i = 0; i < a.count; ++i) dividend[i] = a.d[i];
  const int len = b.count;
  const int64_t trial = static_cast<int64_t>(b.d[0]) * 10000 + (len > 1 ? b.d[1] * 100 : 0) +
                        (len > 2 ? b.d[2] : 0);
  // quotient[0] is a spare cell for a carry out of the first quotient digit.
  int64_t quotient[kDividend - 1] = {};
  int64_t r = dividend[0] * 100 + dividend[1];
  int produced = 0;
  for (int pos = 2; pos < kDividend; ++pos) {
    const int k = pos - 2;  // quotient position
    r = r * 100 + dividend[pos];
    const int64_t q = r / trial;
    r -= q * trial;
    quotient[k + 1] = q;
    produced = k + 2;
    if (len > 3 && q != 0) {
      // Drop the divisor's last digits once their corrections would pass the 26th cell.
      const int used = len < 26 - k ? len : 26 - k;
      for (int j = 3; j < used; ++j) dividend[pos + j - 2] -= q * b.d[j];
    }
    if (r == 0 && (len <= 3 || q == 0)) {
      bool rest_zero = true;
      for (int i = pos + 1; i < kCells && rest_zero; ++i) rest_zero = dividend[i] == 0;
      if (rest_zero) break;
    }
  }
  for (int i = produced - 1; i > 0; --i) {
    const int64_t v = quotient[i];
    const int64_t carry = v >= 0 ? v / 100 : -((99 - v) / 100);
    quotient[i] = v - carry * 100;
    quotient[i - 1] += carry;
  }
  int cells[kDividend - 1];
  for (int i = 0; i < produced; ++i) cells[i] = static_cast<int>(quotient[i]);
  // Digits of 0..99 keep the spare cell in 0..1; the guard keeps any other value from the
  // packer.
  if (quotient[0] < 0) return zero();
  if (quotient[0] > 99) return infinity(neg);
  return pack(neg, static_cast<int64_t>(exp) + 1, cells, produced, 51);
}

}  // namespace

void add(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
         unsigned char* res, uint32_t* reslen) {
  put(add(unpack(input(a, alen)), unpack(input(b, blen)), false), res, reslen);
}

void sub(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
         unsigned char* res, uint32_t* reslen) {
  put(add(unpack(input(a, alen)), unpack(input(b, blen)), true), res, reslen);
}

void mul(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
         unsigned char* res, uint32_t* reslen) {
  put(multiply(unpack(a, alen), unpack(b, blen)), res, reslen);
}

void div(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
         unsigned char* res, uint32_t* reslen) {
  put(divide(unpack(a, alen), unpack(b, blen)), res, reslen);
}

}  // namespace lnxref
