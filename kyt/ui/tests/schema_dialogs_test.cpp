// Create Index, Create View and Create Synonym without windows, run by the folders' New
// commands as a user would fill them, against the real engine with the sample schema: the
// grids are tables without a window and the view's tree is held in memory. Each statement is
// checked byte for byte, then the dictionary for the new object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "headless_grid.h"
#include "kyt_create_index_dlg.h"
#include "kyt_create_synonym_dlg.h"
#include "kyt_create_view_dlg.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_resources.h"
#include "mem_controls.h"

namespace {

using classlib::DialogDriver;
using classlib::UiCall;
using kyt_test::HeadlessGrid;

// Passes on the two notifications that the index grid's numbering depends on and drops any other
// code. A test therefore reaches the dialog's own handlers through Click and DoubleClick just as a
// window's messages would.
class HeadlessIndex : public HeadlessGrid<CKytCreateIndexDlg> {
 protected:
  void OnNotify(unsigned code) override {
    if (code == dtbl::DTBLN_BUTTONDOWN) OnGridButtonDown();
    if (code == dtbl::DTBLN_DBLCLK) OnGridDoubleClick();
  }
};

// Replaces the dialog's tree as well as its grid. OnNotify does nothing, so what the tests find in
// the grid comes from the Add and Remove buttons and from text typed into a cell.
class HeadlessView : public HeadlessGrid<CKytCreateViewDlg> {
 public:
  // The cast is unchecked. It relies on CreateTree below returning a MemTree, so the two have to
  // change together.
  kyt_test::MemTree& MemTree() { return *static_cast<kyt_test::MemTree*>(Tree()); }
  // Selects the item reached through `path` (texts from a root down), as clicks on each would.
  HTREEITEM Choose(const std::vector<const char*>& path) {
    // A null item stands for the level above the roots, so the first text is looked up among the
    // roots. {"Table", "ORCHARD", "TREES", "VARIETY"} goes down four levels; an empty path selects
    // nothing and returns null.
    HTREEITEM hItem = nullptr;
    for (const char* text : path) {
      // The children are asked for after their parent was selected at the end of the previous
      // round. A level that is filled on selection is therefore there by now.
      HTREEITEM child = Tree()->GetChildItem(hItem);
      while (child && Tree()->GetItemText(child) != CString(text)) child = Tree()->GetNextSiblingItem(child);
      // ADD_FAILURE marks the test as failed without stopping it. The caller gets null, and the
      // last item that was found stays selected.
      if (!child) {
        ADD_FAILURE() << "no item " << text;
        return nullptr;
      }
      Tree()->SelectItem(child);
      hItem = child;
    }
    return hItem;
  }

