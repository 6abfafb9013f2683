// The main window as a new user meets it, on the real controls under Xvfb with pointer and
// key events (XTest) where the toolkit decides: the list's four modes both ways, the list's
// selection commands, the connections' context menus, a right click that leaves the
// selection alone, a Disconnect that stays, a stable sort, a row's menu acting on that row,
// the New button after its arrow, a project window beside the Vistrel window (and a cancelled
// New Project that leaves no trace), and a walk over every command of the menus, the toolbar
// and the objects' menus that fails on an enabled command that shows nothing. Toolkit
// assertions fail the test that raised them.
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/mdi.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <map>
#include <string>
#include <vector>

#include "classlib/gui_testing.h"
#include "classlib/menu.h"
#include "classlib/scripted_ui.h"
#include "kyt_app.h"
#include "kyt_doc_m.h"
#include "kyt_frm_m.h"
#include "kyt_lvw_g.h"
#include "kyt_main_frame.h"
#include "kyt_objc.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_tvw_m.h"
#include "sample_database.h"
#include "test_windir.h"

namespace {

using classlib::UiCall;

std::vector<std::string> g_assertions;

void RecordAssertion(const wxString& file, int line, const wxString&, const wxString& cond,
                     const wxString& msg) {
  g_assertions.push_back((file + ":" + std::to_string(line) + " " + cond + " " + msg).ToStdString());
}

class MainWindowGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_db = new kyt_test::SampleDatabase; }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }

  void SetUp() override {
    g_assertions.clear();
    before_ = wxSetAssertHandler(RecordAssertion);
    env_.Set("TVX_LOCAL", s_db->Directory());
    kyt_ui_test::WriteFile(windir_.IniPath(),
                           std::string("[Local]\nSess=SYSTEM/") + kyt_test::kSystemPassword + "@\n");
    ASSERT_TRUE(app_.InitInstance());
    frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frame_->FireTimer(kKytSplashTimer);
    frame_->GetWindow()->Raise();
    ASSERT_TRUE(WaitUntil([&] { return Vistrel() && Vistrel()->GetWindow()->IsShownOnScreen(); }));
    tree_ = dynamic_cast<wxTreeCtrl*>(
        static_cast<CKytWxTree*>(TreePane()->TreeControl())->Ctrl().GetWindow());
    list_ = dynamic_cast<wxListCtrl*>(
        static_cast<CKytWxList*>(ListPane()->ListControl())->Ctrl().GetWindow());
    ASSERT_NE(tree_, nullptr);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    if (app_.m_pMainWnd) static_cast<CFrameWnd*>(app_.m_pMainWnd)->OnClose();
    classlib_test::PumpEvents();
    app_.ExitInstance();
    wxSetAssertHandler(before_);
    EXPECT_TRUE(g_assertions.empty()) << g_assertions.front();
  }

  // Events, idle time included, until `done` holds; false when it still does not after 5 s.
  static bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      classlib_test::PumpEvents();
      if (done()) return true;
      wxMilliSleep(10);
    }
    return false;
  }
  // Whether `inner` is `outer` or one of its children (a control's focus may sit in a child).
  static bool Holds(const wxWindow* outer, const wxWindow* inner) {
    for (; inner; inner = inner->GetParent())
      if (inner == outer) return true;
    return false;
  }
  // Events, idle time included, a few times over, for the callers that look for the absence
  // of a change: what the toolkit delays to its next rounds has then happened.
  static void Settle() {
    for (int i = 0; i < 8; ++i) {
      classlib_test::PumpEvents();
      wxMilliSleep(10);
    }
    classlib_test::PumpEvents();
  }

  CKytFrmM* Vistrel() const {
    if (!frame_->m_pVistrelDoc || frame_->m_pVistrelDoc->GetViews().empty()) return nullptr;
    return dynamic_cast<CKytFrmM*>(frame_->m_pVistrelDoc->GetViews().front()->GetParentFrame());
  }
  CKytTVwM* TreePane() const { return Vistrel()->m_pTreePane; }
  CKytLVwM* ListPane() const { return Vistrel()->m_pListPane; }

  wxTreeItemId Find(const wxString& text, wxTreeItemId from = wxTreeItemId()) const {
    if (!from.IsOk()) from = tree_->GetRootItem();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree_->GetFirstChild(from, cookie); c.IsOk();
         c = tree_->GetNextChild(from, cookie)) {
      if (tree_->GetItemText(c) == text) return c;
      if (wxTreeItemId found = Find(text, c); found.IsOk()) return found;
    }
    return wxTreeItemId();
  }
  void Select(const wxString& text) {
    wxTreeItemId item = Find(text);
    ASSERT_TRUE(item.IsOk()) << text;
    tree_->SelectItem(item);
    ASSERT_TRUE(WaitUntil([&] { return tree_->GetSelection() == item; })) << text;
  }

  // Pointer events at a point of a window's client area. Clicks come here faster than a
  // hand's, and a scripted menu takes no hold of the pointer between them: a click where the
  // last one was waits out the toolkit's double-click time, or the toolkit would make the two
  // a double click.
  static void Click(wxWindow* window, wxPoint at, int button = wxMOUSE_BTN_LEFT) {
    static wxPoint s_lastAt(-1, -1);
    static wxLongLong s_lastTime;
    wxPoint screen = window->ClientToScreen(at);
    if (screen == s_lastAt) {
      const long pause = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 50;
      WaitUntil([&] { return wxGetLocalTimeMillis() - s_lastTime > pause; });
    }
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    ASSERT_TRUE(WaitUntil([&] { return wxGetMousePosition() == screen; }));
    mouse.MouseClick(button);
    s_lastAt = screen;
    s_lastTime = wxGetLocalTimeMillis();
    classlib_test::PumpEvents();
  }
  // A right click that opens a menu: returns when the menu has been shown (or after 3 s).
  void RightClickItem(const wxTreeItemId& item) {
    tree_->EnsureVisible(item);
    Settle();  // the tree lays its items out again at idle time, with nothing to wait for
    wxRect rect;
    ASSERT_TRUE(tree_->GetBoundingRect(item, rect, true));
    const size_t menus = ui_.CallsOf(UiCall::kPopupMenu).size();
    Click(tree_, {rect.x + rect.width / 2, rect.y + rect.height / 2}, wxMOUSE_BTN_RIGHT);
    WaitForMenu(menus);
  }
  void RightClickRow(long row) {
    wxRect rect;
    ASSERT_TRUE(list_->GetItemRect(row, rect, wxLIST_RECT_LABEL));
    const size_t menus = ui_.CallsOf(UiCall::kPopupMenu).size();
    Click(list_, {rect.x + rect.width / 2, rect.y + rect.height / 2}, wxMOUSE_BTN_RIGHT);
    WaitForMenu(menus);
  }
  void WaitForMenu(size_t before) {
    ASSERT_TRUE(WaitUntil([&] { return ui_.CallsOf(UiCall::kPopupMenu).size() > before; }))
        << "no menu came";
    classlib_test::PumpEvents();
  }
  // The texts of the last popup menu, separators as "-".
  std::vector<std::string> LastMenu() const {
    std::vector<UiCall> menus = ui_.CallsOf(UiCall::kPopupMenu);
    std::vector<std::string> texts;
    if (menus.empty()) return texts;
    for (const auto& [nID, text] : menus.back().menuItems) texts.push_back(nID ? text.str() : "-");
    return texts;
  }

  // A remote connection to the sample database, shown under Database Connections.
  CKytOSessR* AddConnection(const char* name) {
    auto* record = new CKytOSessR;
    record->m_strName = name;
    record->m_strUser = "SYSTEM";
    record->m_strPassword = kyt_test::kSystemPassword;
    record->m_strDatabase = s_db->Directory();
    app_.m_connectionList.AddTail(record);
    frame_->AddToVistrel(record);
    EXPECT_TRUE(WaitUntil([&] { return Find(name).IsOk(); })) << name;
    return dynamic_cast<CKytOSessR*>(
        TreePane()->TreeControl()->GetItemObject(static_cast<HTREEITEM>(Find(name).GetID())));
  }

  static kyt_test::SampleDatabase* s_db;
  wxAssertHandler_t before_ = nullptr;
  kyt_test::ScopedEnvironment env_;
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  kyt_ui_test::ScopedWindowsDirectory windir_;
  CKytApp app_;
  CMainFrame* frame_ = nullptr;
  wxTreeCtrl* tree_ = nullptr;
  wxListCtrl* list_ = nullptr;
};

