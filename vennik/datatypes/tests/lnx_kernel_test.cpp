// The kernel: the cell and byte work forms with their packers, unpacking for floats, and
// the operations with a native integer.
#include <gtest/gtest.h>

#include <vector>

#include "lnx_test_util.h"

using namespace lnxtest;

namespace {

// Holds the result of one lnxqosb call by value: begin and end point into an array local to
// unpack_cells, so the digits must be copied before it returns.
struct Cells {
  int sign;
  int exp;
  std::vector<int> digits;
};

Cells unpack_cells(const unsigned char* num, uint32_t len) {
  int cells[LNX_CELLS];
  int exp = 0;
  int *begin = nullptr, *end = nullptr;
  const int sign = lnxqosb(num, len, cells, &exp, &begin, &end);
  // The digits start at cell 1, so cell 0 lies in front of the returned range.
  EXPECT_EQ(begin, cells + 1);
  return {sign, exp, std::vector<int>(begin, end)};
}

TEST(LnxKernel, UnpackToCells) {
  // A null number pointer makes the length argument the integer itself. 12345 is 1*100^2 + 23*100
  // + 45, so the first cell has exponent 2; sign 0 means negative.
  const Cells n = unpack_cells(nullptr, static_cast<uint32_t>(-12345));
  EXPECT_EQ(n.sign, 0);
  EXPECT_EQ(n.exp, 2);
  EXPECT_EQ(n.digits, (std::vector<int>{1, 23, 45}));
  const Cells hundred = unpack_cells(nullptr, 100);
  EXPECT_EQ(hundred.digits, (std::vector<int>{1, 0}));  // an integer keeps trailing zeros
  const Cells z = unpack_cells(nullptr, 0);
  EXPECT_TRUE(z.digits.empty());
  // Exponents follow the leading byte less 193: zero's byte 0x80 gives 128 - 193 = -65, and
  // infinity's 0xFF below gives 62.
  EXPECT_EQ(z.exp, -65);
  const Bytes x = num("-0.0123");
  const Cells neg = unpack_cells(x.data(), static_cast<uint32_t>(x.size()));
  EXPECT_EQ(neg.sign, 0);
  EXPECT_EQ(neg.exp, -1);
  EXPECT_EQ(neg.digits, (std::vector<int>{1, 23}));
  const Bytes inf = {0xFF, 0x65};
  const Cells pinf = unpack_cells(inf.data(), 2);
  EXPECT_TRUE(pinf.digits.empty());
  EXPECT_EQ(pinf.exp, 62);
}

// The cells run from the most significant down, and exp is the power of 100 of the first one, even
// when that cell is 0.
Bytes pack_cells(int sign, int exp, const std::vector<int>& cells) {
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  lnxqsbo(res, &n, sign, exp, cells.data(), cells.data() + cells.size());
  return from(res, n);
}

TEST(LnxKernel, PackCellsRoundsFrom51) {
  // Twenty digits are kept and the 21st cell only decides the rounding. The 20th stands at
  // 100^-19, so a round-up adds 1 in the 38th decimal.
  std::vector<int> cells(21, 0);
  cells[0] = 1;
  cells[20] = 50;
  EXPECT_EQ(dec(pack_cells(1, 0, cells)), "1");  // exactly 50 is cut
  cells[20] = 51;
  EXPECT_EQ(dec(pack_cells(1, 0, cells)), "1.00000000000000000000000000000000000001");
  // Each leading zero cell that is dropped lowers the exponent by one: 3 becomes 1, and 12*100 +
  // 34 is 1234.
  std::vector<int> leading_zero = {0, 0, 12, 34};
  EXPECT_EQ(dec(pack_cells(0, 3, leading_zero)), "-1234");
  // The carry runs through all twenty 99s and leaves a single 1 one exponent higher. From 62 there
  // is no higher exponent, so the result is an infinity of the given sign.
  std::vector<int> nines(20, 99);
  nines.push_back(51);
  EXPECT_EQ(dec(pack_cells(1, 5, nines)), "1000000000000");  // 100^6
  EXPECT_EQ(hex(pack_cells(1, 62, nines)), "FF 65");
  EXPECT_EQ(hex(pack_cells(0, 62, nines)), "00");
  EXPECT_EQ(hex(pack_cells(1, -66, {0, 5})), "80");  // below the range after the zero cell
}

// Byte 0 of the work form is the exponent plus 65 and the digits follow plain, so 65 means units.
// The array is zeroed first, which makes digits not given count as 0.
Bytes pack_work(std::vector<unsigned char> digits, int workexp, bool neg) {
  unsigned char work[LNX_BUFLEN] = {};
  work[0] = static_cast<unsigned char>(workexp);
  for (size_t i = 0; i < digits.size(); ++i) work[1 + i] = digits[i];
  unsigned char res[LNX_BUFLEN];
  uint32_t n = 0;
  lnxqprs(work, res, &n, neg);
  return from(res, n);
}

TEST(LnxKernel, ByteWorkFormNormalisesAndRoundsFrom50) {
  // A leading digit of 100 stands for overflow, whatever follows it: the exponent byte is set to
  // 127, which is 62 + 65, and the 3 is dropped.
  unsigned char overflow[LNX_BUFLEN] = {70, 100, 3};
  EXPECT_EQ(lnxqnrm(overflow, 3), 2);
  EXPECT_EQ(overflow[0], 127);
  EXPECT_EQ(hex(pack_work({100}, 70, false)), "FF 65");
  EXPECT_EQ(hex(pack_work({100}, 70, true)), "00");
  EXPECT_EQ(hex(pack_work({0, 0, 5, 0}, 67, false)), hex(num("5")));
  EXPECT_EQ(hex(pack_work({}, 67, true)), "80");
  EXPECT_EQ(hex(pack_work({0, 5}, 0, false)), "80");  // exponent falls below the range
  // The same 21-digit layout as in the cell test, but here 50 already rounds up where cells need
  // 51. The two packers are not interchangeable at this boundary.
  std::vector<unsigned char> d(21, 0);
  d[0] = 1;
  d[20] = 50;
  EXPECT_EQ(dec(pack_work(d, 65, false)), "1.00000000000000000000000000000000000001");
  std::vector<unsigned char> nines(21, 99);
  EXPECT_EQ(dec(pack_work(nines, 65, true)), "-100");
  EXPECT_EQ(hex(pack_work(nines, 127, false)), "FF 65");
}

TEST(LnxKernel, DigitsForFloats) {
  unsigned char digits[20];
  int count = 0, workexp = 0;
  const Bytes x = num("-1234.5");
  // The return value is the sign, 0 for negative. 1234.5 has the digits 12, 34, 50 and exponent 1,
  // hence 1 + 65 = 66.
  EXPECT_EQ(lnxqgnm(x.data(), static_cast<uint32_t>(x.size()), digits, &count, &workexp), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(workexp, 66);
  EXPECT_EQ(digits[0], 12);
  EXPECT_EQ(digits[2], 50);
  const Bytes inf = {0xFF, 0x65};
  EXPECT_EQ(lnxqgnm(inf.data(), 2, digits, &count, &workexp), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(digits[0], 100);
  EXPECT_EQ(lnxqgnm(nullptr, 0, digits, &count, &workexp), 1);
  EXPECT_EQ(count, 0);
}

TEST(LnxKernel, CopyAndAddOrSubtract) {
  const Bytes x = num("-42.5");
  unsigned char res[LNX_BUFLEN];
  // With a null length pointer the result's length goes into res[0] and its bytes start at res[1].
  lnxqcop(x.data(), static_cast<uint32_t>(x.size()), res, nullptr);
  EXPECT_EQ(dec(from(res + 1, res[0])), "-42.5");
  uint32_t n = 0;
  // The last argument selects the operation: 0 adds and 1 subtracts the second number. Length 0
  // says that lnxqten starts with its own length byte.
  lnxqaos(x.data(), static_cast<uint32_t>(x.size()), lnxqten, 0, res, &n, 0);
  EXPECT_EQ(dec(from(res, n)), "-32.5");
  lnxqaos(x.data(), static_cast<uint32_t>(x.size()), lnxqten, 0, res, &n, 1);
  EXPECT_EQ(dec(from(res, n)), "-52.5");
}

using IntOp = void (*)(const unsigned char*, uint32_t, int32_t, unsigned char*, uint32_t*);

// Subtraction, division and remainder would expose swapped operands. INT32_MIN is included because
// its magnitude does not fit an int32_t, and -7 mod 3 shows that the remainder takes the sign of
// the left operand.
TEST(LnxKernel, IntegerOperandIsTheRightOperand) {
  struct Case {
    IntOp op;
    const char* x;
    int32_t v;
    const char* want;
  } cases[] = {
      {lnxqIAdd, "1.5", 2, "3.5"},
      {lnxqISub, "1.5", 2, "-0.5"},
      {lnxqIMul, "1.5", INT32_MIN, "-3221225472"},
      {lnxqIDiv, "1", 4, "0.25"},
      {lnxqIMod, "-7", 3, "-1"},
  };
  for (const auto& c : cases) {
    const Bytes x = num(c.x);
    unsigned char res[LNX_BUFLEN];
    uint32_t n = 0;
    c.op(x.data(), static_cast<uint32_t>(x.size()), c.v, res, &n);
    EXPECT_EQ(dec(from(res, n)), c.want) << c.x << " with " << c.v;
  }
}

}  // namespace
