// Two databases: a query through a link reads the other database in the link's account
// (or the current user's), and a snapshot refresh brings the master's current rows.
#include "engine_fixture.h"
#include "errors.h"

namespace tvx::engine::testing {
namespace {

// Sets up a local database and a second one, the branch, and reads the second from the first
// through database links. On the branch CLERK owns SALES, and GRAFTER exists on both sides with
// the same password but has no rights on that table. SetUp gives the local GRAFTER a private link
// that logs on as CLERK, and the tests use, replace or add to it. Later tests copy SALES into
// local snapshots and follow the steps that make such a snapshot updatable.
class TwoDatabases : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The returned name serves both to log on directly and as the USING text of a link.
    branch_ = CreateOther("branch");
    auto bsys = LogOn(branch_, "system", "manager");
    RunScript(*bsys,
              "CREATE USER clerk IDENTIFIED BY ledger;\n"
              "GRANT CONNECT, RESOURCE TO clerk;\n"
              "CREATE USER grafter IDENTIFIED BY blossom;\n"
              "GRANT CONNECT TO grafter;\n");
    auto clerk = LogOn(branch_, "clerk", "ledger");
    RunScript(
        *clerk,
        "CREATE TABLE sales (id NUMBER(4), item VARCHAR2(20), sold DATE, amount NUMBER(8,2));\n"
        "INSERT INTO sales VALUES (1, 'pears', TO_DATE('1996-05-01', 'YYYY-MM-DD'), 12.5);\n"
        "INSERT INTO sales VALUES (2, 'plums', NULL, NULL);\n");
    // The local GRAFTER gets more rights than the one on the branch, since it has to create links,
    // synonyms and snapshots here.
    RunScript(*sys_,
              "CREATE USER grafter IDENTIFIED BY blossom;\n"
              "GRANT CONNECT, RESOURCE, CREATE SNAPSHOT TO grafter;\n");
    grafter_ = Connect("grafter", "blossom");
    Sql(*grafter_, "CREATE DATABASE LINK branch.net CONNECT TO clerk IDENTIFIED BY ledger USING '" +
                     branch_ + "'");
  }
  void TearDown() override {
    // The session is closed before the base class tears down the databases; as a member it would
    // otherwise live until the fixture is destroyed, which is later.
    grafter_.reset();
    EngineTest::TearDown();
  }
  std::string branch_;
  std::unique_ptr<Session> grafter_;
};

TEST_F(TwoDatabases, QueryThroughLinkReadsTheOtherDatabase) {
  // The null date and amount of row 2 must arrive as nulls, not as empty or zero values.
  EXPECT_TRUE(SameRows({{"1", "pears", "1996-05-01 00:00:00", "12.5"}, {"2", "plums", "~", "~"}},
                       Sql(*grafter_, "SELECT * FROM clerk.sales@branch.net ORDER BY id"), true));
  // The link keeps its types: describe sees NUMBER(8,2) and DATE.
  auto st = grafter_->Prepare("SELECT amount, sold FROM clerk.sales@BRANCH.NET");
  EXPECT_EQ(st->Columns()[0].type, kNumber);
  EXPECT_EQ(st->Columns()[0].precision, 8);
  EXPECT_EQ(st->Columns()[0].scale, 2);
  EXPECT_EQ(st->Columns()[1].type, kDate);
  // The other side's dictionary, through the same link.
  EXPECT_TRUE(SameRows({{"CLERK", "SALES"}},
                       Sql(*grafter_, "SELECT owner, table_name FROM all_tables@branch.net"), false));
}

TEST_F(TwoDatabases, LinkWithoutAccountUsesTheCurrentUser) {
  // The public link names no account. The private link of the same name is dropped next, so the
  // query cannot go through the account of CLERK.
  Sql(*sys_, "CREATE PUBLIC DATABASE LINK BRANCH.NET USING '" + branch_ + "'");
  // GRAFTER exists on both sides with one password, but may not read CLERK's table there.
  Sql(*grafter_, "DROP DATABASE LINK branch.net");
  // A table the user may not read is reported as missing, not as a lack of privileges.
  EXPECT_EQ(CodeOf(*grafter_, "SELECT * FROM clerk.sales@branch.net"), kNoSuchTable);
  EXPECT_TRUE(
      SameRows({{"GRAFTER"}}, Sql(*grafter_, "SELECT username FROM user_users@branch.net"), false));
}

