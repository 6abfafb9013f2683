// Replacing a file whole: modes, links, and the old file kept whole whichever step fails.
#include "winsys/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "test_dir.h"

namespace {

using winsys::testing::ReplaceStep;
using winsys_test::read_all;
using winsys_test::write_all;

// Counts the entries directly in the directory, so a leftover temporary file shows up as one too
// many.
size_t FilesIn(const std::string& dir) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    (void)entry;
    ++files;
  }
  return files;
}

// The mask 07777 keeps the set-id and sticky bits as well as the permissions. stat follows a link,
// so this is the mode of the file behind it.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(ReplaceFile, ANewFileTakesItsModeLessTheUmaskAndAReplacedOneKeepsItsOwn) {
  winsys_test::TempDir dir;
  // The umask belongs to the whole process, so it is put back before the second half. Here 0666
  // less 027 leaves 0640.
  const mode_t saved = umask(027);
  const std::string fresh = dir.file("fresh");
  EXPECT_TRUE(winsys::ReplaceFileContents(fresh, "one", 0666));
  EXPECT_EQ(ModeOf(fresh), 0640u);
  umask(saved);

  const std::string kept = dir.file("kept");
  write_all(kept, "old");
  // 0604 differs from the 0600 passed below, so the check can tell a kept mode from a newly
  // applied one.
  ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
  EXPECT_TRUE(winsys::ReplaceFileContents(kept, "new", 0600));
  EXPECT_EQ(read_all(kept), "new");
  EXPECT_EQ(ModeOf(kept), 0604u);
  EXPECT_EQ(FilesIn(dir.path()), 2u);
}

TEST(ReplaceFile, ALinkKeepsPointingAtTheReplacedFile) {
  winsys_test::TempDir dir;
  write_all(dir.file("target"), "old");
  // The link's text is relative, so it resolves against the link's own directory, not the current
  // one.
  ASSERT_EQ(symlink("target", dir.file("link").c_str()), 0);
  EXPECT_TRUE(winsys::ReplaceFileContents(dir.file("link"), "new", 0600));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
  EXPECT_EQ(read_all(dir.file("target")), "new");
}

TEST(ReplaceFile, AFailedStepLeavesTheOldFileWholeAndSaysWhichFile) {
  winsys_test::TempDir dir;
  const std::string path = dir.file("harvest.txt");
  write_all(path, "old contents");
  int failures = 0;
  // The callback must cope with both outcomes: a run where the chosen step failed, and a run where
  // the replacement went through.
  winsys::testing::ForEachReplaceFailure([&](ReplaceStep step, int n) {
    std::string error;
    const bool written = winsys::ReplaceFileContents(path, "new contents", 0600, &error);
    if (winsys::testing::ReplaceStepFailed()) {
      ++failures;
      EXPECT_FALSE(written) << int(step) << "/" << n;
      EXPECT_EQ(read_all(path), "old contents") << int(step) << "/" << n;
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find(std::strerror(EIO)), std::string::npos) << error;
    } else {
      EXPECT_TRUE(written) << error;
      EXPECT_EQ(read_all(path), "new contents");
      // Restores the starting state, since the next run again expects the old contents.
      write_all(path, "old contents");
    }
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "a temporary file was left behind";
  });
  EXPECT_EQ(failures, 4);  // one write call suffices for twelve bytes
}

TEST(ReplaceFile, CreatingNeverOverwritesAFileThatAppearedFirst) {
  winsys_test::TempDir dir;
  const std::string path = dir.file("link.key");
  EXPECT_TRUE(winsys::CreateFileContents(path, "first", 0600));
  EXPECT_EQ(ModeOf(path), 0600u);
  std::string error;
  EXPECT_FALSE(winsys::CreateFileContents(path, "second", 0600, &error));
  // errno is compared straight after the failed call, before the file helpers below make system
  // calls that could change it.
  EXPECT_EQ(errno, EEXIST);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(read_all(path), "first");
  EXPECT_EQ(FilesIn(dir.path()), 1u) << "a temporary file was left behind";
}

TEST(ReplaceFile, AnAbandonedOrUncommittedReplacementChangesNothing) {
  winsys_test::TempDir dir;
  const std::string path = dir.file("t");
  write_all(path, "old");
  {
    // The block ends without a commit, so the destructor has to drop the three bytes written and
    // their temporary file.
    winsys::ReplacingFile file;
    ASSERT_TRUE(file.Open(path, 0600));
    ASSERT_TRUE(file.Write("new", 3));
  }
  EXPECT_EQ(read_all(path), "old");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
  // Renaming over a file needs write permission on the directory only, so a read-only target is
  // refused only if Open looks at the target's own permissions.
  ASSERT_EQ(chmod(path.c_str(), 0400), 0);
  if (geteuid() != 0) {  // the superuser may write anything
    winsys::ReplacingFile file;
    EXPECT_FALSE(file.Open(path, 0600));
    EXPECT_EQ(errno, EACCES);
  }
}

}  // namespace
