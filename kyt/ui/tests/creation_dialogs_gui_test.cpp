// The small creation and option dialogs on real windows: each opens at the program's placement
// with its controls under their ids, and a screenshot of each is kept. A click on Create
// Role's check box reaches the dialog and enables the password edit.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/dialog.h"
#include "classlib/gui_testing.h"
#include "dialog_gui.h"
#include "classlib/wx_ui.h"
#include "kyt_obj.h"
#include "kyt_osess.h"
#include "kyt_security_dlgs.h"
#include "kyt_ui_layer.h"
#include "test_database.h"

namespace {

using kyt_test::Press;

// Opens the creation dialogs as real wx windows and inspects them while they are modal. A test
// takes a dialog from the window layer, schedules a callback, and calls DoModal, whose event loop
// then runs the callback; it looks at the window and presses Cancel so that DoModal returns.
// Findings go into local variables that are checked afterwards. The fixture also gives a
// connection to the test database for the dialog that needs one.
class CreationDialogsGui : public ::testing::Test {
 protected:
  void SetUp() override {
    KytRegisterObjects();
    classlib::SetAppTitle("Tarvex7 Vistrel");
    record_.m_strUser = "SYSTEM";
    record_.m_strPassword = kyt_test::kSystemPassword;
    record_.m_strDatabase = db_.Directory();
  }

  classlib::WxUi ui_;
  // Declared after ui_, which it refers to, so it is destroyed first and the interface outlives
  // its installation.
  classlib::ScopedUi installed_{ui_};
  kyt_test::TestDatabase db_;
  CKytOSessL record_;
  CKytUiLayer layer_;
};

// Walks a table of templates, with the caption, the control ids and the screenshot name expected
// of each.
TEST_F(CreationDialogsGui, EachDialogOpensPlacedWithItsControls) {
  struct Case {
    unsigned nIDTemplate;
    const char* caption;
    std::vector<int> ids;
    const char* shot;
  };
  const Case cases[] = {
      {CKytCreateUserData::kTemplate,
       "Create User",
       {kIdcUser, kIdcUserPassword, kIdcUserConfirm, IDOK, IDCANCEL},
       "kyt_create_user_dialog.png"},
      {CKytCreateRoleData::kTemplate,
       "Create Role",
       {kIdcRoleName, kIdcRoleProtected, kIdcPassword, IDOK, IDCANCEL},
       "kyt_create_role_dialog.png"},
      {CKytPasswordData::kTemplate,
       "Password",
       {kIdcPasswordPrompt, kIdcPassword, IDOK, IDCANCEL},
       "kyt_password_dialog.png"},
      {CKytCreateDBLinkData::kTemplate,
       "Create Database Link ",
       {kIdcLinkName, kIdcLinkDomain, kIdcUser, kIdcPassword, kIdcDatabase, kIdcPublic, IDOK,
        IDCANCEL},
       "kyt_create_dblink_dialog.png"},
      {CKytCreateSnapshotData::kTemplate,
       "Create Snapshot",
       {kIdcSnapshotUpdatable, kIdcSnapshotReadOnly, kIdcSnapshotHours, kIdcSnapshotMinutes, IDOK,
        IDCANCEL},
       "kyt_create_snapshot_dialog.png"},
      {CKytPasteTableData::kTemplate,
       "Paste Table As",
       {kIdcPasteOwner, kIdcPasteTable, kIdcPasteStructure, kIdcPasteData, IDOK, IDCANCEL},
       "kyt_paste_table_dialog.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    std::unique_ptr<CDialog> dialog = layer_.MakeDialog(c.nIDTemplate);
    ASSERT_NE(dialog, nullptr);
    // The link dialog gets its connection before it opens. The cast gives null for the other
    // templates, which skip this step.
    if (auto* link = dynamic_cast<CKytCreateDBLinkData*>(dialog.get())) link->m_pConnection = &record_;
    if (auto* prompt = dynamic_cast<CKytPasswordData*>(dialog.get())) {
      prompt->m_strPrompt = "To create a shapshot,  ORCHARD's password needs to be provided.";
    }
    wxRect placed;
    CString caption;
    std::vector<int> missing;
    wxImage shot;
    // Has to be scheduled before DoModal, which does not return until the dialog closes. The
    // references it captures stay valid because DoModal runs within the same pass of the loop.
    classlib_test::RunSoon([&] {
      auto* window = classlib_test::LastTopLevel<wxDialog>();
      ASSERT_NE(window, nullptr);
      // Lets pending events run first, so the geometry and the picture are taken from a window
      // that has had its chance to lay out and paint.
      classlib_test::PumpEvents();
      placed = window->GetScreenRect();
      caption = classlib::FromWx(window->GetTitle());
      // Gathers the absent ids instead of stopping at the first, so one failure lists them all.
      for (int id : c.ids) {
        if (window->FindWindow(id) == nullptr) missing.push_back(id);
      }
      shot = classlib_test::CaptureWindow(window);
      // Closes the dialog; without it DoModal would go on waiting. The screenshot has to be taken
      // before this point.
      Press(window, IDCANCEL);
    });
    EXPECT_EQ(dialog->DoModal(), IDCANCEL);
    EXPECT_EQ(caption, CString(c.caption));
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
    // Works from the window's real size, as fonts and borders differ between desktops and a fixed
    // position would not hold.
    const CPoint expected = classlib::DialogPlacement(ui_.ScreenSize(), {placed.width, placed.height});
    EXPECT_EQ(placed.GetPosition(), wxPoint(expected.x, expected.y));
    ASSERT_TRUE(shot.IsOk());
    EXPECT_FALSE(classlib_test::SavePng(shot, c.shot).empty());
  }
}

// Clicks twice, so the edit is seen to be disabled again as well as enabled.
TEST_F(CreationDialogsGui, ClickingPasswordProtectedEnablesThePasswordEdit) {
  std::unique_ptr<CDialog> dialog = layer_.MakeDialog(CKytCreateRoleData::kTemplate);
  ASSERT_NE(dialog, nullptr);
  // Each flag starts at the opposite of what is expected, so the test fails if the callback never
  // runs.
  bool enabledAtFirst = true, enabledAfterClick = false, enabledAfterSecond = true;
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    classlib_test::PumpEvents();
    auto* box = dynamic_cast<wxCheckBox*>(window->FindWindow(kIdcRoleProtected));
    ASSERT_NE(box, nullptr);
    wxWindow* password = window->FindWindow(kIdcPassword);
    enabledAtFirst = password->IsEnabled();
    auto click = [box] {
      // SetValue changes the box without sending an event, so the handler would not hear of it;
      // the event is therefore built and sent by hand.
      box->SetValue(!box->GetValue());
      wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
      event.SetEventObject(box);
      // The event carries the new state as well, for a handler that asks the event and not the
      // box.
      event.SetInt(box->GetValue() ? 1 : 0);
      box->GetEventHandler()->ProcessEvent(event);
    };
    click();
    enabledAfterClick = password->IsEnabled();
    click();
    enabledAfterSecond = password->IsEnabled();
    Press(window, IDCANCEL);
  });
  dialog->DoModal();
  EXPECT_FALSE(enabledAtFirst);
  EXPECT_TRUE(enabledAfterClick);
  EXPECT_FALSE(enabledAfterSecond);
}

}  // namespace
