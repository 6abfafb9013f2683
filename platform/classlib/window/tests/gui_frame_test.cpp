// The application's windows on a real display: the main MDI frame with its menu, toolbar
// (pictures with transparent parts, a drop-down that changes its button), status pane and
// timer; documents opened through a template into MDI children; the command route from the
// frame to the active view and update-UI on the toolbar; the children's menu bars while a
// child waits unseen behind a real modal file dialog. Screenshot of the main frame.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "classlib/app.h"
#include "classlib/archive.h"
#include "classlib/bars.h"
#include "classlib/frame.h"
#include "classlib/gui_testing.h"
#include "classlib/image_list.h"
#include "classlib/scripted_ui.h"
#include "classlib/string_table.h"
#include "classlib/wx_ui.h"

namespace {

using classlib::ScriptedUi;
using classlib::UiCall;

constexpr unsigned kArrow = 130;
constexpr unsigned kStatusPane = 211;

// A document of one text.
class NoteDoc : public CDocument {
  CL_DECLARE_DYNCREATE(NoteDoc)

 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_text;
    } else {
      ar >> m_text;
    }
  }
  CString m_text;
};
CL_IMPLEMENT_DYNCREATE(NoteDoc, CDocument)

// A view that answers Copy and counts its updates.
class NoteView : public CView {
  CL_DECLARE_DYNCREATE(NoteView)

 public:
  NoteView() {
    MapCommand(57634, [this] { ++m_nCopies; });
    MapUpdate(57632, [](CCmdUI& ui) { ui.Enable(false); });
  }
  void OnInitialUpdate() override { ++m_nInitialUpdates; }
  void OnUpdate(CView*, long lHint, CObject*) override { m_lLastHint = lHint; }
  int m_nCopies = 0;
  int m_nInitialUpdates = 0;
  long m_lLastHint = 0;
};
CL_IMPLEMENT_DYNCREATE(NoteView, CView)

// A note whose new-document step asks for its file name first, as a project does.
class NamedNoteDoc : public NoteDoc {
  CL_DECLARE_DYNCREATE(NamedNoteDoc)

 public:
  bool OnNewDocument() override {
    if (!NoteDoc::OnNewDocument()) return false;
    classlib::FilePrompt prompt;
    prompt.bOpen = false;
    prompt.filter = "Note Files (*.zpj)|*.zpj|";
    prompt.defaultExt = ".zpj";
    std::optional<CString> path = classlib::Ui().PromptFile(prompt);
    if (!path) return false;
    SetPathName(*path);
    return true;
  }
};
CL_IMPLEMENT_DYNCREATE(NamedNoteDoc, NoteDoc)

class NoteChild : public CMDIChildWnd {
  CL_DECLARE_DYNCREATE(NoteChild)
};
CL_IMPLEMENT_DYNCREATE(NoteChild, CMDIChildWnd)

// Pictures: a red square on the transparent colour (magenta), one per button.
wxBitmap Strip(int count) {
  wxBitmap strip(16 * count, 15, 24);
  wxMemoryDC dc(strip);
  dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
  dc.Clear();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
  for (int i = 0; i < count; ++i) dc.DrawRectangle(16 * i + 4, 3, 8, 8);
  dc.SelectObject(wxNullBitmap);
  return strip;
}

