// What the folders and objects pass to the creation dialogs, sheets and windows, and what
// they make of the answers: the dialogs run as their data classes with scripted answers, so
// no statement runs here. Also the menus, accepted formats and data windows the objects
// offer through the window layer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/scripted_ui.h"
#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_kinds.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_objs.h"
#include "kyt_window_layer.h"

namespace {

using classlib::DialogDriver;
using classlib::UiCall;

// Records what the objects ask of the window layer.
class FakeWindowLayer : public CKytWindowLayer {
 public:
  // The menu pointer is ignored, so a test may pass null, and a second call replaces what the
  // first one left.
  void FillMenu(CMenu*, const KytMenu& items) override { filled = items; }
  void OpenDataWindow(const CKytObjC& object) override { opened.push_back(object.m_strName.str()); }
  unsigned TableClipboardFormat() override { return 0xC123; }
  // Returning null after noting the template makes the caller run the dialog as its data class,
  // which is where the scripted answers can reach it.
  std::unique_ptr<CDialog> MakeDialog(unsigned nIDTemplate) override {
    asked.push_back(nIDTemplate);
    return nullptr;
  }

  KytMenu filled;
  std::vector<std::string> opened;
  std::vector<unsigned> asked;
};

// Holds one local and one remote session record for the objects under test to be bound to. The
// objects keep plain pointers to these records, which the tests compare by address, so the records
// must outlive them; as fixture members they do.
class NewObjectTest : public ::testing::Test {
 public:  // the cases' answers call Answer on the fixture
  // The users are given in lower case so that the tests can see the folding: an owner taken from
  // "orchard" must come out as "ORCHARD".
  void SetUp() override {
    KytRegisterObjects();
    local_.m_strUser = "system";
    remote_.m_strUser = "orchard";
  }

  // The next dialog of class T: `answer` fills it (after checking what it was given), then
  // OK; or Cancel when `answer` is empty.
  template <class T>
  void Answer(std::function<void(T&)> answer) {
    // The function is captured by copy because it runs later, when the object under test opens its
    // dialog and Answer has long returned. Whatever it captured by reference itself must still be
    // alive then.
    ui_.QueueDialog([answer](DialogDriver& d) {
      T* dialog = dynamic_cast<T*>(&d.Dialog());
      // A failed assertion here returns from this lambda only, not from the test, and leaves the
      // dialog without a button press.
      ASSERT_NE(dialog, nullptr) << "another dialog ran";
      // Passing {} as the answer gives an empty std::function, which tests false; calling it would
      // throw, so the check is needed as well as the choice of button below.
      if (answer) answer(*dialog);
      d.Dialog().OnButton(answer ? IDOK : IDCANCEL);  // the data classes have no controls
    });
  }

  // Flattens the top level of a menu to its texts, with "-" for a separator. A popup appears as
  // its own text only; its items have to be checked separately.
  static std::vector<std::string> Commands(const KytMenu& menu) {
    std::vector<std::string> texts;
    for (const KytMenuItem& item : menu) texts.push_back(item.IsSeparator() ? "-" : item.text.str());
    return texts;
  }

