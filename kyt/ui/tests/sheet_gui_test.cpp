// Property sheets and context help on real windows (under Xvfb): the local database's sheet
// in the toolkit's sheet dialog, its Tablespace tab chosen and a tablespace picked, the chart
// read back from the screen; the 30 MB / 10 MB chart's colours at points of its geometry; F1
// and the right button on a control of the Create Connection dialog reaching the help viewer.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/propdlg.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classlib/gui_testing.h"
#include "classlib/window.h"
#include "classlib/wx_ui.h"
#include "dtbl/dtbl_grid.h"
#include "kyt_create_connection_dlg.h"
#include "kyt_obj.h"
#include "kyt_objc.h"
#include "kyt_osess.h"
#include "kyt_pie_chart.h"
#include "kyt_resources.h"
#include "kyt_ui_layer.h"
#include "sample_database.h"
#include "winsys/env.h"
#include "winsys/help.h"

namespace {

// The defaulted comparison is exact in all three components, with no tolerance. The output
// operator lets a failed EXPECT_EQ print the colour found on the screen.
struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
Rgb At(const wxImage& image, int x, int y) {
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}
// The dark pair is the bright one at three quarters, 255 * 3 / 4 cut to 191. The bright colours
// are expected on the pie's top and the dark ones on its band.
constexpr Rgb kMagenta{255, 0, 255}, kBlue{0, 0, 255}, kDarkMagenta{191, 0, 191}, kDarkBlue{0, 0, 191};

// Waits about one second at most, in 100 steps of 10 ms, and handles events between them, as
// simulated input arrives as events. It gives up silently, so the caller has to check the result
// itself.
void WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 100 && !done(); ++i) {
    wxMilliSleep(10);
    classlib_test::PumpEvents();
  }
}

// Window layer, help viewer and help directory are settings of the whole process. SetUp keeps the
// previous values and TearDown puts them back, because the layer and the viewer's lambda belong to
// a fixture that is about to be destroyed.
class SheetGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KytRegisterObjects();
    KytRegisterResources();
    s_db = new kyt_test::SampleDatabase;
    dtbl::LoadKit();  // the index page's grid
  }
  static void TearDownTestSuite() {
    dtbl::FreeKit();
    delete s_db;
    s_db = nullptr;
  }
  void SetUp() override {
    before_ = KytSetWindowLayer(&layer_);
    viewer_ = winsys::set_help_viewer([this](const std::string& page) {
      // Just the file name is kept, so the expected pages do not depend on where the help
      // directory lies.
      pages_.push_back(std::filesystem::path(page).filename().string());
      return true;
    });
    help_ = winsys::env_get("KYT_HELPDIR");
    // "res/help" is taken relative to the working directory, so the test has to be started where
    // that directory exists.
    winsys::env_set("KYT_HELPDIR", std::filesystem::absolute("res/help").string());
  }
  void TearDown() override {
    KytSetWindowLayer(before_);
    winsys::set_help_viewer(viewer_);
    // An empty optional means that the variable was not set before. It is removed again then,
    // which is not the same as setting it to an empty text.
    if (help_) {
      winsys::env_set("KYT_HELPDIR", *help_);
    } else {
      winsys::env_unset("KYT_HELPDIR");
    }
  }

  static kyt_test::SampleDatabase* s_db;
  classlib::WxUi ui_;
  classlib::ScopedUi installed_{ui_};
  CKytUiLayer layer_;
  CKytWindowLayer* before_ = nullptr;
  winsys::HelpViewer viewer_;
  std::optional<std::string> help_;
  std::vector<std::string> pages_;  // the pages the help viewer was given
};
kyt_test::SampleDatabase* SheetGuiTest::s_db = nullptr;

