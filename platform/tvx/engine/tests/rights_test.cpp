// Quoting and rights: quoted names reach exactly their object, quoted values stay one
// literal, and a user without the rights gets 942 or 1031 and changes nothing.
#include "errors.h"
#include "sample_fixture.h"

namespace tvx::engine::testing {
namespace {

// Runs SQL through the fixture's sessions and compares rows with SameRows or the error number with
// CodeOf, which gives 0 for a statement that went through. The last argument of SameRows says
// whether the order of the rows counts. A test usually changes a user, a grant or a table in one
// session and then looks at the effect from another that was already open, so the order of its
// lines matters. After refused statements, several tests read the data or the dictionary again to
// show that nothing moved.
class Quoting : public SampleTest {};

// Three names that a careless lookup would mix up: folding "my tab" to upper case would reach "MY
// TAB", and cutting it at the blank would reach MY. Only the exact name may disappear, so both of
// the others must still be listed.
TEST_F(Quoting, QuotedTableNameDropsThatTableOnly) {
  Sql(*orchard_, "CREATE TABLE ORCHARD.\"my tab\" (a NUMBER)");
  Sql(*orchard_, "CREATE TABLE ORCHARD.\"MY TAB\" (a NUMBER)");
  Sql(*orchard_, "CREATE TABLE ORCHARD.MY (a NUMBER)");
  Sql(*orchard_, "DROP TABLE ORCHARD.\"my tab\" CASCADE CONSTRAINTS");
  EXPECT_TRUE(SameRows({{"TREES"}, {"HARVESTS"}, {"PHOTOS"}, {"MY TAB"}, {"MY"}},
                       Sql(*orchard_, "SELECT table_name FROM all_tables WHERE owner = 'ORCHARD'"),
                       false));
  // The second drop must fail: with "my tab" gone, the lookup may not fall back on "MY TAB".
  EXPECT_EQ(CodeOf(*orchard_, "DROP TABLE ORCHARD.\"my tab\" CASCADE CONSTRAINTS"), kNoSuchTable);
}

// A single quote is an ordinary character inside a double-quoted name, while in a literal it is
// written twice, so 'O''HARA' means O'HARA. The last value reads as the one text O'HARA' OR
// '1'='1, which is no owner's name, and therefore gives no rows. Were the OR taken as SQL, every
// visible table would come back.
TEST_F(Quoting, OwnerWithAQuoteStaysOneLiteral) {
  Sql(*sys_, "CREATE USER \"O'HARA\" IDENTIFIED BY clover");
  Sql(*sys_, "GRANT CONNECT, RESOURCE TO \"O'HARA\"");
  // The log-on name is given in lower case and still finds O'HARA: letters are folded, the quote
  // is kept.
  auto ohara = Connect("o'hara", "clover");
  Sql(*ohara, "CREATE TABLE fields (acre NUMBER)");
  EXPECT_TRUE(SameRows({{"FIELDS"}},
                       Sql(*sys_, "SELECT table_name FROM all_tables WHERE owner = 'O''HARA'"),
                       false));
  // A value that tries to leave its quotes is still one value.
  EXPECT_TRUE(SameRows(
      {}, Sql(*sys_, "SELECT table_name FROM all_tables WHERE owner = 'O''HARA'' OR ''1''=''1'"),
      false));
}

// The password is compared as a whole, blank included. The first word alone fails, which rules out
// a password cut at the blank, and the old password fails, which shows that it was replaced.
TEST_F(Quoting, PasswordWithABlankWorksQuoted) {
  Sql(*sys_, "ALTER USER PICKER IDENTIFIED BY \"new pass\"");
  EXPECT_EQ(Connect("PICKER", "new pass")->UserName(), "PICKER");
  EXPECT_THROW(Connect("PICKER", "new"), EngineError);
  EXPECT_THROW(Connect("PICKER", kSamplePassword), EngineError);
}

// The unquoted name low is folded to LOW, so it does not clash with "Low" and the table has two
// columns. The values 1 and 2 go in by position, and swapping the columns on the way back would
// show as 2, 1.
TEST_F(Quoting, QuotedColumnNamesKeepTheirCase) {
  Sql(*orchard_, "CREATE TABLE mixed (\"Low\" NUMBER, low NUMBER)");
  Sql(*orchard_, "INSERT INTO mixed VALUES (1, 2)");
  EXPECT_TRUE(SameRows({{"1", "2"}}, Sql(*orchard_, "SELECT \"Low\", low FROM mixed"), true));
  EXPECT_TRUE(SameRows(
      {{"Low"}, {"LOW"}},
      Sql(*orchard_, "SELECT column_name FROM all_tab_columns WHERE table_name = 'MIXED'"), true));
}

// PICKER starts with the roles CONNECT and ORCHARD_READER; a test that needs it to hold more
// grants that first.
class Rights : public SampleTest {};

// The answer is 942, as if the views did not exist, and not 1031, which would admit that they do.
TEST_F(Rights, PlainUserGets942ForDbaViews) {
  for (const char* view : {"SELECT role, password_required from sys.dba_roles",
                           "SELECT tablespace_name FROM sys.dba_tablespaces",
                           "SELECT db_link FROM sys.dba_db_links WHERE owner = 'ORCHARD'"})
    EXPECT_EQ(CodeOf(*picker_, view), kNoSuchTable) << view;
  // The same text works for the DBA, so the refusals above come from PICKER's rights and not from
  // the view or the spelling.
  EXPECT_EQ(CodeOf(*sys_, "SELECT role, password_required from sys.dba_roles"), 0);
}

TEST_F(Rights, PlainUserCannotDropAnotherUsersTable) {
  // PICKER may read TREES, so it learns it lacks the right; HARVESTS it cannot see at all.
  EXPECT_EQ(CodeOf(*picker_, "DROP TABLE ORCHARD.TREES CASCADE CONSTRAINTS"),
            kInsufficientPrivileges);
  EXPECT_EQ(CodeOf(*picker_, "DROP TABLE ORCHARD.HARVESTS CASCADE CONSTRAINTS"), kNoSuchTable);
  // The refused drops must leave both the rows of TREES and the list of tables as they were.
  EXPECT_TRUE(SameRows({{"3"}}, Sql(*orchard_, "SELECT count(*) FROM trees"), true));
  EXPECT_TRUE(SameRows({{"TREES"}, {"HARVESTS"}, {"PHOTOS"}},
                       Sql(*sys_, "SELECT table_name FROM all_tables WHERE owner = 'ORCHARD'"),
                       false));
}

// The dictionary is filtered by the rights of the user who asks. The view TREE_HEIGHTS is missing
// from all_tables, which lists tables, but its two columns do appear in all_tab_columns.
TEST_F(Rights, DictionaryShowsOnlyWhatTheUserMaySee) {
  EXPECT_TRUE(SameRows({{"ORCHARD", "TREES"}},
                       Sql(*picker_, "SELECT owner, table_name FROM all_tables"), false));
  // TREES is granted to PICKER, the view TREE_HEIGHTS to PUBLIC; HARVESTS is neither.
  EXPECT_TRUE(SameRows(
      {{"TREES", "TREE_ID"},
       {"TREES", "VARIETY"},
       {"TREES", "PLANTED"},
       {"TREES", "HEIGHT"},
       {"TREES", "GRADE"},
       {"TREES", "YIELD"},
       {"TREES", "NOTES"},
       {"TREES", "TAG"},
       {"TREE_HEIGHTS", "VARIETY"},
       {"TREE_HEIGHTS", "HEIGHT"}},
      Sql(*picker_, "SELECT table_name, column_name FROM all_tab_columns WHERE owner = 'ORCHARD'"),
      false));
  EXPECT_EQ(CodeOf(*picker_, "SELECT * FROM orchard.harvests"), kNoSuchTable);
  // picker_ stays logged on across this grant, and its next statement must already profit from it.
  Sql(*orchard_, "GRANT SELECT ON harvests TO picker");
  EXPECT_TRUE(SameRows({{"3"}}, Sql(*picker_, "SELECT count(*) FROM orchard.harvests"), true));
}

// Each statement needs a right that PICKER lacks: making users, handing out DBA, or touching
// another user's schema or password. The last part is the exception, a change of the user's own
// password, proved by logging on with the new one.
TEST_F(Rights, DdlNeedsItsPrivilege) {
  EXPECT_EQ(CodeOf(*picker_, "CREATE USER intruder IDENTIFIED BY x"), kInsufficientPrivileges);
  EXPECT_EQ(CodeOf(*picker_, "GRANT DBA TO picker"), kInsufficientPrivileges);
  EXPECT_EQ(CodeOf(*picker_, "CREATE TABLE orchard.intruder (a NUMBER)"), kInsufficientPrivileges);
  EXPECT_EQ(CodeOf(*picker_, "CREATE PUBLIC SYNONYM intruder FOR orchard.trees"),
            kInsufficientPrivileges);
  EXPECT_EQ(CodeOf(*picker_, "ALTER USER orchard IDENTIFIED BY stolen"), kInsufficientPrivileges);
  EXPECT_TRUE(SameRows({}, Sql(*sys_, "SELECT username FROM all_users WHERE username = 'INTRUDER'"),
                       false));
  // Every user may change the own password.
  EXPECT_EQ(CodeOf(*picker_, "ALTER USER picker IDENTIFIED BY plums"), 0);
  EXPECT_EQ(Connect("picker", "plums")->UserName(), "PICKER");
}

// HARVESTS is granted to the role and not to PICKER, so PICKER reaches it through ORCHARD_READER
// alone. picker_ does not log on again after the REVOKE, which means that rights kept from its
// log-on would make the last check fail. With no right left, the table is invisible to it and the
// code is 942.
TEST_F(Rights, RevokedRoleTakesItsRightsAtTheNextStatement) {
  Sql(*orchard_, "GRANT SELECT ON orchard.harvests TO orchard_reader");
  EXPECT_EQ(CodeOf(*picker_, "SELECT count(*) FROM orchard.harvests"), 0);
  Sql(*sys_, "REVOKE ORCHARD_READER FROM PICKER");
  EXPECT_EQ(CodeOf(*picker_, "SELECT count(*) FROM orchard.harvests"), kNoSuchTable);
}

// SYSTEM runs these, so each code comes from the statement itself and not from a missing right.
// One unknown word after GRANT is taken for a role, while CREATE NOTHING is taken for a privilege.
// ORCHARD_KEEPER already holds ORCHARD_READER, so granting it back would close a circle. The cases
// share one database, and since each must fail, none changes what the next one meets.
TEST_F(Rights, SecurityStatementErrors) {
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"CREATE USER orchard IDENTIFIED BY x", kUserNameConflict},
      {"CREATE ROLE picker", kRoleNameConflict},
      {"DROP USER nobody CASCADE", kNoSuchUser},
      {"DROP USER orchard", kCascadeNeeded},
      {"DROP ROLE nobody", kNoSuchRole},
      {"GRANT nothing TO picker", kNoSuchRole},
      {"GRANT CREATE NOTHING TO picker", kInvalidPrivilege},
      {"GRANT CONNECT TO nobody", kNoSuchGrantee},
      {"REVOKE RESOURCE FROM picker", kRoleNotGranted},
      {"GRANT orchard_keeper TO orchard_reader", kCircularRole},
      {"REVOKE CREATE SNAPSHOT FROM picker", kPrivilegeNotGranted},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(*sys_, c.sql), c.code) << c.sql;
}