class MainFrame : public CMDIFrameWnd {
 public:
  MainFrame() {
    MapCommand(kArrow, [this] { OnNewArrow(); });
    MapUpdate(kArrow, [this](CCmdUI& ui) { ui.Enable(m_bArrowEnabled); });
    MapUpdate(kStatusPane, [](CCmdUI& ui) {
      ui.Enable();
      ui.SetText("Contents of 'Tables'");
    });
  }
  int OnCreate() override {
    SetTimer(1, 3000);
    m_images.Create(16, 15, true, 4, 4);
    if (m_images.Add(Strip(3), 0xFF00FF) != 0) return -1;
    if (!m_wndToolBar.Create(this)) return -1;
    m_wndToolBar.SetImages(m_images);
    const unsigned buttons[] = {32771, ID_SEPARATOR, ID_SEPARATOR, 57601, 57634};
    m_wndToolBar.SetButtons(buttons, 5);
    m_wndToolBar.SetButtonInfo(1, ID_SEPARATOR, TBBS_SEPARATOR, 12);
    m_wndToolBar.SetDropDownArrow(1, kArrow);
    if (!m_wndStatusBar.Create(this)) return -1;
    const unsigned panes[] = {ID_SEPARATOR, kStatusPane};
    m_wndStatusBar.SetIndicators(panes, 2);
    m_wndStatusBar.SetPaneInfo(1, kStatusPane, 0, 180);
    return 0;
  }
  void OnTimer(unsigned nID) override {
    ++m_nTimerRuns;
    KillTimer(nID);
  }
  void OnNewArrow() {
    CMenu menu;
    menu.Item(32771, "New &Project").Item(32772, "New Database &Connection");
    CRect arrow;
    m_wndToolBar.GetItemRect(1, &arrow);
    CPoint at = m_wndToolBar.ClientToScreen({arrow.left, arrow.bottom});
    unsigned chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, at.x, at.y, this);
    if (chosen == 32772) m_wndToolBar.SetButtonInfo(0, 32772, TBBS_BUTTON, 2);
    if (chosen) DoCommand(chosen);
  }

  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  CImageList m_images;
  int m_nTimerRuns = 0;
  bool m_bArrowEnabled = true;
};

class NoteApp : public CWinApp {
 public:
  NoteApp() : CWinApp("Tarvex7 Vistrel") {
    MapCommand(32771, [this] { ++m_nNewProjects; });
    MapCommand(32772, [this] { ++m_nNewConnections; });
  }
  bool InitInstance() override {
    LoadStdProfileSettings(4);
    AddDocTemplate(new CMultiDocTemplate(129, CL_RUNTIME_CLASS(NoteDoc),
                                         CL_RUNTIME_CLASS(NoteChild), CL_RUNTIME_CLASS(NoteView)));
    auto* frame = new MainFrame;
    frame->m_bAutoDelete = true;
    if (!frame->LoadFrame(128)) {
      delete frame;
      return false;
    }
    m_pMainWnd = frame;
    frame->MoveWindow({51, 38, 51 + 921, 38 + 691});
    frame->ShowWindow(true);
    return true;
  }
  int m_nNewProjects = 0;
  int m_nNewConnections = 0;
};

void RegisterResources() {
  static const classlib::StringResource strings[] = {
      {128, "Tarvex7 Vistrel"},
      {129, "\nNote\nNote\nNote Files (*.zpj)\n.zpj\nKyt.Note\nKYT Note"},
      {57601, "Open an existing project\nOpen"},
  };
  classlib::RegisterStringTable(strings);
  CMenu file;
  file.Item(32771, "New &Project")
      .Item(57601, "&Open...\tCtrl+O")
      .Separator()
      .Item(ID_FILE_MRU_FIRST, "Recent File")
      .Separator()
      .Item(ID_APP_EXIT, "E&xit");
  CMenu bar;
  bar.Popup("&File", file);
  classlib::RegisterMenu(128, bar);
  classlib::RegisterAccelerators(128, {{FCONTROL, 'O', 57601}});
}

class GuiFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterResources();
    dir_ = std::filesystem::temp_directory_path() / ("classlib_frame_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    app_.SetProfilePath((dir_ / "kyt.ini").string());
    ASSERT_TRUE(app_.InitInstance());
    frame_ = static_cast<MainFrame*>(app_.m_pMainWnd);
    classlib_test::PumpEvents();
  }
  void TearDown() override {
    if (app_.m_pMainWnd) static_cast<CFrameWnd*>(app_.m_pMainWnd)->OnClose();
    classlib_test::PumpEvents();
    app_.ExitInstance();
    std::filesystem::remove_all(dir_);
  }
  wxToolBar* ToolBar() { return static_cast<wxFrame*>(frame_->GetWindow())->GetToolBar(); }

  ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  NoteApp app_;
  MainFrame* frame_ = nullptr;
  std::filesystem::path dir_;
};

