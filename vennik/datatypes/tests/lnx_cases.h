// Random operands for comparing the number routines with the implementation they replaced
// (lnx_reference.h), byte for byte: normalised numbers over the whole exponent range with runs
// of 0 and 99 digits, operands close in exponent, zeros and infinities, numbers that lnxchk
// accepts without being normalised, malformed bytes, both length forms, integer operands and
// results written over an operand.
#ifndef VENNIK_TESTS_LNX_CASES_H
#define VENNIK_TESTS_LNX_CASES_H

#include <cstdint>
#include <random>
#include <string>

#include "lnx.h"

namespace lnxcases {

// The passing convention of the binary routines of lnx.h.
using Binary = void (*)(const unsigned char*, uint32_t, const unsigned char*, uint32_t,
                        unsigned char*, uint32_t*);

// An operand buffer: the number behind a length byte in bytes[0], read with length 0, or
// the number from bytes[1] with its own length; null for an integer operand.
struct Operand {
  unsigned char bytes[LNX_BUFLEN + 1] = {};
  uint32_t len = 0;
  bool integer = false;
  int32_t value = 0;

  const unsigned char* ptr() const { return integer ? nullptr : len == 0 ? bytes : bytes + 1; }
  uint32_t length() const { return integer ? static_cast<uint32_t>(value) : len; }
};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Exponents near near_exp most of the time, so that the digits of two operands overlap;
  // integer operands now and then where the routine takes them.
  Operand next(int near_exp, bool integers);
  int exponent() { return pick(-65, 62); }

 private:
  std::mt19937 rng_;
};

std::string show(const unsigned char* p, uint32_t n);
std::string show(const Operand& o);

// A million cases of fast against reference, each failure (up to ten) a test failure: the
// reference runs into a length word, fast into a fresh buffer (by length word or length
// byte) or, now and then, over the left operand in its form.
void compare(Binary fast, Binary reference, bool integers, uint32_t seed);

}  // namespace lnxcases

#endif
