// Text to number: a numeric literal (blanks, sign, digits, decimal character, digits,
// exponent, blanks) in the characters of a language, read into at most 41 decimal digits and
// packed by the codec of lnxdtn.cpp (rounded half away from zero), or fitted to a precision
// and scale.
#include <cstdint>

#include "lnx.h"
#include "lnxchars.h"
#include "lnxdec.h"
#include "lnxdigits.h"

namespace {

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
  unsigned char stored[lnx::kDecimalDigits];
  int n = 0;
  int64_t dexp = -1;  // decimal exponent of the first stored digit
  bool any_digit = false;
  while (i < len && text[i] == r.ch[LNX_CH_DIGIT0]) {
    ++i;
    any_digit = true;
  }
  while (i < len && r.digit(text[i])) {
    if (n < lnx::kDecimalDigits) stored[n++] = static_cast<unsigned char>(r.value(text[i]));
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
      if (n < lnx::kDecimalDigits) stored[n++] = static_cast<unsigned char>(r.value(text[i]));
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

  const bool fit = precgiven || scalegiven;
  // A number fitted to a precision and scale is cut, not rounded, before the fit.
  unsigned char number[LNX_MAXLEN];
  const uint32_t length = lnx::encode_decimal(neg, stored, n, dexp, !fit, number);
  if (fit) {
    int overflow = 0;
    const int32_t p = precgiven ? precision : 40;
    const int32_t s = scalegiven ? scale : 0;
    int64_t allowed = static_cast<int64_t>(p) - s;
    if (allowed > INT32_MAX) allowed = INT32_MAX;
    if (allowed < INT32_MIN) allowed = INT32_MIN;
    lnxsca(number, length, res, reslen, static_cast<int32_t>(allowed), s, &overflow);
    if (used != nullptr) *used = (precgiven && overflow) ? 0 : count;
    return;
  }
  lnx::put(number, length, res, reslen);
  if (used != nullptr) *used = count;
}
