// The data-browsing window on real windows (Xvfb), against the real engine with the sample
// database as the local one: Open on the sample's largest table shows its rows, read back
// from the grid control with the window kept as a screenshot; an empty table shows headings
// only with no current cell; a table of 15 columns shows them all, 13 to 15 empty; a grid
// without row labels has no label column; too many rows open no window.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/mdi.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <string>

#include "classlib/gui_testing.h"
#include "classlib/scripted_ui.h"
#include "dtbl/dtbl_grid.h"
#include "kyt_app.h"
#include "kyt_data_tbl.h"
#include "kyt_frm_g.h"
#include "kyt_frm_m.h"
#include "kyt_lvw_g.h"
#include "kyt_main_frame.h"
#include "kyt_objc.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"
#include "kyt_tvw_m.h"
#include "kyt_view_controls.h"
#include "sample_database.h"
#include "test_windir.h"

namespace {

using namespace dtbl;

// One sample database, with two tables added, serves the whole suite, while each test starts and
// closes its own CKytApp on it. A test opens windows with Open, which also handles the pending
// events, and reads the control through GridOf. Tables that a test creates stay for the tests
// after it, so their names must be unique within the suite.
class DataWindowGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SetActiveTarget hands back the previous log target, which then belongs to the caller, hence
    // the delete. With stderr as the target, a logged error cannot open a message window that
    // would hold up the run.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    s_db = new kyt_test::SampleDatabase;
    // Builds "c1 NUMBER(4), c2 NUMBER(4), ..." and, beside it, the values "1, 2, ...". Each column
    // holds its own number, so a cell read from the wrong column shows up by its value.
    std::string wide = "CREATE TABLE orchard.wide15 (";
    std::string values;
    for (int i = 1; i <= 15; ++i) {
      if (i > 1) {
        wide += ", ";
        values += ", ";
      }
      wide += 'c';
      wide += std::to_string(i) + " NUMBER(4)";
      values += std::to_string(i);
    }
    s_db->RunAsSystem(
        wide + ");\nINSERT INTO orchard.wide15 VALUES (" + values + ");\n" +
        "CREATE TABLE orchard.empty_rows (tree_id NUMBER(6), variety VARCHAR2(30));\n");
  }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }
  void SetUp() override {
    // The environment and the ini file must be in place before InitInstance, so that the program
    // starts with them. The log-on entry has nothing after its "@": the database directory comes
    // from TVX_LOCAL.
    env_.Set("TVX_LOCAL", s_db->Directory());
    kyt_ui_test::WriteFile(windir_.IniPath(), std::string("[Local]\nSess=SYSTEM/") +
                                                  kyt_test::kSystemPassword + "@\n");
    // A fatal failure here skips the test body but not TearDown, which therefore checks the main
    // window for null.
    ASSERT_TRUE(app_.InitInstance());
    frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    // Fires the splash timer by hand, so the test neither waits for it nor has it go off later in
    // the middle of a check.
    frame_->FireTimer(kKytSplashTimer);
    classlib_test::PumpEvents();
  }
  void TearDown() override {
    // The frame closes first and its events are handled before ExitInstance, while the application
    // is still running.
    if (app_.m_pMainWnd) static_cast<CFrameWnd*>(app_.m_pMainWnd)->OnClose();
    classlib_test::PumpEvents();
    app_.ExitInstance();
  }

  // Opens ORCHARD's object `name` as the user would; the new data window, or null.
  template <class Object>
  CKytFrmG* Open(const char* name) {
    // The object lives only until this function returns, while the window stays open. The result
    // is whatever data window is active afterwards, so null shows a refused open only if no data
    // window was active before the call.
    Object object(name, "ORCHARD", app_.m_pLocalConnection);
    object.OpenObject();
    classlib_test::PumpEvents();
    return dynamic_cast<CKytFrmG*>(frame_->MDIGetActive());
  }
  static Grid* GridOf(CKytFrmG* window) { return dynamic_cast<Grid*>(window->m_grid.GetWindow()); }

  static kyt_test::SampleDatabase* s_db;
  // The order of these members matters, as they are destroyed in reverse: app_ goes while the
  // scripted UI, the Windows directory and the environment are still in place, and installed_ goes
  // before the ui_ it refers to.
  kyt_test::ScopedEnvironment env_;
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  kyt_ui_test::ScopedWindowsDirectory windir_;
  CKytApp app_;
  CMainFrame* frame_ = nullptr;
};

kyt_test::SampleDatabase* DataWindowGuiTest::s_db = nullptr;