TEST_F(GuiFrameTest, MainFrameShowsItsResourcesBarsAndTimer) {
  wxFrame* window = static_cast<wxFrame*>(frame_->GetWindow());
  EXPECT_EQ(window->GetTitle(), "Tarvex7 Vistrel");
  EXPECT_EQ(frame_->GetWindowRect(), (CRect{51, 38, 51 + 921, 38 + 691}));
  ASSERT_NE(window->GetMenuBar(), nullptr);
  EXPECT_EQ(window->GetMenuBar()->GetMenuLabelText(0), "File");
  EXPECT_TRUE(window->GetAcceleratorTable()->IsOk());  // the table registered under 128
  wxMenu* file = window->GetMenuBar()->GetMenu(0);
  file->UpdateUI(window->GetEventHandler());
  EXPECT_TRUE(file->FindItem(classlib::WxCommandId(57601))->IsEnabled());  // the application's
  EXPECT_FALSE(file->FindItem(classlib::WxCommandId(ID_FILE_MRU_FIRST))->IsEnabled());  // none yet

  // The status pane shows what update-UI of its id says, at its width.
  EXPECT_EQ(frame_->m_wndStatusBar.GetPaneText(1), "Contents of 'Tables'");
  EXPECT_EQ(window->GetStatusBar()->GetStatusWidth(1), 180);

  // The timer runs at 3000 ms; the test fires it instead of waiting.
  EXPECT_EQ(frame_->GetTimerInterval(1), 3000u);
  frame_->FireTimer(1);
  EXPECT_EQ(frame_->m_nTimerRuns, 1);
  EXPECT_FALSE(frame_->GetTimerInterval(1));

  // Toolbar: handled commands enabled, unhandled ones disabled.
  wxToolBar* bar = ToolBar();
  ASSERT_NE(bar, nullptr);
  bar->UpdateWindowUI();
  EXPECT_TRUE(bar->GetToolEnabled(classlib::WxCommandId(32771)));   // the application's
  EXPECT_FALSE(bar->GetToolEnabled(classlib::WxCommandId(57634)));  // Copy: no view is open
  EXPECT_EQ(bar->GetToolShortHelp(classlib::WxCommandId(57601)), "Open");
}

TEST_F(GuiFrameTest, AcceleratorKeySendsItsCommand) {
  // Ctrl+O: the application's Open, which asks for a file (the scripted seam cancels).
  wxUIActionSimulator keys;
  frame_->GetWindow()->Raise();
  frame_->GetWindow()->SetFocus();
  keys.MouseMove(400, 400);
  classlib_test::PumpEvents();
  keys.Char('o', wxMOD_CONTROL);
  for (int i = 0; i < 20 && ui_.CallsOf(UiCall::kFilePrompt).empty(); ++i) {
    wxMilliSleep(10);
    classlib_test::PumpEvents();
  }
  EXPECT_EQ(ui_.CallsOf(UiCall::kFilePrompt).size(), 1u);
}

// Handles events until `done` holds, for at most a second.
void WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 100 && !done(); ++i) {
    wxMilliSleep(10);
    classlib_test::PumpEvents();
  }
}

// A click at the middle of a slot's rectangle, as the user would do it; returns once `done`
// holds (or the wait gives up).
void ClickSlot(CToolBar& bar, int nIndex, const std::function<bool()>& done) {
  CRect r;
  bar.GetItemRect(nIndex, &r);
  CPoint at = bar.ClientToScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  wxUIActionSimulator mouse;
  mouse.MouseMove(at.x, at.y);
  classlib_test::PumpEvents();
  mouse.MouseClick();
  WaitFor(done);
}

TEST_F(GuiFrameTest, SlotRectanglesAreWhereTheToolkitPutTheTools) {
  CToolBar& bar = frame_->m_wndToolBar;
  std::vector<CRect> rects;
  for (int i = 0; i < bar.GetCount(); ++i) {
    CRect r;
    bar.GetItemRect(i, &r);
    EXPECT_GT(r.Width(), 0) << i;
    EXPECT_GT(r.Height(), 0) << i;
    if (!rects.empty()) {
      EXPECT_LE(rects.back().right, r.left) << i;  // left to right, apart
    }
    rects.push_back(r);
  }
  ASSERT_EQ(rects.size(), 5u);
  // The arrow is a window of its own, placed by the toolkit across its slot's width and
  // centred in its height.
  wxToolBarToolBase* arrow = ToolBar()->FindById(classlib::WxCommandId(kArrow));
  ASSERT_NE(arrow, nullptr);
  ASSERT_TRUE(arrow->IsControl());
  wxRect placed = arrow->GetControl()->GetRect();
  EXPECT_EQ(rects[1].left, placed.x);
  EXPECT_EQ(rects[1].right, placed.x + placed.width);
  EXPECT_LE(rects[1].top, placed.y);
  EXPECT_GE(rects[1].bottom, placed.y + placed.height);
  EXPECT_EQ(rects[1].Width(), 12);  // the separator's width given to it
  EXPECT_EQ(rects[1].left, rects[0].right);
  EXPECT_GT(rects[2].Width(), 0);  // a plain separator keeps the toolkit's width

  // A click in the middle of a button's rectangle presses that button: Open asks for a file.
  frame_->GetWindow()->Raise();
  ClickSlot(bar, 3, [&] { return !ui_.CallsOf(UiCall::kFilePrompt).empty(); });
  EXPECT_EQ(ui_.CallsOf(UiCall::kFilePrompt).size(), 1u);
}

