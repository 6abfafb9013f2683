// The data-browsing window's reading without a display, against the real engine with the sample
// schema: the row guard at 1,000 and 1,001 rows with its message, the statements in their
// order with the names in their name form, and the columns' cell types, sizes and widths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/scripted_ui.h"
#include "kyt_frm_g.h"
#include "kyt_objc.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "sample_database.h"

namespace {

using namespace dtbl;

class DataWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KytRegisterResources();
    s_db = new kyt_test::SampleDatabase;
    // DIGITS 0 to 9; ROWS_1000 and ROWS_1001 from them; a quoted lower-case name.
    std::string script =
        "CREATE TABLE orchard.digits (d NUMBER(1));\n"
        "CREATE TABLE orchard.rows_1000 (n NUMBER(6));\n"
        "CREATE TABLE orchard.rows_1001 (n NUMBER(6));\n"
        "CREATE TABLE orchard.\"pickings\" (n NUMBER(6));\n";
    for (int d = 0; d < 10; ++d)
      script += "INSERT INTO orchard.digits VALUES (" + std::to_string(d) + ");\n";
    script +=
        "INSERT INTO orchard.rows_1000 SELECT a.d * 100 + b.d * 10 + c.d FROM orchard.digits a, "
        "orchard.digits b, orchard.digits c;\n"
        "INSERT INTO orchard.rows_1001 SELECT n FROM orchard.rows_1000;\n"
        "INSERT INTO orchard.rows_1001 VALUES (1000);\n"
        "INSERT INTO orchard.\"pickings\" VALUES (1);\n";
    s_db->RunAsSystem(script);
  }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }
  void SetUp() override {
    record_.m_strUser = "SYSTEM";
    record_.m_strPassword = kyt_test::kSystemPassword;
    record_.m_strDatabase = s_db->Directory();
    KytSetStatementObserver([this](const CKytOSess&, const char* text, int code) {
      statements_.push_back(std::string(text) + (code ? " -> failed" : ""));
    });
  }
  void TearDown() override { KytSetStatementObserver(nullptr); }

  // Reads the rows of table `name` of ORCHARD for a window (without a grid window).
  int Fill(const char* name) {
    CKytOCTable table(name, "ORCHARD", &record_);
    CKytFrmG frame;
    frame.m_pConnection = table.GetConnection();
    frame.m_strOwner = table.m_strOwner;
    frame.m_strName = table.m_strName;
    return frame.ReadRows();
  }

  static kyt_test::SampleDatabase* s_db;
  CKytOSessL record_;
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  std::vector<std::string> statements_;
};

kyt_test::SampleDatabase* DataWindowTest::s_db = nullptr;

TEST_F(DataWindowTest, ATableOfExactlyAThousandRowsIsShown) {
  EXPECT_EQ(Fill("ROWS_1000"), 0);
  EXPECT_TRUE(ui_.CallsOf(classlib::UiCall::kMessageBox).empty());
  ASSERT_EQ(statements_.size(), 3u);
  EXPECT_EQ(statements_[0], "SELECT COUNT(*) FROM ORCHARD.ROWS_1000");
  EXPECT_NE(statements_[1].find(
                "FROM all_tab_columns where owner = 'ORCHARD' and table_name = 'ROWS_1000'"),
            std::string::npos);
  EXPECT_EQ(statements_[2], "select * from ORCHARD.ROWS_1000");
}

TEST_F(DataWindowTest, OneRowMoreIsRefusedWithTheMessageAndNothingMoreRuns) {
  EXPECT_EQ(Fill("ROWS_1001"), -1);
  auto boxes = ui_.CallsOf(classlib::UiCall::kMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "This Beta release only support query up to 1000 rows.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(statements_, (std::vector<std::string>{"SELECT COUNT(*) FROM ORCHARD.ROWS_1001"}));
}

TEST_F(DataWindowTest, NamesThatAreNotUpperCaseSimpleNamesEnterQuoted) {
  EXPECT_EQ(Fill("pickings"), 0);
  ASSERT_FALSE(statements_.empty());
  EXPECT_EQ(statements_.front(), "SELECT COUNT(*) FROM ORCHARD.\"pickings\"");
  EXPECT_EQ(statements_.back(), "select * from ORCHARD.\"pickings\"");
}

TEST_F(DataWindowTest, AMissingTableFailsTheWindowAfterTheErrorIsShown) {
  EXPECT_EQ(Fill("NO_SUCH_TREES"), -1);
  ASSERT_EQ(statements_.size(), 1u);
  EXPECT_NE(statements_[0].find("failed"), std::string::npos);
  EXPECT_FALSE(ui_.CallsOf(classlib::UiCall::kDialog).empty() &&
               ui_.CallsOf(classlib::UiCall::kMessageBox).empty());
}

TEST(DataWindowColumns, TypesSizesAndWidthsFollowTheDataTypeAndTheName) {
  struct Case {
    const char* name;
    bool typed;
    const char* type;
    int length, precision, scale;
    uint16_t cellType;
    int size;
  };
  const Case cases[] = {
      {"TREE_ID", true, "NUMBER", 22, 6, 0, DTT_INT4, 10},            // 10 characters wide
      {"N", true, "number", 22, 9, 0, DTT_INT4, 10},                  // letter case ignored
      {"HARVEST_WEIGHT_KG", true, "NUMBER", 22, 6, 0, DTT_INT4, 18},  // the name is longer
      {"HEIGHT", true, "NUMBER", 22, 5, 2, DTT_ZSTRING, 10},          // a scale: shown as text
      {"YIELD", true, "NUMBER", 22, 0, 0, DTT_ZSTRING, 10},           // no precision: likewise
      {"VARIETY", true, "VARCHAR2", 30, 0, 0, DTT_ZSTRING, 31},
      {"GRADE", true, "CHAR", 1, 0, 0, DTT_ZSTRING, 6},     // the name's length + 1
      {"PLANTED", true, "DATE", 7, 0, 0, DTT_ZSTRING, 10},  // "DD-MON-YY" and its NUL
      {"TAG", true, "RAW", 8, 0, 0, DTT_ZSTRING, 17},       // two hex digits a byte
      {"LOCATOR", true, "ROWID", 10, 0, 0, DTT_ZSTRING, 19},
      {"NOTES", true, "LONG", 0, 0, 0, DTT_ZSTRING, kMaxCellSize},
      {"X", true, "VARCHAR2", 4000, 0, 0, DTT_ZSTRING, kMaxCellSize},  // no cell is larger
      {"EXPR", false, "", 0, 0, 0, 0, 0},                              // null type: heading only
  };
  for (const Case& c : cases) {
    KytBrowseColumn column =
        KytBrowseColumnFor(c.name, c.typed, c.type, c.length, c.precision, c.scale);
    EXPECT_EQ(column.type, c.cellType) << c.name;
    EXPECT_EQ(column.size, c.size) << c.name;
    if (c.type == std::string("LONG") || !c.typed) continue;
    EXPECT_EQ(column.width, c.size * 4) << c.name;  // size characters, in quarter characters
  }
  EXPECT_EQ(KytBrowseColumnFor("NOTES", true, "LONG", 0, 0, 0).width, 64 * 4);
}

}  // namespace
