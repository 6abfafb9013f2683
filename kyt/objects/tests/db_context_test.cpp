// The database context against the real engine on a temporary database: log-on, the define
// table's conversions, the 12-item limit, LONG pieces, the DBA test and the statement buffer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "kyt_db_context.h"
#include "tvx72.h"
#include "tvx_engine.h"

namespace {

constexpr const char* kSystemPassword = "manager7";
constexpr const char* kRowid = "AAAAB0AAFAAAAAyAAA";  // 18 characters, as a row address is

// One database for the whole suite, in a directory whose path is exactly long enough that
// "SYSTEM@" and the path make 160 characters.
class DbContextTest : public ::testing::Test {
 protected:
  // Makes the directory, the database and then, through a context of its own, the tables, roles
  // and users that the tests share. A test that changes any of these must put it back, since the
  // tests after it use the same database.
  static void SetUpTestSuite() {
    char base[] = "/tmp/kyt_ctx_XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    s_base = new std::string(base);
    // The 1 is the slash between the two parts. With a base of 19 characters the pad is 160 - 7 -
    // 19 - 1 = 133, and "SYSTEM@", the base, the slash and the pad make 160 again.
    const size_t pad = CKytDbContext::kMaxLogonName - std::strlen("SYSTEM@") - s_base->size() - 1;
    s_database = new std::string(*s_base + "/" + std::string(pad, 'd'));
    tvx::engine::CreateOptions options;
    options.sys_password = "change_on_install7";
    options.system_password = kSystemPassword;
    tvx::engine::CreateDatabase(*s_database, options);

    CKytDbContext ctx;
    ASSERT_EQ(ctx.LogOn("SYSTEM", kSystemPassword, s_database->c_str(), 0), 0);
    CKytResultSet rs;
    // The second text changes its letter at 150, so a piece that is lost, repeated or put in the
    // wrong place changes the value read back.
    const std::string l200(200, 'a'), l250 = std::string(150, 'b') + std::string(100, 'c');
    const std::string v100(100, 'v');
    const std::string setup[] = {
        "CREATE TABLE nums (n5 NUMBER(5), n72 NUMBER(7,2), nf NUMBER, d DATE, v VARCHAR2(100), "
        "r ROWID)",
        "INSERT INTO nums VALUES (12345, 2.9, -2.9, sysdate, '" + v100 + "', '" + kRowid + "')",
        "INSERT INTO nums VALUES (NULL, NULL, NULL, NULL, NULL, NULL)",
        "CREATE TABLE longs (id NUMBER(5), l LONG)",
        "INSERT INTO longs VALUES (1, '" + l200 + "')",
        "INSERT INTO longs VALUES (2, '" + l250 + "')",
        "CREATE ROLE admins",
        "GRANT DBA TO admins",
        "CREATE USER alice IDENTIFIED BY alicepw",
        "GRANT CONNECT, admins TO alice",
        "CREATE USER bob IDENTIFIED BY bobpw",
        "GRANT CONNECT TO bob",
    };
    // The order matters: tables come before their rows, and the role admins exists and holds DBA
    // before alice is given it.
    for (const std::string& text : setup) {
      ASSERT_EQ(ctx.RunStatement(rs, SQLID_TEXT, {KytSqlArg::Clause(text)}), 0) << text;
    }
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*s_base);
    delete s_base;
    delete s_database;
  }

  void SetUp() override {
    // Each test has its own fixture object, so it starts with a new session as SYSTEM, no cursor
    // and an empty result set, whatever the test before did.
    ASSERT_EQ(ctx_.LogOn("SYSTEM", kSystemPassword, s_database->c_str(), 0), 0);
  }

  // Runs the text as it stands and fills rs_ with the rows. Gives 0 on success, the engine's code
  // when the engine fails it, or kKytStatementRefused when it is not sent at all.
  int Run(const std::string& text) {
    return ctx_.RunStatement(rs_, SQLID_TEXT, {KytSqlArg::Clause(text)});
  }
  // The value belongs to rs_, so read it before the next Run, which empties the set. Row and
  // column count from 0 and must exist.
  CKytColumnValue* Value(int row, int column) { return rs_.GetRow(row)->GetValue(column); }

  static std::string* s_base;
  static std::string* s_database;
  CKytDbContext ctx_;
  CKytResultSet rs_;
};

std::string* DbContextTest::s_base = nullptr;
std::string* DbContextTest::s_database = nullptr;

