// The reporter, the output routines, the log and the recovery levels: what reaches the log,
// what a fatal report abandons, and which message stays the last one.
#include "dumvek_export.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exulog.h"
#include "exunls.h"
#include "exuout.h"
#include "exurcv.h"
#include "pelin.h"
#include "tvx72_upi.h"
#include "winsys/env_testing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A temporary directory, PELIN set up, the message file of the build and a fresh state.
class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/dumvek_report_XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    log_ = dir_ / "export.log";
    dump_ = dir_ / "expdat.dmp";


    exuenv = exuenvd{};
    ASSERT_TRUE(exu_language_blocks());
    ASSERT_TRUE(exu_open_messages());
    errno = 0;
  }
  void TearDown() override {
    exu_close_log();
    exu_close_messages();
    exu_free_language_blocks();
    exuenv = exuenvd{};
    fs::remove_all(dir_);
  }

  void open_log() { exu_open_log(log_.c_str(), dump_.c_str()); }
  // The log as written so far: it takes its name only when it is closed.
  static std::string log() {
    struct stat st {};
    const int fd = exu_log_handle();
    if (fd <= 0 || fstat(fd, &st) != 0) return "";
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    return pread(fd, text.data(), text.size(), 0) == st.st_size ? text : "";
  }

  fs::path dir_, log_, dump_;
  // The directory the build wrote the message file to.
  winsys::testing::ScopedEnv msgdir_{"KYT_MSGDIR", std::nullopt};
};

TEST_F(Report, NumberAndTextWithTheReportsArgumentsReachTheLog) {
  open_log();
  const struct {
    std::function<void()> report;
    int number;
    const char* logged;
  } cases[] = {
      {[] { exuerr(28, EXU_NONFATAL, "/data/exp dat.dmp"); }, 28,
       "\nEXP-00028: failed to create the file /data/exp dat.dmp"},
      {[] { exuerr(11, EXU_NONFATAL, "GRAFTER", "YIELDS"); }, 11,
       "\nEXP-00011: GRAFTER.YIELDS does not exist"},
      {[] { exuerr(20, EXU_NONFATAL, 65526ul); }, 20,
       "\nEXP-00020: failed to allocate memory of size 65526"},
      {[] { exuerr(0, EXU_NONFATAL); }, 0, "\nEXP-00000: Export terminated unsuccessfully\n"},
  };
  std::string expected;
  for (const auto& c : cases) {
    c.report();
    expected += c.logged;
    EXPECT_EQ(exuenv.error, c.number);
  }
  EXPECT_EQ(log(), expected);
}

TEST_F(Report, FatalReportIsWrittenThenUnwinds) {
  open_log();
  try {
    exuerr(7, EXU_FATAL, "GRAFTER", "EMPTY");
    FAIL() << "a fatal report returned";
  } catch (const exuunwind& u) {
    EXPECT_EQ(u.mno, 7);
  }
  EXPECT_EQ(log(), "\nEXP-00007: table \"GRAFTER\".\"EMPTY\" has no columns");
  EXPECT_EQ(exuenv.error, 7);
}

TEST_F(Report, DatabaseErrorAddsTheCodeAndTheDatabasesText) {
  open_log();
  int cursor = 0;
  const int code = upiopn(0, &cursor, 0);  // no session: the library refuses
  ASSERT_NE(code, 0);
  char dbtext[512];
  upigml(dbtext, sizeof dbtext);
  std::string text = dbtext;
  ASSERT_FALSE(text.empty());
  if (text.back() == '\n') text.pop_back();

  exuerr(EXU_DBERROR, EXU_NONFATAL);
  EXPECT_EQ(log(), "\nEXP-00008: database error " + std::to_string(code) + "\n" + text);
}

TEST_F(Report, SetErrnoAddsReport222WithTheSystemsTextAndIsCleared) {
  open_log();
  errno = ENOSPC;
  exuerr(2, EXU_NONFATAL);
  EXPECT_EQ(log(), std::string("\nEXP-00002: error writing the export file") +
                       "\nEXP-00222: operating system error " + std::to_string(ENOSPC) +
                       "\nSystem error message: " + std::strerror(ENOSPC) + "\n");
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(exuenv.error, 2) << "222 is written, the report's own number stays the last";
}

TEST_F(Report, WithoutALogReportsCountButNothingIsWrittenAnywhere) {
  // The console is the standard error stream: catch what reaches it.
  const fs::path console = dir_ / "console";
  const int saved = dup(STDERR_FILENO);
  const int fd = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  dup2(fd, STDERR_FILENO);
  close(fd);

  exuerr(9, EXU_NONFATAL, "GRAFTER");
  exu_summary(214, "SAPLINGS");
  EXPECT_EQ(WOutput(EXU_CONSOLE, "%s", "text"), 0);
  errno = EIO;
  exuerr(2, EXU_NONFATAL);

  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(exuenv.error, 2);
  EXPECT_EQ(read_file(console), "");
  EXPECT_FALSE(fs::exists(log_));
}

TEST_F(Report, SummaryLinesHaveNoNumber) {
  open_log();
  exu_summary(203, "GRAFTER");
  exu_summary(214, "SAPLINGS");
  exu_summary(205, 14u);
  exu_summary(200);
  EXPECT_EQ(log(),
            "\n. exporting the tables of user GRAFTER"
            "\n. . exporting table                         SAPLINGS"
            "         14 rows exported"
            "\nExport terminated successfully without warnings.\n");
  EXPECT_EQ(exuenv.error, 0) << "summary lines are no reports";
}

