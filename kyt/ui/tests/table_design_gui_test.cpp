// The table designer on real windows (Xvfb), against the real engine with the sample schema:
// Design on the sample's TREES shows its columns in the real grid control under the caption
// "Design Table", the owner as text; a click on the Primary Key cell of a row numbers it
// through the grid's own notifications; a screenshot of the dialog is kept. New Table with a
// free owner lists the users, and a name typed into the first row gets its defaults and is
// created on OK.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/log.h>
#include <wx/uiaction.h>

#include <set>
#include <string>

#include "classlib/gui_testing.h"
#include "dialog_gui.h"
#include "classlib/wx_ui.h"
#include "dtbl/dtbl_grid.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_table_design_dlg.h"
#include "sample_database.h"

namespace {

using kyt_test::ClickCell;
using kyt_test::Press;

using TableDesignGui = kyt_test::SampleDialogGui;

TEST_F(TableDesignGui, DesignOnTheSampleTreesShowsItsColumnsInTheGrid) {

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
    owner = window->FindWindow(kIdcOwnerText)->GetLabel();
    table = window->FindWindow(kIdcDesignTableText)->GetLabel();
    auto* grid = dynamic_cast<dtbl::Grid*>(dialog.m_grid.GetWindow());
    ASSERT_NE(grid, nullptr);
    for (int row = 0; row < 9; ++row) names.push_back(grid->GetCellValue(row, 0).utf8_string());
    typeOfFirst = grid->GetCellValue(0, kDesignType);

    // The user clicks the Primary Key cell of VARIETY.
    keyBefore = grid->GetCellValue(1, kDesignKey);
    ClickCell(grid, 1, kDesignKey);
    keyAfter = grid->GetCellValue(1, kDesignKey);

    wxImage shot = classlib_test::CaptureWindow(window);
    ASSERT_TRUE(shot.IsOk());
    std::set<unsigned> seen;
    for (int y = 0; y < shot.GetHeight(); y += 2)
      for (int x = 0; x < shot.GetWidth(); x += 2)
        seen.insert(shot.GetRed(x, y) << 16 | shot.GetGreen(x, y) << 8 | shot.GetBlue(x, y));
    colours = seen.size();
    EXPECT_FALSE(classlib_test::SavePng(shot, "kyt_table_design_trees.png").empty());
    Press(window, IDCANCEL);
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

TEST_F(TableDesignGui, NewTableWithAFreeOwnerIsTypedIntoTheGridAndCreated) {

  CKytTableDesignDlg dialog(1);
  dialog.m_pConnection = &record;
  wxString caption, type, size;
  bool ownerListed = false;
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    classlib_test::PumpEvents();
    caption = window->GetTitle();
    auto* owners = dynamic_cast<wxChoice*>(window->FindWindow(kIdcOwnerList)->GetChildren()[0]);
    ASSERT_NE(owners, nullptr);
    ownerListed = owners->FindString("ORCHARD") != wxNOT_FOUND;
    owners->SetStringSelection("ORCHARD");
    dynamic_cast<wxTextCtrl*>(window->FindWindow(kIdcDesignTableName))->SetValue("boxes");

    auto* grid = dynamic_cast<dtbl::Grid*>(dialog.m_grid.GetWindow());
    ASSERT_NE(grid, nullptr);
    ClickCell(grid, 0, kDesignName);
    wxUIActionSimulator sim;
    sim.Text("label");
    classlib_test::PumpEvents();
    sim.Char(WXK_RETURN);
    classlib_test::PumpEvents();
    type = grid->GetCellValue(0, kDesignType);
    size = grid->GetCellValue(0, kDesignSize);
    Press(window, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(caption, "Create Table");
  EXPECT_TRUE(ownerListed);
  EXPECT_EQ(type, "VARCHAR2");
  EXPECT_EQ(size, "10");
  EXPECT_EQ(std::string(dialog.m_strOwner), "ORCHARD");
  EXPECT_EQ(std::string(dialog.m_strTable), "boxes");
  EXPECT_EQ(db.Query("SELECT column_name || ' ' || data_type || ' ' || data_length FROM "
                     "all_tab_columns WHERE owner = 'ORCHARD' AND table_name = 'BOXES'"),
            "LABEL VARCHAR2 10");
}

}  // namespace
