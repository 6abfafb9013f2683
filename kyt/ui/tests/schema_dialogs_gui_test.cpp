// Create Index, Create View and Create Synonym on real windows (Xvfb), against the real engine
// with the sample schema: each opens at its placement with its controls under their ids; the
// user's choices in the real drop-down lists, clicks on the real grid and double clicks in the
// real tree reach the dialogs; a screenshot of each is kept.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/gui_testing.h"
#include "dialog_gui.h"
#include "classlib/wx_ui.h"
#include "dtbl/dtbl_grid.h"
#include "kyt_create_index_dlg.h"
#include "kyt_create_synonym_dlg.h"
#include "kyt_create_view_dlg.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "sample_database.h"
#include "winsys/env.h"
#include "winsys/help.h"

namespace {

using kyt_test::Choose;
using kyt_test::ClickCell;
using kyt_test::Press;

class SchemaDialogsGui : public kyt_test::SampleDialogGui {
 protected:
  static std::vector<int> Missing(wxDialog* window, const std::vector<int>& ids) {
    std::vector<int> missing;
    for (int id : ids)
      if (window->FindWindow(id) == nullptr) missing.push_back(id);
    return missing;
  }
  // Once the toolkit has caught up with lists refilled a moment ago.
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      wxMilliSleep(100);
      classlib_test::PumpEvents();
    }
  }
  // The inside of a grid cell, without its lines.
  static wxRect Inside(wxRect cell) { return cell.Deflate(2); }
  void Shoot(wxDialog* window, const char* name) {
    Settle();
    wxImage shot = classlib_test::CaptureWindow(window);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_FALSE(classlib_test::SavePng(shot, name).empty());
  }
};

TEST_F(SchemaDialogsGui, CreateIndexNumbersTheColumnsClickedInTheRealGrid) {
  CKytCreateIndexDlg dialog;
  dialog.m_pConnection = &record;
  wxRect placed;
  std::vector<int> missing;
  std::vector<std::string> orders;
  bool drawnBlank = false;
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    classlib_test::PumpEvents();
    placed = window->GetScreenRect();
    missing = Missing(window, {kIdcIndexName, kIdcOwnerList, kIdcOwnerText, kIdcTableList,
                               kIdcGridFrame, IDOK, IDCANCEL});
    Choose(window, kIdcOwnerList, "ORCHARD");
    Choose(window, kIdcTableList, "ORCHARD.TREES");
    auto* grid = dynamic_cast<dtbl::Grid*>(dialog.m_grid.GetWindow());
    ASSERT_NE(grid, nullptr);
    for (int row : {2, 0, 1}) ClickCell(grid, row, kIndexColumnOrder);
    for (int row = 0; row < 4; ++row) orders.push_back(grid->GetCellValue(row, kIndexColumnOrder).utf8_string());
    // The names and the numbers are drawn in their cells; the unnumbered Order cell and the
    // rows below the table's columns stay blank.
    Settle();
    wxImage cells = classlib_test::CaptureWindow(grid->GetGridWindow());
    ASSERT_TRUE(cells.IsOk());
    for (int row = 0; row < 3; ++row) {
      EXPECT_TRUE(classlib_test::HasDarkPixels(cells, Inside(grid->CellToRect(row, kIndexColumnName))));
      EXPECT_TRUE(classlib_test::HasDarkPixels(cells, Inside(grid->CellToRect(row, kIndexColumnOrder))));
    }
    drawnBlank = !classlib_test::HasDarkPixels(cells, Inside(grid->CellToRect(3, kIndexColumnOrder))) &&
                 !classlib_test::HasDarkPixels(cells, Inside(grid->CellToRect(8, kIndexColumnName)));
    Shoot(window, "kyt_create_index_dialog.png");
    Press(window, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetLayout().caption, CString("Create Index"));
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  const CPoint expected = classlib::DialogPlacement(ui.ScreenSize(), {placed.width, placed.height});
  EXPECT_EQ(placed.GetPosition(), wxPoint(expected.x, expected.y));
  EXPECT_EQ(orders, (std::vector<std::string>{"2", "3", "1", " "}));
  EXPECT_TRUE(drawnBlank);
}

