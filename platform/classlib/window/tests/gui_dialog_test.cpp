// Dialogs on real windows: the layout becomes controls with the layout's ids, the placement
// rule holds on the screen, the icon shows, Help reaches the help viewer, and OK ends the run
// with the fields read back. A screenshot of the dialog is kept.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "classlib/dialog.h"
#include "classlib/gui_testing.h"
#include "classlib/scripted_ui.h"
#include "classlib/tree_ctrl.h"
#include "classlib/wx_ui.h"
#include "winsys/env.h"
#include "winsys/help.h"

namespace {

constexpr int kHelpButton = 4002;
constexpr int kMessage = 4003;
constexpr int kIcon = 4004;
constexpr int kName = 1003;

// An error report: icon, message, a name field, OK and Help.
class ReportDlg : public CDialog {
 public:
  ReportDlg() : CDialog(4001) {
    Layout().caption = "Error";
    Layout().clientSize = {360, 150};
    Layout()
        .Add(classlib::ControlKind::Icon, kIcon, "", {16, 16, 48, 48})
        .Add(classlib::ControlKind::Label, kMessage, "", {64, 16, 344, 64}, classlib::kMultiLine)
        .Add(classlib::ControlKind::Edit, kName, "", {64, 72, 344, 98})
        .Add(classlib::ControlKind::Button, IDOK, "&OK", {64, 110, 164, 140},
             classlib::kDefaultButton)
        .Add(classlib::ControlKind::Button, kHelpButton, "&Help", {180, 110, 280, 140});
    // The help book's name without its extension becomes the folder and 942 the page, so the
    // viewer should be handed tvx/942.html below the help directory.
    MapCommand(kHelpButton, [] { classlib::Ui().WinHelp("tvx.hlp", 1, 942); });
  }
  // The message is only shown and never read back, so it is set here, while DoDataExchange handles
  // the name field alone. The title set here replaces the layout's "Error".
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    SetWindowText("Tarvex7 Vistrel");
    SetDlgItemText(kMessage, m_strMessage);
    Controls().SetIcon(kIcon, classlib::StandardIcon::Exclamation);
    PlaceOnScreen();
    return true;
  }
  void DoDataExchange(CDataExchange* pDX) override { pDX->Text(kName, m_strName); }

  CString m_strMessage;
  CString m_strName;
};

