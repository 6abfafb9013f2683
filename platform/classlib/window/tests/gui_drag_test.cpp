// The drop target's wiring to the toolkit: the toolkit's drag callbacks reach the target's
// callbacks with the point, its answers become the toolkit's effects, a drop where it last
// answered no effect is refused, and a drop with no
// data readable (no drag of this process running) hands over an empty data object. The drag
// image of an image list is shown over the window entered and hidden as the pointer leaves.
// A tree item dragged by the pointer (real pointer events) drops on a list beside it.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include "classlib/clipboard.h"
#include "classlib/gui_testing.h"
#include "classlib/image_list.h"
#include "classlib/list_ctrl.h"
#include "classlib/tree_ctrl.h"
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

  // A target that takes the drag answers the toolkit with the action it suggests: its keys
  // are not ours (Ctrl allows copy only, Shift move only), and it refuses a drop whose answer
  // it does not allow. The target's own effect goes to its drop.
  EXPECT_EQ(toolkit->OnEnter(10, 10, wxDragCopy), wxDragNone);
  EXPECT_EQ(target.m_pEntered, &wnd);
  EXPECT_EQ(toolkit->OnDragOver(10, 10, wxDragCopy), wxDragCopy);  // the target moves
  EXPECT_EQ(toolkit->OnData(10, 20, wxDragCopy), wxDragCopy);
  EXPECT_EQ(target.m_dropEffect, DROPEFFECT_MOVE);
  EXPECT_EQ(toolkit->OnDragOver(150, 10, wxDragMove), wxDragMove);  // the target copies
  EXPECT_EQ(toolkit->OnDragOver(150, 10, wxDragCopy), wxDragCopy);
  EXPECT_EQ(target.m_nFormatsSeen, 0);  // no drag offers anything here
  toolkit->OnLeave();
  EXPECT_EQ(target.m_nLeaves, 1);

  // A drop where the target's last answer was no effect (a window around it may have taken
  // the drag) never reaches the target: it is told that the drag left.
  EXPECT_EQ(toolkit->OnEnter(10, 10, wxDragCopy), wxDragNone);
  EXPECT_FALSE(toolkit->OnDrop(10, 10));
  EXPECT_EQ(target.m_nLeaves, 2);
  EXPECT_EQ(toolkit->OnDragOver(150, 10, wxDragCopy), wxDragCopy);
  EXPECT_TRUE(toolkit->OnDrop(150, 10));
  EXPECT_EQ(target.m_nLeaves, 2);

  EXPECT_EQ(toolkit->OnData(150, 20, wxDragMove), wxDragMove);
  EXPECT_EQ(target.m_dropEffect, DROPEFFECT_COPY);
  EXPECT_EQ(target.m_dropPoint, (CPoint{150, 20}));
  EXPECT_EQ(target.m_nFormatsDropped, 0);
  target.m_bTake = false;
  EXPECT_EQ(toolkit->OnData(150, 20, wxDragCopy), wxDragNone);  // refused: nothing happened
  EXPECT_EQ(target.m_dropEffect, DROPEFFECT_COPY);
  target.Revoke();
  wnd.DestroyWindow();
  classlib_test::PumpEvents();
}

TEST(GuiDragImage, FollowsThePointerFromBeginToEndAndOnlyOverTheWindowEntered) {
  CImageList pictures;
  ASSERT_TRUE(pictures.Create(16, 16, true, 2, 0));
  ASSERT_EQ(pictures.Add(wxBitmap(16, 16)), 0);
  CWnd wnd;
  wnd.Attach(new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(0, 0), wxSize(200, 200)));
  wnd.GetWindow()->Show();
  classlib_test::PumpEvents();

  // Nothing to show before a drag image runs: a drop target may call these for any drag.
  EXPECT_FALSE(CImageList::DragEnter(&wnd, {10, 10}));
  EXPECT_FALSE(CImageList::DragMove({20, 20}));
  EXPECT_FALSE(pictures.BeginDrag(1, {0, 0}));  // no such picture

  ASSERT_TRUE(pictures.BeginDrag(0, {4, 4}));
  EXPECT_FALSE(pictures.BeginDrag(0, {0, 0}));  // one drag image at a time
  EXPECT_FALSE(CImageList::IsDragImageShown());  // not before a window is entered
  ASSERT_TRUE(CImageList::DragEnter(&wnd, {10, 10}));
  EXPECT_TRUE(CImageList::IsDragImageShown());
  EXPECT_TRUE(CImageList::DragShowNolock(false));
  EXPECT_FALSE(CImageList::IsDragImageShown());
  EXPECT_TRUE(CImageList::DragMove({30, 40}));
  EXPECT_TRUE(CImageList::DragShowNolock(true));
  EXPECT_TRUE(CImageList::IsDragImageShown());
  EXPECT_TRUE(CImageList::DragLeave(&wnd));
  EXPECT_FALSE(CImageList::IsDragImageShown());
  EXPECT_FALSE(CImageList::DragMove({50, 50}));  // left: nothing to move
  ASSERT_TRUE(CImageList::DragEnter(&wnd, {60, 60}));  // entered again
  EXPECT_TRUE(CImageList::IsDragImageShown());

  CImageList::EndDrag();  // hides it too
  EXPECT_FALSE(CImageList::IsDragImageShown());
  EXPECT_FALSE(CImageList::DragEnter(&wnd, {10, 10}));
  EXPECT_TRUE(pictures.BeginDrag(0, {0, 0}));  // a new drag may start
  CImageList::EndDrag();
  wnd.DestroyWindow();
  classlib_test::PumpEvents();
}

