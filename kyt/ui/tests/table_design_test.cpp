// The table designer without a display: the dialog runs through the scripted UI seam on a grid
// table without a window, which the test drives as a user's clicks and typing would (the
// notifications in the grid's order), against the real engine with the sample schema. The
// statements are checked byte for byte and the dictionary after each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/scripted_ui.h"
#include "dtbl/dtbl_table.h"
#include "headless_grid.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_table_design_dlg.h"
#include "sample_database.h"

namespace {

using namespace dtbl;

// The designer on a grid table without a window. Moves and edits by message act on the table
// as the window would; what the user does goes through Click, Type and DoubleClick.
class HeadlessDesigner : public kyt_test::HeadlessGrid<CKytTableDesignDlg> {
 public:
  using HeadlessGrid::HeadlessGrid;

 protected:
  uint32_t GridStyle() const override { return kKytGridStyleRowLabels; }
  // The designer gets the four notifications it acts on; the default branch drops the rest.
  void OnNotify(unsigned code) override {
    switch (code) {
      case DTBLN_BUTTONDOWN: OnGridButtonDown(); break;
      case DTBLN_CELLCHANGED: OnGridCellChanged(); break;
      case DTBLN_EDITBEGIN: OnGridEditBegin(); break;
      case DTBLN_DBLCLK: OnGridDoubleClick(); break;
      default: break;
    }
  }
};

using Script = std::function<void(HeadlessDesigner&)>;

// Each test goes through Run, which opens the designer, lets a script edit the grid and presses
// OK. The observer collects what was sent, and Columns and Constraints then read the dictionary to
// show what the engine made of it.
class TableDesignTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KytRegisterResources();
    s_db = new kyt_test::SampleDatabase;
  }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }
  void SetUp() override {
    record_.m_strUser = "SYSTEM";
    record_.m_strPassword = kyt_test::kSystemPassword;
    record_.m_strDatabase = s_db->Directory();
    // The observer is a global setting and captures this fixture, so TearDown has to remove it. A
    // statement that ended with a code other than 0 gets " -> failed" appended, so comparing the
    // texts checks the outcome too.
    KytSetStatementObserver([this](const CKytOSess&, const char* text, int code) {
      std::string statement = text;
      if (statement.rfind("SELECT", 0) == 0) return;  // the dictionary reads
      statements_.push_back(statement + (code ? " -> failed" : ""));
    });
  }
  void TearDown() override { KytSetStatementObserver(nullptr); }

  // Runs the designer on ORCHARD's table `table` (create mode when bCreate): `script` acts on
  // the grid, then OK is pressed; when the dialog stays open, `afterFailure` looks at it and
  // Cancel ends it. The dialog's end code.
  int Run(bool bCreate, const char* table, const Script& script,
          const Script& afterFailure = nullptr) {
    HeadlessDesigner dialog(bCreate ? 1 : 0);
    dialog.m_pConnection = &record_;
    dialog.m_bFixedOwner = 1;
    dialog.m_strOwner = "ORCHARD";
    // In design mode the table is named before the dialog opens. In create mode the name is typed
    // into the dialog, as the script below does.
    if (!bCreate) dialog.m_strTable = table;
    ui_.QueueDialog([&](classlib::DialogDriver& d) {
      if (bCreate) d.Type(kIdcDesignTableName, table);
      script(dialog);
      d.Press(IDOK);
      // Cancel is pressed only if OK left the dialog open. Run's result therefore tells a
      // carried-out design, IDOK, from a refused one, IDCANCEL.
      if (!d.Ended()) {
        if (afterFailure) afterFailure(dialog);
        d.Press(IDCANCEL);
      }
    });
    return dialog.DoModal();
  }
  // Types one new column into `row`: its name (which fills the defaults once the user moves
  // on), then each given cell.
  static void NewColumn(HeadlessDesigner& d, int row, const char* name,
                        std::vector<std::pair<int, std::string>> cells = {}) {
    // ASSERT leaves just this helper, not the test that called it; the test goes on with the row
    // half filled.
    ASSERT_TRUE(d.Type(row, kDesignName, name));
    for (const auto& [col, text] : cells) ASSERT_TRUE(d.Type(row, col, text)) << col;
    // Leaves the cell typed last, so that its change is taken over. For a row with nothing but a
    // name, this is the step that brings in VARCHAR2 and 10.
    d.Click(row, kDesignDefault);
  }
  // One entry per column, separated by commas: name, type, precision, scale, nullable and default,
  // with "-" for null. "A NUMBER 8 2 Y -" is NUMBER(8,2), nullable, without a default. The length
  // of a VARCHAR2 is not included. The table name must be in upper case, as the dictionary stores
  // it.
  std::string Columns(const char* table) {
    return s_db->Query(
        "SELECT column_name || ' ' || data_type || ' ' || nvl(to_char(data_precision), '-') || ' ' "
        "|| nvl(to_char(data_scale), '-') || ' ' || nullable || ' ' || nvl(data_default, '-') "
        "FROM all_tab_columns WHERE owner = 'ORCHARD' AND table_name = '" +
        std::string(table) + "' ORDER BY column_id");
  }
  // NOT NULL constraints are listed as well, with type C like checks. P is a primary key, U a
  // unique and R a foreign key; a table without constraints gives an empty text.
  std::string Constraints(const char* table) {
    return s_db->Query(
        "SELECT constraint_name || ' ' || constraint_type FROM all_constraints WHERE owner = "
        "'ORCHARD' AND table_name = '" +
        std::string(table) + "' ORDER BY constraint_name");
  }

  static kyt_test::SampleDatabase* s_db;
  CKytOSessL record_;
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  std::vector<std::string> statements_;
};

