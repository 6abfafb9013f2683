// Sequences, profiles, stored code and triggers on the sample database: what each statement
// keeps in the dictionary, what it refuses, and how the objects go with their owners.
#include <sqlite3.h>

#include "sample_fixture.h"

namespace tvx::engine::testing {
namespace {

// Checks sequences, profiles, stored code and triggers through SQL alone, reading the results back
// from the dictionary views. A table of refusal cases drives one parameterized test: it runs the
// preparing steps, then the statement that must fail, and compares the object list before and
// after. The longer tests follow one kind of object from creation to drop, each step building on
// the state left by the one before. The last test opens the database file with SQLite itself,
// takes it back to an older shape and lets a log-on bring it up to date.
struct Step {
  const char* user;  // SYSTEM, ORCHARD or PICKER
  const char* sql;
};

struct RefusalCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and may hold
  // only letters, digits and underscores.
  const char* name;
  std::vector<Step> before;  // run first, each must succeed
  Step refused;
  // The number CodeOf must give for `refused`; 0 would mean that the statement went through.
  int code;
};

class Refusals : public SampleTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each refused statement fails with its code and leaves what was there.
TEST_P(Refusals, FailWithTheirCode) {
  const RefusalCase& c = GetParam();
  // ASSERT and not EXPECT: if a preparing step fails, the code of the last statement would say
  // nothing about the case.
  for (const Step& s : c.before) ASSERT_EQ(CodeOf(As(s.user), s.sql), 0) << s.sql;
  // Taken after the preparing steps, so objects they made belong to the expected state. A refused
  // CREATE that leaves a half-made object behind shows up as an extra row in the second list.
  const Rows objects = Sql(As("SYSTEM"), "SELECT owner, object_name, object_type FROM all_objects");
  EXPECT_EQ(CodeOf(As(c.refused.user), c.refused.sql), c.code);
  EXPECT_TRUE(SameRows(objects, Sql(As("SYSTEM"), "SELECT owner, object_name, object_type FROM "
                                                  "all_objects"),
                       false));
}

// The limits of a sequence are checked against each other: values 1 to 5 make a cycle of five
// numbers, fewer than CACHE 20, hence 4013; a sequence that starts with 50 cannot get MAXVALUE 40,
// hence 4009; and a MAXVALUE of 29 digits is too long, hence 1722. In a profile, 2147483647 is
// refused as a number because it is the stored form of UNLIMITED. The WHEN clause fails with 4077
// because its trigger lacks FOR EACH ROW.
const RefusalCase kRefusals[] = {
    {"ZeroIncrement", {}, {"ORCHARD", "CREATE SEQUENCE s INCREMENT BY 0"}, 4005},
    {"MinNotBelowMax", {}, {"ORCHARD", "CREATE SEQUENCE s MINVALUE 10 MAXVALUE 5"}, 4004},
    {"StartBelowMin", {}, {"ORCHARD", "CREATE SEQUENCE s START WITH 0"}, 4006},
    {"StartAboveMax", {}, {"ORCHARD", "CREATE SEQUENCE s START WITH 20 MAXVALUE 10"}, 4008},
    {"CacheOfOne", {}, {"ORCHARD", "CREATE SEQUENCE s CACHE 1"}, 4010},
    {"CacheOverACycle", {}, {"ORCHARD", "CREATE SEQUENCE s MAXVALUE 5 CYCLE CACHE 20"}, 4013},
    {"NumberTooLong", {}, {"ORCHARD", "CREATE SEQUENCE s MAXVALUE 12345678901234567890123456789"},
     1722},
    {"SequenceNameOfATable", {}, {"ORCHARD", "CREATE SEQUENCE trees"}, 955},
    {"SequenceWithoutTheRight", {}, {"PICKER", "CREATE SEQUENCE orchard.s"}, 1031},
    {"MaxBelowTheCurrentValue",
     {{"ORCHARD", "CREATE SEQUENCE s START WITH 50"}},
     {"ORCHARD", "ALTER SEQUENCE s MAXVALUE 40"},
     4009},
    {"StartCannotBeAltered",
     {{"ORCHARD", "CREATE SEQUENCE s"}},
     {"ORCHARD", "ALTER SEQUENCE s START WITH 5"},
     2283},
    {"AlterWithoutTheGrant",
     {{"ORCHARD", "CREATE SEQUENCE s"}, {"ORCHARD", "GRANT SELECT ON s TO picker"}},
     {"PICKER", "ALTER SEQUENCE orchard.s INCREMENT BY 2"},
     1031},
    {"NextvalWithoutTheGrant",
     {{"ORCHARD", "CREATE SEQUENCE s"}},
     {"PICKER", "SELECT orchard.s.nextval FROM dual"},
     2289},
    {"CurrvalBeforeNextval",
     {{"ORCHARD", "CREATE SEQUENCE s"}},
     {"ORCHARD", "SELECT s.currval FROM dual"},
     8002},
    {"NoSuchSequenceToDrop", {}, {"ORCHARD", "DROP SEQUENCE nothing"}, 2289},
    {"ExecuteIsNoSequencePrivilege",
     {{"ORCHARD", "CREATE SEQUENCE s"}},
     {"ORCHARD", "GRANT EXECUTE ON s TO picker"},
     990},
    {"ProfileTwice",
     {{"SYSTEM", "CREATE PROFILE p LIMIT IDLE_TIME 5"}},
     {"SYSTEM", "CREATE PROFILE p LIMIT IDLE_TIME 6"},
     2379},
    {"UnknownResource", {}, {"SYSTEM", "CREATE PROFILE p LIMIT SPEED 5"}, 2376},
    {"ResourceTwice", {}, {"SYSTEM", "CREATE PROFILE p LIMIT IDLE_TIME 5 IDLE_TIME 6"}, 2376},
    {"LimitOfZero", {}, {"SYSTEM", "CREATE PROFILE p LIMIT IDLE_TIME 0"}, 2377},
    {"LimitOfTheUnlimitedValue", {}, {"SYSTEM", "CREATE PROFILE p LIMIT IDLE_TIME 2147483647"},
     2377},
    {"ProfileWithoutTheRight", {}, {"ORCHARD", "CREATE PROFILE p LIMIT IDLE_TIME 5"}, 1031},
    {"UnknownProfileOfAUser", {}, {"SYSTEM", "ALTER USER picker PROFILE nothing"}, 2380},
    {"ProfileInUse",
     {{"SYSTEM", "CREATE PROFILE p LIMIT IDLE_TIME 5"}, {"SYSTEM", "ALTER USER picker PROFILE p"}},
     {"SYSTEM", "DROP PROFILE p"},
     2382},
    {"TheDefaultProfile", {}, {"SYSTEM", "DROP PROFILE default"}, 2381},
    {"CodeNameInUse",
     {{"ORCHARD", "CREATE PROCEDURE p AS BEGIN NULL; END;"}},
     {"ORCHARD", "CREATE FUNCTION p RETURN NUMBER AS BEGIN RETURN 1; END;"},
     955},
    {"CodeWithoutOrReplace",
     {{"ORCHARD", "CREATE PROCEDURE p AS BEGIN NULL; END;"}},
     {"ORCHARD", "CREATE PROCEDURE p AS BEGIN NULL; END;"},
     955},
    {"CodeWithoutTheRight", {}, {"PICKER", "CREATE PROCEDURE p AS BEGIN NULL; END;"}, 1031},
    {"NoSuchProcedure", {}, {"ORCHARD", "DROP PROCEDURE nothing"}, 4043},
    {"ABadTimestamp",
     {{"ORCHARD", "CREATE PROCEDURE p AS BEGIN NULL; END;"}},
     {"ORCHARD", "ALTER PROCEDURE p COMPILE TIMESTAMP '2026-01-02 03:04:05'"},
     1821},
    {"SelectIsNoProcedurePrivilege",
     {{"ORCHARD", "CREATE PROCEDURE p AS BEGIN NULL; END;"}},
     {"ORCHARD", "GRANT SELECT ON p TO picker"},
     990},
    {"WhenOnAStatementTrigger", {}, {"ORCHARD", "CREATE TRIGGER t AFTER DELETE ON trees WHEN "
                                                "(1 = 1) BEGIN NULL; END;"},
     4077},
    {"TriggerOnAView", {}, {"ORCHARD", "CREATE TRIGGER t AFTER DELETE ON harvest_totals BEGIN "
                                       "NULL; END;"},
     942},
    {"TriggerWithoutABlock", {}, {"ORCHARD", "CREATE TRIGGER t AFTER DELETE ON trees NULL;"}, 905},
    {"TriggerOnAnotherUsersTable", {}, {"PICKER", "CREATE TRIGGER t AFTER DELETE ON orchard.trees "
                                                  "BEGIN NULL; END;"},
     1031},
    {"NoSuchTrigger", {}, {"ORCHARD", "DROP TRIGGER nothing"}, 4080},
};

// The generator names each test after its case, as in
// Sample/Refusals.FailWithTheirCode/ZeroIncrement, instead of by its index in the table.
INSTANTIATE_TEST_SUITE_P(Sample, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// NEXTVAL gives the next number and moves the sequence, in queries and in rows inserted;
// CURRVAL repeats the session's own last one; a sequence at its limit gives no more, unless
// it cycles; a grant lets another user draw from it.
TEST_F(SampleTest, SequencesGiveTheirNumbers) {
  Session& orchard = As("ORCHARD");
  // The sequence holds exactly four numbers, 10, 20, 30 and 40, and the steps below use them up
  // one by one. NOCACHE is what shows as cache 0 in the views further down.
  Sql(orchard, "CREATE SEQUENCE tree_ids START WITH 10 INCREMENT BY 10 MAXVALUE 40 NOCACHE");
  EXPECT_EQ(Sql(orchard, "SELECT tree_ids.nextval FROM dual"), Rows{{"10"}});
  Sql(orchard, "INSERT INTO trees (tree_id, variety) VALUES (tree_ids.nextval, 'Keeper')");
  EXPECT_EQ(Sql(orchard, "SELECT tree_id FROM trees WHERE variety = 'Keeper'"), Rows{{"20"}});
  // The plain and the owner-qualified name reach the same sequence, and reading CURRVAL twice does
  // not move it. The extra parentheses around Rows are needed because the preprocessor splits
  // macro arguments at commas inside braces.
  EXPECT_EQ(Sql(orchard, "SELECT tree_ids.currval, orchard.tree_ids.currval FROM dual"),
            (Rows{{"20", "20"}}));
  Sql(orchard, "GRANT SELECT ON tree_ids TO picker");
  // PICKER draws from the same counter, so it gets 30 and ORCHARD's next number is 40.
  EXPECT_EQ(Sql(As("PICKER"), "SELECT orchard.tree_ids.nextval FROM dual"), Rows{{"30"}});
  // CURRVAL is the session's own.
  EXPECT_EQ(Sql(orchard, "SELECT tree_ids.currval FROM dual"), Rows{{"20"}});
  EXPECT_EQ(Sql(orchard, "SELECT tree_ids.nextval FROM dual"), Rows{{"40"}});
  // The next number would be 50, over the maximum of 40, and without CYCLE that is an error.
  EXPECT_EQ(CodeOf(orchard, "SELECT tree_ids.nextval FROM dual"), 8004);
  // The altered sequence goes on from 40 to 50 and 60. After that it wraps to MINVALUE, 5, and not
  // to the 10 it was started with.
  Sql(orchard, "ALTER SEQUENCE tree_ids MAXVALUE 60 CYCLE MINVALUE 5");
  EXPECT_EQ(Sql(orchard, "SELECT tree_ids.nextval FROM dual"), Rows{{"50"}});
  EXPECT_EQ(Sql(orchard, "SELECT tree_ids.nextval FROM dual"), Rows{{"60"}});
  EXPECT_EQ(Sql(orchard, "SELECT tree_ids.nextval FROM dual"), Rows{{"5"}});
  // Each row draws its own number.
  EXPECT_EQ(Sql(orchard, "SELECT tree_ids.nextval FROM trees WHERE tree_id < 3 ORDER BY 1"),
            (Rows{{"15"}, {"25"}}));
  // curval holds the number to be given next: the last one drawn was 25, and 25 + 10 = 35.
  // LAST_NUMBER in user_sequences shows the same 35.
  EXPECT_EQ(Sql(As("SYSTEM"), "SELECT curval, minval, maxval, incr, cache, cycle, order$ FROM "
                              "sys.exu7seq WHERE name = 'TREE_IDS'"),
            (Rows{{"35", "5", "60", "10", "0", "1", "0"}}));
  EXPECT_EQ(Sql(orchard, "SELECT object_type FROM all_objects WHERE object_name = 'TREE_IDS'"),
            Rows{{"SEQUENCE"}});
  EXPECT_EQ(Sql(orchard, "SELECT sequence_name, min_value, max_value, increment_by, cycle_flag, "
                         "order_flag, cache_size, last_number FROM user_sequences"),
            (Rows{{"TREE_IDS", "5", "60", "10", "Y", "N", "0", "35"}}));
  // PICKER sees the sequence here because it was granted SELECT on it.
  EXPECT_EQ(Sql(As("PICKER"), "SELECT sequence_owner, sequence_name FROM all_sequences"),
            (Rows{{"ORCHARD", "TREE_IDS"}}));
  Sql(orchard, "DROP SEQUENCE tree_ids");
  // With the sequence gone, tree_ids.nextval is read as an unknown column, so the code is 904 and
  // not the 2289 that DROP SEQUENCE gives.
  EXPECT_EQ(CodeOf(orchard, "SELECT tree_ids.nextval FROM dual"), 904);
}

// A profile keeps a limit for every resource; users take it and go back to DEFAULT when it is
// dropped with CASCADE.
TEST_F(SampleTest, ProfilesAndTheirUsers) {
  Session& system = As("SYSTEM");
  Sql(system, "CREATE PROFILE pickers LIMIT CPU_PER_CALL 300 PRIVATE_SGA 2M");
  // ALTER PROFILE touches only the limits it names: CPU_PER_CALL goes from 300 to UNLIMITED and
  // IDLE_TIME is set for the first time, while PRIVATE_SGA keeps its 2M.
  Sql(system, "ALTER PROFILE pickers LIMIT CPU_PER_CALL UNLIMITED IDLE_TIME 15");
  Sql(system, "ALTER USER picker PROFILE pickers");
  Sql(system, "CREATE USER gatherer IDENTIFIED BY basket PROFILE pickers");
  // All nine resources have a row, even those never named. In this view 0 stands for a limit left
  // at DEFAULT and 2147483647 for UNLIMITED; 2M is stored as 2 * 1024 * 1024 = 2097152. The query
  // has no ORDER BY, yet EXPECT_EQ compares the order too, so the view has to give the rows in
  // this sequence.
  EXPECT_EQ(Sql(system, "SELECT r.resname, r.limit FROM sys.exu7prr r, sys.exu7prf p WHERE "
                        "r.profile# = p.profile# AND p.name = 'PICKERS'"),
            (Rows{{"COMPOSITE_LIMIT", "0"},
                  {"SESSIONS_PER_USER", "0"},
                  {"CPU_PER_SESSION", "0"},
                  {"CPU_PER_CALL", "2147483647"},
                  {"LOGICAL_READS_PER_SESSION", "0"},
                  {"LOGICAL_READS_PER_CALL", "0"},
                  {"IDLE_TIME", "15"},
                  {"CONNECT_TIME", "0"},
                  {"PRIVATE_SGA", "2097152"}}));
  const char* users = "SELECT name, profname FROM sys.exu7usr WHERE name IN ('PICKER', "
                      "'GATHERER', 'ORCHARD')";
  EXPECT_TRUE(SameRows({{"ORCHARD", "DEFAULT"}, {"PICKER", "PICKERS"}, {"GATHERER", "PICKERS"}},
                       Sql(system, users), false));
  // The same limits in words: UNLIMITED for the large number and DEFAULT for the 0 seen above.
  EXPECT_EQ(Sql(system, "SELECT resource_name, limit FROM sys.dba_profiles WHERE profile = "
                        "'PICKERS' AND resource_name IN ('CPU_PER_CALL', 'IDLE_TIME', 'CONNECT_TIME')"),
            (Rows{{"CPU_PER_CALL", "UNLIMITED"}, {"IDLE_TIME", "15"}, {"CONNECT_TIME", "DEFAULT"}}));
  EXPECT_EQ(CodeOf(As("PICKER"), "SELECT * FROM sys.dba_profiles"), 942);
  Sql(system, "DROP USER gatherer");
  // CASCADE is needed because PICKER still has the profile; without it the drop fails with 2382,
  // as the case ProfileInUse shows.
  Sql(system, "DROP PROFILE pickers CASCADE");
  EXPECT_TRUE(SameRows({{"ORCHARD", "DEFAULT"}, {"PICKER", "DEFAULT"}}, Sql(system, users), false));
  EXPECT_EQ(Sql(system, "SELECT name FROM sys.exu7prf"), Rows{{"DEFAULT"}});
}

// Stored code keeps its source as sent; OR REPLACE keeps the object and its grants; a
// package goes with its body, a table with its triggers and a user with all of them.
TEST_F(SampleTest, StoredCodeAndTriggersGoWithWhatTheyBelongTo) {
  Session& orchard = As("ORCHARD");
  Sql(orchard, "CREATE PROCEDURE weigh AS BEGIN NULL; END;");
  Sql(orchard, "GRANT EXECUTE ON weigh TO picker");
  // The line breaks matter: the source is kept line by line, and the query below expects four
  // rows.
  Sql(orchard, "CREATE OR REPLACE PROCEDURE weigh (kg NUMBER) AS\nBEGIN\n  NULL;\nEND;");
  const char* grants =
      "SELECT o.object_name, g.grantee, g.priv FROM sys.exu7grs g, all_objects o WHERE "
      "o.object_id = g.objid AND o.object_type = 'PROCEDURE'";
  // The grant was made before OR REPLACE and joins to the object by its id, so it survives only if
  // the replaced procedure keeps its identity.
  EXPECT_EQ(Sql(As("SYSTEM"), grants), (Rows{{"WEIGH", "PICKER", "EXECUTE"}}));
  // Each line keeps its newline except the last, which had none. The words CREATE OR REPLACE are
  // not part of the stored source.
  EXPECT_EQ(Sql(As("SYSTEM"), "SELECT s.line, s.source FROM sys.exu7spr s, sys.exu7prc p WHERE "
                              "s.obj# = p.objid AND p.name = 'WEIGH' ORDER BY s.line"),
            (Rows{{"1", "PROCEDURE weigh (kg NUMBER) AS\n"}, {"2", "BEGIN\n"}, {"3", "  NULL;\n"},
                  {"4", "END;"}}));
  Sql(orchard, "CREATE PACKAGE tools AS PROCEDURE p; END;");
  Sql(orchard, "CREATE PACKAGE BODY tools AS PROCEDURE p IS BEGIN NULL; END; END;");
  Sql(orchard, "CREATE TABLE crates (n NUMBER)");
  Sql(orchard, "CREATE TRIGGER crates_count AFTER INSERT ON crates BEGIN NULL; END;");
  Sql(orchard, "CREATE TRIGGER trees_guard BEFORE DELETE ON trees FOR EACH ROW WHEN (old.tree_id "
               "< 0) BEGIN NULL; END;");
  // Used twice, before and after the drops, so that the two lists can be compared.
  const char* mine = "SELECT object_name, object_type FROM all_objects WHERE owner = 'ORCHARD' "
                     "AND object_type IN ('PROCEDURE', 'PACKAGE', 'PACKAGE BODY', 'TRIGGER')";
  EXPECT_TRUE(SameRows({{"WEIGH", "PROCEDURE"},
                        {"TOOLS", "PACKAGE"},
                        {"TOOLS", "PACKAGE BODY"},
                        {"CRATES_COUNT", "TRIGGER"},
                        {"TREES_GUARD", "TRIGGER"}},
                       Sql(orchard, mine), false));
  // The trigger text is kept in three parts: the definition up to WHEN, closed with a newline; the
  // condition without its parentheses; and the block.
  EXPECT_EQ(Sql(As("SYSTEM"), "SELECT name, btname, definition, whenclause, action FROM "
                              "sys.exu7tgr WHERE name = 'TREES_GUARD'"),
            (Rows{{"TREES_GUARD", "TREES",
                   "trees_guard BEFORE DELETE ON trees FOR EACH ROW\n", "old.tree_id < 0",
                   "BEGIN NULL; END;"}}));
  EXPECT_EQ(Sql(orchard, "SELECT line, text FROM user_source WHERE name = 'TOOLS' AND type = "
                         "'PACKAGE BODY'"),
            (Rows{{"1", "PACKAGE BODY tools AS PROCEDURE p IS BEGIN NULL; END; END;"}}));
  // A "~" stands for null: CRATES_COUNT has no WHEN clause. The trigger type joins the timing with
  // STATEMENT or EACH ROW, depending on FOR EACH ROW.
  EXPECT_EQ(Sql(orchard, "SELECT trigger_name, trigger_type, triggering_event, table_name, "
                         "when_clause, status, trigger_body FROM user_triggers ORDER BY 1"),
            (Rows{{"CRATES_COUNT", "AFTER STATEMENT", "INSERT", "CRATES", "~", "ENABLED",
                   "BEGIN NULL; END;"},
                  {"TREES_GUARD", "BEFORE EACH ROW", "DELETE", "TREES", "old.tree_id < 0",
                   "ENABLED", "BEGIN NULL; END;"}}));
  // Only the package and the table are dropped by name. The package body and the trigger
  // CRATES_COUNT must go with them, while TREES_GUARD stays because its table does.
  Sql(orchard, "DROP PACKAGE tools");
  Sql(orchard, "DROP TABLE crates");
  EXPECT_TRUE(SameRows({{"WEIGH", "PROCEDURE"}, {"TREES_GUARD", "TRIGGER"}}, Sql(orchard, mine),
                       false));
  Session& system = As("SYSTEM");
  Sql(system, "CREATE USER gatherer IDENTIFIED BY basket");
  Sql(system, "GRANT CONNECT, RESOURCE TO gatherer");
  auto gatherer = Connect("GATHERER", "basket");
  Sql(*gatherer, "CREATE TABLE baskets (n NUMBER)");
  Sql(*gatherer, "CREATE SEQUENCE basket_ids");
  Sql(*gatherer, "CREATE FUNCTION basket_count RETURN NUMBER AS BEGIN RETURN 0; END;");
  Sql(*gatherer, "CREATE TRIGGER baskets_in BEFORE INSERT ON baskets BEGIN NULL; END;");
  // The user's only session ends before the user is dropped.
  gatherer.reset();
  Sql(system, "DROP USER gatherer CASCADE");
  EXPECT_EQ(Sql(system, "SELECT count(*) FROM all_objects WHERE owner = 'GATHERER'"), Rows{{"0"}});
  // Looks for source lines whose object no longer exists. The check covers the whole database, so
  // it also catches lines left by the dropped package.
  EXPECT_EQ(Sql(system, "SELECT count(*) FROM sys.exu7spr s WHERE NOT EXISTS (SELECT 1 FROM "
                        "all_objects o WHERE o.object_id = s.obj#)"),
            Rows{{"0"}});
}

// A database made before these objects gets their tables at the next log-on, and its DBA role
// their system privileges.
TEST_F(SampleTest, ADatabaseMadeBeforeTheseObjectsGetsThemAtLogOn) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((db_ + "/tvx.db").c_str(), &raw), SQLITE_OK);
  // Takes away seven tables and the last nine privileges. Privilege numbers are negative: with 20
  // of them running down from -1, the test is privilege < -11, which picks -12 to -20, nine rows.
  // The names go into a temporary table first, because both deletes need them and the second one
  // empties their source. That table is visible only to this connection.
  const char* older =
      "DROP TABLE tvx_sequences; DROP TABLE tvx_profiles; DROP TABLE tvx_profile_limits; "
      "DROP TABLE tvx_user_profiles; DROP TABLE tvx_stored_code; DROP TABLE tvx_source; "
      "DROP TABLE tvx_triggers; CREATE TEMP TABLE newer AS SELECT name FROM tvx_privilege_map "
      "WHERE privilege < -(SELECT count(*) - 9 FROM tvx_privilege_map); DELETE FROM "
      "tvx_sys_privs WHERE privilege IN (SELECT name FROM newer); DELETE FROM "
      "tvx_privilege_map WHERE name IN (SELECT name FROM newer)";
  EXPECT_EQ(sqlite3_exec(raw, older, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(raw, "SELECT count(*) FROM newer WHERE name LIKE '%PROFILE'", -1, &count,
                     nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 3);  // the privileges taken away are the newer ones
  // An unfinished statement would keep its read open and stop sqlite3_close from closing the
  // connection.
  sqlite3_finalize(count);
  // A log-on that fails half-way adds nothing, so the next one does it all.
  auto catalog_tables = [raw] {
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(raw, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'tvx_%'", -1,
                       &tables, nullptr);
    const int n = sqlite3_step(tables) == SQLITE_ROW ? sqlite3_column_int(tables, 0) : -1;
    sqlite3_finalize(tables);
    return n;
  };
  // Counted after the tables were dropped, as the state a failed log-on must return to. The
  // trigger made next is named refused and so does not enter the count.
  const int older_tables = catalog_tables();
  // Makes any insert into tvx_sys_privs fail, which stops the log-on while it restores the DBA
  // role's privileges.
  const char* refuse =
      "CREATE TRIGGER refused BEFORE INSERT ON tvx_sys_privs BEGIN SELECT RAISE(ABORT, "
      "'refused'); END";
  ASSERT_EQ(sqlite3_exec(raw, refuse, nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_THROW(LogOn(db_, "SYSTEM", "manager"), EngineError);
  // Tables created before the failing insert must be rolled back with it; an upgrade made in
  // separate transactions would leave a higher count.
  EXPECT_EQ(catalog_tables(), older_tables);
  ASSERT_EQ(sqlite3_exec(raw, "DROP TRIGGER refused", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  auto system = Connect("SYSTEM", "manager");
  EXPECT_EQ(CodeOf(*system, "CREATE PROFILE pickers LIMIT IDLE_TIME 5"), 0);
  // One privilege for triggers and one for profiles, both held by the role DBA again.
  EXPECT_EQ(Sql(*system, "SELECT count(*) FROM sys.dba_sys_privs WHERE grantee = 'DBA' AND "
                         "privilege IN ('DROP ANY TRIGGER', 'CREATE PROFILE')"),
            Rows{{"2"}});
  EXPECT_EQ(CodeOf(*system, "CREATE SEQUENCE orchard.tree_ids"), 0);
}

}  // namespace
}  // namespace tvx::engine::testing
