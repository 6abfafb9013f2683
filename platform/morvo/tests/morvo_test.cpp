// MORVO's blocks and its tracking report. Tracking is decided at the first call of a process,
// so each tracking case runs in a child process with its own MORVO_TRACK setting.
#include "morvo.h"
#include "morvo_testing.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "winsys/env.h"

namespace {

// Runs `body` in a child with tracking reported to a file, and returns that report.
std::string TrackedRun(const std::function<void()>& body) {
  std::string log = (std::filesystem::temp_directory_path() /
                     ("morvo-" + std::to_string(getpid()) + ".log")).string();
  std::filesystem::remove(log);
  pid_t child = fork();
  if (child == 0) {
    winsys::env_set("MORVO_TRACK", log);
    body();
    std::exit(0);  // runs the report at exit
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the child did not end normally";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(log);
  return text.str();
}

void* held_at_exit;  // reachable, so the leak checker leaves it to MORVO's report

TEST(Morvo, BlocksAreInterchangeableWithMalloc) {
  char* block = static_cast<char*>(morvo_alloc(16, __FILE__, __LINE__));
  ASSERT_NE(block, nullptr);
  std::strcpy(block, "fifteen chars..");
  block = static_cast<char*>(morvo_realloc(block, 4096, __FILE__, __LINE__));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "fifteen chars..");
  std::free(block);  // no hidden header: the C library takes it back

  void* from_malloc = std::malloc(8);
  morvo_free(from_malloc, __FILE__, __LINE__);  // the leak checker fails the run if it is kept
}

TEST(Morvo, TheArmedAllocationFailsAndOnlyIt) {
  morvo_fail_allocation_at(2);
  void* first = morvo_alloc(8, __FILE__, __LINE__);
  EXPECT_NE(first, nullptr);
  EXPECT_FALSE(morvo_allocation_failed());
  EXPECT_EQ(morvo_realloc(first, 64, __FILE__, __LINE__), nullptr);
  EXPECT_TRUE(morvo_allocation_failed());
  void* third = morvo_realloc(first, 64, __FILE__, __LINE__);  // the block was left as it was
  EXPECT_NE(third, nullptr);
  morvo_free(third, __FILE__, __LINE__);
}

TEST(Morvo, ReallocOfNullAllocates) {
  void* block = morvo_realloc(nullptr, 32, __FILE__, __LINE__);
  ASSERT_NE(block, nullptr);
  morvo_free(block, __FILE__, __LINE__);
}

TEST(Morvo, TrackingReportsABlockHeldAtExitWithItsOrigin) {
  std::string report = TrackedRun([] {
    morvo_free(morvo_alloc(10, "freed.c", 1), "freed.c", 2);
    held_at_exit = morvo_alloc(24, "exporter.c", 417);
  });
  EXPECT_NE(report.find("of 24 bytes allocated at exporter.c:417 is still held"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("freed.c"), std::string::npos) << report;
}

TEST(Morvo, TrackingFollowsAReallocatedBlock) {
  std::string report = TrackedRun([] {
    void* block = morvo_alloc(10, "first.c", 1);
    held_at_exit = morvo_realloc(block, 100, "second.c", 2);
  });
  EXPECT_NE(report.find("of 100 bytes allocated at second.c:2"), std::string::npos) << report;
  EXPECT_EQ(report.find("first.c"), std::string::npos) << report;
}

TEST(Morvo, TrackingTakesAFreeOfNullAsNothing) {
  std::string report = TrackedRun([] { morvo_free(nullptr, "null.c", 7); });
  EXPECT_EQ(report.find("null.c"), std::string::npos) << report;
}

TEST(Morvo, TrackingReportsAFreeOfAnUnknownBlockAndGoesOn) {
  std::string report = TrackedRun([] {
    morvo_free(std::malloc(8), "stranger.c", 99);
    morvo_free(morvo_alloc(4, "known.c", 1), "known.c", 2);
  });
  EXPECT_NE(report.find("free of unknown block"), std::string::npos) << report;
  EXPECT_NE(report.find("at stranger.c:99"), std::string::npos) << report;
  EXPECT_EQ(report.find("known.c"), std::string::npos) << report;
}

}  // namespace
