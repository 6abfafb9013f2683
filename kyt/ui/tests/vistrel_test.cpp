// The Vistrel window's logic without a display: the tree pane and the list pane of one
// Vistrel document on controls held in memory, against the real engine with the sample
// database as the local database; the clipboard and drops on a clipboard held in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "classlib/scripted_ui.h"
#include "kyt_app_records.h"
#include "kyt_doc_m.h"
#include "kyt_lvw_g.h"
#include "kyt_obj_strings.h"
#include "kyt_obj_top.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_tvw_m.h"
#include "kyt_ui_layer.h"
#include "mem_controls.h"
#include "sample_database.h"

namespace kyt_test {

// An archivable class of another kind than the Vistrel objects.
class Stranger : public CObject {
  // Declares the run-time class data the archive needs to write an object of this class and to
  // create it again from its name on reading.
  CL_DECLARE_SERIAL(Stranger)
 public:
  // Writes and reads no fields, so the archive holds just the class and object tags for one.
  void Serialize(CArchive&) override {}
};
CL_IMPLEMENT_SERIAL(Stranger, CObject, 1)

namespace {

// The application's records: one project, two remote connections and the local database.
class FakeRecords : public CKytAppRecords {
 public:
  // Zeta goes in before Beta on purpose: a folder that kept the order of the records would list
  // them the wrong way round, so the tests can tell sorting from copying.
  FakeRecords() {
    auto* project = new CKytOProj;
    project->m_strName = "harvest";
    // No such file exists, so reading this project fails with a report; the export test counts
    // those reports.
    project->m_strPath = "/nonexistent/harvest.zpj";
    m_projects.AddTail(project);
    for (const char* name : {"Zeta", "Beta"}) {
      auto* connection = new CKytOSessR;
      connection->m_strName = name;
      m_connections.AddTail(connection);
    }
    m_local.m_strName = "Local Database";
  }
  ~FakeRecords() override {
    // GetNext moves pos on before the object it returns is deleted, so the walk never touches a
    // deleted record. Records that a test removed from the lists earlier are not met here.
    for (POSITION pos = m_projects.GetHeadPosition(); pos;) delete m_projects.GetNext(pos);
    for (POSITION pos = m_connections.GetHeadPosition(); pos;) delete m_connections.GetNext(pos);
  }
  CObList& ProjectList() override { return m_projects; }
  CObList& ConnectionList() override { return m_connections; }
  // The local record is a member, not an entry of a list, so nobody may delete what this returns.
  CKytOSessL* LocalConnection() override { return &m_local; }
  void NewProject() override { ++m_nNewProjects; }
  CKytOSessR* NewConnection() override { return nullptr; }
  void OpenProjectFile(const CString& path) override { opened.push_back(path.str()); }

  // Both lists hold plain pointers that the destructor deletes, so a record added by a test must
  // come from new.
  CObList m_projects, m_connections;
  CKytOSessL m_local;
  int m_nNewProjects = 0;
  std::vector<std::string> opened;
};

// A container of two tables that refuses to delete them (and says it was asked).
class TwoTables : public CKytObj {
 public:
  using CKytObj::CKytObj;
  // Makes two new tables at each call and hands them over to the caller, who has to delete them.
  // The container keeps no pointer to them.
  void GetChildren(CObList& children) override {
    children.AddTail(new CKytOCTable("APPLES", "ORCHARD", nullptr));
    children.AddTail(new CKytOCTable("PEARS", "ORCHARD", nullptr));
  }
  // Returns 0 for refused and leaves the objects in the list untouched, so the caller still holds
  // them and their rows should stay.
  int DeleteObjects(CObList&) override {
    ++m_nDeleteAsked;
    return 0;
  }
  // Counts calls, not objects: one request to delete several tables adds 1.
  int m_nDeleteAsked = 0;
};

// A folder that accepts tables on a drop and then takes them (bAccept) or refuses them,
// deleting them as refusing objects do.
class TableFolder : public CKytObj {
 public:
  TableFolder(const char* name, bool bAccept) : CKytObj(name), m_bAccept(bAccept) {}
  // Names Table as the sole format, so a clipboard or drag that also carries views does not fit
  // this folder.
  void GetAcceptedFormats(CWordArray& formats) const override {
    formats.Add(uint16_t(KytTypeFormat("Table")));
  }
  // The names are noted before the answer is chosen, so a refused drop shows up in names too.
  // Either way the objects are deleted and the list is left empty; the caller learns the outcome
  // from the result alone, 1 for taken and 0 for refused.
  int AcceptObjects(CObList& objects) override {
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
      names.push_back(static_cast<CKytObj*>(objects.GetAt(pos))->m_strName.str());
      objects.GetNext(pos);
    }
    if (m_bAccept) {
      for (POSITION pos = objects.GetHeadPosition(); pos;) delete objects.GetNext(pos);
      objects.RemoveAll();  // kept in the folder's own way: nothing is handed back
      return 1;
    }
    for (POSITION pos = objects.GetHeadPosition(); pos;) delete objects.GetNext(pos);
    objects.RemoveAll();
    return 0;
  }
  bool m_bAccept;
  std::vector<std::string> names;
};

// Turns the strings into standard ones, which the test macros can compare with a literal vector
// and print when they differ.
std::vector<std::string> Texts(const std::vector<CString>& texts) {
  std::vector<std::string> out;
  for (const CString& t : texts) out.push_back(t.str());
  return out;
}

// One Vistrel document with its two panes on memory controls.
struct VistrelPanes {
  // The unique_ptr owns the document, so it must not delete itself when its last view leaves. Both
  // panes get their controls before they join the document, and each is then told of the other,
  // since a selection in the tree fills the list and commands in the list act on the tree's items.
  VistrelPanes() {
    doc->m_bAutoDelete = false;
    tree.UseTreeControl(&treeCtrl);
    list.UseListControl(&listCtrl);
    doc->AddView(&tree);
    doc->AddView(&list);
    tree.SetListPane(&list);
    list.SetTreePane(&tree);
  }
  // Declared first and so destroyed last: the views go before the controls they use, and the
  // controls before the document.
  std::unique_ptr<CKytDocM> doc = std::make_unique<CKytDocM>();
  MemTree treeCtrl;
  MemList listCtrl;
  CKytTVwM tree;
  CKytLVwM list;
};

// Each test gets a new fixture, whose members stand behind the program's global hooks: SetUp
// points the hooks at them and TearDown clears the hooks before the members are destroyed. The
// sample database is the one thing that tests of a suite share.
class VistrelTest : public ::testing::Test {
 protected:
  // Runs once per suite, so the suites derived from this one each make a database of their own.
  // They run one after another, which lets them use the same static pointer.
  static void SetUpTestSuite() {
    KytRegisterResources();
    s_db = new SampleDatabase;
  }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }

  void SetUp() override {
    // The C locale compares by byte value, so the expected orders do not depend on the machine's
    // settings.
    std::setlocale(LC_COLLATE, "C");
    // The root item takes its text from this title; the first test compares the two.
    classlib::SetAppTitle("Tarvex7 Vistrel");
    // Points the local log-on at the directory of the sample database.
    env_.Set("TVX_LOCAL", s_db->Directory());
    // SYSTEM holds DBA, which brings the Role folder that the Explore test looks for. The name and
    // password are set before Start, because the tree works on a copy of this record.
    records_.m_local.m_strUser = "SYSTEM";
    records_.m_local.m_strPassword = kSystemPassword;
    KytSetAppRecords(&records_);
    KytSetWindowLayer(&layer_);
    KytSetClipboard(&clipboard_);
    // The observer keeps a pointer to this fixture and notes the text of each statement run, which
    // is how the tests see whether anything was sent to the database.
    KytSetStatementObserver(
        [this](const CKytOSess&, const char* text, int) { statements_.push_back(text); });
  }
  void TearDown() override {
    // The hooks go first, since they point at members that are destroyed after this returns. The
    // observer has to be cleared in particular, as it would write into statements_.
    KytSetStatementObserver({});
    KytSetClipboard(nullptr);
    KytSetWindowLayer(nullptr);
    KytSetAppRecords(nullptr);
  }

  // Starts the panes as the window does.
  void Start() { p_->tree.OnInitialUpdate(); }
  // Looks an item up by its text and gives null when there is none, which the tests use to show
  // that an item has gone.
  HTREEITEM Item(const char* text) const { return p_->treeCtrl.Find(text); }
  // A failed ASSERT leaves this helper only, not the test that called it; the test runs on with
  // the old selection.
  void Select(const char* text) {
    HTREEITEM h = Item(text);
    ASSERT_NE(h, nullptr) << text;
    p_->treeCtrl.SelectItem(h);
  }
  // The tree holds a copy of the local record and logs on with that copy, so the connection state
  // is read here and not from records_.m_local. Null if the item's object is no session.
  CKytOSess* LocalCopy() const {
    return dynamic_cast<CKytOSess*>(p_->treeCtrl.GetItemObject(Item("Local Database")));
  }
  // Matches any part of the text, so a short query also counts the longer statements that contain
  // it.
  int CountStatements(const std::string& part) const {
    return int(std::count_if(statements_.begin(), statements_.end(), [&](const std::string& s) {
      return s.find(part) != std::string::npos;
    }));
  }

  static SampleDatabase* s_db;
  ScopedEnvironment env_;
  classlib::ScriptedUi ui_;
  // Refers to ui_, so it must stay declared after it; it is then also destroyed before it.
  classlib::ScopedUi installed_{ui_};
  FakeRecords records_;
  CKytUiLayer layer_;
  MemClipboard clipboard_;
  std::vector<std::string> statements_;
  // Declared last, so the panes are destroyed while the records, the layer and the clipboard still
  // exist. A test may replace them to start over with the same records.
  std::unique_ptr<VistrelPanes> p_ = std::make_unique<VistrelPanes>();
};

SampleDatabase* VistrelTest::s_db = nullptr;

TEST_F(VistrelTest, StartShowsTheRootWithItsThreeTopItemsAndLogsNothingOn) {
  Start();
  MemTree& t = p_->treeCtrl;
  ASSERT_NE(p_->tree.RootItem(), nullptr);
  EXPECT_EQ(t.GetItemText(p_->tree.RootItem()), "Tarvex7 Vistrel");
  EXPECT_EQ(t.GetSelectedItem(), p_->tree.RootItem());
  EXPECT_EQ(Texts(t.ChildTexts(p_->tree.RootItem())),
            (std::vector<std::string>{"Projects", "Local Database", "Database Connections"}));
  // The folders listed their records (the connections in alphabetical order) and opened.
  EXPECT_EQ(Texts(t.ChildTexts(p_->tree.ProjectsItem())), (std::vector<std::string>{"harvest"}));
  // The records hold Zeta before Beta, so this order shows that the folder sorted them.
  EXPECT_EQ(Texts(t.ChildTexts(p_->tree.ConnectionsItem())),
            (std::vector<std::string>{"Beta", "Zeta"}));
  EXPECT_TRUE(t.IsExpanded(p_->tree.RootItem()));
  EXPECT_TRUE(t.IsExpanded(p_->tree.ProjectsItem()));
  EXPECT_TRUE(t.IsExpanded(p_->tree.ConnectionsItem()));
  // The list shows the root's children; nothing has logged on.
  EXPECT_EQ(p_->listCtrl.Column(0),
            (std::vector<std::string>{"Projects", "Local Database", "Database Connections"}));
  EXPECT_EQ(p_->listCtrl.Column(1), (std::vector<std::string>{"Folder", "Local Database", "Folder"}));
  EXPECT_FALSE(LocalCopy()->IsConnected());
  // Neither the tree's copy nor the record behind it may log on just because the window opened.
  EXPECT_FALSE(records_.m_local.IsConnected());
  EXPECT_TRUE(statements_.empty());
  // Null means that no item is singled out for a command; commands then act on the selected item.
  // Later tests check that each command leaves it null again.
  EXPECT_EQ(p_->tree.CurrentItem(), nullptr);
}

