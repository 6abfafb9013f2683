// The database error report against the real engine, headless: 9301's fixed message box, the
// error dialog with the engine's text, its caption, icon and placement, and its Help button.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "classlib/scripted_ui.h"
#include "kyt_error_dlg.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "test_database.h"

namespace {

using classlib::UiCall;

class ErrorReportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KytRegisterObjects();
    s_db = new kyt_test::TestDatabase;
  }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }

  void SetUp() override {
    classlib::SetAppTitle("Tarvex7 Vistrel");
    char dir[] = "/tmp/kyt_report_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    // MSHELP comes from the environment only, never from the user's own settings.
    env_.Set("KYT_WINDIR", dir_);
    env_.Set("KYT_REGISTRY", dir_ + "/registry.ini");
    env_.Unset("TVX_CONFIG");
    env_.Unset("MSHELP");
    ui_.SetScreenSize({640, 480});
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A record whose log-on the engine refuses with 1017.
  static void WrongPassword(CKytOSess& record) {
    record.m_strUser = "SYSTEM";
    record.m_strPassword = "wrong";
    record.m_strDatabase = s_db->Directory();
  }

  static kyt_test::TestDatabase* s_db;
  std::string dir_;
  kyt_test::ScopedEnvironment env_;
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
};

kyt_test::TestDatabase* ErrorReportTest::s_db = nullptr;

TEST_F(ErrorReportTest, NoLocalDatabaseIsAFixedMessageBoxWithoutTheDatabasesText) {
  env_.Set("TVX_LOCAL", s_db->EmptyDirectory());
  CKytOSessL record;
  CKytResultSet rs;
  EXPECT_EQ(record.RunStatement(rs, SQLID_ALL_USERS), -1);

  auto boxes = ui_.CallsOf(UiCall::kMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "TVX-09301: No local host is found.");
  EXPECT_EQ(boxes[0].caption, "Tarvex7 Vistrel");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_TRUE(ui_.CallsOf(UiCall::kDialog).empty());
  // Only the log-on ran under the wait cursor: no text was asked for.
  EXPECT_EQ(ui_.WaitCursorShows(), 1);
}

TEST_F(ErrorReportTest, TheDialogShowsTheEnginesTextAndOpensTheHelpBookAtTheCode) {
  CString caption, message;
  classlib::StandardIcon icon = classlib::StandardIcon::None;
  bool openAfterHelp = false;
  ui_.QueueDialog([&](classlib::DialogDriver& d) {
    caption = d.Controls().GetCaption();
    message = d.Text(kIdcErrorMessage);
    icon = d.Controls().GetIcon(kIdcErrorIcon);
    d.Press(kIdcErrorHelp);
    openAfterHelp = !d.Ended();
    d.Press(IDOK);
  });
  CKytOSess record;
  WrongPassword(record);
  EXPECT_EQ(record.Connect(), -1);

  EXPECT_EQ(caption, "Tarvex7 Vistrel");
  EXPECT_EQ(message.str().rfind("TVX-01017: ", 0), 0u) << message.str();
  EXPECT_EQ(icon, classlib::StandardIcon::Exclamation);
  EXPECT_TRUE(openAfterHelp);

  auto dialogs = ui_.CallsOf(UiCall::kDialog);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].result, IDOK);
  // Centred across, and centred down the top 85% of the screen (408 of 480 pixels).
  const CSize size = CKytErrorDlg().GetLayout().clientSize;
  EXPECT_EQ(dialogs[0].position, (CPoint{(640 - size.cx) / 2, (408 - size.cy) / 2}));

  auto help = ui_.CallsOf(UiCall::kHelp);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].text, "tvx.hlp");
  EXPECT_EQ(help[0].type, 1u);  // the topic of a context id
  EXPECT_EQ(help[0].data, 1017u);
}

TEST_F(ErrorReportTest, HelpLooksInTheDirectoryMsHelpNames) {
  env_.Set("MSHELP", "/opt/tvx/help");
  ui_.QueueDialog([](classlib::DialogDriver& d) {
    d.Press(kIdcErrorHelp);
    d.Press(IDOK);
  });
  CKytOSess record;
  WrongPassword(record);
  EXPECT_EQ(record.Connect(), -1);
  auto help = ui_.CallsOf(UiCall::kHelp);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].text, "/opt/tvx/help\\tvx.hlp");
}

TEST_F(ErrorReportTest, ADialogTallerThanTheTopOfTheScreenStartsAboveIt) {
  ui_.SetScreenSize({640, 150});
  CKytOSess record;
  WrongPassword(record);
  EXPECT_EQ(record.Connect(), -1);
  auto dialogs = ui_.CallsOf(UiCall::kDialog);
  ASSERT_EQ(dialogs.size(), 1u);
  const CSize size = CKytErrorDlg().GetLayout().clientSize;
  // 150 * 0.85 = 127.5, cut to 127 before the halving; not clamped.
  EXPECT_EQ(dialogs[0].position.y, (127 - size.cy) / 2);
  EXPECT_LT(dialogs[0].position.y, 0);
}

}  // namespace
