// Profile functions: the Windows lookup rules, the rewrite that touches only its own line,
// and the atomic replacement that keeps the old file whole when a write fails.
#include "winsys/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "test_dir.h"
#include "winsys/replace_file.h"

namespace {

using winsys_test::read_all;
using winsys_test::write_all;

// Exercises reading and rewriting of ini files against one fixture that gathers the awkward cases:
// padding, uneven quotes, an empty value, a second "=" and a section that occurs twice. Each test
// starts from a fresh copy in its own directory. Reads are compared with expected values, and
// writes with the whole file text, so a change to an unrelated line shows up. The planned failures
// of the replacement code and a file size limit show that a failed write leaves the old text in
// place.
const char kFixture[] =
    "; settings\r\n"
    "[Main]\r\n"
    "ProjCnt=2\r\n"
    "  Proj1 =  /home/u/a.zpj  \r\n"
    "ProjDesc1=\"  quoted  \"\r\n"
    "ProjDesc2='single'\r\n"
    "Odd=\"unbalanced\r\n"
    "Twice=\"\"x\"\"\r\n"
    "Empty=\r\n"
    "Eq=a=b\r\n"
    "[ session ]\r\n"
    "Sess1=grafter/$kyt1$abc@db\r\n"
    "[MAIN]\r\n"
    "ProjCnt=99\r\n";

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { write_all(path_, kFixture); }
  winsys_test::TempDir dir_;
  // Must stay below dir_, as members are initialized in declaration order and this one uses it.
  std::string path_ = dir_.file("kyt.ini");
};

TEST_F(ProfileTest, LooksUpWithTheWindowsRules) {
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"Main", "ProjCnt", "2"},                  // the first of two same-named sections
      {"main", "PROJCNT", "2"},                  // sections and keys in any case
      {"Main", "proj1", "/home/u/a.zpj"},        // key and value trimmed
      {"Main", "ProjDesc1", "  quoted  "},       // one pair of quotes removed, inside kept
      {"Main", "ProjDesc2", "single"},
      {"Main", "Odd", "\"unbalanced"},           // no closing quote: nothing removed
      {"Main", "Twice", "\"x\""},                // only one pair
      {"Main", "Empty", ""},
      {"Main", "Eq", "a=b"},                     // split at the first "="
      {"Session", "sess1", "grafter/$kyt1$abc@db"},// section name trimmed inside brackets
      {"Main", "Sess1", std::nullopt},           // keys belong to their own section
      {"Local", "Sess", std::nullopt},
      {"Main", "; settings", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(winsys::profile_get(path_, c.section, c.key), c.expected)
        << c.section << "/" << c.key;
  }
  // A missing file reads like a missing key.
  EXPECT_EQ(winsys::profile_get(dir_.file("none.ini"), "Main", "ProjCnt"), std::nullopt);
}

TEST_F(ProfileTest, StringAndIntegerReadsFallBackOnlyWhenAbsent) {
  EXPECT_EQ(winsys::profile_string(path_, "Local", "Sess", "dflt"), "dflt");
  // A key that is present but empty gives its empty value, not the default.
  EXPECT_EQ(winsys::profile_string(path_, "Main", "Empty", "dflt"), "");
  EXPECT_EQ(winsys::profile_int(path_, "Main", "ProjCnt", 7), 2);
  EXPECT_EQ(winsys::profile_int(path_, "Main", "Missing", 7), 7);
  EXPECT_EQ(winsys::profile_int(path_, "Main", "Proj1", 7), 0);  // present, not a number
  write_all(path_, "[n]\nneg=-12x\nbig=99999999999\n");
  // Parsing stops at the first character that is not part of the number, so "-12x" gives -12.
  EXPECT_EQ(winsys::profile_int(path_, "n", "neg", 0), -12);
  // A value too large for an int is held at the largest int.
  EXPECT_EQ(winsys::profile_int(path_, "n", "big", 0), 2147483647);
}

