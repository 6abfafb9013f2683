// The command-line tool run as a user runs it, by argv and scripted stdin, against a
// temporary sample database: its reports, its exit codes and the dumps it writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dump_reader.h"
#include "sample_schema.h"
#include "tvx_engine.h"
#include "winsys/env_testing.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemPassword = "tool-system-pw";
constexpr const char* kSamplePassword = "apple-pie";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// A database of the sample schema of its own in `dir`.
std::string fresh_database(const fs::path& dir) {
  const std::string database = dir.string();
  tvx::engine::CreateOptions options;
  options.sys_password = "objects-sys-pw";
  options.system_password = kSystemPassword;
  options.hash_cost = tvx::engine::PasswordHashCost::kMinimum;
  tvx::engine::CreateDatabase(database, options);
  tvx::engine::AddSampleSchema(database, kSystemPassword, kSamplePassword);
  return database;
}

struct ToolRun {
  int status = -1;
  std::string out;  // the standard output (a dump written to "stdout")
  std::string err;  // the console
};

class ToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tvxexp_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = new fs::path(pattern);
    const std::string database = fresh_database(*root_ / "db");
    auto orchard = tvx::engine::LogOn(database, "ORCHARD", kSamplePassword);
    orchard->Prepare("CREATE TABLE \"Mixed\" (\"Tag\" VARCHAR2(5))")->Execute();
    orchard->Prepare("INSERT INTO \"Mixed\" VALUES ('ab')")->Execute();
    orchard->Prepare("CREATE TABLE mixed (n NUMBER)")->Execute();
    orchard->Prepare("CREATE TABLE trees_of_the_north_field_row_a (n NUMBER)")->Execute();
    winsys::env_set("TVX_LOCAL", database);
  }

  static void TearDownTestSuite() {
    winsys::env_unset("TVX_LOCAL");
    fs::remove_all(*root_);
    delete root_;
  }

  // The suite's database, the local one of every run.
  static std::string local_database() { return (*root_ / "db").string(); }

  void SetUp() override {
    dir_ = *root_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_);
  }

  // Runs the tool in the test's folder with `args` and `input` as its standard input.
  ToolRun run(const std::vector<std::string>& args, const std::string& input) {
    const fs::path in = dir_ / "stdin", out = dir_ / "stdout", err = dir_ / "stderr";
    std::ofstream(in, std::ios::binary) << input;
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(126);
      dup2(open(in.c_str(), O_RDONLY), 0);
      dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      std::vector<char*> argv{const_cast<char*>(TVXEXP_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(TVXEXP_PATH, argv.data());
      _exit(127);
    }
    ToolRun result;
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = read_file(out);
    result.err = read_file(err);
    return result;
  }

  static std::string userid() { return std::string("userid=orchard/") + kSamplePassword; }
  static std::string system_userid() { return std::string("userid=system/") + kSystemPassword; }

  static fs::path* root_;
  fs::path dir_;
};

fs::path* ToolTest::root_ = nullptr;

// Each path of the tool ends with its reports and its exit code.
TEST_F(ToolTest, ReportsAndExitCodes) {
  const std::string pw = kSamplePassword;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::vector<std::pair<std::string, int>> reports;  // text and how often it appears
  };
  const std::vector<Case> cases = {
      {"three bad passwords", {}, "orchard\nbad\norchard\nbad\norchard\nbad\n", 3,
       {{"EXP-00004", 3}, {"EXP-00005", 1}, {"EXP-00000", 1}}},
      {"a bad password, then the right one",
       {},
       "orchard\nbad\norchard\n" + pw + "\n\nfirst\nT\n\n\nTREES\n\n",
       0,
       {{"EXP-00004", 1}, {"EXP-00005", 0}, {"exporting table", 1}}},
      {"conflicting modes", {userid(), "full=y", "tables=trees"}, "", 3,
       {{"EXP-00026", 1}, {"EXP-00000", 1}}},
      {"owner and tables", {userid(), "owner=orchard", "tables=(trees)"}, "", 3,
       {{"EXP-00026", 1}}},
      {"full export by a user without the right", {userid(), "full=y"}, "", 3,
       {{"EXP-00023", 1}}},
      {"end of input at the user name", {}, "", 3, {{"EXP-00030", 1}, {"Username: ", 1}}},
      {"end of input at the password", {}, "orchard\n", 3, {{"EXP-00030", 1}}},
      {"end of input at a yes/no question", {}, "orchard\n" + pw + "\n\nq\nT\n", 3,
       {{"EXP-00030", 1}, {"Export table data (yes/no): Y > ", 1}}},
      {"record length 0", {userid(), "recordlength=0", "tables=trees"}, "", 3,
       {{"EXP-00019", 1}}},
      {"record length 70000", {userid(), "recordlength=70000", "tables=trees"}, "", 3,
       {{"EXP-00019", 1}}},
      {"an unknown keyword", {userid(), "colour=red"}, "", 3, {{"EXP-00019", 1}}},
      {"a yes/no keyword with another value", {userid(), "rows=maybe"}, "", 3,
       {{"EXP-00019", 1}}},
      {"help", {"help=y"}, "", 0,
       {{"userid       user/password", 1}, {"feedback", 1}, {"Export terminated", 0}}},
      {"a wrong yes/no answer is asked again", {}, "orchard\n" + pw + "\n\nw\nT\nperhaps\nn\n\n\n",
       1, {{"EXP-00013", 1}, {"Note: table data (rows) will not be exported", 1}}},
      {"a wrong buffer size is asked again", {}, "orchard\n" + pw + "\n0\n-5\n64\nb\nT\n\n\n\n", 1,
       {{"EXP-00031", 2}}},
      {"a wrong mode is asked again", {}, "orchard\n" + pw + "\n\nfile\nm\nx\nE\nT\n\n\n\n", 1,
       {{"EXP-00012", 3}}},
      {"a table of another user without the right", {userid(), "tables=(system.help)"}, "", 1,
       {{"EXP-00009", 1}}},
      {"an unknown table", {userid(), "tables=(nothing)"}, "", 1, {{"EXP-00011", 1}}},
      {"a name longer than the dictionary's is not cut to another",
       {userid(), "tables=(trees_of_the_north_field_row_ab)"}, "", 1,
       {{"EXP-00011", 1}, {"exporting table", 0}}},
      {"a name ending in a point", {userid(), "tables=(orchard.)"}, "", 1,
       {{"EXP-00030", 1}}},
      {"a consistent export", {userid(), "consistent=y", "tables=(trees,harvests)"}, "", 0,
       {{"exporting table", 2}}},
      {"owners named by a user without the right", {userid(), "owner=(orchard,picker)"}, "", 3,
       {{"EXP-00032", 1}}},
      {"the whole database asked for interactively",
       {},
       std::string("system\n") + kSystemPassword + "\n\nentire\nE\n\nn\n\n",
       0,
       {{"Export grants (yes/no): Y > ", 1}, {"exporting tablespace definitions", 1},
        {"EXP-", 0}}},
      {"users asked for interactively, an unknown one reported",
       {},
       std::string("system\n") + kSystemPassword + "\n\nusers\nU\n\nn\n\npicker\nnobody\n\n",
       1,
       {{"User to be exported: (RETURN to quit) > ", 3}, {"EXP-00010", 1},
        {"exporting the objects of user PICKER", 1}}},
      {"an incremental export naming tables",
       {system_userid(), "inctype=incremental", "tables=(orchard.trees)"}, "", 3,
       {{"EXP-00021", 1}}},
      {"a consistent incremental export",
       {system_userid(), "inctype=cumulative", "consistent=y"}, "", 3, {{"EXP-00029", 1}}},
      {"an incremental export by a user without the right",
       {userid(), "inctype=incremental"}, "", 3, {{"EXP-00022", 1}}},
  };
  const fs::path base = dir_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_ = base / std::to_string(&c - cases.data());
    fs::create_directories(dir_);
    const ToolRun r = run(c.args, c.input);
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const auto& [text, times] : c.reports) EXPECT_EQ(count_of(r.err, text), times) << text;
    EXPECT_EQ(r.err.find(pw), std::string::npos) << "the password reached the console";
  }
}