TEST_F(DbContextTest, NumbersDatesRowidsAndTextTakeTheDefineTablesForms) {
  // The condition picks the filled row; the table's other row holds nothing but nulls.
  ASSERT_EQ(Run("SELECT n5, n72, nf, d, r, v FROM nums WHERE n5 IS NOT NULL"), 0);
  ASSERT_EQ(rs_.GetSize(), 1);
  struct Case {
    int column;
    int type;
    int size;
  } cases[] = {{0, 3, 8}, {1, 4, 8}, {2, 4, 8}, {3, 12, 9}, {4, 11, 18}, {5, 1, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(Value(0, c.column)->m_nType, c.type);
    EXPECT_EQ(Value(0, c.column)->m_nSize, c.size);
  }
  EXPECT_EQ(Value(0, 0)->m_nValue, 12345);
  EXPECT_FLOAT_EQ(Value(0, 1)->m_fValue, 2.9f);
  // The whole-number form drops the fraction towards zero: 2.9 gives 2, not 3, and -2.9 gives -2
  // below, not -3.
  EXPECT_EQ(Value(0, 1)->m_nValue, 2);
  EXPECT_FLOAT_EQ(Value(0, 2)->m_fValue, -2.9f);
  EXPECT_EQ(Value(0, 2)->m_nValue, -2);
  // The row was stored with sysdate, so its text changes from day to day and just the length can
  // be checked.
  EXPECT_EQ(Value(0, 3)->m_strText.GetLength(), 9);
  EXPECT_EQ(Value(0, 4)->m_strText, kRowid);
  // The stored text has 100 characters and m_nSize still says so, but the held text is cut to the
  // first 64.
  EXPECT_EQ(Value(0, 5)->m_strText, CString(std::string(64, 'v')));
}

TEST_F(DbContextTest, NullsGiveEmptyTextAndZerosWithIndicatorMinusOne) {
  ASSERT_EQ(Run("SELECT n5, n72, d, v FROM nums WHERE n5 IS NULL"), 0);
  ASSERT_EQ(rs_.GetSize(), 1);
  for (int column = 0; column < 4; ++column) {
    SCOPED_TRACE(column);
    CKytColumnValue* value = Value(0, column);
    // The indicator is what tells a null from a stored zero, as m_nValue and m_fValue are 0 in
    // both cases.
    EXPECT_EQ(value->m_nIndicator, -1);
    EXPECT_TRUE(value->m_strText.IsEmpty());
    EXPECT_EQ(value->m_nValue, 0);
    EXPECT_EQ(value->m_fValue, 0.0f);
  }
}

TEST_F(DbContextTest, ASelectListOfThirteenItemsGivesTwelveValuesARow) {
  // The item over the limit is the only n72, and it is dropped without an error: the call still
  // gives 0.
  ASSERT_EQ(Run("SELECT n5, n5, n5, n5, n5, n5, n5, n5, n5, n5, n5, n5, n72 FROM nums"), 0);
  ASSERT_EQ(rs_.GetSize(), 2);
  EXPECT_EQ(ctx_.GetColumnCount(), 12);
  // The row of nulls has twelve values too, as a null still takes its place in the row.
  EXPECT_EQ(rs_.GetRow(0)->GetSize(), 12);
  EXPECT_EQ(rs_.GetRow(1)->GetSize(), 12);
}

TEST_F(DbContextTest, LongValuesComeBackWholeFromTheirPieces) {
  ASSERT_EQ(Run("SELECT id, l FROM longs ORDER BY id"), 0);
  ASSERT_EQ(rs_.GetSize(), 2);
  EXPECT_EQ(Value(0, 1)->m_nType, 8);
  EXPECT_EQ(Value(0, 1)->m_strText, CString(std::string(200, 'a')));
  // This value is longer than the first and ends in a different letter, so its tail is checked as
  // well as its length.
  EXPECT_EQ(Value(1, 1)->m_strText, CString(std::string(150, 'b') + std::string(100, 'c')));
}

TEST_F(DbContextTest, QueriesWithoutRowsAndOtherStatementsLeaveTheSetEmpty) {
  // Two rows are read first, so that the checks below show the set being emptied and not one that
  // was empty all along.
  ASSERT_EQ(Run("SELECT n5 FROM nums"), 0);
  ASSERT_EQ(rs_.GetSize(), 2);
  // Finding no row counts as success, so a caller must look at the size of the set and not at the
  // result.
  EXPECT_EQ(Run("SELECT n5 FROM nums WHERE n5 = 1"), 0);
  EXPECT_EQ(rs_.GetSize(), 0);
  ASSERT_EQ(Run("SELECT n5 FROM nums"), 0);
  EXPECT_EQ(Run("CREATE TABLE scratch (x NUMBER)"), 0);
  EXPECT_EQ(rs_.GetSize(), 0);
  // Takes the table away again, as the database is shared. The name is given in capitals because
  // the engine stored the unquoted "scratch" that way, and a dictionary name is used exactly as
  // stored.
  EXPECT_EQ(ctx_.RunStatement(rs_, SQLID_DROP_TABLE,
                              {KytSqlArg::Name("SYSTEM", KytNameSource::kDictionary),
                               KytSqlArg::Name("SCRATCH", KytNameSource::kDictionary)}),
            0);
}

TEST_F(DbContextTest, QuotedNamesAndValuesReachTheDatabaseIntact) {
  constexpr KytNameSource kDict = KytNameSource::kDictionary;
  // Two names that differ in case alone. If the drop below lost the quotes or the case of its
  // name, it would fail or hit the wrong table.
  ASSERT_EQ(Run("CREATE TABLE \"my tab\" (x NUMBER)"), 0);
  ASSERT_EQ(Run("CREATE TABLE \"MY TAB\" (x NUMBER)"), 0);
  EXPECT_EQ(ctx_.RunStatement(rs_, SQLID_DROP_TABLE,
                              {KytSqlArg::Name("SYSTEM", kDict), KytSqlArg::Name("my tab", kDict)}),
            0);
  ASSERT_EQ(ctx_.RunStatement(rs_, SQLID_OWNER_TABLES,
                              {KytSqlArg::Clause(""), KytSqlArg::Value("SYSTEM")}),
            0);
  // The list also holds SYSTEM's other tables, so the loop searches all of it, and a flag once set
  // stays set.
  bool lower = false, upper = false;
  for (int i = 0; i < rs_.GetSize(); ++i) {
    lower = lower || Value(i, 0)->m_strText == "my tab";
    upper = upper || Value(i, 0)->m_strText == "MY TAB";
  }
  EXPECT_FALSE(lower);
  EXPECT_TRUE(upper);

  // An owner holding a quote stays one query that finds nothing.
  EXPECT_EQ(ctx_.RunStatement(rs_, SQLID_OWNER_TABLES,
                              {KytSqlArg::Clause(""), KytSqlArg::Value("O'HARA' OR 'X'='X")}),
            0);
  EXPECT_EQ(rs_.GetSize(), 0);
  EXPECT_EQ(Run("DROP TABLE \"MY TAB\""), 0);
}

TEST_F(DbContextTest, AFailedStatementKeepsTheCursorForTheNext) {
  // The engine's own code comes back unchanged. The cursor stays open and the text stays readable,
  // so a caller can still report what failed.
  EXPECT_EQ(Run("SELECT x FROM no_such_table"), TVX72_NO_SUCH_TABLE);
  EXPECT_TRUE(ctx_.IsCursorOpen());
  EXPECT_STREQ(ctx_.GetStatementText(), "SELECT x FROM no_such_table");
  EXPECT_EQ(Run("SELECT n5 FROM nums"), 0);
  EXPECT_EQ(rs_.GetSize(), 2);
}

TEST_F(DbContextTest, AStatementTooLongIsRefusedAndNothingRuns) {
  ASSERT_EQ(Run("SELECT n5 FROM nums"), 0);
  // The refusal comes before the statement buffer is written, so the buffer still holds the
  // earlier query. The result set is emptied nevertheless, so old rows cannot pass for the answer
  // to the refused statement.
  EXPECT_EQ(Run(std::string(2100, ' ')), kKytStatementRefused);
  EXPECT_STRNE(ctx_.GetRefusalText(), "");
  EXPECT_STREQ(ctx_.GetStatementText(), "SELECT n5 FROM nums");
  EXPECT_EQ(rs_.GetSize(), 0);
}

TEST_F(DbContextTest, AStatementCarryingAPasswordIsClearedAfterItRuns) {
  // The new password holds spaces, so it has to reach the engine quoted and whole for the log-on
  // below to succeed.
  ASSERT_EQ(ctx_.RunStatement(rs_, SQLID_ALTER_USER_PASSWORD,
                              {KytSqlArg::Name("BOB", KytNameSource::kDictionary),
                               KytSqlArg::Password("new bob pw")}),
            0);
  // Other statements stay readable after they run; this one is wiped so that the password does not
  // remain in the buffer.
  EXPECT_STREQ(ctx_.GetStatementText(), "");

  // A second context tries the password, because a log-on through ctx_ would end the SYSTEM
  // session still needed below.
  CKytDbContext bob;
  EXPECT_EQ(bob.LogOn("bob", "new bob pw", s_database->c_str(), 0), 0);
  // Puts back the password that other tests use to log on as bob.
  EXPECT_EQ(ctx_.RunStatement(
                rs_, SQLID_ALTER_USER_PASSWORD,
                {KytSqlArg::Name("BOB", KytNameSource::kDictionary), KytSqlArg::Password("bobpw")}),
            0);
}

TEST_F(DbContextTest, IsDbaFollowsRolesGrantedThroughOtherRoles) {
  EXPECT_EQ(ctx_.IsDba(), 1);
  struct Case {
    const char* user;
    const char* password;
    // The DBA role reaches alice through admins alone, so a test that looked just at roles granted
    // directly would give 0 for her.
    int dba;
  } cases[] = {{"alice", "alicepw", 1}, {"bob", "bobpw", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    CKytDbContext other;
    EXPECT_EQ(other.IsDba(), 0);  // not logged on
    ASSERT_EQ(other.LogOn(c.user, c.password, s_database->c_str(), 0), 0);
    EXPECT_EQ(other.IsDba(), c.dba);
  }
}

TEST_F(DbContextTest, TheLogOnNameIsCutTo160Characters) {
  CKytDbContext cut;
  // Cutting at 160 takes off exactly the ten digits and leaves the real path. A cut at 161 would
  // leave a "0" behind and one at 159 would lose a "d"; either way the path would name no
  // database, so the log-on itself proves the length.
  const std::string connect = *s_database + "0123456789";  // 170 characters with "SYSTEM@"
  ASSERT_EQ(std::strlen("SYSTEM@") + connect.size(), 170u);
  ASSERT_EQ(cut.LogOn("SYSTEM", kSystemPassword, connect.c_str(), 0), 0);
  EXPECT_EQ(cut.GetUser(), "SYSTEM");
  // The cut touches the name used to log on; the connect string that is kept stays whole.
  EXPECT_EQ(cut.GetConnect(), CString(connect));
}

TEST_F(DbContextTest, AFailedLogOnLeavesTheHostAreaAddressAndNoSession) {
  CKytDbContext failed;
  EXPECT_EQ(failed.LogOn("SYSTEM", "wrong", s_database->c_str(), 0), TVX72_LOGON_DENIED);
  EXPECT_FALSE(failed.IsLoggedOn());
  const unsigned char* host = nullptr;
  // Copied out byte by byte, since the address lies at an offset in a byte area and need not be
  // aligned for a pointer.
  std::memcpy(&host, failed.GetLogonArea() + CKytDbContext::kHostAddressOffset, sizeof host);
  const auto* self = reinterpret_cast<const unsigned char*>(&failed);
  // The address must point into the context itself, with room for the whole host area before the
  // object ends.
  EXPECT_GE(host, self);
  EXPECT_LE(host + CKytDbContext::kHostAreaSize, self + sizeof failed);
}

TEST_F(DbContextTest, LogOnWhileLoggedOnLogsOffFirst) {
  // Leaves a cursor open, so that the second log-on has both a session and a cursor to end.
  ASSERT_EQ(Run("SELECT n5 FROM nums"), 0);
  ASSERT_EQ(ctx_.LogOn("bob", "bobpw", s_database->c_str(), 0), 0);
  EXPECT_EQ(ctx_.GetUser(), "bob");
  EXPECT_FALSE(ctx_.IsCursorOpen());
  // bob holds CONNECT alone and cannot see SYSTEM's table, which proves that the statement ran in
  // the new session and not in the old one.
  EXPECT_EQ(Run("SELECT n5 FROM system.nums"), TVX72_NO_SUCH_TABLE);
  EXPECT_EQ(ctx_.LogOff(), 0);
  EXPECT_FALSE(ctx_.IsLoggedOn());
  EXPECT_TRUE(ctx_.GetUser().IsEmpty());
  // Logging off without a session is not an error, so clean-up code may call it more than once.
  EXPECT_EQ(ctx_.LogOff(), 0);
}

TEST_F(DbContextTest, CursorOperationsRefuseTheWrongState) {
  // SetUp has logged on but run nothing, so there is no cursor yet to close.
  EXPECT_EQ(ctx_.CloseCursor(), -1);
  EXPECT_EQ(ctx_.OpenCursor(), 0);
  // The refused second open leaves the first cursor as it was, which is why the close after it
  // succeeds.
  EXPECT_EQ(ctx_.OpenCursor(), -1);
  EXPECT_EQ(ctx_.CloseCursor(), 0);
  EXPECT_FALSE(ctx_.IsCursorOpen());
}

}  // namespace
