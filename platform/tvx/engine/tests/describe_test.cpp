// What a describe reports for select-list items, and the values a fetch gives.
#include "errors.h"
#include "sample_fixture.h"

namespace tvx::engine::testing {
namespace {

// Runs statements against the sample tables TREES, HARVESTS and PHOTOS, mostly as their owner
// through orchard_, with picker_ as the user who lacks rights on them. The Describe tests look at
// what Prepare already knows, the columns and the name errors, and then at the values of a fetch.
// The Dml tests send changes and DDL, compare the resulting codes, and query the tables or the
// dictionary views afterwards to see what stayed. Expected rows depend on the sample data, and
// statements within a test build on those before them.
class Describe : public SampleTest {};

TEST_F(Describe, ReportsTarvex7TypesWithTheirSizes) {
  // The GROUP BY has to name the eight plain columns because count(*) stands beside them; without
  // it Prepare would refuse the statement.
  auto st = orchard_->Prepare(
      "SELECT tree_id, variety, planted, height, grade, yield, notes, tag, to_char(height), "
      "count(*) n "
      "FROM trees GROUP BY tree_id, variety, planted, height, grade, yield, notes, tag");
  // A NUMBER reports size 22 whatever its precision, and precision and scale 0 when it was
  // declared without them, as YIELD shows. A LONG reports size 0. Expressions count as nullable,
  // even count(*), and without an alias they take their own text in upper case as their name.
  struct Want {
    const char* name;
    int type;
    int size;
    int precision;
    int scale;
    bool nullable;
  } want[] = {
      {"TREE_ID", kNumber, 22, 6, 0, false},
      {"VARIETY", kVarchar2, 30, 0, 0, false},
      {"PLANTED", kDate, 7, 0, 0, true},
      {"HEIGHT", kNumber, 22, 5, 2, true},
      {"GRADE", kChar, 1, 0, 0, true},
      {"YIELD", kNumber, 22, 0, 0, true},
      {"NOTES", kLong, 0, 0, 0, true},
      {"TAG", kRaw, 8, 0, 0, true},
      {"TO_CHAR(HEIGHT)", kVarchar2, 40, 0, 0, true},
      {"N", kNumber, 22, 0, 0, true},
  };
  // The loop below indexes Columns() by the bounds of want, so a different count has to end the
  // test here.
  ASSERT_EQ(st->Columns().size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const ColumnDesc& d = st->Columns()[i];
    EXPECT_EQ(d.name, want[i].name);
    EXPECT_EQ(d.type, want[i].type) << want[i].name;
    EXPECT_EQ(d.size, want[i].size) << want[i].name;
    EXPECT_EQ(d.precision, want[i].precision) << want[i].name;
    EXPECT_EQ(d.scale, want[i].scale) << want[i].name;
    EXPECT_EQ(d.nullable, want[i].nullable) << want[i].name;
  }
  EXPECT_TRUE(st->IsQuery());
}

TEST_F(Describe, RowidAndLongRawColumns) {
  auto st = orchard_->Prepare("SELECT * FROM photos");
  ASSERT_EQ(st->Columns().size(), 3u);
  EXPECT_EQ(st->Columns()[1].type, kLongRaw);
  EXPECT_EQ(st->Columns()[2].type, kRowid);
}

TEST_F(Describe, ThirteenItemsDescribeThirteen) {
  // Eight table columns, four literals and USER make thirteen, so items that come from no column
  // are described as well.
  auto st = orchard_->Prepare(
      "SELECT tree_id, variety, planted, height, grade, yield, notes, tag, 1, 2, 3, 4, user FROM "
      "trees");
  EXPECT_EQ(st->Columns().size(), 13u);
}

TEST_F(Describe, FetchGivesValuesByKind) {
  auto st =
      orchard_->Prepare("SELECT tree_id, planted, notes, tag, yield FROM trees WHERE tree_id = 1");
  st->Execute();
  std::vector<Value> row;
  // The checks below index row, which is only filled when Fetch returns true.
  ASSERT_TRUE(st->Fetch(row));
  EXPECT_EQ(row[0].kind, Value::Kind::kNumber);
  EXPECT_EQ(row[0].bytes, "1");
  EXPECT_EQ(row[1].kind, Value::Kind::kDate);
  EXPECT_EQ(row[1].date.year, 1987);
  EXPECT_EQ(row[1].date.month, 3);
  EXPECT_EQ(row[1].date.day, 14);
  EXPECT_EQ(row[2].kind, Value::Kind::kText);
  EXPECT_EQ(row[2].bytes.size(), 250u);  // the LONG value whole
  EXPECT_TRUE(row[3].is_null());
  // The Fetch that finds the end returns false and is not counted, so RowsProcessed stays at 1.
  EXPECT_FALSE(st->Fetch(row));
  EXPECT_EQ(st->RowsProcessed(), 1u);
  // A statement runs again on a second Execute.
  st->Execute();
  EXPECT_TRUE(st->Fetch(row));
}

TEST_F(Describe, NameErrorsSurfaceAtPrepare) {
  // TREE_ID is ambiguous because both TREES and HARVESTS have it. An unknown function is reported
  // as an invalid column. The outer join mark is refused in a select list and on both sides of one
  // condition; on a table that is joined to no other it gives a code of its own.
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"SELECT nosuch FROM trees", kInvalidColumn},
      {"SELECT tree_id FROM trees, harvests", kAmbiguousColumn},
      {"SELECT * FROM nosuch", kNoSuchTable},
      {"SELECT * FROM sys.nosuch", kNoSuchTable},
      {"SELECT nosuchfunction(1) FROM dual", kInvalidColumn},
      {"SELECT a FROM (SELECT 1 a FROM dual UNION SELECT 1, 2 FROM dual)", kSetColumnsDiffer},
      {"SELECT tree_id(+) FROM trees", kOuterJoinPlace},
      {"SELECT variety, count(*) FROM trees", kNotSingleGroup},
      {"SELECT variety, count(*) FROM trees GROUP BY grade", kNotGroupBy},
      {"SELECT grade FROM trees GROUP BY grade HAVING max(height) > 1 AND variety = 'x'",
       kNotGroupBy},
      {"SELECT 1 FROM trees t, harvests h WHERE t.tree_id(+) = h.tree_id(+)", kOuterJoinPlace},
      {"SELECT 1 FROM trees t WHERE t.tree_id(+) = 1", kOuterJoinAll},
  };
  for (const Case& c : cases) {
    try {
      // Execute is not called, so the code can only come from Prepare. ADD_FAILURE lets the
      // remaining cases run, where FAIL would end the test.
      orchard_->Prepare(c.sql);
      ADD_FAILURE() << c.sql;
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), c.code) << c.sql << ": " << e.what();
    }
  }
}

