// gdate: the 24-character date text, its bounds and the current time.
#include "gdate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "winsys/env_testing.h"

namespace {

class GdateTest : public ::testing::Test {
 protected:
  // The tz_ member has already set TZ to UTC when SetUp runs, and tzset makes the C library take
  // it up.
  void SetUp() override { tzset(); }
  void TearDown() override {
    // The variable is dropped before tzset, which rereads the environment; in the other order the
    // C library would stay on UTC after the test.
    tz_.reset();
    tzset();
  }
  std::optional<winsys::testing::ScopedEnv> tz_{std::in_place, "TZ", "UTC"};
};

TEST_F(GdateTest, FixedTwentyFourCharacterForm) {
  const struct {
    time_t t;
    const char* text;
  } cases[] = {
      {0, "Thu Jan  1 00:00:00 1970"},
      {741476948, "Wed Jun 30 21:49:08 1993"},
      {951815107, "Tue Feb 29 09:05:07 2000"},
      {946684799, "Fri Dec 31 23:59:59 1999"},
  };
  for (const auto& c : cases) {
    char buf[26];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(gdate_at(c.t, buf), buf);
    EXPECT_STREQ(buf, c.text);
  }
}

TEST_F(GdateTest, AYearOutsideFourDigitsGivesNoText) {
  for (time_t t : {static_cast<time_t>(253402300800), static_cast<time_t>(-30641760000)}) {
    char buf[27];  // 1 January 10000; 1 January 999
    std::memset(buf, '#', sizeof buf);
    gdate_at(t, buf);
    EXPECT_STREQ(buf, "");
    // Only the terminator at buf[0] is expected: the fill in the next byte must survive, so a
    // refused year leaves no partial text behind.
    EXPECT_EQ(buf[1], '#');
  }
  char buf[26];
  EXPECT_STREQ(gdate_at(253402300799, buf), "Fri Dec 31 23:59:59 9999");
}

TEST_F(GdateTest, CurrentTimeHasNoLineEnd) {
  char buf[100];
  const time_t before = time(nullptr);
  gdate(buf);
  const time_t after = time(nullptr);
  ASSERT_EQ(std::strlen(buf), 24u);
  EXPECT_EQ(std::strchr(buf, '\n'), nullptr);
  char a[26], b[26];
  gdate_at(before, a);
  gdate_at(after, b);
  // The clock may pass to the next second while gdate runs, so the text may match either end of
  // the interval.
  EXPECT_TRUE(std::string(buf) == a || std::string(buf) == b) << buf;
}

}  // namespace
