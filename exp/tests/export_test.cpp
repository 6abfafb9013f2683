// Export against the real engine on a temporary sample database: the empty export byte for
// byte, an existing dump left alone, the list exporters' statements in their order, long
// view texts, table entries, start-up failures and the one-export-at-a-time rule.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "dump_reader.h"
#include "dumpfile.h"
#include "dumvek_export.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuout.h"
#include "morvo_testing.h"
#include "sample_schema.h"
#include "tvx72_upi.h"
#include "tvx_engine.h"
#include "winsys/env.h"
#include "winsys/replace_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemPassword = "export-system-pw";
constexpr const char* kSamplePassword = "apple pie";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 16-bit value of the dump, low byte first.
std::string u16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

class ExportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/dumvek_export_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = new fs::path(pattern);
    database_ = new std::string((*root_ / "db").string());
    tvx::engine::CreateOptions options;
    options.sys_password = "export-sys-pw";
    options.system_password = kSystemPassword;
    options.hash_cost = tvx::engine::PasswordHashCost::kMinimum;
    tvx::engine::CreateDatabase(*database_, options);
    tvx::engine::AddSampleSchema(*database_, kSystemPassword, kSamplePassword);
    auto orchard = tvx::engine::LogOn(*database_, "ORCHARD", kSamplePassword);
    orchard->Prepare("CREATE VIEW \"Odd\"\"View\" AS SELECT variety FROM trees")->Execute();
    orchard->Prepare("COMMENT ON TABLE harvest_totals IS 'Each tree''s picks'")->Execute();
    orchard
        ->Prepare(
            "CREATE DATABASE LINK quoted_host CONNECT TO orchard IDENTIFIED BY "
            "\"say \"\"cheese\"\"\" USING 'it''s'")
        ->Execute();
    winsys::env_set("TVX_LOCAL", *database_);
  }

  static void TearDownTestSuite() {
    winsys::env_unset("TVX_LOCAL");
    fs::remove_all(*root_);
    delete root_;
    delete database_;
  }

  void SetUp() override {
    out_ = *root_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(out_);
  }

  export_objs objects(const char* user, const char* password) {
    export_objs o{};
    std::strcpy(o.efname, (out_ / "expdat.dmp").c_str());
    std::strcpy(o.elfname, (out_ / "export.log").c_str());
    std::strcpy(o.uname, user);
    std::strcpy(o.psswd, password);
    o.create_log = 1;
    return o;
  }

  // A name list whose nodes live as long as the test.
  object_list* list(const std::vector<std::string>& names) {
    object_list* head = nullptr;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      object_list& node = nodes_.emplace_back();
      std::strncpy(node.name, it->c_str(), EXU_OBJNAME_MAX);
      node.next = head;
      head = &node;
    }
    return head;
  }

  std::string dump() const { return read_file(out_ / "expdat.dmp"); }
  std::string log() const { return read_file(out_ / "export.log"); }
  // The dump's statements: from the end of the header to the zero padding.
  std::string body() const {
    const std::string d = dump();
    std::string b = d.substr(128);
    return b.substr(0, b.find_last_not_of('\0') + 1);
  }

  static fs::path* root_;
  static std::string* database_;
  fs::path out_;
  std::deque<object_list> nodes_;
};

fs::path* ExportTest::root_ = nullptr;
std::string* ExportTest::database_ = nullptr;