TEST_F(TwoDatabases, LinkFailures) {
  EXPECT_EQ(CodeOf(*grafter_, "SELECT * FROM clerk.sales@nowhere"), kNoSuchLink);
  // Creating a link does not try its password; the wrong one is noticed only when a query logs on
  // through it.
  Sql(*grafter_,
      "CREATE DATABASE LINK wrong CONNECT TO clerk IDENTIFIED BY guess USING '" + branch_ + "'");
  EXPECT_EQ(CodeOf(*grafter_, "SELECT * FROM clerk.sales@wrong"), kLogonDenied);
  // The name alone decides, although the USING text differs.
  EXPECT_EQ(CodeOf(*grafter_, "CREATE DATABASE LINK wrong USING 'x'"), kLinkExists);
  // WRONG is a private link, so a search among the public ones does not find it.
  EXPECT_EQ(CodeOf(*grafter_, "DROP PUBLIC DATABASE LINK wrong"), kLinkNotFound);
}

TEST_F(TwoDatabases, SnapshotRefreshBringsTheMastersRows) {
  // Creating the snapshot also fills it: both rows are there before any refresh.
  Sql(*grafter_,
      "CREATE SNAPSHOT grafter.sales REFRESH FORCE NEXT sysdate + 2/24  AS SELECT * FROM "
      "clerk.sales@BRANCH.NET");
  EXPECT_TRUE(SameRows({{"2"}}, Sql(*grafter_, "SELECT count(*) FROM sales"), true));
  auto clerk = LogOn(branch_, "clerk", "ledger");
  // One row is added and one removed, so the refresh has to do both: ids 1 and 2 become 2 and 3.
  Sql(*clerk, "INSERT INTO sales VALUES (3, 'quinces', NULL, 4)");
  Sql(*clerk, "DELETE FROM sales WHERE id = 1");
  EXPECT_TRUE(
      SameRows({{"1"}, {"2"}}, Sql(*grafter_, "SELECT id FROM sales"), false));  // until refreshed
  Sql(*grafter_, "BEGIN DBMS_SNAPSHOT.REFRESH('GRAFTER.SALES'); END;");
  EXPECT_TRUE(SameRows({{"2", "plums"}, {"3", "quinces"}},
                       Sql(*grafter_, "SELECT id, item FROM sales"), false));
  // Without FOR UPDATE the snapshot is listed as not updatable.
  EXPECT_TRUE(SameRows(
      {{"SALES", "NO", "CLERK", "SALES", "BRANCH.NET"}},
      Sql(*grafter_, "SELECT name, updatable, master_owner, master, master_link FROM all_snapshots"),
      false));
  EXPECT_EQ(CodeOf(*grafter_, "BEGIN DBMS_SNAPSHOT.REFRESH('NOSUCH'); END;"), kNoSuchSnapshot);
}

TEST_F(TwoDatabases, LinkPasswordIsSealed) {
  std::optional<std::string> stored = StoredBytes(db_);
  ASSERT_TRUE(stored.has_value());
  const std::string& bytes = *stored;
  EXPECT_EQ(bytes.find("LEDGER"), std::string::npos);
  // Finding the link's name shows that the bytes searched really contain the link; on empty bytes
  // the check for the password would pass by itself.
  EXPECT_NE(bytes.find("BRANCH.NET"), std::string::npos);
}

}  // namespace
}  // namespace tvx::engine::testing

