// Started with KYT_PLATFORM_ID=0: the library attaches as Win32s, and its block and slot
// follow that platform's rules.
#include <gtest/gtest.h>

#include "sslglobal.h"

TEST(PlatformSetting, LibraryAttachesAsWin32s) {
  ASSERT_EQ(dwWin32OS, 0) << "run this test with KYT_PLATFORM_ID=0";
  sslthrblk* block = ssglobal();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(sslstdfile(1), block->out);
  int b = 0;
  block->hostb = &b;
  EXPECT_EQ(sslhostb(), &b);
  block->hostb = nullptr;
}
