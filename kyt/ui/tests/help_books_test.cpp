// The help books the program calls: Help Topics and Using Help open kyt's contents, Customer
// Support tvcspt's, the database error's Help tvx's, and every context id of the dialogs'
// help tables has its page in kyt.
#include <gtest/gtest.h>

#include <filesystem>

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
  const unsigned long contexts[] = {1001, 1002, 1003, 1004, 1005, 1007, 1008, 1009, 1010,
                                    1011, 1013, 1014, 1015, 1027, 1028, 1029, 1030, 1031,
                                    1032, 1033, 1035, 1036, 1037, 1038, 1045, 1046, 1049,
                                    1050, 1051, 1053, 1054, 1055, 1056};
  for (unsigned long id : contexts) {
    EXPECT_EQ(Page("kyt.hlp", winsys::kHelpContext, id), "kyt/" + std::to_string(id) + ".html");
  }
}

}  // namespace
