// The statements the program sends, exactly as they are formatted (blanks and case
// included), run on the sample database: queries compare their rows, DDL the catalog after it.
#include "sample_fixture.h"

namespace tvx::engine::testing {
namespace {

// Runs two tables of SQL cases against the sample database and keeps the data apart from the code
// that drives it. A query case runs one statement and compares its rows; a DDL case runs one or
// more statements and then a query, possibly as another user, that shows their effect. Both
// replace {DIR} and {OS} in the statements and in the expected cells, pick the session by name and
// turn an engine error into a test failure with its position. A last test uses two sessions of one
// user to follow a read-only transaction.
struct QueryCase {
  // Used as the test's suffix by the generator below the table, so it must be unique there and
  // made of letters, digits and underscores.
  const char* name;
  const char* user;  // SYSTEM, ORCHARD or PICKER
  // Run as it stands apart from {DIR} and {OS}. Doubled blanks and mixed case, as in "WHERE  owner
  // <> 'SYS'", are part of what is tested, so tidying the text would weaken the case.
  const char* sql;
  // Each cell is the text of a value. "~" stands for null, as for the missing height of
  // Conference, and "*" for a value that is not pinned down, such as the creation date of a user.
  // {DIR} and {OS} are filled in at run time, because the database directory and the local account
  // differ from machine to machine.
  Rows rows;
  // Set to true where the order is part of the result: after ORDER BY, or for the columns of a
  // table, which have to come in the order they were defined. Cases that leave it out compare rows
  // in any order.
  bool ordered = false;
};

// Joins the sample database with a case as parameter. SetUp runs for each case, so no case depends
// on what another one did and each can be run alone.
class Queries : public SampleTest, public ::testing::WithParamInterface<QueryCase> {};

// Placeholders are filled in on both sides. In AllUsers, for example, the expected {OS} becomes
// the local account's name in upper case, the form in which it appears in the user list, and in
// LinkInfo {DIR} becomes the path the link was made with.
TEST_P(Queries, GiveTheExpectedRows) {
  const QueryCase& c = GetParam();
  // A copy, because the parameter is const and shared, while the cells are about to be changed.
  Rows expected = c.rows;
  for (auto& r : expected)
    for (auto& cell : r) cell = Fill(cell);
  // Without the handler an engine error would still fail the test, but without the position, which
  // is what helps to find the spot in a long statement.
  try {
    // The expected rows come first, here and in the other calls; the flag of the case decides
    // whether the order counts. EXPECT_TRUE takes the result of the comparison as a whole.
    EXPECT_TRUE(SameRows(expected, Sql(As(c.user), Fill(c.sql)), c.ordered));
  } catch (const EngineError& e) {
    FAIL() << e.what() << " at " << e.position();
  }
}

const QueryCase kQueries[] = {
    {"AllUsers", "SYSTEM", "SELECT username, to_char(user_id), to_char(created) from all_users",
     {{"SYS", "1", "*"}, {"SYSTEM", "2", "*"}, {"{OS}", "3", "*"}, {"ORCHARD", "4", "*"}, {"PICKER", "5", "*"},
      {"GLEANER", "6", "*"}}},
    {"AllRoles", "SYSTEM", "SELECT role, password_required from sys.dba_roles",
     {{"CONNECT", "NO"}, {"RESOURCE", "NO"}, {"DBA", "NO"}, {"EXP_FULL_DATABASE", "NO"},
      {"IMP_FULL_DATABASE", "NO"}, {"ORCHARD_READER", "NO"}, {"ORCHARD_KEEPER", "YES"}}},
    {"GrantedRoles", "SYSTEM", "SELECT granted_role FROM sys.dba_role_privs WHERE grantee = 'PICKER'",
     {{"CONNECT"}, {"ORCHARD_READER"}}},
    {"TablesFiltered", "SYSTEM", "SELECT owner, table_name FROM all_tables WHERE  owner <> 'SYS' AND owner <> 'SYSTEM'",
     {{"ORCHARD", "TREES"}, {"ORCHARD", "HARVESTS"}, {"ORCHARD", "PHOTOS"}}},
    {"TablesOfAPlainUser", "PICKER", "SELECT owner, table_name FROM all_tables", {{"ORCHARD", "TREES"}}},
    {"Indexes", "SYSTEM",
     "SELECT owner, index_name, table_owner, table_name FROM all_indexes WHERE table_type='TABLE' AND  owner <> 'SYS' AND owner <> 'SYSTEM'",
     {{"ORCHARD", "PK_TREES", "ORCHARD", "TREES"}, {"ORCHARD", "PK_HARVESTS", "ORCHARD", "HARVESTS"},
      {"ORCHARD", "UK_HARVESTS_DAY", "ORCHARD", "HARVESTS"}, {"ORCHARD", "I_TREES_VARIETY", "ORCHARD", "TREES"},
      {"ORCHARD", "I_HARVESTS_PICKED", "ORCHARD", "HARVESTS"}}},
    {"Synonyms", "SYSTEM", "SELECT owner, synonym_name, table_owner, table_name FROM all_synonyms WHERE  owner <> 'SYS' AND owner <> 'SYSTEM'",
     {{"ORCHARD", "PICKS", "ORCHARD", "HARVESTS"}, {"PUBLIC", "TREES", "ORCHARD", "TREES"}}},
    {"UserRolesOfOwner", "ORCHARD", "SELECT granted_role FROM user_role_privs", {{"CONNECT"}, {"RESOURCE"}}},
    {"UserRolesOfDba", "SYSTEM", "SELECT granted_role FROM user_role_privs",
     {{"CONNECT"}, {"RESOURCE"}, {"DBA"}, {"ORCHARD_READER"}, {"ORCHARD_KEEPER"}}},
    {"RoleRoles", "SYSTEM", "SELECT granted_role FROM role_role_privs",
     {{"EXP_FULL_DATABASE"}, {"IMP_FULL_DATABASE"}, {"ORCHARD_READER"}}},
    {"RoleRolesOfPlainUser", "PICKER", "SELECT granted_role FROM role_role_privs", {}},
    {"TableColumns", "SYSTEM",
     "SELECT column_name, data_type, data_length, data_precision, data_scale, nullable, data_default FROM all_tab_columns where owner = 'ORCHARD' and table_name = 'TREES'",
     {{"TREE_ID", "NUMBER", "22", "6", "0", "N", "~"}, {"VARIETY", "VARCHAR2", "30", "~", "~", "N", "~"},
      {"PLANTED", "DATE", "7", "~", "~", "Y", "~"}, {"HEIGHT", "NUMBER", "22", "5", "2", "Y", "~"},
      {"GRADE", "CHAR", "1", "~", "~", "Y", "'A'"}, {"YIELD", "NUMBER", "22", "~", "~", "Y", "~"},
      {"NOTES", "LONG", "0", "~", "~", "Y", "~"}, {"TAG", "RAW", "8", "~", "~", "Y", "~"}},
     true},
    {"TableColumnsThroughLink", "ORCHARD",
     "SELECT column_name, data_type, data_length, data_precision, data_scale, nullable, data_default FROM all_tab_columns@ORCHARD_HOME where owner = 'ORCHARD' and table_name = 'HARVESTS'",
     {{"HARVEST_ID", "NUMBER", "22", "8", "0", "N", "~"}, {"TREE_ID", "NUMBER", "22", "6", "0", "Y", "~"},
      {"PICKED", "DATE", "7", "~", "~", "Y", "SYSDATE"}, {"WEIGHT", "NUMBER", "22", "8", "3", "Y", "~"}},
     true},
    {"Constraints", "SYSTEM",
     "SELECT constraint_name, constraint_type, search_condition, r_owner, r_constraint_name, delete_rule FROM all_constraints WHERE owner = 'ORCHARD' and table_name = 'TREES'",
     {{"PK_TREES", "P", "~", "~", "~", "~"}, {"NN_TREES_VARIETY", "C", "\"VARIETY\" IS NOT NULL", "~", "~", "~"},
      {"CK_TREES_GRADE", "C", "grade IN ('A', 'B', 'C')", "~", "~", "~"}}},
    {"ForeignKey", "ORCHARD",
     "SELECT constraint_name, constraint_type, search_condition, r_owner, r_constraint_name, delete_rule FROM all_constraints WHERE owner = 'ORCHARD' and table_name = 'HARVESTS'",
     {{"PK_HARVESTS", "P", "~", "~", "~", "~"}, {"FK_HARVESTS_TREE", "R", "~", "ORCHARD", "PK_TREES", "CASCADE"},
      {"UK_HARVESTS_DAY", "U", "~", "~", "~", "~"}}},
    {"ConstraintColumns", "SYSTEM",
     "SELECT column_name, position, table_name FROM all_cons_columns WHERE owner = 'ORCHARD' and constraint_name = 'UK_HARVESTS_DAY'",
     {{"TREE_ID", "1", "HARVESTS"}, {"PICKED", "2", "HARVESTS"}}},
    {"Views", "SYSTEM", "SELECT owner, view_name FROM all_views WHERE  owner <> 'SYS' AND owner <> 'SYSTEM'",
     {{"ORCHARD", "TREE_HEIGHTS"}, {"ORCHARD", "HARVEST_TOTALS"}}},
    {"ViewText", "PICKER", "SELECT text FROM all_views WHERE owner='ORCHARD' AND view_name='TREE_HEIGHTS'",
     {{"SELECT variety, height FROM trees"}}},
    {"OwnerTables", "SYSTEM", "SELECT table_name FROM all_tables WHERE owner = 'ORCHARD'",
     {{"TREES"}, {"HARVESTS"}, {"PHOTOS"}}},
    {"OwnerTablesThroughLink", "ORCHARD", "SELECT table_name FROM all_tables@ORCHARD_HOME WHERE owner = 'ORCHARD'",
     {{"TREES"}, {"HARVESTS"}, {"PHOTOS"}}},
    {"OwnerViews", "SYSTEM", "SELECT view_name FROM all_views WHERE owner = 'ORCHARD'", {{"TREE_HEIGHTS"}, {"HARVEST_TOTALS"}}},
    {"OwnerIndexes", "SYSTEM", "SELECT index_name FROM all_indexes WHERE table_type='TABLE' and owner = 'ORCHARD'",
     {{"PK_TREES"}, {"PK_HARVESTS"}, {"UK_HARVESTS_DAY"}, {"I_TREES_VARIETY"}, {"I_HARVESTS_PICKED"}}},
    {"OwnerSynonyms", "SYSTEM", "SELECT synonym_name FROM all_synonyms WHERE owner = 'ORCHARD'", {{"PICKS"}}},
    {"OwnerLinks", "ORCHARD", "SELECT db_link FROM all_db_links WHERE owner = 'ORCHARD'", {{"ORCHARD_HOME"}}},
    {"OwnerSnapshots", "SYSTEM", "SELECT name FROM all_snapshots WHERE owner = 'ORCHARD'", {{"TREE_COPY"}}},
    {"Tablespaces", "SYSTEM", "SELECT tablespace_name FROM sys.dba_tablespaces",
     {{"SYSTEM"}, {"USER_DATA"}, {"ROLLBACK_DATA"}, {"TEMPORARY_DATA"}}},
    // Nine segments of 10240 bytes (three tables, a snapshot, five indexes) in 10 MB.
    {"TablespaceFree", "SYSTEM", "SELECT to_char(SUM(bytes)) FROM sys.dba_free_space WHERE tablespace_name = 'USER_DATA'",
     {{"10393600"}}},
    {"TablespaceUsed", "SYSTEM", "SELECT to_char(SUM(bytes)) FROM sys.dba_extents WHERE tablespace_name = 'USER_DATA'",
     {{"92160"}}},
    {"TablespaceWithoutExtents", "SYSTEM", "SELECT to_char(SUM(bytes)) FROM sys.dba_extents WHERE tablespace_name = 'TEMPORARY_DATA'",
     {{"~"}}},
    {"Links", "ORCHARD", "SELECT owner, db_link FROM all_db_links", {{"ORCHARD", "ORCHARD_HOME"}}},
    {"Snapshots", "SYSTEM", "SELECT owner, name FROM all_snapshots WHERE  owner <> 'SYS' AND owner <> 'SYSTEM'",
     {{"ORCHARD", "TREE_COPY"}}},
    // SYS owns the bookkeeping of incremental exports.
    {"TableOwners", "SYSTEM", "SELECT owner FROM all_tables GROUP BY owner", {{"ORCHARD"}, {"SYS"}}},
    {"ViewOwnersThroughLink", "ORCHARD", "SELECT owner FROM all_views@ORCHARD_HOME GROUP BY owner", {{"ORCHARD"}}},
    {"RepSchema", "SYSTEM", "SELECT sname from all_repcat WHERE sname = 'ORCHARD' and master = 'Y'", {{"ORCHARD"}}},
    {"RepObject", "SYSTEM", "SELECT sname, oname, type from all_repobject WHERE sname = 'ORCHARD' and oname = 'TREES' and type = 'TABLE'",
     {{"ORCHARD", "TREES", "TABLE"}}},
    {"FindLink", "SYSTEM", "SELECT db_link FROM sys.dba_db_links WHERE owner = 'ORCHARD' and db_link = 'ORCHARD_HOME'",
     {{"ORCHARD_HOME"}}},
    {"FindUser", "SYSTEM", "SELECT username from all_users WHERE username = 'PICKER'", {{"PICKER"}}},
    {"FindSnapshot", "SYSTEM", "SELECT name, updatable FROM all_snapshots WHERE owner = 'ORCHARD' and name = 'TREE_COPY'",
     {{"TREE_COPY", "NO"}}},
    {"GlobalName", "PICKER", "SELECT * FROM global_name", {{"MAIN.NET"}}},
    {"UserLinks", "SYSTEM", "SELECT db_link FROM sys.dba_db_links WHERE owner = 'ORCHARD'", {{"ORCHARD_HOME"}}},
    {"GrantedTableOwners", "PICKER",
     "SELECT owner FROM all_tab_privs_recd WHERE grantee in ('PUBLIC', 'PICKER') and      table_name IN (SELECT table_name from all_tables WHERE all_tab_privs_recd.table_name = all_tables.table_name and all_tab_privs_recd.owner = all_tables.owner)      GROUP BY owner",
     {{"ORCHARD"}}},
    {"GrantedViewOwners", "PICKER",
     "SELECT owner FROM all_tab_privs_recd WHERE grantee in ('PUBLIC', 'PICKER') and      table_name IN (SELECT view_name from all_views WHERE all_tab_privs_recd.table_name = all_views.view_name and all_tab_privs_recd.owner = all_views.owner)      GROUP BY owner",
     {{"ORCHARD"}}},
    {"DbDomain", "PICKER", "SELECT VALUE FROM V$PARAMETER WHERE NAME = 'db_domain'", {{"NET"}}},
    {"LinkInfo", "ORCHARD", "SELECT username, host from all_db_links WHERE owner = 'ORCHARD' and db_link = 'ORCHARD_HOME'",
     {{"ORCHARD", "{DIR}"}}},
    {"IndexTable", "SYSTEM", "SELECT table_owner, table_name from all_indexes where owner = 'ORCHARD' and index_name = 'I_HARVESTS_PICKED'",
     {{"ORCHARD", "HARVESTS"}}},
    {"IndexColumns", "SYSTEM",
     "SELECT column_name, column_position from all_ind_columns where index_owner = 'ORCHARD' AND index_name = 'I_HARVESTS_PICKED' AND table_owner = 'ORCHARD' AND table_name = 'HARVESTS'",
     {{"PICKED", "1"}, {"WEIGHT", "2"}}},
    {"SynonymTarget", "PICKER", "SELECT table_owner, table_name, db_link from all_synonyms where owner = 'PUBLIC' and synonym_name = 'TREES'",
     {{"ORCHARD", "TREES", "~"}}},
    {"RowCount", "PICKER", "SELECT COUNT(*) FROM ORCHARD.TREES", {{"3"}}},
    // One table read here and through a link: the link tells the two apart.
    {"LocalAndLinkedTableOfOneName", "ORCHARD",
     "SELECT ORCHARD.TREES.TREE_ID, ORCHARD.TREES.TREE_ID@ORCHARD_HOME FROM ORCHARD.TREES, "
     "ORCHARD.TREES@ORCHARD_HOME WHERE ORCHARD.TREES.TREE_ID = 1 AND TREES.TREE_ID@ORCHARD_HOME = 2",
     {{"1", "2"}}},
    {"SelectAllOfSnapshot", "ORCHARD", "select * from ORCHARD.TREE_COPY",
     {{"1", "Bramley", "1987-03-14 00:00:00", "6.25", "A", "120", "*", "~"},
      {"2", "Cox's Orange", "1991-11-02 00:00:00", "4.5", "B", "~", "~", "~"},
      {"3", "Conference", "~", "~", "A", "~", "~", "~"}}},
    {"SelectAllOfView", "PICKER", "select * from ORCHARD.TREE_HEIGHTS",
     {{"Bramley", "6.25"}, {"Cox's Orange", "4.5"}, {"Conference", "~"}}},
    {"ViewWithGroupBy", "ORCHARD", "select * from ORCHARD.HARVEST_TOTALS", {{"1", "597.75", "2"}, {"2", "95", "1"}}},
    {"PublicSynonym", "PICKER", "SELECT variety FROM trees WHERE tree_id = 2", {{"Cox's Orange"}}},
    {"PrivateSynonym", "ORCHARD", "SELECT count(*) FROM picks", {{"3"}}},
    {"JoinWithOrderBy", "ORCHARD",
     "SELECT t.variety, h.weight FROM trees t, harvests h WHERE t.tree_id = h.tree_id ORDER BY h.weight DESC",
     {{"Bramley", "310.5"}, {"Bramley", "287.25"}, {"Cox's Orange", "95"}}, true},
    {"FunctionsAndDecode", "ORCHARD",
     "SELECT to_char(planted, 'DD-MON-YYYY'), nvl(yield, -1), decode(grade, 'A', 'top', 'B', 'good', 'other'), "
     "to_char(height, '990.99'), user FROM trees ORDER BY tree_id",
     {{"14-MAR-1987", "120", "top", "   6.25", "ORCHARD"}, {"02-NOV-1991", "-1", "good", "   4.50", "ORCHARD"},
      {"~", "-1", "top", "~", "ORCHARD"}},
     true},
    {"DefaultDateText", "ORCHARD", "SELECT to_char(planted) FROM trees WHERE tree_id = 1", {{"14-MAR-87"}}},
    {"DateModels", "ORCHARD",
     "SELECT to_char(to_date('05-03-1995 14:07:09', 'DD-MM-YYYY HH24:MI:SS'), "
     "'fmDay, Ddth Month YYYY HH:MI P.M.'), to_char(planted, 'Month DDSPTH \"of\" YEAR'), "
     "to_char(to_date('2450000', 'J'), 'YYYY-MM-DD DY') FROM trees WHERE tree_id = 1",
     {{"Sunday, 5th March 1995 2:7 P.M.", "March     FOURTEENTH of NINETEEN EIGHTY-SEVEN",
       "1995-10-09 MON"}}},
    {"SysdateArithmetic", "ORCHARD", "SELECT count(*) FROM dual WHERE sysdate + 1/24 > sysdate AND sysdate - 1 < sysdate", {{"1"}}},
    {"CorrelatedExists", "ORCHARD",
     "SELECT variety FROM trees t WHERE EXISTS (SELECT 1 FROM harvests h WHERE h.tree_id = t.tree_id AND h.weight > 100)",
     {{"Bramley"}}},
    {"GroupedExpressions", "ORCHARD",
     "SELECT decode(grade, 'A', 'top', 'other'), to_char(count(*)), t.grade FROM trees t GROUP BY grade ORDER BY 3",
     {{"top", "2", "A"}, {"other", "1", "B"}}, true},
    {"GroupByHaving", "ORCHARD", "SELECT tree_id, SUM(weight) FROM harvests GROUP BY tree_id HAVING COUNT(*) > 1", {{"1", "597.75"}}},
    {"OuterJoin", "ORCHARD",
     "SELECT t.variety, h.weight FROM trees t, harvests h WHERE t.tree_id = h.tree_id(+) AND h.weight(+) > 100 ORDER BY t.tree_id, h.weight",
     {{"Bramley", "287.25"}, {"Bramley", "310.5"}, {"Cox's Orange", "~"}, {"Conference", "~"}}, true},
    {"QuotedOwnerValue", "SYSTEM", "SELECT table_name FROM all_tables WHERE owner = 'O''HARA'", {}},
    {"DivisionIsExact", "ORCHARD", "SELECT 1/24 * 24, 7/2 FROM dual", {{"1", "3.5"}}},
    {"EmptyTextIsNull", "ORCHARD", "SELECT count(*) FROM trees WHERE '' IS NULL", {{"3"}}},
};

// Makes one test per row of the table, named like Sample/Queries.GiveTheExpectedRows/AllUsers, so
// a single case can be picked with a test filter. The table has to be defined above this line.
INSTANTIATE_TEST_SUITE_P(Sample, Queries, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

// A change and the query that proves it. The statements usually return nothing worth comparing, so
// the case looks at the dictionary or at the rows afterwards. Checking one narrow fact, such as
// the nullable flag of one column, keeps a case independent of the rest of the sample schema.
struct DdlCase {
  const char* name;
  const char* user;
  // Run in this order, all by `user`. Later ones may need the earlier ones:
  // AlterTableAddForeignKey creates PRUNINGS before it adds the key, and RefreshTakesMasterRows
  // inserts the tree before the refresh that has to copy it.
  std::vector<const char*> statements;
  // Often the same as `user`, but a different name shows that the change reaches others: SYSTEM
  // creates a public synonym or link, and PICKER has to see it from a session that was open all
  // along.
  const char* check_user;
  const char* check;  // the catalog (or rows) after the statements
  // Written as in QueryCase, with "~" for null and the same placeholders. An empty list means that
  // the check must find nothing, as after DropPublicSynonym.
  Rows rows;
  // True for lists of columns, where the order of definition is part of what is checked.
  bool ordered = false;
};

// As with the queries, each case starts from a new sample schema. Here that is essential:
// DropUserCascade removes ORCHARD altogether, and the cases after it need that user again.
class Ddl : public SampleTest, public ::testing::WithParamInterface<DdlCase> {};

// Changes and check run in different sessions when the two users differ, so the check can only see
// what the statements left in the database and not something held by the session that made the
// change.
TEST_P(Ddl, LeavesTheCatalogAsExpected) {
  const DdlCase& c = GetParam();
  try {
    // An engine error in one statement leaves the loop through the handler below, so the check
    // never runs on a half-done change. The statements are filled in too, since links name the
    // database directory with {DIR} and thereby lead back to this same database.
    for (const char* s : c.statements) Sql(As(c.user), Fill(s));
    // Copied for the same reason as in the query test: the cells are changed and the parameter is
    // const.
    Rows expected = c.rows;
    for (auto& r : expected)
      for (auto& cell : r) cell = Fill(cell);
    // Reached only when all the statements went through, so a mismatch here means a wrong effect
    // and not a refused statement.
    EXPECT_TRUE(SameRows(expected, Sql(As(c.check_user), Fill(c.check)), c.ordered));
  } catch (const EngineError& e) {
    FAIL() << e.what() << " at " << e.position();
  }
}

// The check has to tell the new state from the old one. CreateOrReplaceView asks for X = 1: the
// heights are 6.25, 4.5 and null, so only the second definition, with TREE_ID, finds a row.
// AlterTableAddColumns looks at column_id > 8 because TREES starts with eight columns.
// DropConstraintCascade expects PK_HARVESTS alone, since the foreign key goes with the primary key
// it refers to. PrivateLinkTakesPublicHost creates a private link without USING, which works only
// if the host comes from the public link of the same name.
const DdlCase kDdl[] = {
    {"CreateUserAndGrantConnect", "SYSTEM", {"CREATE USER GROWER IDENTIFIED BY seedling", "GRANT CONNECT TO GROWER"},
     "SYSTEM", "SELECT granted_role FROM sys.dba_role_privs WHERE grantee = 'GROWER'", {{"CONNECT"}}},
    {"DropUserCascade", "SYSTEM", {"DROP USER ORCHARD CASCADE"},
     "SYSTEM", "SELECT count(*) FROM all_objects WHERE owner = 'ORCHARD'", {{"0"}}},
    {"DropUserCascadeLeavesOthers", "SYSTEM", {"DROP USER ORCHARD CASCADE"},
     "SYSTEM", "SELECT username FROM all_users WHERE username IN ('ORCHARD', 'PICKER')", {{"PICKER"}}},
    {"CreateRoleNotIdentified", "SYSTEM", {"CREATE ROLE PRUNERS NOT IDENTIFIED"},
     "SYSTEM", "SELECT role, password_required from sys.dba_roles WHERE role = 'PRUNERS'", {{"PRUNERS", "NO"}}},
    {"CreateRoleWithPassword", "SYSTEM", {"CREATE ROLE PRUNERS IDENTIFIED BY shears"},
     "SYSTEM", "SELECT role, password_required from sys.dba_roles WHERE role = 'PRUNERS'", {{"PRUNERS", "YES"}}},
    {"AlterRoleNoPassword", "SYSTEM", {"ALTER ROLE ORCHARD_KEEPER NOT IDENTIFIED"},
     "SYSTEM", "SELECT password_required from sys.dba_roles WHERE role = 'ORCHARD_KEEPER'", {{"NO"}}},
    {"AlterRolePassword", "SYSTEM", {"ALTER ROLE ORCHARD_READER IDENTIFIED BY ladder"},
     "SYSTEM", "SELECT password_required from sys.dba_roles WHERE role = 'ORCHARD_READER'", {{"YES"}}},
    {"DropRole", "SYSTEM", {"DROP ROLE ORCHARD_READER"},
     "SYSTEM", "SELECT granted_role FROM sys.dba_role_privs WHERE grantee IN ('PICKER', 'ORCHARD_KEEPER')", {{"CONNECT"}}},
    {"GrantList", "SYSTEM", {"GRANT CONNECT, RESOURCE, CREATE SNAPSHOT TO PICKER", "GRANT EXECUTE ANY PROCEDURE TO PICKER"},
     "SYSTEM", "SELECT privilege FROM sys.dba_sys_privs WHERE grantee = 'PICKER'",
     {{"CREATE SNAPSHOT"}, {"EXECUTE ANY PROCEDURE"}}},
    {"GrantRoleToRole", "SYSTEM", {"GRANT ORCHARD_KEEPER TO PICKER", "REVOKE ORCHARD_READER FROM PICKER"},
     "SYSTEM", "SELECT granted_role FROM sys.dba_role_privs WHERE grantee = 'PICKER'", {{"CONNECT"}, {"ORCHARD_KEEPER"}}},
    {"DropTableCascadeConstraints", "ORCHARD", {"DROP TABLE ORCHARD.TREES CASCADE CONSTRAINTS"},
     "ORCHARD", "SELECT constraint_name FROM all_constraints WHERE owner = 'ORCHARD'",
     {{"PK_HARVESTS"}, {"UK_HARVESTS_DAY"}}},
    {"DropIndex", "ORCHARD", {"DROP INDEX ORCHARD.I_TREES_VARIETY"},
     "ORCHARD", "SELECT index_name FROM all_indexes WHERE table_type='TABLE' and owner = 'ORCHARD' and table_name = 'TREES'",
     {{"PK_TREES"}}},
    {"DropPublicSynonym", "SYSTEM", {"DROP PUBLIC SYNONYM TREES"},
     "SYSTEM", "SELECT synonym_name FROM all_synonyms WHERE owner = 'PUBLIC'", {}},
    {"DropPrivateSynonym", "ORCHARD", {"DROP  SYNONYM ORCHARD.PICKS"},
     "ORCHARD", "SELECT synonym_name FROM all_synonyms WHERE owner = 'ORCHARD'", {}},
    {"CreateTableOfDesigner", "ORCHARD",
     {"CREATE TABLE ORCHARD.T  (ID NUMBER(10,0) CONSTRAINT nn_TID NOT NULL, NAME VARCHAR2(10) DEFAULT 'x', CONSTRAINT pk_T PRIMARY KEY (ID))"},
     "ORCHARD", "SELECT column_name, data_type, data_length, data_precision, data_scale, nullable, data_default FROM all_tab_columns where owner = 'ORCHARD' and table_name = 'T'",
     {{"ID", "NUMBER", "22", "10", "0", "N", "~"}, {"NAME", "VARCHAR2", "10", "~", "~", "Y", "'x'"}}, true},
    {"CreateTableConstraints", "ORCHARD",
     {"CREATE TABLE ORCHARD.T  (ID NUMBER(10,0) CONSTRAINT nn_TID NOT NULL, NAME VARCHAR2(10) DEFAULT 'x', CONSTRAINT pk_T PRIMARY KEY (ID))"},
     "ORCHARD", "SELECT constraint_name, constraint_type, search_condition FROM all_constraints WHERE owner = 'ORCHARD' and table_name = 'T'",
     {{"NN_TID", "C", "\"ID\" IS NOT NULL"}, {"PK_T", "P", "~"}}},
    {"CreateTableAsSelect", "ORCHARD", {"CREATE TABLE ORCHARD.OLD_TREES AS SELECT tree_id, variety FROM trees WHERE planted < TO_DATE('1990-01-01', 'YYYY-MM-DD')"},
     "ORCHARD", "SELECT * FROM old_trees", {{"1", "Bramley"}}},
    {"AlterTableAddColumns", "ORCHARD", {"ALTER TABLE ORCHARD.TREES ADD (PRUNED DATE, ROW_NO NUMBER(3) CONSTRAINT uk_TREESROW_NO UNIQUE)"},
     "ORCHARD", "SELECT column_name, data_type, nullable FROM all_tab_columns where owner = 'ORCHARD' and table_name = 'TREES' and column_id > 8",
     {{"PRUNED", "DATE", "Y"}, {"ROW_NO", "NUMBER", "Y"}}, true},
    {"AlterTableModify", "ORCHARD", {"ALTER TABLE ORCHARD.TREES MODIFY HEIGHT NUMBER(6,2) DEFAULT 0"},
     "ORCHARD", "SELECT data_precision, data_scale, data_default FROM all_tab_columns where owner = 'ORCHARD' and table_name = 'TREES' and column_name = 'HEIGHT'",
     {{"6", "2", "0"}}},
    {"AlterTableModifyNotNull", "ORCHARD", {"ALTER TABLE ORCHARD.TREES MODIFY GRADE CONSTRAINT nn_TREESGRADE NOT NULL"},
     "ORCHARD", "SELECT nullable FROM all_tab_columns where owner = 'ORCHARD' and table_name = 'TREES' and column_name = 'GRADE'",
     {{"N"}}},
    {"AlterTableAddUnique", "ORCHARD", {"ALTER TABLE ORCHARD.TREES ADD CONSTRAINT uk_TREESVARIETY UNIQUE(VARIETY)"},
     "ORCHARD", "SELECT constraint_type FROM all_constraints WHERE owner = 'ORCHARD' and constraint_name = 'UK_TREESVARIETY'",
     {{"U"}}},
    {"AlterTableAddCheck", "ORCHARD", {"ALTER TABLE ORCHARD.HARVESTS ADD CONSTRAINT ck_HARVESTSWEIGHT CHECK (WEIGHT > 0)"},
     "ORCHARD", "SELECT search_condition FROM all_constraints WHERE owner = 'ORCHARD' and constraint_name = 'CK_HARVESTSWEIGHT'",
     {{"WEIGHT > 0"}}},
    {"DropConstraintCascade", "ORCHARD", {"ALTER TABLE ORCHARD.TREES DROP CONSTRAINT PK_TREES CASCADE"},
     "ORCHARD", "SELECT constraint_name FROM all_constraints WHERE owner = 'ORCHARD' and constraint_type IN ('P', 'R')",
     {{"PK_HARVESTS"}}},
    {"DropPrimaryKeyCascade", "ORCHARD", {"ALTER TABLE ORCHARD.TREES DROP PRIMARY KEY CASCADE"},
     "ORCHARD", "SELECT nullable FROM all_tab_columns where owner = 'ORCHARD' and table_name = 'TREES' and column_name = 'TREE_ID'",
     {{"Y"}}},
    {"DropNotNullMakesNullable", "ORCHARD", {"ALTER TABLE ORCHARD.TREES DROP CONSTRAINT NN_TREES_VARIETY CASCADE"},
     "ORCHARD", "SELECT nullable FROM all_tab_columns where owner = 'ORCHARD' and table_name = 'TREES' and column_name = 'VARIETY'",
     {{"Y"}}},
    {"CreateIndex", "ORCHARD", {"CREATE INDEX ORCHARD.I_TREES_PLANTED ON ORCHARD.TREES (PLANTED, VARIETY)"},
     "ORCHARD", "SELECT column_name, column_position FROM all_ind_columns WHERE index_owner='ORCHARD' AND index_name='I_TREES_PLANTED'",
     {{"PLANTED", "1"}, {"VARIETY", "2"}}},
    {"CreatePublicSynonym", "SYSTEM", {"CREATE PUBLIC SYNONYM HARVESTS FOR ORCHARD.HARVESTS"},
     "PICKER", "SELECT owner, table_owner, table_name FROM all_synonyms WHERE synonym_name = 'HARVESTS'",
     {{"PUBLIC", "ORCHARD", "HARVESTS"}}},
    {"CreateSynonymOverLink", "ORCHARD", {"CREATE  SYNONYM ORCHARD.FAR_TREES FOR ORCHARD.TREES@ORCHARD_HOME"},
     "ORCHARD", "SELECT count(*) FROM far_trees", {{"3"}}},
    {"DropView", "ORCHARD", {"DROP VIEW ORCHARD.TREE_HEIGHTS"},
     "ORCHARD", "SELECT view_name FROM all_views WHERE owner = 'ORCHARD'", {{"HARVEST_TOTALS"}}},
    {"CreateOrReplaceView", "ORCHARD",
     {"CREATE OR REPLACE VIEW ORCHARD.V (A, X) AS SELECT ORCHARD.TREES.VARIETY, ORCHARD.TREES.HEIGHT FROM ORCHARD.TREES",
      "CREATE OR REPLACE VIEW ORCHARD.V (A, X) AS SELECT ORCHARD.TREES.VARIETY, ORCHARD.TREES.TREE_ID FROM ORCHARD.TREES"},
     "ORCHARD", "SELECT * FROM ORCHARD.V WHERE X = 1", {{"Bramley", "1"}}},
    {"ViewOverLink", "ORCHARD",
     {"CREATE OR REPLACE VIEW ORCHARD.FAR (VARIETY) AS SELECT ORCHARD.TREES.VARIETY@ORCHARD_HOME FROM ORCHARD.TREES@ORCHARD_HOME"},
     "ORCHARD", "SELECT count(*) FROM far", {{"3"}}},
    {"CreatePublicLink", "SYSTEM", {"CREATE PUBLIC DATABASE LINK FARM.NET CONNECT TO ORCHARD IDENTIFIED BY \"apple pie\" USING '{DIR}'"},
     "PICKER", "SELECT owner, db_link, username, host FROM all_db_links", {{"PUBLIC", "FARM.NET", "ORCHARD", "{DIR}"}}},
    {"DropPublicLink", "SYSTEM",
     {"CREATE PUBLIC DATABASE LINK FARM.NET USING '{DIR}'", "DROP PUBLIC DATABASE LINK FARM.NET"},
     "PICKER", "SELECT owner, db_link FROM all_db_links", {}},
    {"AlterTableAddForeignKey", "ORCHARD",
     {"CREATE TABLE ORCHARD.PRUNINGS  (TREE_ID NUMBER(6), PRUNED DATE)",
      "ALTER TABLE ORCHARD.PRUNINGS ADD CONSTRAINT fk_PRUNINGSTREE_ID FOREIGN KEY (TREE_ID) REFERENCES ORCHARD.TREES(TREE_ID) ON DELETE CASCADE"},
     "ORCHARD", "SELECT constraint_type, r_owner, r_constraint_name, delete_rule FROM all_constraints WHERE table_name = 'PRUNINGS'",
     {{"R", "ORCHARD", "PK_TREES", "CASCADE"}}},
    {"DropLinks", "ORCHARD", {"DROP  DATABASE LINK ORCHARD_HOME"},
     "SYSTEM", "SELECT count(*) FROM sys.dba_db_links", {{"0"}}},
    {"SnapshotOfLinkTable", "ORCHARD",
     {"CREATE SNAPSHOT ORCHARD.HARVEST_COPY REFRESH FORCE NEXT sysdate + 1/24 + 30/1440 FOR UPDATE AS SELECT * FROM ORCHARD.HARVESTS@ORCHARD_HOME"},
     "ORCHARD", "SELECT name, updatable, master_owner, master, master_link FROM all_snapshots WHERE name = 'HARVEST_COPY'",
     {{"HARVEST_COPY", "YES", "ORCHARD", "HARVESTS", "ORCHARD_HOME"}}},
    {"SnapshotReadOnly", "ORCHARD",
     {"CREATE SNAPSHOT ORCHARD.HARVEST_COPY   AS SELECT * FROM ORCHARD.HARVESTS@ORCHARD_HOME"},
     "ORCHARD", "SELECT count(*) FROM harvest_copy", {{"3"}}},
    {"RefreshTakesMasterRows", "ORCHARD",
     {"INSERT INTO trees (tree_id, variety) VALUES (4, 'Egremont Russet')", "BEGIN DBMS_SNAPSHOT.REFRESH('TREE_COPY'); END;"},
     "ORCHARD", "SELECT variety FROM tree_copy WHERE tree_id = 4", {{"Egremont Russet"}}},
    {"ReplicationBlocks", "SYSTEM",
     {"BEGIN DBMS_REPCAT.CREATE_SNAPSHOT_REPSCHEMA('ORCHARD', 'ORCHARD_HOME'); END;",
      "BEGIN DBMS_REPCAT.CREATE_SNAPSHOT_REPOBJECT('ORCHARD', 'TREE_COPY', 'snapshot'); END;"},
     "SYSTEM", "SELECT sname, oname, type from all_repobject WHERE sname = 'ORCHARD' and oname = 'TREE_COPY' and type = 'SNAPSHOT'",
     {{"ORCHARD", "TREE_COPY", "SNAPSHOT"}}},
    {"PublicLinkWithoutAccount", "SYSTEM",
     {"CREATE PUBLIC DATABASE LINK MAIN.NET USING '{DIR}'"},
     "PICKER", "SELECT count(*) FROM ORCHARD.TREES@MAIN.NET", {{"3"}}},
    {"PrivateLinkTakesPublicHost", "SYSTEM",
     {"CREATE PUBLIC DATABASE LINK MAIN.NET USING '{DIR}'",
      "CREATE DATABASE LINK MAIN.NET CONNECT TO ORCHARD IDENTIFIED BY \"apple pie\""},
     "SYSTEM", "SELECT count(*) FROM ORCHARD.HARVESTS@MAIN.NET", {{"3"}}},
    {"LinkOfDialogWithoutAccount", "ORCHARD",
     {"CREATE  DATABASE LINK FAR.NET CONNECT TO  IDENTIFIED BY  USING '{DIR}'"},
     "ORCHARD", "SELECT owner, db_link, username, host FROM all_db_links WHERE db_link = 'FAR.NET'",
     {{"ORCHARD", "FAR.NET", "~", "{DIR}"}}},
    {"Comment", "ORCHARD", {"COMMENT ON COLUMN trees.yield IS 'kg per year'"},
     "ORCHARD", "SELECT comments FROM all_col_comments WHERE table_name = 'TREES' AND column_name = 'YIELD'", {{"kg per year"}}},
};

// Names the tests after their cases, as for the queries. The prefix Sample is the same in both,
// but the suites differ, so the names do not collide.
INSTANTIATE_TEST_SUITE_P(Sample, Ddl, ::testing::ValuesIn(kDdl),
                         [](const auto& info) { return std::string(info.param.name); });

// A read-only transaction reads one snapshot while another session changes the table, refuses
// changes of its own, and sees the change once it is committed.
TEST_F(SampleTest, ReadOnlyTransactionKeepsItsSnapshot) {
  // A second session of the same user: the transaction belongs to a session, so orchard_ can go on
  // changing the table while this one reads.
  auto reader = Connect("ORCHARD", kSamplePassword);
  Sql(*reader, "SET TRANSACTION READ ONLY");
  // Runs while the read-only transaction is open and must neither wait for it nor fail.
  Sql(As("ORCHARD"), "INSERT INTO trees (tree_id, variety) VALUES (9, 'Keeper')");
  // Still the three trees of the sample, although the other session has added a fourth in the
  // meantime.
  EXPECT_EQ(Sql(*reader, "SELECT count(*) FROM trees"), Rows{{"3"}});
  // A change is refused with 1456, and the table keeps its rows, as the count of 4 below confirms.
  EXPECT_EQ(CodeOf(*reader, "DELETE FROM trees"), 1456);
  // DDL is refused with the same code; it may not end the transaction by a commit of its own and
  // then go through.
  EXPECT_EQ(CodeOf(*reader, "CREATE TABLE scratch (n NUMBER)"), 1456);
  Sql(*reader, "COMMIT");
  // COMMIT gave up the old snapshot, so the count now includes the tree with number 9.
  EXPECT_EQ(Sql(*reader, "SELECT count(*) FROM trees"), Rows{{"4"}});
  // A new read-only transaction, this time to be ended by a call on the session instead of an SQL
  // statement.
  Sql(*reader, "SET TRANSACTION READ ONLY");
  reader->Commit();  // the client's commit ends it too
  // The code would be 1456 if the transaction were still read-only; 0 shows that the call ended
  // it.
  EXPECT_EQ(CodeOf(*reader, "DELETE FROM trees WHERE tree_id = 9"), 0);
}

}  // namespace
}  // namespace tvx::engine::testing