TEST_F(Describe, ErrorPositionPointsAtTheName) {
  try {
    orchard_->Prepare("SELECT tree_id, nosuch FROM trees");
    FAIL();
  } catch (const EngineError& e) {
    // Positions count from 0: "SELECT " takes 0 to 6, "tree_id" 7 to 13, the comma and the blank
    // 14 and 15, so the unknown name starts at 16.
    EXPECT_EQ(e.position(), 16);
  }
}

class Dml : public SampleTest {};

TEST_F(Dml, InsertTakesDefaultsAndChecksConstraints) {
  // The key is given as text and converted to a number. GRADE is left out and takes its default,
  // "A".
  Sql(*orchard_, "INSERT INTO trees (tree_id, variety, height) VALUES ('9', 'Quince', 3.5)");
  EXPECT_TRUE(SameRows({{"9", "A", "3.5"}},
                       Sql(*orchard_, "SELECT tree_id, grade, height FROM trees WHERE tree_id = 9"),
                       true));
  // TREE_ID is NUMBER(6), so the seven digits of 1000000 are one too many, and the long name has
  // 37 characters for the 30 of VARIETY. Leaving VARIETY out and setting it to NULL give the same
  // code.
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"INSERT INTO trees (tree_id) VALUES (10)", kCannotInsertNull},
      {"INSERT INTO trees (tree_id, variety, grade) VALUES (11, 'Medlar', 'Z')", kCheckFailed},
      {"INSERT INTO trees (tree_id, variety) VALUES (1, 'Again')", kUniqueViolated},
      {"INSERT INTO trees (tree_id, variety) VALUES (12)", kNotEnoughValues},
      {"INSERT INTO trees (tree_id, nosuch) VALUES (12, 1)", kInvalidColumn},
      {"UPDATE trees SET variety = NULL WHERE tree_id = 2", kCannotInsertNull},
      {"INSERT INTO trees (tree_id, variety) VALUES (1000000, 'Big')", kValueTooPrecise},
      {"INSERT INTO trees (tree_id, variety) VALUES (13, 'A name far longer than thirty letters')",
       kValueTooLarge},
      {"INSERT INTO trees (tree_id, variety) VALUES ('x', 'Bad')", kInvalidNumber},
  };
  // The count after the loop is 4: the three sample trees and the Quince inserted above.
  for (const Case& c : cases) EXPECT_EQ(CodeOf(*orchard_, c.sql), c.code) << c.sql;
  // Nothing of the refused statements stayed.
  EXPECT_TRUE(SameRows({{"4"}}, Sql(*orchard_, "SELECT count(*) FROM trees"), true));
  // Tree 2 was the target of the refused UPDATE and must still have its name.
  EXPECT_TRUE(SameRows({{"Cox's Orange"}},
                       Sql(*orchard_, "SELECT variety FROM trees WHERE tree_id = 2"), true));
}