TEST_F(SheetGuiTest, TheLocalDatabasesSheetShowsTheChosenTablespacesChart) {
  CKytOSessL local;
  local.m_strName = "Local Database";
  local.m_strUser = "SYSTEM";
  local.m_strPassword = kyt_test::kSystemPassword;
  local.m_strDatabase = s_db->Directory();
  wxImage chart, sheetShot;
  wxString freeText;
  // Starts as true so that the check below fails if the script never gets to look at the sheet.
  bool closeBox = true;
  std::vector<wxString> tabs;
  // Has to be scheduled before ShowProperties, which returns only after the sheet is closed. The
  // script runs while the sheet is open and copies out what is checked later.
  classlib_test::RunSoon([&] {
    auto* sheet = classlib_test::LastTopLevel<wxPropertySheetDialog>();
    ASSERT_NE(sheet, nullptr);
    closeBox = sheet->HasFlag(wxCLOSE_BOX) || sheet->HasFlag(wxSYSTEM_MENU);
    wxBookCtrlBase* book = sheet->GetBookCtrl();
    for (size_t i = 0; i < book->GetPageCount(); ++i) tabs.push_back(book->GetPageText(i));
    book->SetSelection(1);
    classlib_test::PumpEvents();
    auto* list = dynamic_cast<wxChoice*>(sheet->FindWindow(kIdcTablespaceList));
    ASSERT_NE(list, nullptr);
    int index = list->FindString("USER_DATA");
    ASSERT_NE(index, wxNOT_FOUND);
    list->SetSelection(index);
    // SetSelection on a wxChoice sends no event. The one that a user's choice would cause is built
    // by hand, or the page would not learn of the selection.
    wxCommandEvent chosen(wxEVT_CHOICE, kIdcTablespaceList);
    chosen.SetEventObject(list);
    chosen.SetInt(index);
    list->GetEventHandler()->ProcessEvent(chosen);
    classlib_test::PumpEvents();
    wxWindow* pie = sheet->FindWindow(kIdcSpaceChart);
    ASSERT_NE(pie, nullptr);
    ASSERT_TRUE(pie->IsShown());
    // The picture is taken before Cancel, while the window still exists.
    chart = classlib_test::CaptureWindow(pie);
    sheetShot = classlib_test::CaptureWindow(sheet);
    freeText = sheet->FindWindow(kIdcSpaceFree)->GetLabel();
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    sheet->GetEventHandler()->ProcessEvent(cancel);
  });
  local.ShowProperties();
  EXPECT_FALSE(closeBox);
  EXPECT_EQ(tabs, (std::vector<wxString>{"General", "Tablespace"}));
  // 10150K is 10393600 bytes, the free figure given to KytPieLayout below. The 92160 used bytes
  // bring the total to 10 MB, so less than one percent is used.
  EXPECT_EQ(freeText, "10150K");
  ASSERT_TRUE(chart.IsOk());
  EXPECT_FALSE(classlib_test::SavePng(sheetShot, "kyt_tablespace_sheet.png").empty());
  // USER_DATA is 99% free: the top's upper half and the band's left part are magenta.
  KytPieGeometry g = KytPieLayout({0, 0, chart.GetWidth(), chart.GetHeight()}, 10393600, 92160);
  EXPECT_EQ(At(chart, g.cx - g.rx / 2, g.cy - g.ry / 2), kMagenta);
  EXPECT_EQ(At(chart, g.cx, (g.BandTop(g.cx) + g.BandBottom(g.cx)) / 2), kDarkMagenta);
}

TEST_F(SheetGuiTest, AnIndexsPageListsTheTablesColumnsWithTheirOrder) {
  CKytOSessL local;
  local.m_strName = "Local Database";
  local.m_strUser = "SYSTEM";
  local.m_strPassword = kyt_test::kSystemPassword;
  local.m_strDatabase = s_db->Directory();
  CKytOCIndex index("I_HARVESTS_PICKED", "ORCHARD", &local);
  std::vector<std::string> rows;
  wxImage shot;
  classlib_test::RunSoon([&] {
    auto* sheet = classlib_test::LastTopLevel<wxPropertySheetDialog>();
    ASSERT_NE(sheet, nullptr);
    struct Close {  // also when a check below fails
      wxDialog* d;
      ~Close() {
        // Runs on every way out of the script, including the return inside a failed ASSERT.
        // Without it the sheet would stay open and ShowProperties would not come back.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        d->GetEventHandler()->ProcessEvent(ok);
      }
    } close{sheet};
    classlib_test::PumpEvents();
    auto* grid = dynamic_cast<wxGrid*>(sheet->FindWindow(kKytGridId));
    ASSERT_NE(grid, nullptr);
    // The grid's row count is fixed and does not follow the number of columns, so rows past the
    // table's last column exist and are blank.
    EXPECT_EQ(grid->GetNumberRows(), 256);
    EXPECT_EQ(grid->GetColLabelValue(1), "Order");
    // Four columns and the first blank row. An order cell without a number holds one space, hence
    // "= " for the fifth.
    for (int i = 0; i < 5; ++i) {
      rows.push_back((grid->GetCellValue(i, 0) + "=" + grid->GetCellValue(i, 1)).ToStdString());
    }
    shot = classlib_test::CaptureWindow(sheet);
  });
  index.ShowProperties();
  EXPECT_EQ(rows, (std::vector<std::string>{"HARVEST_ID= ", "TREE_ID= ", "PICKED=1", "WEIGHT=2", "= "}));
  EXPECT_FALSE(classlib_test::SavePng(shot, "kyt_index_sheet.png").empty());
}