kyt_test::SampleDatabase* MainWindowGuiTest::s_db = nullptr;

TEST_F(MainWindowGuiTest, EveryListModeShowsTheRowsAndDetailsComesBackWithItsHeadings) {
  Select("Local Database");
  Select("Table");
  const int rows = list_->GetItemCount();
  ASSERT_GT(rows, 1);
  const wxString firstName = list_->GetItemText(0);
  struct Mode {
    unsigned nID;
    long wxStyle;
  };
  const Mode modes[] = {{kIdLargeIcons, wxLC_ICON}, {kIdSmallIcons, wxLC_SMALL_ICON},
                        {kIdList, wxLC_LIST}};
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.nID);
    ASSERT_TRUE(frame_->UpdateFromTop(mode.nID).m_bEnabled);
    ASSERT_TRUE(frame_->DoCommand(mode.nID));
    EXPECT_TRUE(WaitUntil([&] { return (list_->GetWindowStyleFlag() & wxLC_MASK_TYPE) == mode.wxStyle; }));
    EXPECT_EQ(frame_->UpdateFromTop(mode.nID).m_nCheck, 1);
    ASSERT_EQ(list_->GetItemCount(), rows);
    EXPECT_EQ(list_->GetItemText(0), firstName);
    // Each row has a place of its own: not all on one spot.
    wxRect first, second;
    ASSERT_TRUE(list_->GetItemRect(0, first));
    ASSERT_TRUE(list_->GetItemRect(1, second));
    EXPECT_NE(first.GetPosition(), second.GetPosition());
    if (mode.nID == kIdLargeIcons) {
      EXPECT_FALSE(classlib_test::SavePng(classlib_test::CaptureWindow(Vistrel()->GetWindow()),
                                          "kyt_large_icons.png")
                       .empty());
    }

    // Another folder is listed in this mode (its columns are set here too), then the tables.
    Select("View");
    Select("Table");
    ASSERT_EQ(list_->GetItemCount(), rows);

    ASSERT_TRUE(frame_->DoCommand(kIdDetails));
    EXPECT_TRUE(WaitUntil([&] { return (list_->GetWindowStyleFlag() & wxLC_MASK_TYPE) == wxLC_REPORT; }));
    ASSERT_EQ(list_->GetColumnCount(), 2);
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list_->GetColumn(1, heading));
    EXPECT_EQ(heading.GetText(), "Owner");
    EXPECT_EQ(list_->GetItemText(0, 1), "ORCHARD");
    ASSERT_TRUE(frame_->DoCommand(mode.nID));  // and back to the mode for the next round
    ASSERT_TRUE(frame_->DoCommand(kIdDetails));
  }
}