// A disabled constraint is kept with its status and not enforced; its enabled twin on the
// same table still is.
TEST_F(Dml, DisabledConstraintsAreKeptAndNotEnforced) {
  // Four of the constraints are disabled and two are enforced, so a statement can break the first
  // kind while it keeps to the second.
  Sql(*orchard_,
      "CREATE TABLE crates (id NUMBER(4) CONSTRAINT pk_crates PRIMARY KEY DISABLE, "
      "label VARCHAR2(10) CONSTRAINT nn_crates_label NOT NULL DISABLE, "
      "tree_id NUMBER(6) CONSTRAINT fk_crates_tree REFERENCES trees DISABLE, "
      "weight NUMBER CONSTRAINT ck_crates_weight CHECK (weight > 0) DISABLE, "
      "slot NUMBER(2) CONSTRAINT nn_crates_slot NOT NULL, "
      "CONSTRAINT ck_crates_slot CHECK (slot < 10) ENABLE)");
  // The first two rows share id 1 and break the disabled key, NOT NULL, reference and check
  // between them, yet both go in. They also decide the ALTER cases: CK_CRATES_LABEL is accepted
  // although neither label is 'x', because it is added disabled, while CK_CRATES_ID is enabled and
  // is therefore checked against the rows with id 1.
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"INSERT INTO crates VALUES (1, NULL, 999, -5, 1)", 0},
      {"INSERT INTO crates VALUES (1, 'twice', NULL, NULL, 2)", 0},
      {"UPDATE crates SET weight = -1, tree_id = 998", 0},
      {"INSERT INTO crates VALUES (2, 'a', NULL, NULL, NULL)", kCannotInsertNull},
      {"INSERT INTO crates VALUES (3, 'a', NULL, NULL, 10)", kCheckFailed},
      {"ALTER TABLE crates ADD CONSTRAINT ck_crates_label CHECK (label = 'x') DISABLE", 0},
      {"ALTER TABLE crates ADD CONSTRAINT ck_crates_id CHECK (id > 1)", kCheckViolated},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(*orchard_, c.sql), c.code) << c.sql;
  EXPECT_TRUE(SameRows({{"2"}}, Sql(*orchard_, "SELECT count(*) FROM crates"), true));
  // CK_CRATES_ID is absent, since its ALTER was refused, whereas CK_CRATES_LABEL is listed as
  // disabled.
  EXPECT_TRUE(SameRows({{"CK_CRATES_LABEL", "DISABLED"},
                        {"CK_CRATES_SLOT", "ENABLED"},
                        {"CK_CRATES_WEIGHT", "DISABLED"},
                        {"FK_CRATES_TREE", "DISABLED"},
                        {"NN_CRATES_LABEL", "DISABLED"},
                        {"NN_CRATES_SLOT", "ENABLED"},
                        {"PK_CRATES", "DISABLED"}},
                       Sql(*orchard_,
                           "SELECT constraint_name, status FROM user_constraints WHERE "
                           "table_name = 'CRATES'"),
                       false));
  // Only an enforced NOT NULL makes a column mandatory here: ID with its disabled primary key and
  // LABEL with its disabled NOT NULL both show "Y".
  EXPECT_TRUE(SameRows({{"ID", "Y"}, {"LABEL", "Y"}, {"SLOT", "N"}},
                       Sql(*orchard_,
                           "SELECT column_name, nullable FROM user_tab_columns WHERE table_name = "
                           "'CRATES' AND column_name IN ('ID', 'LABEL', 'SLOT')"),
                       false));
  // Deleting a tree leaves the crate that names it: the disabled key cascades nothing.
  Sql(*orchard_, "UPDATE crates SET tree_id = 1");
  Sql(*orchard_, "DELETE FROM harvests WHERE tree_id = 1");
  EXPECT_EQ(CodeOf(*orchard_, "DELETE FROM trees WHERE tree_id = 1"), 0);
  EXPECT_TRUE(SameRows({{"2"}}, Sql(*orchard_, "SELECT count(*) FROM crates"), true));
}

