// The folders under a connection against the real engine: the list queries with the owner
// filter, the delete questions and the drops they lead to, and pasting tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kyt_dialog_data.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_objs.h"
#include "kyt_oproj.h"
#include "objects_fixture.h"

namespace {

using classlib::UiCall;
using kyt_test::ObjectsTest;

class FoldersTest : public ObjectsTest {};

// The two spaces after WHERE belong to the expected text, because the statements are compared
// character by character.
const char* const kNoSysNoSystem = " WHERE  owner <> 'SYS' AND owner <> 'SYSTEM'";

TEST_F(FoldersTest, SchemaFoldersFilterOutSysAndSystemUnlessShown) {
  // One expected query: the folder to open, the two show flags of its connection, and the exact
  // text it must send.
  struct Case {
    const char* folder;
    int showSys;
    int showSystem;
    std::string statement;
  };
  // Each flag takes out one condition, and with both set the WHERE goes too. Indexes always keep
  // their table_type condition, so the owner filter joins it with AND. Links have no owner filter
  // even with both flags off.
  const Case cases[] = {
      {"tables", 0, 0, std::string("SELECT owner, table_name FROM all_tables") + kNoSysNoSystem},
      {"tables", 1, 0, "SELECT owner, table_name FROM all_tables WHERE owner <> 'SYSTEM'"},
      {"tables", 0, 1, "SELECT owner, table_name FROM all_tables WHERE  owner <> 'SYS'"},
      {"tables", 1, 1, "SELECT owner, table_name FROM all_tables"},
      {"indexes", 0, 0,
       "SELECT owner, index_name, table_owner, table_name FROM all_indexes WHERE "
       "table_type='TABLE' AND  owner <> 'SYS' AND owner <> 'SYSTEM'"},
      {"indexes", 1, 1,
       "SELECT owner, index_name, table_owner, table_name FROM all_indexes WHERE "
       "table_type='TABLE'"},
      {"views", 0, 0, std::string("SELECT owner, view_name FROM all_views") + kNoSysNoSystem},
      {"synonyms", 0, 0,
       std::string("SELECT owner, synonym_name, table_owner, table_name FROM all_synonyms") +
           kNoSysNoSystem},
      {"snapshots", 0, 0, std::string("SELECT owner, name FROM all_snapshots") + kNoSysNoSystem},
      {"links", 0, 0, "SELECT owner, db_link FROM all_db_links"},
  };
  // A user sees only the links that are its own or public.
  CKytOSessL orchard;
  Bind(orchard, "ORCHARD", kyt_test::kSamplePassword);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // The flags are set on the record and not passed to the folder, which reads them through its
    // connection. The links folder uses the orchard record, so they do not touch it.
    system_.m_bShowSys = c.showSys;
    system_.m_bShowSystem = c.showSystem;
    // The pointer is of the common base type, so the same GetChildren call serves all six folder
    // classes. Exactly one of the tests below matches each case.
    std::unique_ptr<CKytObj> folder;
    const std::string kind = c.folder;
    if (kind == "tables") folder = std::make_unique<CKytOFTable>("Table", &system_);
    if (kind == "indexes") folder = std::make_unique<CKytOFIndex>("Index", &system_);
    if (kind == "views") folder = std::make_unique<CKytOFView>("View", &system_);
    if (kind == "synonyms") folder = std::make_unique<CKytOFSynonym>("Synonym", &system_);
    if (kind == "snapshots") folder = std::make_unique<CKytOFSnapshot>("Snapshot", &system_);
    if (kind == "links") folder = std::make_unique<CKytOFDBLink>("Database Link", &orchard);
    // Drops what earlier cases recorded, so that the comparison sees this folder's query alone.
    statements_.clear();
    CObList children;
    folder->GetChildren(children);
    EXPECT_EQ(statements_, std::vector<std::string>{c.statement});
    // A statement with the right text must also be accepted by the engine; the sample schema has
    // at least one object of each kind to list.
    EXPECT_FALSE(children.IsEmpty());
    // The objects that GetChildren adds belong to the caller, who must delete them.
    DeleteAll(children);
  }
}