kyt_test::SampleDatabase* TableDesignTest::s_db = nullptr;

// Create mode.

TEST_F(TableDesignTest, CreateComposesOneStatementThatTheEngineCarriesOut) {
  struct Case {
    const char* table;
    Script script;
    const char* statement;
    const char* columns;
    const char* constraints;
  };
  // The order matters: TALLIES refers to ORCHARD.T(ID), so T and its primary key must exist by
  // then. The cases share one database, so each needs its own table name.
  const Case cases[] = {
      {"CRATES", [](HeadlessDesigner& d) { NewColumn(d, 0, "NAME"); },
       "CREATE TABLE ORCHARD.CRATES  (NAME VARCHAR2(10))", "NAME VARCHAR2 - - Y -", ""},
      {"BINS",
       [](HeadlessDesigner& d) {
         // Three forms of a type: size 8 with scale 2 gives NUMBER(8,2), size 0 gives a plain
         // NUMBER, and a DATE is written without a length.
         NewColumn(d, 0, "A", {{kDesignType, "NUMBER"}, {kDesignSize, "8"}, {kDesignScale, "2"}});
         NewColumn(d, 1, "B", {{kDesignType, "NUMBER"}, {kDesignSize, "0"}});
         NewColumn(d, 2, "C", {{kDesignType, "DATE"}});
       },
       "CREATE TABLE ORCHARD.BINS  (A NUMBER(8,2), B NUMBER, C DATE)",
       "A NUMBER 8 2 Y -,B NUMBER - - Y -,C DATE - - Y -", ""},
      {"SAPLINGS",
       [](HeadlessDesigner& d) { NewColumn(d, 0, "NAME", {{kDesignUnique, "1"}}); },
       "CREATE TABLE ORCHARD.SAPLINGS  (NAME VARCHAR2(10) CONSTRAINT uk_SAPLINGSNAME UNIQUE)",
       "NAME VARCHAR2 - - Y -", "UK_SAPLINGSNAME U"},
      {"T",
       [](HeadlessDesigner& d) {
         // With no scale typed, size 10 becomes NUMBER(10,0). A constraint's name is a prefix, the
         // table and the column run together: nn_ + T + ID gives nn_TID.
         NewColumn(d, 0, "ID",
                   {{kDesignType, "NUMBER"}, {kDesignSize, "10"}, {kDesignNullable, "0"}});
         // The default is typed without quotes. The statement adds them for a VARCHAR2, giving
         // 'x', whereas the 0 of the NUMBER column in TALLIES stays bare.
         NewColumn(d, 1, "NAME", {{kDesignDefault, "x"}});
         // The key does not go with its column but to the end of the list, as a constraint of the
         // table.
         d.Click(0, kDesignKey);
       },
       "CREATE TABLE ORCHARD.T  (ID NUMBER(10,0) CONSTRAINT nn_TID NOT NULL, NAME VARCHAR2(10) "
       "DEFAULT 'x', CONSTRAINT pk_T PRIMARY KEY (ID))",
       "ID NUMBER 10 0 N -,NAME VARCHAR2 - - Y 'x'", "NN_TID C,PK_T P"},
      {"TALLIES",
       [](HeadlessDesigner& d) {
         NewColumn(d, 0, "QTY",
                   {{kDesignType, "NUMBER"}, {kDesignSize, "4"}, {kDesignDefault, "0"},
                    {kDesignCheck, "QTY >= 0"}});
         // The cell holds everything that follows REFERENCES, so the delete rule is typed together
         // with the table and its column.
         NewColumn(d, 1, "T_ID",
                   {{kDesignType, "NUMBER"}, {kDesignSize, "10"},
                    {kDesignForeignKey, "ORCHARD.T(ID) ON DELETE CASCADE"}});
       },
       "CREATE TABLE ORCHARD.TALLIES  (QTY NUMBER(4,0) DEFAULT 0 CONSTRAINT ck_TALLIESQTY CHECK (QTY "
       ">= 0), T_ID NUMBER(10,0) CONSTRAINT fk_TALLIEST_ID REFERENCES ORCHARD.T(ID) ON DELETE "
       "CASCADE)",
       "QTY NUMBER 4 0 Y 0,T_ID NUMBER 10 0 Y -", "CK_TALLIESQTY C,FK_TALLIEST_ID R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    statements_.clear();
    EXPECT_EQ(Run(true, c.table, c.script), IDOK);
    // One exact entry also proves that nothing else was sent and that the engine accepted the
    // statement.
    EXPECT_EQ(statements_, std::vector<std::string>{c.statement});
    EXPECT_EQ(Columns(c.table), c.columns);
    EXPECT_EQ(Constraints(c.table), c.constraints);
  }
}

TEST_F(TableDesignTest, ANamedRowGetsItsDefaultsAndCellsOpenOnlyInOrder) {
  // Run presses OK after the script, but its result is left aside: what counts here is the grid's
  // behaviour, not the table.
  Run(true, "UNUSED", [](HeadlessDesigner& d) {
    // Only the first free row's name cell opens.
    EXPECT_FALSE(d.Type(0, kDesignType, "DATE"));
    // Row 1 stays shut while row 0 has no name. The same call succeeds at the end, once row 0 is
    // named.
    EXPECT_FALSE(d.Type(1, kDesignName, "B"));
    ASSERT_TRUE(d.Type(0, kDesignName, "A"));
    EXPECT_EQ(d.Cell(0, kDesignType), "");
    // Typing the name alone leaves the type empty. The defaults come when the user moves to
    // another cell, which this click does.
    d.Click(0, kDesignSize);
    EXPECT_EQ(d.Cell(0, kDesignType), "VARCHAR2");
    EXPECT_EQ(d.Cell(0, kDesignSize), "10");
    EXPECT_EQ(d.Cell(0, kDesignNullable), "1");
    EXPECT_EQ(d.Cell(0, kDesignUnique), "0");
    // The type cell of a row beyond the named ones sends the user to the last named row's.
    d.Click(5, kDesignType);
    // Row 0 is the one named row, so the click at row 5 ends there, in the column that was
    // clicked.
    EXPECT_EQ(d.GridTable().CurrentRow(), 0);
    EXPECT_EQ(d.GridTable().CurrentCol(), int(kDesignType));
    EXPECT_TRUE(d.Type(1, kDesignName, "B"));
  });
}

TEST_F(TableDesignTest, KeyClicksNumberInClickOrderAndADoubleClickClearsThem) {
  Run(true, "UNUSED", [](HeadlessDesigner& d) {
    NewColumn(d, 0, "A");
    NewColumn(d, 1, "B");
    NewColumn(d, 2, "C");
    // Row 2 takes 1, row 0 takes 2 and row 1 takes 3. The cells are joined below in that same
    // order, which is why the text reads "123".
    for (int row : {2, 0, 1}) d.Click(row, kDesignKey);
    d.Click(0, kDesignKey);  // numbered already: stays
    EXPECT_EQ(d.Cell(2, kDesignKey) + d.Cell(0, kDesignKey) + d.Cell(1, kDesignKey), "123");
    // The double click hits one row but clears the numbers of all three. A cell without a number
    // holds "0" in this grid, not the blank of the index dialog.
    d.DoubleClick(1, kDesignKey);
    EXPECT_EQ(d.Cell(0, kDesignKey) + d.Cell(1, kDesignKey) + d.Cell(2, kDesignKey), "000");
    // Numbering starts at 1 again, so the count was cleared with the cells.
    d.Click(1, kDesignKey);
    EXPECT_EQ(d.Cell(1, kDesignKey), "1");
  });
}

TEST_F(TableDesignTest, CreateWithoutANamedRowIsRefusedAndTheDialogStaysOpen) {
  EXPECT_EQ(Run(true, "EMPTY_ONE", [](HeadlessDesigner&) {}), IDCANCEL);
  // The dialog does not check for columns itself. It sends the statement without a column list,
  // and the refusal comes from the engine.
  EXPECT_EQ(statements_, std::vector<std::string>{"CREATE TABLE ORCHARD.EMPTY_ONE  -> failed"});
  EXPECT_FALSE(ui_.Calls().empty());
}

// Design mode: reading.

TEST_F(TableDesignTest, DesignModeShowsColumnsAndConstraintsAsStored) {
  // VARIETIES has to come first because ROWS_READ refers to it twice. The second reference names
  // two columns, so it needs the unique constraint on (id, code) besides the primary key.
  s_db->RunAsSystem(
      "CREATE TABLE orchard.varieties (id NUMBER(6) PRIMARY KEY, code CHAR(2),"
      " CONSTRAINT var_uk UNIQUE (id, code));\n"
      "CREATE TABLE orchard.rows_read (id NUMBER(6) CONSTRAINT rr_nn NOT NULL,"
      " a VARCHAR2(10) DEFAULT 'N', b VARCHAR2(10) DEFAULT 'it''s', n NUMBER(5,2) DEFAULT 0,"
      " v NUMBER(6) CONSTRAINT rr_fk REFERENCES orchard.varieties(id) ON DELETE CASCADE,"
      " w NUMBER(6), c CHAR(2), q NUMBER CONSTRAINT rr_ck CHECK (q IS NOT NULL OR q > 0),"
      " CONSTRAINT rr_uk UNIQUE (a, b), CONSTRAINT rr_fk2 FOREIGN KEY (w, c)"
      " REFERENCES orchard.varieties(id, code));\n");
  Run(false, "ROWS_READ", [](HeadlessDesigner& d) {
    // The cells show defaults without their quotes, so 'it''s' reads it's. A constraint over two
    // columns does not show in the cells of A, B, W and C. The check on Q contains IS NOT NULL but
    // must not be taken for a NOT NULL constraint: Q stays nullable and keeps the whole text.
    const char* expected[][10] = {
        {"ID", "NUMBER", "6", "0", "", "0", "0", "0", "", ""},
        {"A", "VARCHAR2", "10", "0", "N", "1", "0", "0", "", ""},
        {"B", "VARCHAR2", "10", "0", "it's", "1", "0", "0", "", ""},
        {"N", "NUMBER", "5", "2", "0", "1", "0", "0", "", ""},
        {"V", "NUMBER", "6", "0", "", "1", "0", "0", "ORCHARD.VARIETIES(ID) ON DELETE CASCADE", ""},
        {"W", "NUMBER", "6", "0", "", "1", "0", "0", "", ""},
        {"C", "CHAR", "2", "0", "", "1", "0", "0", "", ""},
        {"Q", "NUMBER", "0", "0", "", "1", "0", "0", "", "q IS NOT NULL OR q > 0"},
    };
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < kDesignColumnCount; ++col)
        EXPECT_EQ(d.Cell(row, col), expected[row][col]) << row << "," << col;
    EXPECT_EQ(d.Cell(8, kDesignName), "");
    // An index, so 7 stands for eight stored columns. Row 8 is the first that could take a new
    // one.
    EXPECT_EQ(d.m_nLastExisting, 7);
    // The two-column unique is remembered by name on both columns.
    EXPECT_EQ(std::string(d.ColumnAt(1)->m_strUniqueName), "RR_UK");
    EXPECT_EQ(std::string(d.ColumnAt(2)->m_strUniqueName), "RR_UK");
    EXPECT_EQ(std::string(d.ColumnAt(0)->m_strNotNullName), "RR_NN");
    // W is the first column of the two-column foreign key. Its cell is blank, so the name is what
    // shows that the constraint was read.
    EXPECT_EQ(std::string(d.ColumnAt(5)->m_strForeignKeyName), "RR_FK2");
    // Existing columns keep their names.
    EXPECT_FALSE(d.Type(0, kDesignName, "X"));
    // An existing column can still be changed, just not renamed.
    EXPECT_TRUE(d.Type(0, kDesignDefault, "1"));
  });
}