// A project item opens its window and exports; Export belongs to projects alone. A project
// file that cannot be read ends the export with the file's report, before any prompt.
TEST_F(VistrelTest, AProjectItemOpensItsWindowAndExports) {
  Start();
  EXPECT_FALSE(p_->tree.UpdateCommand(kIdExport).m_bEnabled);  // the root is selected
  Select("harvest");
  EXPECT_TRUE(p_->tree.UpdateCommand(kIdExport).m_bEnabled);
  EXPECT_TRUE(p_->tree.DoCommand(kIdOpen));
  EXPECT_EQ(records_.opened, std::vector<std::string>{"/nonexistent/harvest.zpj"});
  EXPECT_TRUE(p_->tree.DoCommand(kIdExport));
  // The export gave up on the unreadable file, so it never came to ask for a target file.
  EXPECT_TRUE(ui_.CallsOf(classlib::UiCall::kFilePrompt).empty());
  // Selecting the item read the missing file too: two reports.
  EXPECT_EQ(ui_.CallsOf(classlib::UiCall::kMessageBox).size(), 2u);
  Select("Projects");
  EXPECT_FALSE(p_->tree.UpdateCommand(kIdExport).m_bEnabled);
  // The tree still has the Projects folder selected, where Export is disabled; in the list the
  // command follows the selected row instead.
  p_->listCtrl.Select({"harvest"});
  EXPECT_TRUE(p_->list.UpdateCommand(kIdExport).m_bEnabled);
}

TEST_F(VistrelTest, SelectingTablesListsEveryTableAndTheNextSelectionFreesThem) {
  Start();
  Select("Local Database");
  ASSERT_TRUE(LocalCopy()->IsConnected());
  Select("Table");
  const std::string query = "SELECT owner, table_name FROM all_tables";
  ASSERT_EQ(CountStatements(query), 1);
  // The same single statement counted again with its condition, which keeps the tables of SYS and
  // SYSTEM out. The two spaces after WHERE belong to the text the program sends, so they must
  // stay.
  EXPECT_EQ(CountStatements(query + " WHERE  owner <> 'SYS' AND owner <> 'SYSTEM'"), 1);

  std::string expected = s_db->Query(
      "SELECT table_name FROM all_tables WHERE owner <> 'SYS' AND owner <> 'SYSTEM' "
      "ORDER BY table_name");
  MemList& l = p_->listCtrl;
  std::vector<std::string> names = l.Column(0);
  // Sorted here because the order of the rows is not what is tested. Tables of the same name under
  // two owners stay as two entries, so the comparison also catches a lost or doubled row.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& n : names) joined += (joined.empty() ? "" : ",") + n;
  EXPECT_EQ(joined, expected);
  ASSERT_GT(l.GetItemCount(), 0);
  for (int i = 0; i < l.GetItemCount(); ++i) {
    EXPECT_EQ(l.GetItemImage(i), KIND_TABLE);
    // The row carries a pointer to its table object, and the owner shown must come from that same
    // object.
    EXPECT_EQ(l.GetItemText(i, 1).str(), static_cast<CKytObjC*>(l.GetItemObject(i))->m_strOwner.str());
  }
  EXPECT_NE(std::find(l.Column(1).begin(), l.Column(1).end(), "ORCHARD"), l.Column(1).end());
  EXPECT_EQ(Texts({l.m_columns[0].first, l.m_columns[1].first}),
            (std::vector<std::string>{"Name", "Owner"}));
  EXPECT_EQ(p_->tree.ContentsText(), "Contents of 'Table'");
  // The tree pane counts the objects it fetched for the list, here one for each row.
  EXPECT_EQ(p_->tree.ListedObjectCount(), l.GetItemCount());
  const int tables = l.GetItemCount();

  // Another selection lets the tables go; coming back lists them anew.
  Select("Local Database");
  // Zero although the list is not empty: the rows are now the connection's folders, which are
  // items of the tree and not objects fetched for the list.
  EXPECT_EQ(p_->tree.ListedObjectCount(), 0);
  std::vector<std::string> folders = l.Column(0);
  EXPECT_NE(std::find(folders.begin(), folders.end(), "Table"), folders.end());
  Select("Table");
  // The count rises from 1 to 2, as the tables were let go and nothing was kept to show them from.
  EXPECT_EQ(CountStatements(query), 2);
  EXPECT_EQ(l.GetItemCount(), tables);
}

TEST_F(VistrelTest, DeletingAConnectionAsksAndNoChangesNothing) {
  struct Case {
    int answer;
    bool gone;
  };
  // The order matters: No leaves both records for the second pass, while Yes takes Beta out of
  // records_, which lasts through the loop.
  for (Case c : {Case{IDNO, false}, Case{IDYES, true}}) {
    // New panes for each answer, so the second pass starts from the records and not from a tree
    // the first one used.
    p_ = std::make_unique<VistrelPanes>();
    Start();
    Select("Database Connections");
    // The answer must be queued before the command, because the question is asked and answered
    // inside DoCommand.
    ui_.QueueMessageBoxAnswer(c.answer);
    p_->listCtrl.Select({"Beta"});
    ASSERT_TRUE(p_->list.UpdateCommand(kIdEditDelete).m_bEnabled);
    p_->list.DoCommand(kIdEditDelete);
    EXPECT_EQ(Item("Beta") == nullptr, c.gone);
    EXPECT_EQ(p_->listCtrl.Find("Beta") < 0, c.gone);
    // On Yes the record itself goes, not just its item: 2 records less Beta leaves 1.
    EXPECT_EQ(records_.m_connections.GetCount(), c.gone ? 1 : 2);
    EXPECT_NE(Item("Zeta"), nullptr);
    EXPECT_EQ(p_->tree.CurrentItem(), nullptr);
  }
  // Both answers were taken, so the question was asked in each pass.
  EXPECT_TRUE(ui_.AllAnswersUsed());
}

