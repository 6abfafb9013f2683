// The export views sys.exu7*: the export's type codes and owner ids, what each user sees,
// and the values the export writes into its statements.
#include <gtest/gtest.h>

#include <limits>

#include "sample_fixture.h"
#include "segments.h"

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
      // The indexes a key constraint makes are the constraint's, not listed here.
      {"ORCHARD",
       "SELECT iname, btname, unique$ FROM sys.exu7indu",
       {{"I_TREES_VARIETY", "TREES", "0"}, {"I_HARVESTS_PICKED", "HARVESTS", "0"}}},
      {"PICKER", "SELECT iname FROM sys.exu7ind", {}},
      {"ORCHARD",
       "SELECT name, colid FROM sys.exu7icou WHERE tname = 'I_HARVESTS_PICKED'",
       {{"PICKED", "1"}, {"WEIGHT", "2"}}},
      {"SYSTEM",
       "SELECT cname, type, enabled FROM sys.exu7con WHERE owner = 'ORCHARD' AND cname LIKE "
       "'%HARVESTS%'",
       {{"PK_HARVESTS", "2", "1"}, {"FK_HARVESTS_TREE", "4", "1"}, {"UK_HARVESTS_DAY", "3", "1"}}},
      {"PICKER", "SELECT cname FROM sys.exu7con", {}},
      {"ORCHARD",
       "SELECT l.colname, l.pos FROM sys.exu7cclu l, sys.exu7conu k WHERE k.cno = l.cno AND "
       "k.cname = 'UK_HARVESTS_DAY'",
       {{"TREE_ID", "1"}, {"PICKED", "2"}}},
      {"ORCHARD",
       "SELECT tablespace, s.iniext FROM sys.exu7cis s, sys.exu7conu k WHERE k.cno = s.cno AND "
       "k.cname = 'PK_TREES'",
       {{"USER_DATA", "5"}}},
      {"ORCHARD",
       "SELECT grantor, grantee, priv, wgo FROM sys.exu7grsu",
       {{"ORCHARD", "PICKER", "SELECT", "0"}, {"ORCHARD", "PUBLIC", "SELECT", "0"}}},
      {"PICKER", "SELECT grantee FROM sys.exu7grs", {}},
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
    SCOPED_TRACE(std::string(c.user) + ": " + c.sql);
    EXPECT_NO_THROW(EXPECT_TRUE(SameRows(c.expected, Sql(As(c.user), c.sql), false)));
  }
}

