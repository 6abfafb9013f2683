/*
 * Does schoolbook decimal arithmetic on digit strings and converts the results to and from number
 * bytes. The unsigned helpers work on bare digit strings, most significant digit first, and return
 * them stripped. The public operations align exponents, settle the sign, call those helpers and
 * pass the outcome through make(), which gives zero a single form. decode() and encode() map
 * between decimal digit pairs and base-100 digit bytes, so exponents double or halve on the way.
 * Nothing here keeps state between calls.
 */
#include "decimal_ref.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ref {
namespace {

// An empty or all-zero string becomes "0", the one form that cmp() and is_zero() recognise as
// zero.
std::string strip(std::string s) {
  size_t i = s.find_first_not_of('0');
  return i == std::string::npos ? "0" : s.substr(i);
}

// Both strings must be free of leading zeros: only then does a longer one mean a larger value, and
// does text order match numeric order at equal length.
int cmp(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::string uadd(const std::string& a, const std::string& b) {
  std::string r;
  int carry = 0;
  // The carry keeps the loop going past the longer operand, so 99 + 1 gets its third digit.
  for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int v = carry;
    if (i < a.size()) v += a[a.size() - 1 - i] - '0';
    if (i < b.size()) v += b[b.size() - 1 - i] - '0';
    r.push_back(static_cast<char>('0' + v % 10));
    carry = v / 10;
  }
  std::reverse(r.begin(), r.end());
  return strip(r);
}

// a - b, REQUIRES a >= b.
std::string usub(const std::string& a, const std::string& b) {
  std::string r;
  int borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int v = a[a.size() - 1 - i] - '0' - borrow;
    if (i < b.size()) v -= b[b.size() - 1 - i] - '0';
    borrow = v < 0;
    // v lies in -10..9, so adding 10 once is enough: 0 - 9 with a borrow pending is -10, which
    // writes 0 and borrows again.
    r.push_back(static_cast<char>('0' + (v + 10) % 10));
  }
  std::reverse(r.begin(), r.end());
  return strip(r);
}

// Sums the raw column products first and resolves carries afterwards, from the right. For 12 x 34
// the columns are 0, 3, 10, 8, which carry to 0408 and strip to 408.
std::string umul(const std::string& a, const std::string& b) {
  std::vector<int> acc(a.size() + b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j)
      acc[i + j + 1] += (a[i] - '0') * (b[j] - '0');
  for (size_t k = acc.size() - 1; k > 0; --k) {
    acc[k - 1] += acc[k] / 10;
    acc[k] %= 10;
  }
  std::string r;
  for (int v : acc) r.push_back(static_cast<char>('0' + v));
  return strip(r);
}

// floor(a / b) by long division.
std::string udiv(const std::string& a, const std::string& b) {
  // The remainder is below b before each digit is brought down, so a quotient digit never passes
  // 9. b must not be zero, or the subtraction would never end.
  std::string q, rem = "0";
  for (char c : a) {
    rem = strip(rem + c);
    int digit = 0;
    while (cmp(rem, b) >= 0) {
      rem = usub(rem, b);
      ++digit;
    }
    q.push_back(static_cast<char>('0' + digit));
  }
  return strip(q);
}

// Zero loses its sign and exponent here, so equal zeros have equal fields. Trailing zeros of other
// values stay in digits.
Dec make(bool neg, std::string digits, int64_t exp) {
  Dec d;
  d.digits = strip(digits);
  d.exp = exp;
  d.neg = neg && d.digits != "0";
  if (d.digits == "0") d.exp = 0;
  return d;
}

// The same value with exponent lowered to e (REQUIRES e <= d.exp).
std::string scaled(const Dec& d, int64_t e) {
  // Zero stays "0" instead of growing to "000", which cmp() would take for a larger number.
  return d.digits == "0" ? "0" : d.digits + std::string(static_cast<size_t>(d.exp - e), '0');
}

}  // namespace

// Each digit after the point lowers the exponent by one: "-123.456" gives digits 123456 and
// exponent -3. The text is expected to be well formed; characters are not checked.
Dec parse(const std::string& text) {
  if (text == "inf" || text == "-inf") {
    Dec d;
    d.inf = text[0] == '-' ? -1 : 1;
    d.neg = d.inf < 0;
    return d;
  }
  size_t i = 0;
  bool neg = false;
  if (text[i] == '-' || text[i] == '+') neg = text[i++] == '-';
  std::string digits;
  int64_t exp = 0;
  bool point = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    digits.push_back(text[i]);
    if (point) --exp;
  }
  if (i < text.size()) exp += std::stoll(text.substr(i + 1));
  return make(neg, digits, exp);
}

