// Environment functions: names in any case, one spelling after a setting, and many threads
// setting and reading at once without a crash or a torn value.
#include "winsys/env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// These tests make environments that env_set never leaves (one name in several spellings) and
// look at what the C library holds, so they alone call it directly.
class EnvTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* name : {"WsysVar", "WSYSVAR", "wsysvar", "WSYS_OTHER"}) unsetenv(name);
  }
};

TEST_F(EnvTest, FindsAVariableInAnyCase) {
  setenv("WsysVar", "mixed", 1);
  EXPECT_EQ(winsys::env_get("WsysVar"), "mixed");
  EXPECT_EQ(winsys::env_get("WSYSVAR"), "mixed");
  EXPECT_EQ(winsys::env_get("wsysvar"), "mixed");
  EXPECT_EQ(winsys::env_get("WSYS_OTHER"), std::nullopt);
}

TEST_F(EnvTest, ExactSpellingWinsOverAnotherCase) {
  setenv("wsysvar", "lower", 1);
  setenv("WSYSVAR", "upper", 1);
  EXPECT_EQ(winsys::env_get("WSYSVAR"), "upper");
  EXPECT_EQ(winsys::env_get("wsysvar"), "lower");
}

TEST_F(EnvTest, SetReplacesEverySpellingAndUnsetRemovesThemAll) {
  setenv("wsysvar", "a", 1);
  setenv("WsysVar", "b", 1);
  ASSERT_TRUE(winsys::env_set("WSYSVAR", "c"));
  EXPECT_EQ(std::getenv("wsysvar"), nullptr);
  EXPECT_EQ(std::getenv("WsysVar"), nullptr);
  EXPECT_STREQ(std::getenv("WSYSVAR"), "c");

  setenv("wsysvar", "d", 1);
  ASSERT_TRUE(winsys::env_unset("WsysVar"));
  EXPECT_EQ(winsys::env_get("WSYSVAR"), std::nullopt);
}

TEST_F(EnvTest, EmptyValueIsKeptAsSet) {
  ASSERT_TRUE(winsys::env_set("WSYSVAR", ""));
  EXPECT_EQ(winsys::env_get("wsysvar"), "");
}

TEST_F(EnvTest, RefusesNamesTheEnvironmentCannotHold) {
  for (std::string_view bad : {std::string_view(""), std::string_view("A=B"),
                               std::string_view("A\0B", 3)}) {
    EXPECT_FALSE(winsys::env_set(bad, "x")) << bad;
    EXPECT_FALSE(winsys::env_unset(bad)) << bad;
    EXPECT_EQ(winsys::env_get(bad), std::nullopt) << bad;
  }
  EXPECT_FALSE(winsys::env_set("WSYSVAR", std::string_view("a\0b", 3)));
}

// Without the lock, setenv from one thread while others scan or copy environ reads freed memory,
// which the address sanitizer reports.
TEST_F(EnvTest, ManyThreadsSetAndReadAtOnce) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      std::string mine = "WSYS_T" + std::to_string(t);
      for (int i = 0; i < 300; ++i) {
        std::string value = std::to_string(i);
        ASSERT_TRUE(winsys::env_set(mine, value));
        ASSERT_EQ(winsys::env_get(mine), value);
        winsys::env_get("wsysvar");
        const std::vector<std::string> all = winsys::env_snapshot();
        ASSERT_NE(std::find(all.begin(), all.end(), mine + "=" + value), all.end());
      }
      winsys::env_unset(mine);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