  // The order of these two members matters: installed_ takes a reference to ui_, so ui_ must be
  // constructed first and, in the reverse order of destruction, go last.
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  CKytOSessL local_;
  CKytOSessR remote_;
};

TEST_F(NewObjectTest, ATableFolderUnderARemoteRecordFixesTheOwnerToItsUser) {
  CKytOFTable folder("Table", &remote_);
  // These expectations run inside NewObject, while the dialog is up, and so check what the folder
  // filled in before the user could touch it.
  Answer<CKytTableDesignData>([this](CKytTableDesignData& dialog) {
    EXPECT_EQ(dialog.m_bCreate, 1);
    EXPECT_EQ(dialog.m_pConnection, &remote_);
    EXPECT_EQ(dialog.m_bFixedOwner, 1);
    EXPECT_EQ(dialog.m_strOwner, CString("ORCHARD"));
    // Only the table name is typed. The owner of the finished object must therefore come from what
    // the folder preset.
    dialog.m_strTable = "crates";
  });
  // The caller owns what NewObject returns, and the unique_ptr frees it even if an assertion below
  // leaves the test early. A null result passes through the dynamic_cast as null and is caught by
  // the assertion.
  std::unique_ptr<CKytObj> made(folder.NewObject(-1));
  auto* table = dynamic_cast<CKytOCTable*>(made.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->m_strName, CString("CRATES"));
  EXPECT_EQ(table->m_strOwner, CString("ORCHARD"));
  EXPECT_EQ(table->GetConnection(), &remote_);
}

TEST_F(NewObjectTest, NamesAreListedAsTheDatabaseHoldsThem) {
  // Simple names fold to upper case; a name that must be quoted keeps its case.
  struct Case {
    // The first pair is what is typed into the dialog, the second what the new object must hold.
    const char* owner;
    const char* name;
    const char* heldOwner;
    const char* heldName;
  };
  // Owner and name are folded independently: in the second row "Orchard" becomes ORCHARD, while
  // "Crate Rows" keeps its case because the space means it has to be quoted.
  const Case cases[] = {
      {"orchard", "crates", "ORCHARD", "CRATES"},
      {"Orchard", "Crate Rows", "ORCHARD", "Crate Rows"},
      {"orchard", "select", "ORCHARD", "select"},  // a reserved word is always quoted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKytOFView folder("View", &local_);
    Answer<CKytCreateViewData>([&c](CKytCreateViewData& dialog) {
      // On the local record the owner is left open, so the answer may name one, unlike under a
      // remote record.
      EXPECT_EQ(dialog.m_bFixedOwner, 0);
      dialog.m_strOwner = c.owner;
      dialog.m_strName = c.name;
    });
    std::unique_ptr<CKytObj> made(folder.NewObject(-1));
    auto* view = dynamic_cast<CKytOCView*>(made.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_strName, CString(c.heldName));
    EXPECT_EQ(view->m_strOwner, CString(c.heldOwner));
  }
}

TEST_F(NewObjectTest, EachFolderMakesItsKindThroughItsDialog) {
  struct Case {
    const char* what;
    // A closure rather than a ready object, since the dialog's answer has to be queued before
    // NewObject is called.
    std::function<CKytObj*()> create;
    std::function<void(NewObjectTest&)> answer;
    const CRuntimeClass* made;
    const char* name;
    const char* owner;  // null: a security object
  };
  // The folders are declared ahead of the table because its closures capture them by reference and
  // call them in the loop below.
  CKytOFIndex indexes("Index", &local_);
  CKytOFSynonym synonyms("Synonym", &local_);
  CKytOFDBLink links("Database Link", &local_);
  CKytOFUser users("User", &local_);
  CKytOFRole roles("Role", &local_);
  CKytOFOwner owner("ORCHARD", &local_);
  const Case cases[] = {
      {"index", [&] { return indexes.NewObject(-1); },
       [](NewObjectTest& t) {
         t.Answer<CKytCreateIndexData>([](CKytCreateIndexData& d) {
           d.m_strOwner = "orchard";
           d.m_strName = "i_crates";
         });
       },
       CL_RUNTIME_CLASS(CKytOCIndex), "I_CRATES", "ORCHARD"},
      {"private synonym", [&] { return synonyms.NewObject(-1); },
       [](NewObjectTest& t) {
         t.Answer<CKytCreateSynonymData>([](CKytCreateSynonymData& d) {
           EXPECT_EQ(d.m_bPublic, 0);
           d.m_strOwner = "picker";
           d.m_strName = "crates";
         });
       },
       CL_RUNTIME_CLASS(CKytOCSynonym), "CRATES", "PICKER"},
      {"public synonym", [&] { return synonyms.NewObject(-1); },
       [](NewObjectTest& t) {
         t.Answer<CKytCreateSynonymData>([](CKytCreateSynonymData& d) {
           // The typed owner must give way to the public choice: "picker" goes in, and the object
           // is listed under PUBLIC.
           d.m_strOwner = "picker";
           d.m_strName = "crates";
           d.m_bPublic = 1;
         });
       },
       CL_RUNTIME_CLASS(CKytOCSynonym), "CRATES", "PUBLIC"},
      {"private link", [&] { return links.NewObject(-1); },
       [](NewObjectTest& t) {
         // No owner is typed for a link. A private one belongs to the record's user, so "system"
         // gives SYSTEM, and the domain is joined to the name with a dot: "sales" and "world" give
         // SALES.WORLD.
         t.Answer<CKytCreateDBLinkData>([](CKytCreateDBLinkData& d) {
           EXPECT_EQ(d.m_bPublic, 0);
           d.m_strName = "sales";
           d.m_strDomain = "world";
         });
       },
       CL_RUNTIME_CLASS(CKytOCDBLink), "SALES.WORLD", "SYSTEM"},
      {"public link without a domain", [&] { return links.NewObject(-1); },
       [](NewObjectTest& t) {
         t.Answer<CKytCreateDBLinkData>([](CKytCreateDBLinkData& d) {
           // With the domain left empty the name must stay SALES, with no trailing dot.
           d.m_strName = "sales";
           d.m_bPublic = 1;
         });
       },
       CL_RUNTIME_CLASS(CKytOCDBLink), "SALES", "PUBLIC"},
      {"user", [&] { return users.NewObject(-1); },
       [](NewObjectTest& t) {
         t.Answer<CKytCreateUserData>([](CKytCreateUserData& d) { d.m_strUser = "carter"; });
       },
       CL_RUNTIME_CLASS(CKytOSUser), "CARTER", nullptr},
      {"role", [&] { return roles.NewObject(-1); },
       [](NewObjectTest& t) {
         t.Answer<CKytCreateRoleData>([](CKytCreateRoleData& d) { d.m_strName = "carters"; });
       },
       CL_RUNTIME_CLASS(CKytOSRole), "CARTERS", nullptr},
      {"owner's table", [&] { return owner.NewObject(KIND_TABLE); },
       [](NewObjectTest& t) {
         t.Answer<CKytTableDesignData>([](CKytTableDesignData& d) {
           // An owner's folder fixes the owner even on the local record, where the plain table and
           // view folders would leave it open.
           EXPECT_EQ(d.m_bFixedOwner, 1);
           EXPECT_EQ(d.m_strOwner, CString("ORCHARD"));
           d.m_strTable = "bins";
         });
       },
       CL_RUNTIME_CLASS(CKytOCTable), "BINS", "ORCHARD"},
      {"owner's view", [&] { return owner.NewObject(KIND_VIEW); },
       [](NewObjectTest& t) {
         t.Answer<CKytCreateViewData>([](CKytCreateViewData& d) {
           EXPECT_EQ(d.m_bFixedOwner, 1);
           d.m_strName = "bin_view";
         });
       },
       CL_RUNTIME_CLASS(CKytOCView), "BIN_VIEW", "ORCHARD"},
      {"owner's public synonym", [&] { return owner.NewObject(KIND_SYNONYM); },
       [](NewObjectTest& t) {
         t.Answer<CKytCreateSynonymData>([](CKytCreateSynonymData& d) {
           // The dialog starts with the folder's owner, yet the public choice below still moves
           // the synonym to PUBLIC.
           EXPECT_EQ(d.m_strOwner, CString("ORCHARD"));
           d.m_strName = "bins";
           d.m_bPublic = 1;
         });
       },
       CL_RUNTIME_CLASS(CKytOCSynonym), "BINS", "PUBLIC"},
      {"owner's index", [&] { return owner.NewObject(KIND_INDEX); },
       [](NewObjectTest& t) {
         t.Answer<CKytCreateIndexData>([](CKytCreateIndexData& d) {
           EXPECT_EQ(d.m_bFixedOwner, 1);
           d.m_strName = "i_bins";
         });
       },
       CL_RUNTIME_CLASS(CKytOCIndex), "I_BINS", "ORCHARD"},
      {"owner's link", [&] { return owner.NewObject(KIND_DBLINK); },
       [](NewObjectTest& t) {
         // Even when made from ORCHARD's folder, a private link goes to the record's user, hence
         // the expected owner SYSTEM.
         t.Answer<CKytCreateDBLinkData>([](CKytCreateDBLinkData& d) {
           d.m_strName = "bins";
           d.m_strDomain = "world";
         });
       },
       CL_RUNTIME_CLASS(CKytOCDBLink), "BINS.WORLD", "SYSTEM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Queues the answer first; the create call below runs the dialog at once and takes it from the
    // queue.
    c.answer(*this);
    std::unique_ptr<CKytObj> made(c.create());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(c.made));
    EXPECT_EQ(made->m_strName, CString(c.name));
    auto* bound = static_cast<CKytObjD*>(made.get());
    EXPECT_EQ(bound->GetConnection(), &local_);
    // Users and roles have no owner, and the null keeps them away from the cast to CKytObjC.
    if (c.owner != nullptr) {
      EXPECT_EQ(static_cast<CKytObjC*>(made.get())->m_strOwner, CString(c.owner));
    }
  }
  // Catches a case that made its object without running its dialog, which would leave an answer in
  // the queue.
  EXPECT_TRUE(ui_.AllAnswersUsed());
}

TEST_F(NewObjectTest, CancelledDialogsAndOtherKindsMakeNothing) {
  CKytOFTable tables("Table", &local_);
  Answer<CKytTableDesignData>({});
  EXPECT_EQ(tables.NewObject(-1), nullptr);
  CKytOFUser users("User", &local_);
  Answer<CKytCreateUserData>({});
  EXPECT_EQ(users.NewObject(-1), nullptr);

  // Snapshots are made by dropping a table, not through New; no dialog runs.
  CKytOFSnapshot snapshots("Snapshot", &local_);
  CKytOFOwner owner("ORCHARD", &local_);
  // No answer is queued from here on; comparing the count before and after shows that the refusals
  // come without asking the user.
  const size_t dialogs = ui_.CallsOf(UiCall::kDialog).size();
  EXPECT_EQ(snapshots.NewObject(-1), nullptr);
  // An owner's folder spans several kinds, so -1, which suffices for a folder of one kind, names
  // nothing to make here. The casts give the braced list a single element type, which the loop
  // needs.
  for (int kind : {int(KIND_SNAPSHOT), -1, int(KIND_USER)}) EXPECT_EQ(owner.NewObject(kind), nullptr) << kind;
  EXPECT_EQ(ui_.CallsOf(UiCall::kDialog).size(), dialogs);
}

TEST_F(NewObjectTest, DesignOpensTheDesignerOnTheTableWithItsOwnerFixed) {
  CKytOCTable table("TREES", "ORCHARD", &remote_);
  Answer<CKytTableDesignData>([this](CKytTableDesignData& dialog) {
    // The designer serves both creation and change; 0 here, against 1 from NewObject, marks an
    // existing table, whose name is filled in as well.
    EXPECT_EQ(dialog.m_bCreate, 0);
    EXPECT_EQ(dialog.m_pConnection, &remote_);
    EXPECT_EQ(dialog.m_bFixedOwner, 1);
    EXPECT_EQ(dialog.m_strOwner, CString("ORCHARD"));
    EXPECT_EQ(dialog.m_strTable, CString("TREES"));
  });
  table.Design();
  EXPECT_TRUE(ui_.AllAnswersUsed());
}

TEST_F(NewObjectTest, MenusAreTheObjectsOwn) {
  CKytOFOwner owner("ORCHARD", &local_);
  KytMenu menu = owner.GetContextMenu();
  EXPECT_EQ(Commands(menu), (std::vector<std::string>{"&Explore", "-", "New", "-", "Prope&rties..."}));
  // Index 2 is "New" in the list just checked; the assertion guards the read of its popup.
  ASSERT_TRUE(menu[2].IsPopup());
  std::vector<unsigned> ids;
  for (const KytMenuItem& item : menu[2].popup) ids.push_back(item.nID);
  EXPECT_EQ(ids,
            (std::vector<unsigned>{kIdNewTable, kIdNewViewObject, kIdNewIndexObject,
                                   kIdNewSynonymObject, kIdNewDbLinkObject, kIdNewSnapshotObject}));

  CKytOFTable tables("Table", &local_);
  EXPECT_EQ(tables.GetContextMenu()[2].nID, 106u);
  CKytOCTable table("TREES", "ORCHARD", &local_);
  EXPECT_EQ(Commands(table.GetContextMenu()),
            (std::vector<std::string>{"&Open", "&Design...", "&Print", "&Delete", "-", "Prope&rties..."}));
  CKytOSUser user("PICKER", &local_);
  EXPECT_EQ(Commands(user.GetContextMenu()), (std::vector<std::string>{"&Delete", "-", "Prope&rties..."}));

  // The snapshot's Refresh: on the local record, or for its owner under any record.
  struct Case {
    CKytOSess* record;
    const char* user;
    bool refresh;
  };
  // The first row gets Refresh although "system" does not own the snapshot, because the record is
  // local. Under the remote record "picker" is refused, while "Orchard" matches the owner ORCHARD
  // despite the difference in case.
  const Case cases[] = {{&local_, "system", true}, {&remote_, "picker", false}, {&remote_, "Orchard", true}};
  for (const Case& c : cases) {
    // The user must be set before the menu is asked for. This changes the fixture's own record, so
    // each row sets the user it needs.
    c.record->m_strUser = c.user;
    CKytOCSnapshot snapshot("TREE_COPY", "ORCHARD", c.record);
    std::vector<std::string> texts = Commands(snapshot.GetContextMenu());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "&Refresh") != texts.end(), c.refresh) << c.user;
  }
}

