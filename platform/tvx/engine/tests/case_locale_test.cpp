// Keywords, names and passwords fold by ASCII rules whatever the process's locale: under a
// Turkish locale the C library's toupper leaves "i" alone, which must change nothing here.
#include <clocale>
#include <string>

#include "engine_fixture.h"
#include "errors.h"
#include "winsys/ascii.h"

namespace tvx::engine::testing {
namespace {

constexpr const char* kTurkish = "tr_TR.UTF-8";

class TurkishLocaleTest : public EngineTest {
 protected:
  void SetUp() override {
    // scripts/setup generates this locale; without it the test would prove nothing.
    ASSERT_NE(std::setlocale(LC_ALL, kTurkish), nullptr) << kTurkish << " is not installed";
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::setlocale(LC_ALL, "C");
  }
};

TEST_F(TurkishLocaleTest, StatementsInLowerCaseRun) {
  EXPECT_EQ(CodeOf(*sys_, "create table orchard_trees (id number, kind varchar2(20))"), 0);
  EXPECT_EQ(CodeOf(*sys_, "insert into orchard_trees values (1, 'fig')"), 0);
  EXPECT_EQ(CodeOf(*sys_, "insert into orchard_trees values (2, 'lime')"), 0);
  EXPECT_TRUE(SameRows({{"fig"}, {"lime"}},
                       Sql(*sys_, "select distinct kind from orchard_trees "
                                  "where id in (1, 2) and kind like '%i%'"),
                       false));
  EXPECT_TRUE(SameRows({{"FIG"}}, Sql(*sys_, "select upper(kind) from orchard_trees where id = 1"),
                       true));
}

TEST_F(TurkishLocaleTest, NamesPasswordsAndAliasesIgnoreCase) {
  ASSERT_EQ(CodeOf(*sys_, "create user picker identified by pippin"), 0);
  ASSERT_EQ(CodeOf(*sys_, "grant connect to picker"), 0);
  EXPECT_EQ(LogOn(db_, "PICKER", "PIPPIN")->UserName(), "PICKER");
  EXPECT_EQ(LogOn(db_, "picker", "pippin")->UserName(), "PICKER");

  WriteAliases({{"orchard_hill", db_}});
  EXPECT_EQ(LogOn("ORCHARD_HILL", "picker", "pippin")->UserName(), "PICKER");
}

TEST_F(TurkishLocaleTest, AsciiHelpersFoldOnlyAsciiLetters) {
  EXPECT_EQ(winsys::ascii_upper(std::string("distinct i\xC4\xB1")), "DISTINCT I\xC4\xB1");
  EXPECT_EQ(winsys::ascii_lower(std::string("INSERT \xC4\xB0")), "insert \xC4\xB0");
  EXPECT_TRUE(winsys::ascii_iequals("Internal", "INTERNAL"));
  EXPECT_FALSE(winsys::ascii_iequals("internal", "internat"));
  EXPECT_FALSE(winsys::ascii_iequals("\xC4\xB1nternal", "Internal"));
}

}  // namespace
}  // namespace tvx::engine::testing