TEST_F(ExportTest, AnEmptyExportIsOneRecordByteForByte) {
  export_objs o = objects("ORCHARD", kSamplePassword);
  ASSERT_EQ(Export(&o), 0) << log();
  const std::string d = dump();
  ASSERT_EQ(d.size(), 2048u);
  EXPECT_EQ(d[0], '\x03');
  const unsigned charset =
      (static_cast<unsigned char>(d[1]) << 8) | static_cast<unsigned char>(d[2]);
  EXPECT_NE(charset, 0u);
  const std::string text = "EXPORT:V07.02.02\nUORCHARD\nRUSERS\n2048\n0\n";
  EXPECT_EQ(d.substr(3, text.size()), text);
  EXPECT_EQ(d[3 + text.size()], '\0');
  EXPECT_EQ(d.substr(4 + text.size(), 104 - 4 - text.size()),
            std::string(104 - 4 - text.size(), ' '));
  const std::string date = d.substr(104, 24);
  EXPECT_EQ(date.size(), 24u);
  EXPECT_EQ(date[3], ' ');
  EXPECT_EQ(date[13], ':');
  const std::string body = "\nBEGINSYS\nCONNECT SYSTEM\nENDSYS\nCONNECT ORCHARD\nEXIT\n";
  EXPECT_EQ(d.substr(128, body.size()), body);
  EXPECT_EQ(d.substr(128 + body.size()), std::string(2048 - 128 - body.size(), '\0'));

  const std::string l = log();
  const std::string clean = "\nExport terminated successfully without warnings.\n";
  ASSERT_GE(l.size(), clean.size());
  EXPECT_EQ(l.substr(l.size() - clean.size()), clean) << l;

  struct stat st {};
  ASSERT_EQ(stat((out_ / "expdat.dmp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The sample database: the local one of every export of the suite.
std::string sample_database() { return winsys::env_get("TVX_LOCAL").value_or(""); }

// Runs statements as `user` on the sample database.
void run_as(const char* user, const char* password, const std::vector<std::string>& sqls) {
  auto session = tvx::engine::LogOn(sample_database(), user, password);
  for (const std::string& sql : sqls) session->Prepare(sql)->Execute();
}

void as_orchard(const std::vector<std::string>& sqls) {
  run_as("ORCHARD", kSamplePassword, sqls);
}

// Changes the catalog behind the engine's back, as a damaged or foreign database would have it.
void doctor_catalog(const std::string& sql) {
  sqlite3* db = nullptr;
  const fs::path dir(sample_database());
  fs::path file;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && file.empty()) file = entry.path();
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The rows of every table in the dump equal the rows of the database: numbers and dates
// from their internal forms, everything else byte for byte.
void expect_rows_as_in_database(const dumpread::Table& table, const std::string& owner) {
  SCOPED_TRACE(table.name);
  auto session = tvx::engine::LogOn(sample_database(), "SYSTEM", kSystemPassword);
  auto statement = session->Prepare("SELECT * FROM \"" + owner + "\".\"" + table.name + "\"");
  statement->Execute();
  std::vector<tvx::engine::Value> row;
  std::size_t n = 0;
  for (; statement->Fetch(row); ++n) {
    ASSERT_LT(n, table.rows.size());
    ASSERT_EQ(row.size(), table.rows[n].size());
    for (std::size_t c = 0; c < row.size(); ++c) {
      SCOPED_TRACE("row " + std::to_string(n) + " column " + table.column_names[c]);
      const dumpread::Value& got = table.rows[n][c];
      const tvx::engine::Value& want = row[c];
      ASSERT_EQ(got.form == dumpread::Form::kNull, want.is_null());
      if (want.is_null()) continue;
      switch (table.columns[c].first) {
        case 2:
          EXPECT_EQ(std::strtod(dumpread::NumberText(got.bytes).c_str(), nullptr),
                    std::strtod(want.bytes.c_str(), nullptr));
          break;
        case 12: {
          char text[80];
          std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", want.date.year,
                        want.date.month, want.date.day, want.date.hour, want.date.minute,
                        want.date.second);
          EXPECT_EQ(dumpread::DateText(got.bytes), text);
          break;
        }
        default:
          EXPECT_EQ(got.bytes, want.bytes);
      }
    }
  }
  EXPECT_EQ(n, table.rows.size());
}

// The first value of the first row of a query run as SYSTEM on the sample database.
std::string first_value(const std::string& sql) {
  auto session = tvx::engine::LogOn(sample_database(), "SYSTEM", kSystemPassword);
  auto statement = session->Prepare(sql);
  statement->Execute();
  std::vector<tvx::engine::Value> row;
  EXPECT_TRUE(statement->Fetch(row)) << sql;
  return row.empty() ? "" : row[0].bytes;
}

TEST_F(ExportTest, ListedObjectsComeInTheFixedOrderStatementByStatement) {
  export_objs o = objects("SYSTEM", kSystemPassword);
  o.users = list({"PICKER", "ORCHARD", "GLEANER", "NOBODY"});
  o.roles = list({"ORCHARD_READER", "ORCHARD_KEEPER"});
  o.dblinks = list({"ORCHARD.ORCHARD_HOME", "ORCHARD.QUOTED_HOST"});
  o.snapshots = list({"ORCHARD.TREE_COPY"});
  o.synonyms = list({"ORCHARD.PICKS", "PUBLIC.TREES"});
  o.views = list({"ORCHARD.TREE_HEIGHTS", "ORCHARD.HARVEST_TOTALS", "ORCHARD.Odd\"View"});
  ASSERT_EQ(Export(&o), 0) << log();

  const auto verifier = [](const char* who) {
    return first_value(std::string("SELECT passwd FROM sys.exu7usr WHERE name = '") + who + "'");
  };
  const std::string refreshed =
      first_value("SELECT to_char(last_refresh, 'YYYY-MM-DD:HH24:MI:SS') FROM sys.exu7snap");
  // Synonyms come in their creation order: the sample's two may have been made in one
  // second (then the public one, of the lower owner id, comes first) or not.
  const std::string public_synonym =
      "\nCONNECT SYSTEM\nCREATE PUBLIC SYNONYM \"TREES\" FOR \"ORCHARD\".\"TREES\"";
  const std::string own_synonym = "\nCREATE SYNONYM \"PICKS\" FOR \"HARVESTS\"";
  const std::string synonyms =
      first_value("SELECT synnam FROM sys.exu7syn WHERE synownid != 0 ORDER BY syntime, "
                  "synownid") == "TREES"
          ? public_synonym + "\nCONNECT ORCHARD" + own_synonym
          : own_synonym + public_synonym + "\nCONNECT ORCHARD";
  const std::string expected =
      // Users in id order with their role grants, roles, links: all as SYSTEM.
      "\nBEGINSYS"
      "\nCREATE USER \"ORCHARD\" IDENTIFIED BY VALUES '" +
      verifier("ORCHARD") +
      "' DEFAULT TABLESPACE \"USER_DATA\" TEMPORARY TABLESPACE \"TEMPORARY_DATA\""
      "\nGRANT \"CONNECT\" TO \"ORCHARD\"\nGRANT \"RESOURCE\" TO \"ORCHARD\""
      "\nCREATE USER \"PICKER\" IDENTIFIED BY VALUES '" +
      verifier("PICKER") +
      "' DEFAULT TABLESPACE \"USER_DATA\""
      "\nGRANT \"CONNECT\" TO \"PICKER\"\nGRANT \"ORCHARD_READER\" TO \"PICKER\""
      "\nCREATE USER \"GLEANER\" IDENTIFIED EXTERNALLY\nGRANT \"CONNECT\" TO \"GLEANER\""
      "\nCREATE ROLE \"ORCHARD_READER\"\nREVOKE \"ORCHARD_READER\" FROM SYSTEM"
      "\nCREATE ROLE \"ORCHARD_KEEPER\" IDENTIFIED BY VALUES '" +
      first_value("SELECT password FROM sys.exu7rol WHERE role = 'ORCHARD_KEEPER'") +
      "'\nREVOKE \"ORCHARD_KEEPER\" FROM SYSTEM"
      "\nCONNECT ORCHARD"
      "\nCREATE DATABASE LINK \"ORCHARD_HOME\" CONNECT TO \"ORCHARD\" IDENTIFIED BY "
      "\"apple pie\" USING '" +
      *database_ +
      "'"
      "\nCREATE DATABASE LINK \"QUOTED_HOST\" CONNECT TO \"ORCHARD\" IDENTIFIED BY "
      "\"say \"\"cheese\"\"\" USING 'it''s'"
      "\nENDSYS"
      // The log-on user, then each owner as its objects come.
      "\nCONNECT SYSTEM\nCONNECT ORCHARD"
      "\nCREATE SNAPSHOT \"TREE_COPY\" USING (\"TREE_COPY\", \"TREE_COPY\", \"ORCHARD\", "
      "\"TREES\",  '" +
      refreshed + "') REFRESH FORCE NEXT sysdate + 1 AS\n" + u16(32) +
      "SELECT * FROM trees@orchard_home" +
      synonyms +
      "\nCREATE VIEW \"TREE_HEIGHTS\" (\"VARIETY\",\"HEIGHT\") AS \n" +
      u16(33) + "SELECT variety, height FROM trees" + u16(0) +
      "\nCREATE VIEW \"HARVEST_TOTALS\" (\"TREE_ID\",\"TOTAL\",\"PICKS\") AS \n" + u16(82) +
      "SELECT tree_id, SUM(weight) total, COUNT(*) picks\n  FROM harvests GROUP BY tree_id" +
      u16(0) + "\nCOMMENT ON TABLE \"HARVEST_TOTALS\" IS \n" + u16(20) + "'Each tree''s picks'" +
      "\nCREATE VIEW \"Odd\"\"View\" (\"VARIETY\") AS \n" + u16(25) + "SELECT variety FROM trees" +
      u16(0) + "\nEXIT\n";
  EXPECT_EQ(body(), expected);
  EXPECT_EQ(dump().size() % 2048, 0u);
  // The link passwords are in the dump for the import, never in the log.
  EXPECT_EQ(log().find("apple pie"), std::string::npos);
  EXPECT_EQ(log().find("cheese"), std::string::npos);
}

TEST_F(ExportTest, AViewTextOverTheShortLengthGoesWithTheLongCodeAndWhole) {
  const std::string padding(70000, ' ');
  const std::string text = "SELECT variety" + padding + "FROM trees";
  {
    auto orchard = tvx::engine::LogOn(*database_, "ORCHARD", kSamplePassword);
    orchard->Prepare("CREATE VIEW long_view AS " + text)->Execute();
  }
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.views = list({"ORCHARD.LONG_VIEW"});
  const int result = Export(&o);
  {
    auto orchard = tvx::engine::LogOn(*database_, "ORCHARD", kSamplePassword);
    orchard->Prepare("DROP VIEW long_view")->Execute();
  }
  ASSERT_EQ(result, 0) << log();
  const std::size_t length = text.size();
  const std::string expected =
      "\nBEGINSYS\nCONNECT SYSTEM\nENDSYS\nCONNECT ORCHARD"
      "\nCREATE VIEW \"LONG_VIEW\" (\"VARIETY\") AS \n" +
      u16(0xFFFA) + u16(length & 0xFFFF) + u16(length >> 16) + text + u16(0) + "\nEXIT\n";
  EXPECT_EQ(body(), expected);
  EXPECT_EQ(dump().size() % 2048, 0u);
}

TEST_F(ExportTest, AnExistingDumpIsLeftAsItWas) {
  const std::string old = "an old dump that must survive";
  std::ofstream(out_ / "expdat.dmp", std::ios::binary) << old;
  export_objs o = objects("ORCHARD", kSamplePassword);
  EXPECT_EQ(Export(&o), 3);
  EXPECT_EQ(dump(), old);
  const std::string l = log();
  EXPECT_NE(l.find("\nEXP-00028: "), std::string::npos) << l;
  EXPECT_NE(l.find((out_ / "expdat.dmp").string()), std::string::npos) << l;
  EXPECT_NE(l.find("\nEXP-00000: "), std::string::npos) << l;
}

TEST_F(ExportTest, ALogNamingTheDumpIsRefusedBeforeAnythingIsCreated) {
  export_objs o = objects("ORCHARD", kSamplePassword);
  std::strcpy(o.elfname, o.efname);
  EXPECT_EQ(Export(&o), 3);
  EXPECT_FALSE(fs::exists(out_ / "expdat.dmp"));
}

TEST_F(ExportTest, PathsWithoutExtensionGetTheDefaultOnes) {
  export_objs o = objects("ORCHARD", kSamplePassword);
  std::strcpy(o.efname, (out_ / "orchard").c_str());
  std::strcpy(o.elfname, (out_ / "orchard").c_str());
  EXPECT_EQ(Export(&o), 0);
  EXPECT_EQ(read_file(out_ / "orchard.DMP").size(), 2048u);
  EXPECT_NE(read_file(out_ / "orchard.LOG").find("without warnings"), std::string::npos);
}

TEST_F(ExportTest, ARefusedLogOnFailsTheExport) {
  export_objs o = objects("ORCHARD", "not the password");
  EXPECT_EQ(Export(&o), 3);
  const std::string l = log();
  EXPECT_NE(l.find("\nEXP-00004: "), std::string::npos) << l;
  EXPECT_NE(l.find("\nEXP-00000: "), std::string::npos) << l;
  EXPECT_FALSE(fs::exists(out_ / "expdat.dmp"));
  EXPECT_EQ(l.find("not the password"), std::string::npos);
}

TEST_F(ExportTest, ThePasswordGivenIsNotKeptAfterTheLogOn) {
  for (const char* password : {kSamplePassword, "not the password"}) {
    export_objs o = objects("ORCHARD", password);
    Export(&o);
    // What the export holds in its place is, at most, the dictionary's password form.
    const std::string kept(exuenv.psswd, sizeof exuenv.psswd);
    EXPECT_EQ(kept.find(password + 1), std::string::npos) << password;
  }
}

// Table entries: what each look-up reports; a table found is exported.
TEST_F(ExportTest, TableEntriesAreCheckedAndReported) {
  const struct {
    const char* user;
    const char* password;
    std::vector<std::string> tables;
    std::vector<std::string> reports;  // in log order
    std::vector<std::string> absent;
  } cases[] = {
      // Another owner's table without EXP_FULL_DATABASE; the other entries still count.
      {"PICKER",
       kSamplePassword,
       {"ORCHARD.TREES", "NOSUCH"},
       {"\nEXP-00009: ORCHARD.TREES", "\nEXP-00011: PICKER.NOSUCH"},
       {"exporting table"}},
      // Own tables, bare or qualified; an index is no table.
      {"ORCHARD",
       kSamplePassword,
       {"TREES", "ORCHARD.I_TREES_VARIETY"},
       {"\n. . exporting table                            TREES          3 rows exported",
        "\nEXP-00011: ORCHARD.I_TREES_VARIETY"},
       {"EXP-00009"}},
      // A privileged user switches owners; an owner that is no user.
      {"SYSTEM",
       kSystemPassword,
       {"ORCHARD.HARVESTS", "NOBODY.T"},
       {"\n. exporting the tables of user ORCHARD",
        "\n. . exporting table                         HARVESTS          3 rows exported",
        "\nEXP-00010: NOBODY"},
       {"EXP-00009"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    fs::remove(out_ / "expdat.dmp");
    nodes_.clear();
    export_objs o = objects(c.user, c.password);
    o.tables = list(c.tables);
    EXPECT_EQ(Export(&o), 1);
    const std::string l = log();
    std::size_t at = 0;
    for (const std::string& report : c.reports) {
      at = l.find(report, at);
      EXPECT_NE(at, std::string::npos) << report << " in " << l;
    }
    for (const std::string& text : c.absent) EXPECT_EQ(l.find(text), std::string::npos) << l;
    // The client library's own use of the system leaves no operating-system report.
    EXPECT_EQ(l.find("EXP-00222"), std::string::npos) << l;
    const std::string warnings = "\nExport terminated successfully with warnings.\n";
    EXPECT_EQ(l.substr(l.size() - warnings.size()), warnings) << l;
  }
}

// The export's state is process-wide: an Export called while one runs (here from inside
// the first one's cursor opening) is refused and leaves the running one intact.
int nested_result = -1;
export_objs* nested_objects = nullptr;
int open_and_export_again(int session, int* cursor, int area_size) {
  if (nested_result == -1) nested_result = Export(nested_objects);
  return upiopn(session, cursor, area_size);
}

TEST_F(ExportTest, ASecondExportWhileOneRunsIsRefused) {
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.views = list({"ORCHARD.TREE_HEIGHTS"});
  export_objs other = objects("ORCHARD", kSamplePassword);
  std::strcpy(other.efname, (out_ / "other.dmp").c_str());
  std::strcpy(other.elfname, (out_ / "other.log").c_str());
  nested_objects = &other;
  nested_result = -1;
  const exuclient saved = exucli;
  exucli.open = open_and_export_again;
  const int result = Export(&o);
  exucli = saved;
  EXPECT_EQ(nested_result, 3);
  EXPECT_EQ(result, 0) << log();
  EXPECT_NE(body().find("CREATE VIEW \"TREE_HEIGHTS\""), std::string::npos);
  EXPECT_FALSE(fs::exists(out_ / "other.dmp"));
  EXPECT_FALSE(fs::exists(out_ / "other.log"));
}

// A dictionary view the user may not read is "missing" (942): the export ends with
// EXP-00024 after the database error.
int parse_a_missing_view(int session, int cursor, const char*, int) {
  return upiosq(session, cursor, "SELECT value FROM sys.exu7gone", -1);
}

TEST_F(ExportTest, AMissingExportViewEndsTheExport) {
  export_objs o = objects("ORCHARD", kSamplePassword);
  const exuclient saved = exucli;
  exucli.parse = parse_a_missing_view;
  const int result = Export(&o);
  exucli = saved;
  EXPECT_EQ(result, 3);
  const std::string l = log();
  const std::size_t db_error = l.find("\nEXP-00008: ");
  const std::size_t missing = l.find("\nEXP-00024: ");
  const std::size_t failed = l.find("\nEXP-00000: ");
  ASSERT_NE(db_error, std::string::npos) << l;
  EXPECT_NE(l.find("TVX-00942"), std::string::npos) << l;
  EXPECT_LT(db_error, missing) << l;
  EXPECT_LT(missing, failed) << l;
  EXPECT_NE(failed, std::string::npos) << l;
}

// A database with an export extension (its flag view answers 1): before each table's rows
// the pre-table block runs with the table's owner and name. This database's extension has
// no statements, so the dump is as without it; an extension that fails abandons its table
// only.
std::string extension_block;
int parse_with_extension(int session, int cursor, const char* text, int len) {
  const std::string t(text);
  if (t == "SELECT value from sys.exu7cpo")
    return upiosq(session, cursor, "SELECT 1 FROM dual", -1);
  if (t.find("pre_table") != std::string::npos) {
    extension_block = t;
    return upiosq(session, cursor, extension_block.c_str(), -1);
  }
  return upiosq(session, cursor, text, len);
}

int parse_with_failing_extension(int session, int cursor, const char* text, int len) {
  const std::string t(text);
  if (t.find("pre_table") != std::string::npos)
    return upiosq(
        session, cursor,
        "begin  :exec_str := sys.dbms_export_extension.pre_tables(:owner, :tabname); end;", -1);
  return parse_with_extension(session, cursor, text, len);
}

TEST_F(ExportTest, ThePreTableExtensionRunsBeforeTheRows) {
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"HARVESTS", "PHOTOS"});
  ASSERT_EQ(Export(&o), 0) << log();
  const std::string without = body();

  const exuclient saved = exucli;
  struct Case {
    int (*parse)(int, int, const char*, int);
    int result;
  } cases[] = {{parse_with_extension, 0}, {parse_with_failing_extension, 1}};
  for (const Case& c : cases) {
    fs::remove(out_ / "expdat.dmp");
    extension_block.clear();
    exucli.parse = c.parse;
    const int result = Export(&o);
    exucli = saved;
    EXPECT_EQ(result, c.result) << log();
    if (c.result == 0) {
      EXPECT_EQ(extension_block,
                "begin  :exec_str := sys.dbms_export_extension.pre_table(:owner, :tabname); end;");
      EXPECT_EQ(body(), without);
    } else {
      // Each table left its marker and CREATE, then was abandoned before its rows.
      const std::string l = log();
      EXPECT_NE(l.find("\nEXP-00008: "), std::string::npos) << l;
      EXPECT_NE(l.find("PHOTOS"), std::string::npos) << l;
      EXPECT_NE(body().find("CREATE TABLE \"PHOTOS\""), std::string::npos);
      EXPECT_TRUE(dumpread::ReadTables(dump()).empty());
    }
  }
}

TEST_F(ExportTest, ATableOfTwoRowsByteForByte) {
  as_orchard({"CREATE TABLE pairs (n NUMBER(2) NOT NULL, s VARCHAR2(14))",
              "INSERT INTO pairs VALUES (10, 'Bramley')", "INSERT INTO pairs VALUES (20, NULL)",
              "COMMENT ON COLUMN pairs.s IS 'it''s'"});
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"PAIRS"});
  const int result = Export(&o);
  const std::string constraint =
      first_value("SELECT conname FROM sys.exu7col WHERE tname = 'PAIRS' AND name = 'N'");
  as_orchard({"DROP TABLE pairs"});
  ASSERT_EQ(result, 0) << log();
  const std::string expected =
      "\nBEGINSYS\nCONNECT SYSTEM\nENDSYS\nCONNECT ORCHARD"
      "\nTABLE \"PAIRS\""
      // The dictionary holds NUMBER(2) with scale 0.
      "\nCREATE TABLE \"PAIRS\" (\"N\" NUMBER(2, 0) CONSTRAINT \"" +
      constraint +
      "\" NOT NULL, \"S\" VARCHAR2(14))  PCTFREE 10 PCTUSED 40 INITRANS 1 MAXTRANS 255 "
      "STORAGE(INITIAL 10240 NEXT 10240 MINEXTENTS 1 MAXEXTENTS 121 PCTINCREASE 50 FREELISTS 1 "
      "FREELIST GROUPS 1) TABLESPACE \"USER_DATA\""
      "\nINSERT INTO \"PAIRS\" (\"N\", \"S\") VALUES (:1, :2)\n" +
      u16(2) + u16(2) + u16(22) + u16(1) + u16(14) +  // the column descriptors
      u16(2) + "\xC1\x0B" + u16(7) + "Bramley" +       // 10, 'Bramley'
      u16(2) + "\xC1\x15" + u16(0xFFFE) +              // 20, null
      u16(0xFFFF) + "\nCOMMENT ON COLUMN \"PAIRS\".\"S\" IS \n" + u16(7) + "'it''s'" +
      "\nEXIT\n";
  EXPECT_EQ(body(), expected);
  EXPECT_EQ(log(),
            "\n. . exporting table                            PAIRS          2 rows exported"
            "\nExport terminated successfully without warnings.\n");
}

// 120 rows of three numbers fetch 52 at a time (3 x 22 + 12 = 78 bytes a row in 4096): three
// batches, every row whole and in order.
int fetch_calls = 0;
int counting_fetch(int session, int cursor, unsigned count) {
  ++fetch_calls;
  return upifcn(session, cursor, count);
}

TEST_F(ExportTest, RowsOfSeveralBatchesComeOutWhole) {
  std::vector<std::string> sqls = {"CREATE TABLE triples (a NUMBER, b NUMBER(8,2), c NUMBER)"};
  for (int i = 1; i <= 120; ++i) {
    sqls.push_back("INSERT INTO triples VALUES (" + std::to_string(i) + ", " +
                   std::to_string(i) + ".25, " + std::to_string(-i * 1000) + ")");
  }
  as_orchard(sqls);
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"TRIPLES"});
  const exuclient saved = exucli;
  exucli.fetch = counting_fetch;
  fetch_calls = 0;
  const int result = Export(&o);
  exucli = saved;
  EXPECT_EQ(result, 0) << log();
  EXPECT_EQ(fetch_calls, 3);
  const auto tables = dumpread::ReadTables(dump());
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0].rows.size(), 120u);
  EXPECT_EQ(dumpread::NumberText(tables[0].rows[119][1].bytes), "120.25");
  EXPECT_EQ(dumpread::NumberText(tables[0].rows[52][2].bytes), "-53000");
  expect_rows_as_in_database(tables[0], "ORCHARD");
  as_orchard({"DROP TABLE triples"});
}

