#include "number_bytes.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tvx::client {
namespace {

constexpr int kMaxDigits = 20;     // base-100 digits
constexpr int kMinExponent = -65;  // of the first base-100 digit
constexpr int kMaxExponent = 62;

}  // namespace

std::optional<std::string> NumberBytes(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The significant digits, without the point, as far as they can count: 21 base-100 digits
  // (the last one rounds) with room for an aligning zero in front and one behind. `point`
  // digits stand before the point. No allocation: every fetched NUMBER comes here.
  constexpr size_t kKept = 2 * (kMaxDigits + 1) + 1;
  std::array<int, kKept + 2> digits;
  size_t ndigits = 0;
  long point = 0, leading = 0;
  bool seen_point = false, seen_digit = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      seen_digit = true;
      if (!seen_point) ++point;
      if (ndigits == 0 && c == '0') {
        ++leading;
      } else if (ndigits < kKept) {
        digits[ndigits++] = c - '0';
      }
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (!seen_digit) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'E' && text[i] != 'e') return std::nullopt;
    std::string_view exponent = text.substr(i + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    long value = 0;
    auto [end, error] =
        std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
    if (exponent.empty() || error != std::errc() || end != exponent.data() + exponent.size() ||
        value > 100000 || value < -100000) {
      return std::nullopt;
    }
    point += value;
  }
  // Value = 0.digits x 10^point with a nonzero first digit.
  if (ndigits == 0) return std::string(1, '\x80');
  point -= leading;
  if (point % 2 != 0) {
    std::copy_backward(digits.begin(), digits.begin() + ndigits, digits.begin() + ndigits + 1);
    digits[0] = 0;
    ++ndigits;
    ++point;
  }
  if (ndigits % 2 != 0) digits[ndigits++] = 0;
  std::array<int, kMaxDigits + 1> pairs;
  size_t count = 0;
  for (size_t k = 0; k < ndigits && count < pairs.size(); k += 2) {
    pairs[count++] = digits[k] * 10 + digits[k + 1];
  }
  long exponent = point / 2 - 1;
  if (count > static_cast<size_t>(kMaxDigits)) {
    bool up = pairs[kMaxDigits] >= 50;
    count = kMaxDigits;
    for (size_t k = count; up && k-- > 0;) {
      up = ++pairs[k] == 100;
      if (up) pairs[k] = 0;
    }
    if (up) {
      // 99...9 rounded up: one digit 1, the rest zeros, one place higher.
      std::copy_backward(pairs.begin(), pairs.begin() + count - 1, pairs.begin() + count);
      pairs[0] = 1;
      ++exponent;
    }
  }
  while (count > 0 && pairs[count - 1] == 0) --count;
  if (exponent < kMinExponent) return std::string(1, '\x80');
  std::string bytes;
  if (exponent > kMaxExponent) {
    if (negative) return std::string(1, '\x00');
    return std::string("\xFF\x65", 2);
  }
  if (negative) {
    bytes += static_cast<char>(0x3E - exponent);
    for (size_t k = 0; k < count; ++k) bytes += static_cast<char>(101 - pairs[k]);
    if (bytes.size() < 21) bytes += static_cast<char>(102);
  } else {
    bytes += static_cast<char>(0xC1 + exponent);
    for (size_t k = 0; k < count; ++k) bytes += static_cast<char>(pairs[k] + 1);
  }
  return bytes;
}

}  // namespace tvx::client
