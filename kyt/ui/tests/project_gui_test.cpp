// Projects end to end on real windows (Xvfb, 1024 x 768) with the sample database as the local
// database: the user creates a project, drops two tables and a user from the Vistrel window
// on its window, saves, closes, reopens it from the recent-file list and exports it from the
// project's menu in the Vistrel tree; the dump, the log and what the user is told are read
// back; a table dragged by the pointer from the Vistrel list onto the project window. Also a
// project named on the command line or dropped on the main frame.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "classlib/app.h"
#include "classlib/gui_testing.h"
#include "classlib/scripted_ui.h"
#include "classlib/wx_ui.h"
#include "kyt_delete_object_dlg.h"
#include "kyt_app.h"
#include "kyt_doc_m.h"
#include "kyt_doc_p.h"
#include "kyt_frm_m.h"
#include "kyt_lvw_g.h"
#include "kyt_lvw_p.h"
#include "kyt_main_frame.h"
#include "kyt_oproj.h"
#include "kyt_resources.h"
#include "kyt_tvw_m.h"
#include "sample_database.h"
#include "test_windir.h"

namespace {

using classlib::UiCall;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProjectGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_db = new kyt_test::SampleDatabase; }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }

  void SetUp() override {
    env_.Set("TVX_LOCAL", s_db->Directory());
    kyt_ui_test::WriteFile(windir_.IniPath(),
                           std::string("[Local]\nSess=SYSTEM/") + kyt_test::kSystemPassword + "@\n");
    project_ = windir_.Path() + "/harvest.zpj";
  }
  void Start() {
    ASSERT_TRUE(app_.InitInstance());
    frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frame_->FireTimer(kKytSplashTimer);
    classlib_test::PumpEvents();
  }
  void TearDown() override {
    if (app_.m_pMainWnd) static_cast<CFrameWnd*>(app_.m_pMainWnd)->OnClose();
    classlib_test::PumpEvents();
    app_.ExitInstance();
  }

  CKytFrmM* Vistrel() const {
    if (!frame_->m_pVistrelDoc || frame_->m_pVistrelDoc->GetViews().empty()) return nullptr;
    return dynamic_cast<CKytFrmM*>(frame_->m_pVistrelDoc->GetViews().front()->GetParentFrame());
  }
  // The open project window's document, or null.
  CKytDocP* ProjectDoc() const {
    const auto& docs = app_.m_pProjectTemplate->GetDocuments();
    return docs.empty() ? nullptr : dynamic_cast<CKytDocP*>(docs.front());
  }
  CKytLVwP* ProjectView() const {
    CKytDocP* doc = ProjectDoc();
    return doc && !doc->GetViews().empty() ? dynamic_cast<CKytLVwP*>(doc->GetViews().front())
                                           : nullptr;
  }
  static wxListCtrl* WxList(CKytLVwG* view) {
    return dynamic_cast<wxListCtrl*>(static_cast<CKytWxList*>(view->ListControl())->Ctrl().GetWindow());
  }
  static std::vector<std::string> Rows(wxListCtrl* list) {
    std::vector<std::string> rows;
    for (long row = 0; row < list->GetItemCount(); ++row)
      rows.push_back(list->GetItemText(row, 0).ToStdString());
    return rows;
  }
  // The tree item under hParent whose text is `text`, through the pane's tree.
  static HTREEITEM Child(CKytTVwM* pane, HTREEITEM hParent, const char* text) {
    CKytTreeControl* tree = pane->TreeControl();
    for (HTREEITEM h = tree->GetChildItem(hParent); h; h = tree->GetNextSiblingItem(h)) {
      if (tree->GetItemText(h) == text) return h;
    }
    return nullptr;
  }
  // Selects the local database's folder `folder` and the rows `names` of the list pane.
  void ShowAndSelect(const char* folder, std::initializer_list<const char*> names) {
    CKytTVwM* tree = Vistrel()->m_pTreePane;
    HTREEITEM local = Child(tree, tree->RootItem(), "Local Database");
    ASSERT_NE(local, nullptr);
    tree->TreeControl()->SelectItem(local);
    classlib_test::PumpEvents();
    HTREEITEM hFolder = Child(tree, local, folder);
    ASSERT_NE(hFolder, nullptr) << folder;
    tree->TreeControl()->SelectItem(hFolder);
    classlib_test::PumpEvents();
    wxListCtrl* list = WxList(Vistrel()->m_pListPane);
    for (long row = 0; row < list->GetItemCount(); ++row) {
      bool wanted = false;
      for (const char* name : names) wanted = wanted || list->GetItemText(row, 0) == name;
      list->SetItemState(row, wanted ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
  }
  // Drops the Vistrel list pane's selection on the project window, as a drag offers it.
  void DropSelectionOnProject() {
    CKytLVwM* source = Vistrel()->m_pListPane;
    CKytDataSource offer(source);
    source->OfferDragFormats(offer);
    COleDataObject data;
    data.Attach(&offer);
    CKytLVwP* view = ProjectView();
    CKytDropTarget& target = view->m_dropTarget;
    CWnd* ctrl = &static_cast<CKytWxList*>(view->ListControl())->Ctrl();
    CPoint at{20, 40};
    target.OnDragEnter(ctrl, &data, 0, at);
    ASSERT_EQ(target.OnDragOver(ctrl, &data, 0, at), DROPEFFECT_COPY);
    EXPECT_TRUE(target.OnDrop(ctrl, &data, DROPEFFECT_COPY, at));
  }

  static kyt_test::SampleDatabase* s_db;
  kyt_test::ScopedEnvironment env_;
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  kyt_ui_test::ScopedWindowsDirectory windir_;
  CKytApp app_;
  CMainFrame* frame_ = nullptr;
  std::string project_;
};

kyt_test::SampleDatabase* ProjectGuiTest::s_db = nullptr;

TEST_F(ProjectGuiTest, CreateFillSaveCloseReopenAndExportAProject) {
  Start();
  ASSERT_TRUE(frame_->UpdateFromTop(kIdNewProject).m_bEnabled);
  ui_.QueueFile(CString(project_.c_str()));
  ASSERT_TRUE(frame_->DoCommand(kIdNewProject));
  classlib_test::PumpEvents();
  ASSERT_NE(ProjectView(), nullptr);
  EXPECT_EQ(ReadAll(project_), std::string("\x07" "1.0.0.1\0\0", 10));
  ASSERT_EQ(app_.m_projectList.GetCount(), 1);
  CKytTVwM* tree = Vistrel()->m_pTreePane;
  HTREEITEM hProject = Child(tree, tree->ProjectsItem(), "harvest");
  ASSERT_NE(hProject, nullptr);  // the new record is under Projects

  ShowAndSelect("Table", {"TREES", "HARVESTS"});
  DropSelectionOnProject();
  ShowAndSelect("User", {"PICKER"});
  DropSelectionOnProject();
  wxListCtrl* list = WxList(ProjectView());
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"TREES", "HARVESTS", "PICKER"}));
  EXPECT_EQ(list->GetColumnCount(), 3);
  EXPECT_GT(list->GetColumnWidth(0), 200);  // the columns share the window's width

  // Ctrl+S in the active project window, which shows no status text.
  auto* child = dynamic_cast<CMDIChildWnd*>(ProjectView()->GetParentFrame());
  ASSERT_NE(child, nullptr);
  child->MDIActivate();
  classlib_test::PumpEvents();
  CCmdUI pane = frame_->UpdateFromTop(kIdContentsPane);
  ASSERT_TRUE(pane.m_text);
  EXPECT_EQ(*pane.m_text, "");
  wxImage shot = classlib_test::CaptureWindow(child->GetWindow());
  EXPECT_FALSE(classlib_test::SavePng(shot, "kyt_project_window.png").empty());
  EXPECT_FALSE(
      classlib_test::SavePng(classlib_test::CaptureWindow(frame_->GetWindow()), "kyt_main_with_project.png")
          .empty());
  ASSERT_TRUE(frame_->UpdateFromTop(ID_FILE_SAVE).m_bEnabled);
  // Ctrl+S typed into the project window's list.
  WxList(ProjectView())->SetFocus();
  classlib_test::PumpEvents();
  wxUIActionSimulator keys;
  keys.Char('s', wxMOD_CONTROL);
  for (int i = 0; i < 50 && ReadAll(project_).substr(0, 8) != "\x07" "1.0.0.1"; ++i) {
    wxMilliSleep(20);
    classlib_test::PumpEvents();
  }
  const std::string saved = ReadAll(project_);
  EXPECT_EQ(saved.substr(0, 8), "\x07" "1.0.0.1");
  EXPECT_EQ(saved.find(kyt_test::kSystemPassword), std::string::npos);  // protected

  // Closing asks nothing; the recent-file list opens the file again.
  EXPECT_TRUE(child->OnClose());
  classlib_test::PumpEvents();
  EXPECT_EQ(ProjectDoc(), nullptr);
  EXPECT_TRUE(ui_.CallsOf(UiCall::kMessageBox).empty());
  ASSERT_GE(app_.GetRecentFileList()->GetCount(), 1);
  EXPECT_EQ((*app_.GetRecentFileList())[0], project_);
  ASSERT_TRUE(frame_->DoCommand(ID_FILE_MRU_FIRST));
  classlib_test::PumpEvents();
  ASSERT_NE(ProjectView(), nullptr);
  EXPECT_EQ(Rows(WxList(ProjectView())), (std::vector<std::string>{"TREES", "HARVESTS", "PICKER"}));
  EXPECT_EQ(app_.m_projectList.GetCount(), 1);  // no second record

  // Export from the project's menu in the Vistrel tree.
  const std::string dump = windir_.Path() + "/harvest.dmp", log = windir_.Path() + "/harvest.log";
  ui_.QueueMenuChoice(kIdExport);
  ui_.QueueFile(CString(dump.c_str()));
  tree->OnRightClick(hProject, {200, 200});
  classlib_test::PumpEvents();
  std::vector<UiCall> menus = ui_.CallsOf(UiCall::kPopupMenu);
  ASSERT_EQ(menus.size(), 1u);
  bool offered = false;
  for (const auto& item : menus[0].menuItems) offered = offered || item.first == kIdExport;
  EXPECT_TRUE(offered);
  EXPECT_TRUE(ui_.AllAnswersUsed());

  const std::string body = ReadAll(dump), logText = ReadAll(log);
  EXPECT_NE(body.find("CREATE USER \"PICKER\""), std::string::npos);
  std::vector<std::string> texts;
  for (const auto& call : ui_.CallsOf(UiCall::kMessageBox)) texts.push_back(call.text.str());
  // Tables are written, or reported as found but not written, as the export library does.
  bool reported = true;
  for (const char* table : {"TREES", "HARVESTS"}) {
    bool notExported = logText.find(std::string("ORCHARD.") + table + " was found but not exported") !=
                       std::string::npos;
    bool written = body.find(std::string("CREATE TABLE \"") + table + "\"") != std::string::npos;
    EXPECT_TRUE(notExported || written) << table << "\n" << logText;
    reported = reported && notExported;
  }
  if (reported) {
    EXPECT_EQ(texts, std::vector<std::string>{"The export ended with warnings. See the log file " +
                                              log + "."});
  } else {
    EXPECT_TRUE(texts.empty()) << texts.front();
  }
}