TEST_F(VistrelTest, ExploreOnAConnectedConnectionLogsOnAfresh) {
  Start();
  Select("Local Database");
  EXPECT_NE(Item("Role"), nullptr);  // SYSTEM holds DBA
  // Who the copy logs on as changes; only a new log-on shows it.
  LocalCopy()->m_strUser = "PICKER";
  LocalCopy()->m_strPassword = kSamplePassword;
  p_->listCtrl.Select({});
  p_->list.DoCommand(kIdDetails);  // any command leaves the current item clear
  // With no row selected in the list, the command is aimed at the connection through the tree's
  // current item.
  p_->tree.SetCurrentObject(LocalCopy());
  p_->tree.DoCommand(kIdExplore);
  EXPECT_TRUE(LocalCopy()->IsConnected());
  // The folders of the first log-on must be replaced, not added to: PICKER gets no Role folder, so
  // one still here would be left from SYSTEM.
  EXPECT_EQ(Item("Role"), nullptr);
  EXPECT_NE(Item("Table"), nullptr);
  // The list is filled again too, with one row for each folder now under the connection.
  EXPECT_EQ(p_->listCtrl.Column(0).size(), p_->treeCtrl.ChildTexts(Item("Local Database")).size());
  EXPECT_EQ(p_->tree.CurrentItem(), nullptr);
}

TEST_F(VistrelTest, DisconnectRemovesTheOwnerFoldersAndTheNextSelectionLogsOn) {
  records_.m_local.m_bViewByOwner = 1;
  Start();
  // The tree works with its own copy, so the flag is set there as well, and before the selection
  // below logs on and builds the folders.
  LocalCopy()->m_bViewByOwner = 1;
  Select("Local Database");
  ASSERT_NE(Item("ORCHARD"), nullptr);
  Select("ORCHARD");
  ASSERT_GT(p_->tree.ListedObjectCount(), 0);  // the owner's objects

  p_->tree.SetCurrentItem(Item("Local Database"));  // as a context menu sets it
  // ORCHARD is still selected, yet the command goes to the connection: the current item comes
  // before the selection.
  p_->tree.DoCommand(kIdDisconnect);
  EXPECT_FALSE(LocalCopy()->IsConnected());
  EXPECT_EQ(p_->treeCtrl.GetChildItem(Item("Local Database")), nullptr);
  EXPECT_EQ(p_->listCtrl.GetItemCount(), 0);
  // The selection went with the owner folder: it moves to the connection without listing it,
  // which would log on again.
  EXPECT_EQ(p_->treeCtrl.GetSelectedItem(), Item("Local Database"));
  EXPECT_FALSE(LocalCopy()->IsConnected());
  // Selecting another item first makes the return to the connection a real change of selection,
  // which is what logs on.
  Select("Projects");
  Select("Local Database");
  EXPECT_TRUE(LocalCopy()->IsConnected());
  EXPECT_NE(Item("ORCHARD"), nullptr);
}