// Design mode: statements.

TEST_F(TableDesignTest, DesignChangesRunAsAlterStatementsInTheirOrder) {
  struct Case {
    const char* table;
    const char* create;
    Script script;
    std::vector<std::string> statements;
    const char* columns;
    const char* constraints;
  };
  // A changed constraint is not modified in place. The check is dropped under its stored name
  // CHK_Q and then added under the composed name ck_CHECKEDQ. The drop has to run first, or the
  // old condition would stay in force beside the new one.
  const Case cases[] = {
      {"EMPLOYEES", "CREATE TABLE orchard.employees (name VARCHAR2(10))",
       [](HeadlessDesigner& d) { d.Type(0, kDesignUnique, "1"); },
       {"ALTER TABLE ORCHARD.EMPLOYEES ADD CONSTRAINT uk_EMPLOYEESNAME UNIQUE(NAME)"},
       "NAME VARCHAR2 - - Y -", "UK_EMPLOYEESNAME U"},
      {"TWO_NEW", "CREATE TABLE orchard.two_new (id NUMBER(6))",
       [](HeadlessDesigner& d) {
         // Row 0 holds the existing ID, so new columns start at row 1. Both go into one ADD, not
         // one statement each.
         NewColumn(d, 1, "A");
         NewColumn(d, 2, "B", {{kDesignType, "NUMBER"}, {kDesignSize, "3"}, {kDesignNullable, "0"}});
       },
       {"ALTER TABLE ORCHARD.TWO_NEW ADD (A VARCHAR2(10), B NUMBER(3,0) CONSTRAINT nn_TWO_NEWB NOT "
        "NULL)"},
       "ID NUMBER 6 0 Y -,A VARCHAR2 - - Y -,B NUMBER 3 0 N -", "NN_TWO_NEWB C"},
      {"KEYED", "CREATE TABLE orchard.keyed (id NUMBER(6) CONSTRAINT keyed_pk PRIMARY KEY)",
       [](HeadlessDesigner& d) { d.DoubleClick(0, kDesignKey); },
       {"ALTER TABLE ORCHARD.KEYED DROP PRIMARY KEY CASCADE"}, "ID NUMBER 6 0 Y -", ""},
      {"UNKEYED", "CREATE TABLE orchard.unkeyed (id NUMBER(6), b NUMBER(6))",
       [](HeadlessDesigner& d) {
         // The key lists B before ID because B was clicked first. Afterwards both columns read N
         // in the dictionary without a NOT NULL constraint of their own; the primary key alone
         // does that.
         d.Click(1, kDesignKey);
         d.Click(0, kDesignKey);
       },
       {"ALTER TABLE ORCHARD.UNKEYED ADD CONSTRAINT pk_UNKEYED PRIMARY KEY (B, ID)"},
       "ID NUMBER 6 0 N -,B NUMBER 6 0 N -", "PK_UNKEYED P"},
      {"NULLABLE", "CREATE TABLE orchard.nullable (id NUMBER(6) CONSTRAINT nul_nn NOT NULL)",
       [](HeadlessDesigner& d) { d.Type(0, kDesignNullable, "1"); },
       {"ALTER TABLE ORCHARD.NULLABLE DROP CONSTRAINT NUL_NN CASCADE"}, "ID NUMBER 6 0 Y -", ""},
      {"RESIZED", "CREATE TABLE orchard.resized (name VARCHAR2(10), n NUMBER(6))",
       [](HeadlessDesigner& d) {
         // Size and default of one column are joined in a single MODIFY, while the second column
         // gets its own. Columns does not show the length of a VARCHAR2, so the new 20 is proved
         // by the statement's text.
         d.Type(0, kDesignSize, "20");
         d.Type(0, kDesignDefault, "x");
         d.Type(1, kDesignNullable, "0");
       },
       {"ALTER TABLE ORCHARD.RESIZED MODIFY NAME VARCHAR2(20) DEFAULT 'x'",
        "ALTER TABLE ORCHARD.RESIZED MODIFY N CONSTRAINT nn_RESIZEDN NOT NULL"},
       "NAME VARCHAR2 - - Y 'x',N NUMBER 6 0 N -", "NN_RESIZEDN C"},
      // Letter case is a change of value; an emptied default is set to NULL.
      {"DEFAULTS",
       "CREATE TABLE orchard.defaults (a VARCHAR2(5) DEFAULT 'y', b NUMBER(3) DEFAULT 7)",
       [](HeadlessDesigner& d) {
         d.Type(0, kDesignDefault, "Y");
         // An emptied default is not the same as none: the dictionary then holds the text NULL,
         // and Columns shows that instead of "-".
         d.Type(1, kDesignDefault, "");
       },
       {"ALTER TABLE ORCHARD.DEFAULTS MODIFY A DEFAULT 'Y'",
        "ALTER TABLE ORCHARD.DEFAULTS MODIFY B DEFAULT NULL"},
       "A VARCHAR2 - - Y 'Y',B NUMBER 3 0 Y NULL", ""},
      {"CHECKED", "CREATE TABLE orchard.checked (q NUMBER(4) CONSTRAINT chk_q CHECK (q > 0))",
       [](HeadlessDesigner& d) { d.Type(0, kDesignCheck, "q > 1"); },
       {"ALTER TABLE ORCHARD.CHECKED DROP CONSTRAINT CHK_Q CASCADE",
        "ALTER TABLE ORCHARD.CHECKED ADD CONSTRAINT ck_CHECKEDQ CHECK (q > 1)"},
       "Q NUMBER 4 0 Y -", "CK_CHECKEDQ C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    s_db->RunAsSystem(std::string(c.create) + ";\n");
    // Drops what earlier cases recorded, so that the list holds just what this case's designer
    // sends.
    statements_.clear();
    EXPECT_EQ(Run(false, c.table, c.script), IDOK);
    EXPECT_EQ(statements_, c.statements);
    EXPECT_EQ(Columns(c.table), c.columns);
    EXPECT_EQ(Constraints(c.table), c.constraints);
  }
}

TEST_F(TableDesignTest, AForeignKeyAddedInDesignModeCascades) {
  s_db->RunAsSystem(
      "CREATE TABLE orchard.parents (id NUMBER(6) PRIMARY KEY);\n"
      "CREATE TABLE orchard.children (pid NUMBER(6));\n"
      "INSERT INTO orchard.parents VALUES (1);\n"
      "INSERT INTO orchard.children VALUES (1);\n");
  EXPECT_EQ(Run(false, "CHILDREN",
                [](HeadlessDesigner& d) {
                  // The cell text is put unchanged after REFERENCES. The column in parentheses
                  // before it, PID, comes from the grid row.
                  d.Type(0, kDesignForeignKey, "ORCHARD.PARENTS(ID) ON DELETE CASCADE");
                }),
            IDOK);
  EXPECT_EQ(statements_, std::vector<std::string>{
                             "ALTER TABLE ORCHARD.CHILDREN ADD CONSTRAINT fk_CHILDRENPID FOREIGN "
                             "KEY (PID) REFERENCES ORCHARD.PARENTS(ID) ON DELETE CASCADE"});
  // The one parent row goes, and the child row that refers to it has to go with it. The count of 0
  // shows that the delete rule reached the engine and not just the statement's text.
  s_db->RunAsSystem("DELETE FROM orchard.parents;\n");
  EXPECT_EQ(s_db->Query("SELECT COUNT(*) FROM orchard.children"), "0");
}

TEST_F(TableDesignTest, AFailingAlterShowsTheErrorAndPutsTheCellWhereItCameFrom) {
  // One table serves both halves. The null in ID makes the first change fail, and HOLES_NN on NOTE
  // is there for the second.
  s_db->RunAsSystem(
      "CREATE TABLE orchard.holes (id NUMBER(6), note VARCHAR2(10) CONSTRAINT holes_nn NOT "
      "NULL);\n"
      "INSERT INTO orchard.holes (id, note) VALUES (NULL, 'a');\n");
  // Rows hold nulls: the column cannot be made NOT NULL; the cell goes to its name.
  EXPECT_EQ(Run(false, "HOLES", [](HeadlessDesigner& d) { d.Type(0, kDesignNullable, "0"); },
                [](HeadlessDesigner& d) {
                  EXPECT_EQ(d.GridTable().CurrentRow(), 0);
                  // The edit was made in the nullable cell, yet a failed MODIFY leads to the name.
                  // The failed drop in the second half goes to the nullable cell itself.
                  EXPECT_EQ(d.GridTable().CurrentCol(), int(kDesignName));
                }),
            IDCANCEL);
  EXPECT_EQ(statements_, std::vector<std::string>{
                             "ALTER TABLE ORCHARD.HOLES MODIFY ID CONSTRAINT nn_HOLESID NOT NULL "
                             "-> failed"});
  EXPECT_FALSE(ui_.Calls().empty());

  // The NOT NULL constraint vanished behind the dialog's back: its drop fails on its cell.
  statements_.clear();
  EXPECT_EQ(Run(false, "HOLES",
                [](HeadlessDesigner& d) {
                  // Runs while the dialog is open, after it has read the table. The dialog still
                  // knows the name HOLES_NN and sends a drop for a constraint that is gone.
                  s_db->RunAsSystem("ALTER TABLE orchard.holes DROP CONSTRAINT holes_nn;\n");
                  d.Type(1, kDesignNullable, "1");
                },
                [](HeadlessDesigner& d) {
                  EXPECT_EQ(d.GridTable().CurrentRow(), 1);
                  EXPECT_EQ(d.GridTable().CurrentCol(), int(kDesignNullable));
                }),
            IDCANCEL);
  EXPECT_EQ(statements_, std::vector<std::string>{
                             "ALTER TABLE ORCHARD.HOLES DROP CONSTRAINT HOLES_NN CASCADE -> "
                             "failed"});
}

TEST_F(TableDesignTest, AGivenNameOverTheLimitIsRefusedByTheEngine) {
  // The table's name has 26 characters. The constraint's name adds "uk_" and "PICKED", which makes
  // 3 + 26 + 6 = 35. The dialog neither shortens nor refuses it, so the statement reaches the
  // engine in full.
  const char* table = "HARVESTS_BY_SEASON_AND_ROW";
  EXPECT_EQ(Run(true, table,
                [](HeadlessDesigner& d) { NewColumn(d, 0, "PICKED", {{kDesignUnique, "1"}}); }),
            IDCANCEL);
  EXPECT_EQ(statements_, std::vector<std::string>{
                             "CREATE TABLE ORCHARD.HARVESTS_BY_SEASON_AND_ROW  (PICKED "
                             "VARCHAR2(10) CONSTRAINT uk_HARVESTS_BY_SEASON_AND_ROWPICKED UNIQUE) "
                             "-> failed"});
  // No columns in the dictionary means that the refused statement left no table behind.
  EXPECT_EQ(Columns(table), "");
}

}  // namespace