// A table copied in another running copy of the program: Paste in the project window comes
// on once the display has told of the copy, without the idle times that ask reading its bytes,
// and pasting makes the table the project's member. A copy there of what a project does not
// take keeps Paste off.
TEST_F(ProjectGuiTest, ATableCopiedInAnotherRunningCopyIsPastedIntoTheProject) {
  Start();
  ui_.QueueFile(CString(project_.c_str()));
  ASSERT_TRUE(frame_->DoCommand(kIdNewProject));
  classlib_test::PumpEvents();
  ASSERT_NE(ProjectView(), nullptr);
  // The bytes Copy of HARVESTS puts on the clipboard, for the other copy to offer.
  ShowAndSelect("Table", {"HARVESTS"});
  ASSERT_TRUE(Vistrel()->m_pListPane->DoCommand(kIdEditCopy));
  COleDataObject copied;
  ASSERT_TRUE(copied.AttachClipboard());
  const std::optional<std::vector<uint8_t>> harvests = copied.GetData(KytTypeFormat("Table"));
  ASSERT_TRUE(harvests);

  auto* child = dynamic_cast<CMDIChildWnd*>(ProjectView()->GetParentFrame());
  ASSERT_NE(child, nullptr);
  child->MDIActivate();
  // Idle times, as the program has them, until Paste is `enabled`; false after 5 s.
  auto pasteComes = [&](bool enabled) {
    for (int i = 0; i < 500; ++i) {
      classlib_test::PumpEvents();
      if (frame_->UpdateFromTop(kIdEditPaste).m_bEnabled == enabled) return true;
      wxMilliSleep(10);
    }
    return false;
  };
  ASSERT_TRUE(pasteComes(true));  // this program's own copy
  classlib_test::ClipboardOwner other;
  ASSERT_TRUE(other.Offer({{"Folder", {1}}}));
  ASSERT_TRUE(pasteComes(false));
  ASSERT_TRUE(other.Offer({{"Table", *harvests}}));
  ASSERT_TRUE(pasteComes(true));
  for (int i = 0; i < 10; ++i) {
    classlib_test::PumpEvents();
    wxMilliSleep(10);
  }
  EXPECT_EQ(other.Answered().data, 0);

  ASSERT_TRUE(frame_->DoCommand(kIdEditPaste));
  classlib_test::PumpEvents();
  EXPECT_EQ(Rows(WxList(ProjectView())), std::vector<std::string>{"HARVESTS"});
  EXPECT_EQ(other.Answered().data, 1);
}

