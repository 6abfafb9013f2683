// The dialog base run headless through the scripted seam: data exchange both ways, the
// validation messages that keep the dialog open with the focus on the field at fault, button
// commands, and the placement rule.
#include "classlib/dialog.h"

#include <gtest/gtest.h>

#include "classlib/scripted_ui.h"

namespace {

using classlib::ControlKind;
using classlib::DialogDriver;
using classlib::ScriptedUi;
using classlib::UiCall;

constexpr int kName = 1003;
constexpr int kHours = 1054;
constexpr int kMinutes = 1055;
constexpr int kUpdatable = 1052;
constexpr int kReadOnly = 1051;
constexpr int kShowSys = 1060;
constexpr int kHelp = 4002;

// A small dialog with one field of each kind the exchange handles.
class RefreshDlg : public CDialog {
 public:
  // The 160 given to the base is what GetTemplateID returns, and it also shows up as the data of
  // the dialog's own record in the scripted run.
  RefreshDlg() : CDialog(160) {
    Layout().caption = "Refresh";
    Layout().clientSize = {300, 200};
    // Only the first radio starts a group, so kReadOnly belongs to the group of kUpdatable. That
    // is why the exchange below names kUpdatable alone and still tells the two apart, as 0 and 1.
    Layout()
        .Add(ControlKind::Label, classlib::kNoId, "Name:", {10, 10, 80, 30})
        .Add(ControlKind::Edit, kName, "", {90, 10, 290, 30})
        .Add(ControlKind::Edit, kHours, "", {90, 40, 140, 60}, classlib::kRightAlign)
        .Add(ControlKind::Edit, kMinutes, "", {150, 40, 200, 60}, classlib::kRightAlign)
        .Add(ControlKind::Radio, kUpdatable, "&Updatable", {10, 70, 140, 90}, classlib::kGroupStart)
        .Add(ControlKind::Radio, kReadOnly, "&Read-Only", {150, 70, 290, 90})
        .Add(ControlKind::Check, kShowSys, "Show SYS", {10, 100, 140, 120})
        .Add(ControlKind::Button, IDOK, "OK", {10, 160, 90, 185}, classlib::kDefaultButton)
        .Add(ControlKind::Button, IDCANCEL, "Cancel", {100, 160, 180, 185})
        .Add(ControlKind::Button, kHelp, "&Help", {190, 160, 270, 185});
    MapCommand(kHelp, [this] { classlib::Ui().WinHelp("kyt.hlp", 1, GetTemplateID()); });
  }

  // The title set here replaces the layout's "Refresh", so a run is recorded under "Create
  // Snapshot".
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    SetWindowText("Create Snapshot");
    PlaceOnScreen();
    return true;
  }

  // One routine serves both directions, filling the controls from the members and reading them
  // back on OK. The checks take no control id, so keep each one directly after the Text of its
  // field: a refusal has to put the focus on that field.
  void DoDataExchange(CDataExchange* pDX) override {
    pDX->Text(kName, m_strName);
    pDX->MaxChars(m_strName, 30);
    pDX->Text(kHours, m_nHours);
    pDX->MinMaxInt(m_nHours, 0, 24);
    pDX->Text(kMinutes, m_nMinutes);
    pDX->MinMaxInt(m_nMinutes, 0, 60);
    pDX->Radio(kUpdatable, m_nType);
    pDX->Check(kShowSys, m_bShowSys);
  }

  CString m_strName;
  int m_nHours = 0;
  int m_nMinutes = 0;
  // With -1 neither radio is chosen. The test of wrong input leaves it so, and OK still ends the
  // dialog.
  int m_nType = -1;
  int m_bShowSys = 0;
};

class DialogTest : public ::testing::Test {
 protected:
  // Keep this ahead of installed_, which is built from a reference to it and, as members are
  // destroyed in reverse order, goes first.
  ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
};

