// What the older number modules share: operands in either passing form, the unpacked
// digits, and packing digits into a number.
#ifndef TOLMIC_OARINT_H
#define TOLMIC_OARINT_H

#include <cstdint>
#include <string>

#include "lnx.h"

namespace oar {

constexpr int kDigits = LNX_MAXLEN - 1;  // digits a number keeps
constexpr int kQuotientDigits = 23;      // quotient digits formed before packing
constexpr int kTopWorkExponent = 127;    // work exponent e + 65 of the largest numbers

// An operand: the number itself, or the number standing for the integer in len.
struct Operand {
  unsigned char bytes[LNX_BUFLEN];
  const unsigned char* num;
  uint32_t len;
  Operand(const unsigned char* n, uint32_t l) : num(n), len(l) {
    if (num == nullptr) {
      const int32_t value = static_cast<int32_t>(l);
      lnxmin(&value, 4, 1, bytes, &len);
      num = bytes;
    }
  }
};

// Unpacked magnitude: digits 0..99, their count, the work exponent and the sign.
struct Unpacked {
  unsigned char d[LNX_BUFLEN] = {};
  int count = 0;
  int workexp = 0;
  bool positive = true;
  explicit Unpacked(const Operand& x) {
    positive = lnxqgnm(x.num, x.len, d, &count, &workexp) != 0;
  }
  bool zero() const { return count == 0; }
  bool infinite() const { return count == 1 && d[0] == 100; }
};

// A nonzero finite number as decimal digits (no leading or trailing zero) and the power of
// ten of the first one.
struct Decimal {
  std::string digits;
  int exp10 = 0;
  bool positive = true;
};
Decimal decimal_of(const Unpacked& u);  // REQUIRES: u is neither zero nor an infinity
// Keeps the first `keep` digits, rounding half up on the next; fewer than one kept leaves
// no digit unless the rounding carries into a new first one.
void round_digits(Decimal* d, int keep);

void put_zero(unsigned char* res, uint32_t* reslen);
void put_infinity(bool positive, unsigned char* res, uint32_t* reslen);
// Packs digits (any count, leading zeros allowed) whose first digit has work exponent
// workexp: leading zeros lower the exponent, the first 21 digits go to VENNIK's packer.
void pack(const int* digits, int count, int64_t workexp, bool positive, unsigned char* res,
          uint32_t* reslen);

}  // namespace oar

#endif