// A cluster holds its key columns; a table joins it with matching columns, keeps its rows
// and shows its cluster in the export views; the cluster goes only with its tables.
TEST_F(Dml, ClustersTakeTablesWithMatchingKeys) {
  // Cluster keys are matched by position, not by name: TREE stands for TREE_ID and LANE_NO for
  // LANE. The cluster has to exist before its index and its table.
  for (const char* sql :
       {"CREATE CLUSTER rows_c (tree_id NUMBER(6), lane VARCHAR2(4)) SIZE 512",
        "CREATE INDEX i_rows_c ON CLUSTER rows_c",
        "CREATE TABLE crates (id NUMBER(4), tree NUMBER(6), lane_no VARCHAR2(4)) CLUSTER rows_c "
        "(tree, lane_no)",
        "INSERT INTO crates VALUES (1, 7, 'N')",
        "CREATE CLUSTER spread (k NUMBER) HASHKEYS 100 HASH IS k"})
    Sql(*orchard_, sql);
  // The match is exact: NUMBER(5) does not fit a NUMBER(6) key, and one column does not fit a key
  // of two. HASH IS without HASHKEYS is a syntax error. DROP CLUSTER rows_c is refused because
  // CRATES still lives in it.
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"CREATE TABLE bins (a NUMBER(6), b VARCHAR2(4)) CLUSTER nosuch (a, b)", kNoSuchCluster},
      {"CREATE TABLE bins (a NUMBER(5), b VARCHAR2(4)) CLUSTER rows_c (a, b)",
       kClusterColumnsDiffer},
      {"CREATE TABLE bins (a NUMBER(6), b VARCHAR2(4)) CLUSTER rows_c (a)", kClusterColumnsDiffer},
      {"CREATE TABLE bins (a NUMBER(6), b VARCHAR2(4)) CLUSTER rows_c (a, c)", kInvalidColumn},
      {"CREATE INDEX i_again ON CLUSTER rows_c", kClusterIndexExists},
      {"CREATE INDEX i_none ON CLUSTER nosuch", kNoSuchCluster},
      {"CREATE CLUSTER rows_c (a NUMBER)", kNameInUse},
      {"CREATE CLUSTER notes_c (n LONG)", kInvalidDatatype},
      {"DROP CLUSTER rows_c", kClusterNotEmpty},
      {"DROP CLUSTER nosuch", kNoSuchCluster},
      {"CREATE CLUSTER c2 (a NUMBER) HASH IS a", kMissingKeyword},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(*orchard_, c.sql), c.code) << c.sql;
  EXPECT_EQ(CodeOf(*picker_, "CREATE CLUSTER orchard.picker_c (a NUMBER)"),
            kInsufficientPrivileges);
  EXPECT_EQ(CodeOf(*picker_, "DROP CLUSTER orchard.spread"), kInsufficientPrivileges);
  EXPECT_TRUE(SameRows({{"1", "7", "N"}}, Sql(*orchard_, "SELECT * FROM crates"), true));
  // CRATES is flagged 1 as a clustered table; TREES, which is in no cluster, gets 0.
  EXPECT_TRUE(SameRows({{"CRATES", "1"}, {"TREES", "0"}},
                       Sql(*orchard_,
                           "SELECT name, clusterflag FROM sys.exu7tabu WHERE name IN ('CRATES', "
                           "'TREES')"),
                       false));
  // COLNAME gives the table's own column names, not those of the cluster, and POS is the place in
  // the key, counted from 1.
  EXPECT_TRUE(SameRows({{"ROWS_C", "TREE", "1"}, {"ROWS_C", "LANE_NO", "2"}},
                       Sql(*orchard_, "SELECT cname, colname, pos FROM sys.exu7tclu"), true));
  // For a cluster index, BTNAME holds the cluster's name where an ordinary index would have its
  // table.
  EXPECT_TRUE(SameRows({{"I_ROWS_C", "ROWS_C", "1"}},
                       Sql(*orchard_,
                           "SELECT iname, btname, cluster$ FROM sys.exu7indu WHERE iname = "
                           "'I_ROWS_C'"),
                       true));
  // INCLUDING TABLES lifts the refusal seen above; the table and the cluster's index go with it.
  Sql(*orchard_, "DROP CLUSTER rows_c INCLUDING TABLES");
  EXPECT_EQ(CodeOf(*orchard_, "SELECT * FROM crates"), kNoSuchTable);
  EXPECT_TRUE(SameRows(
      {}, Sql(*orchard_, "SELECT iname FROM sys.exu7indu WHERE iname = 'I_ROWS_C'"), true));
  // A user's clusters go with the user.
  Sql(*sys_, "DROP USER orchard CASCADE");
}