TEST_F(DialogTest, MembersFillTheControlsAndOkReadsThemBack) {
  RefreshDlg dlg;
  dlg.m_strName = "SALES";
  dlg.m_nHours = 2;
  dlg.m_nType = 1;
  ui_.QueueDialog([](DialogDriver& d) {
    EXPECT_EQ(d.Text(kName), "SALES");
    EXPECT_EQ(d.Text(kHours), "2");
    EXPECT_EQ(d.Text(kMinutes), "0");
    EXPECT_EQ(d.Controls().GetCheck(kUpdatable), 0);
    EXPECT_EQ(d.Controls().GetCheck(kReadOnly), 1);
    // Blanks around a number are dropped and a minus before zero is accepted, so the members
    // become 12 and 0 without a message box.
    d.Type(kHours, " 12 ");
    d.Type(kMinutes, "-0");
    d.Click(kUpdatable);
    d.Click(kShowSys);
    d.Type(kName, CString('x', 40));  // the edit takes 30
    d.Press(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strName, CString('x', 30));
  EXPECT_EQ(dlg.m_nHours, 12);
  EXPECT_EQ(dlg.m_nMinutes, 0);
  EXPECT_EQ(dlg.m_nType, 0);
  EXPECT_EQ(dlg.m_bShowSys, 1);
  EXPECT_TRUE(ui_.CallsOf(UiCall::kMessageBox).empty());
}

TEST_F(DialogTest, WrongInputIsRefusedWithTheFocusOnTheFieldAndTheDialogStaysOpen) {
  struct Case {
    int nID;
    CString text;
    const char* message;
  };
  // Text that does not parse gets the plain integer message, and only a parsed number is checked
  // against the range. So "-1" is out of range, while "99999999999", too big for a 32-bit int,
  // counts as no integer at all. Empty text is refused, not read as 0.
  const Case cases[] = {
      {kHours, "25", "Please enter an integer between 0 and 24."},
      {kHours, "-1", "Please enter an integer between 0 and 24."},
      {kMinutes, "61", "Please enter an integer between 0 and 60."},
      {kHours, "1x", "Please enter an integer."},
      {kHours, "", "Please enter an integer."},
      {kMinutes, "99999999999", "Please enter an integer."},
      {kName, CString('n', 31), "Please enter no more than 30 characters."},
  };
  classlib::SetAppTitle("Tarvex7 Vistrel");
  for (const Case& c : cases) {
    // A fresh seam for each case keeps the count of message boxes at one. That count also shows
    // that the second OK, with "7" in the field, raised no further box.
    ScriptedUi ui;
    classlib::ScopedUi installed(ui);
    RefreshDlg dlg;
    dlg.m_nHours = 5;
    ui.QueueDialog([&c](DialogDriver& d) {
      d.Controls().SetText(c.nID, c.text);  // past the edit's limit, as a paste could
      d.Press(IDOK);
      EXPECT_FALSE(d.Ended()) << c.message;
      EXPECT_EQ(d.Controls().GetFocus(), c.nID) << c.message;
      d.Controls().SetText(c.nID, "7");
      d.Press(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.message;
    auto boxes = ui.CallsOf(UiCall::kMessageBox);
    ASSERT_EQ(boxes.size(), 1u) << c.message;
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].caption, "Tarvex7 Vistrel");
    // The mask leaves only the icon bits, so the box's button flags do not affect the comparison.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  }
  classlib::SetAppTitle("");
}

TEST_F(DialogTest, CancelLeavesTheMembersAndCommandsKeepItOpen) {
  RefreshDlg dlg;
  dlg.m_strName = "KEEP";
  ui_.QueueDialog([](DialogDriver& d) {
    d.Type(kName, "CHANGED");
    d.Press(kHelp);
    EXPECT_FALSE(d.Ended());
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_strName, "KEEP");
  auto help = ui_.CallsOf(UiCall::kHelp);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].data, 160u);

  // Unscripted: cancelled after the initialisation; the record holds caption and template.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  auto runs = ui_.CallsOf(UiCall::kDialog);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].caption, "Create Snapshot");
  EXPECT_EQ(runs[1].data, 160u);
  // The controls are gone once the run ends.
  EXPECT_THROW(dlg.GetDlgItemText(kName), std::logic_error);
}

// Both errors come out of DoModal, because the script runs inside it: one when the script returns
// with the dialog still open, one when it names a control the layout lacks.
TEST_F(DialogTest, AScriptThatDoesNotEndTheDialogIsAnError) {
  RefreshDlg dlg;
  ui_.QueueDialog([](DialogDriver& d) { d.Type(kName, "x"); });
  EXPECT_THROW(dlg.DoModal(), std::logic_error);
  ui_.QueueDialog([](DialogDriver& d) { d.Type(999, "x"); });
  EXPECT_THROW(dlg.DoModal(), std::out_of_range);
}

TEST(DialogPlacement, CentredInTheTopEightyFivePercent) {
  struct Case {
    CSize screen;
    CSize dialog;
    CPoint at;
  };
  // Across, the free width is halved: (640 - 200) / 2 = 220, and 640 - 641 = -1 gives 0. The last
  // row fixes the order of the steps down the screen: cutting 652.8 to 652 before subtracting 700
  // would give -48 and so -24, not -23.
  const Case cases[] = {
      {{640, 480}, {200, 200}, {220, 104}},   // (408 - 200) / 2
      {{1024, 768}, {301, 151}, {361, 250}},  // trunc(652.8 - 151) = 501, halved
      {{640, 480}, {641, 501}, {0, -46}},     // -93 / 2 truncates toward zero
      {{1024, 768}, {100, 700}, {462, -23}},  // trunc(-47.2) = -47, halved: -23
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classlib::DialogPlacement(c.screen, c.dialog), c.at)
        << c.dialog.cx << "x" << c.dialog.cy;
  }
  // Plain centring uses the full height, hence (480 - 200) / 2 = 140 where the placement rule
  // gives 104.
  EXPECT_EQ(classlib::ScreenCentre({640, 480}, {200, 200}), (CPoint{220, 140}));
}

TEST_F(DialogTest, InitialisationPlacesTheDialogOnTheSeamsScreen) {
  ui_.SetScreenSize({640, 480});
  RefreshDlg dlg;
  dlg.DoModal();
  auto runs = ui_.CallsOf(UiCall::kDialog);
  ASSERT_EQ(runs.size(), 1u);
  // The 300 by 200 client size counts as the whole dialog here: (640 - 300) / 2 = 170 and (408 -
  // 200) / 2 = 104.
  EXPECT_EQ(runs[0].position, (CPoint{170, 104}));
}

}  // namespace