// The dump written to the standard output holds the tables asked for, with a quoted
// mixed-case name kept and the others upper-cased; the log holds the reports and no password.
TEST_F(ToolTest, TablesToStandardOutputWithNamesAsWritten) {
  const ToolRun r = run({userid(), "file=stdout", "log=export", "tables=(\"Mixed\",mixed,trees)"},
                    "");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.size() % 2048, 0u);
  const std::vector<dumpread::Table> tables = dumpread::ReadTables(r.out);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].name, "Mixed");
  ASSERT_EQ(tables[0].rows.size(), 1u);
  EXPECT_EQ(tables[0].rows[0][0].bytes, "ab");
  EXPECT_EQ(tables[1].name, "MIXED");
  EXPECT_EQ(tables[2].name, "TREES");
  EXPECT_NE(r.out.find("\nEXIT\n"), std::string::npos);
  const std::string log = read_file(dir_ / "export.LOG");
  EXPECT_NE(log.find("exporting table"), std::string::npos);
  EXPECT_EQ(log.find(kSamplePassword), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "EXPDAT.DMP"));
}

// An existing dump file is never overwritten: the tool says so and asks for another name.
TEST_F(ToolTest, ExistingFileIsAskedAgain) {
  std::ofstream(dir_ / "taken.DMP") << "keep me";
  const ToolRun r = run({}, std::string("orchard\n") + kSamplePassword + "\n\ntaken\nfresh\nT\n\n\nTREES\n\n");
  EXPECT_EQ(r.status, 1) << r.err;  // the refused name is the last message
  EXPECT_NE(r.err.find("EXP-00028: failed to create the file taken.DMP"), std::string::npos);
  EXPECT_NE(r.err.find("Export file: taken.DMP > "), std::string::npos);
  EXPECT_EQ(read_file(dir_ / "taken.DMP"), "keep me");
  const std::vector<dumpread::Table> tables = dumpread::ReadTables(read_file(dir_ / "fresh.DMP"));
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].name, "TREES");
}

// A keyword command line runs unattended: the file, buffer and options take their defaults,
// and a parameter file is read.
TEST_F(ToolTest, ParameterFileAndDefaults) {
  std::ofstream(dir_ / "export.par") << "tables=(trees, harvests)\nrows=n\ncompress=n\n";
  const ToolRun r = run({userid(), "parfile=export.par"}, "");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dump = read_file(dir_ / "EXPDAT.DMP");
  EXPECT_NE(dump.find("CREATE TABLE \"TREES\""), std::string::npos);
  EXPECT_NE(dump.find("CREATE TABLE \"HARVESTS\""), std::string::npos);
  EXPECT_TRUE(dumpread::ReadTables(dump).empty());  // rows=n: definitions only
  EXPECT_NE(r.err.find("Note: table data (rows) will not be exported"), std::string::npos);
}

// Where each of `marks` is first found in `text`, each searched for after the one before;
// npos from the first one missing on.
std::vector<std::size_t> in_order(const std::string& text, const std::vector<std::string>& marks) {
  std::vector<std::size_t> at;
  std::size_t from = 0;
  for (const std::string& m : marks) {
    const std::size_t found = from == std::string::npos ? from : text.find(m, from);
    at.push_back(found);
    from = found == std::string::npos ? found : found + m.size();
  }
  return at;
}

void expect_in_order(const std::string& text, const std::vector<std::string>& marks) {
  const std::vector<std::size_t> at = in_order(text, marks);
  for (std::size_t i = 0; i < marks.size(); ++i)
    EXPECT_NE(at[i], std::string::npos) << "missing or out of order: " << marks[i];
}

std::vector<std::string> table_names(const std::string& dump) {
  std::vector<std::string> names;
  for (const dumpread::Table& t : dumpread::ReadTables(dump)) names.push_back(t.name);
  return names;
}