TEST_F(ProfileTest, WritesChangeOnlyTheirOwnLine) {
  // Section and key match in any case, and the rewritten line takes the caller's spelling,
  // "projcnt=3". The later [MAIN] section keeps its 99.
  ASSERT_TRUE(winsys::profile_write(path_, "MAIN", "projcnt", "3"));
  // A new key goes to the end of the first matching section, after the "Eq" line and before "[
  // session ]".
  ASSERT_TRUE(winsys::profile_write(path_, "Main", "Proj3", "/c.zpj"));     // new key
  ASSERT_TRUE(winsys::profile_write(path_, "Main", "ProjDesc2", std::nullopt));  // deleted
  // A new section is added at the end of the file, with the CRLF line ends the file already uses.
  ASSERT_TRUE(winsys::profile_write(path_, "Local", "Sess", "u/p@"));      // new section
  EXPECT_EQ(read_all(path_),
            "; settings\r\n"
            "[Main]\r\n"
            "projcnt=3\r\n"
            "  Proj1 =  /home/u/a.zpj  \r\n"
            "ProjDesc1=\"  quoted  \"\r\n"
            "Odd=\"unbalanced\r\n"
            "Twice=\"\"x\"\"\r\n"
            "Empty=\r\n"
            "Eq=a=b\r\n"
            "Proj3=/c.zpj\r\n"
            "[ session ]\r\n"
            "Sess1=grafter/$kyt1$abc@db\r\n"
            "[MAIN]\r\n"
            "ProjCnt=99\r\n"
            "[Local]\r\n"
            "Sess=u/p@\r\n");
}

