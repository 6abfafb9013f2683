// The project window's document and view without a display, on a list held in memory: a new
// project prompted for and written empty, files of either writer opened and saved, drops,
// pastes, deletes, cuts and New rewriting the file, Save taking in members added elsewhere,
// and the double click.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "classlib/archive.h"
#include "classlib/frame.h"
#include "classlib/mem_file.h"
#include "classlib/scripted_ui.h"
#include "kyt_app_records.h"
#include "kyt_delete_object_dlg.h"
#include "kyt_dialog_data.h"
#include "kyt_doc_p.h"
#include "kyt_lvw_p.h"
#include "kyt_oproj.h"
#include "kyt_pages.h"
#include "kyt_psht.h"
#include "kyt_resources.h"
#include "kyt_ui_layer.h"
#include "mem_controls.h"
#include "test_windir.h"

namespace kyt_test {
namespace {

using classlib::DialogDriver;
using classlib::UiCall;
using Bytes = std::vector<uint8_t>;

// A file that is missing or cannot be opened yields an empty vector, not an error, so a comparison
// with expected bytes then fails as an ordinary mismatch.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Builds the expected contents of a saved project from the members alone, in memory. Tests hold
// the file on disk against it byte by byte, which also pins the version string in front of the
// members. The archive is closed before the bytes are taken, so nothing it may still hold back is
// missing from them.
Bytes ProjectBytes(const char* version, const CObList& members) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    KytWriteProject(ar, version, members);
    ar.Close();
  }
  return file.GetData();
}

// The application's records: the local database only (no password, so files are fixed).
class FakeRecords : public CKytAppRecords {
 public:
  FakeRecords() {
    m_local.m_strName = "Local Database";
    m_local.m_strUser = "SYSTEM";
  }
  CObList& ProjectList() override { return m_projects; }
  CObList& ConnectionList() override { return m_connections; }
  CKytOSessL* LocalConnection() override { return &m_local; }
  void NewProject() override {}
  CKytOSessR* NewConnection() override { return nullptr; }
  void OpenProjectFile(const CString&) override {}
  CObList m_projects, m_connections;
  CKytOSessL m_local;
};

// The program's layer, with the data windows it would open recorded.
class RecordingLayer : public CKytUiLayer {
 public:
  // Keeps the name only and opens nothing. The double click test reads this list to tell a table,
  // which opens a window, from an index, which shows its sheet.
  void OpenDataWindow(const CKytObjC& object) override { opened.push_back(object.m_strName.str()); }
  // Create User runs as its data class: these tests have no database to create users in.
  RecordingLayer() {
    RegisterDialog(CKytCreateUserData::kTemplate, [] { return std::make_unique<CKytCreateUserData>(); });
  }
  std::vector<std::string> opened;
};

// A schema object as it comes off the clipboard, with a record of its own.
template <class T>
T* Offered(const char* name, const char* owner) {
  T* object;
  // Types derived from CKytObjS are built without an owner, so for them the owner argument is
  // ignored; the tests pass "" for a user. The branch has to be chosen at compile time because
  // each kind of constructor exists only on its own types.
  if constexpr (std::is_base_of_v<CKytObjS, T>) {
    object = new T(name, nullptr);
  } else {
    object = new T(name, owner, nullptr);
  }
  auto* record = new CKytOSess;
  record->m_strUser = "ORCHARD";
  // The caller gets a raw pointer and has to see to its deletion. WriteWithRecord and the tests
  // that offer objects delete theirs once the bytes have been written.
  object->SetConnection(record, true);
  return object;
}