// The whole database as SYSTEM: the system objects between BEGINSYS and ENDSYS, then the
// snapshots, every user's tables with their rows, the referential constraints, synonyms and
// views, then the auditing section, each step announced in the same order.
TEST_F(ToolTest, WholeDatabaseInItsSections) {
  const ToolRun r = run({system_userid(), "full=y", "file=full"}, "");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dump = read_file(dir_ / "full.DMP");
  EXPECT_NE(dump.find("\nRENTIRE\n"), std::string::npos);
  expect_in_order(dump, {
      "\nBEGINSYS",
      "\nCREATE TABLESPACE \"USER_DATA\" DATAFILE  'user_data.dbf' SIZE 10485760 REUSE DEFAULT "
      "STORAGE (INITIAL 10240 NEXT 10240 MINEXTENTS 1 MAXEXTENTS 121 PCTINCREASE 50) ONLINE",
      "\nALTER USER \"SYSTEM\" IDENTIFIED BY VALUES '",
      "\nCREATE USER \"ORCHARD\" IDENTIFIED BY VALUES '",
      "\nCREATE USER \"GLEANER\" IDENTIFIED EXTERNALLY",
      "\nCREATE ROLE \"ORCHARD_KEEPER\" IDENTIFIED BY VALUES '",
      "\nGRANT CREATE SESSION to \"CONNECT\" ",
      "\nGRANT CREATE SNAPSHOT to \"ORCHARD\" ",
      "\nGRANT \"CONNECT\" TO \"ORCHARD\"",
      "\nGRANT \"ORCHARD_READER\" TO \"PICKER\"",
      "\nCONNECT ORCHARD\nCREATE DATABASE LINK \"ORCHARD_HOME\"",
      "\nENDSYS\nCONNECT SYSTEM",
      "\nCONNECT ORCHARD\nCREATE SNAPSHOT \"TREE_COPY\"",
      "\nTABLE \"TREES\"\nCREATE TABLE \"TREES\"",
      "\nCREATE TABLE \"HARVESTS\"",
      "\nTABLE \"HARVESTS\"\nALTER TABLE \"HARVESTS\" ADD CONSTRAINT \"FK_HARVESTS_TREE\" FOREIGN "
      "KEY (\"TREE_ID\") REFERENCES \"TREES\" (\"TREE_ID\") ON DELETE CASCADE",
      "\nENDTABLE",
      "\nCONNECT SYSTEM\nCREATE PUBLIC SYNONYM \"TREES\" FOR \"ORCHARD\".\"TREES\"",
      "\nCONNECT ORCHARD\nCREATE SYNONYM \"PICKS\" FOR \"HARVESTS\"",
      "\nCREATE VIEW \"TREE_HEIGHTS\"",
      "\nCREATE VIEW \"HARVEST_TOTALS\"",
      "\nENDTABLE\nBEGINSYS\nCONNECT SYSTEM\nENDSYS\nEXIT\n"});
  // SYSTEM every database has, and the dictionary's own objects, are not created again.
  EXPECT_EQ(dump.find("CREATE TABLESPACE \"SYSTEM\""), std::string::npos);
  EXPECT_EQ(dump.find("_default_auditing_options_"), std::string::npos);
  EXPECT_EQ(table_names(dump), (std::vector<std::string>{"TREES", "HARVESTS", "PHOTOS",
                                                          "TREE_COPY", "Mixed", "MIXED",
                                                          "TREES_OF_THE_NORTH_FIELD_ROW_A"}));
  expect_in_order(r.err, {"exporting tablespace definitions", "exporting profiles",
                          "exporting user definitions", "exporting roles",
                          "exporting resource costs", "exporting rollback segment",
                          "exporting database links", "exporting sequence numbers",
                          "exporting snapshots", "exporting snapshot logs",
                          "exporting cluster definitions and tables", "exporting table",
                          "exporting referential integrity constraints", "exporting synonyms",
                          "exporting views", "exporting stored procedures", "exporting triggers",
                          "exporting default and system auditing options",
                          "without warnings"});
}

// A user exports its own objects: no system objects, no other user's, in the user mode's
// order, the referential constraints after every table and view.
TEST_F(ToolTest, UserModeAsTheOwner) {
  const ToolRun r = run({userid(), "owner=orchard", "file=own"}, "");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dump = read_file(dir_ / "own.DMP");
  EXPECT_NE(dump.find("\nUORCHARD\nRUSERS\n"), std::string::npos);
  expect_in_order(dump, {"\nCREATE SNAPSHOT \"TREE_COPY\"",
                         "\nCREATE DATABASE LINK \"ORCHARD_HOME\"",
                         "\nCREATE TABLE \"TREES\"",
                         "\nENDTABLE",
                         "\nCREATE SYNONYM \"PICKS\"",
                         "\nCREATE VIEW \"TREE_HEIGHTS\"",
                         "\nALTER TABLE \"HARVESTS\" ADD CONSTRAINT \"FK_HARVESTS_TREE\"",
                         "\nENDTABLE\nEXIT\n"});
  for (const char* absent : {"BEGINSYS", "CREATE USER", "CREATE ROLE", "PUBLIC SYNONYM",
                             "CREATE TABLESPACE", "\nCONNECT "})
    EXPECT_EQ(dump.find(absent), std::string::npos) << absent;
  const std::vector<dumpread::Table> tables = dumpread::ReadTables(dump);
  ASSERT_FALSE(tables.empty());
  EXPECT_EQ(tables[0].name, "TREES");
  EXPECT_EQ(tables[0].rows.size(), 3u);
}

// Clusters come before the tables: each CREATE CLUSTER with its key, SIZE or hash keys, space
// and storage, an indexed cluster's index after it; a clustered table names its cluster.
TEST_F(ToolTest, ClustersBeforeTheirTables) {
  auto orchard = tvx::engine::LogOn(local_database(), "ORCHARD", kSamplePassword);
  for (const char* sql :
       {"CREATE CLUSTER lanes (lane NUMBER(3), side CHAR(1)) SIZE 600",
        "CREATE INDEX i_lanes ON CLUSTER lanes",
        "CREATE CLUSTER spread (k NUMBER) HASHKEYS 100 HASH IS mod(k, 7)",
        "CREATE CLUSTER \"Even\" (k NUMBER(4)) HASHKEYS 8",
        "CREATE TABLE bins (id NUMBER(4), lane NUMBER(3), side CHAR(1)) CLUSTER lanes (lane, "
        "side)"})
    orchard->Prepare(sql)->Execute();
  const std::string storage =
      " STORAGE(INITIAL 10240 NEXT 10240 MINEXTENTS 1 MAXEXTENTS 121 PCTINCREASE 50 FREELISTS 1 "
      "FREELIST GROUPS 1) TABLESPACE \"USER_DATA\"";
  const std::string space = " PCTFREE 10 PCTUSED 40 INITRANS 2 MAXTRANS 255";
  const std::string clusters =
      "\nCREATE CLUSTER \"LANES\" (\"LANE\" NUMBER(3, 0), \"SIDE\" CHAR(1))  SIZE 600" + space +
      storage +
      "\nCREATE INDEX \"I_LANES\" ON CLUSTER \"LANES\" PCTFREE 10 INITRANS 2 MAXTRANS 255 "
      "STORAGE (INITIAL 10240 NEXT 10240 MINEXTENTS 1 MAXEXTENTS 121 PCTINCREASE 50 FREELISTS 1) "
      "TABLESPACE \"USER_DATA\""
      "\nCREATE CLUSTER \"SPREAD\" (\"K\" NUMBER) " + space + " HASH IS mod(k, 7) HASHKEYS 100" +
      storage + "\nCREATE CLUSTER \"Even\" (\"K\" NUMBER(4, 0)) " + space +
      " HASH IS \"K\" HASHKEYS 8" + storage;
  // The whole database writes them connected as their owner.
  const struct {
    const char* name;
    std::vector<std::string> args;
    bool connected;
  } cases[] = {
      {"the owner", {userid(), "owner=orchard"}, false},
      {"the whole database", {system_userid(), "full=y"}, true},
  };
  const fs::path base = dir_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_ = base / c.name;
    fs::create_directories(dir_);
    std::vector<std::string> args = c.args;
    args.push_back("file=stdout");
    const ToolRun r = run(args, "");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::size_t at = r.out.find("\nCREATE CLUSTER");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(at, clusters.size()), clusters);
    const std::size_t connect = r.out.rfind("\nCONNECT ", at);
    EXPECT_EQ(connect == std::string::npos ? "" : r.out.substr(connect, 16),
              c.connected ? "\nCONNECT ORCHARD" : "");
    EXPECT_LT(at, r.out.find("\nCREATE TABLE \"BINS\""));
  }
  orchard->Prepare("DROP CLUSTER lanes INCLUDING TABLES")->Execute();
}

