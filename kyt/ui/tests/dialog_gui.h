// What the dialog tests on real windows (under Xvfb) do as the user: press a button, choose
// an entry of a drop-down list, click a grid cell with the pointer; and the fixture of those
// that run against the sample schema as SYSTEM.
#ifndef KYT_UI_TESTS_DIALOG_GUI_H
#define KYT_UI_TESTS_DIALOG_GUI_H

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/uiaction.h>

#include "classlib/gui_testing.h"
#include "classlib/wx_ui.h"
#include "dtbl/dtbl_grid.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "sample_database.h"

namespace kyt_test {

// Presses button `id` of the running dialog.
inline void Press(wxDialog* window, int id) {
  wxWindow* button = window->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// Chooses `text` in drop-down list `id`, as the user's pick does.
inline void Choose(wxDialog* window, int id, const wxString& text) {
  auto* choice = dynamic_cast<wxChoice*>(window->FindWindow(id));
  ASSERT_NE(choice, nullptr) << id;
  ASSERT_TRUE(choice->SetStringSelection(text)) << text;
  wxCommandEvent event(wxEVT_CHOICE, id);
  event.SetEventObject(choice);
  event.SetInt(choice->GetSelection());
  choice->GetEventHandler()->ProcessEvent(event);
  classlib_test::PumpEvents();
}

// Clicks cell (row, col) of the grid with the pointer.
inline void ClickCell(dtbl::Grid* grid, int row, int col) {
  wxUIActionSimulator sim;
  wxRect cell = grid->CellToRect(row, col);
  sim.MouseMove(grid->GetGridWindow()->ClientToScreen(cell.GetPosition() + wxPoint(4, 4)));
  classlib_test::PumpEvents();
  sim.MouseClick();
  classlib_test::PumpEvents();
}

// Real windows, the program's resources and grid kit, a sample database and SYSTEM's record
// on it.
class SampleDialogGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    delete wxLog::SetActiveTarget(new wxLogStderr);
    KytRegisterResources();
    dtbl::LoadKit();
  }
  void SetUp() override {
    record.m_strUser = "SYSTEM";
    record.m_strPassword = kSystemPassword;
    record.m_strDatabase = db.Directory();
  }

  classlib::WxUi ui;
  classlib::ScopedUi installed{ui};
  SampleDatabase db;
  CKytOSessL record;
};

}  // namespace kyt_test

#endif