TEST_F(VistrelTest, ColumnsShareTheWidthAndSortAscendingWithoutRegardToCase) {
  CKytLVwM& view = p_->list;
  MemList& l = p_->listCtrl;
  struct Case {
    std::vector<const char*> headings;
    int width;
  };
  // Both cases fit an even share of a width of 601, rounded down: 601 / 3 = 200 for three columns
  // and 601 / 1 = 601 for one.
  for (const Case& c : {Case{{"Name", "Type", "Owner"}, 200}, Case{{"Name"}, 601}}) {
    CStringList headings;
    for (const char* h : c.headings) headings.AddTail(h);
    view.SetColumns(headings);
    ASSERT_EQ(l.GetColumnCount(), int(c.headings.size()));
    for (int i = 0; i < l.GetColumnCount(); ++i) EXPECT_EQ(l.GetColumnWidth(i), c.width);
    view.ClearColumns();
    EXPECT_EQ(l.GetColumnCount(), 0);
    // The headings must go along with the columns, since SortByColumn picks its key by them.
    EXPECT_TRUE(view.m_headings.empty());
  }

  CStringList headings;
  for (const char* h : {"Name", "Owner", "Comment"}) headings.AddTail(h);
  view.SetColumns(headings);
  // The owners run exactly against the names: by name Alpha, beta, gamma; by owner a1, b2, C3,
  // which is gamma, beta, Alpha. So each order shows which key was used. C3 also tests case: by
  // byte value it would come before a1.
  CKytOCTable beta("beta", "b2", nullptr), alpha("Alpha", "C3", nullptr), gamma("gamma", "a1", nullptr);
  for (CKytObj* o : {static_cast<CKytObj*>(&beta), static_cast<CKytObj*>(&alpha),
                     static_cast<CKytObj*>(&gamma)})
    view.AddObjectRow(o);
  EXPECT_EQ(l.Column(1), (std::vector<std::string>{"b2", "C3", "a1"}));
  view.SortByColumn(2);  // neither Type nor Owner as column 2 sorts by owner
  EXPECT_EQ(l.Column(0), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
  // A second click on the same heading must not turn the order round.
  for (int click = 0; click < 2; ++click) {
    view.SortByColumn(0);
    EXPECT_EQ(l.Column(0), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  }
  view.SortByColumn(1);
  EXPECT_EQ(l.Column(1), (std::vector<std::string>{"a1", "b2", "C3"}));
  view.SortByColumn(3);  // any further column leaves the order
  EXPECT_EQ(l.Column(1), (std::vector<std::string>{"a1", "b2", "C3"}));
  // The rows point at objects local to this test, which are gone before the fixture's list is, so
  // the rows are removed first.
  l.DeleteAllItems();
}

TEST_F(VistrelTest, DisplayModesStartInDetailsAndChangeOnlyTheViewBits) {
  CKytLVwM& view = p_->list;
  MemList& l = p_->listCtrl;
  EXPECT_EQ(view.m_nViewMode, CKytLVwG::kDetails);
  EXPECT_EQ(view.UpdateCommand(kIdDetails).m_nCheck, 1);
  view.DoCommand(kIdDetails);
  // Choosing the mode already shown must not touch the control.
  EXPECT_EQ(l.m_nModeChanges, 0);  // already in report view
  struct Case {
    unsigned nID;
    unsigned bits;
  };
  // Starts away from Details, the mode in force, so each step is a real change; Details comes last
  // as the way back.
  for (Case c : {Case{kIdLargeIcons, LVS_ICON}, Case{kIdSmallIcons, LVS_SMALLICON},
                 Case{kIdList, LVS_LIST}, Case{kIdDetails, LVS_REPORT}}) {
    view.DoCommand(c.nID);
    EXPECT_EQ(l.m_nMode, c.bits);
    EXPECT_EQ(view.UpdateCommand(c.nID).m_nCheck, 1);
  }
}

TEST_F(VistrelTest, NewCommandsAreEnabledByTheCurrentObjectsClass) {
  CKytOFOwner owner("ORCHARD", nullptr);
  CKytOFView views("View", nullptr);
  CKytOFUser users("User", nullptr);
  CKytOProj project;
  // Enabled is expected by what the current object can hold: an owner folder takes tables and
  // snapshots but no users, a folder of one type takes that type alone, and a project takes tables
  // and roles alike.
  struct Case {
    CKytObj* object;
    unsigned nID;
    bool enabled;
  };
  const Case cases[] = {
      {&owner, kIdNewTable, true},          {&owner, kIdNewUserObject, false},
      {&owner, kIdNewSnapshotObject, true}, {&views, kIdNewTable, false},
      {&views, kIdNewViewObject, true},     {&project, kIdNewTable, true},
      {&project, kIdNewRoleObject, true},   {&users, kIdNewUserObject, true},
      {&users, kIdNewRoleObject, false},
  };
  for (const Case& c : cases) {
    HTREEITEM h = p_->treeCtrl.InsertItem(c.object->m_strName, 0, c.object, nullptr, TVI_LAST);
    p_->tree.SetCurrentItem(h);
    EXPECT_EQ(p_->tree.UpdateCommand(c.nID).m_bEnabled, c.enabled)
        << c.object->m_strName.str() << " " << c.nID;
    // Cleared before the item is deleted, or the tree would keep a handle to an item that no
    // longer exists.
    p_->tree.SetCurrentItem(nullptr);
    p_->treeCtrl.DeleteItem(h);
  }
}

// Two tables and a view of a project, selected in a list, as Copy puts them.
class ClipboardTest : public VistrelTest {
 protected:
  // Builds project members from connection objects, because objects listed from a connection
  // cannot be copied. The rows hold plain pointers into members_, which is destroyed before the
  // panes of the base fixture, so a test that calls this empties the list before it ends.
  void ShowMembers() {
    for (const char* name : {"APPLES", "PEARS"}) {
      CKytOCTable source(name, "ORCHARD", nullptr);
      members_.push_back(std::make_unique<CKytOPTable>(source));
    }
    CKytOCView source("RIPE", "ORCHARD", nullptr);
    members_.push_back(std::make_unique<CKytOPView>(source));
    for (auto& m : members_) p_->list.AddObjectRow(m.get());
    p_->listCtrl.Select({"APPLES", "PEARS", "RIPE"});
  }
  // Reads a payload back the way a receiver would: a serialized list of objects. The objects read
  // are new and belong to this function, so each is deleted once its name is taken. The cast
  // relies on the payload holding program objects alone.
  static std::vector<std::string> NamesIn(const std::vector<uint8_t>& payload) {
    CMemFile file(payload.data(), payload.size());
    CArchive ar(&file, CArchive::load);
    CObList list;
    list.Serialize(ar);
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      CObject* o = list.GetNext(pos);
      names.push_back(static_cast<CKytObj*>(o)->m_strName.str());
      delete o;
    }
    return names;
  }
  std::vector<std::unique_ptr<CKytObj>> members_;
};

TEST_F(ClipboardTest, CopyPutsOneFormatPerTypeAndNeverThePrivateOne) {
  ShowMembers();
  ASSERT_TRUE(p_->list.UpdateCommand(kIdEditCopy).m_bEnabled);
  p_->list.DoCommand(kIdEditCopy);
  const CLIPFORMAT table = KytTypeFormat("Table"), view = KytTypeFormat("View");
  // Three objects of two types give two formats; the private one, which a drag adds, must not be
  // here.
  EXPECT_EQ(clipboard_.m_formats, (std::vector<CLIPFORMAT>{table, view}));
  EXPECT_EQ(NamesIn(clipboard_.m_data[table]), (std::vector<std::string>{"APPLES", "PEARS"}));
  EXPECT_EQ(NamesIn(clipboard_.m_data[view]), (std::vector<std::string>{"RIPE"}));

  // A folder that takes tables only cannot take this clipboard.
  COleDataObject data;
  clipboard_.Attach(data);
  CWordArray accepted;
  accepted.Add(uint16_t(table));
  // Every format on the clipboard has to be accepted: with Table alone the View part would be
  // lost, so the answer is no until View is added.
  EXPECT_FALSE(CKytVwG::CanPasteFrom(data, accepted));
  accepted.Add(uint16_t(view));
  EXPECT_TRUE(CKytVwG::CanPasteFrom(data, accepted));
  COleDataObject privateOnly;
  privateOnly.AttachData({KytPrivateFormat()}, {{KytPrivateFormat(), KytWriteDragRecord({})}});
  accepted.Add(uint16_t(KytPrivateFormat()));
  // The private format holds a record of the drag and no objects, so there is nothing to paste
  // even for a target that lists it.
  EXPECT_FALSE(CKytVwG::CanPasteFrom(privateOnly, accepted));

  CObList objects;
  // Joins the objects of all formats in one list, 2 tables and 1 view, and leaves them to the
  // caller to delete.
  ASSERT_TRUE(CKytVwG::ReadObjects(data, objects));
  EXPECT_EQ(objects.GetCount(), 3);
  for (POSITION pos = objects.GetHeadPosition(); pos;) delete objects.GetNext(pos);
  p_->listCtrl.DeleteAllItems();
}

TEST_F(ClipboardTest, TablesOfTheVistrelCannotBeCopied) {
  CKytOCTable apples("APPLES", "ORCHARD", nullptr);
  p_->list.AddObjectRow(&apples);
  p_->listCtrl.Select({"APPLES"});
  EXPECT_FALSE(p_->list.UpdateCommand(kIdEditCopy).m_bEnabled);
  p_->listCtrl.Select({});
  // With nothing selected there is nothing to copy either.
  EXPECT_FALSE(p_->list.UpdateCommand(kIdEditCopy).m_bEnabled);
  p_->listCtrl.DeleteAllItems();
}

TEST_F(ClipboardTest, PayloadsThatCannotBeReadAddNothing) {
  const CLIPFORMAT table = KytTypeFormat("Table");
  CObList good;
  CKytOCTable apples("APPLES", "ORCHARD", nullptr);
  good.AddTail(&apples);
  std::vector<uint8_t> valid = KytWriteObjectPayload(good);
  // Three bytes short, so the reading runs out before the list is complete.
  std::vector<uint8_t> truncated(valid.begin(), valid.end() - 3);
  CObList names;  // an archivable class that is no Vistrel object
  Stranger stranger;
  names.AddTail(&stranger);
  // The second payload fails at once: its first two bytes read as a count of 65535, with one byte
  // left to hold the items. The third can be read as an archive but yields an object of the wrong
  // kind.
  for (const std::vector<uint8_t>& bytes :
       {truncated, std::vector<uint8_t>{0xFF, 0xFF, 0xFF}, KytWriteObjectPayload(names)}) {
    COleDataObject data;
    // The Table part is good and the View part bad, so an empty result shows that tables already
    // read are dropped again when a later format fails.
    data.AttachData({table, KytTypeFormat("View")}, {{table, valid}, {KytTypeFormat("View"), bytes}});
    CObList objects;
    EXPECT_FALSE(CKytVwG::ReadObjects(data, objects));
    EXPECT_TRUE(objects.IsEmpty());
  }
  // One report for each of the three payloads.
  EXPECT_EQ(ui_.CallsOf(classlib::UiCall::kMessageBox).size(), 3u);
}

TEST_F(ClipboardTest, PrivateRecordIsEightLittleEndianBytes) {
  std::vector<uint8_t> bytes = KytWriteDragRecord({1, 0x01020304});
  // Two 32-bit fields, lowest byte first: 1 becomes 1, 0, 0, 0 and 0x01020304 becomes 4, 3, 2, 1.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 0, 0, 4, 3, 2, 1}));
  ASSERT_TRUE(KytReadDragRecord(bytes));
  EXPECT_EQ(KytReadDragRecord(bytes)->sourceView, 0x01020304u);
  bytes.push_back(0);
  // The length must be exactly eight; a ninth byte makes the whole record unreadable.
  EXPECT_FALSE(KytReadDragRecord(bytes));
  // The two panes of one window count as different views, so a drag from one to the other is not
  // taken for a drag inside a list.
  EXPECT_NE(p_->list.GetIdentity(), p_->tree.GetIdentity());
}

// Drags: the source view's offer read by a target, as the toolkit hands it over in this
// process (from the source) or from another running program (formats only, until the drop).
class DragTest : public ClipboardTest {
 protected:
  void SetUp() override {
    ClipboardTest::SetUp();
    target_.doc->m_bAutoDelete = false;
    target_.tree.UseTreeControl(&target_.treeCtrl);
    target_.doc->AddView(&target_.tree);
    // The target panes are not started through OnInitialUpdate as the source panes are, so the
    // flag is set by hand.
    target_.tree.m_bLive = 1;
  }
  // The source list shows the two tables of a container selected in its tree.
  void ShowTables() {
    Start();
    // The root is the current item while the container is added, and is cleared afterwards because
    // later commands would go to it before the selection.
    p_->tree.SetCurrentItem(p_->tree.RootItem());
    p_->doc->AddObject(container_ = new TwoTables("Fruit"));
    p_->tree.SetCurrentItem(nullptr);
    Select("Fruit");
    p_->listCtrl.Select({"APPLES"});
    // No drag loop runs here. The offer is made directly, on an emptied source so that no format
    // of an earlier offer remains.
    p_->list.m_dataSource.Empty();
    p_->list.OfferDragFormats(p_->list.m_dataSource);
  }
  // The item points at the caller's folder and does not own it, so the test must delete the item
  // before the folder goes out of scope.
  HTREEITEM AddFolder(TableFolder* folder) {
    return target_.treeCtrl.InsertItem(folder->m_strName, 0, folder, nullptr, TVI_LAST);
  }

  VistrelPanes target_;
  TwoTables* container_ = nullptr;
};

TEST_F(DragTest, DragInsideOneListIsRefusedAndFromAnotherProgramAllowed) {
  ShowTables();
  CKytDropTarget& own = p_->list.m_dropTarget;
  COleDataObject data;
  data.Attach(&p_->list.m_dataSource);
  // Unlike Copy, a drag adds the private record, which names the view it started from.
  EXPECT_EQ(data.GetFormats(), (std::vector<CLIPFORMAT>{KytTypeFormat("Table"), KytPrivateFormat()}));
  CPoint onApples{1, 1};
  own.OnDragEnter(nullptr, &data, 0, onApples);
  // The record names this very list as the source, so the drop is refused from the start and
  // OnDragOver keeps reporting no effect.
  EXPECT_EQ(own.m_bAllowed, 0);
  EXPECT_EQ(own.OnDragOver(nullptr, &data, 0, onApples), DROPEFFECT_NONE);

  // The same tables offered by a second running copy of the program: its record names a view
  // of another process, or cannot be read before the drop.
  TableFolder folder("Tables", true);
  HTREEITEM hFolder = AddFolder(&folder);
  CPoint onFolder = target_.treeCtrl.PointOf(hFolder);
  std::vector<uint8_t> payload = *p_->list.m_dataSource.GetData(KytTypeFormat("Table"));
  // An identity has the process id in its upper 22 bits and a number in the lower 10. The mask
  // 0xFFFFFC00 flips just the upper part, so the record has this view's number but another
  // process.
  KytDragRecord foreign{0, p_->list.GetIdentity() ^ 0xFFFFFC00u};
  for (bool bRecordShown : {true, false}) {
    COleDataObject other;
    std::map<CLIPFORMAT, std::vector<uint8_t>> bytes{{KytTypeFormat("Table"), payload}};
    if (bRecordShown) bytes[KytPrivateFormat()] = KytWriteDragRecord(foreign);
    // The private format is announced in both passes, but in the second it has no bytes, so the
    // target sees that it exists and cannot read it.
    other.AttachData({KytTypeFormat("Table"), KytPrivateFormat()}, bytes);
    CKytDropTarget& target = target_.tree.m_dropTarget;
    target.OnDragEnter(nullptr, &other, 0, onFolder);
    EXPECT_EQ(target.m_bAllowed, 1);
    EXPECT_EQ(target.OnDragOver(nullptr, &other, 0, onFolder), DROPEFFECT_COPY);
    // Ctrl turns the copy into a move, and the effect follows the key at each call.
    EXPECT_EQ(target.OnDragOver(nullptr, &other, MK_CONTROL, onFolder), DROPEFFECT_MOVE);
    EXPECT_EQ(target_.treeCtrl.GetDropHilightItem(), hFolder);
    EXPECT_TRUE(target.OnDrop(nullptr, &other, DROPEFFECT_COPY, onFolder));
    EXPECT_EQ(target_.treeCtrl.GetDropHilightItem(), nullptr);
  }
  // One APPLES for each of the two passes.
  EXPECT_EQ(folder.names, (std::vector<std::string>{"APPLES", "APPLES"}));
  target_.treeCtrl.DeleteItem(hFolder);
}

TEST_F(DragTest, CtrlDragOntoAFolderThatRefusesKeepsTheSourceTable) {
  ShowTables();
  struct Case {
    bool bAccept;
    DROPEFFECT seen;  // what the source's drag reports
    int deleteAsked;
  };
  // The container's count runs on through both cases, so the refusal comes first and must leave it
  // at 0; the accepted move then brings it to 1.
  for (Case c : {Case{false, DROPEFFECT_NONE, 0}, Case{true, DROPEFFECT_MOVE, 1}}) {
    TableFolder folder("Tables", c.bAccept);
    HTREEITEM hFolder = AddFolder(&folder);
    CPoint at = target_.treeCtrl.PointOf(hFolder);
    COleDataObject data;
    data.Attach(&p_->list.m_dataSource);
    CKytDropTarget& target = target_.tree.m_dropTarget;
    target.OnDragEnter(nullptr, &data, MK_CONTROL, at);
    ASSERT_EQ(target.OnDragOver(nullptr, &data, MK_CONTROL, at), DROPEFFECT_MOVE);
    // The toolkit reports a drop the target answered false as no effect to the source.
    DROPEFFECT effect = target.OnDrop(nullptr, &data, DROPEFFECT_MOVE, at) ? DROPEFFECT_MOVE
                                                                           : DROPEFFECT_NONE;
    EXPECT_EQ(effect, c.seen);
    // The source acts on the reported effect alone: after a move it asks the container to delete
    // the dragged table, after no effect it must not, or a refused table would be lost.
    p_->list.FinishDrag(effect);
    // The folder was handed the table in both cases, so it is the result of OnDrop and not the
    // transfer that decides.
    EXPECT_EQ(folder.names, (std::vector<std::string>{"APPLES"}));
    EXPECT_EQ(container_->m_nDeleteAsked, c.deleteAsked);
    EXPECT_GE(p_->listCtrl.Find("APPLES"), 0);  // the container refused to delete it here
    target_.treeCtrl.DeleteItem(hFolder);
  }
}

TEST_F(VistrelTest, AddedRecordsJoinTheirFolderAndItsList) {
  Start();
  Select("Database Connections");
  CKytOSessR record;
  record.m_strName = "Alpha";
  p_->tree.AddRecord(&record);
  EXPECT_EQ(Texts(p_->treeCtrl.ChildTexts(p_->tree.ConnectionsItem())),
            (std::vector<std::string>{"Alpha", "Beta", "Zeta"}));
  // The tree puts Alpha in its sorted place, while the open list adds it as the last row and does
  // not sort again.
  EXPECT_EQ(p_->listCtrl.Column(0), (std::vector<std::string>{"Beta", "Zeta", "Alpha"}));
  EXPECT_NE(p_->treeCtrl.GetItemObject(Item("Alpha")), &record);  // a copy
  CKytOSessL local;
  p_->tree.AddRecord(&local);
  // A local session does not belong among the connections, so their count stays at 3.
  EXPECT_EQ(p_->treeCtrl.ChildTexts(p_->tree.ConnectionsItem()).size(), 3u);
}

TEST_F(VistrelTest, TopFoldersHandNewToTheApplicationAndAskBeforeDeleting) {
  CKytOFProj projects("Projects");
  // Null because the folder has no object to add itself: the application's records are asked to
  // make the project.
  EXPECT_EQ(projects.NewObject(KIND_PROJECT), nullptr);
  EXPECT_EQ(records_.m_nNewProjects, 1);
  auto* second = new CKytOProj;
  second->m_strName = "pruning";
  second->m_strPath = "/nonexistent/pruning.zpj";
  records_.m_projects.AddTail(second);
  struct Case {
    int answer;
    int result;
    int remaining;  // projects left in the records
  };
  // No comes first, as it leaves both records for the second case. The result on Yes is 1 although
  // two projects go, so it means done and is not a count.
  for (Case c : {Case{IDNO, 0, 2}, Case{IDYES, 1, 0}}) {
    SCOPED_TRACE(c.answer);
    // Copies of both records, as the folder's children are.
    CObList two;
    for (POSITION pos = records_.m_projects.GetHeadPosition(); pos;)
      two.AddTail(new CKytOProj(*static_cast<CKytOProj*>(records_.m_projects.GetNext(pos))));
    ui_.QueueMessageBoxAnswer(c.answer);
    EXPECT_EQ(projects.DeleteObjects(two), c.result);
    // The copies stay with the caller whatever the answer was; only the records behind them are
    // deleted by the folder.
    for (POSITION pos = two.GetHeadPosition(); pos;) delete two.GetNext(pos);
    EXPECT_EQ(records_.m_projects.GetCount(), c.remaining);
  }
  auto calls = ui_.CallsOf(classlib::UiCall::kMessageBox);
  // One question for each call, not one for each project in the list.
  ASSERT_EQ(calls.size(), 2u);
  // The second button, No, is the default, so pressing Enter deletes nothing.
  EXPECT_EQ(calls[0].type, unsigned(MB_YESNO | MB_DEFBUTTON2));
  EXPECT_EQ(calls[0].text.Left(29), "Deleting a project only remov");
  // Without any application records the root still has its two folders.
  KytSetAppRecords(nullptr);
  CKytORoot root;
  CObList children;
  root.GetChildren(children);
  // The third child, the local database, comes from the application's records and is left out
  // without them.
  EXPECT_EQ(children.GetCount(), 2);
  for (POSITION pos = children.GetHeadPosition(); pos;) delete children.GetNext(pos);
}

TEST_F(VistrelTest, AContextMenuActsOnItsItemWhileTheListKeepsTheSelection) {
  Start();
  Select("Database Connections");
  // Queued beforehand, because the menu opens and is answered inside OnRightClick.
  ui_.QueueMenuChoice(kIdNewObject);  // New, on the Projects folder
  p_->tree.OnRightClick(Item("Projects"), {40, 50});
  EXPECT_EQ(records_.m_nNewProjects, 1);
  EXPECT_EQ(p_->treeCtrl.GetSelectedItem(), Item("Database Connections"));
  EXPECT_EQ(p_->listCtrl.Column(0), (std::vector<std::string>{"Beta", "Zeta"}));
  // The item was current just while the menu's command ran; left set, it would draw the next
  // command away from the selection.
  EXPECT_EQ(p_->tree.CurrentItem(), nullptr);
  auto menus = ui_.CallsOf(classlib::UiCall::kPopupMenu);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].position, (CPoint{40, 50}));
  // Zero stands for a menu closed without a choice, so a menu that did open here would run no
  // command and still be counted below.
  ui_.QueueMenuChoice(0);
  p_->tree.OnRightClick(nullptr, {1, 1});  // no item there: no menu
  EXPECT_EQ(ui_.CallsOf(classlib::UiCall::kPopupMenu).size(), 1u);
}