// A privileged user exports the users it names, in its order, each after its CONNECT; an
// unknown one is reported and left out.
TEST_F(ToolTest, UserModeOfNamedUsers) {
  const ToolRun r = run({system_userid(), "owner=(picker,nobody,orchard)", "file=two"}, "");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(count_of(r.err, "EXP-00010: nobody is not a valid username"), 1) << r.err;
  const std::string dump = read_file(dir_ / "two.DMP");
  expect_in_order(dump, {"\nCONNECT PICKER\nENDTABLE", "\nCONNECT ORCHARD\nCREATE SNAPSHOT",
                         "\nCREATE TABLE \"TREES\"", "\nCONNECT PICKER\nENDTABLE",
                         "\nCONNECT ORCHARD\nTABLE \"HARVESTS\"\nALTER TABLE \"HARVESTS\""});
  EXPECT_EQ(dump.find("CREATE USER"), std::string::npos);
}

// The table mode ends with the referential constraints of the tables it exported, unless
// constraints are off.
TEST_F(ToolTest, TableModeEndsWithReferentialConstraints) {
  const struct {
    const char* constraints;
    bool written;
  } cases[] = {{"constraints=y", true}, {"constraints=n", false}};
  const fs::path base = dir_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.constraints);
    dir_ = base / c.constraints;
    fs::create_directories(dir_);
    const ToolRun r = run({userid(), "tables=(harvests,trees)", c.constraints}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dump = read_file(dir_ / "EXPDAT.DMP");
    const std::size_t trees = dump.find("\nCREATE TABLE \"TREES\"");
    const std::size_t fk = dump.find("FOREIGN KEY (\"TREE_ID\") REFERENCES \"TREES\"");
    ASSERT_NE(trees, std::string::npos);
    EXPECT_EQ(fk != std::string::npos, c.written);
    if (c.written) {
      EXPECT_GT(fk, trees);
    }
  }
}

// The rows of `sql` as texts joined by "|", one string a row.
std::vector<std::string> rows_of(tvx::engine::Session& session, const std::string& sql) {
  auto statement = session.Prepare(sql);
  statement->Execute();
  std::vector<std::string> rows;
  std::vector<tvx::engine::Value> row;
  while (statement->Fetch(row)) {
    std::string line;
    for (const tvx::engine::Value& v : row) line += (line.empty() ? "" : "|") + v.bytes;
    rows.push_back(line);
  }
  return rows;
}