TEST_F(MainWindowGuiTest, DeleteActsOnTheListsSelectionWhenTheListHasTheFocus) {
  Select("Local Database");
  Select("Table");
  ASSERT_GT(list_->GetItemCount(), 0);
  RightClickRow(0);  // as the user would: the row is selected and the list takes the focus
  ASSERT_EQ(ListPane()->GetParentFrame()->GetActiveView(), ListPane());
  EXPECT_TRUE(frame_->UpdateFromTop(kIdEditDelete).m_bEnabled);
  // Tables cannot be cut from the Vistrel window, so neither Cut nor Copy applies.
  EXPECT_FALSE(frame_->UpdateFromTop(kIdEditCut).m_bEnabled);
  EXPECT_FALSE(frame_->UpdateFromTop(kIdEditCopy).m_bEnabled);

  // The Delete key asks about the selected table; No keeps it.
  const int rows = list_->GetItemCount();
  const size_t boxes = ui_.CallsOf(UiCall::kMessageBox).size();
  ui_.QueueMessageBoxAnswer(IDNO);
  list_->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return Holds(list_, wxWindow::FindFocus()); }));
  wxUIActionSimulator keys;
  keys.Char(WXK_DELETE);
  EXPECT_TRUE(WaitUntil([&] { return ui_.CallsOf(UiCall::kMessageBox).size() > boxes; }));
  std::vector<UiCall> asked = ui_.CallsOf(UiCall::kMessageBox);
  ASSERT_EQ(asked.size(), boxes + 1);
  EXPECT_EQ(asked.back().type & MB_YESNO, unsigned(MB_YESNO)) << asked.back().text.str();
  EXPECT_EQ(list_->GetItemCount(), rows);

  // Without a selected row, Delete has nothing to act on.
  for (long row = 0; row < list_->GetItemCount(); ++row)
    list_->SetItemState(row, 0, wxLIST_STATE_SELECTED);
  EXPECT_FALSE(frame_->UpdateFromTop(kIdEditDelete).m_bEnabled);
}

