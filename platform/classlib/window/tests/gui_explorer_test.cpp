// A tree pane beside a list pane in a static splitter inside an MDI child, as the program's
// explorer window is built: the splitter's first column at 5/12 of the width, a tree that
// fills items on expansion and reports selection and deletion, a list with columns, rows,
// sorting and display modes. Screenshot of the window, checked with the controls' contents.
#include <gtest/gtest.h>
#include <strings.h>
#include <wx/frame.h>

#include <set>

#include "classlib/app.h"
#include "classlib/frame.h"
#include "classlib/gui_testing.h"
#include "classlib/list_ctrl.h"
#include "classlib/scripted_ui.h"
#include "classlib/splitter.h"
#include "classlib/string_table.h"
#include "classlib/tree_ctrl.h"

namespace {

// A view that a tree control fills edge to edge. The handlers are installed in OnCreate and the
// items arrive later in OnInitialUpdate, so expanding the root there already passes through
// OnItemExpanding. The test reads the two records, m_selected and m_nDeleted, directly.
class TreePane : public CView {
  CL_DECLARE_DYNCREATE(TreePane)

 public:
  int OnCreate() override {
    if (!m_tree.Create(TVS_HASBUTTONS | TVS_HASLINES, {0, 0, 50, 50}, this, 103)) return -1;
    // The result decides whether the item may open. An item that already has children passes at
    // once, which also keeps a second expansion of "Local Database" from inserting "Tables" and
    // "Views" twice.
    m_tree.OnItemExpanding = [this](HTREEITEM item) {
      if (m_tree.GetChildItem(item)) return true;
      if (m_tree.GetItemText(item) == "Local Database") {
        m_tree.InsertItem("Tables", 16, 16, item);
        m_tree.InsertItem("Views", 16, 16, item);
        return true;
      }
      return false;  // nothing to show: stays closed
    };
    m_tree.OnSelChanged = [this](HTREEITEM, HTREEITEM now) { m_selected.push_back(now); };
    // Runs once for each item that goes, children included: deleting "Local Database" after its
    // expansion adds 3.
    m_tree.OnDeleteItem = [this](HTREEITEM) { ++m_nDeleted; };
    return 0;
  }
  void OnSize(int cx, int cy) override { m_tree.MoveWindow({0, 0, cx, cy}); }
  void OnInitialUpdate() override {
    HTREEITEM root = m_tree.InsertItem("Tarvex7 Vistrel", 9, 9);
    m_tree.InsertItem("Projects", 10, 10, root);
    HTREEITEM local = m_tree.InsertItem("Local Database", 13, 13, root);
    // Marks the item as expandable while it has no children yet; they are inserted when it is
    // first expanded. "Database Connections" gets the same mark, but the handler has nothing for
    // it and refuses.
    m_tree.SetItemHasChildren(local, true);
    HTREEITEM remote = m_tree.InsertItem("Database Connections", 10, 10, root);
    m_tree.SetItemHasChildren(remote, true);
    m_tree.SetItemData(remote, 14);
    m_tree.Expand(root, TVE_EXPAND);
  }
  CTreeCtrl m_tree;
  // Every newly selected item in order, the latest at the back. Nothing is removed when an item is
  // deleted, so an old handle is good for comparing only.
  std::vector<HTREEITEM> m_selected;
  int m_nDeleted = 0;
};
CL_IMPLEMENT_DYNCREATE(TreePane, CView)

class ListPane : public CView {
  CL_DECLARE_DYNCREATE(ListPane)

 public:
  int OnCreate() override { return m_list.Create(LVS_REPORT, {0, 0, 50, 50}, this, 117) ? 0 : -1; }
  void OnSize(int cx, int cy) override { m_list.MoveWindow({0, 0, cx, cy}); }
  CListCtrl m_list;
};
CL_IMPLEMENT_DYNCREATE(ListPane, CView)

class ExplorerFrame : public CMDIChildWnd {
  CL_DECLARE_DYNCREATE(ExplorerFrame)