// SetUp points the program's global records, layer and clipboard at members of this fixture, and
// TearDown clears them again, because the members die with each test. A test first puts a file at
// path_, usually with WriteWithRecord, and then calls Open to get a document with its view on
// list_. Afterwards it compares the rows in list_ with what FileMembers reads back from disk.
class ProjectWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { KytRegisterResources(); }

  void SetUp() override {
    classlib::SetAppTitle("Tarvex7 Vistrel");
    KytSetAppRecords(&records_);
    KytSetWindowLayer(&layer_);
    KytSetClipboard(&clipboard_);
    path_ = windir_.Path() + "/harvest.zpj";
  }
  void TearDown() override {
    view_.reset();  // before the template closes the document
    KytSetClipboard(nullptr);
    KytSetWindowLayer(nullptr);
    KytSetAppRecords(nullptr);
  }

  CKytDocP* NewDocument() {
    auto* doc = static_cast<CKytDocP*>(template_.CreateNewDocument());
    // TearDown drops the view while the template still holds the document. In MFC a document with
    // this flag set deletes itself when its last view goes, and the template would then be left
    // with a dead pointer.
    doc->m_bAutoDelete = false;  // the template closes it
    return doc;
  }
  // A document opened on path_ with its view on the memory list.
  CKytDocP* Open() {
    CKytDocP* doc = NewDocument();
    // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and so
    // cannot be used in a function that returns one.
    EXPECT_TRUE(doc->OnOpenDocument(path_.c_str()));
    doc->SetPathName(path_.c_str(), false);
    view_ = std::make_unique<CKytLVwP>();
    // The memory list has to be in place before OnInitialUpdate, since the tests expect the
    // document's rows in list_ as soon as Open returns.
    view_->UseListControl(&list_);
    doc->AddView(view_.get());
    view_->OnInitialUpdate();
    return doc;
  }
  // The project file as the record writes it.
  void WriteWithRecord(std::initializer_list<CKytObj*> objects) {
    CKytOProj record;
    record.m_strPath = path_.c_str();
    std::ofstream(path_, std::ios::binary).put(0);  // the record only replaces a file
    CObList members;
    for (CKytObj* object : objects) members.AddTail(object);
    CObList none, offered;
    // Turns the one-byte placeholder into a valid project without members, so that AcceptObjects
    // has a project to add to.
    record.WriteProjectFile(none);
    // Given a list, AddTail appends that list's elements and not the list itself. The delete loop
    // below therefore frees the objects one by one and never touches members, which lives on the
    // stack.
    offered.AddTail(&members);
    // The 1 means the offer was accepted and is no count of objects: callers pass one, two or
    // three objects and the same 1 is expected. A failure here leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(record.AcceptObjects(offered), 1);
    for (POSITION pos = offered.GetHeadPosition(); pos;) delete offered.GetNext(pos);
  }
  std::vector<std::string> FileMembers() {
    // Reads through a record made for this call, so the names come from the disk and owe nothing
    // to the state of the open window. The members read belong to the caller, hence the delete
    // after each name is copied.
    CKytOProj record;
    record.m_strPath = path_.c_str();
    CObList members;
    record.ReadProjectFile(members);
    std::vector<std::string> names;
    for (POSITION pos = members.GetHeadPosition(); pos;) {
      CObject* member = members.GetNext(pos);
      names.push_back(static_cast<CKytObj*>(member)->m_strName.str());
      delete member;
    }
    return names;
  }
  COleDataObject Payload(std::initializer_list<std::pair<const char*, CObList*>> formats) {
    // The formats are kept in a vector beside the map because the map sorts by format number,
    // while the data object is also given the order in which the caller listed them. The objects
    // are written to bytes here, so the caller may delete them as soon as this returns.
    std::vector<CLIPFORMAT> order;
    std::map<CLIPFORMAT, std::vector<uint8_t>> bytes;
    for (auto [type, objects] : formats) {
      order.push_back(KytTypeFormat(type));
      bytes[order.back()] = KytWriteObjectPayload(*objects);
    }
    COleDataObject data;
    data.AttachData(order, bytes);
    return data;
  }

  kyt_ui_test::ScopedWindowsDirectory windir_;
  classlib::ScriptedUi ui_;
  // Takes a reference to ui_, so it must be declared after it; it is then also destroyed first.
  classlib::ScopedUi installed_{ui_};
  FakeRecords records_;
  RecordingLayer layer_;
  MemClipboard clipboard_;
  // Only the document comes from the template. Open makes the view by hand, because the list
  // control has to be exchanged before the view's first update.
  CMultiDocTemplate template_{kIdrProjectType, CL_RUNTIME_CLASS(CKytDocP),
                              CL_RUNTIME_CLASS(CMDIChildWnd), CL_RUNTIME_CLASS(CKytLVwP)};
  MemList list_;
  std::unique_ptr<CKytLVwP> view_;
  std::string path_;
};