TEST_F(ClipboardTest, PasteGoesToTheSelectedFolderWhenItTakesEveryFormat) {
  ShowMembers();
  // Narrowed to one table, so the clipboard holds the Table format alone and the folder can take
  // all of it.
  p_->listCtrl.Select({"APPLES"});
  p_->list.DoCommand(kIdEditCopy);
  // The clipboard holds its own bytes, so the paste works after the rows are gone.
  p_->listCtrl.DeleteAllItems();
  TableFolder folder("Tables", true);
  CKytObj plain("Plain");
  // The plain object names no accepted formats, so Paste must be disabled there with the same
  // clipboard.
  for (CKytObj* target : {static_cast<CKytObj*>(&folder), &plain}) {
    HTREEITEM h = p_->treeCtrl.InsertItem(target->m_strName, 0, target, nullptr, TVI_LAST);
    p_->tree.m_bLive = 0;  // selecting lists nothing here
    p_->treeCtrl.SelectItem(h);
    const bool takes = target == &folder;
    EXPECT_EQ(p_->tree.UpdateCommand(kIdEditPaste).m_bEnabled, takes);
    if (takes) p_->tree.DoCommand(kIdEditPaste);
    p_->treeCtrl.DeleteItem(h);
  }
  EXPECT_EQ(folder.names, (std::vector<std::string>{"APPLES"}));
}