TEST_F(FoldersTest, SchemaFolderChildrenCarryOwnerAndNameOfEachRow) {
  // The flags are left as the fixture sets them, with SYS and SYSTEM hidden; the loop relies on
  // that.
  CKytOFTable tables("Table", &system_);
  CObList children;
  tables.GetChildren(children);
  bool found = false;
  for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
    auto* table = dynamic_cast<CKytOCTable*>(children.GetNext(pos));
    ASSERT_NE(table, nullptr);
    // The child refers to the folder's own connection and not to a copy, so the connection must
    // outlive the children.
    EXPECT_EQ(table->GetConnection(), &system_);
    EXPECT_NE(table->m_strOwner, CString("SYS"));
    EXPECT_NE(table->m_strOwner, CString("SYSTEM"));
    // The list holds the tables of other owners as well, so the loop looks for one known table and
    // does not count them.
    if (table->m_strOwner == CString("ORCHARD") && table->m_strName == CString("TREES")) found = true;
  }
  EXPECT_TRUE(found);
  DeleteAll(children);

  CKytOSessL orchard;  // who sees the schema's link
  Bind(orchard, "ORCHARD", kyt_test::kSamplePassword);
  CKytOFDBLink links("Database Link", &orchard);
  links.GetChildren(children);
  // The list is used a second time, so the count of 1 also relies on DeleteAll having emptied it.
  ASSERT_EQ(children.GetCount(), 1);
  auto* link = static_cast<CKytOCDBLink*>(children.GetHead());
  EXPECT_EQ(link->m_strOwner, CString("ORCHARD"));
  // Just the 12 characters of "ORCHARD_HOME" are compared, so a domain after the name does not
  // matter.
  EXPECT_EQ(link->m_strName.Left(12), CString("ORCHARD_HOME"));
  DeleteAll(children);
}

TEST_F(FoldersTest, OwnerFolderListsSixKindsOfTheOwnerInOrder) {
  CKytOFOwner owner("ORCHARD", &system_);
  CObList children;
  owner.GetChildren(children);
  // The order of the six queries is part of the check, as it decides the order of the children.
  // The show flags play no part here, since the owner is fixed.
  EXPECT_EQ(statements_, (std::vector<std::string>{
                             "SELECT table_name FROM all_tables WHERE owner = 'ORCHARD'",
                             "SELECT view_name FROM all_views WHERE owner = 'ORCHARD'",
                             "SELECT index_name FROM all_indexes WHERE table_type='TABLE' and owner = 'ORCHARD'",
                             "SELECT db_link FROM all_db_links WHERE owner = 'ORCHARD'",
                             "SELECT synonym_name FROM all_synonyms WHERE owner = 'ORCHARD'",
                             "SELECT name FROM all_snapshots WHERE owner = 'ORCHARD'",
                         }));
  // Kinds come in batches: every table before the first view, the snapshot last.
  std::vector<int> kinds;
  for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
    auto* object = static_cast<CKytObjC*>(children.GetNext(pos));
    // The queries select no owner column, so the owner must come from the folder.
    EXPECT_EQ(object->m_strOwner, CString("ORCHARD"));
    kinds.push_back(object->GetImage());
  }
  // The image numbers do not rise in list order, so they are compared by their place in order[]:
  // synonym, number 2, has rank 4 and comes after link, number 4, with rank 3. Images 0, 1, 3, 4,
  // 2, 5 therefore count as sorted. A number not in the table gets rank 6 and would sort last.
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end(), [](int a, int b) {
    const int order[] = {0, 1, 3, 4, 2, 5};  // table, view, index, link, synonym, snapshot
    auto rank = [&](int k) { return std::find(std::begin(order), std::end(order), k) - order; };
    return rank(a) < rank(b);
  }));
  // A sorted list could still lack a kind; this makes sure that the last query gave a child too.
  EXPECT_EQ(kinds.back(), KIND_SNAPSHOT);
  DeleteAll(children);
}