// Tables dragged by the pointer from the Vistrel window's list, held over the project
// window's tab until that window comes forward, and let go over its list. A plain drag copies:
// nothing is asked. A drag with Ctrl held moves: the Vistrel window asks whether to drop the
// table from the database, and No keeps it there. Either way the Vistrel list keeps the table,
// the project window shows it as its next row, and the project file holds it as its next
// member, reached as the local database's user.
TEST_F(ProjectGuiTest, TablesDraggedByThePointerOntoTheProjectWindowBecomeItsMembers) {
  Start();
  ui_.QueueFile(CString(project_.c_str()));
  ASSERT_TRUE(frame_->DoCommand(kIdNewProject));
  classlib_test::PumpEvents();
  ASSERT_NE(ProjectView(), nullptr);
  wxWindow* project = ProjectView()->GetParentFrame()->GetWindow();
  wxListCtrl* members = WxList(ProjectView());
  wxListCtrl* tables = WxList(Vistrel()->m_pListPane);

  struct Case {
    const char* table;
    bool bControl;
    std::vector<std::string> questions;
  };
  const Case cases[] = {
      {"HARVESTS", false, {}},
      {"TREES", true, {"Are you sure that you want to delete the selected table(s)?"}},
  };
  std::vector<std::string> rows;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Vistrel()->MDIActivate();
    ShowAndSelect("Table", {c.table});
    for (int i = 0; i < 100 && !tables->IsShownOnScreen(); ++i) {
      wxMilliSleep(10);
      classlib_test::PumpEvents();
    }
    ASSERT_TRUE(tables->IsShownOnScreen());
    const long row = tables->FindItem(-1, c.table);
    ASSERT_GE(row, 0);
    wxRect label;
    ASSERT_TRUE(tables->GetItemRect(row, label, wxLIST_RECT_LABEL));
    const wxPoint from = tables->ClientToScreen(label.GetPosition() + wxPoint(label.width / 2, label.height / 2));
    const wxRect tab = classlib_test::TabScreenRect(project);
    ASSERT_FALSE(tab.IsEmpty());
    // Below the rows, where the project window's list will be once it is in front.
    const wxRect client = tables->GetScreenRect();
    const wxPoint to(client.x + client.width / 2, client.y + client.height * 2 / 3);

    // What the drag looked like while it ran: the list pane's source, over the project's list.
    bool ran = false, overMembers = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (COleDataSource::GetCurrentDrag() != &Vistrel()->m_pListPane->m_dataSource) return;
      ran = true;
      for (wxWindow* w = wxFindWindowAtPoint(wxGetMousePosition()); w; w = w->GetParent())
        overMembers = overMembers || w == members;
    });
    const size_t boxes = ui_.CallsOf(UiCall::kMessageBox).size();
    if (!c.questions.empty()) ui_.QueueMessageBoxAnswer(IDNO);
    watch.Start(5);
    ASSERT_TRUE(classlib_test::DragPointer(from, to, {tab.GetPosition() + tab.GetSize() / 2}, c.bControl))
        << "no pointer events on this display";
    watch.Stop();
    classlib_test::PumpEvents();

    EXPECT_TRUE(ran) << "the drag never started";
    EXPECT_TRUE(overMembers) << "the drag never came over the project's list";
    EXPECT_EQ(COleDataSource::GetCurrentDrag(), nullptr);
    rows.push_back(c.table);
    EXPECT_EQ(Rows(members), rows);
    EXPECT_EQ(members->GetItemText(long(rows.size()) - 1, 1), "Table");
    EXPECT_EQ(members->GetItemText(long(rows.size()) - 1, 2), "ORCHARD");
    std::vector<std::string> asked;
    std::vector<UiCall> calls = ui_.CallsOf(UiCall::kMessageBox);
    for (size_t i = boxes; i < calls.size(); ++i) asked.push_back(calls[i].text.str());
    EXPECT_EQ(asked, c.questions);
    EXPECT_TRUE(ui_.AllAnswersUsed());
    Vistrel()->MDIActivate();
    classlib_test::PumpEvents();
    EXPECT_GE(tables->FindItem(-1, c.table), 0);  // still in the database
  }

  const std::string file = ReadAll(project_);
  EXPECT_EQ(file.substr(0, 8), "\x07" "7.2.0.1");  // as the project record rewrites it
  EXPECT_EQ(file.find(kyt_test::kSystemPassword), std::string::npos);
  CKytOProj record;
  record.m_strPath = project_.c_str();
  CObList read;
  record.ReadProjectFile(read);
  std::vector<std::string> names;
  for (POSITION pos = read.GetHeadPosition(); pos;) {
    auto* member = dynamic_cast<CKytOPTable*>(read.GetNext(pos));
    ASSERT_NE(member, nullptr);
    names.push_back(member->m_strName.str());
    EXPECT_EQ(member->m_strOwner, "ORCHARD");
    ASSERT_NE(member->GetConnection(), nullptr);
    EXPECT_EQ(member->GetConnection()->m_strUser, "SYSTEM");
  }
  EXPECT_EQ(names, rows);
  while (!read.IsEmpty()) delete read.RemoveHead();
}