TEST_F(MainWindowGuiTest, ConnectionMenusOfferTheirCommandsAndRightClickLeavesTheSelection) {
  CKytOSessR* connection = AddConnection("Harvest");
  ASSERT_NE(connection, nullptr);
  Select("Tarvex7 Vistrel");
  const wxTreeItemId selected = tree_->GetSelection();

  RightClickItem(Find("Local Database"));
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"&Explore", "-", "Prope&rties..."}));
  EXPECT_EQ(tree_->GetSelection(), selected);
  EXPECT_FALSE(app_.m_pLocalConnection->IsConnected());

  RightClickItem(Find("Harvest"));
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"&Explore", "-", "&Delete", "-", "Prope&rties..."}));
  EXPECT_EQ(tree_->GetSelection(), selected);
  EXPECT_FALSE(connection->IsConnected());
  EXPECT_TRUE(frame_->UpdateFromTop(kIdExplore).m_bEnabled);
  EXPECT_TRUE(frame_->UpdateFromTop(kIdEditDelete).m_bEnabled);
  EXPECT_TRUE(frame_->UpdateFromTop(kIdProperties).m_bEnabled);

  // Explore from the menu logs on and lists the folders; the menu then offers Disconnect.
  ui_.QueueMenuChoice(kIdExplore);
  RightClickItem(Find("Harvest"));
  EXPECT_TRUE(connection->IsConnected());
  EXPECT_TRUE(Find("Table", Find("Harvest")).IsOk());
  ui_.QueueMenuChoice(kIdDisconnect);
  RightClickItem(Find("Harvest"));
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"&Explore", "-", "&Disconnect", "&Delete", "-",
                                                  "Prope&rties..."}));
  EXPECT_FALSE(connection->IsConnected());
  EXPECT_FALSE(Find("Table", Find("Harvest")).IsOk());
}

TEST_F(MainWindowGuiTest, DisconnectStaysWhenAFolderOfTheConnectionWasSelected) {
  CKytOSessR* connection = AddConnection("Harvest");
  ASSERT_NE(connection, nullptr);
  Select("Harvest");
  Select("Table");
  ASSERT_TRUE(connection->IsConnected());
  ASSERT_GT(list_->GetItemCount(), 0);

  ui_.QueueMenuChoice(kIdDisconnect);
  RightClickItem(Find("Harvest"));
  Settle();  // idle time, when the toolkit would pick a new selection of its own
  EXPECT_FALSE(connection->IsConnected());
  EXPECT_EQ(tree_->GetItemText(tree_->GetSelection()), "Harvest");
  EXPECT_EQ(list_->GetItemCount(), 0);
}