TEST_F(FoldersTest, SecurityFoldersListEveryUserAndRole) {
  CKytOFUser users("User", &system_);
  CObList children;
  users.GetChildren(children);
  EXPECT_EQ(statements_,
            std::vector<std::string>{"SELECT username, to_char(user_id), to_char(created) from all_users"});
  std::vector<std::string> names = Names(children);
  // Looks for known users and does not compare the whole list, since the engine and the fixture
  // have others.
  for (const char* user : {"SYS", "SYSTEM", "ORCHARD", "PICKER"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), user), names.end()) << user;
  }
  // The names alone would not show the class of the children, so the first one is tested for it.
  EXPECT_NE(dynamic_cast<CKytOSUser*>(children.GetHead()), nullptr);
  DeleteAll(children);

  CKytOFRole roles("Role", &system_);
  roles.GetChildren(children);
  names = Names(children);
  // DBA and CONNECT come with the engine and the other two with the sample schema, so both sorts
  // must be listed.
  for (const char* role : {"DBA", "CONNECT", "ORCHARD_READER", "ORCHARD_KEEPER"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), role), names.end()) << role;
  }
  EXPECT_NE(dynamic_cast<CKytOSRole*>(children.GetHead()), nullptr);
  DeleteAll(children);
}

// Drops through the folders' delete questions.

TEST_F(FoldersTest, DeleteAsksTheFolderQuestionAndDropsOnlyOnYes) {
  // These statements run in a session of their own and are not recorded in statements_. "crates"
  // is quoted to keep its small letters, which the drop must then quote as well.
  s_db->RunAsSystem(
      "CREATE TABLE orchard.\"crates\" (n NUMBER);\n"
      "CREATE PUBLIC SYNONYM crate_syn FOR orchard.trees;\n"
      "CREATE SYNONYM orchard.crate_priv FOR orchard.trees;\n");
  struct Case {
    // The case owns the folder and the object; the selection below just borrows the object.
    std::unique_ptr<CKytObjDF> folder;
    std::unique_ptr<CKytObjC> object;
    const char* question;
    const char* drop;
    const char* check;  // a query that lists the object while it exists
  };
  // Filled with push_back because a case holds unique_ptrs, which can be moved but not copied out
  // of an initialiser list.
  std::vector<Case> cases;
  // For the owner PUBLIC the drop says PUBLIC and names the synonym without an owner.
  cases.push_back({std::make_unique<CKytOFSynonym>("Synonym", &system_),
                   std::make_unique<CKytOCSynonym>("CRATE_SYN", "PUBLIC", &system_),
                   "Are you sure that you want to delete the selected synonym(s)?",
                   "DROP PUBLIC SYNONYM CRATE_SYN",
                   "SELECT synonym_name FROM all_synonyms WHERE synonym_name = 'CRATE_SYN'"});
  // For another owner the word PUBLIC is left out, which leaves two spaces, and the owner goes
  // before the name.
  cases.push_back({std::make_unique<CKytOFSynonym>("Synonym", &system_),
                   std::make_unique<CKytOCSynonym>("CRATE_PRIV", "ORCHARD", &system_),
                   "Are you sure that you want to delete the selected synonym(s)?",
                   "DROP  SYNONYM ORCHARD.CRATE_PRIV",
                   "SELECT synonym_name FROM all_synonyms WHERE synonym_name = 'CRATE_PRIV'"});
  // The quotes go around the name that needs them: ORCHARD stays bare while "crates" is quoted.
  cases.push_back({std::make_unique<CKytOFTable>("Table", &system_),
                   std::make_unique<CKytOCTable>("crates", "ORCHARD", &system_),
                   "Are you sure that you want to delete the selected table(s)?",
                   "DROP TABLE ORCHARD.\"crates\" CASCADE CONSTRAINTS",
                   "SELECT table_name FROM all_tables WHERE table_name = 'crates'"});
  for (Case& c : cases) {
    SCOPED_TRACE(c.drop);
    CObList selection;
    selection.AddTail(c.object.get());
    // The script keeps the message boxes of earlier cases, so this case counts from here and must
    // add exactly two, one for No and one for Yes.
    const size_t asked = ui_.CallsOf(UiCall::kMessageBox).size();

    // No (also the default button): nothing runs and the object stays.
    ui_.QueueMessageBoxAnswer(IDNO);
    statements_.clear();
    EXPECT_EQ(c.folder->DeleteObjects(selection), 0);
    EXPECT_TRUE(statements_.empty());
    // The engine is asked as well as the record of statements, so a drop made some other way would
    // show too.
    EXPECT_FALSE(s_db->Query(c.check).empty());

    ui_.QueueMessageBoxAnswer(IDYES);
    // The same selection is used again, which works because the refused call left it and its
    // object untouched.
    EXPECT_EQ(c.folder->DeleteObjects(selection), 1);
    EXPECT_EQ(statements_, std::vector<std::string>{c.drop});
    EXPECT_TRUE(s_db->Query(c.check).empty());

    std::vector<UiCall> boxes = ui_.CallsOf(UiCall::kMessageBox);
    ASSERT_EQ(boxes.size(), asked + 2);
    for (size_t i = asked; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].text, CString(c.question));
      EXPECT_EQ(boxes[i].type, MB_YESNO | MB_DEFBUTTON2);  // no icon, No the default
    }
    EXPECT_EQ(selection.GetCount(), 1);  // the objects themselves stay the caller's
  }
}