// A view that removes another object while it handles a removal.
class NestingView : public CView {
 public:
  void OnUpdate(CView*, long, CObject* pHint) override {
    auto* doc = static_cast<CKytDocM*>(GetDocument());
    seenModes.push_back(doc->m_nMode);
    // Tries the nested removal while the first is being announced. The test on pHint stops this
    // view from calling itself without end if the nested one were announced too.
    if (doc->m_nMode == CKytDocM::kRemoving && pHint != other) doc->RemoveObject(other);
  }
  CKytObj* other = nullptr;
  std::vector<int> seenModes;
};

TEST(VistrelDocument, RemovalDeletesAfterTheViewsAndIgnoresNestedRemovals) {
  CKytDocM doc;
  doc.m_bAutoDelete = false;
  NestingView view;
  doc.AddView(&view);
  // A local object: the nested removal must really be ignored, because carrying it out would
  // delete something that never came from new.
  CKytObj other("other");
  view.other = &other;
  doc.RemoveObject(new CKytObj("leaving"));  // deleted by the document; ASan sees a leak else
  // A single entry: the nested removal was not announced to the views.
  EXPECT_EQ(view.seenModes, (std::vector<int>{CKytDocM::kRemoving}));
  EXPECT_EQ(doc.m_nMode, CKytDocM::kIdle);
  CKytObj added("added");
  doc.AddObject(&added);
  EXPECT_EQ(view.seenModes.back(), CKytDocM::kAdding);
  EXPECT_EQ(doc.m_nMode, CKytDocM::kIdle);
  EXPECT_FALSE(doc.UpdateCommand(ID_FILE_SAVE).m_bEnabled);
  // The view is destroyed before the document, as it was declared after it, so it has to leave the
  // document first.
  doc.RemoveView(&view);
}

}  // namespace
}  // namespace kyt_test