TEST_F(Rights, UserWithoutCreateSessionIsRefused) {
  Sql(*sys_, "CREATE USER idle IDENTIFIED BY x");
  // A try block instead of EXPECT_THROW, because the code inside the exception has to be checked;
  // FAIL covers a log-on that succeeds.
  try {
    Connect("idle", "x");
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), kNoCreateSession);
  }
  // The single system privilege is enough to log on; the role CONNECT is not needed.
  Sql(*sys_, "GRANT CREATE SESSION TO idle");
  EXPECT_EQ(Connect("idle", "x")->UserName(), "IDLE");
}

// A grant on some columns lets their grantee change those columns only, shows the table to
// it, and goes with a REVOKE of the privilege on the whole table.
TEST_F(Rights, UpdateGrantedByColumnChangesThoseColumnsOnly) {
  Sql(*orchard_, "GRANT UPDATE (weight, picked) ON harvests TO picker");
  // The cases run in order on the same rows. The first two change harvests 10 and 11; the others
  // must change nothing. An UPDATE that names one column outside the grant is refused as a whole,
  // so no weight becomes 7. The refusals are 1031 and not 942 because PICKER can see both tables.
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"UPDATE orchard.harvests SET weight = 9 WHERE harvest_id = 10", 0},
      {"UPDATE orchard.harvests SET weight = 8, picked = SYSDATE WHERE harvest_id = 11", 0},
      {"UPDATE orchard.harvests SET tree_id = 2 WHERE harvest_id = 10", kInsufficientPrivileges},
      {"UPDATE orchard.harvests SET weight = 7, tree_id = 2", kInsufficientPrivileges},
      {"INSERT INTO orchard.harvests (harvest_id) VALUES (99)", kInsufficientPrivileges},
      {"DELETE FROM orchard.harvests", kInsufficientPrivileges},
      {"UPDATE orchard.trees SET height = 1", kInsufficientPrivileges},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(*picker_, c.sql), c.code) << c.sql;
  // Weights 9 and 8 come from the two permitted updates, 95 is the untouched sample value, and the
  // tree_id values show that the refused updates left no trace.
  EXPECT_TRUE(SameRows({{"10", "1", "9"}, {"11", "1", "8"}, {"12", "2", "95"}},
                       Sql(*orchard_, "SELECT harvest_id, tree_id, weight FROM harvests"), false));
  EXPECT_TRUE(SameRows({{"ORCHARD", "PICKER", "ORCHARD", "HARVESTS", "PICKED", "UPDATE", "NO"},
                        {"ORCHARD", "PICKER", "ORCHARD", "HARVESTS", "WEIGHT", "UPDATE", "NO"}},
                       Sql(*picker_,
                           "SELECT grantor, grantee, table_schema, table_name, column_name, "
                           "privilege, grantable FROM all_col_privs"),
                       false));
  EXPECT_TRUE(SameRows({{"PICKER", "HARVESTS", "PICKED"}, {"PICKER", "HARVESTS", "WEIGHT"}},
                       Sql(*orchard_,
                           "SELECT grantee, table_name, column_name FROM all_col_privs_made"),
                       false));
  // The column list in a REVOKE is what is refused here: the code is kRevokeByColumn although
  // PICKER is not the grantor either.
  EXPECT_EQ(CodeOf(*picker_, "REVOKE UPDATE (weight) ON orchard.harvests FROM picker"),
            kRevokeByColumn);
  Sql(*orchard_, "REVOKE UPDATE ON harvests FROM picker");
  EXPECT_TRUE(SameRows({}, Sql(*orchard_, "SELECT column_name FROM all_col_privs"), false));
  // The column grants were PICKER's only way to see HARVESTS, so the code is now 942 where a
  // refused column gave 1031 before.
  EXPECT_EQ(CodeOf(*picker_, "UPDATE orchard.harvests SET weight = 1"), kNoSuchTable);
}