TEST_F(FoldersTest, DeleteStopsAtTheFirstFailingDrop) {
  s_db->RunAsSystem("CREATE TABLE orchard.pallets (n NUMBER);\n");
  CKytOFTable folder("Table", &system_);
  // Listed first so that the failure comes while another table is still waiting.
  CKytOCTable missing("NO_SUCH_TABLE", "ORCHARD", &system_);
  CKytOCTable pallets("PALLETS", "ORCHARD", &system_);
  CObList selection;
  selection.AddTail(&missing);
  selection.AddTail(&pallets);
  // One answer is enough, because the question is asked once for the whole selection.
  ui_.QueueMessageBoxAnswer(IDYES);
  // The result is 0 as soon as one drop fails. The loop goes no further, so the single statement
  // below is the failed one and PALLETS is still there.
  EXPECT_EQ(folder.DeleteObjects(selection), 0);
  EXPECT_EQ(statements_,
            std::vector<std::string>{"DROP TABLE ORCHARD.NO_SUCH_TABLE CASCADE CONSTRAINTS"});
  EXPECT_EQ(s_db->Query("SELECT table_name FROM all_tables WHERE table_name = 'PALLETS'"),
            "PALLETS");
}

TEST_F(FoldersTest, OtherDropsHaveTheirStatements) {
  // One object of each kind is made to be dropped, apart from the sample schema's own, so that
  // later tests still find that schema whole.
  s_db->RunAsSystem(
      "CREATE VIEW orchard.tall AS SELECT * FROM orchard.trees;\n"
      "CREATE INDEX orchard.i_tall ON orchard.trees (tree_id);\n"
      "CREATE USER doomed IDENTIFIED BY doomedpw;\n"
      "CREATE ROLE doomed_role;\n");
  struct Case {
    // Held by the common base, as schema objects and security objects take different arguments but
    // share DeleteSelf.
    std::unique_ptr<CKytObj> object;
    const char* drop;
  };
  std::vector<Case> cases;
  cases.push_back({std::make_unique<CKytOCView>("TALL", "ORCHARD", &system_), "DROP VIEW ORCHARD.TALL"});
  cases.push_back({std::make_unique<CKytOCIndex>("I_TALL", "ORCHARD", &system_), "DROP INDEX ORCHARD.I_TALL"});
  cases.push_back({std::make_unique<CKytOSUser>("DOOMED", &system_), "DROP USER DOOMED CASCADE"});
  cases.push_back({std::make_unique<CKytOSRole>("DOOMED_ROLE", &system_), "DROP ROLE DOOMED_ROLE"});
  for (Case& c : cases) {
    statements_.clear();
    // DeleteSelf drops at once: the question belongs to the folder's DeleteObjects, so no answer
    // is queued here. A result of 1 also means that the engine accepted the statement.
    EXPECT_EQ(c.object->DeleteSelf(), 1) << c.drop;
    EXPECT_EQ(statements_, std::vector<std::string>{c.drop});
  }
}

