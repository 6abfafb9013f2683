// Expanding "%NAME%" references through the configuration variables, and the help file of the
// database error dialog found through MSHELP.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kyt_error_dlg.h"
#include "kyt_expand_variables.h"
#include "test_database.h"

namespace {

// Variables come from the environment only: no registry, configuration file or ini file of
// the user's is read.
class ExpandVariablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/kyt_expand_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    // Both places point into the new, empty directory, so settings kept on the machine cannot
    // answer for a variable that a case leaves unset.
    env_.Set("KYT_WINDIR", dir_);
    env_.Set("KYT_REGISTRY", dir_ + "/registry.ini");
    env_.Unset("TVX_CONFIG");
    // A value set on the machine would break the cases that expect these names to be unset. env_
    // puts it back when the test ends.
    for (const char* name : {"MSHELP", "KYT_A", "KYT_B", "KYT_LONG"}) env_.Unset(name);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_;
  kyt_test::ScopedEnvironment env_;
};

// Traced for "%MSHELP%": the first pass gives "%KYT_A%/help" and the second "/opt/tvx/help", where
// no reference is left. A cycle never gets that far and must end in a failure, not in an endless
// loop.
TEST_F(ExpandVariablesTest, ReferencesAreReplacedPassAfterPass) {
  const std::string d255(255, 'd');
  const std::string d256(256, 'd');
  struct Case {
    const char* what;
    std::string source;
    std::vector<std::pair<std::string, std::string>> variables;
    std::optional<std::string> expected;  // empty: the expansion fails
  } cases[] = {
      {"a set variable", "%MSHELP%", {{"MSHELP", "/opt/tvx/help"}}, "/opt/tvx/help"},
      {"text around a reference", "[%KYT_A%]", {{"KYT_A", "x"}}, "[x]"},
      {"a name in any case", "%kyt_a%", {{"KYT_A", "x"}}, "x"},
      {"a reference to a second variable, over two passes",
       "%MSHELP%",
       {{"MSHELP", "%KYT_A%/help"}, {"KYT_A", "/opt/tvx"}},
       "/opt/tvx/help"},
      {"a value ending in a lone percent sign", "%KYT_A%", {{"KYT_A", "50%"}}, "50%"},
      {"a percent sign without a closing one", "100% sure", {}, "100% sure"},
      {"no reference at all", "plain", {}, "plain"},
      {"a value of 255 characters", "%KYT_LONG%", {{"KYT_LONG", d255}}, d255},
      {"an unset variable", "%MSHELP%", {}, std::nullopt},
      {"an unset variable after a set one", "%KYT_A%%KYT_B%", {{"KYT_A", "x"}}, std::nullopt},
      {"an empty name", "%%", {}, std::nullopt},
      {"a name over 31 characters", "%" + std::string(32, 'N') + "%", {}, std::nullopt},
      {"a value of 256 characters", "%KYT_LONG%", {{"KYT_LONG", d256}}, std::nullopt},
      {"a result over 255 characters", "x%KYT_LONG%", {{"KYT_LONG", d255}}, std::nullopt},
      {"a variable referring to itself", "%KYT_A%", {{"KYT_A", "%KYT_A%"}}, std::nullopt},
      {"a variable growing itself", "%KYT_A%", {{"KYT_A", "a%KYT_A%"}}, std::nullopt},
      {"a cycle of two variables",
       "%KYT_A%",
       {{"KYT_A", "%KYT_B%"}, {"KYT_B", "%KYT_A%"}},
       std::nullopt},
      {"a source over 255 characters", std::string(256, 's'), {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case. Its destructor removes the case's variables before the next one
    // starts, so "an unset variable" finds MSHELP unset although earlier cases set it.
    kyt_test::ScopedEnvironment vars;
    for (const auto& [name, value] : c.variables) vars.Set(name, value);
    char out[256];
    // Fills the buffer with 255 marks and a terminator, so that even a partial write before a
    // failure changes the string compared below.
    std::memset(out, '#', sizeof out);
    out[sizeof out - 1] = '\0';
    const std::string before = out;
    // The size counts the terminator: 256 bytes hold the longest allowed result of 255 characters.
    int result = KytExpandVariables(c.source.c_str(), out, sizeof out);
    if (c.expected) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(std::string(out), *c.expected);
    } else {
      EXPECT_NE(result, 0);
      EXPECT_EQ(std::string(out), before);  // the destination is unchanged
    }
  }
}

TEST_F(ExpandVariablesTest, AResultThatDoesNotFitTheDestinationFails) {
  env_.Set("KYT_A", "abcd");
  char out[5] = "zzzz";
  // "abcd" needs five bytes with its terminator, so a size of 4 is one too few. The destination
  // keeps its old text and is not given a shortened one.
  EXPECT_NE(KytExpandVariables("%KYT_A%", out, 4), 0);
  EXPECT_STREQ(out, "zzzz");
  EXPECT_EQ(KytExpandVariables("%KYT_A%", out, 5), 0);
  EXPECT_STREQ(out, "abcd");
}

TEST_F(ExpandVariablesTest, TheHelpFileLiesInTheDirectoryMsHelpNames) {
  EXPECT_EQ(KytErrorHelpPath(), "tvx.hlp");  // MSHELP unset
  struct Case {
    std::string mshelp;
    const char* path;
  } cases[] = {
      {"/opt/tvx/help", "/opt/tvx/help\\tvx.hlp"},
      {"%KYT_A%/help", "/opt/tvx/help\\tvx.hlp"},  // KYT_A is "/opt/tvx"
      {"%MSHELP%", "tvx.hlp"},
      {"%%", "tvx.hlp"},
      {std::string(256, 'd'), "tvx.hlp"},
  };
  env_.Set("KYT_A", "/opt/tvx");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mshelp);
    // Setting the same name again in one test is fine: env_ keeps the value from before the first
    // change.
    env_.Set("MSHELP", c.mshelp);
    EXPECT_EQ(KytErrorHelpPath(), c.path);
  }
}

}  // namespace