TEST_F(MainWindowGuiTest, SortingKeepsEqualRowsInOrderWithTheirSelectionAndFocus) {
  Select("Local Database");
  Select("Table");
  CKytLVwM* pane = ListPane();
  list_->DeleteAllItems();
  std::vector<std::unique_ptr<CKytOCTable>> tables;
  for (int i = 0; i < 30; ++i) {
    // Names out of order, one owner: sorting by owner must change nothing.
    tables.push_back(std::make_unique<CKytOCTable>(CString("T") + std::to_string((i * 7) % 30).c_str(),
                                                   "ORCHARD", nullptr));
    pane->AddObjectRow(tables.back().get());
  }
  std::vector<wxString> before;
  for (long row = 0; row < 30; ++row) before.push_back(list_->GetItemText(row));
  list_->SetItemState(12, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                      wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
  list_->SetItemState(20, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);

  // A click on the Owner heading.
  wxWindow* header = nullptr;
  for (wxWindow* child : list_->GetChildren()) {
    if (child->GetPosition().y == 0 && child->GetSize().y < 40) header = child;
  }
  ASSERT_NE(header, nullptr);
  Click(header, {list_->GetColumnWidth(0) + 10, header->GetSize().y / 2});
  Settle();  // the sort by owner changes nothing that could be waited for
  for (int round = 0; round < 2; ++round) {
    std::vector<wxString> after;
    for (long row = 0; row < 30; ++row) after.push_back(list_->GetItemText(row));
    EXPECT_EQ(after, before);
    EXPECT_EQ(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 12);
    EXPECT_EQ(list_->GetSelectedItemCount(), 2);
    EXPECT_TRUE(list_->GetItemState(20, wxLIST_STATE_SELECTED));
    pane->SortByColumn(1);
  }
  // By name, the order follows the names, and the focus follows its row.
  const wxString focused = list_->GetItemText(12);
  pane->SortByColumn(0);
  long now = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  EXPECT_EQ(list_->GetItemText(now), focused);
  list_->DeleteAllItems();
}

TEST_F(MainWindowGuiTest, ARowsMenuCommandActsOnThatRow) {
  CKytOSessR* connection = AddConnection("Harvest");
  ASSERT_NE(connection, nullptr);
  Select("Database Connections");
  ASSERT_EQ(list_->GetItemCount(), 1);
  // The tree keeps the focus and the Database Connections folder; Explore from the row's
  // menu goes to the row's connection.
  tree_->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return Holds(tree_, wxWindow::FindFocus()); }));
  ui_.QueueMenuChoice(kIdExplore);
  RightClickRow(0);
  EXPECT_EQ(LastMenu().front(), "&Explore");
  EXPECT_EQ(tree_->GetItemText(tree_->GetSelection()), "Harvest");
  EXPECT_TRUE(connection->IsConnected());
}

TEST_F(MainWindowGuiTest, TheNewButtonTakesTheCommandChosenFromItsArrow) {
  CToolBar& bar = frame_->m_wndToolBar;
  auto* tools = dynamic_cast<wxToolBar*>(bar.GetWindow());
  ASSERT_NE(tools, nullptr);
  auto clickSlot = [&](int slot) {
    CRect r;
    bar.GetItemRect(slot, &r);
    ASSERT_GT(r.Width(), 0);
    CPoint at = bar.ClientToScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    // Each click here shows a menu or a dialog.
    const size_t shown = ui_.CallsOf(UiCall::kPopupMenu).size() + ui_.CallsOf(UiCall::kDialog).size();
    wxUIActionSimulator mouse;
    mouse.MouseMove(at.x, at.y);
    ASSERT_TRUE(WaitUntil([&] { return wxGetMousePosition() == wxPoint(at.x, at.y); }));
    mouse.MouseClick();
    EXPECT_TRUE(WaitUntil([&] {
      return ui_.CallsOf(UiCall::kPopupMenu).size() + ui_.CallsOf(UiCall::kDialog).size() > shown;
    }));
  };
  const size_t dialogs = ui_.CallsOf(UiCall::kDialog).size();
  ui_.QueueMenuChoice(kIdNewConnection);
  clickSlot(kKytNewRecordArrowSlot);
  ASSERT_EQ(ui_.CallsOf(UiCall::kPopupMenu).size(), 1u);
  EXPECT_EQ(ui_.CallsOf(UiCall::kDialog).size(), dialogs + 1);  // Create Connection, cancelled
  EXPECT_EQ(bar.GetItemID(kKytNewRecordSlot), kIdNewConnection);
  ASSERT_NE(tools->GetToolByPos(kKytNewRecordSlot), nullptr);
  EXPECT_EQ(tools->GetToolByPos(kKytNewRecordSlot)->GetId(), classlib::WxCommandId(kIdNewConnection));
  EXPECT_EQ(tools->FindById(classlib::WxCommandId(kIdNewProject)), nullptr);

  // The button itself now makes a connection, without the menu.
  clickSlot(kKytNewRecordSlot);
  EXPECT_EQ(ui_.CallsOf(UiCall::kPopupMenu).size(), 1u);
  EXPECT_EQ(ui_.CallsOf(UiCall::kDialog).size(), dialogs + 2);
}