TEST_F(DataWindowGuiTest, TheLargestSampleTableShowsItsRowsInTheGrid) {
  CKytFrmG* window = Open<CKytOCTable>("TREES");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetWindowText(), "TREES");
  Grid* grid = GridOf(window);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetId(), int(kKytGridId));
  // The grid fills the client area.
  EXPECT_EQ(grid->GetSize(), window->GetWindow()->GetClientSize());

  const char* headings[] = {"TREE_ID", "VARIETY", "PLANTED", "HEIGHT",
                            "GRADE",   "YIELD",   "NOTES",   "TAG"};
  ASSERT_EQ(grid->GetNumberCols(), 8);
  for (int col = 0; col < 8; ++col) EXPECT_EQ(grid->GetColLabelValue(col), headings[col]);
  ASSERT_EQ(grid->GetNumberRows(), 3);
  // Row by row as the control shows the cells: integers, text, dates, a scaled number, an
  // empty cell for null.
  EXPECT_EQ(grid->GetCellValue(0, 0), "1");
  EXPECT_EQ(grid->GetCellValue(0, 1), "Bramley");
  EXPECT_EQ(grid->GetCellValue(0, 2), "14-MAR-87");
  EXPECT_EQ(grid->GetCellValue(0, 3), "6.25");
  EXPECT_EQ(grid->GetCellValue(0, 4), "A");
  EXPECT_EQ(grid->GetCellValue(0, 5), "120");
  // Only the first 30 characters are compared, the alphabet and then "abcd"; what follows them is
  // left open.
  EXPECT_TRUE(grid->GetCellValue(0, 6).StartsWith("abcdefghijklmnopqrstuvwxyzabcd"));
  EXPECT_EQ(grid->GetCellValue(1, 1), "Cox's Orange");
  EXPECT_EQ(grid->GetCellValue(1, 5), "");  // null
  EXPECT_EQ(grid->GetCellValue(2, 1), "Conference");
  // Labels count from 1 and rows from 0, so row 2 is labelled "3".
  EXPECT_EQ(grid->GetRowLabelValue(2), "3");
  EXPECT_GT(grid->GetRowLabelSize(), 0);
  EXPECT_EQ(grid->GetGridCursorRow(), 0);
  EXPECT_EQ(grid->GetGridCursorCol(), 0);
  EXPECT_EQ(grid->SendMessage(DTBLM_GETCURROW, 0, 0), 0);
  // TREE_ID is a NUMBER: 10 characters, as wide as VARIETY's 31 scaled down.
  EXPECT_NEAR(double(grid->GetColSize(0)) / grid->GetColSize(1), 10.0 / 31, 0.02);
  // The window offers no editing of the rows it read.
  EXPECT_TRUE(grid->IsReadOnly(0, 1));
  EXPECT_EQ(grid->SendMessage(DTBLM_GETSTYLE, 0, 0) & DTS_EDIT, 0);

  // The cells show their texts where the grid puts them: the null cell and the row below the
  // last show nothing.
  wxImage cells = classlib_test::CaptureWindow(grid->GetGridWindow());
  ASSERT_TRUE(cells.IsOk());
  auto inside = [](wxRect cell) { return cell.Deflate(2); };  // not the grid lines
  for (int row = 0; row < 3; ++row) {
    for (int col : {0, 1})
      EXPECT_TRUE(classlib_test::HasDarkPixels(cells, inside(grid->CellToRect(row, col))))
          << row << "," << col;
  }
  EXPECT_TRUE(classlib_test::HasDarkPixels(cells, inside(grid->CellToRect(0, 5))));
  EXPECT_FALSE(classlib_test::HasDarkPixels(cells, inside(grid->CellToRect(1, 5))));
  wxRect below = grid->CellToRect(2, 1);
  // Moves the last row's rectangle down by its own height, to where a fourth row would be.
  below.Offset(0, below.height);
  EXPECT_FALSE(classlib_test::HasDarkPixels(cells, inside(below)));
  wxImage shot = classlib_test::CaptureWindow(window->GetWindow());
  EXPECT_FALSE(classlib_test::SavePng(shot, "kyt_data_window_trees.png").empty());
}

// The tree item whose text is `text`, searched in depth.
wxTreeItemId Find(wxTreeCtrl* tree, wxTreeItemId from, const wxString& text) {
  // Each level of the recursion keeps its own cookie, so searching a child's branch does not
  // disturb the walk over its siblings.
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree->GetFirstChild(from, cookie); c.IsOk();
       c = tree->GetNextChild(from, cookie)) {
    // An item is tested before its descendants, so of several items with the same text the topmost
    // in the tree is found. Without a match the result is an invalid item, for which IsOk is
    // false.
    if (tree->GetItemText(c) == text) return c;
    if (wxTreeItemId found = Find(tree, c, text); found.IsOk()) return found;
  }
  return wxTreeItemId();
}

