// Text to number: a numeric literal (blanks, sign, digits, decimal character, digits,
// exponent, blanks) in the characters of a language, read into at most 41 decimal digits, paired into base-100 digits and rounded half
// away from zero, or fitted to a precision and scale.
#include <cstdint>

#include "lnx.h"
#include "lnxchars.h"
#include "lnxdigits.h"

namespace {

constexpr int kStored = 41;

// The characters of one literal: the language's table and decimal character.
struct Reader {
  const unsigned char* ch;
  unsigned char decimal;

  bool digit(unsigned char c) const {
    return c >= ch[LNX_CH_DIGIT0] && c <= ch[LNX_CH_DIGIT0 + 9];
  }
  int value(unsigned char c) const { return c - ch[LNX_CH_DIGIT0]; }
  bool blank(unsigned char c) const { return c == ch[LNX_CH_BLANK]; }
  bool plus(unsigned char c) const { return c == ch[LNX_CH_PLUS]; }
  bool minus(unsigned char c) const { return c == ch[LNX_CH_MINUS]; }
  bool exponent(unsigned char c) const {
    return c == ch[LNX_CH_LOWER_E] || c == ch[LNX_CH_UPPER_E];
  }
};

}  // namespace

extern "C" void lnxcpn(const unsigned char* text, uint32_t len, unsigned char* res,
                       uint32_t* reslen, unsigned char precgiven, int32_t precision,
                       unsigned char scalegiven, int32_t scale, uint32_t* used,
                       const void* lang) {
  lnx::LangChars lc;
  if (!lnx::lang_chars(lang, &lc)) return;
  const Reader r{lc.chars, lc.decimal};
  unsigned char own[LNX_BUFLEN];
  if (res == nullptr) {
    res = own;
    reslen = nullptr;
  }
  if (used != nullptr) *used = 0;
  if (len == 0) {
    len = text[0];
    ++text;
  }
  uint32_t i = 0;
  while (i < len && r.blank(text[i])) ++i;
  bool neg = false;
  if (i < len && (r.minus(text[i]) || r.plus(text[i]))) neg = r.minus(text[i++]);
  int stored[kStored];
  int n = 0;
  int64_t dexp = -1;  // decimal exponent of the first stored digit
  bool any_digit = false;
  while (i < len && text[i] == r.ch[LNX_CH_DIGIT0]) {
    ++i;
    any_digit = true;
  }
  while (i < len && r.digit(text[i])) {
    if (n < kStored) stored[n++] = r.value(text[i]);
    ++dexp;
    ++i;
    any_digit = true;
  }
  if (i < len && text[i] == r.decimal) {
    ++i;
    if (n == 0) {
      while (i < len && text[i] == r.ch[LNX_CH_DIGIT0]) {
        --dexp;
        ++i;
        any_digit = true;
      }
    }
    while (i < len && r.digit(text[i])) {
      if (n < kStored) stored[n++] = r.value(text[i]);
      ++i;
      any_digit = true;
    }
  }
  if (i < len && r.exponent(text[i])) {
    uint32_t j = i + 1;
    int esign = 1;
    bool has_sign = false;
    if (j < len && (r.plus(text[j]) || r.minus(text[j]))) {
      esign = r.minus(text[j]) ? -1 : 1;
      has_sign = true;
      ++j;
    }
    if (j < len && r.digit(text[j])) {
      int64_t e = 0;
      while (j < len && r.digit(text[j])) {
        if (e < 128) e = e * 10 + r.value(text[j]);
        ++j;
      }
      dexp += esign * e;
      i = j;
    } else if (has_sign && j == len) {
      i = j;  // a sign that ends the text is taken without effect
    }
  }
  while (i < len && r.blank(text[i])) ++i;
  const uint32_t count = any_digit ? i : 0;

  while (n > 0 && stored[n - 1] == 0) --n;
  unsigned char work[LNX_BUFLEN] = {};
  bool is_zero = n == 0 || dexp < -130;
  if (!is_zero && dexp >= 126) {
    work[1] = 100;  // overflow: the infinity of the sign
  } else if (!is_zero) {
    // Base-100 pairs: an even decimal exponent leaves the first pair one decimal digit.
    const int64_t e100 = dexp >= 0 ? dexp / 2 : -((1 - dexp) / 2);
    work[0] = static_cast<unsigned char>(e100 + 65);
    // Decimal position k in the stream of pairs; 21 pairs are kept, the 21st to round.
    for (int s = 0, k = (dexp % 2 == 0) ? 1 : 0; s < n && k / 2 <= lnx::kMaxDigits; ++s, ++k)
      work[1 + k / 2] =
          static_cast<unsigned char>(work[1 + k / 2] + (k % 2 == 0 ? 10 : 1) * stored[s]);
  }
  unsigned char number[LNX_BUFLEN];
  if (precgiven || scalegiven) {
    work[1 + lnx::kMaxDigits] = 0;  // cut without rounding before the fit
    lnxqprs(work, number, nullptr, neg);
    int overflow = 0;
    const int32_t p = precgiven ? precision : 40;
    const int32_t s = scalegiven ? scale : 0;
    int64_t allowed = static_cast<int64_t>(p) - s;
    if (allowed > INT32_MAX) allowed = INT32_MAX;
    if (allowed < INT32_MIN) allowed = INT32_MIN;
    lnxsca(number, 0, res, reslen, static_cast<int32_t>(allowed), s, &overflow);
    if (used != nullptr) *used = (precgiven && overflow) ? 0 : count;
    return;
  }
  lnxqprs(work, res, reslen, neg);  // a 21st pair of 50 or more rounds half away from zero
  if (used != nullptr) *used = count;
}