TEST_F(SchemaDialogsGui, CreateViewAddsAColumnDoubleClickedInTheRealTree) {
  CKytCreateViewDlg dialog;
  dialog.m_pConnection = &record;
  dialog.m_bFixedOwner = 1;
  dialog.m_strOwner = "ORCHARD";
  wxRect placed;
  std::vector<int> missing;
  std::string listed, drawn;
  bool addEnabled = false;
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    classlib_test::PumpEvents();
    placed = window->GetScreenRect();
    missing =
        Missing(window, {kIdcViewName, kIdcOwnerList, kIdcOwnerText, kIdcDatabaseList, kIdcViewTree,
                         kIdcViewAdd, kIdcViewRemove, kIdcGridFrame, IDOK, IDCANCEL});
    Choose(window, kIdcDatabaseList, wxString::FromUTF8(db.Directory()));
    auto* tree = dynamic_cast<wxTreeCtrl*>(window->FindWindow(kIdcViewTree)->GetChildren()[0]);
    ASSERT_NE(tree, nullptr);
    // The user selects the Table root's ORCHARD, then TREES, then a column: each loads its children.
    auto child = [tree](wxTreeItemId parent, const wxString& text) {
      wxTreeItemIdValue cookie;
      for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
        if (tree->GetItemText(c) == text) return c;
      return wxTreeItemId();
    };
    wxTreeItemId item = tree->GetRootItem();
    for (const char* text : {"Table", "ORCHARD", "TREES", "VARIETY"}) {
      item = child(item, text);
      ASSERT_TRUE(item.IsOk()) << text;
      tree->SelectItem(item);
      classlib_test::PumpEvents();
    }
    addEnabled = window->FindWindow(kIdcViewAdd)->IsEnabled();
    wxRect at;
    ASSERT_TRUE(tree->GetBoundingRect(item, at, true));
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(at.GetPosition() + wxPoint(4, at.height / 2)));
    classlib_test::PumpEvents();
    sim.MouseDblClick();
    classlib_test::PumpEvents();
    auto* grid = dynamic_cast<dtbl::Grid*>(dialog.m_grid.GetWindow());
    ASSERT_NE(grid, nullptr);
    listed = (grid->GetCellValue(0, kViewColumnName) + " " + grid->GetCellValue(0, kViewSource)).utf8_string();
    // The added row is drawn in its cells, New Name left empty; the row below is blank.
    Settle();
    wxImage cells = classlib_test::CaptureWindow(grid->GetGridWindow());
    ASSERT_TRUE(cells.IsOk());
    for (int col = 0; col < kViewColumnCount; ++col)
      drawn.push_back(classlib_test::HasDarkPixels(cells, Inside(grid->CellToRect(0, col))) ? 'x' : '.');
    for (int col = 0; col < kViewColumnCount; ++col)
      drawn.push_back(classlib_test::HasDarkPixels(cells, Inside(grid->CellToRect(1, col))) ? 'x' : '.');
    Shoot(window, "kyt_create_view_dialog.png");
    Press(window, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  const CPoint expected = classlib::ScreenCentre(ui.ScreenSize(), {placed.width, placed.height});
  EXPECT_EQ(placed.GetPosition(), wxPoint(expected.x, expected.y));
  EXPECT_TRUE(addEnabled);
  EXPECT_EQ(listed, "VARIETY ORCHARD.TREES");
  EXPECT_EQ(drawn, "x.xx....");
  EXPECT_EQ(dialog.m_nLastRow, 0);
}

