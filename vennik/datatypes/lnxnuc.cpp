// Number to text without a model: a field of exactly the given width, in fixed or
// scientific notation.
#include <cstring>

#include "lnx.h"
#include "lnxchars.h"
#include "lnxdec.h"

namespace {

// Every writing method fills exactly n_ bytes, so whichever way lnxnuc ends, the whole field is
// set. No terminator is added.
class FieldWriter {
 public:
  FieldWriter(unsigned char* out, uint32_t n, const unsigned char* ch) : out_(out), n_(n), ch_(ch) {}

  void hashes() { std::memset(out_, ch_[20], n_); }
  // The text right-justified, or "#" over the field when it is too long.
  void right(const unsigned char* text, uint32_t len) {
    if (len > n_) return hashes();
    std::memset(out_, ch_[12], n_ - len);
    std::memcpy(out_ + (n_ - len), text, len);
  }
  void zero(bool scientific) {
    const unsigned char z[] = {ch_[0], ch_[38], ch_[10], ch_[0], ch_[0]};
    right(z, scientific ? 5 : 1);
  }

 private:
  unsigned char* out_;
  uint32_t n_;
  const unsigned char* ch_;
};

}  // namespace

extern "C" void lnxnuc(const unsigned char* num, uint32_t len, unsigned char* out, int32_t width,
                       const void* lang) {
  if (width == 0) return;
  const bool scientific = width < 0;
  // Negating in unsigned arithmetic also works for the most negative width, where a signed
  // negation would overflow.
  const uint32_t field = scientific ? 0u - static_cast<uint32_t>(width) : static_cast<uint32_t>(width);
  const lnx::LangArea area(lang, false);
  if (!area.ok()) {
    std::memset(out, '#', field);
    return;
  }
  const unsigned char* ch = area.chars();
  FieldWriter w(out, field, ch);
  const lnx::Decimal v = lnx::decimal_of(num, len);
  if (v.zero) return w.zero(scientific);
  if (v.inf) {
    // The two characters serve both signs: a positive infinity starts one further on, past the
    // minus.
    const unsigned char inf[] = {ch[11], ch[21]};
    return v.neg ? w.right(inf, 2) : w.right(inf + 1, 1);
  }
  int64_t n = field;
  // The minus takes one column, and a negative number in a field of one has none left for digits.
  if (v.neg && --n == 0) return w.hashes();
  const unsigned char decimal = area.decimal();
  unsigned char text[160];
  uint32_t t = 0;
  const int64_t x = v.x;
  const int64_t p = v.places();
  // Fixed notation needs room for the x + 1 integer digits. Very small numbers also need all their
  // places to fit: 0.0000012 has x = -6 and p = 7, so it stays fixed in 10 columns but turns
  // scientific in 8.
  if (!scientific && n > x && !(x < -4 && p + 2 > n)) {
    const int64_t i = v.int_digits();
    lnx::Decimal r = v;
    if (i + (p > 0 ? p + 1 : 0) > n) {
      unsigned char rounded[LNX_BUFLEN];
      // Keeps the places left after the integer digits and the point: 123.456 in 6 columns rounds
      // to 6 - 4 = 2 places, giving 123.46.
      lnxrou(num, len, rounded, nullptr, static_cast<int32_t>(n - (i + 1)));
      r = lnx::decimal_of(rounded, 0);
      if (r.zero) return w.zero(false);
      if (r.inf) return w.hashes();
      const int64_t rp = r.places();
      // A carry can lengthen the number: 99.7 in two columns rounds to 100, which needs three.
      if (r.int_digits() + (rp > 0 ? rp + 1 : 0) > n) return w.hashes();
    }
    if (r.neg) text[t++] = ch[11];
    for (int64_t k = r.int_digits() - 1; k >= 0; --k) text[t++] = ch[r.at(k)];
    if (r.places() > 0) {
      text[t++] = decimal;
      for (int64_t k = -1; k >= -r.places(); --k) text[t++] = ch[r.at(k)];
    }
    return w.right(text, t);
  }
  // Five columns go to the point, the E, the exponent's sign and two exponent digits, so 123456 in
  // 10 columns keeps 5 digits: 1.2346E+05.
  int64_t digits = n - 5 - ((x > 99 || x < -99) ? 1 : 0);
  if (digits < 2) return w.hashes();
  unsigned char rounded[LNX_BUFLEN];
  lnxfpr(num, len, rounded, nullptr, static_cast<int32_t>(digits));
  lnx::Decimal r = lnx::decimal_of(rounded, 0);
  if (r.x >= 100 && x < 100) {
    // The carry made the exponent three digits long: one digit fewer.
    --digits;
    if (digits < 2) return w.hashes();
    lnxfpr(num, len, rounded, nullptr, static_cast<int32_t>(digits));
    r = lnx::decimal_of(rounded, 0);
  }
  if (r.inf) return w.hashes();  // rounded beyond the largest number
  if (r.neg) text[t++] = ch[11];
  text[t++] = ch[r.d[0]];
  text[t++] = decimal;
  // Trailing zeros are not held in r, so positions past r.n are written as 0 to keep the planned
  // length.
  for (int64_t k = 1; k < digits; ++k) text[t++] = ch[k < r.n ? r.d[k] : 0];
  text[t++] = ch[38];
  text[t++] = ch[r.x < 0 ? 11 : 10];
  int64_t e = r.x < 0 ? -r.x : r.x;
  if (e >= 100) {
    text[t++] = ch[1];
    e -= 100;
  }
  text[t++] = ch[e / 10];
  text[t++] = ch[e % 10];
  w.right(text, t);
}
