// The Vistrel window on real windows (Xvfb, 1024 x 768), against the real engine with the
// sample database as the local database: the program starts with the window open, the user
// opens the local database and selects its Tables folder, and the list control's rows are
// read back and the window kept as a screenshot; Copy reaches the system clipboard; drags
// carry the dragged item's picture and the list pane draws its drop highlight.
#include <gtest/gtest.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/treectrl.h>

#include <cstring>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "classlib/gui_testing.h"
#include "classlib/image_list.h"
#include "classlib/scripted_ui.h"
#include "kyt_app.h"
#include "kyt_doc_m.h"
#include "kyt_frm_m.h"
#include "kyt_lvw_g.h"
#include "kyt_main_frame.h"
#include "kyt_objc.h"
#include "kyt_oproj.h"
#include "kyt_resources.h"
#include "kyt_tvw_m.h"
#include "sample_database.h"
#include "test_windir.h"

namespace {

// Runs the application object in-process for each test, over one database shared by the suite.
// Member order matters: members are destroyed in reverse, so app_ goes before windir_ deletes its
// directory, and before the scripted UI and the environment object that were set up ahead of it.
class VistrelGuiTest : public ::testing::Test {
 protected:
  // Built once for the whole suite, so a test that changed the database would change it for the
  // tests after it.
  static void SetUpTestSuite() { s_db = new kyt_test::SampleDatabase; }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }

  void SetUp() override {
    env_.Set("TVX_LOCAL", s_db->Directory());
    // The variable and kyt.ini have to be in place before InitInstance runs, since the application
    // starts up against them.
    kyt_ui_test::WriteFile(windir_.IniPath(),
                           std::string("[Local]\nSess=SYSTEM/") + kyt_test::kSystemPassword + "@\n");
    ASSERT_TRUE(app_.InitInstance());
    frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    // The splash timer is fired by hand so the test need not wait for it; pumping then handles the
    // events this leaves queued.
    frame_->FireTimer(kKytSplashTimer);
    classlib_test::PumpEvents();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so the main window may be
    // null here. Closing comes first, then the pump, so that pending window events are handled
    // before ExitInstance.
    if (app_.m_pMainWnd) static_cast<CFrameWnd*>(app_.m_pMainWnd)->OnClose();
    classlib_test::PumpEvents();
    app_.ExitInstance();
  }

  // Goes from the main frame's document to its first view and that view's parent frame. Returns
  // null when there is no document or no view. The lookup is repeated on each call, so it follows
  // a window that was closed and opened again.
  CKytFrmM* Vistrel() const {
    if (!frame_->m_pVistrelDoc || frame_->m_pVistrelDoc->GetViews().empty()) return nullptr;
    return dynamic_cast<CKytFrmM*>(frame_->m_pVistrelDoc->GetViews().front()->GetParentFrame());
  }
  // The tree item of the Vistrel window whose text is `text`, searched in depth.
  static wxTreeItemId Find(wxTreeCtrl* tree, wxTreeItemId from, const wxString& text) {
    // Each recursion level has its own cookie, because the cookie holds the position among one
    // parent's children. An item is compared before its descendants and the first match wins; the
    // starting item itself is not compared. An invalid id means nothing matched.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(from, cookie); c.IsOk();
         c = tree->GetNextChild(from, cookie)) {
      if (tree->GetItemText(c) == text) return c;
      if (wxTreeItemId found = Find(tree, c, text); found.IsOk()) return found;
    }
    return wxTreeItemId();
  }

  static kyt_test::SampleDatabase* s_db;
  kyt_test::ScopedEnvironment env_;
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  kyt_ui_test::ScopedWindowsDirectory windir_;
  CKytApp app_;
  CMainFrame* frame_ = nullptr;
};

kyt_test::SampleDatabase* VistrelGuiTest::s_db = nullptr;

// A point over row nItem, in the coordinates the list's hit test and drops use.
CPoint PointOnRow(const CKytListControl& list, int nItem) {
  // Scans downwards at x = 8, so the first y that hits is the row's topmost one, and adding 2
  // moves off the edge. If row 1 first answers at y = 20, the result is {8, 22}. A row that does
  // not answer within the first 400 pixels gives {-1, -1}.
  for (int y = 0; y < 400; ++y) {
    if (list.HitTest({8, y}) == nItem) return {8, y + 2};
  }
  return {-1, -1};
}

bool SamePixels(const wxBitmap& a, const wxBitmap& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
  wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
  // wxImage keeps three bytes of RGB per pixel, so two 16 x 16 pictures compare 768 bytes. The
  // size check above keeps memcmp inside both buffers. Alpha is stored apart and is not compared.
  return std::memcmp(ia.GetData(), ib.GetData(), size_t(ia.GetWidth()) * ia.GetHeight() * 3) == 0;
}