 protected:
  std::unique_ptr<CKytTreeControl> CreateTree() override {
    return std::make_unique<kyt_test::MemTree>();
  }
  uint32_t GridStyle() const override { return kKytGridStyleRowLabels; }
  void OnNotify(unsigned) override {}
};

class SchemaDialogsTest : public kyt_test::DialogsTest {
 protected:
  // A public link back to the same database stands for another database: l in domain d1.
  static void SetUpTestSuite() {
    // Comes first because the link below is created through s_db and points to its directory.
    DialogsTest::SetUpTestSuite();
    KytRegisterResources();
    s_db->RunAsSystem("CREATE PUBLIC DATABASE LINK l.d1 CONNECT TO orchard IDENTIFIED BY " +
                      std::string(kyt_test::kSamplePassword) + " USING '" + s_db->Directory() +
                      "';\n");
  }
  void SetUp() override {
    DialogsTest::SetUp();
    // Callers create the data class and call DoModal on it; the layer then makes the dialog
    // registered for that template. Registering here puts the headless class under unchanged
    // calling code.
    layer_.RegisterDialog(CKytCreateIndexData::kTemplate, [] { return std::make_unique<HeadlessIndex>(); });
    layer_.RegisterDialog(CKytCreateViewData::kTemplate, [] { return std::make_unique<HeadlessView>(); });
  }
  // The statements that are no dictionary reads.
  std::vector<std::string> Changes() const {
    // Statements stay in the order they ran, and refused ones are kept too. rfind from position 0
    // tests just the beginning and minds letter case, so a "select" in small letters would count
    // as a change.
    std::vector<std::string> changes;
    for (const std::string& s : statements_)
      if (s.rfind("SELECT", 0) != 0) changes.push_back(s);
    return changes;
  }
};

constexpr unsigned kExclamation = MB_OK | MB_ICONEXCLAMATION;

// Create Index.

TEST_F(SchemaDialogsTest, IndexColumnsFollowTheOrderOfTheClicks) {
  std::vector<std::string> columns, orders;
  // The script runs inside NewObject further down, so the locals it captures by reference are
  // still alive. Results that need checking after the dialog has gone are copied out into them.
  ui_.QueueDialog([&](DialogDriver& d) {
    auto& dialog = d.As<HeadlessIndex>();
    EXPECT_TRUE(d.Controls().IsVisible(kIdcOwnerList));
    EXPECT_FALSE(d.Controls().IsVisible(kIdcOwnerText));
    d.Type(kIdcIndexName, "i_trees_mix");
    d.Select(kIdcOwnerList, {"ORCHARD"});
    d.Select(kIdcTableList, {"ORCHARD.TREES"});
    for (int row = 0; row < 4; ++row) columns.push_back(dialog.Cell(row, kIndexColumnName));
    EXPECT_EQ(dialog.Cell(0, kIndexColumnOrder), " ");  // unnumbered cells show blank
    // Third, first, second; a numbered cell keeps its number when clicked again.
    dialog.Click(2, kIndexColumnOrder);
    // Row 2 has taken 1 and row 0 now takes 2. The repeated click on row 2 must not use up a
    // number, or row 1 would get 4 instead of 3.
    dialog.Click(0, kIndexColumnOrder);
    dialog.Click(2, kIndexColumnOrder);
    dialog.Click(1, kIndexColumnOrder);
    for (int row = 0; row < 4; ++row) orders.push_back(dialog.Cell(row, kIndexColumnOrder));
    d.Press(IDOK);
  });
  // This folder fixes no owner, which is why the script finds the owner list visible and the owner
  // text hidden. The owner folder in the next test gives the opposite picture.
  CKytOFIndex folder("Index", &system_);
  std::unique_ptr<CKytObj> made(folder.NewObject(0));
  // Fatal, because the object is dereferenced below.
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(columns, (std::vector<std::string>{"TREE_ID", "VARIETY", "PLANTED", "HEIGHT"}));
  EXPECT_EQ(orders, (std::vector<std::string>{"2", "3", "1", " "}));
  // The column list is sorted by number, not by grid row: PLANTED has 1, TREE_ID 2 and VARIETY 3.
  // HEIGHT was not numbered and is left out.
  EXPECT_EQ(Changes(), std::vector<std::string>{
                           "CREATE INDEX ORCHARD.i_trees_mix ON ORCHARD.TREES (PLANTED, TREE_ID, VARIETY)"});
  EXPECT_EQ(codes_.back(), 0);
  // The name goes into the statement unquoted and as typed, so the engine stores it in upper case.
  // The returned object has to carry the stored spelling, not the typed one.
  EXPECT_EQ(made->m_strName, CString("I_TREES_MIX"));
  EXPECT_EQ(static_cast<CKytObjC*>(made.get())->m_strOwner, CString("ORCHARD"));
  EXPECT_EQ(s_db->Query("SELECT column_name FROM all_ind_columns WHERE index_owner = 'ORCHARD' AND "
                        "index_name = 'I_TREES_MIX' ORDER BY column_position"),
            "PLANTED,TREE_ID,VARIETY");
  // The tests of the suite share one database, so an index left behind would still be there for
  // the next test.
  s_db->RunAsSystem("DROP INDEX orchard.i_trees_mix;\n");
}

TEST_F(SchemaDialogsTest, IndexNumbersClearOnDoubleClickAndOnAnotherTable) {
  ui_.QueueDialog([this](DialogDriver& d) {
    auto& dialog = d.As<HeadlessIndex>();
    // A fixed owner shows as text; the table list holds every owner's tables.
    EXPECT_FALSE(d.Controls().IsVisible(kIdcOwnerList));
    EXPECT_EQ(d.Text(kIdcOwnerText), CString("ORCHARD"));
    d.Type(kIdcIndexName, "i_harvests_pick");
    d.Press(IDOK);  // no table chosen: nothing happens
    EXPECT_FALSE(d.Ended());
    EXPECT_TRUE(Changes().empty());

    d.Select(kIdcTableList, {"ORCHARD.TREES"});
    dialog.Click(1, kIndexColumnOrder);
    dialog.Click(0, kIndexColumnOrder);
    dialog.DoubleClick(3, kIndexColumnOrder);  // its first click numbers it, the double click clears all
    EXPECT_EQ(dialog.Cell(0, kIndexColumnOrder), " ");
    EXPECT_EQ(dialog.Cell(1, kIndexColumnOrder), " ");
    EXPECT_EQ(dialog.Cell(3, kIndexColumnOrder), " ");
    // The counter has to go back together with the cells. Left at 3, it would make the next click
    // write 4 where 1 is expected.
    EXPECT_EQ(dialog.m_nOrderCount, 0);
    dialog.Click(1, kIndexColumnOrder);
    EXPECT_EQ(dialog.Cell(1, kIndexColumnOrder), "1");

    // Another table: its columns only, none numbered.
    d.Select(kIdcTableList, {"ORCHARD.HARVESTS"});
    // m_nLastRow is an index, not a count: the four columns of HARVESTS fill rows 0 to 3. Row 4
    // showed a column of TREES before and must be blank now.
    EXPECT_EQ(dialog.m_nLastRow, 3);
    EXPECT_EQ(dialog.Cell(4, kIndexColumnName), "");
    EXPECT_EQ(dialog.Cell(1, kIndexColumnOrder), " ");
    // Numbering starts again for the new table, although row 1 had the number 1 under TREES. Row
    // 3, WEIGHT, takes 1 and row 2, PICKED, takes 2, which gives (WEIGHT, PICKED).
    dialog.Click(3, kIndexColumnOrder);
    dialog.Click(2, kIndexColumnOrder);
    // Below the table's columns a click numbers nothing.
    dialog.Click(5, kIndexColumnOrder);
    EXPECT_EQ(dialog.Cell(5, kIndexColumnOrder), " ");
    d.Press(IDOK);
  });
  CKytOFOwner folder("ORCHARD", &system_);
  std::unique_ptr<CKytObj> made(folder.NewObject(KIND_INDEX));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Changes(), std::vector<std::string>{
                           "CREATE INDEX ORCHARD.i_harvests_pick ON ORCHARD.HARVESTS (WEIGHT, PICKED)"});
  EXPECT_EQ(s_db->Query("SELECT table_name FROM all_indexes WHERE owner = 'ORCHARD' AND index_name "
                        "= 'I_HARVESTS_PICK'"),
            "HARVESTS");
  s_db->RunAsSystem("DROP INDEX orchard.i_harvests_pick;\n");
}

