// The base-100 codec of decimal text: decimal digits packed into a number (shared by every
// reader of number text), and lnxdtn, the reader of plain decimal text.
#include "lnxdtn.h"

#include <cstdint>

#include "lnxdec.h"
#include "lnxdigits.h"

namespace lnx {
namespace {

uint32_t special(bool zero, bool neg, unsigned char* out) {
  return encode(zero ? lnx::zero() : infinity(neg), out);
}

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

}  // namespace

uint32_t encode_decimal(bool neg, const unsigned char* d, int n, int64_t x, bool round,
                        unsigned char* out) {
  while (n > 0 && d[n - 1] == 0) --n;
  // Far outside the range the packing below gives the same; these keep its exponent small.
  if (n == 0 || x < -131) return special(true, neg, out);
  if (x >= 126) return special(false, neg, out);
  // The base-100 exponent of the first digit's pair; an even power of ten makes that digit
  // the pair's low digit, after a zero. 21 pairs are filled, the 21st to round.
  const int64_t exp = x >= 0 ? x / 2 : -((1 - x) / 2);
  const int lead = (x & 1) == 0 ? 1 : 0;
  int count = (n + lead + 1) / 2;
  if (count > kMaxDigits + 1) count = kMaxDigits + 1;
  int pairs[kMaxDigits + 1];
  for (int j = 0; j < count; ++j) {
    const int high = 2 * j - lead, low = high + 1;
    pairs[j] = (high >= 0 ? 10 * d[high] : 0) + (low < n ? d[low] : 0);
  }
  // A 21st digit of 100 never rounds: the cut of a number fitted afterwards.
  return encode(pack(neg, exp, pairs, count, round ? 50 : 100), out);
}

// An integer of at most 19 digits, which needs no rounding: its base-100 digits come from
// division, without a decimal digit array. Every fetched whole number comes here.
uint32_t encode_integer(bool neg, uint64_t v, unsigned char* out) {
  if (v == 0) return special(true, neg, out);
  int exp = 0;
  while (v % 100 == 0) {
    v /= 100;
    ++exp;
  }
  unsigned char pairs[10];  // least significant first
  int count = 0;
  for (; v != 0; v /= 100) pairs[count++] = static_cast<unsigned char>(v % 100);
  exp += count - 1;
  uint32_t len = 0;
  if (!neg) {
    out[len++] = static_cast<unsigned char>(0xC1 + exp);
    while (count > 0) out[len++] = static_cast<unsigned char>(pairs[--count] + 1);
  } else {
    out[len++] = static_cast<unsigned char>(0x3E - exp);
    while (count > 0) out[len++] = static_cast<unsigned char>(101 - pairs[--count]);
    out[len++] = 102;  // at most 11 bytes: always short
  }
  return len;
}

}  // namespace lnx

extern "C" uint32_t lnxdtn(const char* text, size_t len, unsigned char* res) {
  size_t i = 0, end = len;
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  bool neg = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  unsigned char d[lnx::kDecimalDigits];
  int n = 0;
  int64_t x = -1;  // power of ten of the first nonzero digit, once there is one
  const size_t first = i;
  while (i < end && text[i] == '0') ++i;
  uint64_t whole = 0;  // the integer part, while it has at most 19 digits
  for (; i < end && lnx::is_digit(text[i]); ++i) {
    const auto digit = static_cast<unsigned char>(text[i] - '0');
    if (n < lnx::kDecimalDigits) d[n++] = digit;
    whole = whole * 10 + digit;
    ++x;
  }
  bool seen_digit = i > first;
  if (i == end && seen_digit && n <= 19) return lnx::encode_integer(neg, whole, res);
  if (i < end && text[i] == '.') {
    const size_t point = ++i;
    if (n == 0)
      for (; i < end && text[i] == '0'; ++i) --x;
    for (; i < end && lnx::is_digit(text[i]); ++i)
      if (n < lnx::kDecimalDigits) d[n++] = static_cast<unsigned char>(text[i] - '0');
    seen_digit = seen_digit || i > point;
  }
  if (!seen_digit) return 0;
  if (i < end) {
    if (text[i] != 'E' && text[i] != 'e') return 0;
    ++i;
    bool exp_neg = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) exp_neg = text[i++] == '-';
    if (i == end) return 0;
    int64_t e = 0;
    for (; i < end; ++i) {
      if (!lnx::is_digit(text[i])) return 0;
      e = e * 10 + (text[i] - '0');
      if (e > 100000) return 0;
    }
    x += exp_neg ? -e : e;
  }
  return lnx::encode_decimal(neg, d, n, x, true, res);
}

extern "C" uint32_t lnxdti(int64_t value, unsigned char* res) {
  // Through unsigned arithmetic, so that the most negative value has a magnitude.
  const auto magnitude = static_cast<uint64_t>(value);
  return lnx::encode_integer(value < 0, value < 0 ? 0 - magnitude : magnitude, res);
}