TEST_F(FoldersTest, ADatabaseLinkDropsWithPublicOnlyForThePublicOwner) {
  // The database directory serves as the connect string, so the link leads back to the same
  // database.
  s_db->RunAsSystem(
      "CREATE PUBLIC DATABASE LINK crate_link.world USING '" + s_db->Directory() + "';\n");
  CKytOCDBLink open("CRATE_LINK.WORLD", "PUBLIC", &system_);
  EXPECT_EQ(open.DeleteSelf(), 1);
  CKytOCDBLink missing("NO_LINK", "Public", &system_);  // not PUBLIC exactly: a private drop
  // There is no such link, so the drop fails, but its statement is recorded all the same and its
  // wording can be checked.
  EXPECT_EQ(missing.DeleteSelf(), 0);
  ASSERT_EQ(statements_.size(), 2u);
  EXPECT_EQ(statements_[0], "DROP PUBLIC DATABASE LINK CRATE_LINK.WORLD");
  EXPECT_EQ(statements_[1], "DROP  DATABASE LINK NO_LINK");
}

TEST_F(FoldersTest, ASnapshotIsNeverDroppedFromItsFolder) {
  CKytOFSnapshot folder("Snapshot", &system_);
  CKytOCSnapshot copy("TREE_COPY", "ORCHARD", &system_);
  CObList selection;
  selection.AddTail(&copy);
  // Yes is queued on purpose: the question is still asked, and even this answer leads to no
  // statement and the result 0.
  ui_.QueueMessageBoxAnswer(IDYES);
  EXPECT_EQ(folder.DeleteObjects(selection), 0);
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"Are you sure that you want to delete the selected snapshot(s)?"});
  EXPECT_TRUE(statements_.empty());
  EXPECT_EQ(s_db->Query("SELECT name FROM all_snapshots WHERE name = 'TREE_COPY'"), "TREE_COPY");
}

// Paste and drop on the folders.

TEST_F(FoldersTest, PastingTwoTablesRefusesBothAndDeletesThem) {
  CKytOFTable folder("Table", &system_);
  CObList pasted;
  // Allocated with new because AcceptObjects takes the objects over, and deletes them when it
  // refuses.
  pasted.AddTail(new CKytOCTable("TREES", "ORCHARD", &system_));
  pasted.AddTail(new CKytOCTable("HARVESTS", "ORCHARD", &system_));
  EXPECT_EQ(folder.AcceptObjects(pasted), 0);
  EXPECT_TRUE(pasted.IsEmpty());  // deleted (the leak check would catch one kept)
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Can not accept more than one object."});
  EXPECT_EQ(ui_.CallsOf(UiCall::kMessageBox)[0].type, MB_OK);
  // The count is checked before anything else happens, so the user is not asked for a name and the
  // database is not used.
  EXPECT_TRUE(ui_.CallsOf(UiCall::kDialog).empty());
  EXPECT_TRUE(statements_.empty());
}