 public:
  // Builds the panes from left to right and stops at the first failure, since each step needs the
  // one before. Passing pContext on to both views is what ties them to the same document.
  bool OnCreateClient(CCreateContext* pContext) override {
    if (!m_wndSplitter.CreateStatic(this, 1, 2) ||
        !m_wndSplitter.CreateView(0, 0, CL_RUNTIME_CLASS(TreePane), {0, 0}, pContext) ||
        !m_wndSplitter.CreateView(0, 1, CL_RUNTIME_CLASS(ListPane), {0, 0}, pContext)) {
      return false;
    }
    m_nWidth = GetClientSize().cx;
    // Multiplies before dividing, because 5 / 12 alone is 0 in integers: a width of 960 gives 4800
    // / 12 = 400.
    m_wndSplitter.SetColumnInfo(0, m_nWidth * 5 / 12, 0);
    m_wndSplitter.RecalcLayout();
    return true;
  }
  CSplitterWnd m_wndSplitter;
  int m_nWidth = 0;
};
CL_IMPLEMENT_DYNCREATE(ExplorerFrame, CMDIChildWnd)

class ExplorerDoc : public CDocument {
  CL_DECLARE_DYNCREATE(ExplorerDoc)
};
CL_IMPLEMENT_DYNCREATE(ExplorerDoc, CDocument)

class ExplorerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const classlib::StringResource strings[] = {{140, "Main"}, {141, "\nVistrel"}};
    classlib::RegisterStringTable(strings);
    // Never deleted by the fixture: with m_bAutoDelete set, the frame disposes of itself once
    // TearDown has closed it.
    main_ = new CMDIFrameWnd;
    main_->m_bAutoDelete = true;
    ASSERT_TRUE(main_->LoadFrame(140));
    app_.m_pMainWnd = main_;
    // Must come before the document is opened, because ExplorerFrame measures its client width
    // once, while it is being created.
    main_->MoveWindow({0, 0, 1000, 700});
    main_->ShowWindow(true);
    classlib_test::PumpEvents();
    // No view class is given, as the frame makes its own two views in OnCreateClient.
    tmpl_ = std::make_unique<CMultiDocTemplate>(141, CL_RUNTIME_CLASS(ExplorerDoc),
                                                CL_RUNTIME_CLASS(ExplorerFrame), nullptr);
    ASSERT_NE(tmpl_->OpenDocumentFile(nullptr), nullptr);
    classlib_test::PumpEvents();
    frame_ = static_cast<ExplorerFrame*>(main_->MDIGetActive());
    ASSERT_NE(frame_, nullptr);
    // The casts are unchecked and rely on the order in OnCreateClient: tree in column 0, list in
    // column 1.
    tree_ = static_cast<TreePane*>(frame_->m_wndSplitter.GetPane(0, 0));
    list_ = static_cast<ListPane*>(frame_->m_wndSplitter.GetPane(0, 1));
    ASSERT_NE(tree_, nullptr);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    tmpl_.reset();  // closes the document and its frame
    main_->OnClose();
    classlib_test::PumpEvents();
  }

  classlib::ScriptedUi ui_;
  // Declared after ui_, which it refers to, so that it is destroyed first.
  classlib::ScopedUi installed_{ui_};
  CWinApp app_;
  CMDIFrameWnd* main_ = nullptr;
  std::unique_ptr<CMultiDocTemplate> tmpl_;
  ExplorerFrame* frame_ = nullptr;
  TreePane* tree_ = nullptr;
  ListPane* list_ = nullptr;
};