// LONG values in rows around the buffer: whole, known length with pieces, unknown length in
// pieces, null. One NUMBER beside the LONG leaves 4096 - 30 - 10 = 4056 bytes, buffer 4058.
TEST_F(ExportTest, LongValuesInRowsGoInPieces) {
  const std::vector<std::size_t> lengths = {4058, 10000, 65525, 65526, 70000};
  std::vector<std::string> sqls = {"CREATE TABLE longs (id NUMBER, body LONG)"};
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    std::string text(lengths[i], 'a' + static_cast<char>(i));
    text[0] = '<';
    text.back() = '>';
    sqls.push_back("INSERT INTO longs VALUES (" + std::to_string(i) + ", '" + text + "')");
  }
  sqls.push_back("INSERT INTO longs VALUES (9, NULL)");
  as_orchard(sqls);
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"LONGS"});
  EXPECT_EQ(Export(&o), 0) << log();
  const auto tables = dumpread::ReadTables(dump());
  ASSERT_EQ(tables.size(), 1u);
  const auto& rows = tables[0].rows;
  ASSERT_EQ(rows.size(), lengths.size() + 1);
  using dumpread::Form;
  const struct {
    Form form;
    std::vector<std::size_t> pieces;
  } expected[] = {
      {Form::kShort, {}},  // fits the buffer
      {Form::kShort, {}},  // its length known from the indicator, the rest read on
      {Form::kPieces, std::vector<std::size_t>(16, 4058)},
      {Form::kPieces, std::vector<std::size_t>(16, 4058)},
      {Form::kPieces, std::vector<std::size_t>(17, 4058)},
  };
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    SCOPED_TRACE(lengths[i]);
    EXPECT_EQ(rows[i][1].form, expected[i].form);
    EXPECT_EQ(rows[i][1].bytes.size(), lengths[i]);
    if (expected[i].form != Form::kPieces) continue;
    std::vector<std::size_t> pieces = expected[i].pieces;
    pieces.push_back(lengths[i] - 4058 * pieces.size());
    EXPECT_EQ(rows[i][1].pieces, pieces);
  }
  EXPECT_EQ(rows.back()[1].form, Form::kNull);
  expect_rows_as_in_database(tables[0], "ORCHARD");
  as_orchard({"DROP TABLE longs"});
}