TEST_F(DataWindowGuiTest, ADoubleClickOnATableInTheVistrelListOpensIt) {
  CMDIChildWnd* child = frame_->MDIGetActive();
  auto* vistrel = dynamic_cast<CKytFrmM*>(child);
  ASSERT_NE(vistrel, nullptr);
  auto* tree = dynamic_cast<wxTreeCtrl*>(
      static_cast<CKytWxTree*>(vistrel->m_pTreePane->TreeControl())->Ctrl().GetWindow());
  auto* list = dynamic_cast<wxListCtrl*>(
      static_cast<CKytWxList*>(vistrel->m_pListPane->ListControl())->Ctrl().GetWindow());
  ASSERT_TRUE(tree && list);
  // Events are handled after each selection, so that it has taken effect before the next lookup in
  // the tree or the list.
  tree->SelectItem(Find(tree, tree->GetRootItem(), "Local Database"));
  classlib_test::PumpEvents();
  tree->SelectItem(Find(tree, tree->GetRootItem(), "Table"));
  classlib_test::PumpEvents();
  long row = list->FindItem(-1, "TREES");
  // FindItem gives -1 when no entry has the text.
  ASSERT_GE(row, 0);
  wxRect rect;
  ASSERT_TRUE(list->GetItemRect(row, rect, wxLIST_RECT_LABEL));
  wxUIActionSimulator sim;
  // Aims 4 pixels into the label at half its height, so the click lands on the entry's text. The
  // move is handled before the double click, which acts at the pointer's current place.
  sim.MouseMove(list->ClientToScreen(rect.GetPosition() + wxPoint(4, rect.height / 2)));
  classlib_test::PumpEvents();
  sim.MouseDblClick();
  classlib_test::PumpEvents();

  auto* window = dynamic_cast<CKytFrmG*>(frame_->MDIGetActive());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetWindowText(), "TREES");
  EXPECT_EQ(GridOf(window)->GetCellValue(1, 1), "Cox's Orange");
}

TEST_F(DataWindowGuiTest, EachOpenMakesANewWindowAndViewsAndSnapshotsOpenToo) {
  CKytFrmG* first = Open<CKytOCTable>("HARVESTS");
  CKytFrmG* second = Open<CKytOCTable>("HARVESTS");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // A second open of the same table must not just bring the first window to the front.
  EXPECT_NE(first, second);
  CKytFrmG* view = Open<CKytOCView>("HARVEST_TOTALS");
  ASSERT_NE(view, nullptr);
  Grid* grid = GridOf(view);
  ASSERT_EQ(grid->GetNumberRows(), 2);
  EXPECT_EQ(grid->GetColLabelValue(1), "TOTAL");
  EXPECT_EQ(grid->GetCellValue(0, 1), "597.75");  // a sum without precision, shown as text
  CKytFrmG* snapshot = Open<CKytOCSnapshot>("TREE_COPY");
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(GridOf(snapshot)->GetNumberRows(), 3);
}

TEST_F(DataWindowGuiTest, AProjectMemberOpensThroughItsOwnConnectionRecord) {
  // The member takes the record its source was listed with (a copy, as in a project file).
  CKytOCTable source("HARVESTS", "ORCHARD", new CKytOSessL(*app_.m_pLocalConnection));
  CKytOPTable member(source);
  // Were both pointers the same, the open below would show nothing about the member's own record.
  ASSERT_NE(member.GetConnection(), app_.m_pLocalConnection);
  member.OpenObject();
  classlib_test::PumpEvents();
  auto* window = dynamic_cast<CKytFrmG*>(frame_->MDIGetActive());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetWindowText(), "HARVESTS");
  EXPECT_EQ(GridOf(window)->GetNumberRows(), 3);
  EXPECT_EQ(GridOf(window)->GetCellValue(2, 3), "95");
}

TEST_F(DataWindowGuiTest, AnEmptyTableShowsHeadingsOnlyWithNoCurrentCell) {
  CKytFrmG* window = Open<CKytOCTable>("EMPTY_ROWS");
  ASSERT_NE(window, nullptr);
  Grid* grid = GridOf(window);
  EXPECT_EQ(grid->GetNumberCols(), 2);
  EXPECT_EQ(grid->GetNumberRows(), 0);
  EXPECT_EQ(grid->GetColLabelValue(1), "VARIETY");
  // No current row has a value of its own, as 0 would mean the first row.
  EXPECT_EQ(grid->SendMessage(DTBLM_GETCURROW, 0, 0), DTROW_NONE);
}

