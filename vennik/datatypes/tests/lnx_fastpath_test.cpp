// The fast addition, subtraction and division against the implementation they replaced
// (lnx_reference.h), a million random cases (lnx_cases.h) per operation and path, byte for
// byte; the multiplication's paths are compared in lnx_mul_paths_test.cpp.
#include <gtest/gtest.h>

#include "lnx.h"
#include "lnx_cases.h"
#include "lnx_reference.h"
#include "lnx_test_util.h"
#include "lnxcpu.h"
#include "lnxsum.h"

namespace {

using lnxcases::compare;
using lnxtest::Binary;
using lnxtest::Bytes;

TEST(LnxFastPaths, AddMatchesTheKeptImplementation) {
  compare(lnxadd, lnxref::add, false, 11);
}

TEST(LnxFastPaths, SubtractMatchesTheKeptImplementation) {
  compare(lnxsub, lnxref::sub, false, 12);
}

// lnxadd and lnxsub take one of two paths by the processor; each must match on its own.
TEST(LnxFastPaths, PortableSumsMatchTheKeptImplementation) {
  compare(lnx::add_portable, lnxref::add, false, 21);
  compare(lnx::subtract_portable, lnxref::sub, false, 22);
}

TEST(LnxFastPaths, ByteVectorSumsMatchTheKeptImplementation) {
  if (!lnx::byte_vectors()) GTEST_SKIP() << "this processor has no byte-vector path";
  compare(lnx::add_byte_vectors, lnxref::add, false, 23);
  compare(lnx::subtract_byte_vectors, lnxref::sub, false, 24);
}

// The processor check asks the processor itself, as the loader needs; it must agree with the
// compiler's own view of the same instruction sets and of the system's support for them.
TEST(LnxFastPaths, ProcessorCheckAgreesWithTheCompilersView) {
  __builtin_cpu_init();
  const bool compiler_view =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vnni") &&
      __builtin_cpu_supports("avx512ifma") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2");
  EXPECT_EQ(lnx::byte_vectors(), compiler_view);
}

TEST(LnxFastPaths, DivideMatchesTheKeptImplementation) { compare(lnxdiv, lnxref::div, true, 14); }

// An explicit length beyond 21 reads as 21, however large (the fast paths keep their masks to
// 255). The operands fill buffers of exactly 21 bytes, so that a read beyond them shows.
TEST(LnxFastPaths, LengthsBeyondTwentyOneReadAsTwentyOne) {
  const Bytes a = lnxtest::num("1234567890123456789012345678901234567891");
  const Bytes b = lnxtest::num("-98765432109876543210.98765432109876543211");
  ASSERT_EQ(a.size(), 21u);
  ASSERT_EQ(b.size(), 21u);
  const Binary operations[] = {lnxadd, lnxsub, lnxmul, lnxdiv};
  for (Binary op : operations) {
    const Bytes want = lnxtest::call(op, a, b);
    for (uint32_t len : {22u, 255u, 256u, 260u, 277u, 0xFFFFFFFFu}) {
      unsigned char res[LNX_BUFLEN];
      uint32_t n = 0;
      op(a.data(), len, b.data(), len, res, &n);
      EXPECT_EQ(lnxtest::hex(lnxtest::from(res, n)), lnxtest::hex(want)) << "length " << len;
    }
  }
}

}  // namespace
