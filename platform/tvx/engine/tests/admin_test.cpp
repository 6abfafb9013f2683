// The admin command: creating a database with passwords from the environment (none is built
// in), adding the sample schema, and keeping the alias file.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "winsys/env.h"
#include "winsys/replace_file.h"

namespace tvx::engine::testing {
namespace {

// Drives the admin program as a child process through a shell, then checks its exit status, its
// captured output and what it left behind, using the engine's own logon and alias functions in the
// test process. The alias path set before each test makes those in-process calls use a file in the
// temporary directory. The last two tests start no child: they repeat a write under a series of
// injected file replacement failures and expect either the full result or the old state.
class Admin : public ::testing::Test {
 protected:
  void SetUp() override { winsys::env_set("TVX_ALIASES", dir_.path() + "/aliases"); }
  // Runs tvxadm with `args` and the environment `env` ("NAME=value ..."), without a terminal.
  int Tvxadm(const std::string& env, const std::string& args) {
    // Password variables inherited from the caller are removed before those in `env` are set, so a
    // run sees just the ones its test names. With setsid and /dev/null there is no terminal to
    // prompt on. The shell splits this text, so paths and arguments must not contain blanks.
    std::string cmd = "env -u TVX_SYS_PASSWORD -u TVX_SYSTEM_PASSWORD -u TVX_SAMPLE_PASSWORD " +
                      env + " setsid " TVXADM_PATH " " + args + " </dev/null >" + dir_.path() +
                      "/out 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code; -1 stands for a shell that did not exit
    // normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Holds the latest run only, since each run truncates the file.
  std::string Output() {
    std::ifstream in(dir_.path() + "/out");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  TempDir dir_;
};

TEST_F(Admin, CreatesADatabaseWithTheSampleSchema) {
  std::string db = dir_.path() + "/farm";
  ASSERT_EQ(Tvxadm("TVX_SYS_PASSWORD=s1 TVX_SYSTEM_PASSWORD=s2 TVX_SAMPLE_PASSWORD=s3",
                   "create --sample --domain shire " + db),
            0)
      << Output();
  auto system = LogOn(db, "system", "s2");
  // The directory name farm and the domain shire give FARM.SHIRE.
  EXPECT_TRUE(SameRows({{"FARM.SHIRE"}}, Sql(*system, "SELECT * FROM global_name"), true));
  auto orchard = LogOn(db, "orchard", "s3");
  EXPECT_TRUE(SameRows({{"3"}}, Sql(*orchard, "SELECT count(*) FROM tree_copy"), true));
  // The passwords differ per account, so this shows that they are not mixed up.
  EXPECT_THROW(LogOn(db, "sys", "s2"), EngineError);
  EXPECT_EQ(LogOn(db, "sys", "s1")->UserName(), "SYS");
}

TEST_F(Admin, WithoutPasswordsAndTerminalCreatesNothing) {
  std::string db = dir_.path() + "/farm";
  EXPECT_NE(Tvxadm("", "create " + db), 0);
  EXPECT_NE(Output().find("TVX_SYS_PASSWORD"), std::string::npos);
  EXPECT_THROW(LogOn(db, "system", ""), EngineError);
}

TEST_F(Admin, KeepsTheAliasFile) {
  EXPECT_EQ(Tvxadm("TVX_ALIASES=" + dir_.path() + "/aliases", "alias add Farm /data/farm"), 0);
  EXPECT_EQ(Tvxadm("TVX_ALIASES=" + dir_.path() + "/aliases", "alias add shed /data/shed"), 0);
  // Names match without regard to case: this replaces the directory of Farm but keeps its first
  // spelling, leaving two entries until Shed is removed.
  EXPECT_EQ(Tvxadm("TVX_ALIASES=" + dir_.path() + "/aliases", "alias add FARM /data/new"), 0);
  EXPECT_EQ(Tvxadm("TVX_ALIASES=" + dir_.path() + "/aliases", "alias remove Shed"), 0);
  EXPECT_NE(Tvxadm("TVX_ALIASES=" + dir_.path() + "/aliases", "alias remove shed"), 0);
  std::vector<Alias> aliases = ReadAliases();
  ASSERT_EQ(aliases.size(), 1u);
  EXPECT_EQ(aliases[0].name, "Farm");
  EXPECT_EQ(aliases[0].directory, "/data/new");
  EXPECT_NE(Tvxadm("TVX_ALIASES=" + dir_.path() + "/aliases", "alias add a=b /x"), 0);
  EXPECT_EQ(ReadAliases().size(), 1u);
}

TEST_F(Admin, AFailedWriteOfTheAliasFileKeepsTheOldOne) {
  const std::vector<Alias> old = {{"Farm", "/data/farm"}};
  WriteAliases(old);
  winsys::testing::ForEachReplaceFailure([&](winsys::testing::ReplaceStep, int) {
    std::string refusal;
    try {
      WriteAliases({{"Farm", "/data/farm"}, {"Shed", "/data/shed"}});
    } catch (const EngineError& e) {
      refusal = e.what();
    }
    if (winsys::testing::ReplaceStepFailed()) {
      EXPECT_NE(refusal.find("cannot write the alias file"), std::string::npos) << refusal;
      EXPECT_EQ(ReadAliases().size(), 1u);
    } else {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(ReadAliases().size(), 2u);
      // Back to one entry; otherwise a later failing round would read two and miss its expected
      // count.
      std::ofstream(AliasFilePath()) << "Farm = /data/farm\n";  // not through the failing steps
    }
  });
}

// The key that seals link passwords is written when the first link needs it: a failure
// creates neither the link nor a part of the key.
TEST_F(EngineTest, AFailedWriteOfTheLinkKeyCreatesNoLink) {
  Sql(*sys_, "CREATE USER grafter IDENTIFIED BY blossom");
  Sql(*sys_, "GRANT CONNECT, RESOURCE TO grafter");
  auto grafter = Connect("grafter", "blossom");
  const std::string key = db_ + "/link.key";
  winsys::testing::ForEachReplaceFailure([&](winsys::testing::ReplaceStep, int) {
    const int code =
        CodeOf(*grafter, "CREATE DATABASE LINK shed CONNECT TO grafter IDENTIFIED BY blossom");
    const Rows links = Sql(*grafter, "SELECT db_link FROM all_db_links WHERE owner = 'GRAFTER'");
    if (winsys::testing::ReplaceStepFailed()) {
      EXPECT_NE(code, 0);
      EXPECT_TRUE(links.empty());
      EXPECT_FALSE(std::filesystem::exists(key));
    } else {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(links.size(), 1u);
      // The next round creates the same link name again and expects exactly one row.
      Sql(*grafter, "DROP DATABASE LINK shed");
      std::filesystem::remove(key);  // so that the next step writes it again
    }
  });
}

}  // namespace
}  // namespace tvx::engine::testing