TEST_F(SchemaDialogsTest, IndexRefusesAnEmptyNameAndAnEmptyColumnList) {
  ui_.QueueDialog([this](DialogDriver& d) {
    // The table is chosen first so that the name is the one part the dialog itself complains
    // about.
    d.Select(kIdcTableList, {"ORCHARD.TREES"});
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Name can't be empty."));
    EXPECT_EQ(LastBox().type, kExclamation);
    EXPECT_EQ(d.Controls().GetFocus(), kIdcIndexName);
    // No column numbered: the database refuses the empty list and the dialog stays.
    d.Type(kIdcIndexName, "i_none");
    d.Press(IDOK);
    EXPECT_FALSE(d.Ended());
    // A code other than 0 means that the engine refused the last statement.
    EXPECT_NE(codes_.back(), 0);
    // The refused statement left the dialog open, so Cancel has to end it; NewObject then returns
    // null.
    d.Press(IDCANCEL);
  });
  CKytOFOwner folder("ORCHARD", &system_);
  EXPECT_EQ(folder.NewObject(KIND_INDEX), nullptr);
  // The refused statement is recorded too, with the empty parentheses that show no column was
  // numbered.
  EXPECT_EQ(Changes(), std::vector<std::string>{"CREATE INDEX ORCHARD.i_none ON ORCHARD.TREES ()"});
}