std::string str(const Dec& d) {
  if (d.inf) return d.inf > 0 ? "inf" : "-inf";
  std::string s = d.digits;
  if (d.exp >= 0) {
    if (s != "0") s += std::string(static_cast<size_t>(d.exp), '0');
  } else {
    const size_t frac = static_cast<size_t>(-d.exp);
    // Leaves at least one digit before the point: digits 5 with exponent -3 become 0005, then
    // 0.005.
    if (s.size() <= frac) s = std::string(frac - s.size() + 1, '0') + s;
    s.insert(s.size() - frac, ".");
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return (d.neg ? "-" : "") + s;
}

// The three fixed encodings must be matched first, since the general path would read their bytes
// as an exponent and digits.
Dec decode(const Bytes& b) {
  if (b.size() == 1 && b[0] == 0x80) return Dec{};
  if (b.size() == 1 && b[0] == 0x00) return parse("-inf");
  if (b.size() == 2 && b[0] == 0xFF && b[1] == 0x65) return parse("inf");
  const bool neg = (b[0] & 0x80) == 0;
  const int e = neg ? 0x3E - b[0] : b[0] - 0xC1;
  size_t end = b.size();
  if (neg && b.back() == 102) --end;
  std::string digits;
  for (size_t i = 1; i < end; ++i) {
    const int d = neg ? 101 - b[i] : b[i] - 1;
    if (d < 0 || d > 99) throw std::runtime_error("digit out of range");
    digits.push_back(static_cast<char>('0' + d / 10));
    digits.push_back(static_cast<char>('0' + d % 10));
  }
  // The exponent belongs to the first base-100 digit, so the last one sits (count - 1) lower. C2
  // 02 18 has e = 1 and digits 01 23, hence exponent 0 and the value 123.
  return make(neg, digits, 2 * (e - static_cast<int64_t>(end - 1) + 1));
}

int64_t exp100(const Dec& d) {
  const int64_t top = static_cast<int64_t>(d.digits.size()) - 1 + d.exp;  // decimal
  // Division rounding down, where plain / would round toward zero: 0.5 has top = -1 and must give
  // -1, as it is 50 x 100^-1.
  return top >= 0 ? top / 2 : -((1 - top) / 2);
}

Dec cut(const Dec& d, int64_t unit) {
  if (d.inf || d.is_zero()) return d;
  const int64_t u = 2 * unit;
  if (d.exp >= u) return d;
  const int64_t drop = u - d.exp;
  // The whole value lies below the unit, so nothing is left to keep.
  if (drop >= static_cast<int64_t>(d.digits.size())) return Dec{};
  return make(d.neg, d.digits.substr(0, d.digits.size() - static_cast<size_t>(drop)), u);
}

Dec round20(const Dec& d, int round_from) {
  if (d.inf || d.is_zero()) return d;
  int64_t e = exp100(d);
  // Tested before rounding, so a value just under the smallest exponent becomes zero even if
  // rounding would have lifted it.
  if (e < -65) return Dec{};
  // N: the first 21 base-100 digits as an integer in units of 100^(e-20).
  const Dec n = cut(d, e - 20);
  const std::string whole = scaled(n, 2 * (e - 20));
  std::string q = whole.size() > 2 ? whole.substr(0, whole.size() - 2) : "0";
  // The last two decimal digits are the 21st base-100 digit, so round_from is on a scale of 0..99:
  // with 50, a digit of 49 leaves the 20th alone.
  const int last = std::stoi(whole.size() >= 2 ? whole.substr(whole.size() - 2) : whole);
  if (last >= round_from) q = uadd(q, "1");
  Dec r = make(d.neg, q, 2 * (e - 19));
  // Checked after rounding because a carry through twenty digits of 99 raises the exponent by one.
  if (exp100(r) > 62) {
    Dec inf;
    inf.inf = d.neg ? -1 : 1;
    inf.neg = d.neg;
    return inf;
  }
  return r;
}

Bytes encode(const Dec& d) {
  if (d.inf > 0) return {0xFF, 0x65};
  if (d.inf < 0) return {0x00};
  if (d.is_zero()) return {0x80};
  const int64_t e = exp100(d);
  // Base-100 digits from 100^e down to the last nonzero one.
  int64_t low = d.exp >= 0 ? d.exp / 2 : -((1 - d.exp) / 2);
  const std::string s = scaled(d, 2 * low);
  std::string padded = s;
  // A leading zero may be missing from the first pair: 123 must be split as 01 23, not 12 3.
  if ((e - low + 1) * 2 > static_cast<int64_t>(padded.size()))
    padded = std::string(static_cast<size_t>((e - low + 1) * 2) - padded.size(), '0') + padded;
  std::vector<int> digits;
  for (size_t i = 0; i < padded.size(); i += 2)
    digits.push_back((padded[i] - '0') * 10 + (padded[i + 1] - '0'));
  while (digits.back() == 0) digits.pop_back();
  if (digits.size() > 20 || e > 62 || e < -65) throw std::runtime_error("not encodable");
  Bytes b;
  b.push_back(static_cast<unsigned char>(d.neg ? 0x3E - e : 0xC1 + e));
  for (int v : digits) b.push_back(static_cast<unsigned char>(d.neg ? 101 - v : v + 1));
  // The terminator is written only when fewer than 20 digits are present. -123 becomes 3D 64 4E
  // 66.
  if (d.neg && b.size() < 21) b.push_back(102);
  return b;
}

Dec round_places(const Dec& d, int64_t places, bool round) {
  if (d.inf || d.is_zero() || d.exp >= -places) return d;
  const int64_t drop = -places - d.exp;
  const int64_t len = static_cast<int64_t>(d.digits.size());
  // With drop equal to len the first digit still decides the rounding: 0.5 to 0 places gives 1,
  // while 0.05 ends here as zero.
  if (drop > len) return Dec{};
  std::string kept = d.digits.substr(0, static_cast<size_t>(len - drop));
  if (kept.empty()) kept = "0";
  if (round && d.digits[static_cast<size_t>(len - drop)] >= '5') kept = uadd(kept, "1");
  return make(d.neg, kept, -places);
}

// An infinity carries its sign in both inf and neg, so both flip; zero stays unsigned.
Dec negate(Dec a) {
  if (a.inf) a.inf = -a.inf;
  if (!a.is_zero()) a.neg = !a.neg;
  return a;
}

// For finite operands; inf is not read. With unlike signs the smaller magnitude is taken from the
// larger, as usub() requires, and the larger one gives the sign.
Dec add(const Dec& a, const Dec& b) {
  const int64_t e = std::min(a.exp, b.exp);
  const std::string x = scaled(a, e), y = scaled(b, e);
  if (a.neg == b.neg) return make(a.neg, uadd(x, y), e);
  if (cmp(x, y) >= 0) return make(a.neg, usub(x, y), e);
  return make(b.neg, usub(y, x), e);
}

Dec mul(const Dec& a, const Dec& b) {
  return make(a.neg != b.neg, umul(a.digits, b.digits), a.exp + b.exp);
}

Dec div(const Dec& a, const Dec& b, int digits) {
  // Enough scaling that the integer quotient has at least 'digits' digits.
  const int64_t shift = digits + static_cast<int64_t>(b.digits.size()) + 1;
  const std::string q = udiv(a.digits + std::string(static_cast<size_t>(shift), '0'), b.digits);
  Dec r = make(a.neg != b.neg, q, a.exp - b.exp - shift);
  // The scaling yields more digits than asked for, and the excess is cut while the exponent rises
  // to match: 1 / 3 to 5 digits has the quotient 3333333 at exponent -7, then 33333 at -5.
  if (static_cast<int>(r.digits.size()) > digits)
    r = make(r.neg, r.digits.substr(0, static_cast<size_t>(digits)),
             r.exp + static_cast<int64_t>(r.digits.size()) - digits);
  return r;
}

Dec sqrt(const Dec& a, int digits) {
  // M = digits x 10^shift with an even remaining exponent and 2 * digits + 2 digits or more.
  int64_t shift = 2 * digits + 2 - static_cast<int64_t>(a.digits.size());
  if (shift < 0) shift = 0;
  // The exponent is halved at the end, so it has to be even. The test is against 0 because an odd
  // negative value leaves -1. For 2 to 1 digit, shift goes from 3 to 4 and the root of 20000 is
  // 141, or 1.41.
  if ((a.exp - shift) % 2 != 0) ++shift;
  const std::string m = a.digits + std::string(static_cast<size_t>(shift), '0');
  // The integer root, one decimal digit at a time from the top.
  const size_t len = (m.size() + 1) / 2;
  std::string root(len, '0');
  for (size_t i = 0; i < len; ++i) {
    char lo = '0', hi = '9';  // the largest digit whose square stays within m
    while (lo < hi) {
      // Rounding the midpoint up keeps it above lo, so the search ends. Digits after i are still
      // 0, which makes each trial the least root with that prefix.
      const char mid = static_cast<char>(lo + (hi - lo + 1) / 2);
      root[i] = mid;
      if (cmp(umul(strip(root), strip(root)), m) <= 0)
        lo = mid;
      else
        hi = static_cast<char>(mid - 1);
    }
    root[i] = lo;
  }
  return make(false, root, (a.exp - shift) / 2);
}

std::string hex(const Bytes& b) {
  std::string s;
  // Exactly a space, two hex digits and the terminating NUL.
  char buf[4];
  for (unsigned char c : b) {
    std::snprintf(buf, sizeof buf, "%s%02X", s.empty() ? "" : " ", c);
    s += buf;
  }
  return s;
}

}  // namespace ref
