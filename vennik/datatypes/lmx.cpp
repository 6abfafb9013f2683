// The lmx family's integer and text conversions, byte helpers, primes, sorts and banner.
#include "lmx.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "slcsvc.h"

namespace {

const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
const char kHexDigits[] = "0123456789ABCDEF";
const char kBanner[LMX_BANNER_SIZE] = "QUARN Version 3.4.2.0.0 - Production";

// Digits of value least significant first, then written most significant first.
int WriteUnsigned(char* out, uint32_t value, uint32_t base) {
  // The longest result is base 2, where 0xFFFFFFFF needs exactly 32 digits.
  char work[32];
  int n = 0;
  // Testing after the division lets a value of zero still produce one digit, "0".
  do {
    work[n++] = kDigits[value % base];
    value /= base;
  } while (value != 0);
  for (int i = 0; i < n; ++i) out[i] = work[n - 1 - i];
  return n;
}

// Letters of either case count from 10. The 99 for other characters is above the largest base of
// 36, so one `digit >= base` test in lmxb24 ends the number on both foreign characters and digits
// too large for the base.
int DigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// The exchange-based heap sort shared by both entry points; Compare(a, b) > 0 when a sorts
// after b. Positions are 1-based as in the textbook form.
template <typename Compare>
void HeapSort(void* base, size_t count, size_t size, Compare compare) {
  if (count < 2) return;
  unsigned char* bytes = static_cast<unsigned char*>(base);
  auto at = [&](size_t pos) { return bytes + (pos - 1) * size; };
  // Builds the heap by letting each new element climb past its parent at p / 2 while it sorts
  // after it, so the greatest ends at position 1.
  for (size_t i = 2; i <= count; ++i) {
    for (size_t p = i; p > 1 && compare(at(p), at(p / 2)) > 0; p /= 2)
      slcswap(at(p), at(p / 2), size);
  }
  // Moves the greatest to the end of the shrinking heap, then sinks the new root until neither
  // child sorts after it. Equal elements may change their order.
  for (size_t heap = count; heap >= 2; --heap) {
    slcswap(at(1), at(heap), size);
    const size_t last = heap - 1;
    size_t p = 1;
    while (2 * p <= last) {
      size_t child = 2 * p;
      if (child + 1 <= last && !(compare(at(child), at(child + 1)) > 0)) ++child;
      if (!(compare(at(child), at(p)) > 0)) break;
      slcswap(at(child), at(p), size);
      p = child;
    }
  }
}

}  // namespace

extern "C" {

// The sign of base selects how value is read: 0xFFFFFFFF gives "4294967295" in base 10 but "-1" in
// base -10 or 0. Returns the length and writes no terminator.
int lmx42b(char* out, uint32_t value, int base) {
  int n = 0;
  uint32_t magnitude = static_cast<uint32_t>(base);
  if (base <= 0) {
    magnitude = base == 0 ? 10u : 0u - static_cast<uint32_t>(base);
    if (static_cast<int32_t>(value) < 0) {
      out[n++] = '-';
      // Unsigned negation also holds for 0x80000000, which maps to itself and prints as
      // 2147483648.
      value = 0u - value;
    }
  }
  // A base of 1 would never end the division and one above 36 has no digits.
  if (magnitude < 2 || magnitude > 36) return 0;
  return n + WriteUnsigned(out + n, value, magnitude);
}

int lmxw2b(char* out, uint32_t value, int base) { return lmx42b(out, value, base); }

int lmx42h(char* out, uint32_t value, int n) {
  // More than eight digits would shift a 32-bit value by 32 or more.
  if (n <= 0) return 0;
  if (n > 8) n = 8;
  // Keeps the low n digits, with leading zeros: 0xABCDE with n of 4 gives "BCDE".
  for (int i = 0; i < n; ++i) out[i] = kHexDigits[(value >> (4 * (n - 1 - i))) & 0xF];
  return n;
}

// Returns the characters consumed, counting blanks, sign and prefix: " -12x" in base 10 returns 4
// and stores 0xFFFFFFF4. Without a digit it returns 0 and stores 0.
int lmxb24(const char* text, size_t len, uint32_t* value, int base) {
  size_t i = 0;
  while (i < len && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < len && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (base == 0) base = 10;
  if (base == 16 && len - i >= 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    i += 2;
  uint32_t accumulated = 0;
  bool anyDigit = false;
  for (; i < len; ++i) {
    const int digit = DigitValue(static_cast<unsigned char>(text[i]));
    if (digit >= base) break;
    // Overflow is not reported; the result wraps modulo 2^32.
    accumulated = accumulated * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    anyDigit = true;
  }
  *value = negative ? 0u - accumulated : accumulated;
  return anyDigit ? static_cast<int>(i) : 0;
}

int lmxb2w(const char* text, size_t len, uint32_t* value, int base) {
  return lmxb24(text, len, value, base);
}

int lmxd2e(char* out, size_t outsize, double value, int a, int b) {
  // One digit stands before the point, so a + b significant digits need a + b - 1 after it: 1 and
  // 3 turn 1500 into "1.500e+03". The cap of 14 limits the text to 15 significant digits.
  int precision = a + b - 1;
  if (precision > 14) precision = 14;
  if (precision < 0) precision = 0;
  const int n = std::snprintf(out, outsize, "%.*e", precision, value);
  // snprintf returns the length it wanted, so n >= outsize means the text was cut; the partial
  // text is then discarded.
  if (n < 0 || static_cast<size_t>(n) >= outsize) {
    if (outsize > 0) out[0] = '\0';
    return 0;
  }
  return n;
}

void lmxclr(void* buf, size_t n) {
  if (n > 0) std::memset(buf, 0, n);
}

// The sign gives the order and the magnitude the 1-based position of the first difference: "abc"
// against "abd" is -3, and so is "ab" against "abc".
int lmxcmp(const void* a, size_t alen, const void* b, size_t blen) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  const size_t common = alen < blen ? alen : blen;
  for (size_t i = 0; i < common; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -static_cast<int>(i + 1) : static_cast<int>(i + 1);
  if (alen == blen) return 0;
  const int position = static_cast<int>(common + 1);
  return alen < blen ? -position : position;
}

// Finds the smallest odd prime not below n by trial division: 8 starts at 9 and yields 11. Even 2
// yields 3.
uint32_t lmxprim(uint32_t n) {
  if (n < 3) return 3;
  // 4294967291 is the largest prime below 2^32, so beyond it no result fits; up to it the search
  // is sure to end.
  if (n > 4294967291u) return 0;
  uint64_t candidate = (n % 2 == 0) ? uint64_t{n} + 1 : n;
  for (;; candidate += 2) {
    bool prime = true;
    for (uint64_t d = 3; d * d <= candidate; d += 2)
      if (candidate % d == 0) {
        prime = false;
        break;
      }
    if (prime) return static_cast<uint32_t>(candidate);
  }
}

void lmxsrt(void* base, size_t count, size_t size, lmxsrtfn compare) {
  HeapSort(base, count, size, [compare](const void* a, const void* b) { return compare(a, b); });
}

void lmxsrx(void* base, size_t count, size_t size, lmxsrxfn compare, void* context) {
  HeapSort(base, count, size,
           [compare, context](const void* a, const void* b) { return compare(context, a, b); });
}

int lmxver(char* buf, size_t size) {
  // A buffer too small for the whole banner array is left untouched.
  if (size < LMX_BANNER_SIZE) return 0;
  std::memcpy(buf, kBanner, LMX_BANNER_SIZE);
  return LMX_BANNER_SIZE;
}

}  // extern "C"