TEST_F(GuiFrameTest, ArrowOpensItsMenuBelowItAndTheButtonKeepsThePick) {
  CToolBar& bar = frame_->m_wndToolBar;
  frame_->GetWindow()->Raise();
  ui_.QueueMenuChoice(32772);
  ClickSlot(bar, 1, [&] { return app_.m_nNewConnections == 1; });
  std::vector<UiCall> menus = ui_.CallsOf(UiCall::kPopupMenu);
  ASSERT_EQ(menus.size(), 1u);
  CRect arrow;
  bar.GetItemRect(1, &arrow);
  EXPECT_EQ(menus[0].position, bar.ClientToScreen({arrow.left, arrow.bottom}));
  EXPECT_EQ(app_.m_nNewConnections, 1);
  EXPECT_EQ(frame_->m_wndToolBar.GetItemID(0), 32772u);
  EXPECT_NE(ToolBar()->FindById(classlib::WxCommandId(32772)), nullptr);
  EXPECT_EQ(ToolBar()->FindById(classlib::WxCommandId(32771)), nullptr);

  // Pressing the button again runs the command it now carries, without a menu.
  wxCommandEvent press(wxEVT_TOOL, classlib::WxCommandId(32772));
  press.SetEventObject(ToolBar());
  ToolBar()->GetEventHandler()->ProcessEvent(press);
  EXPECT_EQ(app_.m_nNewConnections, 2);
  EXPECT_EQ(ui_.CallsOf(UiCall::kPopupMenu).size(), 1u);
  // The arrow survives the change of its button.
  ui_.QueueMenuChoice(0);
  ClickSlot(bar, 1, [&] { return ui_.CallsOf(UiCall::kPopupMenu).size() == 2; });
  EXPECT_EQ(ui_.CallsOf(UiCall::kPopupMenu).size(), 2u);

  // An arrow that update-UI disables ignores clicks.
  frame_->m_bArrowEnabled = false;
  ToolBar()->UpdateWindowUI();
  EXPECT_FALSE(ToolBar()->GetToolEnabled(classlib::WxCommandId(kArrow)));
  ClickSlot(bar, 1, [] { return true; });
  // A click on Open after it: once Open has asked, the arrow's click was handled before it.
  ClickSlot(bar, 3, [&] { return !ui_.CallsOf(UiCall::kFilePrompt).empty(); });
  ASSERT_EQ(ui_.CallsOf(UiCall::kFilePrompt).size(), 1u);
  EXPECT_EQ(ui_.CallsOf(UiCall::kPopupMenu).size(), 2u);
}