// Hands the button a click event directly, without the pointer, and the handler has run by the
// time this returns. The ASSERT needs a function returning void and leaves only this helper, not
// its caller.
void Press(wxDialog* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

TEST(GuiDialog, RealDialogIsPlacedShowsItsControlsAndRunsItsButtons) {
  classlib::WxUi ui;
  classlib::ScopedUi installed(ui);

  std::filesystem::path books = std::filesystem::temp_directory_path() / "classlib_gui_help";
  std::filesystem::create_directories(books / "tvx");
  // The stream is a temporary, so the page is written and closed at the end of this statement,
  // before Help looks for it.
  std::ofstream(books / "tvx" / "942.html") << "942";
  winsys::env_set("KYT_HELPDIR", books.string());
  std::vector<std::string> shown;
  winsys::HelpViewer before = winsys::set_help_viewer([&](const std::string& page) {
    shown.push_back(page);
    return true;
  });

  ReportDlg dlg;
  dlg.m_strMessage = "TVX-00942: table or view does not exist";
  dlg.m_strName = "SALES";
  // These are filled while the dialog is up and checked after DoModal, when its window can no
  // longer be asked.
  wxRect placed;
  CString caption, message, field;
  wxImage shot;
  // This has to be arranged before DoModal, which does not return until the dialog ends; the
  // callback runs from the dialog's own event loop.
  classlib_test::RunSoon([&] {
    wxDialog* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    // Pending events are handled first so that the window is laid out and painted before its
    // position and picture are taken.
    classlib_test::PumpEvents();
    placed = window->GetScreenRect();
    caption = classlib::FromWx(window->GetTitle());
    message = classlib::FromWx(window->FindWindow(kMessage)->GetLabel());
    shot = classlib_test::CaptureWindow(window);
    static_cast<wxTextCtrl*>(window->FindWindow(kName))->SetValue("ORDERS");
    // Help must come before OK, since OK ends the dialog and takes its buttons away.
    Press(window, kHelpButton);
    Press(window, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  winsys::set_help_viewer(before);
  winsys::env_unset("KYT_HELPDIR");

  // The expected place is worked out from the window's measured size, frame included, so the check
  // does not depend on how thick the display's window borders are.
  CPoint expected = classlib::DialogPlacement(ui.ScreenSize(), {placed.width, placed.height});
  // The test needs a display of exactly this size.
  EXPECT_EQ(ui.ScreenSize(), (CSize{1024, 768}));
  EXPECT_EQ(placed.GetPosition(), wxPoint(expected.x, expected.y));
  EXPECT_EQ(caption, "Tarvex7 Vistrel");
  EXPECT_EQ(message, "TVX-00942: table or view does not exist");
  EXPECT_EQ(dlg.m_strName, "ORDERS");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(std::filesystem::path(shown[0]), books / "tvx" / "942.html");

  ASSERT_TRUE(shot.IsOk());
  EXPECT_FALSE(classlib_test::SavePng(shot, "classlib_error_dialog.png").empty());
  // The icon's square holds pixels of more than the dialog's background colour; the empty
  // strip right of the buttons holds only that colour.
  auto colours = [&](int x0, int y0, int x1, int y1) {
    // Each pixel's red, green and blue are packed into one number, so the set's size is the count
    // of different colours. The right and bottom edges are left out, so 16 to 48 covers the icon's
    // 32 by 32 pixels exactly.
    std::set<unsigned> seen;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        seen.insert(shot.GetRed(x, y) << 16 | shot.GetGreen(x, y) << 8 | shot.GetBlue(x, y));
      }
    }
    return seen;
  };
  EXPECT_GT(colours(16, 16, 48, 48).size(), 3u);
  // The Help button ends at x = 280, so a strip from 300 to 340 at the buttons' height meets no
  // control.
  EXPECT_EQ(colours(300, 110, 340, 140).size(), 1u);
  std::filesystem::remove_all(books);
}

}  // namespace

namespace {

// A dialog with a tree in a place of its layout, as the view dialog has.
class TreeDlg : public CDialog {
 public:
  TreeDlg() : CDialog(166) {
    Layout().caption = "Create View";
    Layout().clientSize = {300, 220};
    Layout()
        .Add(classlib::ControlKind::Custom, 2000, "", {10, 10, 290, 170})
        .Add(classlib::ControlKind::Button, IDOK, "OK", {10, 180, 100, 210},
             classlib::kDefaultButton);
  }
  bool OnInitDialog() override {
    CDialog::OnInitDialog();
    CentreOnScreen();
    // The same dialog object is run twice in the test, so the flag is cleared on each
    // initialisation; otherwise the run without windows would still show the first run's true.
    m_bHadPlace = false;
    if (CWnd* place = Controls().GetCustomWindow(2000)) {
      m_bHadPlace = true;
      // The tree is a child of the place, so its rectangle starts at 0, 0 and takes the place's
      // size: 290 - 10 = 280 by 170 - 10 = 160. Its id, 2001, differs from the place's 2000 so
      // that each can be found by itself.
      m_tree.Create(TVS_HASBUTTONS, {0, 0, 280, 160}, place, 2001);
      m_tree.InsertItem("GRAFTER", 18, 18);
    }
    return true;
  }
  CTreeCtrl m_tree;
  bool m_bHadPlace = false;
};

TEST(GuiDialog, CustomPlaceHoldsAControlTheDialogMakes) {
  classlib::WxUi ui;
  classlib::ScopedUi installed(ui);
  TreeDlg dlg;
  wxRect placed;
  CString first;
  classlib_test::RunSoon([&] {
    wxDialog* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    placed = window->GetScreenRect();
    ASSERT_NE(window->FindWindow(2001), nullptr);
    // The tree must be read while the dialog is up, as its window goes when the run ends.
    first = dlg.m_tree.GetItemText(dlg.m_tree.GetRootItem());
    Press(window, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.m_bHadPlace);
  EXPECT_EQ(first, "GRAFTER");
  CPoint centre = classlib::ScreenCentre(ui.ScreenSize(), {placed.width, placed.height});
  EXPECT_EQ(placed.GetPosition(), wxPoint(centre.x, centre.y));
  EXPECT_EQ(dlg.m_tree.GetWindow(), nullptr);  // went with the dialog

  // Without windows the place is null and the dialog runs on.
  classlib::ScriptedUi scripted;
  // The seam installed last is the one in use, so the same dialog now runs without real windows.
  // The queued result ends it with OK and no script, yet its initialisation still runs, which is
  // what resets the flag.
  classlib::ScopedUi headless(scripted);
  scripted.QueueDialogResult(IDOK);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(dlg.m_bHadPlace);
}

}  // namespace

namespace {

// Radio buttons, a check box and a limited edit on real controls.
class ChoiceDlg : public CDialog {
 public:
  ChoiceDlg() : CDialog(4003) {
    Layout().caption = "Delete Object";
    Layout().clientSize = {300, 200};
    Layout()
        .Add(classlib::ControlKind::GroupBox, classlib::kNoId, "Delete From", {5, 5, 295, 80})
        .Add(classlib::ControlKind::Radio, 1049, "&Project Only", {15, 25, 280, 45},
             classlib::kGroupStart)
        .Add(classlib::ControlKind::Radio, 1050, "Project And &Database", {15, 50, 280, 70})
        .Add(classlib::ControlKind::Check, 1060, "Show SYS", {15, 90, 280, 110})
        .Add(classlib::ControlKind::Edit, 1000, "", {15, 120, 280, 145}, classlib::kPassword)
        .Add(classlib::ControlKind::Button, IDOK, "OK", {15, 160, 100, 190},
             classlib::kDefaultButton);
  }
  // The radio value counts from the group's first button, 1049, so the default of 1 selects 1050.
  // The length check follows the text it applies to.
  void DoDataExchange(CDataExchange* pDX) override {
    pDX->Radio(1049, m_nDeleteFrom);
    pDX->Check(1060, m_bShowSys);
    pDX->Text(1000, m_strPassword);
    pDX->MaxChars(m_strPassword, 30);
  }
  int m_nDeleteFrom = 1;
  int m_bShowSys = 0;
  CString m_strPassword;
};

// Answers every message box at once with OK and notes the window it belongs to.
class MessageBoxOwners : public wxModalDialogHook {
 public:
  // The hook is in force for as long as this object lives, so declare it before the first message
  // box a test expects.
  MessageBoxOwners() { Register(); }
  ~MessageBoxOwners() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    // Returning wxID_NONE lets a dialog run as usual, which the dialog under test needs. Any other
    // value is taken as the result, and the message box is never shown.
    if (!dynamic_cast<wxMessageDialog*>(dialog)) return wxID_NONE;
    m_owners.push_back(dialog->GetParent());
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
  std::vector<wxWindow*> m_owners;
};

// A message box shown while a modal dialog runs belongs to that dialog, so that the dialog is
// in front again when the box goes; without one it belongs to the application's window.
TEST(GuiDialog, AMessageBoxBelongsToTheModalDialogInFront) {
  classlib::WxUi ui;
  classlib::ScopedUi installed(ui);
  wxFrame main(nullptr, wxID_ANY, "Tarvex7 Vistrel");
  main.Show();
  // The box shown outside any dialog takes this frame as its owner. The top window is cleared
  // again before the test ends, because the frame is a local object.
  wxTheApp->SetTopWindow(&main);
  MessageBoxOwners owners;
  EXPECT_EQ(ui.MessageBox("Outside", "Tarvex7 Vistrel", MB_OK), IDOK);
  ReportDlg dlg;
  wxWindow* shown = nullptr;
  classlib_test::RunSoon([&] {
    shown = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(classlib::AppMessageBox("Inside"), IDOK);
    Press(static_cast<wxDialog*>(shown), IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  wxTheApp->SetTopWindow(nullptr);
  // The owners come in the order the boxes were asked for: first the frame, then the dialog. By
  // now the dialog has ended, so its pointer is only compared, not followed.
  EXPECT_EQ(owners.m_owners, (std::vector<wxWindow*>{&main, shown}));
}

TEST(GuiDialog, RadioCheckAndLimitedEditExchangeOnRealControls) {
  classlib::WxUi ui;
  classlib::ScopedUi installed(ui);
  ChoiceDlg dlg;
  dlg.m_strPassword = CString('p', 31);  // longer than allowed: kept whole, refused on OK
  bool secondOn = false;
  CString shown;
  classlib_test::RunSoon([&] {
    wxDialog* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    secondOn = static_cast<wxRadioButton*>(window->FindWindow(1050))->GetValue();
    shown = classlib::FromWx(static_cast<wxTextCtrl*>(window->FindWindow(1000))->GetValue());
    // Choosing the first radio clears the second, as they share a group, so the member comes back
    // as 0.
    static_cast<wxRadioButton*>(window->FindWindow(1049))->SetValue(true);
    static_cast<wxCheckBox*>(window->FindWindow(1060))->SetValue(true);
    // This also brings the text within the limit of 30; with the 31 characters left in place, OK
    // would be refused and the dialog would stay open.
    static_cast<wxTextCtrl*>(window->FindWindow(1000))->SetValue("secret");
    Press(window, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(secondOn);
  EXPECT_EQ(shown, CString('p', 31));
  EXPECT_EQ(dlg.m_nDeleteFrom, 0);
  EXPECT_EQ(dlg.m_bShowSys, 1);
  EXPECT_EQ(dlg.m_strPassword, "secret");
}

}  // namespace