TEST_F(Dml, UpdateAndDeleteChangeTheirRows) {
  // The statement is prepared by hand because RowsProcessed is asked of the statement object.
  auto up = orchard_->Prepare("UPDATE harvests SET weight = weight * 2 WHERE tree_id = 1");
  up->Execute();
  EXPECT_EQ(up->RowsProcessed(), 2u);
  // The weights came to 597.75 before they were doubled. The DELETE that follows compares the new
  // weights with 600.
  EXPECT_TRUE(SameRows({{"1195.5"}},
                       Sql(*orchard_, "SELECT sum(weight) FROM harvests WHERE tree_id = 1"), true));
  Sql(*orchard_, "DELETE FROM harvests WHERE weight > 600");
  EXPECT_TRUE(SameRows({{"11"}, {"12"}}, Sql(*orchard_, "SELECT harvest_id FROM harvests"), false));
  EXPECT_EQ(CodeOf(*picker_, "DELETE FROM orchard.trees"), kInsufficientPrivileges);
}

TEST_F(Dml, ForeignKeysHoldAndCascade) {
  EXPECT_EQ(CodeOf(*orchard_, "INSERT INTO harvests VALUES (20, 99, sysdate, 1)"), kParentMissing);
  // A null key refers to no parent, so it is accepted where 99 was not.
  EXPECT_EQ(CodeOf(*orchard_, "INSERT INTO harvests (harvest_id, tree_id) VALUES (21, NULL)"), 0);
  // REFERENCES without a column list means the primary key of TREES. There is no ON DELETE clause,
  // so a label blocks both deleting its tree and changing that tree's key.
  Sql(*orchard_, "CREATE TABLE labels (tree_id NUMBER(6) REFERENCES trees, text VARCHAR2(10))");
  Sql(*orchard_, "INSERT INTO labels VALUES (2, 'spur')");
  EXPECT_EQ(CodeOf(*orchard_, "DELETE FROM trees WHERE tree_id = 2"), kChildFound);
  EXPECT_EQ(CodeOf(*orchard_, "UPDATE trees SET tree_id = 7 WHERE tree_id = 2"), kChildFound);
  // HARVESTS goes with its tree (ON DELETE CASCADE); LABELS does not refer to tree 1.
  Sql(*orchard_, "DELETE FROM trees WHERE tree_id = 1");
  // Harvest 21 has a null tree and harvest 12 belongs to another one, so the cascade leaves both.
  EXPECT_TRUE(SameRows({{"12"}, {"21"}}, Sql(*orchard_, "SELECT harvest_id FROM harvests"), false));
  EXPECT_TRUE(SameRows({{"2"}, {"3"}}, Sql(*orchard_, "SELECT tree_id FROM trees"), false));
}