// Takes copies of one format over its window and keeps what the drop brought.
class FormatTarget : public COleDropTarget {
 public:
  explicit FormatTarget(CLIPFORMAT format) : m_format(format) {}
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* pData, unsigned, CPoint) override {
    ++m_nOvers;
    return pData->IsDataAvailable(m_format) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  bool OnDrop(CWnd* pWnd, COleDataObject* pData, DROPEFFECT effect, CPoint point) override {
    m_pDropWnd = pWnd;
    m_dropEffect = effect;
    m_dropPoint = point;
    m_dropped = pData->GetData(m_format);
    return true;
  }
  CLIPFORMAT m_format;
  int m_nOvers = 0;
  CWnd* m_pDropWnd = nullptr;
  DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
  CPoint m_dropPoint;
  std::optional<std::vector<uint8_t>> m_dropped;
};

TEST(GuiPointerDrag, ATreeItemDraggedByThePointerDropsOnTheListBesideIt) {
  const CLIPFORMAT table = classlib::RegisterClipboardFormat("Table");
  CWnd frame;
  frame.Attach(new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(0, 0), wxSize(420, 300)));
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(TVS_HASBUTTONS | TVS_HASLINES, {0, 0, 200, 280}, &frame, 103));
  CListCtrl list;
  ASSERT_TRUE(list.Create(LVS_REPORT, {210, 0, 410, 280}, &frame, 117));
  HTREEITEM root = tree.InsertItem("Tarvex7 Vistrel", 0, 0);
  HTREEITEM orchard = tree.InsertItem("ORCHARD", 0, 0, root);
  tree.Expand(root, TVE_EXPAND);
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
  for (const char* name : {"TREES", "HARVESTS", "PICKERS"}) list.InsertItem(list.GetItemCount(), name, 0);
  FormatTarget target(table);
  ASSERT_TRUE(target.Register(&list));

  // The tree starts the drag of the item the pointer pulls, as a program's tree pane does.
  COleDataSource source;
  source.CacheData(table, {'T', 'R', 'E', 'E', 'S'});
  HTREEITEM dragged = nullptr;
  std::optional<DROPEFFECT> result;
  tree.OnBeginDrag = [&](HTREEITEM hItem, CPoint) {
    dragged = hItem;
    result = source.DoDragDrop(&tree, DROPEFFECT_COPY);
  };
  frame.GetWindow()->Show();
  frame.GetWindow()->Raise();
  classlib_test::PumpEvents();

  auto* wxTree = dynamic_cast<wxTreeCtrl*>(tree.GetWindow());
  ASSERT_NE(wxTree, nullptr);
  wxRect item;
  ASSERT_TRUE(wxTree->GetBoundingRect(wxTreeItemId(orchard), item, true));
  const wxPoint from = wxTree->ClientToScreen(item.GetPosition() + wxPoint(item.width / 2, item.height / 2));
  auto* wxList = dynamic_cast<wxListCtrl*>(list.GetWindow());
  ASSERT_NE(wxList, nullptr);
  wxRect row;
  ASSERT_TRUE(wxList->GetItemRect(1, row, wxLIST_RECT_LABEL));
  const wxPoint to = wxList->ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, row.height / 2));
  ASSERT_TRUE(classlib_test::DragPointer(from, to)) << "no pointer events on this display";

  EXPECT_EQ(dragged, orchard);
  ASSERT_TRUE(result.has_value()) << "the drag never started";
  EXPECT_GT(target.m_nOvers, 0) << "the drag never came over the list";
  ASSERT_EQ(target.m_pDropWnd, &list) << "no drop on the list";
  EXPECT_EQ(target.m_dropEffect, DROPEFFECT_COPY);
  EXPECT_EQ(target.m_dropped, (std::vector<uint8_t>{'T', 'R', 'E', 'E', 'S'}));
  // The drop's point is where the button went up, in the coordinates of the list's hit tests.
  EXPECT_EQ(list.HitTest(target.m_dropPoint), 1);
  EXPECT_EQ(*result, DROPEFFECT_COPY);
  EXPECT_EQ(COleDataSource::GetCurrentDrag(), nullptr);

  target.Revoke();
  frame.DestroyWindow();
  classlib_test::PumpEvents();
}

}  // namespace
