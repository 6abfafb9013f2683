// The older number routines between numbers, text and floating point. They round on the
// decimal digit text (half up on the first digit dropped, carrying through nines) and read
// characters by the run-time's classes, with "." as the decimal character.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "oar.h"
#include "oarint.h"

namespace oar {

// Text and binary floating values become numbers here, and numbers become text, float or double.
// Input is gathered into a Decimal, cut by round_digits and turned into base-100 digits by
// pack_decimal; oarren joins that path by printing its value and handing the text to oarcpn. In
// the other direction oarnuc deals with zero and the infinities first and then calls decimal_of,
// while oarnur works on the base-100 digits directly. decimal_of doubles the exponent and drops a
// leading zero: 5 gives "05" with power 1, then "5" with power 0.
Decimal decimal_of(const Unpacked& u) {
  Decimal d;
  d.positive = u.positive;
  for (int i = 0; i < u.count; ++i) {
    d.digits += static_cast<char>('0' + u.d[i] / 10);
    d.digits += static_cast<char>('0' + u.d[i] % 10);
  }
  d.exp10 = 2 * (u.workexp - 65) + 1;
  if (d.digits[0] == '0') d.digits.erase(0, 1), --d.exp10;
  while (d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps the first `keep` digits, rounding half up on the next; fewer than one kept leaves
// no digit unless the rounding carries into a new first one.
void round_digits(Decimal* d, int keep) {
  if (keep >= static_cast<int>(d->digits.size())) return;
  if (keep < 0) {
    d->digits.clear();
    return;
  }
  // With keep 0 this is the first digit itself: 0.6 ("6", power -1) becomes "1" with power 0,
  // while 0.4 loses its digit.
  const bool up = d->digits[keep] >= '5';
  d->digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d->digits[i] == '9') d->digits[i--] = '0';
    if (i >= 0) {
      ++d->digits[i];
    } else {
      // The kept digits were all nines and are zeros now: 996 kept to two becomes "100" with power
      // 3, which the closing loop trims to "1".
      d->digits.insert(d->digits.begin(), '1');
      ++d->exp10;
    }
  }
  while (!d->digits.empty() && d->digits.back() == '0') d->digits.pop_back();
}

}  // namespace oar

namespace {

using oar::Decimal;
using oar::Operand;
using oar::Unpacked;

constexpr int kCells = 41;  // decimal digits a literal keeps while it is read

// Packs decimal digits; exponents beyond the number's range give zero or an infinity.
void pack_decimal(const Decimal& d, unsigned char* res, uint32_t* reslen) {
  // 1E126 would need work exponent 128, one above the largest, and anything below 1E-130 would
  // need a negative one.
  if (d.digits.empty() || d.exp10 < -130) return oar::put_zero(res, reslen);
  if (d.exp10 >= 126) return oar::put_infinity(d.positive, res, reslen);
  // The first base-100 digit holds two decimal digits when the power of ten is odd.
  const bool pair_first = (d.exp10 % 2 + 2) % 2 == 1;
  // An even power leaves the first digit alone in its pair: 123 becomes "0123", cells 1 and 23,
  // while 12 stays one cell.
  std::string text = pair_first ? d.digits : "0" + d.digits;
  if (text.size() % 2 != 0) text += '0';
  int cells[kCells] = {};
  int count = 0;
  for (size_t i = 0; i + 1 < text.size() && count < kCells; i += 2)
    cells[count++] = (text[i] - '0') * 10 + (text[i + 1] - '0');
  // Plain division would round negative powers towards zero; here -1 and -2 give -1, and -3 gives
  // -2.
  const int exp100 = d.exp10 >= 0 ? d.exp10 / 2 : -((1 - d.exp10) / 2);  // floor of half
  oar::pack(cells, count, exp100 + 65, d.positive, res, reslen);
}

bool blank(unsigned char c) { return std::isspace(c) != 0; }
bool digit(unsigned char c) { return std::isdigit(c) != 0; }

void fill(unsigned char* out, uint32_t n, char c) { std::memset(out, c, n); }

// Right-justifies text in n bytes, or fills them with "*" when it is longer.
void right(unsigned char* out, uint32_t n, const std::string& text) {
  if (text.size() > n) return fill(out, n, '*');
  fill(out, n - static_cast<uint32_t>(text.size()), ' ');
  std::memcpy(out + n - text.size(), text.data(), text.size());
}

}  // namespace

// Returns how many bytes form a number, surrounding blanks included, or 0 without a mantissa
// digit. An exponent letter counts even with no digits after it, as in oarcpn, so "1E" gives 2.
uint32_t oarscn(const unsigned char* text, uint32_t len) {
  uint32_t i = 0;
  while (i < len && blank(text[i])) ++i;
  if (i < len && (text[i] == '-' || text[i] == '+')) ++i;
  uint32_t digits = 0;
  while (i < len && digit(text[i])) ++i, ++digits;
  if (i < len && text[i] == '.') {
    ++i;
    while (i < len && digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < len && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < len && (text[i] == '-' || text[i] == '+')) ++i;
    while (i < len && digit(text[i])) ++i;
  }
  while (i < len && blank(text[i])) ++i;
  return i;
}