// A complete export records every object; an incremental one after a change to one table
// exports that table only, its DROP before its CREATE; a cumulative one everything changed
// since the complete one, and the DROP of a view deleted meanwhile at the end. The
// bookkeeping tables number and list the exports.
TEST_F(ToolTest, IncrementalAndCumulativeExportsKeepTheirBookkeeping) {
  // A database of its own: the bookkeeping is the database's state.
  const std::string database = fresh_database(dir_ / "db");
  winsys::testing::ScopedEnv local("TVX_LOCAL", database);
  auto orchard = tvx::engine::LogOn(database, "ORCHARD", kSamplePassword);
  auto system = tvx::engine::LogOn(database, "SYSTEM", kSystemPassword);
  const auto export_as = [&](const char* inctype, const char* file) {
    const ToolRun r = run({system_userid(), std::string("inctype=") + inctype,
                           std::string("file=") + file},
                          "");
    EXPECT_EQ(r.status, 0) << r.err;
    return read_file(dir_ / (std::string(file) + ".DMP"));
  };

  const std::string complete = export_as("complete", "complete");
  EXPECT_EQ(table_names(complete),
            (std::vector<std::string>{"TREES", "HARVESTS", "PHOTOS", "TREE_COPY"}));
  EXPECT_EQ(complete.find("\nDROP "), std::string::npos);
  EXPECT_EQ(rows_of(*system, "SELECT expid FROM sys.incvid"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(rows_of(*system, "SELECT name, type, expid FROM sys.incexp WHERE type IN (2, 4) "
                             "ORDER BY type, name"),
            (std::vector<std::string>{"HARVESTS|2|1", "PHOTOS|2|1", "TREES|2|1",
                                      "TREE_COPY|2|1", "HARVEST_TOTALS|4|1",
                                      "TREE_HEIGHTS|4|1"}));

  orchard->Prepare("UPDATE harvests SET weight = weight + 1 WHERE harvest_id = 10")->Execute();
  const std::string incremental = export_as("incremental", "incremental");
  EXPECT_EQ(table_names(incremental), (std::vector<std::string>{"HARVESTS"}));
  EXPECT_NE(incremental.find("\nTABLE \"HARVESTS\"\nDROP TABLE \"HARVESTS\" CASCADE "
                             "CONSTRAINTS\nCREATE TABLE \"HARVESTS\""),
            std::string::npos);
  EXPECT_EQ(incremental.find("\nCREATE VIEW"), std::string::npos);
  EXPECT_EQ(rows_of(*system, "SELECT name, expid FROM sys.incexp WHERE type = 2 AND expid = 2"),
            (std::vector<std::string>{"HARVESTS|2"}));

  orchard->Prepare("DROP VIEW harvest_totals")->Execute();
  orchard->Prepare("CREATE TABLE pears (n NUMBER)")->Execute();
  const std::string cumulative = export_as("cumulative", "cumulative");
  EXPECT_EQ(table_names(cumulative), (std::vector<std::string>{"HARVESTS", "PEARS"}));
  expect_in_order(cumulative, {"\nDROP TABLE \"PEARS\" CASCADE CONSTRAINTS",
                               "\nCREATE TABLE \"PEARS\"", "\nENDSYS",
                               "\nCONNECT ORCHARD\nDROP VIEW \"HARVEST_TOTALS\"", "\nEXIT\n"});

  const std::string unchanged = export_as("incremental", "unchanged");
  EXPECT_TRUE(table_names(unchanged).empty());
  EXPECT_EQ(rows_of(*system, "SELECT expid, exptype, expfile, expuser FROM sys.incfil ORDER BY "
                             "expid"),
            (std::vector<std::string>{"1|X|complete.DMP|SYSTEM", "2|I|incremental.DMP|SYSTEM",
                                      "3|C|cumulative.DMP|SYSTEM", "4|I|unchanged.DMP|SYSTEM"}));
}

// Without "record" an incremental export leaves the bookkeeping as it was.
TEST_F(ToolTest, AnUnrecordedExportLeavesTheBookkeeping) {
  auto system = tvx::engine::LogOn(local_database(), "SYSTEM", kSystemPassword);
  const std::vector<std::string> before = rows_of(*system, "SELECT expid FROM sys.incvid");
  const ToolRun r = run({system_userid(), "inctype=cumulative", "record=n"}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows_of(*system, "SELECT expid FROM sys.incvid"), before);
  EXPECT_TRUE(rows_of(*system, "SELECT expid FROM sys.incfil").empty());
}

}  // namespace

// What the tool switches on beside a table's definition and rows, statement by statement:
// its CHECK, PRIMARY KEY and UNIQUE constraints (a column's NOT NULL stays in CREATE TABLE,
// a name the database chose is left for the import to choose again, a newline outside quotes
// becomes a blank), its grants on the table then on its columns (with grant option first
// each time) and the indexes no constraint makes. The owner exports it from its own views;
// a privileged user from the whole database's, after a CONNECT; "constraints=n grants=n
// indexes=n" leave them out.
TEST_F(ToolTest, ConstraintsGrantsAndIndexesStatementByStatement) {
  auto orchard = tvx::engine::LogOn(local_database(), "ORCHARD", kSamplePassword);
  for (const char* sql :
       {"CREATE TABLE fences (id NUMBER(4) CONSTRAINT pk_fences PRIMARY KEY, label "
        "VARCHAR2(20) CONSTRAINT nn_fences_label NOT NULL, height NUMBER(3,1) CONSTRAINT "
        "ck_fences_height CHECK (height > 0), row_no NUMBER(2), UNIQUE (label, row_no), "
        "CHECK (row_no\n< 50 OR label = 'it''s\nodd'))",
        "CREATE INDEX i_fences_height ON fences (height, id)",
        "GRANT INSERT ON fences TO PUBLIC", "GRANT SELECT ON fences TO picker WITH GRANT OPTION",
        "GRANT UPDATE (height, row_no) ON fences TO picker",
        "GRANT REFERENCES (id) ON fences TO gleaner WITH GRANT OPTION"})
    orchard->Prepare(sql)->Execute();
  const std::string storage =
      "STORAGE(INITIAL 10240 NEXT 10240 MINEXTENTS 1 MAXEXTENTS 121 PCTINCREASE 50 FREELISTS 1 "
      "FREELIST GROUPS 1) TABLESPACE \"USER_DATA\"";
  const std::string key_storage =
      " USING INDEX STORAGE (INITIAL 10240 NEXT 10240 MINEXTENTS 1 MAXEXTENTS 121 PCTINCREASE "
      "50 FREELISTS 1 ) TABLESPACE \"USER_DATA\"";
  const std::string create =
      "\nTABLE \"FENCES\"\nCREATE TABLE \"FENCES\" (\"ID\" NUMBER(4, 0), \"LABEL\" VARCHAR2(20) "
      "CONSTRAINT \"NN_FENCES_LABEL\" NOT NULL, \"HEIGHT\" NUMBER(3, 1), \"ROW_NO\" NUMBER(2, "
      "0))  PCTFREE 10 PCTUSED 40 INITRANS 1 MAXTRANS 255 " +
      storage + "\nINSERT INTO \"FENCES\" (\"ID\", \"LABEL\", \"HEIGHT\", \"ROW_NO\") VALUES (:1, "
      ":2, :3, :4)\n" +
      std::string("\x04\x00\x02\x00\x16\x00\x01\x00\x14\x00\x02\x00\x16\x00\x02\x00\x16\x00"
                  "\xFF\xFF",
                  20);
  const std::string constraints =
      "\nALTER TABLE \"FENCES\" ADD  CONSTRAINT \"PK_FENCES\" PRIMARY KEY (\"ID\")" + key_storage +
      "\nALTER TABLE \"FENCES\" ADD  CONSTRAINT \"CK_FENCES_HEIGHT\" CHECK (height > 0)"
      "\nALTER TABLE \"FENCES\" ADD  UNIQUE (\"LABEL\",\"ROW_NO\")" +
      key_storage + "\nALTER TABLE \"FENCES\" ADD  CHECK (row_no < 50 OR label = 'it''s\nodd')";
  const std::string grants =
      "\nGRANT SELECT ON \"FENCES\" TO \"PICKER\" WITH GRANT OPTION"
      "\nGRANT INSERT ON \"FENCES\" TO PUBLIC"
      "\nGRANT REFERENCES(\"ID\") ON \"FENCES\" TO \"GLEANER\" WITH GRANT OPTION"
      "\nGRANT UPDATE(\"HEIGHT\") ON \"FENCES\" TO \"PICKER\""
      "\nGRANT UPDATE(\"ROW_NO\") ON \"FENCES\" TO \"PICKER\"";
  const std::string indexes =
      "\nCREATE INDEX \"I_FENCES_HEIGHT\" ON \"FENCES\" (\"HEIGHT\" , \"ID\" ) PCTFREE 10 "
      "INITRANS 2 MAXTRANS 255 STORAGE (INITIAL 10240 NEXT 10240 MINEXTENTS 1 MAXEXTENTS 121 "
      "PCTINCREASE 50 FREELISTS 1) TABLESPACE \"USER_DATA\"";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {"the owner", {userid(), "tables=(fences)"}, create + constraints + grants + indexes},
      {"a privileged user",
       {std::string("userid=system/") + kSystemPassword, "tables=(orchard.fences)"},
       "\nCONNECT ORCHARD" + create + constraints + grants + indexes},
      {"all three off",
       {userid(), "tables=(fences)", "constraints=n", "grants=n", "indexes=n"},
       create},
  };
  const fs::path base = dir_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_ = base / c.name;
    fs::create_directories(dir_);
    std::vector<std::string> args = c.args;
    args.push_back("file=stdout");
    const ToolRun r = run(args, "");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::size_t from = r.out.find(c.expected.substr(0, 16));
    // The table's statements end where table mode's closing steps begin.
    const std::size_t to = r.out.find("\nENDTABLE", from);
    ASSERT_NE(from, std::string::npos) << r.out;
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(r.out.substr(from, to - from), c.expected);
    EXPECT_EQ(dumpread::ReadTables(r.out).size(), 1u);
  }
  orchard->Prepare("DROP TABLE fences")->Execute();
}