TEST_F(ProjectWindowTest, ANewProjectIsAskedForAndWrittenEmpty) {
  CKytDocP* cancelled = NewDocument();
  // The cancelled document still asks, which is why two prompts are counted below and both are
  // held to the same title, filter and extension.
  EXPECT_FALSE(cancelled->OnNewDocument());  // nothing queued: the prompt is cancelled
  ui_.QueueFile(CString(path_.c_str()));
  CKytDocP* doc = NewDocument();
  ASSERT_TRUE(doc->OnNewDocument());

  std::vector<UiCall> prompts = ui_.CallsOf(UiCall::kFilePrompt);
  ASSERT_EQ(prompts.size(), 2u);
  for (const UiCall& call : prompts) {
    EXPECT_FALSE(call.prompt.bOpen);
    EXPECT_EQ(call.prompt.title, "Create Project");
    EXPECT_EQ(call.prompt.filter, "Project Files (*.zpj)|*.zpj|");
    EXPECT_EQ(call.prompt.defaultExt, ".zpj");
  }
  EXPECT_EQ(doc->GetPathName(), path_);
  EXPECT_EQ(doc->GetTitle(), "harvest.zpj");
  EXPECT_EQ(ReadBytes(path_), (Bytes{7, '1', '.', '0', '.', '0', '.', '1', 0, 0}));
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ProjectWindowTest, TheRecordsFileOpensInTheWindowAndTheWindowsSaveReadsBack) {
  WriteWithRecord({Offered<CKytOCTable>("TREES", "ORCHARD"),
                   Offered<CKytOCIndex>("I_TREES_VARIETY", "ORCHARD"), Offered<CKytOSUser>("PICKER", "")});
  // Byte 0 is the length of the version, so byte 1 is its first character. This makes sure the
  // file really is in the record's version before the window opens it.
  ASSERT_EQ(ReadBytes(path_)[1], '7');  // "7.2.0.1"
  CKytDocP* doc = Open();
  EXPECT_EQ(view_->m_project.m_strPath, path_);
  EXPECT_EQ(list_.m_columns.size(), 3u);
  EXPECT_EQ(list_.Column(0), (std::vector<std::string>{"TREES", "I_TREES_VARIETY", "PICKER"}));
  EXPECT_EQ(list_.Column(1), (std::vector<std::string>{"Table", "Index", "User"}));
  EXPECT_EQ(list_.Column(2), (std::vector<std::string>{"ORCHARD", "ORCHARD", ""}));
  EXPECT_EQ(doc->m_nMode, CKytDocP::kIdle);

  ASSERT_TRUE(doc->DoCommand(ID_FILE_SAVE));
  // The file was written by the record and is now rewritten by the window under the window's own
  // version, with the same members in the same order. FileMembers then reads it with the record
  // again, which closes the circle between the two writers.
  EXPECT_EQ(ReadBytes(path_), ProjectBytes(kKytProjectWindowVersion, doc->m_objects));
  EXPECT_EQ(FileMembers(), (std::vector<std::string>{"TREES", "I_TREES_VARIETY", "PICKER"}));
  // Closing asks nothing: the window's document is never modified.
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(ui_.CallsOf(UiCall::kMessageBox).empty());
}