// A project window opens beside the Vistrel window and the two take turns, each with its own
// menus; closing the project window leaves the Vistrel window with its menus.
TEST_F(MainWindowGuiTest, NewProjectOpensAWindowBesideTheVistrelWindow) {
  auto* parent = dynamic_cast<wxMDIParentFrame*>(frame_->GetWindow());
  ASSERT_NE(parent, nullptr);
  // Cancelled: no window, and the Vistrel window keeps its menus.
  const size_t children = parent->GetClientWindow()->GetChildren().size();
  ui_.QueueFile(std::nullopt);
  frame_->DoCommand(kIdNewProject);
  Settle();  // a window that came would come in these rounds
  EXPECT_EQ(parent->GetClientWindow()->GetChildren().size(), children);
  EXPECT_EQ(parent->GetActiveChild(), Vistrel()->GetWindow());
  ASSERT_TRUE(g_assertions.empty()) << g_assertions.front();

  const std::string project = windir_.Path() + "/orchard.zpj";
  ui_.QueueFile(CString(project.c_str()));
  ASSERT_TRUE(frame_->DoCommand(kIdNewProject));
  EXPECT_TRUE(WaitUntil([&] { return parent->GetActiveChild() != Vistrel()->GetWindow(); }));
  ASSERT_TRUE(kyt_ui_test::ReadFile(project).has_value());
  auto* child = dynamic_cast<wxMDIChildFrame*>(parent->GetActiveChild());
  ASSERT_NE(child, nullptr);
  EXPECT_NE(child, Vistrel()->GetWindow());
  ASSERT_NE(parent->GetMenuBar(), nullptr);

  Vistrel()->MDIActivate();
  EXPECT_TRUE(WaitUntil([&] { return parent->GetActiveChild() == Vistrel()->GetWindow(); }));
  child->Activate();
  EXPECT_TRUE(WaitUntil([&] { return parent->GetActiveChild() == child; }));
  child->Close(true);
  EXPECT_TRUE(WaitUntil([&] { return parent->GetActiveChild() == Vistrel()->GetWindow(); }));
  EXPECT_NE(parent->GetMenuBar(), nullptr);
}

// F6 and Shift+F6 go from one pane to the other; the status pane shows its whole text.
TEST_F(MainWindowGuiTest, PanesTakeTurnsAndTheStatusPaneShowsItsWholeText) {
  CKytFrmM* vistrel = Vistrel();
  ASSERT_EQ(vistrel->GetActiveView(), TreePane());
  for (unsigned nID : {57680u, 57681u}) {
    ASSERT_TRUE(frame_->UpdateFromTop(nID).m_bEnabled);
    frame_->DoCommand(nID);
    EXPECT_TRUE(WaitUntil([&] { return vistrel->GetActiveView() == ListPane(); }));
    frame_->DoCommand(nID);
    EXPECT_TRUE(WaitUntil([&] { return vistrel->GetActiveView() == TreePane(); }));
  }

  Select("Tarvex7 Vistrel");
  auto* bar = dynamic_cast<wxStatusBar*>(frame_->m_wndStatusBar.GetWindow());
  ASSERT_NE(bar, nullptr);
  const int pane = frame_->m_wndStatusBar.CommandToIndex(kIdContentsPane);
  ASSERT_GE(pane, 0);
  EXPECT_EQ(bar->GetStatusText(pane), "Contents of 'Tarvex7 Vistrel'");
  wxRect field;
  ASSERT_TRUE(bar->GetFieldRect(pane, field));
  // The toolkit draws the size grip, a square of the bar's height, inside the last pane and
  // cuts that pane's text short of it.
  ASSERT_EQ(pane, bar->GetFieldsCount() - 1);
  const int grip = bar->HasFlag(wxSTB_SIZEGRIP) ? bar->GetClientSize().y : 0;
  EXPECT_GE(field.width - grip, bar->GetTextExtent("Contents of 'Tarvex7 Vistrel'").x);
  EXPECT_GE(field.width, 180);
}