void oarcpn(const unsigned char* text, uint32_t len, unsigned char* res, uint32_t* reslen,
            int precgiven, int32_t precision, int scalegiven, int32_t scale, uint32_t* used) {
  // With a zero length, the first byte holds the length and the characters follow it.
  if (len == 0) len = *text++;
  uint32_t i = 0;
  while (i < len && blank(text[i])) ++i;
  Decimal d;
  if (i < len && (text[i] == '-' || text[i] == '+')) d.positive = text[i++] != '-';
  // Every digit read takes a cell, leading zeros too; integer digits past the cells still
  // count for the exponent.
  std::string cells;
  int integer_digits = 0, read = 0;
  for (; i < len && digit(text[i]); ++i, ++read, ++integer_digits)
    if (cells.size() < kCells) cells += static_cast<char>(text[i]);
  if (i < len && text[i] == '.') {
    for (++i; i < len && digit(text[i]); ++i, ++read)
      if (cells.size() < kCells) cells += static_cast<char>(text[i]);
  }
  int64_t exponent = 0;
  if (read > 0 && i < len && (text[i] == 'E' || text[i] == 'e')) {
    bool negative = false;
    if (++i < len && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // The value stops growing once it reaches 1000, so it cannot overflow, but the remaining
    // digits are still consumed.
    for (; i < len && digit(text[i]); ++i)
      if (exponent < 1000) exponent = exponent * 10 + (text[i] - '0');
    if (negative) exponent = -exponent;
  }
  while (i < len && blank(text[i])) ++i;
  // Without a digit nothing counts as used, not even blanks or a sign, and the result is zero.
  uint32_t count = read > 0 ? i : 0;
  size_t first = 0;
  while (first < cells.size() && cells[first] == '0') ++first;
  d.digits = cells.substr(first);
  // 0.05 has one integer digit and cells "005" with two leading zeros, so its power is 1 - 1 - 2 =
  // -2.
  d.exp10 = static_cast<int>(integer_digits - 1 - static_cast<int64_t>(first) + exponent);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (!d.digits.empty()) {
    // Twenty base-100 digits hold 40 decimal digits when the first is a full pair, but 39 when it
    // starts with a padding zero.
    const int room = (d.exp10 % 2 + 2) % 2 == 1 ? 40 : 39;
    int keep = room;
    const int32_t places = scalegiven ? scale : 0;
    // Integer digits plus scale: 123.456 with scale 2 keeps 2 + 1 + 2 = 5 digits, 123.46, and 1234
    // with scale -2 keeps two, 1200. A precision alone rounds to an integer.
    if (precgiven || scalegiven) keep = std::min<int64_t>(room, int64_t{d.exp10} + 1 + places);
    oar::round_digits(&d, keep);
    const int64_t whole = d.digits.empty() ? 0 : std::max(0, d.exp10 + 1);
    // Tested after rounding because a carry can add a digit: 99.6 with precision 2 and scale 0
    // becomes 100, so the result is zero and nothing counts as used.
    if (precgiven && whole > int64_t{precision} - places) d.digits.clear(), count = 0;
  }
  pack_decimal(d, res, reslen);
  if (used != nullptr) *used = count;
}

void oarren(const void* src, uint32_t size, unsigned char* res, uint32_t* reslen) {
  double value = 0;
  if (size == 8) {
    std::memcpy(&value, src, 8);
  } else if (size == 4) {
    float f = 0;
    std::memcpy(&f, src, 4);
    value = f;
  }
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.39e", value);
  std::string s(text, n > 0 ? static_cast<size_t>(n) : 0);
  // Trailing mantissa zeros give way to the exponent, which reads with leading zeros.
  const size_t e = s.find('e');
  if (e != std::string::npos) {
    size_t last = e;
    while (last > 0 && s[last - 1] == '0') --last;
    if (last > 0 && s[last - 1] == '.') --last;
    // The length stays the same: 1.5 becomes "1.5", "e+", 38 zeros and "00", whose exponent still
    // reads as 0.
    s = s.substr(0, last) + s.substr(e, 2) + std::string(e - last, '0') + s.substr(e + 2);
  }
  oarcpn(reinterpret_cast<const unsigned char*>(s.data()), static_cast<uint32_t>(s.size()), res,
         reslen, 0, 0, 0, 0, nullptr);
}

void oarnur(const unsigned char* num, uint32_t len, void* dst, uint32_t size) {
  if (size != 4 && size != 8) return;
  const Unpacked u{Operand(num, len)};
  double value = 0;
  if (u.infinite()) {
    value = DBL_MAX;
  } else if (!u.zero()) {
    // Up to 19 digits form an integer, later ones are added as fractions of its last unit, and the
    // loops scale by powers of 100. 1.5 has digits 1 and 50 at work exponent 65: 150, then one
    // division, since 65 - 65 - 1 = -1.
    const int head = u.count < 19 ? u.count : 19;
    for (int i = 0; i < head; ++i) value = value * 100 + u.d[i];
    double weight = 1;
    for (int i = head; i < u.count; ++i) value += u.d[i] * (weight /= 100);
    for (int steps = u.workexp - 65 - (head - 1); steps > 0; --steps) value *= 100;
    for (int steps = u.workexp - 65 - (head - 1); steps < 0; ++steps) value /= 100;
  }
  if (!u.positive) value = -value;
  if (size == 8) {
    std::memcpy(dst, &value, 8);
  } else {
    // Beyond the float range the conversion gives the float infinity.
    const float f = value > FLT_MAX    ? HUGE_VALF
                    : value < -FLT_MAX ? -HUGE_VALF
                                       : static_cast<float>(value);
    std::memcpy(dst, &f, 4);
  }
}

void oarnuc(const unsigned char* num, uint32_t len, unsigned char* out, int32_t width) {
  if (width == 0) return;
  const bool scientific = width < 0;
  // Widened before negating, since the lowest int32_t has no positive counterpart.
  uint32_t n = static_cast<uint32_t>(scientific ? -int64_t{width} : width);
  const Unpacked u{Operand(num, len)};
  if (u.zero()) return right(out, n, scientific ? "0E+00" : "0");
  if (u.infinite())
    return right(out, n, std::string(u.positive ? "" : "-") + (scientific ? "~E+00" : "~"));
  Decimal d = oar::decimal_of(u);
  const std::string sign = d.positive ? "" : "-";
  // The sign takes one byte, so from here n is the room left for the digits, and a negative
  // number's full field is n + 1.
  if (!d.positive && --n == 0) return fill(out, 1, '*');
  const int whole = std::max(0, d.exp10 + 1);
  const int places = std::max(0, static_cast<int>(d.digits.size()) - (d.exp10 + 1));
  // Fixed notation needs room for the integer digits. Numbers below 0.0001 also turn scientific
  // when the fraction is too long: 0.00001234 has 8 places and stays fixed only from 10 bytes on.
  if (!scientific && static_cast<int64_t>(n) > d.exp10 &&
      !(d.exp10 < -4 && places + 2 > static_cast<int>(n))) {
    // 123.456 in 6 bytes would take 3 + 4 = 7, so 3 + (6 - 4) = 5 digits are kept, giving 123.46.
    if (whole + (places > 0 ? places + 1 : 0) > static_cast<int>(n)) {
      // The decimal character counts even when no fraction digit fits.
      oar::round_digits(&d, d.exp10 + 1 + (static_cast<int>(n) - (whole + 1)));
      if (d.digits.empty()) return right(out, n + (d.positive ? 0 : 1), "0");
    }
    std::string text;
    const int kept = static_cast<int>(d.digits.size());
    for (int p = d.exp10; p >= 0; --p) {
      const int at = d.exp10 - p;
      text += at < kept ? d.digits[at] : '0';
    }
    if (kept > d.exp10 + 1) {
      text += '.';
      // Places before the first digit give zeros: 0.05 starts at power -2, so the text is ".05",
      // with no zero before the point.
      for (int p = -1; d.exp10 - p < kept; --p) {
        const int at = d.exp10 - p;
        text += at >= 0 ? d.digits[at] : '0';
      }
    }
    // A carry can lengthen the integer part: 999.6 in 3 bytes becomes 1000 and no longer fits.
    if (text.size() > n) return fill(out, n + (d.positive ? 0 : 1), '*');
    return right(out, n + (d.positive ? 0 : 1), sign + text);
  }
  if (n < 7) return fill(out, n + (d.positive ? 0 : 1), '*');
  // The point and the exponent take 5 bytes, so 9 bytes show 4 digits, as in 1.234E-05.
  const int significant = static_cast<int>(n) - 5;
  oar::round_digits(&d, significant);
  // Tested after rounding because 9.99E+99 in 7 bytes carries to power 100, which two exponent
  // digits cannot show.
  if (d.exp10 >= 100 || d.exp10 <= -100) return fill(out, n + (d.positive ? 0 : 1), '*');
  std::string mantissa = d.digits + std::string(significant - d.digits.size(), '0');
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exp10 < 0 ? '-' : '+',
                d.exp10 < 0 ? -d.exp10 : d.exp10);
  const std::string text = sign + mantissa.substr(0, 1) + "." + mantissa.substr(1) + exponent;
  std::memcpy(out, text.data(), text.size());
}