TEST_F(ProjectWindowTest, ADropAddsRowsAtTheEndAndRewritesTheFile) {
  WriteWithRecord({Offered<CKytOCTable>("TREES", "ORCHARD")});
  Open();
  EXPECT_EQ(view_->UpdateCommand(kIdContentsPane).m_text, CString());
  EXPECT_TRUE(view_->UpdateCommand(kIdNewObjectArrow).m_bEnabled);

  CObList tables, users, folders;
  tables.AddTail(Offered<CKytOCTable>("TREES", "ORCHARD"));  // already a member
  tables.AddTail(Offered<CKytOCTable>("HARVESTS", "ORCHARD"));
  users.AddTail(Offered<CKytOSUser>("GLEANER", ""));
  folders.AddTail(new CKytOFTable("Table", nullptr));
  // The payloads hold bytes of their own, so the objects are deleted right after they are made.
  // Whatever the drop adds must come out of those bytes.
  COleDataObject data = Payload({{"Table", &tables}, {"User", &users}});
  COleDataObject folder = Payload({{"Folder", &folders}});
  for (CObList* list : {&tables, &users, &folders}) {
    for (POSITION pos = list->GetHeadPosition(); pos;) delete list->GetNext(pos);
  }

  CKytDropTarget& target = view_->m_dropTarget;
  // The point does not choose a row: wherever the drop lands, new members go to the end.
  CPoint anywhere{3, 200};
  target.OnDragEnter(nullptr, &folder, 0, anywhere);
  // A folder is no member a project can take, so the cursor must refuse it. The drag is then ended
  // with OnDragLeave before the next one enters, as a real drag would be.
  EXPECT_EQ(target.OnDragOver(nullptr, &folder, 0, anywhere), DROPEFFECT_NONE);
  target.OnDragLeave(nullptr);
  target.OnDragEnter(nullptr, &data, 0, anywhere);
  ASSERT_EQ(target.OnDragOver(nullptr, &data, 0, anywhere), DROPEFFECT_COPY);
  EXPECT_TRUE(target.OnDrop(nullptr, &data, DROPEFFECT_COPY, anywhere));
  // TREES was offered again but stays a single row. HARVESTS and GLEANER follow in the order of
  // the payload's formats, tables before users.
  EXPECT_EQ(list_.Column(0), (std::vector<std::string>{"TREES", "HARVESTS", "GLEANER"}));
  EXPECT_EQ(FileMembers(), (std::vector<std::string>{"TREES", "HARVESTS", "GLEANER"}));

  // Paste is enabled for what the project takes only.
  clipboard_.m_formats = {KytTypeFormat("Folder")};
  EXPECT_FALSE(view_->UpdateCommand(kIdEditPaste).m_bEnabled);
  clipboard_.m_formats = {KytTypeFormat("Table")};
  clipboard_.m_data = {{KytTypeFormat("Table"), *data.GetData(KytTypeFormat("Table"))}};
  EXPECT_TRUE(view_->UpdateCommand(kIdEditPaste).m_bEnabled);
}

