// New Database Connection and its dialog without windows: a name in use (in any case) brings
// the message and the dialog back with the name emptied; the dialog's refusals; placement.
#include <gtest/gtest.h>

#include "classlib/scripted_ui.h"
#include "kyt_app.h"
#include "kyt_create_connection_dlg.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "test_windir.h"

namespace {

using classlib::DialogDriver;
using classlib::UiCall;

// Runs the application's new-connection command and its dialog against a scripted user interface.
// Each test queues what the user would do, starts the command or the dialog, and then reads the
// recorded calls and the connection list. The fixture starts with one connection, "Sales", so a
// list count of 1 means that nothing was added and 2 means that one record was. The later tests
// open the dialog directly, without an application.
class NewConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KytRegisterResources();
    ASSERT_TRUE(app_.InitApplication());
    app_.ReadRecords();
    auto* sales = new CKytOSessR;
    sales->m_strName = "Sales";
    app_.m_connectionList.AddTail(sales);
  }

  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  kyt_ui_test::ScopedWindowsDirectory windir_;
  CKytApp app_;
};

// Fills all four fields with acceptable texts, so a test can replace one of them and know that
// this one caused the outcome.
void Fill(DialogDriver& d, const char* name) {
  d.Type(kIdcConnName, name);
  d.Type(kIdcUser, "grafter");
  d.Type(kIdcPassword, "blossom");
  d.Type(kIdcDatabase, "prod");
}

// A single NewConnection call uses both queued dialogs: the first ends in the message box, the
// second in the record. "SALES" collides with the fixture's "Sales" although the case differs.
TEST_F(NewConnectionTest, ANameInUseInAnyCaseAsksAgainWithTheNameEmptiedAndTheRestKept) {
  ui_.QueueDialog([](DialogDriver& d) {
    Fill(d, "SALES");
    d.Press(IDOK);
  });
  ui_.QueueDialog([](DialogDriver& d) {
    EXPECT_EQ(d.Text(kIdcConnName), CString(""));
    EXPECT_EQ(d.Text(kIdcUser), CString("grafter"));
    EXPECT_EQ(d.Text(kIdcPassword), CString("blossom"));
    EXPECT_EQ(d.Text(kIdcDatabase), CString("prod"));
    // The local database's name is not among the connections' names.
    d.Type(kIdcConnName, "Local Database");
    d.Press(IDOK);
  });
  // The pointer returned is also the one at the list's tail, so the record belongs to the list and
  // the test must not delete it.
  CKytOSessR* made = app_.NewConnection();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(ui_.AllAnswersUsed());

  std::vector<UiCall> boxes = ui_.CallsOf(UiCall::kMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString("This connection name already exists. Please pick a new name."));
  EXPECT_EQ(boxes[0].type, MB_OK);

  EXPECT_EQ(made->m_strName, CString("Local Database"));
  EXPECT_EQ(made->m_strUser, CString("grafter"));
  EXPECT_EQ(made->m_strPassword, CString("blossom"));
  EXPECT_EQ(made->m_strDatabase, CString("prod"));
  ASSERT_EQ(app_.m_connectionList.GetCount(), 2);
  EXPECT_EQ(app_.m_connectionList.GetTail(), made);
}

TEST_F(NewConnectionTest, CancelMakesNoRecord) {
  ui_.QueueDialog([](DialogDriver& d) {
    Fill(d, "Other");
    d.Press(IDCANCEL);
  });
  // The name "Other" is free and the fields are good, so Cancel alone explains the null result and
  // the count that stays at 1.
  EXPECT_EQ(app_.NewConnection(), nullptr);
  EXPECT_EQ(app_.m_connectionList.GetCount(), 1);
}

TEST_F(NewConnectionTest, TheCommandRunsIt) {
  ui_.QueueDialog([](DialogDriver& d) {
    Fill(d, "Other");
    d.Press(IDOK);
  });
  EXPECT_TRUE(app_.DoCommand(kIdNewConnection));
  EXPECT_EQ(app_.m_connectionList.GetCount(), 2);
  EXPECT_TRUE(app_.UpdateCommand(kIdAppAbout).m_bEnabled);
}

// The "/" and "@" separate the parts of a connect entry, so a user holding either would be split
// in the wrong place when read back. A line break would end the value early in an ini file, which
// keeps one key to a line.
TEST(CreateConnectionDlg, RefusesWhatAConnectEntryOrKytIniCannotHold) {
  struct Case {
    int nID;
    const char* text;
  };
  const Case cases[] = {
      {kIdcUser, "sc/ott"},
      {kIdcUser, "grafter@home"},
      {kIdcConnName, "Two\nlines"},
      {kIdcDatabase, "prod\r\n"},
  };
  for (const Case& c : cases) {
    classlib::ScriptedUi ui;
    classlib::ScopedUi installed(ui);
    CKytCreateConnectionDlg dlg;
    ui.QueueDialog([&](DialogDriver& d) {
      Fill(d, "Name");
      // Overwrites one good field; the other three stay valid.
      d.Type(c.nID, c.text);
      d.Press(IDOK);
      EXPECT_FALSE(d.Ended()) << c.text;
      EXPECT_EQ(d.Controls().GetFocus(), c.nID) << c.text;
      // The refusal leaves the dialog running, so the script has to end it, which is why DoModal
      // returns IDCANCEL below.
      d.Press(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    std::vector<UiCall> boxes = ui.CallsOf(UiCall::kMessageBox);
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION) << c.text;
  }
}

TEST(CreateConnectionDlg, LimitsTheUserAndPasswordAndSitsInTheUpperPartOfTheScreen) {
  classlib::ScriptedUi ui;
  classlib::ScopedUi installed(ui);
  // Set before DoModal, as the position is worked out from it: 768 * 0.85 = 652.8, truncated to
  // 652, and (652 - 178) / 2 = 237.
  ui.SetScreenSize({1024, 768});
  CKytCreateConnectionDlg dlg;
  dlg.m_strName = "Given";
  ui.QueueDialog([](DialogDriver& d) {
    EXPECT_EQ(d.Text(kIdcConnName), CString("Given"));
    EXPECT_EQ(d.Controls().GetLimitText(kIdcUser), 30);
    EXPECT_EQ(d.Controls().GetLimitText(kIdcPassword), 30);
    EXPECT_EQ(d.Controls().GetLimitText(kIdcConnName), 0);
    EXPECT_TRUE(d.Controls().GetCaption() == CString("Create Connection"));
    // One character more than the limit of 30; the last is dropped while typing, and OK then
    // accepts the remaining 30.
    d.Type(kIdcUser, std::string(31, 'u').c_str());
    d.Press(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strUser, CString(std::string(30, 'u')));
  std::vector<UiCall> runs = ui.CallsOf(UiCall::kDialog);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].data, 135u);
  // 380 x 178: x = (1024 - 380) / 2, y = (trunc(768 * 0.85) - 178) / 2.
  EXPECT_EQ(runs[0].position, (CPoint{322, 237}));
}

}  // namespace
