// The table designer on real windows (Xvfb), against the real engine with the sample schema:
// Design on the sample's TREES shows its columns in the real grid control under the caption
// "Design Table", the owner as text; a click on the Primary Key cell of a row numbers it
// through the grid's own notifications. A screenshot of the dialog is kept.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/uiaction.h>

#include <set>
#include <string>

#include "classlib/gui_testing.h"
#include "classlib/wx_ui.h"
#include "dtbl/dtbl_grid.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_table_design_dlg.h"
#include "sample_database.h"

namespace {

TEST(TableDesignGui, DesignOnTheSampleTreesShowsItsColumnsInTheGrid) {
  delete wxLog::SetActiveTarget(new wxLogStderr);
  KytRegisterResources();
  dtbl::LoadKit();
  classlib::WxUi ui;
  classlib::ScopedUi installed(ui);
  kyt_test::SampleDatabase db;
  CKytOSessL record;
  record.m_strUser = "SYSTEM";
  record.m_strPassword = kyt_test::kSystemPassword;
  record.m_strDatabase = db.Directory();

  CKytTableDesignDlg dialog(0);
  dialog.m_pConnection = &record;
  dialog.m_bFixedOwner = 1;
  dialog.m_strOwner = "ORCHARD";
  dialog.m_strTable = "TREES";

  wxString caption, owner, table;
  std::vector<std::string> names;
  wxString keyBefore, keyAfter, typeOfFirst;
  size_t colours = 0;
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    classlib_test::PumpEvents();
    caption = window->GetTitle();
    owner = window->FindWindow(kIdcDesignOwnerText)->GetLabel();
    table = window->FindWindow(kIdcDesignTableText)->GetLabel();
    auto* grid = dynamic_cast<dtbl::Grid*>(dialog.m_grid.GetWindow());
    ASSERT_NE(grid, nullptr);
    for (int row = 0; row < 9; ++row) names.push_back(grid->GetCellValue(row, 0).utf8_string());
    typeOfFirst = grid->GetCellValue(0, kDesignType);

    // The user clicks the Primary Key cell of VARIETY.
    keyBefore = grid->GetCellValue(1, kDesignKey);
    wxRect cell = grid->CellToRect(1, kDesignKey);
    wxUIActionSimulator sim;
    sim.MouseMove(grid->GetGridWindow()->ClientToScreen(cell.GetPosition() + wxPoint(4, 4)));
    classlib_test::PumpEvents();
    sim.MouseClick();
    classlib_test::PumpEvents();
    keyAfter = grid->GetCellValue(1, kDesignKey);

    wxImage shot = classlib_test::CaptureWindow(window);
    ASSERT_TRUE(shot.IsOk());
    std::set<unsigned> seen;
    for (int y = 0; y < shot.GetHeight(); y += 2)
      for (int x = 0; x < shot.GetWidth(); x += 2)
        seen.insert(shot.GetRed(x, y) << 16 | shot.GetGreen(x, y) << 8 | shot.GetBlue(x, y));
    colours = seen.size();
    EXPECT_FALSE(classlib_test::SavePng(shot, "kyt_table_design_trees.png").empty());
    wxCommandEvent cancel(wxEVT_BUTTON, IDCANCEL);
    cancel.SetEventObject(window->FindWindow(IDCANCEL));
    window->FindWindow(IDCANCEL)->GetEventHandler()->ProcessEvent(cancel);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);

  EXPECT_EQ(caption, "Design Table");
  EXPECT_EQ(owner, "ORCHARD");
  EXPECT_EQ(table, "TREES");
  EXPECT_EQ(names, (std::vector<std::string>{"TREE_ID", "VARIETY", "PLANTED", "HEIGHT", "GRADE",
                                             "YIELD", "NOTES", "TAG", ""}));
  EXPECT_EQ(typeOfFirst, "NUMBER");
  EXPECT_EQ(keyBefore, "0");
  EXPECT_NE(keyAfter, "0");
  EXPECT_GT(colours, 4u);
}

}  // namespace
