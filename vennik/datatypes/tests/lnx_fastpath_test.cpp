// The fast addition, subtraction and division against the implementation they replaced
// (lnx_reference.h), a million random cases (lnx_cases.h) per operation and path, byte for
// byte; the multiplication's paths are compared in lnx_mul_paths_test.cpp.
#include <gtest/gtest.h>

#include "lnx.h"
#include "lnx_cases.h"
#include "lnx_reference.h"
#include "lnxcpu.h"
#include "lnxsum.h"

namespace {

using lnxcases::compare;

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

TEST(LnxFastPaths, DivideMatchesTheKeptImplementation) { compare(lnxdiv, lnxref::div, true, 14); }

}  // namespace