// LONG RAW takes the same road, and a ROWID goes as text of 20 bytes at most.
TEST_F(ExportTest, LongRawValuesAndRowidsInRows) {
  as_orchard({"CREATE TABLE raws (image LONG RAW, locator ROWID)",
              "INSERT INTO raws (image) VALUES ('" + std::string(70000, 'r') + "')",
              "INSERT INTO raws (locator) VALUES ('000001F4.0000.0002')"});
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"RAWS"});
  const int result = Export(&o);
  const auto tables = dumpread::ReadTables(dump());
  if (!tables.empty()) expect_rows_as_in_database(tables[0], "ORCHARD");
  as_orchard({"DROP TABLE raws"});
  ASSERT_EQ(result, 0) << log();
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0].rows.size(), 2u);
  // One LONG RAW and a ROWID of 20: 4096 - 20 - 8 - 10 = 4058, buffer 4060.
  EXPECT_EQ(tables[0].rows[0][0].form, dumpread::Form::kPieces);
  EXPECT_EQ(tables[0].rows[0][0].pieces.front(), 4060u);
  EXPECT_EQ(tables[0].rows[1][0].form, dumpread::Form::kNull);
  EXPECT_EQ(tables[0].rows[1][1].bytes, "000001F4.0000.0002");
}

// A snapshot query at the LONG buffer's size goes whole; one byte more goes in pieces of
// unknown total length, never as a cut length followed by every byte.
TEST_F(ExportTest, SnapshotQueriesAroundTheLongBuffer) {
  const std::string head = "SELECT tree_id";
  const std::string tail = " FROM trees@orchard_home";
  std::vector<std::string> sqls;
  std::vector<std::string> texts;
  const std::size_t lengths[] = {65525, 65526, 70000};
  for (std::size_t i = 0; i < 3; ++i) {
    texts.push_back(head + std::string(lengths[i] - head.size() - tail.size(), ' ') + tail);
    sqls.push_back("CREATE SNAPSHOT long_copy" + std::to_string(i) + " AS " + texts[i]);
  }
  as_orchard(sqls);
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.snapshots = list({"ORCHARD.LONG_COPY0", "ORCHARD.LONG_COPY1", "ORCHARD.LONG_COPY2"});
  const int result = Export(&o);
  as_orchard({"DROP SNAPSHOT long_copy0", "DROP SNAPSHOT long_copy1", "DROP SNAPSHOT long_copy2"});
  ASSERT_EQ(result, 0) << log();
  const std::string b = body();
  const std::string whole = "AS\n" + u16(65525) + texts[0] + "\n";
  EXPECT_NE(b.find(whole), std::string::npos);
  const std::string one_more = "AS\n" + u16(0xFFFD) + u16(65525) + texts[1].substr(0, 65525) +
                               u16(1) + texts[1].substr(65525) + u16(0) + "\n";
  EXPECT_NE(b.find(one_more), std::string::npos);
  const std::string longer = "AS\n" + u16(0xFFFD) + u16(65525) + texts[2].substr(0, 65525) +
                             u16(70000 - 65525) + texts[2].substr(65525) + u16(0) + "\nEXIT";
  EXPECT_NE(b.find(longer), std::string::npos);
}