// Create View.

TEST_F(SchemaDialogsTest, ViewOverColumnsOfTwoTablesAndTwoDatabases) {
  // The directory serves as the connect string, so it is also the text of the own database's entry
  // in the list.
  const std::string own = s_db->Directory();
  std::vector<CString> databases;
  ui_.QueueDialog([&](DialogDriver& d) {
    auto& dialog = d.As<HeadlessView>();
    d.Type(kIdcViewName, "tree_mix");
    d.Select(kIdcOwnerList, {"ORCHARD"});
    for (int i = 0; i < d.Controls().GetCount(kIdcDatabaseList); ++i)
      databases.push_back(d.Controls().GetItemText(kIdcDatabaseList, i));
    d.Select(kIdcDatabaseList, {own.c_str()});
    EXPECT_EQ(dialog.MemTree().ChildTexts(nullptr), (std::vector<CString>{"Table", "View"}));
    dialog.Choose({"Table"});
    // Add is enabled for a column, not for the folders above it. The item chosen next lies at the
    // fourth level and is one.
    EXPECT_FALSE(d.Controls().IsEnabled(kIdcViewAdd));
    dialog.Choose({"Table", "ORCHARD", "TREES", "VARIETY"});
    EXPECT_TRUE(d.Controls().IsEnabled(kIdcViewAdd));
    d.Press(kIdcViewAdd);
    d.Press(kIdcViewAdd);  // listed once
    dialog.Choose({"Table", "ORCHARD", "HARVESTS", "WEIGHT"});
    d.Press(kIdcViewAdd);
    // Three presses gave two rows, so the last index is 1: the second press on VARIETY found the
    // same source, column and location already listed.
    EXPECT_EQ(dialog.m_nLastRow, 1);
    // The same column from another database is listed again, and named anew.
    d.Select(kIdcDatabaseList, {"L.D1"});
    dialog.Choose({"Table", "ORCHARD", "TREES", "VARIETY"});
    d.Press(kIdcViewAdd);
    // The location counts in the comparison for duplicates, so ORCHARD.TREES.VARIETY through L.D1
    // gets a row of its own.
    EXPECT_EQ(dialog.m_nLastRow, 2);
    EXPECT_EQ(dialog.Cell(2, kViewSource), "ORCHARD.TREES");
    EXPECT_EQ(dialog.Cell(2, kViewLocation), "L.D1");
    EXPECT_TRUE(dialog.Type(2, kViewNewName, "home_variety"));  // left open when OK is pressed
    EXPECT_FALSE(dialog.Type(2, kViewSource, "ORCHARD.HARVESTS"));
    d.Press(IDOK);
  });
  CKytOFView folder("View", &system_);
  std::unique_ptr<CKytObj> made(folder.NewObject(0));
  ASSERT_NE(made, nullptr);
  // The own database, the public link and ORCHARD's own link.
  EXPECT_EQ(databases, (std::vector<CString>{own.c_str(), "L.D1", "ORCHARD_HOME"}));
  // The names in parentheses are the new names: VARIETY and WEIGHT were left as the columns' own,
  // the third was typed. ORCHARD.TREES stands twice in FROM, since the table here and the one
  // behind the link are two sources. Without the new name the view would have two columns called
  // VARIETY.
  EXPECT_EQ(Changes(),
            std::vector<std::string>{
                "CREATE OR REPLACE VIEW ORCHARD.tree_mix (VARIETY, WEIGHT, home_variety) AS SELECT "
                "ORCHARD.TREES.VARIETY, ORCHARD.HARVESTS.WEIGHT, ORCHARD.TREES.VARIETY@L.D1 "
                "FROM ORCHARD.TREES, ORCHARD.HARVESTS, ORCHARD.TREES@L.D1"});
  EXPECT_EQ(codes_.back(), 0);
  EXPECT_EQ(made->m_strName, CString("TREE_MIX"));
  EXPECT_EQ(s_db->Query("SELECT column_name FROM all_tab_columns WHERE owner = 'ORCHARD' AND "
                        "table_name = 'TREE_MIX' ORDER BY column_id"),
            "VARIETY,WEIGHT,HOME_VARIETY");

  // The same name again replaces the view without a question.
  ui_.QueueDialog([&](DialogDriver& d) {
    auto& dialog = d.As<HeadlessView>();
    d.Type(kIdcViewName, "tree_mix");
    d.Select(kIdcDatabaseList, {own.c_str()});
    dialog.Choose({"Table", "ORCHARD", "TREES", "TREE_ID"});
    d.Press(kIdcViewAdd);
    d.Press(IDOK);
  });
  CKytOFOwner owner("ORCHARD", &system_);
  std::unique_ptr<CKytObj> again(owner.NewObject(KIND_VIEW));
  ASSERT_NE(again, nullptr);
  // Counts the boxes of both dialogs in this test, so the first one has to run without a message
  // as well.
  EXPECT_EQ(ui_.CallsOf(UiCall::kMessageBox).size(), 0u);
  // A single column shows that the new definition took the place of the three-column one.
  EXPECT_EQ(s_db->Query("SELECT column_name FROM all_tab_columns WHERE owner = 'ORCHARD' AND "
                        "table_name = 'TREE_MIX' ORDER BY column_id"),
            "TREE_ID");
  s_db->RunAsSystem("DROP VIEW orchard.tree_mix;\n");
}