TEST_F(VistrelGuiTest, TheTablesOfTheLocalDatabaseAreListed) {
  CKytFrmM* vistrel = Vistrel();
  ASSERT_NE(vistrel, nullptr);
  EXPECT_EQ(vistrel->GetActiveView(), vistrel->m_pTreePane);
  // The pane hands out a wrapper; the wxWidgets control beneath it is fetched so that the test
  // reads what the toolkit itself holds. The cast gives null if the window is of another class.
  auto* tree = dynamic_cast<wxTreeCtrl*>(
      static_cast<CKytWxTree*>(vistrel->m_pTreePane->TreeControl())->Ctrl().GetWindow());
  ASSERT_NE(tree, nullptr);
  auto* list = dynamic_cast<wxListCtrl*>(
      static_cast<CKytWxList*>(vistrel->m_pListPane->ListControl())->Ctrl().GetWindow());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Tarvex7 Vistrel");
  EXPECT_EQ(list->GetItemCount(), 3);
  // The tree takes 5/12 of the width.
  int treeWidth = vistrel->m_pTreePane->GetWindow()->GetSize().x;
  int width = vistrel->m_wndSplitter.GetWindow()->GetClientSize().x;
  // The division is in integers: a width of 1000 gives 5000 / 12 = 416, and the tolerance then
  // accepts 408 to 424.
  EXPECT_NEAR(treeWidth, width * 5 / 12, 8);

  // The Table item is looked up after this selection's events have been pumped, so it may be added
  // to the tree in response to the selection.
  tree->SelectItem(Find(tree, tree->GetRootItem(), "Local Database"));
  classlib_test::PumpEvents();
  wxTreeItemId tables = Find(tree, tree->GetRootItem(), "Table");
  ASSERT_TRUE(tables.IsOk());
  tree->SelectItem(tables);
  classlib_test::PumpEvents();

  std::vector<std::string> names;
  for (long row = 0; row < list->GetItemCount(); ++row) {
    names.push_back(list->GetItemText(row, 0).ToStdString());
    EXPECT_EQ(list->GetItemText(row, 1), "ORCHARD") << names.back();
  }
  // Sorting removes any dependence on the list's row order, and joining with commas gives the same
  // shape as the query's result: APPLES and PEARS would become "APPLES,PEARS".
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& n : names) joined += (joined.empty() ? "" : ",") + n;
  EXPECT_EQ(joined, s_db->Query("SELECT table_name FROM all_tables WHERE owner <> 'SYS' AND "
                                "owner <> 'SYSTEM' ORDER BY table_name"));
  EXPECT_EQ(list->GetColumnCount(), 2);
  CCmdUI pane = frame_->UpdateFromTop(kIdContentsPane);
  ASSERT_TRUE(pane.m_text);
  EXPECT_EQ(*pane.m_text, "Contents of 'Table'");

  // Each row shows its picture and its name where the list puts them, and nothing is drawn
  // below the last row.
  wxImage rows = classlib_test::CaptureWindow(list);
  ASSERT_TRUE(rows.IsOk());
  wxImageList* pictures = list->GetImageList(wxIMAGE_LIST_SMALL);
  ASSERT_NE(pictures, nullptr);
  // Declared outside the loop because the check below the list needs the last row's rectangle
  // after the loop ends.
  wxRect row;
  for (long i = 0; i < list->GetItemCount(); ++i) {
    wxListItem item;
    item.SetId(i);
    // The mask tells GetItem which fields to fill in; here the image index is needed to find the
    // expected picture.
    item.SetMask(wxLIST_MASK_IMAGE);
    ASSERT_TRUE(list->GetItem(item));
    ASSERT_TRUE(list->GetItemRect(i, row, wxLIST_RECT_BOUNDS));
    wxRect icon, label;
    list->GetItemRect(i, icon, wxLIST_RECT_ICON);
    list->GetItemRect(i, label, wxLIST_RECT_LABEL);
    // Inflate widens the rectangle by 2 pixels on each side, so a 16 x 16 icon area is searched as
    // 20 x 20 and a small offset in drawing is tolerated.
    EXPECT_TRUE(classlib_test::ShowsPicture(
        rows, pictures->GetBitmap(item.GetImage()).ConvertToImage(), icon.Inflate(2)))
        << list->GetItemText(i);
    EXPECT_TRUE(classlib_test::HasDarkPixels(rows, label)) << list->GetItemText(i);
  }
  // The strip is one row high, spans the full width and starts 4 pixels under the last row. For a
  // last row at y = 40 with height 20, GetBottom is 59 and the strip covers 63 to 82.
  EXPECT_FALSE(classlib_test::HasDarkPixels(
      rows, wxRect(0, row.GetBottom() + 4, rows.GetWidth(), row.GetHeight())));
  EXPECT_FALSE(classlib_test::SavePng(classlib_test::CaptureWindow(vistrel->GetWindow()),
                                      "kyt_vistrel_tables.png")
                   .empty());
}