TEST_F(ProjectWindowTest, DeleteAndCutTakeRowsAwayOnlyWhenTheProjectDid) {
  WriteWithRecord({Offered<CKytOCTable>("TREES", "ORCHARD"), Offered<CKytOCTable>("HARVESTS", "ORCHARD"),
                   Offered<CKytOCView>("TREE_HEIGHTS", "ORCHARD")});
  Open();
  list_.Select({"TREES"});
  ASSERT_TRUE(view_->UpdateCommand(kIdEditDelete).m_bEnabled);
  // The script waits in the queue and runs when the command puts up its dialog, so it must be
  // queued before DoCommand is called.
  ui_.QueueDialog([](DialogDriver& d) {
    EXPECT_EQ(d.Controls().GetCaption(), "Delete Object");
    EXPECT_EQ(d.Controls().GetCheck(kIdcDeleteProjectOnly), 1);  // preset: the project only
    EXPECT_EQ(d.Controls().GetCheck(kIdcDeleteFromDatabase), 0);
    d.Press(IDCANCEL);
  });
  view_->DoCommand(kIdEditDelete);
  EXPECT_EQ(list_.Column(0), (std::vector<std::string>{"TREES", "HARVESTS", "TREE_HEIGHTS"}));
  EXPECT_EQ(FileMembers(), list_.Column(0));

  ui_.QueueDialog([](DialogDriver& d) { d.Press(IDOK); });
  // TREES is not selected again: the cancelled delete left the selection as it was, and this
  // command works on it.
  view_->DoCommand(kIdEditDelete);
  EXPECT_EQ(list_.Column(0), (std::vector<std::string>{"HARVESTS", "TREE_HEIGHTS"}));
  EXPECT_EQ(FileMembers(), list_.Column(0));
  // The dialog stood where every dialog of the program stands.
  std::vector<UiCall> dialogs = ui_.CallsOf(UiCall::kDialog);
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].data, 4003u);
  EXPECT_EQ(dialogs[1].position, classlib::DialogPlacement({1024, 768}, {260, 124}));

  list_.Select({"TREE_HEIGHTS"});
  ASSERT_TRUE(view_->UpdateCommand(kIdEditCut).m_bEnabled);
  view_->DoCommand(kIdEditCut);
  EXPECT_EQ(list_.Column(0), std::vector<std::string>{"HARVESTS"});
  EXPECT_EQ(FileMembers(), list_.Column(0));
  EXPECT_EQ(clipboard_.m_formats, std::vector<CLIPFORMAT>{KytTypeFormat("View")});

  // A project file that went away: the cut is reported and the row stays.
  std::filesystem::remove(path_);
  // With the file gone the project cannot give up the member, so its row must stay in the list.
  // The single message box is counted over the whole test, which also shows that the deletes and
  // the cut before it reported nothing.
  list_.Select({"HARVESTS"});
  view_->DoCommand(kIdEditCut);
  EXPECT_EQ(list_.Column(0), std::vector<std::string>{"HARVESTS"});
  EXPECT_EQ(ui_.CallsOf(UiCall::kMessageBox).size(), 1u);
}

TEST_F(ProjectWindowTest, SaveTakesInMembersAddedToTheFileElsewhere) {
  WriteWithRecord({Offered<CKytOCTable>("TREES", "ORCHARD")});
  CKytDocP* doc = Open();
  // The Vistrel window's copy of the project record takes a paste meanwhile.
  CKytOProj record;
  // This record writes to the file without the open document hearing of it, so the window still
  // shows TREES alone until it saves.
  record.m_strPath = path_.c_str();
  CObList offered;
  offered.AddTail(Offered<CKytOCTable>("HARVESTS", "ORCHARD"));
  ASSERT_EQ(record.AcceptObjects(offered), 1);
  for (POSITION pos = offered.GetHeadPosition(); pos;) delete offered.GetNext(pos);

  // Save must merge before it writes. Writing only the members the window knows would drop
  // HARVESTS from the file, and adding them to the file alone would leave the list a row short.
  ASSERT_TRUE(doc->DoCommand(ID_FILE_SAVE));
  EXPECT_EQ(list_.Column(0), (std::vector<std::string>{"TREES", "HARVESTS"}));
  EXPECT_EQ(FileMembers(), list_.Column(0));
  EXPECT_EQ(ReadBytes(path_), ProjectBytes(kKytProjectWindowVersion, doc->m_objects));
}