// The sample schema's tables, exported whole and read back by the dump reader: every row of
// every table as the database holds it, definitions, comments and the end of each table.
TEST_F(ExportTest, TheSampleSchemaRoundTrips) {
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"TREES", "HARVESTS", "PHOTOS", "TREE_COPY"});
  ASSERT_EQ(Export(&o), 0) << log();
  const auto tables = dumpread::ReadTables(dump());
  ASSERT_EQ(tables.size(), 4u);
  for (const auto& t : tables) expect_rows_as_in_database(t, "ORCHARD");
  EXPECT_EQ(tables[0].name, "TREES");
  EXPECT_EQ(tables[0].rows.size(), 3u);
  // LONG RAW and ROWID go with their own descriptors.
  EXPECT_EQ(tables[2].columns[1], std::make_pair(24u, 0u));
  EXPECT_EQ(tables[2].columns[2], std::make_pair(69u, 20u));
  const std::string b = body();
  EXPECT_NE(b.find("\"GRADE\" CHAR(1) DEFAULT 'A', \"YIELD\" NUMBER, \"NOTES\" LONG, "
                   "\"TAG\" RAW(8))"),
            std::string::npos)
      << b;
  EXPECT_NE(b.find("\nCOMMENT ON TABLE \"TREES\" IS \n" + u16(33) +
                   "'One row per tree of the orchard'"),
            std::string::npos);
  const std::string l = log();
  EXPECT_NE(l.find("TREE_COPY          3 rows exported"), std::string::npos) << l;
}