TEST_F(Dml, DdlErrorsChangeNothing) {
  // Several codes depend on rows that already exist: a mandatory column cannot be added to a
  // filled table, YIELD contains nulls, some height is not above 5, and grades repeat. Others
  // depend on HARVESTS referring to TREES, which blocks dropping the table or its key. Constraint
  // names are shared between tables, so PK_TREES is taken for T2 as well.
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"CREATE TABLE trees (a NUMBER)", kNameInUse},
      {"CREATE TABLE t2 (a NUMBER, a DATE)", kDuplicateColumn},
      {"CREATE TABLE t2 (a NUMBER(40))", kPrecisionRange},
      {"CREATE TABLE t2 (a LONG, b LONG)", kOneLong},
      {"CREATE TABLE t2 (a NUMBER CONSTRAINT pk_trees PRIMARY KEY)", kConstraintNameInUse},
      {"CREATE TABLE t2 (a NUMBER PRIMARY KEY, b NUMBER PRIMARY KEY)", kOnePrimaryKey},
      {"CREATE TABLE t2 (a NUMBER REFERENCES trees (variety))", kNoMatchingKey},
      {"CREATE TABLE t2 (a NUMBER, CHECK (b > 0))", kInvalidColumn},
      {"DROP TABLE trees", kReferencedKeys},
      {"ALTER TABLE trees MODIFY yield CONSTRAINT nn_y NOT NULL", kNullsFound},
      {"ALTER TABLE trees ADD (extra NUMBER NOT NULL)", kMandatoryColumn},
      {"ALTER TABLE trees ADD (variety NUMBER)", kColumnExists},
      {"ALTER TABLE trees ADD CONSTRAINT ck_h CHECK (height > 5)", kCheckViolated},
      {"ALTER TABLE trees DROP CONSTRAINT nosuch CASCADE", kNoSuchConstraint},
      {"ALTER TABLE trees DROP CONSTRAINT pk_trees", kKeyReferenced},
      {"ALTER TABLE photos DROP PRIMARY KEY CASCADE", kNoPrimaryKey},
      {"DROP INDEX pk_trees", kIndexEnforces},
      {"DROP INDEX nosuch", kNoSuchIndex},
      {"DROP VIEW trees", kNoSuchTable},
      {"DROP SYNONYM nosuch", kNoPrivateSynonym},
      {"DROP PUBLIC SYNONYM nosuch", kNoPublicSynonym},
      {"CREATE VIEW v (a, b) AS SELECT variety FROM trees", kColumnCount},
      {"CREATE INDEX i_x ON trees (nosuch)", kInvalidColumn},
      {"CREATE INDEX i_trees_variety ON trees (grade)", kNameInUse},
      {"ALTER TABLE trees ADD CONSTRAINT uk_grade UNIQUE (grade)", kDuplicateKeys},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(*orchard_, c.sql), c.code) << c.sql;
  // T2 must not appear: each CREATE TABLE for it failed, whether on its columns or on its
  // constraints.
  EXPECT_TRUE(SameRows({{"TREES"}, {"HARVESTS"}, {"PHOTOS"}},
                       Sql(*orchard_, "SELECT table_name FROM all_tables WHERE owner = 'ORCHARD'"),
                       false));
  EXPECT_TRUE(SameRows(
      {{"TREE_ID"}, {"VARIETY"}, {"PLANTED"}, {"HEIGHT"}, {"GRADE"}, {"YIELD"}, {"NOTES"}, {"TAG"}},
      Sql(*orchard_, "SELECT column_name FROM user_tab_columns WHERE table_name = 'TREES'"), true));
  // NN_Y, CK_H and UK_GRADE would be listed here if a refused ALTER had left its constraint
  // behind.
  EXPECT_TRUE(SameRows(
      {{"PK_TREES"}, {"NN_TREES_VARIETY"}, {"CK_TREES_GRADE"}},
      Sql(*orchard_, "SELECT constraint_name FROM user_constraints WHERE table_name = 'TREES'"),
      false));
}

}  // namespace
}  // namespace tvx::engine::testing
