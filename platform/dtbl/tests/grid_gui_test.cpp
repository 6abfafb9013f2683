// The grid control on real windows (Xvfb), driven by the pointer and the keyboard through the
// toolkit's event simulator: the notifications come in the order owners rely on (button down,
// then the move after the open edit is stored, then edit begin, check boxes included), a
// reply of 1 keeps the grid from acting, and messages end edits with or without storing.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/gui_testing.h"
#include "dtbl/dtbl_grid.h"

namespace {

using namespace dtbl;

class GridGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    delete wxLog::SetActiveTarget(new wxLogStderr);
    LoadKit();
    frame_ = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(20, 20), wxSize(600, 300));
    grid_ = Grid::Create(
        frame_,
        WS_CHILD | WS_VISIBLE | DTS_EDIT | DTS_OWNERDEF | DTS_HGRID | DTS_VGRID | DTS_ROWNUMBERS,
        wxRect(0, 0, 580, 260), 118);
    ASSERT_NE(grid_, nullptr);
    // Name (text 10), Size (integer), Null? (check box), three blank rows.
    Send(DTBLM_SETCOLCOUNT, 3);
    const char* headings[] = {"Column\r\nName", "Size", "Null?"};
    const uint16_t types[] = {DTT_ZSTRING, DTT_INT4, DTT_CHECKBOX};
    for (uint16_t c = 0; c < 3; ++c) {
      Send(DTBLM_SETCOLHEADING, c, reinterpret_cast<intptr_t>(headings[c]));
      Send(DTBLM_SETCOLTYPE, c, types[c]);
      Send(DTBLM_SETCOLSIZE, c, 10);
      Send(DTBLM_SETCOLWIDTH, c, 60);
    }
    Send(DTBLM_SETCURSOR, 0, DTROW_APPEND);
    for (int r = 0; r < 3; ++r) Send(DTBLM_INSERTROW);
    grid_->SetNotifySink([this](int nID, unsigned code) {
      EXPECT_EQ(nID, 118);
      int row = int(Send(DTBLM_GETNOTIFYROW)), col = int(Send(DTBLM_GETNOTIFYCOL));
      std::string note = Name(code) + "(" + std::to_string(row) + "," + std::to_string(col) + ")";
      // What a handler reads of the cell left: the stored edit, if any.
      if (code == DTBLN_CELLCHANGED) note += " name0=" + Text(0, 0);
      notes_.push_back(note);
      if (code == DTBLN_BUTTONDOWN && refuseClicks_) Send(DTBLM_SETREPLY, 0, 1);
    });
    frame_->Show();
    frame_->Raise();
    classlib_test::PumpEvents();
    Send(DTBLM_SETCURCELL, 0, 0);
    grid_->GetGridWindow()->SetFocus();
    classlib_test::PumpEvents();
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    classlib_test::PumpEvents();
  }

  intptr_t Send(unsigned msg, uint16_t wParam = 0, intptr_t lParam = 0) {
    return grid_->SendMessage(msg, wParam, lParam);
  }
  std::string Text(int col, int row) {
    char buffer[16] = {};
    Send(DTBLM_SETCURSOR, uint16_t(col), row);
    Send(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(buffer));
    return buffer;
  }
  static std::string Name(unsigned code) {
    switch (code) {
      case DTBLN_BUTTONDOWN:
        return "down";
      case DTBLN_CELLCHANGED:
        return "changed";
      case DTBLN_EDITBEGIN:
        return "begin";
      case DTBLN_DBLCLK:
        return "dblclk";
      case DTBLN_DESTROY:
        return "destroy";
      default:
        return "?";
    }
  }
  // Moves the pointer to the middle of the cell and presses the left button there.
  void Click(int row, int col, bool bDouble = false) {
    wxRect rect = grid_->CellToRect(row, col);
    wxPoint scrolled = grid_->CalcScrolledPosition(rect.GetPosition());
    wxPoint screen =
        grid_->GetGridWindow()->ClientToScreen(scrolled + wxPoint(rect.width / 2, rect.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    classlib_test::PumpEvents();
    if (bDouble) {
      sim.MouseDblClick();
    } else {
      sim.MouseClick();
    }
    classlib_test::PumpEvents();
  }
  void Type(const char* text) {
    wxUIActionSimulator sim;
    sim.Text(text);
    classlib_test::PumpEvents();
  }

  wxFrame* frame_ = nullptr;
  Grid* grid_ = nullptr;
  std::vector<std::string> notes_;
  bool refuseClicks_ = false;
};

TEST_F(GridGuiTest, AnEditIsStoredBeforeTheMoveIsToldAndACheckBoxEditBeginsToo) {
  Type("apple");
  EXPECT_TRUE(grid_->IsCellEditControlShown());
  Click(1, 2);  // the Null? check box of row 1
  EXPECT_EQ(notes_, (std::vector<std::string>{"begin(0,0)", "down(1,2)", "changed(1,2) name0=apple",
                                              "begin(1,2)"}));
  EXPECT_EQ(Text(2, 1).size(), 1u);  // toggled on: 1
  int32_t value = 0;
  Send(DTBLM_SETCURSOR, 2, 1);
  Send(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(&value));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(Send(DTBLM_GETCURROW), 1);

  // The space bar on the current check box toggles it off with a new edit begin, no move.
  notes_.clear();
  Type(" ");
  EXPECT_EQ(notes_, (std::vector<std::string>{"begin(1,2)"}));
  Send(DTBLM_SETCURSOR, 2, 1);
  Send(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(&value));
  EXPECT_EQ(value, 0);
}

TEST_F(GridGuiTest, AReplyOfOneKeepsTheGridFromActingOnTheClick) {
  refuseClicks_ = true;
  Click(2, 2);
  EXPECT_EQ(notes_, (std::vector<std::string>{"down(2,2)"}));
  EXPECT_EQ(Send(DTBLM_GETCURROW), 0);
  EXPECT_EQ(grid_->GetGridCursorRow(), 0);
  Send(DTBLM_SETCURSOR, 2, 2);
  EXPECT_EQ(Send(DTBLM_GETCELLATTR), 0);
  int32_t value = -1;
  Send(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(&value));
  EXPECT_EQ(value, 0);  // not toggled
}

TEST_F(GridGuiTest, WithoutTheEditStyleNoCellTakesTypingButAnEditableColumnDoes) {
  Send(DTBLM_SETSTYLE, 0, Send(DTBLM_GETSTYLE) & ~intptr_t(DTS_EDIT));
  Type("x");
  EXPECT_FALSE(grid_->IsCellEditControlShown());
  EXPECT_TRUE(notes_.empty());
  Click(0, 2);
  EXPECT_EQ(notes_, (std::vector<std::string>{"down(0,2)", "changed(0,2) name0="}));  // no toggle
  Send(DTBLM_SETCOLSTYLE, 0, intptr_t(DTCS_EDIT));
  Send(DTBLM_SETCURCELL, 0, 1);
  Type("y");
  EXPECT_TRUE(grid_->IsCellEditControlShown());
}

TEST_F(GridGuiTest, MessagesEndAnEditStoringItOrNotAndMovesByMessageAreNotTold) {
  Type("pear");
  ASSERT_TRUE(grid_->IsCellEditControlShown());
  Send(DTBLM_EDIT, DTEDIT_CANCEL);
  EXPECT_FALSE(grid_->IsCellEditControlShown());
  EXPECT_EQ(Text(0, 0), "");

  Type("plum");
  // With extended style 0x20 a move by message first stores the open edit.
  Send(DTBLM_SETEXSTYLE, 0, intptr_t(DTXS_STOREONMOVE));
  EXPECT_EQ(Send(DTBLM_SETCURCELL, 1, 2), 0);
  EXPECT_EQ(Text(0, 0), "plum");
  EXPECT_EQ(Send(DTBLM_GETCURROW), 2);
  EXPECT_EQ(grid_->GetGridCursorCol(), 1);
  EXPECT_EQ(Send(DTBLM_SETCURCELL, 0xFFFF, -1), kRefused);  // changes nothing
  EXPECT_EQ(Send(DTBLM_GETCURROW), 2);
  EXPECT_EQ(notes_, (std::vector<std::string>{"begin(0,0)", "begin(0,0)"}));

  // An integer cell stores what parses as a number.
  Type("42");
  Send(DTBLM_EDIT, DTEDIT_STORE);
  int32_t size = 0;
  Send(DTBLM_SETCURSOR, 1, 2);
  Send(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(&size));
  EXPECT_EQ(size, 42);
}

TEST_F(GridGuiTest, ADoubleClickIsToldAndTheHeadingsTakeTwoLines) {
  Click(2, 0, true);
  EXPECT_NE(std::find(notes_.begin(), notes_.end(), "dblclk(2,0)"), notes_.end());
  EXPECT_EQ(grid_->GetColLabelValue(0), "Column\nName");
  EXPECT_GE(grid_->GetColLabelSize(), 2 * grid_->GetCharHeight());
  EXPECT_EQ(grid_->GetRowLabelValue(0), "1");
  // Grid lines follow the two line styles.
  EXPECT_NE(grid_->GetRowGridLinePen(0).GetStyle(), wxPENSTYLE_TRANSPARENT);
  Send(DTBLM_SETSTYLE, 0, Send(DTBLM_GETSTYLE) & ~intptr_t(DTS_HGRID));
  EXPECT_EQ(grid_->GetRowGridLinePen(0).GetStyle(), wxPENSTYLE_TRANSPARENT);
  EXPECT_NE(grid_->GetColGridLinePen(0).GetStyle(), wxPENSTYLE_TRANSPARENT);
  // The row-select style shows the current row selected whole.
  Send(DTBLM_SETSTYLE, 0, Send(DTBLM_GETSTYLE) | intptr_t(DTS_ROWSELECT));
  Send(DTBLM_SETCURCELL, 1, 1);
  EXPECT_TRUE(grid_->IsInSelection(1, 0));
  EXPECT_TRUE(grid_->IsInSelection(1, 2));
}

TEST_F(GridGuiTest, TheWindowToldOfItsEndAndNoGridWithoutTheKit) {
  grid_->Destroy();
  EXPECT_EQ(notes_, (std::vector<std::string>{"destroy(0,0)"}));
  grid_ = nullptr;
  FreeKit();
  EXPECT_EQ(Grid::Create(frame_, WS_CHILD, wxRect(0, 0, 10, 10), 118), nullptr);
  LoadKit();
}

}  // namespace