TEST_F(SchemaDialogsGui, CreateSynonymListsTheTablesOfTheChosenDatabase) {
  CKytCreateSynonymDlg dialog;
  dialog.m_pConnection = &record;
  wxRect placed;
  std::vector<int> missing;
  unsigned tables = 0;
  bool tableDrawn = false;
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    classlib_test::PumpEvents();
    placed = window->GetScreenRect();
    missing = Missing(window, {kIdcSynonymName, kIdcOwnerList, kIdcOwnerText, kIdcDatabaseList,
                               kIdcTableList, kIdcPublic, IDOK, IDCANCEL});
    Choose(window, kIdcOwnerList, "ORCHARD");
    Choose(window, kIdcDatabaseList, wxString::FromUTF8(db.Directory()));
    tables = dynamic_cast<wxChoice*>(window->FindWindow(kIdcTableList))->GetCount();
    Choose(window, kIdcTableList, "ORCHARD.TREES");
    // The chosen table is drawn in its list.
    Settle();
    wxWindow* list = window->FindWindow(kIdcTableList);
    wxImage shot = classlib_test::CaptureWindow(window);
    ASSERT_TRUE(shot.IsOk());
    wxRect text = list->GetRect();
    text.width /= 2;  // the text, not the arrow
    tableDrawn = classlib_test::HasDarkPixels(shot, text.Deflate(4));
    Shoot(window, "kyt_create_synonym_dialog.png");
    Press(window, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  const CPoint expected = classlib::DialogPlacement(ui.ScreenSize(), {placed.width, placed.height});
  EXPECT_EQ(placed.GetPosition(), wxPoint(expected.x, expected.y));
  // Every table the connection sees, of every owner.
  EXPECT_TRUE(tableDrawn);
  EXPECT_EQ(std::to_string(tables), db.Query("SELECT to_char(COUNT(*)) FROM all_tables"));
}

// F1 on a grid or a tree, which stand in places of the layout, opens the topic of the grid or
// the tree; F1 on an edit its own.
TEST_F(SchemaDialogsGui, F1InTheGridsAndTheTreeOpensTheirHelpTopics) {
  std::vector<std::string> pages;
  winsys::HelpViewer viewer = winsys::set_help_viewer([&pages](const std::string& page) {
    pages.push_back(std::filesystem::path(page).filename().string());
    return true;
  });
  std::optional<std::string> helpDir = winsys::env_get("KYT_HELPDIR");
  winsys::env_set("KYT_HELPDIR", std::filesystem::absolute("res/help").string());
  // F1 on `focus`, then the pages opened so far.
  auto pressF1 = [&pages](wxWindow* focus) {
    const size_t before = pages.size();
    focus->SetFocus();
    classlib_test::PumpEvents();
    wxUIActionSimulator input;
    input.Char(WXK_F1);
    for (int i = 0; i < 100 && pages.size() == before; ++i) {
      wxMilliSleep(10);
      classlib_test::PumpEvents();
    }
  };
  CKytCreateIndexDlg index;
  index.m_pConnection = &record;
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    window->Raise();
    auto* grid = dynamic_cast<dtbl::Grid*>(index.m_grid.GetWindow());
    ASSERT_NE(grid, nullptr);
    pressF1(grid->GetGridWindow());
    pressF1(window->FindWindow(kIdcIndexName));
    Press(window, IDCANCEL);
  });
  index.DoModal();
  CKytCreateViewDlg view;
  view.m_pConnection = &record;
  view.m_bFixedOwner = 1;
  view.m_strOwner = "ORCHARD";
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    window->Raise();
    pressF1(window->FindWindow(kIdcViewTree)->GetChildren()[0]);
    Press(window, IDCANCEL);
  });
  view.DoModal();
  winsys::set_help_viewer(viewer);
  if (helpDir) {
    winsys::env_set("KYT_HELPDIR", *helpDir);
  } else {
    winsys::env_unset("KYT_HELPDIR");
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"1038.html", "1035.html", "1030.html"}));
}

}  // namespace
