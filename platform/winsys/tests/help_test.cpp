// The help viewer: which page a WinHelp call opens, where books are looked for, and that the
// page reaches the (recording) viewer.
#include "winsys/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "test_dir.h"
#include "winsys/env.h"

namespace {

using winsys_test::TempDir;
using winsys_test::write_all;

// Checks how a help file name, command and topic number become a page, and how that page reaches
// the viewer. SetUp builds two small sets of books, points KYT_HELPDIR at the first and installs a
// viewer that records pages in shown_. Tests either ask help_page for the path or call win_help
// and look at the record.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(books_.file("tvx"));
    std::filesystem::create_directories(books_.file("kyt"));
    write_all(books_.file("tvx/index.html"), "tvx");
    write_all(books_.file("tvx/942.html"), "942");
    write_all(books_.file("kyt/index.html"), "kyt");
    std::filesystem::create_directories(other_.file("tvx"));
    write_all(other_.file("tvx/index.html"), "other");
    winsys::env_set("KYT_HELPDIR", books_.path());
    before_ = winsys::set_help_viewer([this](const std::string& page) {
      shown_.push_back(page);
      return true;
    });
  }
  void TearDown() override {
    // The recording viewer captures this, so it must be taken out before the fixture is destroyed.
    winsys::set_help_viewer(before_);
    winsys::env_unset("KYT_HELPDIR");
  }

  TempDir books_;
  // Not named by KYT_HELPDIR, so its book is found only when the call itself gives this directory.
  TempDir other_;
  winsys::HelpViewer before_;
  std::vector<std::string> shown_;
};

TEST_F(HelpTest, CallsMapToPagesOfTheNamedBook) {
  struct Case {
    std::string file;
    unsigned command;
    unsigned long data;
    std::string page;  // relative to the books folder; empty: nothing opens
  };
  const Case cases[] = {
      {"tvx.hlp", winsys::kHelpContext, 942, "tvx/942.html"},
      {"TVX.HLP", winsys::kHelpContext, 942, "tvx/942.html"},
      {"tvx.hlp", winsys::kHelpContext, 1, "tvx/index.html"},  // no such topic
      {"kyt.hlp", winsys::kHelpFinder, 0, "kyt/index.html"},
      {"kyt.hlp", winsys::kHelpContents, 0, "kyt/index.html"},
      {"kyt.hlp", 99, 0, ""},                      // unknown command
      {"tvcspt.hlp", winsys::kHelpFinder, 0, ""},  // no such book
      {"../kyt.hlp", winsys::kHelpFinder, 0, "kyt/index.html"},
      {"..", winsys::kHelpFinder, 0, ""},
      {"k y t.hlp", winsys::kHelpFinder, 0, ""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> page = winsys::help_page(c.file, c.command, c.data);
    if (c.page.empty()) {
      EXPECT_FALSE(page) << c.file;
    } else {
      ASSERT_TRUE(page) << c.file;
      // Compared as paths, so a doubled separator makes no difference.
      EXPECT_EQ(std::filesystem::path(*page), std::filesystem::path(books_.file(c.page))) << c.file;
    }
  }
}

// Both directories hold a tvx book, so the result shows which was searched first.
TEST_F(HelpTest, DirectoryOfTheCallComesFirstWithBackslashes) {
  EXPECT_EQ(winsys::help_page(other_.path() + "\\tvx.hlp", winsys::kHelpFinder, 0),
            other_.file("tvx/index.html"));
  // A book missing there is looked for in the help directory.
  EXPECT_EQ(winsys::help_page(other_.path() + "\\kyt.hlp", winsys::kHelpFinder, 0),
            books_.file("kyt/index.html"));
}

TEST_F(HelpTest, WinHelpShowsThePageOrReportsFailure) {
  EXPECT_TRUE(winsys::win_help("tvx.hlp", winsys::kHelpContext, 942));
  EXPECT_FALSE(winsys::win_help("none.hlp", winsys::kHelpContext, 942));
  // Quitting succeeds even for a book that does not exist, and shows nothing.
  EXPECT_TRUE(winsys::win_help("none.hlp", winsys::kHelpQuit, 0));
  // Of the three calls above, only the first reached the viewer.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], books_.file("tvx/942.html"));

  // A viewer that returns false makes win_help fail although the page exists.
  winsys::set_help_viewer([](const std::string&) { return false; });
  EXPECT_FALSE(winsys::win_help("tvx.hlp", winsys::kHelpContext, 942));
}

}  // namespace
