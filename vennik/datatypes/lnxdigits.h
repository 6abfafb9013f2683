// Private to the number routines: a number unpacked into plain digits, and the two ends of
// every routine (reading an input in the passing convention, writing a result). Reading
// clamps the length to 1..21 and each digit to 0..99, so a malformed number can neither
// lead a routine outside its bytes nor into a digit loop that does not end.
#ifndef VENNIK_LNXDIGITS_H
#define VENNIK_LNXDIGITS_H

#include <cstdint>

namespace lnx {

constexpr int kMinExp = -65;
constexpr int kMaxExp = 62;
constexpr int kMaxDigits = 20;
constexpr uint32_t kMaxLen = 21;

// A number as sign, exponent and base-100 digits with no leading or trailing zero digit.
// Zero has no digits and exponent -65, an infinity no digits and exponent 62.
struct Digits {
  bool neg = false;
  int exp = kMinExp;
  int count = 0;
  int d[kMaxDigits];  // the first count are set

  bool zero() const { return count == 0 && exp != kMaxExp; }
  bool inf() const { return count == 0 && exp == kMaxExp; }
};

// The bytes of an input number after the passing convention: n is 0..21 (0 for a length
// byte of 0, read as zero).
struct Bytes {
  const unsigned char* p;
  uint32_t n;
};
inline Bytes input(const unsigned char* num, uint32_t len) {
  if (len == 0) {
    const uint32_t n = num[0];
    return {num + 1, n > kMaxLen ? kMaxLen : n};
  }
  return {num, len > kMaxLen ? kMaxLen : len};
}

// Unpacks an input (a null num means the integer in len, where the caller allows it).
Digits unpack(const unsigned char* num, uint32_t len);
Digits unpack(Bytes b);
Digits from_int(int32_t value);
Digits from_magnitude(bool neg, uint32_t magnitude);

// Encodes into out (21 bytes) and returns the length. REQUIRES: d normalised, exponent in
// range for finite numbers.
uint32_t encode(const Digits& d, unsigned char* out);
// Writes n bytes as a result in the passing convention.
void put(const unsigned char* bytes, uint32_t n, unsigned char* res, uint32_t* reslen);
void put(const Digits& d, unsigned char* res, uint32_t* reslen);

Digits zero();
Digits infinity(bool neg);

// Rounds and packs a digit sequence of any length (each 0..99) whose first cell has
// exponent exp: leading zeros lower the exponent, the 21st digit rounds the 20th up when it
// is at least round_from (51 for products and quotients, 50 for sums), a carry out of the
// front raises the exponent, beyond 62 is the infinity of the sign, below -65 is zero.
Digits pack(bool neg, int64_t exp, const int* cells, int n, int round_from);

// Decimal digit counts used by rounding: places after the point, significant digits and
// integer digits of a finite number.
int64_t places_held(const Digits& d);
int64_t significant(const Digits& d);
int64_t integer_digits(const Digits& d);

// Rounds (or truncates) to places decimal places; the common core of lnxrou and lnxtru.
Digits round_places(const Digits& x, int64_t places, bool round);

}  // namespace lnx

#endif