namespace {

// Views come and go by the thousand over a long run: a living view's identity is never
// handed to another view, however many were made before, and the process id stays in it.
TEST(ViewIdentity, NoTwoLivingViewsShareOne) {
  std::vector<std::unique_ptr<CKytLVwM>> living;
  for (int i = 0; i < 3; ++i) living.push_back(std::make_unique<CKytLVwM>());
  // A counter of 1023 numbers comes back to the first three here.
  for (int i = 0; i < 1023 - 3; ++i) CKytLVwM passing;
  for (int i = 0; i < 3; ++i) living.push_back(std::make_unique<CKytLVwM>());
  std::vector<uint32_t> identities;
  for (const auto& view : living) {
    identities.push_back(view->GetIdentity());
    // The lower 10 bits hold the view's number and the upper 22 the process id, cut to 22 bits by
    // 0x3FFFFF; a number that grew past 10 bits would spill into the id and fail here.
    EXPECT_EQ(view->GetIdentity() >> 10, uint32_t(getpid()) & 0x3FFFFF);
  }
  std::sort(identities.begin(), identities.end());
  // Once sorted, equal identities stand side by side, so finding no equal neighbours means that
  // all six differ.
  EXPECT_EQ(std::adjacent_find(identities.begin(), identities.end()), identities.end());
}

}  // namespace