TEST_F(NewObjectTest, TheWindowLayerShowsMenusWindowsAndFormats) {
  FakeWindowLayer layer;
  // The layer is a local of this test, so the previous one is kept and put back at the end;
  // otherwise later callers would reach a destroyed object.
  CKytWindowLayer* before = KytSetWindowLayer(&layer);
  CKytOCView view("TREE_HEIGHTS", "ORCHARD", &local_);
  view.BuildContextMenu(nullptr);
  EXPECT_EQ(Commands(layer.filled), Commands(view.GetContextMenu()));
  view.OpenObject();
  CKytOCSynonym synonym("PICKS", "ORCHARD", &local_);
  synonym.OpenObject();  // a synonym opens nothing
  // A single entry proves both halves: the view was opened, and the synonym added nothing.
  EXPECT_EQ(layer.opened, std::vector<std::string>{"TREE_HEIGHTS"});

  // The table format on the local record, none under a remote one or on other folders.
  struct Case {
    std::unique_ptr<CKytObj> folder;
    bool accepts;
  };
  // Filled by push_back because each row owns its folder through a unique_ptr, and a braced
  // initializer list could only be copied from.
  std::vector<Case> cases;
  cases.push_back({std::make_unique<CKytOFTable>("Table", &local_), true});
  cases.push_back({std::make_unique<CKytOFSnapshot>("Snapshot", &local_), true});
  cases.push_back({std::make_unique<CKytOFOwner>("ORCHARD", &local_), true});
  cases.push_back({std::make_unique<CKytOFTable>("Table", &remote_), false});
  cases.push_back({std::make_unique<CKytOFOwner>("ORCHARD", &remote_), false});
  cases.push_back({std::make_unique<CKytOFView>("View", &local_), false});
  for (const Case& c : cases) {
    CWordArray formats;
    c.folder->GetAcceptedFormats(formats);
    // An assertion, since formats[0] below may be read only if the array has an element.
    ASSERT_EQ(formats.GetSize(), c.accepts ? 1 : 0);
    if (c.accepts) {
      EXPECT_EQ(formats[0], 0xC123);
    }
  }

  // Dialogs are asked of the layer by template, and run as data when it makes none.
  CKytOFUser users("User", &local_);
  ui_.QueueDialogResult(IDCANCEL);
  EXPECT_EQ(users.NewObject(-1), nullptr);
  EXPECT_EQ(layer.asked, std::vector<unsigned>{CKytCreateUserData::kTemplate});
  KytSetWindowLayer(before);
}

