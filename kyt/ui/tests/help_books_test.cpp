// The help books the program calls: Help Topics and Using Help open kyt's contents, Customer
// Support tvcspt's, the database error's Help tvx's, and every context id of the dialogs'
// help tables has its page in kyt.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kyt_help_ids.h"
#include "kyt_psht.h"
#include "winsys/env.h"
#include "winsys/help.h"

namespace {

class HelpBooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = winsys::env_get("KYT_HELPDIR");
    // Tests run in the module's source folder.
    winsys::env_set("KYT_HELPDIR", std::filesystem::absolute("res/help").string());
  }
  void TearDown() override {
    if (before_) {
      winsys::env_set("KYT_HELPDIR", *before_);
    } else {
      winsys::env_unset("KYT_HELPDIR");
    }
  }
  static std::string Page(const char* file, unsigned command, unsigned long data) {
    std::optional<std::string> page = winsys::help_page(file, command, data);
    return page ? std::filesystem::path(*page)
                      .lexically_relative(std::filesystem::absolute("res/help"))
                      .string()
                : "(none)";
  }
  std::optional<std::string> before_;
};

TEST_F(HelpBooksTest, TheFrameCommandsOpenTheContents) {
  EXPECT_EQ(Page("kyt.hlp", winsys::kHelpFinder, 0), "kyt/index.html");
  EXPECT_EQ(Page("kyt.hlp", winsys::kHelpHelpOnHelp, 0), "kyt/index.html");
  EXPECT_EQ(Page("tvcspt.hlp", winsys::kHelpFinder, 0), "tvcspt/index.html");
}

// The database error's Help button asks for the message's context in tvx's book; every code
// opens the book's page on reading database messages.
TEST_F(HelpBooksTest, TheDatabaseMessagesBookAnswersEveryCode) {
  for (unsigned long code : {1017ul, 942ul, 1031ul}) {
    EXPECT_EQ(Page("tvx.hlp", winsys::kHelpContext, code), "tvx/index.html") << code;
  }
}

TEST_F(HelpBooksTest, EveryContextOfTheHelpTablesHasItsPage) {
  std::vector<unsigned long> contexts = {kKytSheetHelpContext};
  for (const KytHelpTable& table : KytHelpIdTables()) {
    for (const classlib::HelpId* pair = table.pairs; pair->nControlID; ++pair) {
      contexts.push_back(pair->nContextID);
    }
  }
  for (unsigned long id : contexts) {
    EXPECT_EQ(Page("kyt.hlp", winsys::kHelpContext, id), "kyt/" + std::to_string(id) + ".html");
    EXPECT_EQ(Page("kyt.hlp", winsys::kHelpWmHelp, id), "kyt/" + std::to_string(id) + ".html");
  }
}

}  // namespace