namespace tvx::engine::testing {
namespace {

// Dropping a master table on the local database's Snapshots folder, statement for statement
// as the program sends them, for an updatable snapshot refreshed every 1 h 30 min.
TEST_F(TwoDatabases, UpdatableSnapshotByDrop) {
  // The master side comes first: the schema and then the table are registered on the branch, where
  // the queries on all_repcat and all_repobject below look for them.
  auto bsys = LogOn(branch_, "system", "manager");
  Sql(*bsys, "BEGIN DBMS_REPCAT.CREATE_MASTER_REPSCHEMA('CLERK'); END;");
  Sql(*bsys, "BEGIN DBMS_REPCAT.CREATE_MASTER_REPOBJECT('CLERK', 'SALES', 'TABLE'); END;");
  auto master = LogOn(branch_, "clerk", "ledger");  // M: the table owner's own connection
  Session& local = *sys_;                           // LC
  EXPECT_TRUE(SameRows(
      {{"CLERK"}},
      Sql(*master, "SELECT sname from all_repcat WHERE sname = 'CLERK' and master = 'Y'"), true));
  EXPECT_TRUE(SameRows({{"CLERK", "SALES", "TABLE"}},
                       Sql(*master,
                           "SELECT sname, oname, type from all_repobject WHERE sname = 'CLERK' and "
                           "oname = 'SALES' and type = 'TABLE'"),
                       true));
  EXPECT_TRUE(
      SameRows({}, Sql(local, "SELECT username from all_users WHERE username = 'CLERK'"), true));
  // The quotes allow a blank in the password, which differs from the one CLERK has on the branch.
  Sql(local, "CREATE USER CLERK IDENTIFIED BY \"local pw\"");
  Sql(local, "GRANT CONNECT, RESOURCE, CREATE SNAPSHOT TO CLERK");
  Sql(local, "GRANT EXECUTE ANY PROCEDURE TO CLERK");
  Rows global = Sql(*master, "SELECT * FROM global_name");
  // The links below are named after the master's global name, so another name has to end the test
  // here.
  ASSERT_EQ(global, (Rows{{"BRANCH.NET"}}));
  EXPECT_TRUE(SameRows(
      {},
      Sql(local,
          "SELECT db_link FROM sys.dba_db_links WHERE owner = 'PUBLIC' and db_link = 'BRANCH.NET'"),
      true));
  // The public link supplies only the way to the branch; the private link that CLERK creates
  // further down under the same name adds the account.
  Sql(local, "CREATE PUBLIC DATABASE LINK BRANCH.NET USING '" + branch_ + "'");
  // This log-on needs the user and the CONNECT grant made above.
  auto c = LogOn(db_, "CLERK", "local pw");  // C
  EXPECT_TRUE(SameRows(
      {},
      Sql(local,
          "SELECT db_link FROM sys.dba_db_links WHERE owner = 'CLERK' and db_link = 'BRANCH.NET'"),
      true));
  // The branch password is named here because the local one, "local pw", would not open the
  // account there.
  Sql(*c, "CREATE DATABASE LINK BRANCH.NET CONNECT TO CLERK IDENTIFIED BY ledger");
  EXPECT_TRUE(SameRows(
      {},
      Sql(local,
          "SELECT name, updatable FROM all_snapshots WHERE owner = 'CLERK' and name = 'SALES'"),
      true));
  // The interval is in days: 1/24 is one hour and 30/1440 is thirty minutes. FOR UPDATE is what
  // makes UPDATABLE read "YES" later on.
  Sql(*c,
      "CREATE SNAPSHOT CLERK.SALES REFRESH FORCE NEXT sysdate + 1/24 + 30/1440 FOR UPDATE AS "
      "SELECT * FROM CLERK.SALES@BRANCH.NET");
  EXPECT_TRUE(SameRows(
      {}, Sql(local, "SELECT sname from all_repcat WHERE sname = 'CLERK' and master = 'N'"), true));
  // The local schema is registered with master = 'N', which the query before this call did not
  // find and the one repeated below does.
  Sql(*c, "BEGIN DBMS_REPCAT.CREATE_SNAPSHOT_REPSCHEMA('CLERK', 'BRANCH.NET'); END;");
  EXPECT_TRUE(SameRows({},
                       Sql(local,
                           "SELECT sname, oname, type from all_repobject WHERE sname = 'CLERK' and "
                           "oname = 'SALES' and type = 'SNAPSHOT'"),
                       true));
  // The type is passed in lower case and listed as 'SNAPSHOT'.
  Sql(*c, "BEGIN DBMS_REPCAT.CREATE_SNAPSHOT_REPOBJECT('CLERK', 'SALES', 'snapshot'); END;");
  // A second drop finds everything in place.
  EXPECT_TRUE(SameRows(
      {{"SALES", "YES"}},
      Sql(local,
          "SELECT name, updatable FROM all_snapshots WHERE owner = 'CLERK' and name = 'SALES'"),
      true));
  EXPECT_TRUE(SameRows(
      {{"CLERK"}},
      Sql(local, "SELECT sname from all_repcat WHERE sname = 'CLERK' and master = 'N'"), true));
  EXPECT_TRUE(SameRows({{"CLERK", "SALES", "SNAPSHOT"}},
                       Sql(local,
                           "SELECT sname, oname, type from all_repobject WHERE sname = 'CLERK' and "
                           "oname = 'SALES' and type = 'SNAPSHOT'"),
                       true));
  // The snapshot got both rows of the master when it was created; no refresh has run.
  EXPECT_TRUE(SameRows({{"2"}}, Sql(local, "SELECT COUNT(*) FROM CLERK.SALES"), true));
}

TEST_F(TwoDatabases, LinkThatLeadsBackToItselfEnds) {
  // The link leads back to this database and this user, so ROUND resolves to ROUND@SELF, which is
  // the same synonym again. The engine has to stop with kSynonymLoop instead of following it
  // without end.
  Sql(*grafter_,
      "CREATE DATABASE LINK self CONNECT TO grafter IDENTIFIED BY blossom USING '" + db_ + "'");
  Sql(*grafter_, "CREATE SYNONYM round FOR round@self");
  EXPECT_EQ(CodeOf(*grafter_, "SELECT * FROM round"), kSynonymLoop);
}

}  // namespace
}  // namespace tvx::engine::testing