// Memory running out at any allocation of the export is reported once (in the log, once the
// log exists) and never ends as a success: before the log it ends the export, inside a table
// it abandons that table only.
TEST_F(ExportTest, EveryFailedAllocationEndsTheExportWithOneReport) {
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    fs::remove(out_ / "expdat.dmp");
    fs::remove(out_ / "export.log");
    export_objs o = objects("ORCHARD", kSamplePassword);
    o.tables = list({"TREES", "HARVESTS"});
    morvo_fail_allocation_at(n);
    const int result = Export(&o);
    const bool failed = morvo_allocation_failed();
    morvo_fail_allocation_at(0);
    if (!failed) {
      EXPECT_EQ(result, 0) << log();
      break;
    }
    EXPECT_NE(result, 0) << log();
    if (!fs::exists(out_ / "export.log")) {
      EXPECT_EQ(result, 3);
      continue;
    }
    const std::string l = log();
    size_t reports = 0;
    for (size_t at = l.find("EXP-00020"); at != std::string::npos; at = l.find("EXP-00020", at + 1))
      ++reports;
    EXPECT_EQ(reports, 1u) << l;
  }
}

// A failed table leaves its marker and nothing of its CREATE; the next table is exported
// and the export ends with warnings.
TEST_F(ExportTest, AColumnOfUnknownTypeAbandonsItsTableOnly) {
  as_orchard({"CREATE TABLE odd_type (a NUMBER, b VARCHAR2(5))",
              "CREATE TABLE after_odd (a NUMBER)", "INSERT INTO after_odd VALUES (7)"});
  doctor_catalog("UPDATE tvx_columns SET data_type = 'BFILE' WHERE name = 'B' AND obj_id = "
                 "(SELECT obj_id FROM tvx_objects WHERE name = 'ODD_TYPE')");
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"ODD_TYPE", "AFTER_ODD"});
  const int result = Export(&o);
  as_orchard({"DROP TABLE odd_type", "DROP TABLE after_odd"});
  EXPECT_EQ(result, 1);
  const std::string l = log();
  EXPECT_NE(l.find("\nEXP-00018: unsupported type 0 of column B in table ORCHARD.ODD_TYPE"),
            std::string::npos)
      << l;
  const std::string b = body();
  EXPECT_NE(b.find("\nTABLE \"ODD_TYPE\"\nTABLE \"AFTER_ODD\"\nCREATE TABLE \"AFTER_ODD\""),
            std::string::npos)
      << b;
  const auto tables = dumpread::ReadTables(dump());
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].rows.size(), 1u);
}

// A fetch that fails with 1555 outside a consistent export: the rows written so far stay,
// closed by the end of rows; the table is reported and the next one exported.
int fetches_before_failure = 0;
int fetch_then_snapshot_too_old(int session, int cursor, unsigned count) {
  if (fetches_before_failure-- != 0) return upifcn(session, cursor, count);
  upi_last_status.code = 1555;
  return 1555;
}

TEST_F(ExportTest, ASnapshotTooOldEndsTheRowsOfItsTableOnly) {
  std::vector<std::string> sqls = {"CREATE TABLE many (a NUMBER)"};
  for (int i = 0; i < 200; ++i) sqls.push_back("INSERT INTO many VALUES (" + std::to_string(i) + ")");
  as_orchard(sqls);
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"MANY", "HARVESTS"});
  const exuclient saved = exucli;
  exucli.fetch = fetch_then_snapshot_too_old;
  fetches_before_failure = 1;
  const int result = Export(&o);
  exucli = saved;
  as_orchard({"DROP TABLE many"});
  EXPECT_EQ(result, 1);
  const std::string l = log();
  // One NUMBER column: 4096 / 26 = 157 rows a fetch; the second fetch fails.
  const std::size_t fetch = l.find("\nEXP-00014: error fetching row 158 of table MANY");
  const std::size_t db = l.find("\nEXP-00008: database error 1555", fetch);
  EXPECT_NE(fetch, std::string::npos) << l;
  EXPECT_NE(db, std::string::npos) << l;
  EXPECT_NE(l.find("HARVESTS          3 rows exported", db), std::string::npos) << l;
  const auto tables = dumpread::ReadTables(dump());
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].rows.size(), 157u);
  EXPECT_EQ(tables[1].rows.size(), 3u);
}