// Column grants: the owner reads its own, a privileged user every one, the grantee none.
TEST_F(ExportViews, ColumnGrantsAsEachUserSeesThem) {
  Sql(As("ORCHARD"), "GRANT UPDATE (height, yield) ON trees TO picker WITH GRANT OPTION");
  Sql(As("ORCHARD"), "GRANT REFERENCES (tree_id) ON trees TO PUBLIC");
  const Rows all = {{"ORCHARD", "PICKER", "UPDATE", "HEIGHT", "1"},
                    {"ORCHARD", "PICKER", "UPDATE", "YIELD", "1"},
                    {"ORCHARD", "PUBLIC", "REFERENCES", "TREE_ID", "0"}};
  const struct {
    const char* user;
    const char* view;
    Rows expected;
  } cases[] = {
      {"ORCHARD", "sys.exu7cgru", all},
      {"SYSTEM", "sys.exu7cgr", all},
      {"SYSTEM", "sys.exu7cgru", {}},
      {"PICKER", "sys.exu7cgr", {}},
  };
  const std::string trees =
      Sql(As("SYSTEM"), "SELECT objid FROM sys.exu7tab WHERE name = 'TREES'").at(0).at(0);
  for (const auto& c : cases) {
    const std::string sql = std::string("SELECT grantor, grantee, priv, name, wgo FROM ") +
                            c.view + " WHERE objid = " + trees;
    SCOPED_TRACE(std::string(c.user) + ": " + sql);
    EXPECT_NO_THROW(EXPECT_TRUE(SameRows(c.expected, Sql(As(c.user), sql), false)));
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
  // One extent: there is no second one to measure.
  EXPECT_TRUE(SameRows({}, Sql(orchard, "SELECT length FROM sys.exu7tne" + where), true));
  EXPECT_TRUE(SameRows(
      {{table[0][0], "-1"}},
      Sql(orchard, "SELECT id, rowcnt FROM sys.exu7anal where id = " + table[0][0]), true));
}

// A segment grows with its rows: extents of 5, 5, 8, 12, 18 ... blocks of 2048 bytes, each
// next one half as large again, and the blocks are the sum of its extents, in the export's
// views and the administrator's alike; an index has a segment of its own.
TEST_F(ExportViews, StorageGrowsWithTheRowsInExtents) {
  const struct {
    int64_t used;
    int64_t blocks, extents, next;
  } plans[] = {{0, 5, 1, 5}, {5, 5, 1, 5}, {6, 10, 2, 8}, {18, 18, 3, 12}, {19, 30, 4, 18}};
  for (const auto& p : plans) {
    const SegmentSpace s = SpaceFor(p.used);
    EXPECT_EQ(s.blocks, p.blocks) << p.used;
    EXPECT_EQ(s.extents, p.extents) << p.used;
    EXPECT_EQ(s.next_blocks, p.next) << p.used;
  }
  // However large, at most MAXEXTENTS extents and no overflow.
  const SegmentSpace huge = SpaceFor(std::numeric_limits<int64_t>::max());
  EXPECT_LE(huge.extents, kMaxExtents);
  EXPECT_GT(huge.blocks, int64_t{1} << 50);

  Session& orchard = As("ORCHARD");
  ASSERT_EQ(CodeOf(orchard, "CREATE TABLE bulky (n NUMBER, s VARCHAR2(200))"), 0);
  ASSERT_EQ(CodeOf(orchard, "CREATE INDEX i_bulky ON bulky (s)"), 0);
  const std::string fill(200, 'x');
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(CodeOf(orchard, "INSERT INTO bulky VALUES (" + std::to_string(i) + ", '" + fill +
                                  "')"),
              0);
  const Rows rows = Sql(orchard,
                        "SELECT s.blocks, s.extents, s.sext, s.iniext FROM sys.exu7stou s, "
                        "sys.exu7tabu t WHERE t.name = 'BULKY' AND s.fileno = t.fileno AND "
                        "s.blockno = t.blockno");
  const Rows index = Sql(orchard,
                         "SELECT s.blocks FROM sys.exu7stou s, sys.exu7indu i WHERE i.iname = "
                         "'I_BULKY' AND s.fileno = i.fileno AND s.blockno = i.blockno");
  const Rows second = Sql(orchard,
                          "SELECT n.length FROM sys.exu7tne n, sys.exu7tabu t WHERE t.name = "
                          "'BULKY' AND n.fileno = t.fileno AND n.blockno = t.blockno");
  // The administrator's views count the same extents, each in its own row.
  const Rows extents = Sql(As("SYSTEM"),
                           "SELECT to_char(count(*)), to_char(sum(blocks)), to_char(sum(bytes)) "
                           "FROM sys.dba_extents WHERE segment_name = 'BULKY'");
  ASSERT_EQ(CodeOf(orchard, "DROP TABLE bulky"), 0);
  ASSERT_EQ(extents.size(), 1u);
  EXPECT_EQ(extents[0][0], rows[0][1]);
  EXPECT_EQ(extents[0][1], rows[0][0]);
  EXPECT_EQ(extents[0][2], std::to_string(std::stoll(rows[0][0]) * kBlockSize));
  // 300 rows of about 210 bytes are some 63,000 bytes: at least 31 blocks.
  ASSERT_EQ(rows.size(), 1u);
  const SegmentSpace expected = SpaceFor(std::stoll(rows[0][0]));
  EXPECT_GE(std::stoll(rows[0][0]), 31);
  EXPECT_EQ(rows[0][0], std::to_string(expected.blocks));
  EXPECT_EQ(rows[0][1], std::to_string(expected.extents));
  EXPECT_EQ(rows[0][2], std::to_string(expected.next_blocks));
  EXPECT_EQ(rows[0][3], "5");
  EXPECT_TRUE(SameRows({{"5"}}, second, true));
  ASSERT_EQ(index.size(), 1u);
  EXPECT_GT(std::stoll(index[0][0]), 5);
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

// A session writes a table's stamp once while the export number stands; the next change after
// the number moved (by another session or by its own statement), or after a failed statement
// whose stamp was rolled back, is stamped with the new number.
TEST_F(ExportViews, StampsFollowTheExportNumberWithinOneSession) {
  Session& system = As("SYSTEM");
  Session& orchard = As("ORCHARD");
  const std::string stamp = "SELECT stamp FROM sys.exu7chg WHERE name = 'TREES' AND ownerid != 1";
  const std::string change = "UPDATE trees SET height = height WHERE tree_id = 1";
  const std::string own_change = "UPDATE orchard.trees SET height = height WHERE tree_id = 1";
  struct Step {
    std::string sql;
    int code;
  };
  const struct {
    const char* name;
    Session& session;  // runs the steps that change trees; SYSTEM moves the number
    std::vector<Step> steps;
    const char* expected;  // the stamp after the steps
  } cases[] = {
      {"first change", orchard, {{"UPDATE sys.incvid SET expid = 3", 0}, {change, 0}}, "3"},
      {"moved by another session",
       orchard,
       {{"UPDATE sys.incvid SET expid = 4", 0}, {change, 0}},
       "4"},
      {"moved by the same session",
       system,
       {{own_change, 0}, {"UPDATE sys.incvid SET expid = 6", 0}, {own_change, 0}},
       "6"},
      {"after a failed change",
       orchard,
       {{"UPDATE sys.incvid SET expid = 8", 0},
        {"INSERT INTO trees (tree_id, variety) VALUES (1, 'Again')", 1},
        {change, 0}},
       "8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Step& step : c.steps) {
      Session& who = step.sql.find("incvid") != std::string::npos ? system : c.session;
      ASSERT_EQ(CodeOf(who, step.sql), step.code) << step.sql;
    }
    EXPECT_TRUE(SameRows({{c.expected}}, Sql(system, stamp), true));
  }
  ASSERT_EQ(CodeOf(system, "UPDATE sys.incvid SET expid = 0"), 0);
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