// A clustered table names its cluster and key columns in CREATE TABLE, with no storage of
// its own; its rows follow as for any table.
TEST_F(ToolTest, ClusteredTableNamesItsCluster) {
  auto orchard = tvx::engine::LogOn(local_database(), "ORCHARD", kSamplePassword);
  for (const char* sql :
       {"CREATE CLUSTER \"Lanes\" (lane NUMBER(3), side CHAR(1))",
        "CREATE TABLE bins (id NUMBER(4), \"Lane\" NUMBER(3), side CHAR(1)) CLUSTER \"Lanes\" "
        "(\"Lane\", side)",
        "INSERT INTO bins VALUES (1, 2, 'E')"})
    orchard->Prepare(sql)->Execute();
  const ToolRun r = run({userid(), "tables=(bins)", "file=stdout"}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected =
      "\nTABLE \"BINS\"\nCREATE TABLE \"BINS\" (\"ID\" NUMBER(4, 0), \"Lane\" NUMBER(3, 0), "
      "\"SIDE\" CHAR(1))  CLUSTER \"Lanes\" (\"Lane\", \"SIDE\")\nINSERT INTO \"BINS\" ";
  EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
  const auto tables = dumpread::ReadTables(r.out);
  ASSERT_EQ(tables.size(), 1u);
  orchard->Prepare("DROP CLUSTER \"Lanes\" INCLUDING TABLES")->Execute();
}

// Disabled constraints come out disabled: the NOT NULL in CREATE TABLE and each ALTER TABLE
// with " DISABLE", a disabled key without the index storage it does not have.
TEST_F(ToolTest, DisabledConstraintsStayDisabled) {
  auto orchard = tvx::engine::LogOn(local_database(), "ORCHARD", kSamplePassword);
  orchard
      ->Prepare(
          "CREATE TABLE gates (id NUMBER(4) CONSTRAINT pk_gates PRIMARY KEY DISABLE, label "
          "VARCHAR2(20) CONSTRAINT nn_gates_label NOT NULL DISABLE, width NUMBER(3) CONSTRAINT "
          "ck_gates_width CHECK (width > 0) DISABLE)")
      ->Execute();
  const ToolRun r = run({userid(), "tables=(gates)", "grants=n", "indexes=n", "file=stdout"}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected =
      "\nCREATE TABLE \"GATES\" (\"ID\" NUMBER(4, 0), \"LABEL\" VARCHAR2(20) CONSTRAINT "
      "\"NN_GATES_LABEL\" NOT NULL DISABLE, \"WIDTH\" NUMBER(3, 0))  PCTFREE";
  EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
  const std::string constraints =
      "\nALTER TABLE \"GATES\" ADD  CONSTRAINT \"PK_GATES\" PRIMARY KEY (\"ID\") DISABLE"
      "\nALTER TABLE \"GATES\" ADD  CONSTRAINT \"CK_GATES_WIDTH\" CHECK (width > 0) DISABLE";
  const std::size_t at = r.out.find("\nALTER TABLE");
  const std::size_t to = r.out.find("\nENDTABLE\nEXIT\n");
  ASSERT_NE(at, std::string::npos) << r.out;
  ASSERT_NE(to, std::string::npos);
  EXPECT_EQ(r.out.substr(at, to - at), constraints);
  orchard->Prepare("DROP TABLE gates")->Execute();
}

// A view's grants follow its CREATE in the whole-database and user modes; in a whole-database
// export a grant made by another user than the owner is written after that user's CONNECT,
// on the view qualified by its owner.
TEST_F(ToolTest, GrantsOfViewsAfterTheirCreate) {
  const std::string database = local_database();
  auto orchard = tvx::engine::LogOn(database, "ORCHARD", kSamplePassword);
  orchard->Prepare("CREATE VIEW tall_trees AS SELECT tree_id FROM trees WHERE height > 5")
      ->Execute();
  orchard->Prepare("GRANT SELECT ON tall_trees TO picker WITH GRANT OPTION")->Execute();
  auto picker = tvx::engine::LogOn(database, "PICKER", kSamplePassword);
  picker->Prepare("GRANT SELECT ON orchard.tall_trees TO gleaner")->Execute();
  const std::string own = "\nGRANT SELECT ON \"TALL_TREES\" TO \"PICKER\" WITH GRANT OPTION";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string expected;  // between the view's CREATE and the next object's statements
  } cases[] = {
      {"whole database",
       {system_userid(), "full=y"},
       own + "\nCONNECT PICKER\nGRANT SELECT ON \"ORCHARD\".\"TALL_TREES\" TO \"GLEANER\""},
      {"the owner's objects",
       {userid(), "owner=orchard"},
       own + "\nGRANT SELECT ON \"TALL_TREES\" TO \"GLEANER\""},
      {"grants off", {userid(), "owner=orchard", "grants=n"}, ""},
  };
  const fs::path base = dir_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_ = base / c.name;
    fs::create_directories(dir_);
    std::vector<std::string> args = c.args;
    args.push_back("file=stdout");
    const ToolRun r = run(args, "");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::size_t view = r.out.find("\nCREATE VIEW \"TALL_TREES\"");
    ASSERT_NE(view, std::string::npos) << r.out;
    // The view's text and its constraint clause end with the length 0 of an absent clause.
    const std::size_t from = r.out.find(std::string("\0\0", 2), view) + 2;
    std::size_t to = std::string::npos;
    for (const char* next : {"\nCREATE", "\nTABLE ", "\nENDTABLE"})
      to = std::min(to, r.out.find(next, from));
    ASSERT_NE(to, std::string::npos);
    std::string between = r.out.substr(from, to - from);
    // The whole-database export connects the owner again for the next view.
    const std::string reconnect = "\nCONNECT ORCHARD";
    if (between.size() >= reconnect.size() &&
        between.compare(between.size() - reconnect.size(), reconnect.size(), reconnect) == 0 &&
        between != reconnect)
      between.resize(between.size() - reconnect.size());
    EXPECT_EQ(between, c.expected);
  }
  orchard->Prepare("DROP VIEW tall_trees")->Execute();
}

