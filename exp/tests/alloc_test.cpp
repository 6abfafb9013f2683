// The allocation wrappers when there is no memory. This binary lets the allocator return
// null instead of stopping the process, so an impossible size shows the failure path.
#include "exualc.h"
#include "exuenv.h"
#include "exuerr.h"
#include "morvo.h"

#include <gtest/gtest.h>

#include <cstddef>

extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

constexpr std::size_t kImpossible = std::size_t{1} << 50;

TEST(Alloc, ExualcGivesABlockOrReportsTwentyWithTheSize) {
  exuenv = exuenvd{};
  void* block = exualc(64);
  ASSERT_NE(block, nullptr);
  morvo_free(block, __FILE__, __LINE__);
  EXPECT_EQ(exuenv.error, 0);

  try {
    exualc(kImpossible);
    FAIL() << "no report";
  } catch (const exuunwind& u) {
    EXPECT_EQ(u.mno, EXU_NOMEMORY);
  }
  EXPECT_EQ(exuenv.error, EXU_NOMEMORY);
}

TEST(Alloc, ExumlcFailsSilently) {
  exuenv = exuenvd{};
  EXPECT_EQ(exumlc(kImpossible), nullptr);
  EXPECT_EQ(exuenv.error, 0);
}

}  // namespace