TEST_F(Rights, ColumnGrantErrorsAndGrantOption) {
  // ORCHARD owns both objects, so these fail for what they ask: SELECT cannot be granted by
  // column, a view takes no column grant, and a privilege that was not granted cannot be revoked.
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"GRANT SELECT (height) ON trees TO picker", kInvalidPrivilege},
      {"GRANT UPDATE (girth) ON trees TO picker", kInvalidColumn},
      {"GRANT UPDATE (height) ON tree_heights TO picker", kInvalidPrivilege},
      {"GRANT UPDATE (height ON trees TO picker", kMissingRightParen},
      {"REVOKE UPDATE ON trees FROM picker", kNotGrantedByYou},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(*orchard_, c.sql), c.code) << c.sql;
  // PICKER may pass on the column it holds with the grant option, and no other.
  Sql(*orchard_, "GRANT UPDATE (height) ON trees TO picker WITH GRANT OPTION");
  EXPECT_EQ(CodeOf(*picker_, "GRANT UPDATE (height) ON orchard.trees TO gleaner"), 0);
  EXPECT_EQ(CodeOf(*picker_, "GRANT UPDATE (yield) ON orchard.trees TO gleaner"),
            kInsufficientPrivileges);
  // The passed-on grant is recorded under PICKER as its grantor and cannot be passed on further.
  // Two rows in all also show that the failed grants above stored nothing.
  EXPECT_TRUE(
      SameRows({{"PICKER", "GLEANER", "HEIGHT", "NO"}, {"ORCHARD", "PICKER", "HEIGHT", "YES"}},
               Sql(*orchard_,
                   "SELECT grantor, grantee, column_name, grantable FROM all_col_privs "
                   "WHERE table_name = 'TREES'"),
               false));
}

// A foreign key to another user's table needs REFERENCES on the table or on each column
// the key refers to.
TEST_F(Rights, ReferencesGrantedByColumn) {
  // RESOURCE lets PICKER create tables of its own, so the refusals that follow are due to the
  // foreign key.
  Sql(*sys_, "GRANT RESOURCE TO picker");
  const char* fk = "CREATE TABLE crates (tree_id NUMBER(6) REFERENCES orchard.trees (tree_id))";
  EXPECT_EQ(CodeOf(*picker_, fk), kInsufficientPrivileges);
  // A right on VARIETY does not help a key that refers to TREE_ID.
  Sql(*orchard_, "GRANT REFERENCES (variety) ON trees TO picker");
  EXPECT_EQ(CodeOf(*picker_, fk), kInsufficientPrivileges);
  Sql(*orchard_, "GRANT REFERENCES (tree_id) ON trees TO picker");
  // The same CREATE TABLE now works, which also shows that the two refused attempts left no table
  // crates behind.
  EXPECT_EQ(CodeOf(*picker_, fk), 0);
}

}  // namespace
}  // namespace tvx::engine::testing
