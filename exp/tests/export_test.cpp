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
#include <string>
#include <vector>

#include "dumvek_export.h"
#include "exucur.h"
#include "sample_schema.h"
#include "tvx72_upi.h"
#include "tvx_engine.h"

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
    setenv("TVX_LOCAL", database_->c_str(), 1);
  }

  static void TearDownTestSuite() {
    unsetenv("TVX_LOCAL");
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

// The first value of the first row of a query run as SYSTEM on the sample database.
std::string first_value(const std::string& sql) {
  auto session = tvx::engine::LogOn(std::getenv("TVX_LOCAL"), "SYSTEM", kSystemPassword);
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
      "SELECT * FROM trees@orchard_home"
      "\nCONNECT SYSTEM\nCREATE PUBLIC SYNONYM \"TREES\" FOR \"ORCHARD\".\"TREES\""
      "\nCONNECT ORCHARD\nCREATE SYNONYM \"PICKS\" FOR \"HARVESTS\""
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

// Table entries: what each look-up reports. No table is written yet, so a found table is
// reported as not exported and the dump holds no statement for it.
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
       {"EXP-00017"}},
      // Own tables, bare or qualified; an index is no table.
      {"ORCHARD",
       kSamplePassword,
       {"TREES", "ORCHARD.I_TREES_VARIETY"},
       {"\nEXP-00017: ORCHARD.TREES", "\nEXP-00011: ORCHARD.I_TREES_VARIETY"},
       {"EXP-00009"}},
      // A privileged user switches owners; an owner that is no user.
      {"SYSTEM",
       kSystemPassword,
       {"ORCHARD.HARVESTS", "NOBODY.T"},
       {"\n. exporting the tables of user ORCHARD", "\nEXP-00017: ORCHARD.HARVESTS",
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
    EXPECT_EQ(body().find("TREES\""), std::string::npos);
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

}  // namespace