// A dump that cannot grow: the file-size limit of a child process, set once the rows are
// being fetched (the database file, larger than the limit, was read and written before).
// EXP-00002 at the failing write and again as it ends the export, EXP-00000, result 3.
int limit_then_fetch(int session, int cursor, unsigned count) {
  const rlimit limit{8192, 8192};
  setrlimit(RLIMIT_FSIZE, &limit);
  return upifcn(session, cursor, count);
}

TEST_F(ExportTest, AWriteFailureEndsTheExport) {
  as_orchard({"CREATE TABLE big_long (body LONG)",
              "INSERT INTO big_long VALUES ('" + std::string(70000, 'z') + "')"});
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"BIG_LONG", "TREES"});
  // More than the records that go to the file at once, so the rows meet the limit.
  static_assert(70000 > EXU_STAGEDRECS * EXU_RECLEN);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    exucli.fetch = limit_then_fetch;
    _exit(Export(&o));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  as_orchard({"DROP TABLE big_long"});
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  const std::string l = log();
  const std::size_t first = l.find("\nEXP-00002: ");
  const std::size_t second = l.find("\nEXP-00002: ", first + 1);
  const std::size_t failed = l.find("\nEXP-00000: ", second);
  EXPECT_NE(first, std::string::npos) << l;
  EXPECT_NE(second, std::string::npos) << l;
  EXPECT_NE(failed, std::string::npos) << l;
  EXPECT_EQ(l.find("TREES"), std::string::npos) << l;
  EXPECT_EQ(dump().size() % 2048, 0u);
}

// The report numbers in `text` ("EXP-00002", ...) but the verdict of a failed export (0) and
// the system's reason that follows a report (222).
std::vector<std::string> failure_reports(const std::string& text) {
  std::vector<std::string> found;
  for (std::size_t at = text.find("EXP-"); at != std::string::npos; at = text.find("EXP-", at + 1)) {
    const std::string number = text.substr(at, 9);
    if (number != "EXP-00000" && number != "EXP-00222") found.push_back(number);
  }
  return found;
}

// The dump and the log fail at their creation, at any write, at the flush to the disk or at
// taking their names, each at its 1st, 2nd, ... call: the export does not succeed, one report
// names the failure (the system's reason follows it), and nothing is left half-written: an
// old log is whole when the new one failed, a dump that failed is not there, and no
// temporary file stays.
TEST_F(ExportTest, EveryFailureToWriteTheDumpOrTheLogIsReportedOnce) {
  // A view this long makes a dump that goes to the disk in several writes.
  const std::string text = "SELECT variety" + std::string(140000, ' ') + "FROM trees";
  static_assert(140000 > 2 * EXU_STAGEDRECS * EXU_RECLEN);
  as_orchard({"CREATE VIEW wide_view AS " + text});
  const fs::path dump_path = out_ / "expdat.dmp";
  const fs::path log_path = out_ / "export.log";
  const auto run = [&] {
    export_objs o = objects("ORCHARD", kSamplePassword);
    o.views = list({"ORCHARD.WIDE_VIEW"});
    return Export(&o);
  };
  ASSERT_EQ(run(), 0) << log();
  const std::string whole_body = body();
  const std::string old_log = "the log of an earlier export";
  exu_enable_console();  // the report of a log that fails can reach the console only

  std::map<winsys::testing::ReplaceStep, int> failures;
  winsys::testing::ForEachReplaceFailure([&](winsys::testing::ReplaceStep step, int n) {
    SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step) << " call " << n);
    fs::remove(dump_path);
    std::ofstream(log_path, std::ios::binary) << old_log;
    testing::internal::CaptureStderr();
    const int result = run();
    const std::string console = testing::internal::GetCapturedStderr();
    if (!winsys::testing::ReplaceStepFailed()) {
      EXPECT_EQ(result, 0) << console;
      EXPECT_EQ(body(), whole_body);
      return;
    }
    ++failures[step];
    EXPECT_EQ(result, 3) << console;
    const std::vector<std::string> reports = failure_reports(console);
    ASSERT_EQ(reports.size(), 1u) << console;
    if (log() == old_log) {
      // The log failed: it could not be made or completed, and the dump, when it was
      // made, is whole.
      EXPECT_EQ(reports[0], "EXP-00028") << console;
      if (step != winsys::testing::ReplaceStep::kOpen) {
        EXPECT_EQ(body(), whole_body);
      }
    } else {
      // The dump failed: the log tells it once, and no dump is there.
      EXPECT_TRUE(reports[0] == "EXP-00002" || reports[0] == "EXP-00028") << console;
      EXPECT_EQ(failure_reports(log()), reports) << log();
      EXPECT_NE(log().find("\nEXP-00000: "), std::string::npos) << log();
      EXPECT_FALSE(fs::exists(dump_path));
    }
    for (const auto& entry : fs::directory_iterator(out_))
      EXPECT_TRUE(entry.path() == dump_path || entry.path() == log_path) << entry.path();
  });
  as_orchard({"DROP VIEW wide_view"});
  // Both files at each step; the dump in several writes, the log in at least one.
  using winsys::testing::ReplaceStep;
  EXPECT_EQ(failures[ReplaceStep::kOpen], 2);
  EXPECT_GE(failures[ReplaceStep::kWrite], 4);
  EXPECT_EQ(failures[ReplaceStep::kSync], 2);
  EXPECT_EQ(failures[ReplaceStep::kRename], 2);
}

// A user name that is not an upper-case simple name goes quoted in CONNECT, so a blank or a
// quote in it cannot make the record say something else.
TEST_F(ExportTest, ConnectQuotesNamesThatAreNotSimple) {
  run_as("SYSTEM", kSystemPassword,
         {"CREATE USER \"Odd \"\"x\"\" y\" IDENTIFIED BY pw", "CREATE USER lower_ok IDENTIFIED BY pw",
          "CREATE SYNONYM \"Odd \"\"x\"\" y\".s1 FOR orchard.trees",
          "CREATE SYNONYM lower_ok.s2 FOR orchard.trees"});
  export_objs o = objects("SYSTEM", kSystemPassword);
  o.synonyms = list({"Odd \"x\" y.S1", "LOWER_OK.S2"});
  const int result = Export(&o);
  run_as("SYSTEM", kSystemPassword,
         {"DROP USER \"Odd \"\"x\"\" y\" CASCADE", "DROP USER lower_ok CASCADE"});
  ASSERT_EQ(result, 0) << log();
  const std::string b = body();
  EXPECT_NE(b.find("\nCONNECT \"Odd \"\"x\"\" y\"\nCREATE SYNONYM \"S1\""), std::string::npos) << b;
  EXPECT_NE(b.find("\nCONNECT LOWER_OK\nCREATE SYNONYM \"S2\""), std::string::npos) << b;
}