TEST_F(GuiFrameTest, DocumentsOpenInChildFramesAndCommandsReachTheActiveView) {
  app_.OnFileNew();
  ASSERT_EQ(app_.GetDocTemplates()[0]->GetDocuments().size(), 1u);
  auto* doc = static_cast<NoteDoc*>(app_.GetDocTemplates()[0]->GetDocuments()[0]);
  EXPECT_EQ(doc->GetTitle(), "Note1");
  CMDIChildWnd* child = frame_->MDIGetActive();
  ASSERT_NE(child, nullptr);
  auto* view = static_cast<NoteView*>(child->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocument(), doc);
  EXPECT_EQ(view->m_nInitialUpdates, 1);

  // The frame's route: active child, its view, the view's document, ..., the application.
  EXPECT_TRUE(frame_->DoCommand(57634));
  EXPECT_EQ(view->m_nCopies, 1);
  EXPECT_FALSE(frame_->UpdateCommand(57632).m_bEnabled);  // the view's update says no
  EXPECT_TRUE(frame_->UpdateCommand(57634).m_bEnabled);
  EXPECT_FALSE(frame_->UpdateCommand(57607).m_bEnabled);  // nobody prints
  doc->UpdateAllViews(nullptr, 2, nullptr);
  EXPECT_EQ(view->m_lLastHint, 2);

  // Save, reopen through the Open prompt, open again: the same document comes forward.
  doc->m_text = "kept";
  std::string path = (dir_ / "n.zpj").string();
  ASSERT_TRUE(doc->DoSave(CString(path)));
  EXPECT_EQ(doc->GetTitle(), "n.zpj");
  child->OnClose();
  classlib_test::PumpEvents();
  EXPECT_TRUE(app_.GetDocTemplates()[0]->GetDocuments().empty());
  EXPECT_EQ(frame_->MDIGetActive(), nullptr);

  ui_.QueueFile(CString(path));
  app_.OnFileOpen();
  ASSERT_EQ(app_.GetDocTemplates()[0]->GetDocuments().size(), 1u);
  auto* reopened = static_cast<NoteDoc*>(app_.GetDocTemplates()[0]->GetDocuments()[0]);
  EXPECT_EQ(reopened->m_text, "kept");
  EXPECT_EQ(app_.OpenDocumentFile(path.c_str()), reopened);
  EXPECT_EQ(app_.GetDocTemplates()[0]->GetDocuments().size(), 1u);
  ASSERT_EQ(app_.GetRecentFileList()->GetCount(), 1);
  EXPECT_EQ((*app_.GetRecentFileList())[0], CString(path));
  // The File menu lists it as its first recent file, and that item opens it.
  wxMenuBar* menus = static_cast<wxFrame*>(frame_->GetWindow())->GetMenuBar();
  wxMenuEvent opened(wxEVT_MENU_OPEN, 0, menus->GetMenu(0));
  frame_->GetWindow()->GetEventHandler()->ProcessEvent(opened);
  wxMenuItem* recent = menus->FindItem(classlib::WxCommandId(ID_FILE_MRU_FIRST));
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->GetItemLabel(), classlib::ToWx("&1 " + CString(path)));
  reopened->OnCloseDocument();
  classlib_test::PumpEvents();
  EXPECT_TRUE(frame_->DoCommand(ID_FILE_MRU_FIRST));
  ASSERT_EQ(app_.GetDocTemplates()[0]->GetDocuments().size(), 1u);
  EXPECT_FALSE(frame_->UpdateCommand(ID_FILE_MRU_FIRST + 1).m_bEnabled);  // no second file
  ASSERT_EQ(ui_.CallsOf(UiCall::kFilePrompt).size(), 1u);
  EXPECT_EQ(ui_.CallsOf(UiCall::kFilePrompt)[0].prompt.filter, "Note Files (*.zpj)|*.zpj|");
}

// View > Toolbar and View > Status Bar hide and show the main frame's bars, checked while
// shown, whether the main frame or one of its children is active.
TEST_F(GuiFrameTest, ToolbarAndStatusBarCommandsToggleTheMainFramesBarsFromAChildToo) {
  auto* window = static_cast<wxFrame*>(frame_->GetWindow());
  for (bool child : {false, true}) {
    SCOPED_TRACE(child ? "a child active" : "no child");
    if (child) {
      app_.OnFileNew();
      classlib_test::PumpEvents();
      ASSERT_NE(frame_->MDIGetActive(), nullptr);
    }
    for (unsigned nID : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
      wxWindow* bar = nID == ID_VIEW_TOOLBAR ? static_cast<wxWindow*>(window->GetToolBar())
                                            : static_cast<wxWindow*>(window->GetStatusBar());
      ASSERT_NE(bar, nullptr);
      for (bool shown : {true, false, true}) {
        CCmdUI ui = frame_->UpdateFromTop(nID);
        EXPECT_TRUE(ui.m_bEnabled) << nID;
        EXPECT_EQ(ui.m_nCheck, shown ? 1 : 0) << nID;
        EXPECT_EQ(bar->IsShown(), shown) << nID;
        EXPECT_TRUE(frame_->DoCommand(nID));
      }
      EXPECT_FALSE(bar->IsShown()) << nID;
      EXPECT_TRUE(frame_->DoCommand(nID));
    }
  }
}