namespace {

// A 16-bit length of the dump, low byte first.
std::string le16(std::size_t n) {
  return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
}

// A value in pieces: the pieces code, each piece with its length, then a length of 0.
std::string in_pieces(const std::vector<std::string>& pieces) {
  std::string out = le16(0xFFFD);
  for (const std::string& p : pieces) out += le16(p.size()) + p;
  return out + le16(0);
}

}  // namespace

// Sequences, profiles, stored code and triggers: each is written by the whole-database and
// user exports exactly as the exporters write it (grants after the object), and its
// statements, run on a fresh database as the import runs them, give the same dictionary rows.
TEST_F(ToolTest, SequencesProfilesStoredCodeAndTriggersRoundTrip) {
  const std::string database = fresh_database(dir_ / "db");
  const std::string long_line = "  -- " + std::string(2500, 'x') + "\n";
  const std::string procedure =
      "PROCEDURE pick_tree (id IN trees.tree_id%TYPE) AS\n  picked NUMBER := 0;\nBEGIN\n"
      "  UPDATE trees SET height = height WHERE tree_id = id; -- it's kept\nEND;";
  const std::string body = "PACKAGE BODY harvest_tools AS\n  PROCEDURE weigh IS BEGIN NULL; END;\n" +
                           long_line + "END harvest_tools;";
  const std::string trigger_head = "harvests_weight BEFORE INSERT OR UPDATE OF weight ON harvests "
                                   "FOR EACH ROW\n";
  const std::string trigger_action = "BEGIN :new.weight := round(:new.weight, 1); END;";
  const std::vector<std::pair<std::string, std::string>> setup = {
      {"ORCHARD", "CREATE SEQUENCE harvest_seq INCREMENT BY 5 START WITH 100 MAXVALUE 1000 "
                  "CACHE 10 CYCLE ORDER"},
      {"ORCHARD", "CREATE SEQUENCE countdown INCREMENT BY -1 NOCACHE"},
      {"ORCHARD", "GRANT SELECT ON harvest_seq TO picker"},
      {"ORCHARD", "CREATE OR REPLACE " + procedure},
      {"ORCHARD", "ALTER PROCEDURE pick_tree COMPILE TIMESTAMP '2026-01-02:03:04:05'"},
      {"ORCHARD", "CREATE PACKAGE harvest_tools AS\n  PROCEDURE weigh;\nEND harvest_tools;"},
      {"ORCHARD", "ALTER PACKAGE harvest_tools COMPILE TIMESTAMP '2026-01-02:03:04:06'"},
      {"ORCHARD", "CREATE " + body},
      {"ORCHARD", "GRANT EXECUTE ON pick_tree TO picker"},
      {"ORCHARD", "CREATE TRIGGER " + trigger_head + "WHEN (new.weight > 0) " + trigger_action},
      {"SYSTEM", "CREATE PROFILE pickers LIMIT SESSIONS_PER_USER 2 CONNECT_TIME UNLIMITED "
                 "PRIVATE_SGA 16K"},
      {"SYSTEM", "ALTER USER picker PROFILE pickers"},
  };
  const auto session = [&](const std::string& db, const std::string& user) {
    return tvx::engine::LogOn(db, user, user == "SYSTEM" ? kSystemPassword : kSamplePassword);
  };
  for (const auto& [user, sql] : setup) session(database, user)->Prepare(sql)->Execute();
  // Numbers drawn move the sequence on: the export starts it where it stands.
  auto orchard = session(database, "ORCHARD");
  EXPECT_EQ(rows_of(*orchard, "SELECT harvest_seq.NEXTVAL FROM dual"),
            (std::vector<std::string>{"100"}));
  EXPECT_EQ(rows_of(*orchard, "SELECT harvest_seq.nextval, orchard.harvest_seq.currval FROM dual"),
            (std::vector<std::string>{"105|105"}));

  const std::string sequences =
      "\nCREATE SEQUENCE \"HARVEST_SEQ\" MINVALUE 1 MAXVALUE 1000 INCREMENT BY 5 START WITH 110 "
      "CACHE 10 ORDER CYCLE\nGRANT SELECT ON \"HARVEST_SEQ\" TO \"PICKER\""
      "\nCREATE SEQUENCE \"COUNTDOWN\" MINVALUE -99999999999999999999999999 MAXVALUE -1 "
      "INCREMENT BY -1 START WITH -1 NOCACHE NOORDER NOCYCLE";
  const std::string code =
      "\nCREATE FORMAT71 PROCEDURE \"PICK_TREE\" \n" +
      in_pieces({"CREATE ", "PROCEDURE pick_tree (id IN trees.tree_id%TYPE) AS\n",
                 "  picked NUMBER := 0;\n", "BEGIN\n",
                 "  UPDATE trees SET height = height WHERE tree_id = id; -- it's kept\n", "END;"}) +
      "\nALTER PROCEDURE \"PICK_TREE\" COMPILE TIMESTAMP '2026-01-02:03:04:05'"
      "\nGRANT EXECUTE ON \"PICK_TREE\" TO \"PICKER\""
      "\nCREATE FORMAT71 PACKAGE \"HARVEST_TOOLS\" \n" +
      in_pieces({"CREATE ", "PACKAGE harvest_tools AS\n", "  PROCEDURE weigh;\n",
                 "END harvest_tools;"}) +
      "\nALTER PACKAGE \"HARVEST_TOOLS\" COMPILE TIMESTAMP '2026-01-02:03:04:06'"
      "\nCREATE FORMAT71 PACKAGE BODY \"HARVEST_TOOLS\" \n" +
      // A line longer than a source row goes on in the next one.
      in_pieces({"CREATE ", "PACKAGE BODY harvest_tools AS\n",
                 "  PROCEDURE weigh IS BEGIN NULL; END;\n", long_line.substr(0, 2000),
                 long_line.substr(2000), "END harvest_tools;"});
  const std::string trigger_text = "CREATE TRIGGER " + trigger_head + " WHEN (new.weight > 0)";
  const std::string trigger = "\nTABLE \"HARVESTS\"\nCREATE FORMAT71TRIG \n" +
                              le16(trigger_text.size()) + trigger_text +
                              le16(trigger_action.size()) + trigger_action + "\nENDTABLE";
  const std::string profile =
      "\nCREATE PROFILE \"PICKERS\" LIMIT COMPOSITE_LIMIT DEFAULT SESSIONS_PER_USER 2 "
      "CPU_PER_SESSION DEFAULT CPU_PER_CALL DEFAULT LOGICAL_READS_PER_SESSION DEFAULT "
      "LOGICAL_READS_PER_CALL DEFAULT IDLE_TIME DEFAULT CONNECT_TIME UNLIMITED PRIVATE_SGA 16384";

  auto local = std::make_unique<winsys::testing::ScopedEnv>("TVX_LOCAL", database);
  const ToolRun full = run({system_userid(), "full=y", "file=stdout"}, "");
  const ToolRun own = run({userid(), "owner=orchard", "file=stdout"}, "");
  const ToolRun table = run({userid(), "tables=(harvests)", "file=stdout"}, "");
  local.reset();
  ASSERT_EQ(full.status, 0) << full.err;
  ASSERT_EQ(own.status, 0) << own.err;
  expect_in_order(full.out, {"\nBEGINSYS", profile, "\nCREATE USER \"PICKER\"",
                             " PROFILE \"PICKERS\"", "\nCONNECT ORCHARD", sequences, "\nENDSYS",
                             "\nCONNECT ORCHARD", code, trigger, "\nEXIT\n"});
  // The user mode has no system objects: no profiles; its own sequences, code and triggers.
  expect_in_order(own.out, {sequences, "\nENDTABLE", code, trigger, "\nEXIT\n"});
  EXPECT_EQ(own.out.find("CREATE PROFILE"), std::string::npos);
  EXPECT_EQ(own.out.find("\nCONNECT "), std::string::npos);
  // A table's export ends with its triggers.
  ASSERT_EQ(table.status, 0) << table.err;
  expect_in_order(table.out, {"\nCREATE TABLE \"HARVESTS\"", trigger, "\nEXIT\n"});

  // The import runs each statement; a FORMAT71 value is its pieces joined, a trigger its
  // text and action.
  const std::string imported = fresh_database(dir_ / "imported");
  const auto statements = [](const std::string& records) {
    std::vector<std::string> out;
    for (std::size_t at = records.find('\n'); at != std::string::npos;) {
      const std::size_t next = records.find('\n', at + 1);
      out.push_back(records.substr(at + 1, next == std::string::npos ? next : next - at - 1));
      at = next;
    }
    return out;
  };
  std::vector<std::pair<std::string, std::string>> import;
  for (const std::string& s : statements(profile)) import.emplace_back("SYSTEM", s);
  import.emplace_back("SYSTEM", "ALTER USER \"PICKER\" PROFILE \"PICKERS\"");
  for (const std::string& s : statements(sequences)) import.emplace_back("ORCHARD", s);
  import.emplace_back("ORCHARD", "CREATE " + procedure);
  import.emplace_back("ORCHARD",
                      "ALTER PROCEDURE \"PICK_TREE\" COMPILE TIMESTAMP '2026-01-02:03:04:05'");
  import.emplace_back("ORCHARD", "GRANT EXECUTE ON \"PICK_TREE\" TO \"PICKER\"");
  import.emplace_back("ORCHARD", "CREATE PACKAGE harvest_tools AS\n  PROCEDURE weigh;\nEND "
                                 "harvest_tools;");
  import.emplace_back("ORCHARD",
                      "ALTER PACKAGE \"HARVEST_TOOLS\" COMPILE TIMESTAMP '2026-01-02:03:04:06'");
  import.emplace_back("ORCHARD", "CREATE " + body);
  import.emplace_back("ORCHARD", trigger_text + trigger_action);
  for (const auto& [user, sql] : import) {
    SCOPED_TRACE(sql);
    EXPECT_NO_THROW(session(imported, user)->Prepare(sql)->Execute());
  }
  const char* const dictionary[] = {
      "SELECT owner, name, curval, minval, maxval, incr, cache, cycle, order$ FROM sys.exu7seq "
      "ORDER BY name",
      "SELECT p.name, r.resname, r.limit FROM sys.exu7prf p, sys.exu7prr r WHERE r.profile# = "
      "p.profile# ORDER BY p.name, r.resname",
      "SELECT name, profname FROM sys.exu7usr ORDER BY name",
      // A package body's compilation time is not exported: the import compiles it anew.
      "SELECT owner, name, type, type#, decode(type#, 11, NULL, timestamp) FROM sys.exu7prc "
      "ORDER BY name, type",
      "SELECT p.name, p.type, s.line, s.source FROM sys.exu7prc p, sys.exu7spr s WHERE s.obj# = "
      "p.objid ORDER BY 1, 2, 3",
      "SELECT owner, btname, btowner, name, definition, whenclause, action FROM sys.exu7tgr",
      "SELECT o.object_name, g.grantee, g.priv FROM sys.exu7grs g, all_objects o WHERE o.object_id = "
      "g.objid AND o.object_type IN ('SEQUENCE', 'PROCEDURE') ORDER BY 1",
  };
  auto before = session(database, "SYSTEM");
  auto after = session(imported, "SYSTEM");
  for (const char* sql : dictionary) {
    SCOPED_TRACE(sql);
    const std::vector<std::string> rows = rows_of(*before, sql);
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(rows_of(*after, sql), rows);
  }
}