TEST_F(VistrelGuiTest, CommandOneBringsTheOneWindowBackAndClosingForgetsIt) {
  CKytDocM* doc = frame_->m_pVistrelDoc;
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), "Vistrel");
  EXPECT_EQ(Vistrel()->GetWindowText(), "Vistrel");
  // With the window already open, the command must succeed and leave the frame's document pointer
  // as it was.
  EXPECT_TRUE(frame_->DoCommand(kIdShowVistrel));
  EXPECT_EQ(frame_->m_pVistrelDoc, doc);  // still the one window
  EXPECT_FALSE(frame_->UpdateFromTop(ID_FILE_SAVE).m_bEnabled);
  // After this call doc is no longer used; the check goes through the frame's own pointer, which
  // must have been cleared for the next command to open a new window.
  doc->OnCloseDocument();
  classlib_test::PumpEvents();
  EXPECT_EQ(frame_->m_pVistrelDoc, nullptr);
  EXPECT_TRUE(frame_->DoCommand(kIdShowVistrel));
  classlib_test::PumpEvents();
  EXPECT_NE(Vistrel(), nullptr);
}

TEST_F(VistrelGuiTest, CopyPutsOneFormatPerTypeOnTheSystemClipboard) {
  CKytFrmM* vistrel = Vistrel();
  ASSERT_NE(vistrel, nullptr);
  CKytLVwM* pane = vistrel->m_pListPane;
  auto* list = dynamic_cast<wxListCtrl*>(static_cast<CKytWxList*>(pane->ListControl())->Ctrl().GetWindow());
  ASSERT_NE(list, nullptr);
  // The startup rows are removed so that the selection below covers just the three objects made
  // here.
  list->DeleteAllItems();
  // This vector owns the objects, while the pane's rows receive raw pointers to them. It must
  // therefore outlive the rows, which are deleted before the test ends.
  std::vector<std::unique_ptr<CKytObj>> members;
  for (const char* name : {"APPLES", "PEARS"}) {
    CKytOCTable source(name, "ORCHARD", nullptr);
    members.push_back(std::make_unique<CKytOPTable>(source));
  }
  CKytOCView view("RIPE", "ORCHARD", nullptr);
  members.push_back(std::make_unique<CKytOPView>(view));
  for (auto& member : members) pane->AddObjectRow(member.get());
  for (long row = 0; row < list->GetItemCount(); ++row)
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  ASSERT_TRUE(pane->UpdateCommand(kIdEditCopy).m_bEnabled);
  ASSERT_TRUE(pane->DoCommand(kIdEditCopy));
  // Emptying the list before reading back shows that the clipboard's content does not depend on
  // the rows still being there.
  list->DeleteAllItems();

  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  std::vector<CLIPFORMAT> formats = data.GetFormats();
  // Two tables and one view were copied, so both type formats must be offered, while the private
  // format must be absent.
  EXPECT_NE(std::find(formats.begin(), formats.end(), KytTypeFormat("Table")), formats.end());
  EXPECT_NE(std::find(formats.begin(), formats.end(), KytTypeFormat("View")), formats.end());
  EXPECT_EQ(std::find(formats.begin(), formats.end(), KytPrivateFormat()), formats.end());
  CObList objects;
  ASSERT_TRUE(CKytVwG::ReadObjects(data, objects));
  std::vector<std::string> names;
  for (POSITION pos = objects.GetHeadPosition(); pos;) {
    // GetNext returns the current object and moves pos on, so deleting the object afterwards does
    // not disturb the walk. The list holds plain pointers, and the caller has to delete what
    // ReadObjects put there.
    CObject* object = objects.GetNext(pos);
    names.push_back(static_cast<CKytObj*>(object)->m_strName.str());
    delete object;
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"APPLES", "PEARS", "RIPE"}));
}

