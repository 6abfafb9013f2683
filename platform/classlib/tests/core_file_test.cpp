// Disk files: opening, errors, and replacement through a temporary file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "classlib/core.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a directory of its own, removed afterwards with all it holds, so that counting
// the entries reveals any stray file.
class CFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be a writable array: mkdtemp puts the real name in place of the Xs.
    char pattern[] = "/tmp/classlib_file_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/project.zpj";
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads raw bytes to the end. A file that cannot be opened gives an empty string, so this
    // alone does not tell a missing file from an empty one.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Put(const std::string& path, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // when the function returns.
    std::ofstream(path, std::ios::binary) << text;
  }
  // The names in the directory, so that a left-over temporary file shows.
  int EntryCount() const {
    return int(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  static void WriteReplacement(CFile& file, const std::string& text) {
    file.Write(text.data(), unsigned(text.size()));
  }

  std::string dir_;
  std::string path_;
};

TEST_F(CFileTest, ReplaceTakesEffectAtCloseAndFileEndsWithTheNewContents) {
  Put(path_, "old contents that are longer");
  CFile file(path_.c_str(), CFile::modeWrite | CFile::modeReplace);
  WriteReplacement(file, "new");
  // Until Close, the new bytes go to a temporary file and the path keeps showing the old contents.
  EXPECT_EQ(Contents(path_), "old contents that are longer");
  file.Close();
  EXPECT_EQ(Contents(path_), "new");
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(CFileTest, AbortOrDestructionLeavesTheOldFileAndNoTemporary) {
  Put(path_, "old");
  {
    // Leaving the scope without Close must drop the replacement. This is the reverse of a storing
    // archive, whose destructor does write its buffer.
    CFile file(path_.c_str(), CFile::modeWrite | CFile::modeReplace);
    WriteReplacement(file, "half");
  }
  EXPECT_EQ(Contents(path_), "old");
  CFile file(path_.c_str(), CFile::modeWrite | CFile::modeReplace);
  WriteReplacement(file, "half");
  file.Abort();
  EXPECT_EQ(Contents(path_), "old");
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(CFileTest, EveryFailedStepOfAReplacementKeepsTheOldFileAndThrowsOnce) {
  Put(path_, "old");
  // The body runs once for each failure the helper sets up. The failure need not strike in every
  // run, so ReplaceStepFailed decides which of the two outcomes is expected.
  winsys::testing::ForEachReplaceFailure([&](winsys::testing::ReplaceStep, int) {
    int thrown = 0;
    try {
      // The file lives inside the try block, so its destructor has run before the checks below,
      // and the entry count sees the directory after its cleanup.
      CFile file(path_.c_str(), CFile::modeWrite | CFile::modeReplace);
      WriteReplacement(file, "new, ");
      WriteReplacement(file, "in two writes");
      file.Close();
    } catch (const CFileException& e) {
      ++thrown;
      EXPECT_EQ(e.m_strFileName, CString(path_.c_str()));
    }
    if (winsys::testing::ReplaceStepFailed()) {
      EXPECT_EQ(thrown, 1);
      EXPECT_EQ(Contents(path_), "old");
    } else {
      EXPECT_EQ(thrown, 0);
      EXPECT_EQ(Contents(path_), "new, in two writes");
      // Puts the old contents back, because the next run expects to start from them.
      Put(path_, "old");
    }
    EXPECT_EQ(EntryCount(), 1);
  });
}

TEST_F(CFileTest, ReplaceKeepsPermissionsAndWritesThroughASymbolicLink) {
  Put(path_, "old");
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  std::string link = dir_ + "/link.zpj";
  fs::create_symlink(path_, link);
  CFile file(link.c_str(), CFile::modeWrite | CFile::modeReplace);
  WriteReplacement(file, "new");
  file.Close();
  // Moving the temporary file onto the link's own path would have replaced the link with a plain
  // file; the target must be replaced instead.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(path_), "new");
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  // The mask strips the file type bits from st_mode and leaves the permissions. The replacement is
  // a new file, so it has to be given the old one's mode.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(CFileTest, OpenFailuresReportTheirCause) {
  struct Case {
    std::string path;
    unsigned flags;
    CFileException::Cause cause;
  };
  // Nothing exists in the directory yet. Replacing without modeCreate thus fails for want of an
  // old file, and modeCreate makes a file but not its missing parent directory. Opening the
  // directory itself is badPath.
  const Case cases[] = {
      {path_, CFile::modeRead, CFileException::fileNotFound},
      {path_, CFile::modeWrite | CFile::modeReplace, CFileException::fileNotFound},
      {dir_ + "/none/x", CFile::modeWrite | CFile::modeCreate | CFile::modeReplace,
       CFileException::fileNotFound},
      {dir_, CFile::modeRead, CFileException::badPath},
      {path_ + "/x", CFile::modeRead, CFileException::fileNotFound},
  };
  for (const Case& c : cases) {
    CFile file;
    CFileException error;
    // Open reports through its result and the error object, while the constructor used below
    // throws the same information.
    EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
    EXPECT_EQ(error.m_cause, c.cause) << c.path;
    EXPECT_EQ(error.m_strFileName, c.path.c_str());
    EXPECT_NE(error.m_lOsError, 0);
  }
  try {
    CFile file(path_.c_str(), CFile::modeRead);
    FAIL();
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_NE(CString(e.what()).Find("project.zpj"), -1);
  }
}

TEST_F(CFileTest, ReplaceCreatesANewFileWithModeCreate) {
  CFile file(path_.c_str(), CFile::modeWrite | CFile::modeCreate | CFile::modeReplace);
  WriteReplacement(file, "first");
  file.Close();
  EXPECT_EQ(Contents(path_), "first");
}

TEST_F(CFileTest, ArchiveRoundTripsThroughADiskFileWithASmallBuffer) {
  std::string big(5000, 'b');
  {
    CFile file(path_.c_str(), CFile::modeWrite | CFile::modeCreate | CFile::modeReplace);
    CArchive ar(&file, CArchive::store, 512);
    ar << "7.2.0.1" << CString(big) << uint32_t(0xDEADBEEF);
    // The order matters: the archive must hand its last bytes to the file before the file's Close
    // puts the replacement in place.
    ar.Close();
    file.Close();
  }
  CFile file(path_.c_str(), CFile::modeRead);
  // One length byte and 7 characters, a three-byte prefix and 5000 characters, and 4 bytes for the
  // number: 5015 in all.
  EXPECT_EQ(file.GetLength(), 1u + 7 + 3 + 5000 + 4);
  CArchive ar(&file, CArchive::load, 512);
  CString version, text;
  uint32_t tail;
  ar >> version >> text >> tail;
  EXPECT_EQ(version, "7.2.0.1");
  EXPECT_EQ(text.str(), big);
  EXPECT_EQ(tail, 0xDEADBEEFu);
  EXPECT_EQ(ar.GetBytesRemaining(), 0u);
  CString past;
  EXPECT_THROW(ar >> past, CArchiveException);
}

TEST_F(CFileTest, PlainWriteWithoutTruncationKeepsTheTail) {
  Put(path_, "abcdef");
  CFile file(path_.c_str(), CFile::modeReadWrite);
  // "abcdef" becomes "abXYef" by the write at 2, then "abXYe" by the cut to 5.
  file.Seek(2, CFile::begin);
  file.Write("XY", 2);
  EXPECT_EQ(file.GetPosition(), 4u);
  file.SetLength(5);
  // The zeroed buffer supplies the terminator that the string comparison needs, as Read returns
  // bare bytes.
  char buf[8] = {};
  file.Seek(0, CFile::begin);
  EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "abXYe");
  file.Close();
}

TEST(CMemFile, GrowsReadsAndDetaches) {
  CMemFile file(4096);
  file.Write("abc", 3);
  // Seeking past the end is allowed; the write that follows fills the gap at 3 and 4 with zeros.
  file.Seek(5, CFile::begin);
  file.Write("z", 1);
  EXPECT_EQ(file.GetLength(), 6u);
  EXPECT_EQ(file.GetData(), (std::vector<uint8_t>{'a', 'b', 'c', 0, 0, 'z'}));
  // Two bytes before the end is position 4, so a read of 4 gets just the zero and 'z'. At the end,
  // Read returns 0 rather than throwing.
  file.Seek(-2, CFile::end);
  char buf[4] = {};
  EXPECT_EQ(file.Read(buf, 4), 2u);
  EXPECT_EQ(file.Read(buf, 4), 0u);
  EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
  // Detach hands the bytes to the caller and leaves the file empty.
  std::vector<uint8_t> bytes = file.Detach();
  EXPECT_EQ(bytes.size(), 6u);
  EXPECT_EQ(file.GetLength(), 0u);
}

}  // namespace