TEST_F(SchemaDialogsTest, ViewListsAtMost255ColumnsAndRemoveFreesARow) {
  // 128 columns, reached on the own database and through the link: 256 different rows.
  std::string columns;
  // Gives "c1 NUMBER, c2 NUMBER" and so on up to c128; the first column has no comma before it.
  for (int i = 1; i <= 128; ++i) columns += (i > 1 ? ", c" : "c") + std::to_string(i) + " NUMBER";
  s_db->RunAsSystem("CREATE TABLE orchard.wide (" + columns + ");\n");
  const std::string own = s_db->Directory();
  ui_.QueueDialog([&](DialogDriver& d) {
    auto& dialog = d.As<HeadlessView>();
    d.Type(kIdcViewName, "wide_view");
    // Two databases with 128 columns each make 256 presses of Add for 255 rows. The one turned
    // away is the last, c128 through the link.
    for (const char* database : {own.c_str(), "L.D1"}) {
      d.Select(kIdcDatabaseList, {database});
      HTREEITEM table = dialog.Choose({"Table", "ORCHARD", "WIDE"});
      for (HTREEITEM c = dialog.Tree()->GetChildItem(table); c; c = dialog.Tree()->GetNextSiblingItem(c)) {
        dialog.Tree()->SelectItem(c);
        d.Press(kIdcViewAdd);
      }
    }
    EXPECT_EQ(dialog.m_nLastRow, 254);  // the 256th Add did nothing
    EXPECT_EQ(dialog.Cell(255, kViewColumnName), "");
    // A blank row below the listed ones goes without changing the count.
    dialog.Click(255, kViewColumnName);
    // Remove works on the current row, which the click before it has set.
    d.Press(kIdcViewRemove);
    EXPECT_EQ(dialog.m_nLastRow, 254);
    // A listed row goes, the rows below move up, and the next Add is taken.
    const std::string second = dialog.Cell(1, kViewColumnName);
    dialog.Click(0, kViewColumnName);
    d.Press(kIdcViewRemove);
    EXPECT_EQ(dialog.m_nLastRow, 253);
    EXPECT_EQ(dialog.Cell(0, kViewColumnName), second);
    dialog.Choose({"Table", "ORCHARD", "TREES", "TREE_ID"});
    d.Press(kIdcViewAdd);
    // Back at 254, which is 255 listed rows: the removal made room for exactly one more.
    EXPECT_EQ(dialog.m_nLastRow, 254);
    EXPECT_EQ(dialog.Cell(254, kViewColumnName), "TREE_ID");
    // The table keeps its full number of rows through both removals; m_nLastRow alone tells how
    // many of them are listed.
    EXPECT_EQ(dialog.GridTable().RowCount(), kViewRowCount);
    d.Press(IDCANCEL);
  });
  // No folder is involved here, so the connection and the fixed owner are set by hand before
  // DoModal. In return the dialog's end code can be checked directly.
  std::unique_ptr<CKytCreateViewData> dialog = KytNewDialog<CKytCreateViewData>();
  dialog->m_pConnection = &system_;
  dialog->m_bFixedOwner = 1;
  dialog->m_strOwner = "ORCHARD";
  EXPECT_EQ(dialog->DoModal(), IDCANCEL);
  s_db->RunAsSystem("DROP TABLE orchard.wide;\n");
}

