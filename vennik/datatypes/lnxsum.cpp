// The portable addition and subtraction on the stored digit bytes. Both operands are aligned on
// the larger exponent and cut to 21 digit positions from it; the 21st digit of the result
// rounds half away from zero, and a carry beyond exponent 62 gives the infinity of the
// result's sign. The digit bytes are read in place, eight to a machine word, and the larger
// magnitude fixes the result's sign before they are combined, in one pass with their carries;
// the result's bytes are written from the words. No digit array is unpacked or packed.
#include <algorithm>
#include <utility>

#include "lnxlanes.h"
#include "lnxsum.h"

namespace {

using namespace lnx::lanes;

constexpr int kPositions = 21;  // positions of the sum after its carry position

// Zeros, infinities and operands that are not normalised or hold bytes outside their sign's
// range.
void add_general(lnx::Bytes a_bytes, lnx::Bytes b_bytes, bool subtract, unsigned char* res,
                 uint32_t* reslen) {
  const Operand a = read(a_bytes);
  Operand b = read(b_bytes);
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

// Two nonzero finite operands read straight into lanes, with no branch on their signs or on
// how far apart their exponents are: a difference is the sum with the nines' complement of
// the smaller magnitude plus one, its carry out of the lanes dropped.
void sum(const unsigned char* a_num, uint32_t alen, const unsigned char* b_num, uint32_t blen,
         bool subtract, unsigned char* res, uint32_t* reslen) {
  const lnx::Bytes a_bytes = lnx::input(a_num, alen), b_bytes = lnx::input(b_num, blen);
  Direct a, b;
  if (!read_direct<1>(a_bytes, a) || !read_direct<1>(b_bytes, b)) [[unlikely]]
    return add_general(a_bytes, b_bytes, subtract, res, reslen);
  b.neg ^= subtract;
  const bool b_big = b.exp > a.exp;
  const Lanes& big = b_big ? b.d : a.d;
  const int top = b_big ? b.exp : a.exp;
  // Aligned on the larger exponent, the smaller operand cut after 21 positions (22 and 23
  // dropped); one 21 or more positions below contributes nothing.
  const int shift = b_big ? b.exp - a.exp : a.exp - b.exp;
  Lanes small = shift_later(b_big ? a.d : b.d, std::min(shift, kLanes));
  small.w2 &= ~uint64_t{0xFFFF};
  const bool same = a.neg == b.neg;
  // With the first digits in the same position the smaller magnitude may come first.
  bool swap = false;
  if (shift == 0 && !same) swap = less(big, small);
  const Lanes& x = swap ? small : big;
  const Lanes& y = swap ? big : small;
  const bool neg = (swap != b_big) ? b.neg : a.neg;
  // 99 - w of each digit is ~w + 99 ... 99 + 1 as a whole word.
  const uint64_t flip = static_cast<uint64_t>(same) - 1, complement = flip & (99 * kOnes + 1);
  unsigned long long carry = !same;
  const uint64_t w2 = sum_word(x.w2, (y.w2 ^ flip) + complement, carry);
  const uint64_t w1 = sum_word(x.w1, (y.w1 ^ flip) + complement, carry);
  const uint64_t w0 = sum_word(x.w0, (y.w0 ^ flip) + complement, carry);
  put_digits(Lanes{w0, w1, w2}, neg, top, 50, res, reslen);
}

}  // namespace

void lnx::add_portable(const unsigned char* a, uint32_t alen, const unsigned char* b,
                       uint32_t blen, unsigned char* res, uint32_t* reslen) {
  sum(a, alen, b, blen, false, res, reslen);
}

void lnx::subtract_portable(const unsigned char* a, uint32_t alen, const unsigned char* b,
                            uint32_t blen, unsigned char* res, uint32_t* reslen) {
  sum(a, alen, b, blen, true, res, reslen);
}