TEST_F(ExplorerTest, SplitterGivesTheTreeFiveTwelfthsAndBothPanesTheirViews) {
  ASSERT_GT(frame_->m_nWidth, 900);  // the child has its working size while it is built
  EXPECT_EQ(frame_->m_wndSplitter.GetColumnWidth(), frame_->m_nWidth * 5 / 12);
  // Columns count from 0, so 2 lies past the last one and yields null.
  EXPECT_EQ(frame_->m_wndSplitter.GetPane(0, 2), nullptr);
  EXPECT_EQ(tree_->GetParentFrame(), frame_);
  EXPECT_EQ(tree_->GetDocument(), list_->GetDocument());
  CSplitterWnd other;
  EXPECT_FALSE(other.CreateStatic(frame_, 2, 2));
}

TEST_F(ExplorerTest, TreeItemsExpandThroughTheOwnerAndReportSelectionAndDeletion) {
  CTreeCtrl& tree = tree_->m_tree;
  HTREEITEM root = tree.GetRootItem();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(tree.GetItemText(root), "Tarvex7 Vistrel");
  EXPECT_EQ(tree.GetParentItem(root), nullptr);
  std::vector<CString> top;
  for (HTREEITEM i = tree.GetChildItem(root); i; i = tree.GetNextSiblingItem(i)) {
    top.push_back(tree.GetItemText(i));
  }
  EXPECT_EQ(top, (std::vector<CString>{"Projects", "Local Database", "Database Connections"}));
  HTREEITEM local = tree.GetNextSiblingItem(tree.GetChildItem(root));
  HTREEITEM remote = tree.GetNextSiblingItem(local);
  EXPECT_EQ(tree.GetItemImage(local), 13);
  EXPECT_EQ(tree.GetItemData(remote), 14u);
  EXPECT_EQ(tree.GetParentItem(local), root);

  EXPECT_TRUE(tree.ItemHasChildren(local));
  tree.Expand(local, TVE_EXPAND);
  EXPECT_TRUE(tree.IsExpanded(local));
  ASSERT_NE(tree.GetChildItem(local), nullptr);
  EXPECT_EQ(tree.GetItemText(tree.GetChildItem(local)), "Tables");
  tree.Expand(remote, TVE_EXPAND);  // the owner refused: stays closed
  EXPECT_FALSE(tree.IsExpanded(remote));

  HTREEITEM tables = tree.GetChildItem(local);
  tree.SelectItem(tables);
  EXPECT_EQ(tree.GetSelectedItem(), tables);
  // Stops the test here if no selection was reported, since back() on an empty vector is
  // undefined.
  ASSERT_FALSE(tree_->m_selected.empty());
  EXPECT_EQ(tree_->m_selected.back(), tables);

  int before = tree.GetCount();
  tree.DeleteItem(local);  // with its two children
  EXPECT_EQ(tree.GetCount(), before - 3);
  EXPECT_EQ(tree_->m_nDeleted, 3);
}

