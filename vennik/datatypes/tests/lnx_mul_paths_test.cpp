// Each path of lnxmul (lnxmulpaths.h) against the implementation it replaced
// (lnx_reference.h), byte for byte, whichever of them lnxmul takes on this processor: the
// byte-vector path runs where the processor has it and is skipped elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "lnx.h"
#include "lnx_cases.h"
#include "lnx_reference.h"
#include "lnxcpu.h"
#include "lnxmulpaths.h"

namespace {

struct Path {
  const char* name;
  lnxcases::Binary multiply;
  bool (*runs_here)();
};

void PrintTo(const Path& path, std::ostream* os) { *os << path.name; }

bool always() { return true; }

class LnxMultiplyPath : public ::testing::TestWithParam<Path> {
 protected:
  void SetUp() override {
    if (!GetParam().runs_here()) GTEST_SKIP() << "this processor has no byte vectors";
  }
};

TEST_P(LnxMultiplyPath, MatchesTheKeptImplementation) {
  lnxcases::compare(GetParam().multiply, lnxref::mul, true, 13);
}

// Twenty-digit operands whose product lies next to a power of a hundred, where the carry
// out of the later digits decides whether the product's first digit stands in its leading
// position, and rounding may run through twenty 99s: b is 1 / a by the kept implementation
// with one of its later digits moved a little. Random operands seldom come this close.
TEST_P(LnxMultiplyPath, MatchesTheKeptImplementationNextToAPowerOfAHundred) {
  const lnxcases::Binary multiply = GetParam().multiply;
  lnxcases::Generator gen(16);
  const unsigned char one[] = {0xC1, 0x02};
  int failures = 0;
  for (int i = 0; i < 200000 && failures < 10; ++i) {
    const bool neg = gen.pick(0, 1) == 1;
    const int exp = gen.pick(0, 9) == 0 ? gen.pick(-65, 62) : gen.pick(-30, 30);
    unsigned char a[LNX_MAXLEN];
    a[0] = static_cast<unsigned char>(neg ? 0x3E - exp : 0xC1 + exp);
    for (int k = 1; k <= 20; ++k) {
      int d = gen.pick(0, 3) == 0 ? 99 : gen.pick(0, 99);
      if ((k == 1 || k == 20) && d == 0) d = 1;
      a[k] = static_cast<unsigned char>(neg ? 101 - d : d + 1);
    }
    unsigned char b[LNX_BUFLEN];
    uint32_t b_n = 0;
    lnxref::div(one, sizeof one, a, LNX_MAXLEN, b, &b_n);
    const bool b_neg = b[0] < 0x80;
    // 1 / a may be an infinity or zero, of one or two bytes.
    const int digits = static_cast<int>(b_n) - 1 - (b_neg && b_n < LNX_MAXLEN);
    if (digits > 6) {
      unsigned char& byte = b[gen.pick(6, digits)];
      const int lo = b_neg ? 2 : 1, hi = b_neg ? 101 : 100;
      byte = static_cast<unsigned char>(std::min(hi, std::max(lo, byte + gen.pick(-2, 2))));
    }
    for (const bool swap : {false, true}) {
      const unsigned char* x = swap ? b : a;
      const unsigned char* y = swap ? a : b;
      const uint32_t x_n = swap ? b_n : LNX_MAXLEN, y_n = swap ? LNX_MAXLEN : b_n;
      unsigned char want[LNX_BUFLEN], got[LNX_BUFLEN];
      uint32_t want_n = 0, got_n = 0;
      lnxref::mul(x, x_n, y, y_n, want, &want_n);
      multiply(x, x_n, y, y_n, got, &got_n);
      const std::string w = lnxcases::show(want, want_n), g = lnxcases::show(got, got_n);
      if (w != g) {
        ++failures;
        ADD_FAILURE() << lnxcases::show(x, x_n) << " with " << lnxcases::show(y, y_n)
                      << ": expected " << w << ", got " << g;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    , LnxMultiplyPath,
    ::testing::Values(Path{"Portable", lnx::multiply_portable, always},
                      Path{"ByteVectors", lnx::multiply_byte_vectors, lnx::byte_vectors}),
    [](const ::testing::TestParamInfo<Path>& info) { return info.param.name; });

}  // namespace