TEST_F(ProjectGuiTest, AProjectOnTheCommandLineOrDroppedOnTheFrameOpensWithoutARecord) {
  kyt_ui_test::WriteFile(project_, std::string("\x07" "1.0.0.1\0\0", 10));
  app_.m_lpCmdLine = project_.c_str();
  Start();
  ASSERT_NE(ProjectDoc(), nullptr);
  EXPECT_EQ(ProjectDoc()->GetPathName(), project_);
  EXPECT_EQ(frame_->m_pVistrelDoc, nullptr);  // instead of the Vistrel window
  EXPECT_EQ(app_.m_projectList.GetCount(), 0);
  ProjectDoc()->OnCloseDocument();
  classlib_test::PumpEvents();
  ASSERT_EQ(ProjectDoc(), nullptr);

  auto* files = new wxString[1]{wxString(project_)};  // the event deletes them
  wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
  frame_->GetWindow()->GetEventHandler()->ProcessEvent(drop);
  classlib_test::PumpEvents();
  ASSERT_NE(ProjectDoc(), nullptr);
  EXPECT_EQ(app_.m_projectList.GetCount(), 0);

  // Open makes a record; opening the same file again makes none.
  for (int i = 0; i < 2; ++i) {
    ui_.QueueFile(CString(project_.c_str()));
    ASSERT_TRUE(frame_->DoCommand(ID_FILE_OPEN));
  }
  EXPECT_EQ(app_.m_projectList.GetCount(), 1);
  EXPECT_EQ(app_.m_pProjectTemplate->GetDocuments().size(), 1u);
  std::vector<UiCall> prompts = ui_.CallsOf(UiCall::kFilePrompt);
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_TRUE(prompts[0].prompt.bOpen);
  EXPECT_EQ(prompts[0].prompt.filter, "Project Files (*.zpj)|*.zpj|");
}

