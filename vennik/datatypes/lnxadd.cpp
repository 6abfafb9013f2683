// Addition and subtraction on the stored digit bytes. Both operands are aligned on the larger
// exponent and cut to 21 digit positions from it; the 21st digit of the result rounds half
// away from zero, and a carry beyond exponent 62 gives the infinity of the result's sign.
// The digit bytes are read in place, eight to a machine word, and the larger magnitude fixes
// the result's sign before they are combined, in one pass with their carries; the result's
// bytes are written from the words. No digit array is unpacked or packed.
#include <utility>

#include "lnx.h"
#include "lnxlanes.h"

namespace {

using namespace lnx::lanes;

constexpr int kPositions = 21;  // positions of the sum after its carry position

void add(const unsigned char* a_num, uint32_t alen, const unsigned char* b_num, uint32_t blen,
         bool subtract, unsigned char* res, uint32_t* reslen) {
  const Operand a = read(lnx::input(a_num, alen));
  Operand b = read(lnx::input(b_num, blen));
  b.neg ^= subtract;
  if (a.inf) return put_special(true, a.neg, res, reslen);
  if (b.inf) return put_special(true, b.neg, res, reslen);
  if (a.count == 0 && b.count == 0) return put_special(false, false, res, reslen);
  // A zero operand contributes nothing: the other one is written normalised.
  const bool a_big = b.count == 0 || (a.count != 0 && a.exp >= b.exp);
  const Operand& big = a_big ? a : b;
  const Operand& small = a_big ? b : a;
  // Aligned on the larger exponent, the smaller operand cut after 21 positions.
  const int shift = big.exp - small.exp;
  const int stop = small.count < kPositions - shift ? small.count : kPositions - shift;
  Lanes x = load(big, 1, big.count);
  Lanes y = load(small, 1 + shift, stop > 0 ? stop : 0);
  if (big.neg == small.neg || small.count == 0)
    return put_digits(sum(x, y), big.neg, big.exp, 50, res, reslen);
  // The larger magnitude fixes the sign before the digits are combined.
  bool neg = big.neg;
  if (shift == 0 && less(x, y)) {
    std::swap(x, y);
    neg = small.neg;
  }
  put_digits(difference(x, y), neg, big.exp, 50, res, reslen);
}

}  // namespace

extern "C" {

void lnxadd(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) {
  add(a, alen, b, blen, false, res, reslen);
}

void lnxsub(const unsigned char* a, uint32_t alen, const unsigned char* b, uint32_t blen,
            unsigned char* res, uint32_t* reslen) {
  add(a, alen, b, blen, true, res, reslen);
}

}  // extern "C"
