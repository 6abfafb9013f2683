// The recent-file list: order, duplicates, the size limit and the profile section it keeps.
#include "classlib/recent_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "winsys/profile.h"

namespace {

// Copies the list out in its own order, so that one comparison checks order, content and length
// together.
std::vector<CString> Entries(const CRecentFileList& list) {
  std::vector<CString> out;
  for (int i = 0; i < list.GetCount(); ++i) out.push_back(list[i]);
  return out;
}

class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs and tests that overlap in time out of each
    // other's directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("classlib_mru_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // Only the path is made here; the file itself stays absent until a test writes it, which the
    // empty-list test depends on.
    ini_ = (dir_ / "kyt.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  std::string ini_;
};

TEST_F(RecentFilesTest, NewestFirstWithoutDuplicatesAndAtMostFour) {
  CRecentFileList list(4);
  // After the first three the list is A, b, a. Adding a again gives a, A, b; c makes it c, a, A,
  // b, and d pushes b off the end. The empty path and the one with a line break are not taken.
  for (const char* path : {"/p/a.zpj", "/p/b.zpj", "/p/A.zpj", "/p/a.zpj", "/p/c.zpj", "/p/d.zpj",
                           "", "/p/bad\nname.zpj"}) {
    list.Add(path);
  }
  // a.zpj moved up instead of appearing twice; A.zpj is another file; b fell out.
  EXPECT_EQ(Entries(list), (std::vector<CString>{"/p/d.zpj", "/p/c.zpj", "/p/a.zpj", "/p/A.zpj"}));
  EXPECT_EQ(list.GetMenuText(0), "&1 /p/d.zpj");
  list.Remove(1);
  // Index 7 is past the end and changes nothing; only c, at index 1, goes.
  list.Remove(7);
  EXPECT_EQ(Entries(list), (std::vector<CString>{"/p/d.zpj", "/p/a.zpj", "/p/A.zpj"}));
}

TEST_F(RecentFilesTest, KeptInItsOwnSectionOfTheProfileFile) {
  {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before ReadList opens the file.
    std::ofstream(ini_) << "[Main]\nProjCnt=1\n[Recent File List]\nFile1=/old/1.zpj\n"
                           "File2=\nFile3=/old/3.zpj\nFile4=/old/1.zpj\nFile5=/old/5.zpj\n";
  }
  CRecentFileList list(4);
  list.ReadList(ini_);
  // File2 is empty, File4 repeats File1, and File5 lies past the four keys that a list of four
  // reads.
  EXPECT_EQ(Entries(list), (std::vector<CString>{"/old/1.zpj", "/old/3.zpj"}));

  list.Add("/new/n.zpj");
  ASSERT_TRUE(list.WriteList(ini_));
  EXPECT_EQ(winsys::profile_get(ini_, "recent file list", "file1"), "/new/n.zpj");
  EXPECT_EQ(winsys::profile_get(ini_, "Recent File List", "File3"), "/old/3.zpj");
  // The list now holds three entries, so the old File4 is removed; left in place, it would come
  // back at the next read.
  EXPECT_FALSE(winsys::profile_get(ini_, "Recent File List", "File4"));
  EXPECT_EQ(winsys::profile_get(ini_, "Recent File List", "File5"), "/old/5.zpj");  // not ours
  EXPECT_EQ(winsys::profile_get(ini_, "Main", "ProjCnt"), "1");

  CRecentFileList again(4);
  again.ReadList(ini_);
  EXPECT_EQ(Entries(again), Entries(list));
}

TEST_F(RecentFilesTest, AnEmptyListWritesNoFile) {
  CRecentFileList list(4);
  EXPECT_TRUE(list.WriteList(ini_));
  EXPECT_FALSE(std::filesystem::exists(ini_));
}

}  // namespace