TEST_F(Report, OutputIsCutAt499CharactersAndCountsTheWholeText) {
  open_log();
  const std::string long_text(600, 'x');
  EXPECT_EQ(WOutput(exu_log_handle(), "%s", long_text.c_str()), 600);
  EXPECT_EQ(log(), std::string(499, 'x'));

  // In a report the number is one output and the text another.
  const std::string path = "/" + std::string(599, 'p');
  exuerr(28, EXU_NONFATAL, path.c_str());
  const std::string text = "failed to create the file " + path;
  EXPECT_EQ(log(), std::string(499, 'x') + "\nEXP-00028: " + text.substr(0, 499));
}

TEST_F(Report, AReportBeforeTheMessageFileOpensNamesTheMissingFile) {
  exu_close_messages();
  open_log();
  exuerr(28, EXU_NONFATAL, "/x");
  EXPECT_EQ(log(),
            "\nEXP-00028: Message 28 not found; no message file for product=KESTO72, "
            "facility=EXP");
}

// ---- The log file ----

TEST_F(Report, LogIsCreatedAnewOverAnOldOne) {
  write_file(log_, "an old log that is longer than the new one");
  open_log();
  exuerr(10, EXU_NONFATAL, "NOBODY");
  EXPECT_EQ(log(), "\nEXP-00010: NOBODY is not a valid username");
}

TEST_F(Report, ALogThatNamesTheDumpIsRefusedAndTheDumpStaysUntouched) {
  const std::string old_dump(
      "\x03\x00\x01"
      "EXPORT:V07.02.02\nan old dump",
      30);
  write_file(dump_, old_dump);
  fs::create_symlink(dump_, dir_ / "link.log");
  const std::string spellings[] = {dump_.string(), (dir_ / "." / "expdat.dmp").string(),
                                   (dir_ / "link.log").string()};
  for (const auto& log_path : spellings) {
    try {
      exu_open_log(log_path.c_str(), dump_.c_str());
      FAIL() << log_path << " was opened as the log";
    } catch (const exuunwind& u) {
      EXPECT_EQ(u.mno, EXU_NOCREATE) << log_path;
    }
    EXPECT_EQ(exu_log_handle(), 0);
    EXPECT_EQ(read_file(dump_), old_dump) << log_path;
    EXPECT_EQ(exuenv.error, EXU_NOCREATE);
  }
}

TEST_F(Report, ALogThatCannotBeCreatedIsFatalAndLeavesNoLog) {
  const fs::path nowhere = dir_ / "missing" / "export.log";
  EXPECT_THROW(exu_open_log(nowhere.c_str(), dump_.c_str()), exuunwind);
  EXPECT_EQ(exu_log_handle(), 0);
  EXPECT_EQ(exuenv.error, EXU_NOCREATE);
  EXPECT_EQ(errno, 0);
}

// ---- Recovery levels ----

TEST_F(Report, AFatalReportInOneTableAbandonsOnlyThatTable) {
  open_log();
  std::string done;
  const int export_result = exu_recover([&] {
    for (const char* table : {"ONE", "TWO", "THREE", "FOUR"}) {
      exu_recover([&] {
        exuerr(11, EXU_NONFATAL, "GRAFTER", table);  // a report of a table that completes
        if (std::strcmp(table, "THREE") == 0) exuerr(7, EXU_FATAL, "GRAFTER", table);
        done += table;
        done += ' ';
      });
    }
  });
  EXPECT_EQ(export_result, 0);
  EXPECT_EQ(done, "ONE TWO FOUR ");
  EXPECT_EQ(exuenv.error, 7) << "the abandoned table's number stays, the others' are restored";
  EXPECT_EQ(exu_level(), -1);
}

TEST_F(Report, CompletedTablesLeaveTheLastMessageAsItWas) {
  exuenv.error = 0;
  EXPECT_EQ(exu_recover([] {
              EXPECT_EQ(exu_recover([] { exuerr(36, EXU_NONFATAL, 77u); }), 0);
              EXPECT_EQ(exuenv.error, 0);
              exuerr(9, EXU_NONFATAL, "GRAFTER");
            }),
            0);
  EXPECT_EQ(exuenv.error, 9) << "level 0 keeps what its own reports set";
}

TEST_F(Report, AWriteFailureInATableEndsTheWholeExport) {
  open_log();
  bool after_the_table = false;
  const int result = exu_recover([&] {
    exu_recover([] { exuerr(EXU_WRITEFAILED, EXU_FATAL); });
    after_the_table = true;
  });
  EXPECT_EQ(result, EXU_WRITEFAILED);
  EXPECT_FALSE(after_the_table);
  EXPECT_EQ(log(),
            "\nEXP-00002: error writing the export file"
            "\nEXP-00002: error writing the export file");
  EXPECT_EQ(exu_level(), -1);
}

TEST_F(Report, AtMostThreeLevelsNest) {
  int deepest = -1;
  exu_recover([&] {
    exu_recover([&] {
      exu_recover([&] {
        deepest = exu_level();
        EXPECT_THROW(exulevel fourth, std::logic_error);
        EXPECT_EQ(exu_level(), 2);
      });
    });
  });
  EXPECT_EQ(deepest, 2);
  EXPECT_EQ(exu_level(), -1);
}

}  // namespace
