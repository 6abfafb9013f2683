// Small OS services and page allocation.
#include "slcsvc.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "env_fixture.h"
#include "lpmiface.h"
#include "sslglobal.h"
#include "sslpage.h"

namespace {

// Stands in for the memory service's reporter, which page allocation calls when given an
// instance.
struct Report {
  // The first argument as received. The last test expects the owner stored in the memory instance
  // here, not the instance itself.
  void* ctx;
  int32_t number;
  uint32_t flags;
  int calls;
} last_report{};

}  // namespace

// Needs C linkage and this exact name for the page allocator's call to reach it. The old call
// count is read before the record is overwritten, so calls goes on counting until a test resets
// the record.
extern "C" int lmmerr(void* ctx, int32_t number, uint32_t flags, ...) {
  last_report = {ctx, number, flags, last_report.calls + 1};
  return 0;
}

namespace {

class ServiceTest : public ServicesFixture {};

TEST_F(ServiceTest, SwapExchangesBytesAndReturnsTheFirst) {
  char a[] = "abcdef";
  char b[] = "UVWXYZ";
  EXPECT_EQ(slcswap(a, b, 4), a);
  EXPECT_STREQ(a, "UVWXef");
  EXPECT_STREQ(b, "abcdYZ");
  EXPECT_EQ(slcswap(a, b, 0), a);
  EXPECT_STREQ(a, "UVWXef");
  // Swapping a buffer with itself must keep its contents; an exchange done by XOR in place would
  // turn them to zero.
  EXPECT_EQ(slcswap(a, a, 6), a);
  EXPECT_STREQ(a, "UVWXef");
}

// The callback receives only a number and the block, so its results leave through these globals.
// The pointer must be set before smxaacb is called.
std::vector<unsigned char>* seen = nullptr;
uint32_t seen_x = 0;
// Copies the block out because the test looks at it after the call has returned. The 5000 here
// must match the size asked for, or the copy would run past the block.
void record_block(uint32_t x, void* block) {
  seen_x = x;
  auto* bytes = static_cast<unsigned char*>(block);
  seen->assign(bytes, bytes + 5000);
  bytes[4999] = 1;  // the whole block is writable
}

TEST_F(ServiceTest, CallWithATemporaryBlock) {
  std::vector<unsigned char> bytes;
  seen = &bytes;
  // The result is null here and also in the refused case below, so only seen_x tells whether the
  // callback ran.
  EXPECT_EQ(smxaacb(record_block, 42, 5000), nullptr);
  EXPECT_EQ(seen_x, 42u);
  EXPECT_EQ(bytes, std::vector<unsigned char>(5000, 0));
  seen_x = 0;
  EXPECT_EQ(smxaacb(record_block, 7, SIZE_MAX), nullptr);
  EXPECT_EQ(seen_x, 0u) << "no block, no call";
}

TEST_F(ServiceTest, ExitEndsTheThreadOnNt) {
  pthread_t thread;
  // Static, because a lambda that captures would not convert to the function pointer
  // pthread_create takes.
  static bool after = false;
  ASSERT_EQ(pthread_create(&thread, nullptr,
                           [](void*) -> void* {
                             slcexit(7);
                             after = true;
                             return nullptr;
                           },
                           nullptr),
            0);
  // The exit code arrives as the thread's result pointer, so it is compared as an integer.
  void* result = nullptr;
  pthread_join(thread, &result);
  EXPECT_EQ(reinterpret_cast<intptr_t>(result), 7);
  EXPECT_FALSE(after);
}

TEST_F(ServiceTest, ExitEndsTheProcessOnWin32s) {
  // This style starts the test binary afresh for the child instead of only forking. The platform
  // is switched inside the statement, so the change stays in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dwWin32OS = SSL_WIN32S;
        slcexit(3);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(ServiceTest, SleepClearsTheCode) {
  sloserr err{5, 6, 7};
  slcsleep(&err, 0);
  EXPECT_EQ(err.code, 0u);
  slcsleep(nullptr, 0);  // no error record to clear: a write through it would crash the test
}

TEST_F(ServiceTest, CurrentDateFixedOrFromTheClock) {
  ldxctx ctx{};
  ctx.fixed = ldxdate{1995, 10, 9, 13, 14, 15, 0x5A};
  ldxdate date{};
  uint32_t ms = 999;
  sldxgd(&ctx, &date, &ms);
  EXPECT_EQ(std::memcmp(&date, &ctx.fixed, sizeof date), 0) << "all 8 bytes, spare included";
  EXPECT_EQ(ms, 0u);

  // A year of 0 marks the fixed date as absent and makes the service read the clock.
  ctx.fixed.year = 0;
  date.spare = 0x77;
  // time() reads a coarser clock that can lag the one the service reads by a tick
  timespec before{}, after{};
  clock_gettime(CLOCK_REALTIME, &before);
  sldxgd(&ctx, &date, &ms);
  clock_gettime(CLOCK_REALTIME, &after);
  EXPECT_LT(ms, 1000u);
  EXPECT_EQ(date.spare, 0x77) << "the spare byte is left alone";
  bool matches = false;
  // The second may change between the two clock readings, so a match with any second from before
  // to after is accepted.
  for (time_t t = before.tv_sec; t <= after.tv_sec; ++t) {
    tm local{};
    localtime_r(&t, &local);
    matches = matches || (date.year == local.tm_year + 1900 && date.month == local.tm_mon + 1 &&
                          date.day == local.tm_mday && date.hour == local.tm_hour &&
                          date.minute == local.tm_min && date.second == local.tm_sec);
  }
  EXPECT_TRUE(matches) << date.year << "-" << int(date.month) << "-" << int(date.day) << " "
                       << int(date.hour) << ":" << int(date.minute) << ":" << int(date.second);
}

TEST_F(ServiceTest, LineToStandardOutput) {
  ::testing::internal::CaptureStdout();
  int first = slemdsp(nullptr, "hello");
  int second = slemdsp(nullptr, "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "hello\n\n");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

TEST_F(ServiceTest, LineOnWin32sGoesToTheBlocksFileAndFailuresAreReported) {
  use_win32s();
  sslthrblk* block = ssglobal();
  // The block's file is replaced several times below and has to be put back before the test ends.
  FILE* saved = block->out;

  FILE* out = std::fopen(file("out.txt").c_str(), "w");
  block->out = out;
  EXPECT_EQ(slemdsp(nullptr, "line"), 0);
  // Closing flushes the stream, so the file is complete before it is read back.
  std::fclose(out);
  EXPECT_EQ(read("out.txt"), "line\n");

  // Writes to this device fail for lack of space. A short line fits into the stream's buffer, so
  // the failure shows only if slemdsp flushes before it returns.
  FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  block->out = full;
  EXPECT_EQ(slemdsp(nullptr, "lost"), EOF) << "a failed write is a failure";
  std::fclose(full);

  // With no file to write to, the line is dropped and the call still counts as a success.
  block->out = nullptr;
  EXPECT_EQ(slemdsp(nullptr, "nowhere"), 0);
  block->out = saved;
}

TEST_F(ServiceTest, PagesAreWholeAlignedAndZeroFilled) {
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  EXPECT_EQ(slmmsysblksz(), page);
  EXPECT_EQ(slmmvallocsz(), page);
  // The sizes are rounded up to whole pages: with pages of 4096 bytes 4097 becomes 8192 and
  // 139264, which is 34 pages, stays. With pages of 65536 it grows by 57344 to 196608. The outer
  // remainder keeps an exact multiple from gaining another page.
  const std::pair<size_t, size_t> cases[] = {{1, page}, {page, page}, {page + 1, 2 * page},
                                             {139264, 139264 + (page - 139264 % page) % page}};
  for (const auto& [asked, rounded] : cases) {
    // The count goes in as the size asked for and comes back as the size given, so each case works
    // on a copy.
    size_t count = asked;
    auto* block = static_cast<unsigned char*>(sslpgalloc(nullptr, &count, 0));
    ASSERT_NE(block, nullptr) << asked;
    EXPECT_EQ(count, rounded);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % page, 0u);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[count - 1], 0);
    block[count - 1] = 1;
    EXPECT_EQ(sslpgfree(nullptr, block, 0), 0);
  }
  int local = 0;
  EXPECT_EQ(sslpgfree(nullptr, nullptr, 0), -1);
  // An address that did not come from sslpgalloc is refused with -1, just as null is.
  EXPECT_EQ(sslpgfree(nullptr, &local, 0), -1);
}

TEST_F(ServiceTest, RefusedPagesAreReportedThroughTheMemoryInstance) {
  struct {
    void* owner;
    uint32_t count;
  } memory_instance{&last_report, 9};
  last_report = {};
  size_t huge = SIZE_MAX / 2;
  EXPECT_EQ(sslpgalloc(nullptr, &huge, 0x10000), nullptr);
  EXPECT_EQ(last_report.calls, 0) << "without an instance nothing is reported";

  // The count is also an output, so it is set again before the second call.
  huge = SIZE_MAX / 2;
  EXPECT_EQ(sslpgalloc(&memory_instance, &huge, 0x10000), nullptr);
  EXPECT_EQ(last_report.calls, 1);
  EXPECT_EQ(last_report.ctx, &last_report);
  EXPECT_EQ(last_report.number, 330);
  EXPECT_EQ(last_report.flags, 0x10000u);
}

}  // namespace