TEST_F(FoldersTest, PastingATableCopiesItUnderTheNameAskedFor) {
  struct Case {
    // The option chosen in the dialog: 0 copies the columns alone and 1 copies the rows too.
    int option;
    const char* typedName;
    const char* heldName;
    std::string statement;
  };
  // WHERE 1 = 0 is true for no row, so the first copy has the columns of TREES and nothing in
  // them. The typed "tree_shape" goes in without quotes and is held in capitals, as the engine
  // stores it; "Tree Rows" has a space, so it is quoted and held as typed.
  const Case cases[] = {
      {0, "tree_shape", "TREE_SHAPE",
       "CREATE TABLE orchard.tree_shape AS SELECT * FROM ORCHARD.TREES WHERE 1 = 0"},
      {1, "Tree Rows", "Tree Rows",
       "CREATE TABLE orchard.\"Tree Rows\" AS SELECT * FROM ORCHARD.TREES"},
  };
  // Taken before the first copy. to_char makes the number text, since Query returns the bytes of a
  // value as they are.
  const std::string treeCount = s_db->Query("SELECT to_char(COUNT(*)) FROM orchard.trees");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    CKytOFTable folder("Table", &system_);
    // Declared before the list, so that it outlives the pasted table that refers to it.
    CKytOSessL source;  // the table comes from another record on the same database
    Bind(source, "ORCHARD", kyt_test::kSamplePassword);
    CObList pasted;
    pasted.AddTail(new CKytOCTable("TREES", "ORCHARD", &source));
    // Queued before AcceptObjects, which opens the dialog and so runs this function in the middle
    // of the call. The references it captures are still alive then.
    ui_.QueueDialog([&](classlib::DialogDriver& d) {
      auto& dialog = d.As<CKytPasteTableData>();
      EXPECT_EQ(dialog.m_bFixedOwner, 0);
      EXPECT_EQ(dialog.m_nPasteOption, 0);
      // Typed in small letters: the statement carries the owner as typed, while the new table
      // object holds ORCHARD.
      dialog.m_strOwner = "orchard";
      dialog.m_strTable = c.typedName;
      dialog.m_nPasteOption = c.option;
      d.Dialog().OnButton(IDOK);  // the data classes have no controls
    });
    statements_.clear();
    ASSERT_EQ(folder.AcceptObjects(pasted), 1);
    EXPECT_EQ(statements_, std::vector<std::string>{c.statement});
    // On success the list holds the new table in place of the one pasted, and the caller must
    // delete it.
    ASSERT_EQ(pasted.GetCount(), 1);
    auto* copy = static_cast<CKytOCTable*>(pasted.GetHead());
    EXPECT_EQ(copy->m_strName, CString(c.heldName));
    EXPECT_EQ(copy->m_strOwner, CString("ORCHARD"));
    // The new table lies in the folder's database, so it carries the folder's connection and not
    // that of the source.
    EXPECT_EQ(copy->GetConnection(), &system_);
    // The held name goes in quotes, which is right for both TREE_SHAPE and Tree Rows just because
    // it is held exactly as the engine stores it.
    const std::string count = s_db->Query(std::string("SELECT to_char(COUNT(*)) FROM orchard.\"") +
                                          c.heldName + "\"");
    EXPECT_EQ(count, c.option == 1 ? treeCount : "0");
    DeleteAll(pasted);
  }
}