TEST_F(VistrelGuiTest, DragImagesShowTheDraggedItemsPicture) {
  CKytFrmM* vistrel = Vistrel();
  ASSERT_NE(vistrel, nullptr);
  CKytTVwM* treePane = vistrel->m_pTreePane;
  auto* tree = static_cast<CKytWxTree*>(treePane->TreeControl());
  auto* list = static_cast<CKytWxList*>(vistrel->m_pListPane->ListControl());
  ASSERT_EQ(list->GetItemCount(), 3);  // the root's three children

  std::unique_ptr<CImageList> treeImage = tree->CreateDragImage(treePane->RootItem());
  ASSERT_NE(treeImage, nullptr);
  ASSERT_EQ(treeImage->GetImageCount(), 1);
  EXPECT_TRUE(
      SamePixels(treeImage->GetBitmap(0),
                 app_.m_smallImages.GetBitmap(tree->Ctrl().GetItemImage(treePane->RootItem()))));

  // Details mode draws the small pictures; the picture sits inside the row, in the
  // coordinates of the drag's point.
  CPoint upperLeft{-1, -1};
  // The call also writes the picture's corner to upperLeft. A point one pixel inside that corner
  // must hit row 2, which ties the drag image's position to the list's hit-test coordinates.
  std::unique_ptr<CImageList> rowImage = list->CreateDragImage(2, &upperLeft);
  ASSERT_NE(rowImage, nullptr);
  EXPECT_TRUE(SamePixels(rowImage->GetBitmap(0), app_.m_smallImages.GetBitmap(list->GetItemImage(2))));
  EXPECT_EQ(list->HitTest({upperLeft.x + 1, upperLeft.y + 1}), 2);
  // Valid rows are 0 to 2, so index 3 is just past the end and must yield no image.
  EXPECT_EQ(list->CreateDragImage(3, &upperLeft), nullptr);

  // A drag of this process shows its image over the pane it enters, until it leaves.
  ASSERT_TRUE(rowImage->BeginDrag(0, {4, 4}));
  CKytDataSource source(treePane);
  // A raw pointer: rowImage keeps ownership and stays alive through the whole simulated drag.
  source.m_pDragImage = rowImage.get();
  treePane->OfferDragFormats(source);
  COleDataObject data;
  data.Attach(&source);
  CKytDropTarget& target = vistrel->m_pListPane->m_dropTarget;
  CPoint onRow = PointOnRow(*list, 1);
  // The target's handlers are called directly in the order of a real drag: enter, over, leave. The
  // image must be visible after the first two and hidden after the last.
  target.OnDragEnter(&list->Ctrl(), &data, 0, onRow);
  EXPECT_TRUE(CImageList::IsDragImageShown());
  target.OnDragOver(&list->Ctrl(), &data, 0, {onRow.x + 5, onRow.y});
  EXPECT_TRUE(CImageList::IsDragImageShown());
  target.OnDragLeave(&list->Ctrl());
  EXPECT_FALSE(CImageList::IsDragImageShown());
  CImageList::EndDrag();
  EXPECT_FALSE(CImageList::DragEnter(&list->Ctrl(), onRow));  // the drag image has ended
}

TEST_F(VistrelGuiTest, TheListPaneDrawsItsDropHighlightOnTheRowUnderThePointer) {
  CKytFrmM* vistrel = Vistrel();
  ASSERT_NE(vistrel, nullptr);
  CKytLVwM* pane = vistrel->m_pListPane;
  auto* list = static_cast<CKytWxList*>(pane->ListControl());
  auto* wxList = static_cast<wxListCtrl*>(list->Ctrl().GetWindow());
  ASSERT_EQ(wxList->GetItemCount(), 3);
  wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  // Both points are measured once, before any highlighting or deletion, and reused below as fixed
  // positions in the pane.
  CPoint onRow0 = PointOnRow(*list, 0), onRow1 = PointOnRow(*list, 1);

  pane->SetDropHighlight(&onRow1, true);
  EXPECT_EQ(list->Ctrl().GetDropHighlightItem(), 1);
  EXPECT_EQ(wxList->GetItemBackgroundColour(1), highlight);
  EXPECT_NE(wxList->GetItemBackgroundColour(0), highlight);
  pane->SetDropHighlight(&onRow0, true);  // moves: row 1 gets its colours back
  EXPECT_EQ(list->GetDropHilightItem(), 0);
  EXPECT_EQ(wxList->GetItemBackgroundColour(0), highlight);
  EXPECT_NE(wxList->GetItemBackgroundColour(1), highlight);
  list->DeleteItem(0);  // the highlight goes with its row
  EXPECT_EQ(list->GetDropHilightItem(), -1);

  // Deleting row 0 moved the former row 1 up, so the same point now lies on that row, under its
  // new index 0.
  pane->SetDropHighlight(&onRow0, true);
  EXPECT_EQ(list->GetDropHilightItem(), 0);
  // A null point with false clears the highlight: the index returns to -1 and the row must lose
  // the highlight background.
  pane->SetDropHighlight(nullptr, false);  // the drag left
  EXPECT_EQ(list->GetDropHilightItem(), -1);
  EXPECT_NE(wxList->GetItemBackgroundColour(0), highlight);
}

}  // namespace
