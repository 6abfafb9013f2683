// An exact decimal reference for the number tests: values as a digit string and a power of
// ten, converted to and from number bytes by the format's own rules, with exact sums,
// products and quotients on decimal strings. It shares no code with the library.
#ifndef VENNIK_TESTS_DECIMAL_REF_H
#define VENNIK_TESTS_DECIMAL_REF_H

#include <cstdint>
#include <string>
#include <vector>

namespace ref {

using Bytes = std::vector<unsigned char>;

// digits (no leading zeros, "0" for zero) x 10^exp, or an infinity.
struct Dec {
  bool neg = false;
  std::string digits = "0";
  int64_t exp = 0;
  int inf = 0;  // +1 or -1 for an infinity

  bool is_zero() const { return inf == 0 && digits == "0"; }
};

// "-123.456", "1e-40", "inf", "-inf".
Dec parse(const std::string& text);
// Plain decimal text without exponent, "inf" and "-inf" for the infinities.
std::string str(const Dec& d);

// Reads number bytes by the format: exponent byte, base-100 digits, terminator.
Dec decode(const Bytes& bytes);
// Encodes a value of at most 20 base-100 digits in the exponent range (no rounding).
Bytes encode(const Dec& d);

// Rounds to 20 base-100 digits: digits after the 21st are cut, the 21st rounds the 20th up
// when at least round_from; beyond the exponent range is zero or an infinity.
Dec round20(const Dec& d, int round_from);
// Cuts to whole base-100 positions at or above 100^unit.
Dec cut(const Dec& d, int64_t unit);
// Base-100 exponent of the first digit of a nonzero value.
int64_t exp100(const Dec& d);

// Rounds half away from zero (or truncates) to that many decimal places.
Dec round_places(const Dec& d, int64_t places, bool round);

Dec add(const Dec& a, const Dec& b);
Dec negate(Dec a);
Dec mul(const Dec& a, const Dec& b);
// The square root of a positive value cut toward zero after at least 'digits' significant
// decimal digits.
Dec sqrt(const Dec& a, int digits);
// The quotient cut toward zero after the given number of significant decimal digits.
Dec div(const Dec& a, const Dec& b, int digits);

std::string hex(const Bytes& b);

}  // namespace ref

#endif