// The kinds table is what the commands are enabled by and what the project makes its members
// through: each row's folder must be the folder of that kind, asking for the dialog the row
// names (none for a kind made by drop).
TEST_F(NewObjectTest, EachKindsFolderIsTheOneItsRowDescribes) {
  FakeWindowLayer layer;
  CKytWindowLayer* before = KytSetWindowLayer(&layer);
  for (const KytKind& kind : KytKinds()) {
    SCOPED_TRACE(kind.kind);
    // Compares addresses: the lookup must return the table's own row, which is why the loop takes
    // each row by reference.
    EXPECT_EQ(KytKindOf(kind.kind), &kind);
    std::unique_ptr<CObject> made(kind.pFolder->CreateObject());
    auto* folder = dynamic_cast<CKytObjDF*>(made.get());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(KytKindOfFolder(folder), &kind);
    // A folder created through its runtime class is given no record, so it has to be bound before
    // NewObject is called.
    folder->SetConnection(&local_);
    // Leaves only this row's request in the list for the comparison below.
    layer.asked.clear();
    // Queued only for a row that names a dialog; an answer nobody takes would be left over for the
    // next row.
    if (kind.nNewDialog != 0) ui_.QueueDialogResult(IDCANCEL);
    // Null is expected on both paths: the dialog was cancelled, or the kind has none to run.
    EXPECT_EQ(folder->NewObject(-1), nullptr);
    EXPECT_EQ(layer.asked, kind.nNewDialog != 0 ? std::vector<unsigned>{kind.nNewDialog}
                                                : std::vector<unsigned>{});
  }
  KytSetWindowLayer(before);
}