// A real popup menu of the frame asks update-UI about its items, in its submenus too: what
// nobody handles is disabled, what the route handles stays enabled.
TEST_F(GuiFrameTest, APopupMenuDisablesTheCommandsNobodyHandles) {
  CMenu more;
  more.Item(32772, "Database &Connection").Item(57632, "&Delete");
  CMenu menu;
  menu.Item(57601, "&Open").Item(57634, "&Copy").Item(57607, "&Print").Popup("&New", more);
  classlib::WxUi real;
  classlib::ScopedUi popups(real);
  std::map<unsigned, bool> enabled;
  wxWindow* window = frame_->GetWindow();
  auto opened = [&](wxMenuEvent& event) {
    event.Skip();
    wxMenu* shown = event.GetMenu();
    if (!shown || shown->GetParent()) return;  // the popup itself, not a submenu of it
    for (unsigned nID : {57601u, 57634u, 57607u, 32772u, 57632u}) {
      wxMenuItem* item = shown->FindItem(classlib::WxCommandId(nID));
      if (item) enabled[nID] = item->IsEnabled();
    }
    classlib_test::RunSoon([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
  };
  window->Bind(wxEVT_MENU_OPEN, opened);
  window->Raise();
  classlib_test::PumpEvents();
  CRect rect = frame_->GetWindowRect();
  EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, rect.left + 200, rect.top + 200, frame_), 0u);
  window->Unbind(wxEVT_MENU_OPEN, opened);
  EXPECT_EQ(enabled, (std::map<unsigned, bool>{
                         {57601, true}, {57634, false}, {57607, false}, {32772, true}, {57632, false}}));
}