TEST_F(FoldersTest, APasteThatCannotBeCopiedListsNothing) {
  CKytOFTable folder("Table", &system_);
  // Queues a dialog that gives the table name and presses OK. The name is captured by value,
  // because the inner function runs after this one has returned.
  auto answer = [this](const char* table) {
    ui_.QueueDialog([table](classlib::DialogDriver& d) {
      auto& dialog = d.As<CKytPasteTableData>();
      dialog.m_strOwner = "ORCHARD";
      dialog.m_strTable = table;
      d.Dialog().OnButton(IDOK);  // the data classes have no controls
    });
  };
  // From another database: refused with a message, nothing runs.
  CKytOSessL elsewhere;
  Bind(elsewhere, "ORCHARD", kyt_test::kSamplePassword);
  // The record stays bound to its session; a different database name is enough to make the paste
  // count as one from elsewhere.
  elsewhere.m_strDatabase = s_db->EmptyDirectory();
  CObList pasted;
  pasted.AddTail(new CKytOCTable("TREES", "ORCHARD", &elsewhere));
  answer("OTHER_TREES");
  EXPECT_EQ(folder.AcceptObjects(pasted), 0);
  EXPECT_TRUE(pasted.IsEmpty());
  EXPECT_TRUE(statements_.empty());
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(ui_.CallsOf(UiCall::kMessageBox)[0].type, MB_OK | MB_ICONEXCLAMATION);

  // A source table the database does not hold: the copy fails, nothing is listed.
  pasted.AddTail(new CKytOCTable("NO_SUCH_TABLE", "ORCHARD", &system_));
  answer("GHOST");
  EXPECT_EQ(folder.AcceptObjects(pasted), 0);
  EXPECT_TRUE(pasted.IsEmpty());
  // The earlier refusal ran nothing, so the one statement is this copy, and the last code is the
  // engine's answer to it.
  EXPECT_EQ(statements_.size(), 1u);
  EXPECT_NE(codes_.back(), 0);

  // Cancelled: deleted, nothing runs.
  pasted.AddTail(new CKytOCTable("TREES", "ORCHARD", &system_));
  ui_.QueueDialogResult(IDCANCEL);
  EXPECT_EQ(folder.AcceptObjects(pasted), 0);
  EXPECT_TRUE(pasted.IsEmpty());
  // Still the failed copy alone, as nothing is cleared in between: cancelling added no statement.
  EXPECT_EQ(statements_.size(), 1u);
}

TEST_F(FoldersTest, APastedProjectMemberIsReplacedByAPlainTable) {
  CKytOFTable folder("Table", &system_);
  // The connection is a copy of the record on the heap, and the next line makes the table own it.
  // The project member then takes that ownership over, so listed, which lives on the stack, does
  // not free the record a second time.
  CKytOCTable listed("TREES", "ORCHARD", new CKytOSessL(system_));
  listed.SetConnection(listed.GetConnection(), true);
  auto* member = new CKytOPTable(listed);  // takes over the record
  CObList pasted;
  pasted.AddTail(member);
  ui_.QueueDialog([](classlib::DialogDriver& d) {
    auto& dialog = d.As<CKytPasteTableData>();
    dialog.m_strOwner = "ORCHARD";
    dialog.m_strTable = "MEMBER_COPY";
    d.Dialog().OnButton(IDOK);  // the data classes have no controls
  });
  ASSERT_EQ(folder.AcceptObjects(pasted), 1);
  ASSERT_EQ(pasted.GetCount(), 1);
  CObject* object = pasted.GetHead();
  // Tested on its own, because the dynamic_cast below would also accept an object of a derived
  // class.
  EXPECT_FALSE(object->IsKindOf(CL_RUNTIME_CLASS(CKytOPTable)));
  auto* table = dynamic_cast<CKytOCTable*>(object);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->m_strName, CString("MEMBER_COPY"));
  EXPECT_EQ(table->GetConnection(), &system_);
  // The new table borrows the fixture's record. If it claimed to own it, deleting the table would
  // free a member of the fixture.
  EXPECT_FALSE(table->OwnsConnection());
  DeleteAll(pasted);
}

TEST_F(FoldersTest, FoldersWithoutAPasteRefuseAndDeleteWhatIsDropped) {
  // Two folder classes with the same refusal, held by their base so that one loop serves both.
  std::vector<std::unique_ptr<CKytObj>> folders;
  folders.push_back(std::make_unique<CKytOFOwner>("ORCHARD", &system_));
  folders.push_back(std::make_unique<CKytOFView>("View", &system_));
  for (auto& folder : folders) {
    CObList dropped;
    // Made anew for each folder, since the refusal deletes the object it was given.
    dropped.AddTail(new CKytOCTable("TREES", "ORCHARD", &system_));
    EXPECT_EQ(folder->AcceptObjects(dropped), 0);
    EXPECT_TRUE(dropped.IsEmpty());
  }
  // The refusal is silent: unlike the table folder when given two tables, these show no message,
  // so the result 0 is the one sign of it.
  EXPECT_TRUE(ui_.Calls().empty());
  EXPECT_TRUE(statements_.empty());
}

}  // namespace
