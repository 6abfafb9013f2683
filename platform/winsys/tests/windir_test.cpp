// Where the Windows directory lies, the platform setting, and the fixed file names in it.
#include "winsys/platform.h"
#include "winsys/windir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "test_dir.h"

namespace {

// Saves and restores the settings a test changes.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1); else unsetenv(kNames[i]);
    }
  }
  static constexpr const char* kNames[] = {"KYT_WINDIR", "XDG_CONFIG_HOME", "HOME",
                                           "KYT_PLATFORM_ID"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(Settings, WindowsDirectoryFollowsTheSettingsInOrder) {
  struct Case {
    const char* windir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/w/dir/", "/x", "/h", "/w/dir"},
      {nullptr, "/x/", "/h", "/x/kyt"},
      {"", "/x", "/h", "/x/kyt"},            // empty settings count as unset
      {"relative", "also/relative", "/h", "/h/.config/kyt"},
      {nullptr, nullptr, "/h/", "/h/.config/kyt"},
  };
  for (const Case& c : cases) {
    auto put = [](const char* name, const char* value) {
      if (value) setenv(name, value, 1); else unsetenv(name);
    };
    put("KYT_WINDIR", c.windir);
    put("XDG_CONFIG_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(winsys::windows_directory(), c.expected)
        << (c.windir ? c.windir : "-") << " " << (c.xdg ? c.xdg : "-");
  }
  setenv("KYT_WINDIR", "/w", 1);
  EXPECT_EQ(winsys::windows_ini_path(), "/w/win.ini");
  EXPECT_EQ(winsys::configuration_file_path(), "/w/TARVEX.INI");
}

TEST_F(Settings, MakesTheWindowsDirectoryWithItsParents) {
  winsys_test::TempDir dir;
  std::string target = dir.file("a/b/kyt");
  setenv("KYT_WINDIR", target.c_str(), 1);
  std::string error;
  ASSERT_TRUE(winsys::make_windows_directory(&error)) << error;
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(winsys::make_windows_directory(&error)) << "an existing directory is fine";

  winsys_test::write_all(dir.file("plain"), "x");
  setenv("KYT_WINDIR", dir.file("plain").c_str(), 1);
  EXPECT_FALSE(winsys::make_windows_directory(&error));
  EXPECT_NE(error.find("plain"), std::string::npos);
}

TEST_F(Settings, PlatformIsWindowsNtUnlessSetOtherwise) {
  unsetenv("KYT_PLATFORM_ID");
  EXPECT_EQ(winsys::platform_id(), winsys::kPlatformWindowsNT);
  const std::pair<const char*, int> cases[] = {
      {"0", winsys::kPlatformWin32s}, {"1", winsys::kPlatformWindows95},
      {"2", winsys::kPlatformWindowsNT}, {"7", winsys::kPlatformWindowsNT},
      {"", winsys::kPlatformWindowsNT}};
  for (const auto& [setting, expected] : cases) {
    setenv("KYT_PLATFORM_ID", setting, 1);
    EXPECT_EQ(winsys::platform_id(), expected) << setting;
  }
}

}  // namespace