// What a user can see change after a command: the calls that reached the seam, the windows,
// the bars, the list and the tree, the connections' log-ons.
struct Observed {
  std::map<int, size_t> calls;
  size_t children = 0;
  bool toolbar = false, statusBar = false;
  int mode = 0, rows = 0, items = 0;
  wxString selected;
  int connected = 0;
  bool operator==(const Observed&) const = default;
};

TEST_F(MainWindowGuiTest, NoEnabledCommandShowsNothing) {
  AddConnection("Harvest");
  auto observe = [&] {
    Observed o;
    for (int kind : {UiCall::kMessageBox, UiCall::kFilePrompt, UiCall::kDialog, UiCall::kHelp,
                     UiCall::kPopupMenu, UiCall::kPrintSetup})
      o.calls[kind] = ui_.CallsOf(UiCall::Kind(kind)).size();
    auto* parent = dynamic_cast<wxMDIParentFrame*>(frame_->GetWindow());
    o.children = parent ? parent->GetChildren().size() : 0;
    auto* top = dynamic_cast<wxFrame*>(frame_->GetWindow());
    o.toolbar = top->GetToolBar() && top->GetToolBar()->IsShown();
    o.statusBar = top->GetStatusBar() && top->GetStatusBar()->IsShown();
    if (Vistrel()) {
      o.mode = ListPane()->m_nViewMode;
      o.rows = list_->GetItemCount();
      o.items = int(tree_->GetCount());
      o.selected = tree_->GetItemText(tree_->GetSelection());
    }
    o.connected = app_.m_pLocalConnection->IsConnected();
    return o;
  };
  std::vector<std::string> silent;
  auto tryCommand = [&](unsigned nID, const std::string& where, auto run) {
    // Exit ends the program; Main Window with the window open brings it to the front.
    if (nID == 0 || nID == unsigned(-1) || nID == ID_APP_EXIT || nID == kIdShowVistrel) return;
    if (!frame_->UpdateFromTop(nID).m_bEnabled) return;
    // No to every question, Cancel in every dialog: each shows itself all the same.
    for (int i = 0; i < 3; ++i) ui_.QueueMessageBoxAnswer(IDNO);
    Observed before = observe();
    const size_t asserted = g_assertions.size();
    run();
    Settle();
    if (g_assertions.size() != asserted) silent.push_back(where + " " + std::to_string(nID) + " asserts");
    if (observe() == before) silent.push_back(where + " " + std::to_string(nID));
  };

  // The menu bar and the toolbar of the main frame, with the Vistrel window open, in the
  // states the sample gives: the root, the local database's Tables folder, a connection.
  for (const char* state : {"Tarvex7 Vistrel", "Table", "Harvest"}) {
    if (std::string(state) == "Table") Select("Local Database");
    Select(state);
    std::vector<unsigned> commands;
    wxMenuBar* menus = dynamic_cast<wxFrame*>(frame_->GetWindow())->GetMenuBar();
    if (auto* child = dynamic_cast<wxFrame*>(Vistrel()->GetWindow()); child && child->GetMenuBar())
      menus = child->GetMenuBar();
    ASSERT_NE(menus, nullptr);
    std::function<void(wxMenu*)> walk = [&](wxMenu* menu) {
      for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
          walk(item->GetSubMenu());
        } else if (!item->IsSeparator()) {
          commands.push_back(classlib::CommandFromWx(item->GetId()));
        }
      }
    };
    for (size_t m = 0; m < menus->GetMenuCount(); ++m) walk(menus->GetMenu(m));
    for (int slot = 0; slot < frame_->m_wndToolBar.GetCount(); ++slot)
      commands.push_back(frame_->m_wndToolBar.GetItemID(slot));
    for (unsigned nID : commands) {
      Select(state);
      tryCommand(nID, std::string("menu/toolbar at ") + state, [&] { frame_->DoCommand(nID); });
      if (!Vistrel()) frame_->DoCommand(kIdShowVistrel);
      Settle();
    }
  }

  // Every object's context menu in the tree.
  std::vector<wxString> names;
  std::function<void(wxTreeItemId)> collect = [&](wxTreeItemId from) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree_->GetFirstChild(from, cookie); c.IsOk();
         c = tree_->GetNextChild(from, cookie)) {
      names.push_back(tree_->GetItemText(c));
      collect(c);
    }
  };
  Select("Local Database");
  collect(tree_->GetRootItem());
  for (const wxString& name : names) {
    wxTreeItemId item = Find(name);
    if (!item.IsOk()) continue;
    CKytObj* object =
        TreePane()->TreeControl()->GetItemObject(static_cast<HTREEITEM>(item.GetID()));
    CMenu menu;
    object->BuildContextMenu(&menu);
    std::function<void(const CMenu&)> each = [&](const CMenu& m) {
      for (int i = 0; i < m.GetMenuItemCount(); ++i) {
        if (const CMenu* sub = m.GetSubMenu(i)) {
          each(*sub);
          continue;
        }
        unsigned nID = m.GetMenuItemID(i);
        wxTreeItemId now = Find(name);
        if (!now.IsOk()) return;
        TreePane()->SetCurrentItem(static_cast<HTREEITEM>(now.GetID()));
        Vistrel()->SetActiveView(TreePane());
        tryCommand(nID, "menu of " + name.ToStdString(), [&] {
          TreePane()->SetCurrentItem(static_cast<HTREEITEM>(Find(name).GetID()));
          Vistrel()->DoCommand(nID);
        });
        TreePane()->SetCurrentItem(nullptr);
      }
    };
    each(menu);
  }
  EXPECT_TRUE(silent.empty()) << [&] {
    std::string all;
    for (const std::string& s : silent) all += s + "\n";
    return all;
  }();
}

}  // namespace