TEST_F(ExplorerTest, ListColumnsRowsSortAndDisplayModes) {
  CListCtrl& list = list_->m_list;
  int width = list.GetClientSize().cx;
  ASSERT_GT(width, 0);
  // Passing the current count as the index appends each column after the last one.
  for (const char* heading : {"Name", "Type", "Owner"}) {
    list.InsertColumn(list.GetColumnCount(), heading, LVCFMT_LEFT, width / 3);
  }
  EXPECT_EQ(list.GetColumnCount(), 3);
  EXPECT_EQ(list.GetColumnWidth(2), width / 3);

  const char* names[] = {"beta", "Alpha", "gamma"};
  for (int i = 0; i < 3; ++i) {
    int row = list.InsertItem(list.GetItemCount(), names[i], i == 1 ? 1 : 0);
    list.SetItemText(row, 2, "GRAFTER");
    // SortItems hands its comparison these values and not row numbers, so they must be set before
    // sorting. The pointers stay valid because names outlives the sort.
    list.SetItemData(row, reinterpret_cast<uintptr_t>(names[i]));
  }
  list.SortItems([](uintptr_t a, uintptr_t b) {
    return strcasecmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
  });
  std::vector<CString> order;
  for (int i = 0; i < list.GetItemCount(); ++i) order.push_back(list.GetItemText(i, 0));
  EXPECT_EQ(order, (std::vector<CString>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(list.GetItemImage(0), 1);  // pictures and sub-items travel with their rows
  EXPECT_EQ(list.GetItemText(0, 2), "GRAFTER");

  list.SetItemSelected(1, true);
  // The search begins after the given row, so -1 includes row 0.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(list.GetSelectedCount(), 1);

  // Clears the bits of the first argument, then sets those of the second. The display modes are
  // values of one field, not separate flags: in Win32 report is 1 and list is 3, so adding report
  // without clearing would leave 3, still list.
  EXPECT_TRUE(list.ModifyStyle(LVS_TYPEMASK, LVS_LIST));
  EXPECT_FALSE(list.ModifyStyle(LVS_TYPEMASK, LVS_LIST));  // no change
  EXPECT_EQ(list.GetStyle(), LVS_LIST);
  EXPECT_TRUE(list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT));
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(2, 0), "gamma");
  // After the sort "gamma" is again the third row, so its data is still names[2].
  EXPECT_EQ(list.GetItemData(2), reinterpret_cast<uintptr_t>(names[2]));
  EXPECT_FALSE(list.SetItemText(7, 0, "none"));
}

TEST_F(ExplorerTest, ScreenshotShowsBothPanesWithTheirContents) {
  CListCtrl& list = list_->m_list;
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
  list.InsertColumn(1, "Owner", LVCFMT_LEFT, 120);
  for (const char* name : {"PLOTS", "SAPLINGS", "GRADES"}) {
    int row = list.InsertItem(list.GetItemCount(), name, 0);
    list.SetItemText(row, 1, "GRAFTER");
  }
  wxImage shot = classlib_test::CaptureWindow(frame_->GetWindow());
  ASSERT_TRUE(shot.IsOk());
  EXPECT_FALSE(classlib_test::SavePng(shot, "classlib_explorer.png").empty());
  // Each pane shows more than its background: the tree its item texts, the list its rows.
  auto colours = [&](const wxRect& r) {
    // Counts distinct colours, each packed into one number: pure red (255, 0, 0) becomes 0xFF0000.
    std::set<unsigned> seen;
    // The image's size also bounds the loops, so a pane reaching past the captured area is not
    // read outside it.
    for (int y = r.y; y < r.GetBottom() && y < shot.GetHeight(); ++y) {
      for (int x = r.x; x < r.GetRight() && x < shot.GetWidth(); ++x) {
        seen.insert(shot.GetRed(x, y) << 16 | shot.GetGreen(x, y) << 8 | shot.GetBlue(x, y));
      }
    }
    return seen.size();
  };
  wxPoint origin = frame_->GetWindow()->GetScreenPosition();
  wxRect treeRect = tree_->GetWindow()->GetScreenRect();
  wxRect listRect = list_->GetWindow()->GetScreenRect();
  // Turns screen coordinates into positions in the shot: with the frame at (50, 40), a pane at
  // (58, 90) starts at pixel (8, 50).
  treeRect.Offset(-origin);
  listRect.Offset(-origin);
  // A pane painted in one flat colour would count 1; text and its smoothed edges bring in more
  // than four.
  EXPECT_GT(colours(treeRect), 4u);
  EXPECT_GT(colours(listRect), 4u);
  // Update-UI asks only about commands: the controls of the panes stay enabled.
  EXPECT_TRUE(tree_->m_tree.GetWindow()->IsEnabled());
  EXPECT_TRUE(list.GetWindow()->IsEnabled());
  EXPECT_EQ(list.GetItemText(2, 0), "GRADES");
  EXPECT_EQ(list.GetItemText(2, 1), "GRAFTER");
}

}  // namespace