// A dictionary value longer than the export's buffer (a database that holds more than the
// dictionary allows) is reported naming the object, which is left out; never cut silently.
TEST_F(ExportTest, ACutDictionaryValueIsReportedAndItsObjectLeftOut) {
  const struct {
    const char* kind;
    std::string damage;
    std::string repair;
    const char* object;
    std::string absent;
  } cases[] = {
      {"dblinks", "UPDATE tvx_links SET host = '" + std::string(300, 'h') +
                      "' WHERE name = 'ORCHARD_HOME'",
       "UPDATE tvx_links SET host = " + std::string("'") + *database_ + "' WHERE name = "
       "'ORCHARD_HOME'",
       "ORCHARD.ORCHARD_HOME", "DATABASE LINK \"ORCHARD_HOME\""},
      {"synonyms", "UPDATE tvx_synonyms SET db_link = '" + std::string(200, 'n') +
                       "' WHERE obj_id = (SELECT obj_id FROM tvx_objects WHERE name = 'PICKS')",
       "UPDATE tvx_synonyms SET db_link = NULL WHERE obj_id = (SELECT obj_id FROM tvx_objects "
       "WHERE name = 'PICKS')",
       "ORCHARD.PICKS", "SYNONYM \"PICKS\""},
      {"views", "INSERT INTO tvx_comments(obj_id, column_name, comments) SELECT obj_id, '', '" +
                    std::string(2500, 'v') + "' FROM tvx_objects WHERE name = 'TREE_HEIGHTS'",
       "DELETE FROM tvx_comments WHERE obj_id = (SELECT obj_id FROM tvx_objects WHERE name = "
       "'TREE_HEIGHTS')",
       "ORCHARD.TREE_HEIGHTS", "VIEW \"TREE_HEIGHTS\""},
      {"snapshots", "UPDATE tvx_snapshots SET next_text = 'sysdate + " + std::string(300, '0') +
                        "1'",
       "UPDATE tvx_snapshots SET next_text = 'sysdate + 1'", "ORCHARD.TREE_COPY",
       "SNAPSHOT \"TREE_COPY\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    fs::remove(out_ / "expdat.dmp");
    nodes_.clear();
    doctor_catalog(c.damage);
    export_objs o = objects("ORCHARD", kSamplePassword);
    object_list* entry = list({c.object});
    const std::string kind = c.kind;
    (kind == "dblinks" ? o.dblinks : kind == "synonyms" ? o.synonyms : kind == "views" ? o.views
                                                                        : o.snapshots) = entry;
    const int result = Export(&o);
    doctor_catalog(c.repair);
    EXPECT_EQ(result, 1);
    const std::string l = log();
    EXPECT_NE(l.find(std::string("\nEXP-00035: ") + c.object + " was not exported"),
              std::string::npos)
        << l;
    EXPECT_EQ(body().find(c.absent), std::string::npos);
  }
}

// A role whose password form the session may not read is not exported without it.
TEST_F(ExportTest, ARoleWhosePasswordIsHiddenIsReportedNotExported) {
  run_as("SYSTEM", kSystemPassword, {"GRANT orchard_keeper TO picker"});
  export_objs o = objects("PICKER", kSamplePassword);
  o.roles = list({"ORCHARD_KEEPER", "ORCHARD_READER"});
  const int result = Export(&o);
  run_as("SYSTEM", kSystemPassword, {"REVOKE orchard_keeper FROM picker"});
  EXPECT_EQ(result, 1);
  const std::string l = log();
  EXPECT_NE(l.find("\nEXP-00017: role ORCHARD_KEEPER was not exported"), std::string::npos) << l;
  const std::string b = body();
  EXPECT_EQ(b.find("ORCHARD_KEEPER"), std::string::npos) << b;
  EXPECT_NE(b.find("\nCREATE ROLE \"ORCHARD_READER\""), std::string::npos) << b;
  EXPECT_EQ(b.find("HIDDEN"), std::string::npos) << b;
}

// A log whose write would land on the dump, however it is spelled, is refused before
// anything is created.
TEST_F(ExportTest, ALogThatWouldLandOnTheDumpIsRefused) {
  const fs::path dump = out_ / "expdat.dmp";
  const struct {
    const char* how;
    std::string log;
  } cases[] = {
      {"a point in the path", (out_ / "." / "expdat.dmp").string()},
      {"a parent step", (out_ / ".." / out_.filename() / "expdat.dmp").string()},
      {"a link to the dump not yet created", (out_ / "link.log").string()},
  };
  fs::create_symlink(dump, out_ / "link.log");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    export_objs o = objects("ORCHARD", kSamplePassword);
    std::strcpy(o.elfname, c.log.c_str());
    EXPECT_EQ(Export(&o), 3);
    EXPECT_FALSE(fs::exists(dump));
  }
}

// A snapshot log's table gets its marker and definition but no rows; an empty table its
// INSERT record, its descriptors and the end of rows alone.
TEST_F(ExportTest, ASnapshotLogHasNoRowsAndAnEmptyTableNoRowValues) {
  as_orchard({"CREATE TABLE mlog$_trees (a NUMBER)", "INSERT INTO mlog$_trees VALUES (1)",
              "CREATE TABLE nothing_yet (a NUMBER)"});
  export_objs o = objects("ORCHARD", kSamplePassword);
  o.tables = list({"MLOG$_TREES", "NOTHING_YET"});
  const int result = Export(&o);
  as_orchard({"DROP TABLE mlog$_trees", "DROP TABLE nothing_yet"});
  ASSERT_EQ(result, 0) << log();
  const std::string b = body();
  EXPECT_NE(b.find("\nTABLE \"MLOG$_TREES\"\nCREATE TABLE \"MLOG$_TREES\" (\"A\" NUMBER) "),
            std::string::npos);
  EXPECT_EQ(b.find("INSERT INTO \"MLOG$_TREES\""), std::string::npos);
  EXPECT_NE(b.find("\nINSERT INTO \"NOTHING_YET\" (\"A\") VALUES (:1)\n" + u16(1) + u16(2) +
                   u16(22) + u16(0xFFFF) + "\nEXIT"),
            std::string::npos);
  EXPECT_NE(log().find("NOTHING_YET          0 rows exported"), std::string::npos) << log();
}

}  // namespace
