// The export views sys.exu7*: the export's type codes and owner ids, what each user sees,
// and the values the export writes into its statements.
#include <gtest/gtest.h>

#include "sample_fixture.h"

namespace tvx::engine::testing {
namespace {

using ExportViews = SampleTest;

TEST_F(ExportViews, ColumnsReportRowidAs69AndLongRawAs24) {
  EXPECT_TRUE(SameRows({{"PHOTO_ID", "2", "22"}, {"IMAGE", "24", "*"}, {"LOCATOR", "69", "*"}},
                       Sql(As("ORCHARD"),
                           "SELECT name, type, length FROM sys.exu7colu WHERE "
                           "tname = 'PHOTOS' ORDER BY colid"),
                       true));
}

TEST_F(ExportViews, ColumnsCarryTheirNotNullConstraintDefaultAndComment) {
  EXPECT_TRUE(SameRows({{"TREE_ID", "0", "~", "~", "0", "1"},
                        {"VARIETY", "1", "NN_TREES_VARIETY", "~", "0", "1"},
                        {"GRADE", "0", "~", "'A'", "3", "1"}},
                       Sql(As("ORCHARD"),
                           "SELECT c.name, c.isnull, c.conname, c.default$, c.dfltlen, c.enabled "
                           "FROM sys.exu7col c, sys.exu7tab t WHERE c.tobjid = t.objid AND "
                           "t.name = 'TREES' AND c.colid IN (1, 2, 5) ORDER BY c.colid"),
                       true));
}

// Holders of EXP_FULL_DATABASE see every row of the whole-database views, others only
// their own; SYS has owner id 0 and PUBLIC 1.
TEST_F(ExportViews, EachUserSeesWhatItMayExport) {
  const struct {
    const char* user;
    const char* sql;
    Rows expected;
  } cases[] = {
      {"PICKER", "SELECT name FROM sys.exu7usr", {{"PICKER"}}},
      {"SYSTEM",
       "SELECT name, userid FROM sys.exu7usr WHERE name IN ('SYS', 'PICKER')",
       {{"SYS", "0"}, {"PICKER", "*"}}},
      {"PICKER", "SELECT name FROM sys.exu7usru", {{"PICKER"}}},
      {"PICKER", "SELECT count(*) FROM sys.exu7ful WHERE role = 'EXP_FULL_DATABASE'", {{"0"}}},
      {"SYSTEM", "SELECT count(*) FROM sys.exu7ful WHERE role = 'EXP_FULL_DATABASE'", {{"1"}}},
      {"PICKER", "SELECT name FROM sys.exu7lnk", {}},
      {"ORCHARD",
       "SELECT owner, name, user$, passwd, public$ FROM sys.exu7lnk",
       {{"ORCHARD", "ORCHARD_HOME", "ORCHARD", kSamplePassword, "0"}}},
      {"SYSTEM",
       "SELECT synnam, synown, synownid, public$ FROM sys.exu7syn",
       {{"PICKS", "ORCHARD", "*", "0"}, {"TREES", "PUBLIC", "1", "1"}}},
      {"PICKER", "SELECT synnam FROM sys.exu7syn", {}},
      {"PICKER", "SELECT role FROM sys.exu7rol", {{"ORCHARD_READER"}, {"CONNECT"}}},
      {"PICKER", "SELECT name FROM sys.exu7tabu", {}},
      {"PICKER", "SELECT vname FROM sys.exu7vew", {}},
      {"ORCHARD", "SELECT name FROM sys.exu7tab WHERE name = 'TREES'", {{"TREES"}}},
      // The storage words of DDL name columns here.
      {"ORCHARD",
       "SELECT tablespace, pctfree$, initrans, maxtrans FROM sys.exu7tabu WHERE name = 'TREES'",
       {{"USER_DATA", "10", "1", "255"}}},
      {"ORCHARD", "SELECT blocksize FROM sys.exu7bsz", {{"2048"}}},
      {"ORCHARD", "SELECT value FROM sys.exu7cpo", {{"0"}}},
      // The whole-database export's views: the system's objects to the export's holders only.
      {"SYSTEM", "SELECT name FROM sys.exu7tsp",
       {{"USER_DATA"}, {"ROLLBACK_DATA"}, {"TEMPORARY_DATA"}}},
      {"ORCHARD", "SELECT name FROM sys.exu7tsp", {}},
      {"ORCHARD", "SELECT grantee FROM sys.exu7spv", {}},
      {"SYSTEM", "SELECT priv FROM sys.exu7spv WHERE grantee = 'ORCHARD'", {{"CREATE SNAPSHOT"}}},
      {"SYSTEM", "SELECT owner FROM sys.exu7tab WHERE name = '_default_auditing_options_'",
       {{"SYS"}}},
      {"ORCHARD", "SELECT owner FROM sys.exu7tab WHERE name = '_default_auditing_options_'", {}},
      {"ORCHARD",
       "SELECT tname, cname, rtname, rcname, action, enabled FROM sys.exu7ref",
       {{"HARVESTS", "FK_HARVESTS_TREE", "TREES", "PK_TREES", "1", "1"}}},
      {"PICKER", "SELECT tname FROM sys.exu7ref", {}},
      {"ORCHARD", "SELECT colname FROM sys.exu7coe WHERE cname = 'UK_HARVESTS_DAY' ORDER BY position",
       {{"TREE_ID"}, {"PICKED"}}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameRows(c.expected, Sql(As(c.user), c.sql), false)) << c.user << ": " << c.sql;
  }
}

// An external user has no password form; others their verifier, never the password.
TEST_F(ExportViews, UsersGiveTheirPasswordForms) {
  const Rows rows = Sql(As("SYSTEM"),
                        "SELECT name, passwd FROM sys.exu7usr WHERE name IN "
                        "('GLEANER', 'ORCHARD') ORDER BY name");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "~");
  EXPECT_EQ(rows[1][1].rfind("$argon2id$", 0), 0u) << rows[1][1];
  EXPECT_EQ(rows[1][1].find(kSamplePassword), std::string::npos);
}

TEST_F(ExportViews, StorageAndAnalysisRowsExistForEverySegment) {
  Session& orchard = As("ORCHARD");
  const Rows table = Sql(orchard,
                         "SELECT objid, fileno, blockno FROM sys.exu7tabu WHERE "
                         "name = 'TREES'");
  ASSERT_EQ(table.size(), 1u);
  const std::string where = " WHERE fileno = " + table[0][1] + " AND blockno = " + table[0][2];
  EXPECT_TRUE(SameRows({{"5", "5", "1", "121", "50", "5", "~", "~", "1"}},
                       Sql(orchard,
                           "SELECT iniext,sext,minext,maxext,pctinc,blocks,lists,groups,"
                           "extents FROM sys.exu7stou" +
                               where),
                       true));
  EXPECT_TRUE(SameRows({{"5"}}, Sql(orchard, "SELECT length FROM sys.exu7tne" + where), true));
  EXPECT_TRUE(SameRows(
      {{table[0][0], "-1"}},
      Sql(orchard, "SELECT id, rowcnt FROM sys.exu7anal where id = " + table[0][0]), true));
}

// A holder of a password-protected role sees the role, not its password form: that goes
// only to a session that may export the database.
TEST_F(ExportViews, RolePasswordFormsOnlyForTheExportOfTheDatabase) {
  Session& system = As("SYSTEM");
  ASSERT_EQ(CodeOf(system, "GRANT orchard_keeper TO picker"), 0);
  const Rows picker = Sql(As("PICKER"), "SELECT password FROM sys.exu7rol WHERE role = "
                                        "'ORCHARD_KEEPER'");
  const Rows full = Sql(system, "SELECT password FROM sys.exu7rol WHERE role = 'ORCHARD_KEEPER'");
  ASSERT_EQ(CodeOf(system, "REVOKE orchard_keeper FROM picker"), 0);
  EXPECT_TRUE(SameRows({{"HIDDEN"}}, picker, true));
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(full[0][0].rfind("$argon2id$", 0), 0u) << full[0][0];
}

// A change stamps its object with the number of the last recorded export, which incremental
// exports compare with their bookkeeping; the export's BACKUP of a table changes nothing and
// needs a right on the table.
TEST_F(ExportViews, ChangesAreStampedWithTheLastRecordedExport) {
  Session& system = As("SYSTEM");
  const std::string stamp = "SELECT stamp FROM sys.exu7chg WHERE name = 'TREES' AND ownerid != 1";
  const Rows before = Sql(system, stamp);
  ASSERT_EQ(CodeOf(system, "UPDATE sys.incvid SET expid = 5"), 0);
  ASSERT_EQ(CodeOf(As("ORCHARD"), "UPDATE trees SET height = height WHERE tree_id = 1"), 0);
  const Rows changed = Sql(system, stamp);
  ASSERT_EQ(CodeOf(system, "UPDATE sys.incvid SET expid = 7"), 0);
  EXPECT_EQ(CodeOf(system, "ALTER TABLE orchard.trees BACKUP"), 0);
  EXPECT_EQ(CodeOf(As("PICKER"), "ALTER TABLE orchard.trees BACKUP"), 1031);
  const Rows after_backup = Sql(system, stamp);
  // Rows that go by ON DELETE CASCADE change their table too.
  Session& orchard = As("ORCHARD");
  ASSERT_EQ(CodeOf(orchard, "CREATE TABLE crates (crate_id NUMBER PRIMARY KEY)"), 0);
  ASSERT_EQ(CodeOf(orchard, "CREATE TABLE apples (crate_id NUMBER REFERENCES crates ON DELETE "
                            "CASCADE)"),
            0);
  ASSERT_EQ(CodeOf(orchard, "INSERT INTO crates VALUES (1)"), 0);
  ASSERT_EQ(CodeOf(orchard, "INSERT INTO apples VALUES (1)"), 0);
  ASSERT_EQ(CodeOf(system, "UPDATE sys.incvid SET expid = 9"), 0);
  ASSERT_EQ(CodeOf(orchard, "DELETE FROM crates"), 0);
  const Rows cascaded = Sql(system, "SELECT stamp FROM sys.exu7chg WHERE name = 'APPLES'");
  ASSERT_EQ(CodeOf(orchard, "DROP TABLE apples"), 0);
  ASSERT_EQ(CodeOf(orchard, "DROP TABLE crates"), 0);
  ASSERT_EQ(CodeOf(system, "UPDATE sys.incvid SET expid = 0"), 0);
  EXPECT_TRUE(SameRows({{"0"}}, before, true));
  EXPECT_TRUE(SameRows({{"5"}}, changed, true));
  EXPECT_TRUE(SameRows({{"5"}}, after_backup, true));
  EXPECT_TRUE(SameRows({{"9"}}, cascaded, true));
  EXPECT_TRUE(Sql(As("ORCHARD"), "SELECT stamp FROM sys.exu7chg").empty());
}

// Texts the export reads into buffers of the dictionary's sizes are refused at creation when
// longer; at the limit they are taken.
TEST_F(ExportViews, TheDictionarysLimitsHoldAtCreation) {
  const std::string name129 = std::string(30, 'a') + "." + std::string(30, 'b') + "." +
                              std::string(30, 'c') + "." + std::string(30, 'd') + "." +
                              std::string(6, 'e');
  const struct {
    std::string sql;
    int code;
  } cases[] = {
      {"COMMENT ON TABLE trees IS '" + std::string(2001, 'c') + "'", 1401},
      {"COMMENT ON COLUMN trees.notes IS '" + std::string(2001, 'c') + "'", 1401},
      {"COMMENT ON TABLE harvests IS '" + std::string(2000, 'c') + "'", 0},
      {"CREATE DATABASE LINK far USING '" + std::string(256, 'h') + "'", 1401},
      {"CREATE DATABASE LINK far255 USING '" + std::string(255, 'h') + "'", 0},
      {"CREATE DATABASE LINK " + name129 + " USING 'x'", 972},
      {"CREATE SYNONYM far_picks FOR harvests@" + name129, 972},
      {"CREATE SNAPSHOT far_copy REFRESH FORCE NEXT sysdate + " + std::string(199, '0') +
           "1 AS SELECT * FROM trees@orchard_home",
       1401},
  };
  Session& orchard = As("ORCHARD");
  for (const auto& c : cases) EXPECT_EQ(CodeOf(orchard, c.sql), c.code) << c.sql.substr(0, 60);
}

}  // namespace
}  // namespace tvx::engine::testing