TEST_F(ProfileTest, DeletingWhatIsAbsentChangesNothingAndCreatesNoFile) {
  std::string fresh = dir_.file("fresh.ini");
  // Deleting counts as done when there is nothing to delete, so the call succeeds without a file.
  ASSERT_TRUE(winsys::profile_write(fresh, "Main", "Proj4", std::nullopt));
  EXPECT_FALSE(std::filesystem::exists(fresh));
  ASSERT_TRUE(winsys::profile_write(path_, "Main", "Proj4", std::nullopt));
  EXPECT_EQ(read_all(path_), kFixture);

  ASSERT_TRUE(winsys::profile_write(fresh, "Main", "SessCnt", "0"));
  // A file made from nothing gets plain LF line ends, unlike the CRLF fixture.
  EXPECT_EQ(read_all(fresh), "[Main]\nSessCnt=0\n");
  struct stat info {};
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Edits made together: all of them in one replacement of the file (a second would fail here),
// none when nothing changes, and an entry that would break the lines refused alone.
TEST_F(ProfileTest, EditsMadeTogetherReplaceTheFileOnceOrNotAtAll) {
  winsys::ProfileEdits edits;
  ASSERT_TRUE(edits.add("Main", "ProjCnt", "3"));
  ASSERT_TRUE(edits.add("Local", "Sess", "u/p@"));
  ASSERT_TRUE(edits.add("main", "ProjDesc2", std::nullopt));
  ASSERT_TRUE(edits.add("Main", "ProjCnt", "4"));  // the later write wins
  std::string error;
  // The newline would start a line of its own and forge a section. Refusing this entry leaves the
  // earlier ones in edits, and the old Proj1 value survives.
  EXPECT_FALSE(edits.add("Main", "Proj1", "a\n[Evil]", &error));
  EXPECT_FALSE(error.empty());
  // Armed for the second rename, so applying four edits with one rename passes and leaves the
  // failure unfired.
  winsys::testing::FailReplaceStep(winsys::testing::ReplaceStep::kRename, 2);
  EXPECT_TRUE(edits.apply(path_, &error)) << error;
  EXPECT_FALSE(winsys::testing::ReplaceStepFailed());
  EXPECT_EQ(winsys::profile_get(path_, "Main", "ProjCnt"), "4");
  EXPECT_EQ(winsys::profile_get(path_, "Local", "Sess"), "u/p@");
  EXPECT_FALSE(winsys::profile_get(path_, "Main", "ProjDesc2"));
  EXPECT_EQ(winsys::profile_get(path_, "Main", "Proj1"), "/home/u/a.zpj");

  // Now the very first rename would fail. The same edits are already in the file, so apply must
  // succeed without replacing it.
  winsys::testing::FailReplaceStep(winsys::testing::ReplaceStep::kRename, 1);
  std::string before = read_all(path_);
  EXPECT_TRUE(edits.apply(path_, &error)) << error;
  EXPECT_FALSE(winsys::testing::ReplaceStepFailed());
  // Disarmed by hand because it did not fire and would otherwise hit a later test.
  winsys::testing::FailReplaceStep(winsys::testing::ReplaceStep::kRename, 0);
  EXPECT_EQ(read_all(path_), before);
}

TEST_F(ProfileTest, ReplacedFileKeepsItsMode) {
  // 0640 differs from the 0600 a new file gets, so the check can tell a kept mode from a default
  // one.
  ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
  ASSERT_TRUE(winsys::profile_write(path_, "Main", "ProjCnt", "5"));
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ProfileTest, RefusesTextThatWouldBreakTheLines) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Covers line breaks in each of the three parts, "=" in a key, "]" in a section, an empty
  // section, a blank key and a key that looks like a section header.
  const Case cases[] = {
      {"Main", "Proj1", "a\r\n[Evil]\r\nx=1"}, {"Main", "Proj1", "a\nb"},
      {"Main", "Pro=j", "v"},                 {"Main", "Pr\noj", "v"},
      {"Ma]in", "k", "v"},                    {"Ma\nin", "k", "v"},
      {"", "k", "v"},                         {"Main", " ", "v"},
      {"Main", "[k", "v"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(winsys::profile_write(path_, c.section, c.key, c.value, &error)) << c.key;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(read_all(path_), kFixture);
}

// A file size limit makes the write of the new text fail part way through; the old file must
// be left whole and no temporary file behind.
TEST_F(ProfileTest, WriteThatFailsMidwayLeavesTheOldFileWhole) {
  // The value alone exceeds the 1024-byte limit set below, while the fixture is well under it.
  std::string big(4096, 'x');
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets write fail with EFBIG instead.
  sighandler_t old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  bool written = winsys::profile_write(path_, "Main", "ProjDesc1", big, &error);
  // The limit covers the whole process, so it is lifted before the checks, which may write output
  // themselves.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(read_all(path_), kFixture);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    (void)entry;
    ++files;
  }
  // The one file expected is kyt.ini itself.
  EXPECT_EQ(files, 1u) << "a temporary file was left behind";
}

TEST_F(ProfileTest, EveryFailedStepOfARewriteLeavesTheOldFileWhole) {
  // Each step is run with later and later calls failing, and ends with one run where nothing fails
  // and the write goes through.
  winsys::testing::ForEachReplaceFailure([&](winsys::testing::ReplaceStep, int) {
    std::string error;
    const bool written = winsys::profile_write(path_, "Main", "ProjCnt", "3", &error);
    if (winsys::testing::ReplaceStepFailed()) {
      EXPECT_FALSE(written);
      EXPECT_EQ(read_all(path_), kFixture);
      // Whichever step failed, the message has to name the file.
      EXPECT_NE(error.find(path_), std::string::npos) << error;
    } else {
      EXPECT_TRUE(written) << error;
      EXPECT_EQ(winsys::profile_get(path_, "Main", "ProjCnt"), "3");
      // The successful run changed the file, so the fixture is put back for the next step's
      // comparisons.
      write_all(path_, kFixture);
    }
  });
}

TEST_F(ProfileTest, WriteIntoAMissingDirectoryFailsWithAMessage) {
  std::string error;
  EXPECT_FALSE(winsys::profile_write(dir_.file("no/such.ini"), "Main", "k", "v", &error));
  EXPECT_NE(error.find("no/such.ini"), std::string::npos) << error;
}

}  // namespace