// The window's Save runs out of file size part way (failing, or killed by the signal): the
// file keeps what it held.
TEST_F(ProjectWindowTest, ASaveThatFailsOrIsKilledLeavesTheFileWhole) {
  WriteWithRecord({Offered<CKytOCTable>("TREES", "ORCHARD")});
  CKytDocP* doc = Open();
  // Makes the new contents longer than two blocks of 4096 bytes, so that the limits of 4096 and
  // 4097 both fall in the middle of the write. The size to be written is worked out beforehand
  // from the document's members.
  for (int i = 0; i < 400; ++i) {
    std::string name = "CRATE_" + std::to_string(i);
    doc->AddObject(Offered<CKytOCTable>(name.c_str(), "ORCHARD"));
  }
  const Bytes before = ReadBytes(path_);
  const size_t newSize = ProjectBytes(kKytProjectWindowVersion, doc->m_objects).size();
  ASSERT_GT(newSize, 2 * 4096u);
  // The limits stop the write before its first byte, after a few bytes, at and just past a 4096
  // byte boundary, and one byte short of the end.
  for (size_t limit : {size_t(0), size_t(5), size_t(4096), size_t(4097), newSize - 1}) {
    for (bool bKilled : {false, true}) {
      SCOPED_TRACE(std::to_string(limit) + (bKilled ? " killed" : " failed"));
      // The limits are set in a child process because a lowered hard limit cannot in general be
      // raised again. The child works on a copy of the document's memory, so the parent's document
      // is the same for every round and only the file is shared.
      pid_t child = fork();
      if (child == 0) {
        struct rlimit core = {0, 0}, size = {rlim_t(limit), rlim_t(limit)};
        setrlimit(RLIMIT_CORE, &core);
        // A write past the size limit raises SIGXFSZ. By default that kills the process in the
        // middle of the save; when it is ignored, the write returns an error and DoSave has to
        // report it. The core limit of 0 keeps the killed child from leaving a core file.
        signal(SIGXFSZ, bKilled ? SIG_DFL : SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &size);
        // _exit skips destructors and exit handlers, so the child does not clean up the temporary
        // directory that the parent still needs. Status 3 marks a save that returned false; a save
        // that wrongly succeeds exits with 0 and fails either check.
        _exit(doc->DoSave(doc->GetPathName()) ? 0 : 3);
      }
      int status = 0;
      waitpid(child, &status, 0);
      if (bKilled) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
      }
      EXPECT_EQ(ReadBytes(path_), before);
    }
  }
  // Without a limit the same document saves in full, so the failures above came from the limit and
  // not from the members.
  ASSERT_TRUE(doc->DoSave(doc->GetPathName()));
  EXPECT_EQ(ReadBytes(path_).size(), newSize);
}

TEST_F(ProjectWindowTest, NewAddsAMemberAndADoubleClickOpensOrShowsProperties) {
  WriteWithRecord({Offered<CKytOCTable>("TREES", "ORCHARD"), Offered<CKytOCIndex>("I_TREES_VARIETY", "ORCHARD")});
  Open();
  ASSERT_TRUE(view_->UpdateCommand(kIdNewUserObject).m_bEnabled);
  ui_.QueueDialog([](DialogDriver& d) {
    // The layer runs Create User as its data class, so the name is set directly in a field. It is
    // given in small letters and expected as SORTER in both the list and the file.
    d.As<CKytCreateUserData>().m_strUser = "sorter";
    d.Dialog().OnButton(IDOK);
  });
  view_->DoCommand(kIdNewUserObject);
  EXPECT_EQ(list_.Column(0), (std::vector<std::string>{"TREES", "I_TREES_VARIETY", "SORTER"}));
  EXPECT_EQ(FileMembers(), list_.Column(0));

  list_.Select({"TREES"});
  view_->OnDoubleClick();
  EXPECT_EQ(layer_.opened, std::vector<std::string>{"TREES"});
  list_.Select({"I_TREES_VARIETY"});
  ui_.QueueDialog([](DialogDriver& d) {
    auto& sheet = d.As<CKytPsht>();
    ASSERT_EQ(sheet.GetPageCount(), 1);
    EXPECT_NE(dynamic_cast<CKytPidx*>(sheet.GetPage(0)), nullptr);
    d.Press(IDCANCEL);
  });
  view_->OnDoubleClick();
  // The checks inside a queued script run only if its dialog is shown. This makes sure the index's
  // sheet did come up.
  EXPECT_TRUE(ui_.AllAnswersUsed());
}

}  // namespace
}  // namespace kyt_test