namespace {

// A tree item dragged by the pointer onto the list: the list pane reads the drag and refuses
// it, since a folder is no object that a list of tables takes; the tree keeps its item and the
// list its rows.
TEST_F(MainWindowGuiTest, ATreeItemDraggedOntoTheListIsRefusedAndStaysInTheTree) {
  Select("Local Database");
  Select("Table");
  const int rows = list_->GetItemCount();
  ASSERT_GT(rows, 1);
  const size_t items = tree_->GetCount();
  wxTreeItemId folder = tree_->GetSelection();
  wxRect item, row;
  ASSERT_TRUE(tree_->GetBoundingRect(folder, item, true));
  ASSERT_TRUE(list_->GetItemRect(1, row, wxLIST_RECT_LABEL));
  const wxPoint from = tree_->ClientToScreen(item.GetPosition() + wxPoint(item.width / 2, item.height / 2));
  const wxPoint to = list_->ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, row.height / 2));

  // What the drag looked like while it ran: the tree pane's source, over the list.
  bool ran = false, overList = false;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (COleDataSource::GetCurrentDrag() != &TreePane()->m_dataSource) return;
    ran = true;
    overList = overList || Holds(list_, wxFindWindowAtPoint(wxGetMousePosition()));
  });
  watch.Start(5);
  ASSERT_TRUE(classlib_test::DragPointer(from, to)) << "no pointer events on this display";
  watch.Stop();

  EXPECT_TRUE(ran) << "the drag never started";
  EXPECT_TRUE(overList) << "the drag never came over the list";
  EXPECT_EQ(COleDataSource::GetCurrentDrag(), nullptr);
  EXPECT_EQ(tree_->GetCount(), items);
  EXPECT_TRUE(Find("Table", Find("Local Database")).IsOk());
  EXPECT_EQ(list_->GetItemCount(), rows);
  EXPECT_TRUE(ui_.CallsOf(UiCall::kMessageBox).empty());
}

}  // namespace