TEST_F(SheetGuiTest, TheChartsColoursFollowItsGeometry) {
  wxFrame frame(nullptr, wxID_ANY, "chart", wxDefaultPosition, wxSize(260, 220));
  auto* back = new wxPanel(&frame);  // fills the frame; the chart keeps its size inside it
  auto* panel = new wxPanel(back, wxID_ANY, wxPoint(0, 0), wxSize(200, 150));
  frame.Show();
  CWnd placeholder;
  placeholder.Attach(panel);
  CKytPieChart pie;
  pie.SetValue("31457280", CKytPieChart::kFree);  // 30 MB
  pie.SetValue("10485760", CKytPieChart::kUsed);  // 10 MB
  pie.Subclass(&placeholder);
  panel->Refresh();
  classlib_test::PumpEvents();
  wxImage shot = classlib_test::CaptureWindow(panel);
  ASSERT_TRUE(shot.IsOk());
  // The points below come from a layout of 200 by 150, so they fit the picture only if it has that
  // width.
  ASSERT_EQ(shot.GetWidth(), 200);
  EXPECT_FALSE(classlib_test::SavePng(shot, "kyt_pie_30_10.png").empty());
  // Only the ratio matters for the angles: 30 to 10 is the same three to one as the byte counts
  // above. Free takes 270 degrees and used takes 90.
  KytPieGeometry g = KytPieLayout({0, 0, 200, 150}, 30, 10);
  // Top: free from 3 o'clock counterclockwise to 6 o'clock, used in the lower right quarter.
  EXPECT_EQ(At(shot, g.cx + g.rx / 2, g.cy - g.ry / 2), kMagenta);  // upper right
  EXPECT_EQ(At(shot, g.cx - g.rx / 2, g.cy + g.ry / 2), kMagenta);  // lower left
  EXPECT_EQ(At(shot, g.cx + g.rx / 2, g.cy + g.ry / 2), kBlue);     // lower right
  // Band: free left of the split (under the wedge's end), used right of it.
  int left = g.cx - g.rx / 2, right = g.cx + g.rx / 2;
  EXPECT_EQ(At(shot, left, (g.BandTop(left) + g.BandBottom(left)) / 2), kDarkMagenta);
  EXPECT_EQ(At(shot, right, (g.BandTop(right) + g.BandBottom(right)) / 2), kDarkBlue);
  // Outside the ellipse the background stays.
  Rgb corner = At(shot, 1, 1);
  EXPECT_NE(corner, kMagenta);
  EXPECT_NE(corner, kBlue);
  // The panel belongs to the frame, which destroys it. The wrapper lets go of it first.
  placeholder.Attach(nullptr);
}

TEST_F(SheetGuiTest, F1AndTheRightButtonOnAControlOpenItsHelpTopic) {
  std::vector<std::string> afterF1;
  classlib_test::RunSoon([&] {
    auto* dialog = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(dialog, nullptr);
    wxWindow* password = dialog->FindWindow(kIdcPassword);
    ASSERT_NE(password, nullptr);
    dialog->Raise();
    // F1 goes to the control that has the focus, and the pump lets the focus change take effect
    // before the key is sent.
    password->SetFocus();
    classlib_test::PumpEvents();
    wxUIActionSimulator input;
    input.Char(WXK_F1);
    WaitFor([&] { return !pages_.empty(); });
    // A copy, because the right click adds to the same list and the wait below needs the earlier
    // size.
    afterF1 = pages_;
    wxWindow* database = dialog->FindWindow(kIdcDatabase);
    // The middle of the control in screen coordinates, which the simulator expects. The focus is
    // still on the password, so the second page shows that the right button goes by the pointer.
    wxPoint other = database->GetScreenRect().GetPosition() + database->GetSize() / 2;
    input.MouseMove(other);
    classlib_test::PumpEvents();
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    WaitFor([&] { return pages_.size() > afterF1.size(); });
    wxCommandEvent cancel(wxEVT_BUTTON, IDCANCEL);
    dialog->GetEventHandler()->ProcessEvent(cancel);
  });
  CKytCreateConnectionDlg dialog;
  dialog.DoModal();
  EXPECT_EQ(afterF1, std::vector<std::string>{"1050.html"});
  EXPECT_EQ(pages_, (std::vector<std::string>{"1050.html", "1051.html"}));
}

}  // namespace
