// Where the Windows directory lies, the platform setting, and the fixed file names in it.
#include "winsys/platform.h"
#include "winsys/windir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "test_dir.h"
#include "winsys/env_testing.h"

namespace {

// Puts back the settings a test changes.
class Settings : public ::testing::Test {
 protected:
  // Null unsets the variable, while "" sets it to an empty value; the cases need both.
  static void put(const char* name, const char* value) {
    if (value) winsys::env_set(name, value); else winsys::env_unset(name);
  }
  // GoogleTest builds a new fixture for every test, so each member takes the variable's value as
  // it stands just before the test body.
  winsys::testing::ScopedEnv windir_{"KYT_WINDIR", winsys::env_get("KYT_WINDIR")};
  winsys::testing::ScopedEnv xdg_{"XDG_CONFIG_HOME", winsys::env_get("XDG_CONFIG_HOME")};
  winsys::testing::ScopedEnv home_{"HOME", winsys::env_get("HOME")};
  winsys::testing::ScopedEnv platform_{"KYT_PLATFORM_ID", winsys::env_get("KYT_PLATFORM_ID")};
};

TEST_F(Settings, WindowsDirectoryFollowsTheSettingsInOrder) {
  struct Case {
    const char* windir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // The first row shows KYT_WINDIR winning and losing its trailing slash. In the fourth row both
  // relative values are passed over, which leaves HOME with .config/kyt added.
  const Case cases[] = {
      {"/w/dir/", "/x", "/h", "/w/dir"},
      {nullptr, "/x/", "/h", "/x/kyt"},
      {"", "/x", "/h", "/x/kyt"},            // empty settings count as unset
      {"relative", "also/relative", "/h", "/h/.config/kyt"},
      {nullptr, nullptr, "/h/", "/h/.config/kyt"},
  };
  for (const Case& c : cases) {
    put("KYT_WINDIR", c.windir);
    put("XDG_CONFIG_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(winsys::windows_directory(), c.expected)
        << (c.windir ? c.windir : "-") << " " << (c.xdg ? c.xdg : "-");
  }
  // XDG_CONFIG_HOME and HOME still hold the last row's state; KYT_WINDIR outranks them.
  winsys::env_set("KYT_WINDIR", "/w");
  EXPECT_EQ(winsys::windows_ini_path(), "/w/win.ini");
  EXPECT_EQ(winsys::configuration_file_path(), "/w/TARVEX.INI");
}

TEST_F(Settings, MakesTheWindowsDirectoryWithItsParents) {
  winsys_test::TempDir dir;
  // Neither a nor b exists, so three levels have to be made.
  std::string target = dir.file("a/b/kyt");
  winsys::env_set("KYT_WINDIR", target);
  std::string error;
  ASSERT_TRUE(winsys::make_windows_directory(&error)) << error;
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  // 0700 grants nothing to group or others, so a usual umask such as 022 takes nothing from it.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(winsys::make_windows_directory(&error)) << "an existing directory is fine";

  // For a plain file mkdir reports EEXIST just as for a directory, so only the closing directory
  // check can reject it.
  winsys_test::write_all(dir.file("plain"), "x");
  winsys::env_set("KYT_WINDIR", dir.file("plain"));
  EXPECT_FALSE(winsys::make_windows_directory(&error));
  EXPECT_NE(error.find("plain"), std::string::npos);
}

TEST_F(Settings, PlatformIsWindowsNtUnlessSetOtherwise) {
  winsys::env_unset("KYT_PLATFORM_ID");
  EXPECT_EQ(winsys::platform_id(), winsys::kPlatformWindowsNT);
  // An unknown number such as 7 and an empty setting both fall back to Windows NT, as an unset one
  // does.
  const std::pair<const char*, int> cases[] = {
      {"0", winsys::kPlatformWin32s}, {"1", winsys::kPlatformWindows95},
      {"2", winsys::kPlatformWindowsNT}, {"7", winsys::kPlatformWindowsNT},
      {"", winsys::kPlatformWindowsNT}};
  for (const auto& [setting, expected] : cases) {
    winsys::env_set("KYT_PLATFORM_ID", setting);
    EXPECT_EQ(winsys::platform_id(), expected) << setting;
  }
}

}  // namespace