TEST_F(DataWindowGuiTest, FifteenColumnsAreHeadedAndTheOnesPastTwelveStayEmpty) {
  CKytFrmG* window = Open<CKytOCTable>("WIDE15");
  ASSERT_NE(window, nullptr);
  Grid* grid = GridOf(window);
  ASSERT_EQ(grid->GetNumberCols(), 15);
  ASSERT_EQ(grid->GetNumberRows(), 1);
  for (int col = 0; col < 15; ++col) {
    const std::string number = std::to_string(col + 1);
    // The table was created with unquoted lower-case names, which the engine keeps in upper case:
    // c1 is headed "C1".
    EXPECT_EQ(grid->GetColLabelValue(col), wxString("C") + number);
    // At col 11 the cell shows its stored 12, but at col 12 "0" is expected although the row holds
    // 13: past the twelfth column these integer cells show zero, not the value read.
    EXPECT_EQ(grid->GetCellValue(0, col), col < 12 ? number : std::string("0")) << col;
  }
}

TEST_F(DataWindowGuiTest, MoreThanAThousandRowsOpenNoWindow) {
  // Joining the ten digits with themselves four times gives 10 x 10 x 10 x 10 = 10,000 rows, well
  // past the limit.
  s_db->RunAsSystem(
      "CREATE TABLE orchard.many (n NUMBER(6));\n"
      "CREATE TABLE orchard.ten (d NUMBER(1));\n"
      "INSERT INTO orchard.ten VALUES (0); INSERT INTO orchard.ten VALUES (1);\n"
      "INSERT INTO orchard.ten VALUES (2); INSERT INTO orchard.ten VALUES (3);\n"
      "INSERT INTO orchard.ten VALUES (4); INSERT INTO orchard.ten VALUES (5);\n"
      "INSERT INTO orchard.ten VALUES (6); INSERT INTO orchard.ten VALUES (7);\n"
      "INSERT INTO orchard.ten VALUES (8); INSERT INTO orchard.ten VALUES (9);\n"
      "INSERT INTO orchard.many SELECT a.d FROM orchard.ten a, orchard.ten b, "
      "orchard.ten c, orchard.ten d;\n");
  // At this point the active child is the one from the program's start, not a data window, so Open
  // can return null here.
  CMDIChildWnd* before = frame_->MDIGetActive();
  EXPECT_EQ(Open<CKytOCTable>("MANY"), nullptr);
  EXPECT_EQ(frame_->MDIGetActive(), before);
  auto boxes = ui_.CallsOf(classlib::UiCall::kMessageBox);
  // The scripted UI is new for each test, so this count also shows that starting the program
  // raised no box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "This Beta release only support query up to 1000 rows.");
}

TEST_F(DataWindowGuiTest, AGridWithoutRowLabelsHasNoLabelColumnButTheProgramsHeadings) {
  CKytFrmG* window = Open<CKytOCTable>("HARVESTS");
  ASSERT_NE(window, nullptr);
  CKytDataTbl plain;
  // The first argument chooses row labels. The grid is made directly in an open data window, as
  // the windows in the tests above have labels.
  ASSERT_TRUE(plain.Create(false, {0, 0, 200, 100}, window, kKytGridId));
  auto* grid = dynamic_cast<Grid*>(plain.GetWindow());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(plain.SendGridMessage(DTBLM_GETSTYLE), intptr_t(kKytGridStyle));
  EXPECT_EQ(grid->GetRowLabelSize(), 0);
  const Table& table = grid->GetDataTable();
  EXPECT_EQ(table.LabelColumn().colors.text, kDefaultColor);  // the kit's own
  EXPECT_EQ(table.HeadingColors().text, 0u);                  // black headings
  ASSERT_NE(table.Font(), nullptr);
  EXPECT_STREQ(table.Font()->lfFaceName, "MS Sans Serif");
  // Bits 0, 1, 2, 3, 5 and 8 make up 0x12F. All six must be set, and other bits are ignored.
  EXPECT_EQ(table.ExStyle() & 0x12F, 0x12Fu);

  CKytDataTbl labelled;
  ASSERT_TRUE(labelled.Create(true, {0, 0, 200, 100}, window, kKytGridId));
  const Table& withLabels = dynamic_cast<Grid*>(labelled.GetWindow())->GetDataTable();
  EXPECT_EQ(withLabels.LabelColumn().colors.text, 0u);
  EXPECT_EQ(withLabels.LabelColumn().width, 12);
  EXPECT_EQ(withLabels.LabelColumn().style, DTCS_CENTER);

  // Without the kit no grid exists and every message is skipped.
  dtbl::FreeKit();
  CKytDataTbl none;
  EXPECT_FALSE(none.Create(true, {0, 0, 200, 100}, window, kKytGridId));
  // With no grid to send to, the call returns -2 instead of a style.
  EXPECT_EQ(none.SendGridMessage(DTBLM_GETSTYLE), -2);
  // The kit is shared by the whole process, so it is loaded again before TearDown and before other
  // tests create grids.
  dtbl::LoadKit();
}

}  // namespace