TEST_F(GuiFrameTest, AFileThatCannotBeReadLeavesNoDocumentOrFrame) {
  std::string path = (dir_ / "bad.zpj").string();
  std::ofstream(path) << "\x05";  // a string length with no text after it
  EXPECT_EQ(app_.OpenDocumentFile(path.c_str()), nullptr);
  classlib_test::PumpEvents();
  EXPECT_TRUE(app_.GetDocTemplates()[0]->GetDocuments().empty());
  EXPECT_EQ(frame_->MDIGetActive(), nullptr);
  auto boxes = ui_.CallsOf(UiCall::kMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(app_.GetRecentFileList()->GetCount(), 0);
}

std::vector<std::string> g_assertions;

void RecordAssertion(const wxString& file, int line, const wxString&, const wxString& cond,
                     const wxString& msg) {
  g_assertions.push_back((file + ":" + std::to_string(line) + " " + cond + " " + msg).ToStdString());
}

// The modal dialog that runs, if any.
class ModalDialogWatch : public wxModalDialogHook {
 public:
  ModalDialogWatch() { Register(); }
  ~ModalDialogWatch() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    m_pDialog = dialog;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override { m_pDialog = nullptr; }
  wxDialog* m_pDialog = nullptr;
};

// Whether `child`'s menu bar is the one the MDI frame shows: attached to the child, shown.
bool ShowsItsBar(wxMDIChildFrame* child) {
  wxMenuBar* bar = child ? child->GetMenuBar() : nullptr;
  return bar && bar->IsShown() && bar->GetFrame() == child;
}

// A note child is open with its own menu bar when a named note is made: its child frame
// waits, unseen, while the real modal file dialog asks for the name and the MDI frame idles
// meanwhile. Whether the dialog is cancelled or answered, no menu bar is attached twice, and
// afterwards the active child shows its own bar.
TEST_F(GuiFrameTest, AChildWaitingBehindAModalFilePromptLeavesTheMenuBarsSound) {
  CMenu note, named;
  note.Item(57634, "&Copy");
  named.Item(57634, "&Copy");
  CMenu noteBar, namedBar;
  noteBar.Popup("&Note", note);
  namedBar.Popup("Na&med", named);
  classlib::RegisterMenu(129, noteBar);
  classlib::RegisterMenu(131, namedBar);
  app_.AddDocTemplate(new CMultiDocTemplate(131, CL_RUNTIME_CLASS(NamedNoteDoc),
                                            CL_RUNTIME_CLASS(NoteChild), CL_RUNTIME_CLASS(NoteView)));
  CDocTemplate* notes = app_.GetDocTemplates()[0].get();
  CDocTemplate* namedNotes = app_.GetDocTemplates()[1].get();
  auto* parent = dynamic_cast<wxMDIParentFrame*>(frame_->GetWindow());
  ASSERT_NE(parent, nullptr);
  classlib::WxUi real;
  classlib::ScopedUi prompts(real);
  ModalDialogWatch modal;
  wxAssertHandler_t before = wxSetAssertHandler(RecordAssertion);
  g_assertions.clear();

  struct Case {
    const char* name;
    bool bAnswer;  // a file name given, else cancelled
  };
  for (const Case& c : {Case{"cancelled", false}, Case{"answered", true}, Case{"cancelled again", false}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(notes->OpenDocumentFile(nullptr), nullptr);
    classlib_test::PumpEvents();
    auto* first = dynamic_cast<wxMDIChildFrame*>(parent->GetActiveChild());
    ASSERT_TRUE(ShowsItsBar(first));

    // The dialog stays until the MDI frame has idled a few times behind it.
    int idleBehind = 0;
    auto counting = [&](wxIdleEvent& event) {
      event.Skip();
      if (modal.m_pDialog) ++idleBehind;
    };
    parent->Bind(wxEVT_IDLE, counting);
    wxTimer answer;
    int beats = 0;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      auto* dialog = dynamic_cast<wxFileDialog*>(modal.m_pDialog);
      if (!dialog) return;
      if (idleBehind < 3 && ++beats < 300) {
        wxWakeUpIdle();
        return;
      }
      if (c.bAnswer) dialog->SetFilename("named.zpj");
      dialog->EndModal(c.bAnswer ? wxID_OK : wxID_CANCEL);
    });
    answer.Start(10);
    CDocument* made = namedNotes->OpenDocumentFile(nullptr);
    answer.Stop();
    parent->Unbind(wxEVT_IDLE, counting);
    classlib_test::PumpEvents();
    EXPECT_GE(idleBehind, 3);
    EXPECT_TRUE(g_assertions.empty()) << g_assertions.front();

    auto* active = dynamic_cast<wxMDIChildFrame*>(parent->GetActiveChild());
    if (c.bAnswer) {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(std::filesystem::path(made->GetPathName().str()).filename(), "named.zpj");
      EXPECT_NE(active, first);
      EXPECT_TRUE(ShowsItsBar(active));
      EXPECT_EQ(active->GetMenuBar()->GetMenuLabelText(0), "Named");
      EXPECT_FALSE(first->GetMenuBar()->IsShown());
      made->OnCloseDocument();
      classlib_test::PumpEvents();
    } else {
      EXPECT_EQ(made, nullptr);
      EXPECT_EQ(active, first);
      EXPECT_TRUE(namedNotes->GetDocuments().empty());
    }
    // The first child is active again and shows its own bar; then it goes too.
    EXPECT_EQ(parent->GetActiveChild(), first);
    EXPECT_TRUE(ShowsItsBar(first));
    notes->GetDocuments().front()->OnCloseDocument();
    classlib_test::PumpEvents();
    EXPECT_TRUE(g_assertions.empty()) << g_assertions.front();
    g_assertions.clear();
  }
  wxSetAssertHandler(before);
}

TEST_F(GuiFrameTest, ScreenshotShowsTheToolbarPicturesWithoutTheirMaskColour) {
  wxImage shot = classlib_test::CaptureWindow(frame_->GetWindow());
  ASSERT_TRUE(shot.IsOk());
  EXPECT_FALSE(classlib_test::SavePng(shot, "classlib_main_frame.png").empty());
  wxRect bar = ToolBar()->GetScreenRect();
  wxRect frame = frame_->GetWindow()->GetScreenRect();
  int red = 0, magenta = 0;
  for (int y = bar.y - frame.y; y < bar.GetBottom() - frame.y; ++y) {
    for (int x = 0; x < bar.width; ++x) {
      unsigned char r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
      red += (r > 200 && g < 60 && b < 60);
      magenta += (r > 200 && g < 60 && b > 200);
    }
  }
  EXPECT_GE(red, 2 * 64);  // at least two enabled pictures of 8 x 8 red
  EXPECT_EQ(magenta, 0);
}

}  // namespace