// A change committed while a recorded export runs, after the export has written the table,
// is exported by the next incremental export; a change made before the export started is not
// exported again.
TEST_F(ToolTest, AChangeDuringARecordedExportGoesWithTheNextIncremental) {
  const std::string database = fresh_database(dir_ / "db");
  winsys::testing::ScopedEnv local("TVX_LOCAL", database);
  ASSERT_EQ(run({system_userid(), "inctype=complete", "file=complete"}, "").status, 0);
  auto orchard = tvx::engine::LogOn(database, "ORCHARD", kSamplePassword);
  auto exporter = tvx::engine::LogOn(database, "SYSTEM", kSystemPassword);
  const auto run_sql = [](tvx::engine::Session& s, const std::string& sql) {
    rows_of(s, sql);
  };
  // An incremental export as the tool runs its bookkeeping, with changes around its start.
  run_sql(*orchard, "UPDATE trees SET height = height + 1 WHERE tree_id = 1");
  EXPECT_EQ(rows_of(*exporter, "select expid+1 from sys.incvid for update of expid"),
            (std::vector<std::string>{"2"}));
  for (const char* table : {"TREES", "HARVESTS"})
    run_sql(*exporter, std::string("update sys.incexp  set expid=2, itime=SYSDATE where name = '") +
                           table + "' and type = 2");
  run_sql(*orchard, "UPDATE harvests SET weight = weight + 1 WHERE harvest_id = 10");
  run_sql(*exporter, "update sys.incvid set expid=expid+1");
  run_sql(*exporter, "insert into sys.incfil(expid,exptype,expfile, expuser,expdate) values "
                     "(2, 'I', 'by_hand.DMP', 'SYSTEM', sysdate)");
  exporter->Commit();

  const ToolRun next = run({system_userid(), "inctype=incremental", "file=next"}, "");
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(table_names(read_file(dir_ / "next.DMP")), (std::vector<std::string>{"HARVESTS"}));
}
