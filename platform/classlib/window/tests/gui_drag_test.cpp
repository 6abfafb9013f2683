// The drop target's wiring to the toolkit: the toolkit's drag callbacks reach the target's
// callbacks with the point, its answers become the toolkit's effects, and a drop with no
// data readable (no drag of this process running) hands over an empty data object.
#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/frame.h>

#include "classlib/clipboard.h"
#include "classlib/gui_testing.h"
#include "classlib/window.h"

namespace {

// Answers move over the left half, copy over the right half; records what it got.
class HalfTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject*, unsigned, CPoint) override {
    m_pEntered = pWnd;
    return DROPEFFECT_NONE;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* pData, unsigned, CPoint point) override {
    m_nFormatsSeen = int(pData->GetFormats().size());
    return point.x < 100 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  }
  void OnDragLeave(CWnd*) override { ++m_nLeaves; }
  bool OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT effect, CPoint point) override {
    m_dropEffect = effect;
    m_dropPoint = point;
    m_nFormatsDropped = int(pData->GetFormats().size());
    return m_bTake;
  }
  CWnd* m_pEntered = nullptr;
  int m_nFormatsSeen = -1;
  int m_nLeaves = 0;
  DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
  CPoint m_dropPoint;
  int m_nFormatsDropped = -1;
  bool m_bTake = true;
};

TEST(GuiDropTarget, ToolkitCallbacksReachTheTargetAndItsAnswersBecomeEffects) {
  classlib::RegisterClipboardFormat("Table");
  CWnd wnd;
  wnd.Attach(new wxFrame(nullptr, wxID_ANY, "target", wxPoint(0, 0), wxSize(200, 200)));
  HalfTarget target;
  ASSERT_TRUE(target.Register(&wnd));
  wxDropTarget* toolkit = wnd.GetWindow()->GetDropTarget();
  ASSERT_NE(toolkit, nullptr);

  EXPECT_EQ(toolkit->OnEnter(10, 10, wxDragCopy), wxDragNone);
  EXPECT_EQ(target.m_pEntered, &wnd);
  EXPECT_EQ(toolkit->OnDragOver(10, 10, wxDragCopy), wxDragMove);
  EXPECT_EQ(toolkit->OnDragOver(150, 10, wxDragCopy), wxDragCopy);
  EXPECT_EQ(target.m_nFormatsSeen, 0);  // no drag offers anything here
  toolkit->OnLeave();
  EXPECT_EQ(target.m_nLeaves, 1);

  EXPECT_EQ(toolkit->OnData(150, 20, wxDragMove), wxDragMove);
  EXPECT_EQ(target.m_dropEffect, DROPEFFECT_MOVE);
  EXPECT_EQ(target.m_dropPoint, (CPoint{150, 20}));
  EXPECT_EQ(target.m_nFormatsDropped, 0);
  target.m_bTake = false;
  EXPECT_EQ(toolkit->OnData(150, 20, wxDragCopy), wxDragNone);  // refused: nothing happened
  EXPECT_EQ(target.m_dropEffect, DROPEFFECT_COPY);
  target.Revoke();
  wnd.DestroyWindow();
  classlib_test::PumpEvents();
}

}  // namespace