TEST_F(SchemaDialogsTest, ViewRefusesAnEmptyNameAndDoesNothingWithoutColumns) {
  ui_.QueueDialog([this](DialogDriver& d) {
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Name can't be empty."));
    EXPECT_EQ(LastBox().type, kExclamation);
    EXPECT_EQ(d.Controls().GetFocus(), kIdcViewName);
    d.Type(kIdcViewName, "empty_view");
    d.Press(IDOK);
    EXPECT_FALSE(d.Ended());
    d.Press(IDCANCEL);
  });
  CKytOFOwner folder("ORCHARD", &system_);
  EXPECT_EQ(folder.NewObject(KIND_VIEW), nullptr);
  // Unlike Create Index, which sends its empty column list to the engine, this dialog sends
  // nothing when no column is listed.
  EXPECT_TRUE(Changes().empty());
}

// Create Synonym.

TEST_F(SchemaDialogsTest, SynonymsOnTheOwnDatabaseAndPublicOverALink) {
  const std::string own = s_db->Directory();
  struct Case {
    const char* name;
    const char* database;
    bool isPublic;
    std::string statement;
    const char* object;
    const char* owner;
    const char* link;  // all_synonyms.db_link
  };
  // The byte-for-byte comparison includes the two blanks in "CREATE  SYNONYM", where PUBLIC would
  // stand. A public synonym has no owner before its name. The entries borrow the characters of
  // `own`, which must outlive the array.
  const Case cases[] = {
      {"tree_alias", own.c_str(), false, "CREATE  SYNONYM ORCHARD.tree_alias FOR ORCHARD.TREES",
       "TREE_ALIAS", "ORCHARD", ""},
      {"home_trees", "L.D1", true, "CREATE PUBLIC SYNONYM home_trees FOR ORCHARD.TREES@L.D1",
       "HOME_TREES", "PUBLIC", "L.D1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case expects exactly one change, so the statements of the case before have to go.
    statements_.clear();
    ui_.QueueDialog([&c](DialogDriver& d) {
      EXPECT_FALSE(d.Controls().IsVisible(kIdcOwnerText));
      d.Type(kIdcSynonymName, c.name);
      d.Select(kIdcOwnerList, {"ORCHARD"});
      // The database is chosen before the table because choosing a database fills the table list.
      d.Select(kIdcDatabaseList, {c.database});
      d.Select(kIdcTableList, {"ORCHARD.TREES"});
      if (c.isPublic) d.Click(kIdcPublic);
      d.Press(IDOK);
    });
    CKytOFSynonym folder("Synonym", &system_);
    std::unique_ptr<CKytObj> made(folder.NewObject(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Changes(), std::vector<std::string>{c.statement});
    EXPECT_EQ(codes_.back(), 0);
    EXPECT_EQ(made->m_strName, CString(c.object));
    // For the public case the owner is PUBLIC, although ORCHARD was selected in the owner list.
    EXPECT_EQ(static_cast<CKytObjC*>(made.get())->m_strOwner, CString(c.owner));
    // nvl turns the missing link of a local synonym into "-", and the expected text does the same
    // for an empty c.link. The two cases read "ORCHARD.TREES -" and "ORCHARD.TREES L.D1".
    EXPECT_EQ(s_db->Query(std::string("SELECT table_owner || '.' || table_name || ' ' || "
                                      "nvl(db_link, '-') FROM all_synonyms WHERE owner = '") +
                          c.owner + "' AND synonym_name = '" + c.object + "'"),
              std::string("ORCHARD.TREES ") + (*c.link ? c.link : "-"));
  }
  s_db->RunAsSystem(
      "DROP SYNONYM orchard.tree_alias;\nDROP PUBLIC SYNONYM home_trees;\n");
}

TEST_F(SchemaDialogsTest, SynonymOnTheLocalDatabaseWhoseConnectStringIsEmpty) {
  // The local database is named by no connect string: its entry is empty, and choosing it is
  // a choice like any other.
  kyt_test::ScopedEnvironment env;
  // TVX_LOCAL names the sample database, so that the empty connect string set below leads there.
  env.Set("TVX_LOCAL", s_db->Directory());
  CKytOSessL local;
  Bind(local, "SYSTEM", kyt_test::kSystemPassword);
  local.m_strDatabase = "";
  ui_.QueueDialog([](DialogDriver& d) {
    d.Type(kIdcSynonymName, "local_trees");
    // Selecting the empty entry must pass, while selecting nothing is refused with a message in
    // the next test. The dialog therefore has to ask whether an entry is selected, not whether its
    // text is empty.
    d.Select(kIdcDatabaseList, {""});
    d.Select(kIdcTableList, {"ORCHARD.TREES"});
    d.Press(IDOK);
  });
  CKytOFOwner folder("ORCHARD", &local);
  std::unique_ptr<CKytObj> made(folder.NewObject(KIND_SYNONYM));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Changes(), std::vector<std::string>{"CREATE  SYNONYM ORCHARD.local_trees FOR ORCHARD.TREES"});
  EXPECT_EQ(s_db->Query("SELECT table_name FROM all_synonyms WHERE owner = 'ORCHARD' AND "
                        "synonym_name = 'LOCAL_TREES'"),
            "TREES");
  s_db->RunAsSystem("DROP SYNONYM orchard.local_trees;\n");
}

TEST_F(SchemaDialogsTest, SynonymRefusesMissingPartsAndRefillsTheTables) {
  const std::string own = s_db->Directory();
  ui_.QueueDialog([&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kIdcOwnerText), CString("ORCHARD"));
    EXPECT_FALSE(d.Controls().IsVisible(kIdcOwnerList));
    // The parts are checked in a fixed order, name before database. Both are missing here, and the
    // message is about the name.
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Synonym name can't be empty!"));
    // This dialog's box has no exclamation icon, unlike those of Create Index and Create View.
    EXPECT_EQ(LastBox().type, unsigned(MB_OK));
    EXPECT_EQ(d.Controls().GetFocus(), kIdcSynonymName);
    d.Type(kIdcSynonymName, "s");
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Database name can't be empty!"));
    EXPECT_EQ(d.Controls().GetFocus(), kIdcDatabaseList);
    // Another database empties the table list before it is filled again.
    d.Select(kIdcDatabaseList, {own.c_str()});
    EXPECT_EQ(std::to_string(d.Controls().GetCount(kIdcTableList)),
              s_db->Query("SELECT to_char(COUNT(*)) FROM all_tables"));
    d.Select(kIdcDatabaseList, {"L.D1"});
    // A list that was not emptied first would now hold the tables of both databases together, and
    // the count would be too high.
    EXPECT_EQ(std::to_string(d.Controls().GetCount(kIdcTableList)),
              s_db->Query("SELECT to_char(COUNT(*)) FROM all_tables@l.d1"));
    EXPECT_TRUE(Changes().empty());
    d.Press(IDCANCEL);
  });
  CKytOFOwner folder("ORCHARD", &system_);
  EXPECT_EQ(folder.NewObject(KIND_SYNONYM), nullptr);
  // statements_ also keeps the reads that Changes leaves out. The last one went through the link,
  // and Cancel sent nothing after it.
  EXPECT_EQ(statements_.back(), "SELECT owner, table_name FROM all_tables@L.D1");
}

}  // namespace