// The Delete Object dialog on real controls: placed as every dialog, the project alone
// preset, and the choice the user clicks read back after OK.
TEST(DeleteObjectDlgGui, TheUsersChoiceComesBackAfterOk) {
  classlib::WxUi ui;
  classlib::ScopedUi installed(ui);
  wxRect placed;
  bool presetProjectOnly = false;
  wxImage shot;
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    classlib_test::PumpEvents();
    placed = window->GetScreenRect();
    auto* only = dynamic_cast<wxRadioButton*>(window->FindWindow(kIdcDeleteProjectOnly));
    auto* database = dynamic_cast<wxRadioButton*>(window->FindWindow(kIdcDeleteFromDatabase));
    ASSERT_TRUE(only && database);
    presetProjectOnly = only->GetValue() && !database->GetValue();
    database->SetValue(true);
    shot = classlib_test::CaptureWindow(window);
    wxWindow* ok = window->FindWindow(IDOK);
    wxCommandEvent click(wxEVT_BUTTON, IDOK);
    click.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(click);
  });
  CKytDeleteObjectDlg dialog;
  dialog.m_nDeleteFrom = 0;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(presetProjectOnly);
  EXPECT_EQ(dialog.m_nDeleteFrom, 1);
  const CPoint expected = classlib::DialogPlacement(ui.ScreenSize(), {placed.width, placed.height});
  EXPECT_EQ(placed.GetPosition(), wxPoint(expected.x, expected.y));
  ASSERT_TRUE(shot.IsOk());
  EXPECT_FALSE(classlib_test::SavePng(shot, "kyt_delete_object_dialog.png").empty());
}

}  // namespace
