// Reading and writing numbers in the passing convention, shared by every number routine.
#include "lnxdigits.h"

#include <cstring>

namespace lnx {

// Turns the encoded bytes of a number into a sign, a base-100 exponent and plain digits, and back.
// Operands come in through unpack; computed cells go through pack, which normalises and rounds
// them, and put then encodes the result with its length either in front or in *reslen. Zero and
// the infinities hold no digits and differ only in exponent and sign, so whatever reads d[0] or
// d[count - 1] needs a count above 0.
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
  // 1000000 arrives here as 1, 0, 0, 0 with exponent 3 and keeps just the 1; the first digit is
  // nonzero, which ends the loop.
  r.count = n;
  while (r.d[r.count - 1] == 0) --r.count;
  return r;
}

Digits from_int(int32_t value) {
  // Through unsigned arithmetic, so that INT_MIN has a magnitude.
  const uint32_t v = static_cast<uint32_t>(value);
  return value < 0 ? from_magnitude(true, 0u - v) : from_magnitude(false, v);
}

static inline int clamp_digit(int v) {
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
    // A positive digit is stored plus 1, as 1 to 100, so 101 can only mark the infinity.
    if (b.n >= 2 && b.p[1] == 101) return infinity(false);
    exp = static_cast<int>(x) - 193;
  } else {
    if (b.n == 1 && x == 0) return infinity(true);
    exp = 62 - static_cast<int>(x);
    // The closing 102 is no digit. A negative number of 20 digits has no room for it, so it may be
    // absent.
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
  // neg is still false in r here, so zero comes out without a sign.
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

void put(const unsigned char* bytes, uint32_t n, unsigned char* res, uint32_t* reslen) {
  if (reslen == nullptr) {
    // Moved before the length byte is stored: bytes may lie in res, whose first byte would be
    // overwritten.
    std::memmove(res + 1, bytes, n);
    res[0] = static_cast<unsigned char>(n);
  } else {
    std::memmove(res, bytes, n);
    *reslen = n;
  }
}

// The inputs are read before a result is put, so it may be encoded in place.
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
  // Tested before rounding, so a first digit at exponent -66 gives zero even when a carry would
  // lift it to -65.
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
    // Twenty 99s rounded up become a single 1, one exponent higher.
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
  // Checked after rounding, because a carry can lift exponent 62 to 63.
  if (exp > kMaxExp) return infinity(neg);
  r.neg = neg;
  r.exp = static_cast<int>(exp);
  r.count = count;
  return r;
}

int64_t places_held(const Digits& d) {
  // A last digit divisible by 10 fills only one decimal place: 12.5 is 12, 50 with exponent 0, so
  // 2 - 1 = 1. Whole numbers ending in zeros go negative, 1000 giving -3.
  return (static_cast<int64_t>(d.count) - (d.exp + 1)) * 2 - (d.d[d.count - 1] % 10 == 0);
}

int64_t integer_digits(const Digits& d) { return 2 * (d.exp + 1) - (d.d[0] < 10); }

int64_t significant(const Digits& d) { return places_held(d) + integer_digits(d); }

Digits round_places(const Digits& x, int64_t places, bool round) {
  if (x.count == 0) return x;
  const int64_t remove = places_held(x) - places;
  if (remove <= 0) return x;
  const int64_t sig = significant(x);
  // When remove equals sig, rounding can still carry into the place above: 7 rounded to -1 places
  // is 10.
  if (round ? remove > sig : remove >= sig) return zero();
  // cells[0] is a spare cell one exponent above the first digit.
  int cells[kMaxDigits + 1] = {};
  for (int i = 0; i < x.count; ++i) cells[i + 1] = x.d[i];
  const bool inside = ((-places) % 2) != 0;
  // Index of the last cell kept (the one cut inside, when the cut falls inside a digit).
  const int64_t keep = inside ? x.exp + (places + 1) / 2 + 1 : x.exp + places / 2 + 1;
  if (keep < 0) return zero();
  const int k = static_cast<int>(keep);
  bool up = false;
  // 123.45 to one place cuts inside the 45: its 5 rounds up, so 45 becomes 40 and then 50.
  if (inside) {
    up = cells[k] % 10 >= 5;
    cells[k] -= cells[k] % 10;
  } else if (k + 1 <= x.count) {
    up = cells[k + 1] >= 50;
  }
  if (!round) up = false;
  if (up) {
    cells[k] += inside ? 10 : 1;
    for (int i = k; i > 0 && cells[i] >= 100; --i) {
      cells[i] -= 100;
      ++cells[i - 1];
    }
  }
  int64_t exp = x.exp + 1;
  // No cell reaches 100, so pack normalises here without rounding a second time.
  return pack(x.neg, exp, cells, k + 1, 100);
}

}  // namespace lnx