TEST_F(NewObjectTest, PropertiesShowASheetOfTheObjectsPage) {
  struct Case {
    std::unique_ptr<CKytObj> object;
    KytPage page;
  };
  std::vector<Case> cases;
  cases.push_back({std::make_unique<CKytOFTable>("Table", &local_), KytPage::kFolder});
  cases.push_back({std::make_unique<CKytOCTable>("TREES", "ORCHARD", &local_), KytPage::kObject});
  cases.push_back({std::make_unique<CKytOCSnapshot>("TREE_COPY", "ORCHARD", &local_), KytPage::kObject});
  cases.push_back({std::make_unique<CKytOCSynonym>("PICKS", "ORCHARD", &local_), KytPage::kSynonym});
  cases.push_back({std::make_unique<CKytOCIndex>("I_TREES", "ORCHARD", &local_), KytPage::kIndex});
  cases.push_back({std::make_unique<CKytOCDBLink>("HOME", "ORCHARD", &local_), KytPage::kDbLink});
  for (Case& c : cases) {
    // The pointer and page are captured by value; the object itself stays owned by the cases
    // vector, which outlives the sheet.
    CKytObj* object = c.object.get();
    KytPage page = c.page;
    ui_.QueueDialog([object, page](DialogDriver& d) {
      auto& sheet = d.As<CKytPshtData>();
      EXPECT_EQ(sheet.m_strCaption, object->m_strName);
      // The sheet must refer to the very object it was opened from, not to a copy.
      EXPECT_EQ(sheet.m_pObject, object);
      EXPECT_EQ(sheet.m_pages, std::vector<KytPage>{page});
      d.Dialog().OnButton(IDOK);  // the data classes have no controls
    });
    object->ShowProperties();
  }
  // An object that showed no sheet would skip all the checks above without failing; its unused
  // answer reveals it here.
  EXPECT_TRUE(ui_.AllAnswersUsed());
}

}  // namespace
