// The export library's calls against the real engine on a temporary database: the default
// session, numbered cursors, input variables, array fetch counts, LONG pieces and the status
// block.
#include "tvx72_upi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "suite_database.h"

namespace {

using tvx::client::testing::SuiteDatabase;

constexpr const char* kSystemPassword = "upi-system-pw";

// Callers stream this after `<<`, where gtest evaluates it only when the check has failed, so the
// text describes the call just checked. A upi call made in between could change it.
std::string LastError() {
  char buffer[512];
  upigml(buffer, sizeof buffer);
  return buffer;
}

// Every test starts with session 0 logged on and one cursor open, while the database is built once
// for the whole suite. The tests count its five rows, so a test that inserted or deleted rows
// would change the results of the others.
class UpiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Distinct first and last letters show a lost or misplaced end. The length of 250 is no
    // multiple of the 100-byte pieces read later, so the last piece is a short one.
    std::string long_value(250, 'q');
    long_value[0] = 'A';
    long_value[249] = 'Z';
    // The rows carry the edge cases: a null and a set date, a name with a quote in it, one long
    // note among nulls, and a negative id with a fraction. Ordered by id they run -5.5, 1, 2, 3,
    // 4.
    const std::vector<std::string> statements = {
        "create table owners (id number, name varchar2(30), note long, since date)",
        "insert into owners values (1, 'GRAFTER', null, to_date('2026-12-19', 'YYYY-MM-DD'))",
        "insert into owners values (2, 'O''HARA', '" + long_value + "', null)",
        "insert into owners values (3, 'ROWAN', null, null)",
        "insert into owners values (4, 'HAZEL', null, null)",
        "insert into owners values (-5.5, 'ASPEN', null, null)",
    };
    database_ = new SuiteDatabase("/tmp/tvx72_upi_test_XXXXXX", "upi-sys-pw", kSystemPassword,
                                  statements);
  }

  static void TearDownTestSuite() {
    delete database_;
    database_ = nullptr;
  }

  // A length of -1 goes with each NUL-ended text. A fatal failure here makes gtest skip the test
  // body but still run TearDown.
  void SetUp() override {
    ASSERT_EQ(upilon(0, "system", -1, kSystemPassword, -1, database_->path().c_str(), -1), 0)
        << LastError();
    ASSERT_EQ(upiopn(0, &cursor_, -1), 0);
    EXPECT_GT(cursor_, 0);
    EXPECT_EQ(upi_last_status.cursor, cursor_);
  }

  // The results are ignored on purpose: a test may already have logged off, and then both calls
  // are refused.
  void TearDown() override {
    upicls(0, cursor_);
    upilof(0);
  }

  // Fetches to the end and gives the status block's row count.
  unsigned int CountRows() {
    // The fetch that reaches the end returns a non-zero code even when it brought rows. With five
    // rows the first call already ends the loop and the count reads 5. The count runs from the
    // execute, not from this call, so rows fetched earlier are included. Any other error also ends
    // the loop, which is why the code is checked next.
    while (upifcn(0, cursor_, 100) == 0) {
    }
    EXPECT_EQ(upi_last_status.code, TVX72_NO_MORE_ROWS);
    return upi_last_status.rows;
  }

  static SuiteDatabase* database_;
  int cursor_ = 0;
};

SuiteDatabase* UpiTest::database_ = nullptr;

TEST_F(UpiTest, LogOnRefusalsHaveTheirCodes) {
  // The fixture has already logged on, so its session has to go before refusals can be tried on
  // the same session number.
  ASSERT_EQ(upilof(0), 0);
  struct Case {
    const char* user;
    const char* password;
    int code;
  };
  // An empty name and an empty password have codes of their own, while a wrong password and an
  // unknown user share one, so the answer does not tell which of the two was wrong.
  const Case cases[] = {
      {"", "secret", UPI_NO_DEFAULT_USER},
      {"system", "", UPI_NULL_PASSWORD},
      {"system", "wrong", TVX72_LOGON_DENIED},
      {"nobody", "wrong", TVX72_LOGON_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    EXPECT_EQ(upilon(0, c.user, -1, c.password, -1, database_->path().c_str(), -1), c.code);
    EXPECT_EQ(upi_last_status.code, c.code);
    char prefix[16];
    // The code is padded to five digits, so 1406 would give "TVX-01406: ". The search with
    // position 0 accepts the prefix only at the start of the message.
    std::snprintf(prefix, sizeof prefix, "TVX-%05d: ", c.code);
    EXPECT_EQ(LastError().rfind(prefix, 0), 0u) << LastError();
    EXPECT_EQ(upidhs(0), 0);
  }
  // The log-on text as typed at a prompt: name, password and database in one.
  std::string typed = std::string("system/") + kSystemPassword + "@" + database_->path();
  // The password and database arguments are left empty and null, so both must come out of the user
  // text.
  EXPECT_EQ(upilon(0, typed.c_str(), -1, "", -1, nullptr, -1), 0) << LastError();
  // The cursor number from SetUp belonged to the session that was ended, so a new one is stored
  // for the query and for TearDown to close.
  EXPECT_EQ(upiopn(0, &cursor_, -1), 0);
  // upipse also runs the query: its rows are fetched with no upiexe, which the tests call after
  // upiosq.
  EXPECT_EQ(upipse(0, cursor_, "select id from owners", -1), 0);
  EXPECT_EQ(CountRows(), 5u);
}

TEST_F(UpiTest, ParseReportsSyntaxErrorsAndMissingViews) {
  // The missing table is reported by the parse itself, before any execute.
  EXPECT_EQ(upiosq(0, cursor_, "select id from sys.exu7nothing", -1), TVX72_NO_SUCH_TABLE);
  EXPECT_EQ(upi_last_status.code, TVX72_NO_SUCH_TABLE);
  EXPECT_EQ(upi_last_status.cursor, cursor_);
  // Only failure is required here; the exact code for a misspelt keyword is left open.
  int code = upiosq(0, cursor_, "select id fromm owners", -1);
  EXPECT_NE(code, 0);
  EXPECT_EQ(upiexe(0, cursor_), TVX72_NO_STATEMENT) << "a failed parse leaves nothing to run";
  // The same cursor takes a good statement after two failed ones, so a failed parse does not use
  // it up.
  ASSERT_EQ(upiosq(0, cursor_, "select id from owners", -1), 0);
  EXPECT_EQ(upi_last_status.statement_type, TVX72_STMT_QUERY);
}

TEST_F(UpiTest, BoundValuesEnterAsLiterals) {
  ASSERT_EQ(upiosq(0, cursor_, "select id from owners where name = :1 and id > :2", -1), 0);
  // Thirty characters, the width of the name column, and a NUL.
  char name[31];
  int32_t id = 0;
  // The bind keeps the address, not the value, so `name` and `id` must live until the last execute
  // below.
  ASSERT_EQ(upibrn(0, cursor_, 1, name, sizeof name, TVX72_EXT_STRING, nullptr), 0);
  ASSERT_EQ(upibrn(0, cursor_, 2, &id, 4, TVX72_EXT_INT32, nullptr), 0);
  // The statement has two variables, so position 3 is refused at the bind and not at the execute.
  EXPECT_EQ(upibrn(0, cursor_, 3, &id, 4, TVX72_EXT_INT32, nullptr), TVX72_BAD_ARGUMENT);
  struct Case {
    const char* name;
    int32_t id;
    unsigned int rows;
  };
  // Values are read at each execute; a quote in a value stays inside its literal.
  const Case cases[] = {
      {"O'HARA", 0, 1},
      {"O'HARA", 2, 0},
      {"x' or '1'='1", 0, 0},
      {"GRAFTER", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::snprintf(name, sizeof name, "%s", c.name);
    id = c.id;
    // One parse serves all the cases; only the execute is repeated, and it picks up the new
    // contents of both variables.
    ASSERT_EQ(upiexe(0, cursor_), 0) << LastError();
    EXPECT_EQ(CountRows(), c.rows);
  }
}

// Names match in either case and with or without the leading colon: the statement's `:owner` is
// bound as ":OWNER" and its `:ID` as "id".
TEST_F(UpiTest, BindByNameAndNulls) {
  ASSERT_EQ(upiosq(0, cursor_, "select id from owners where name = :owner or id = :ID", -1),
            0);
  char name[] = "ROWAN";
  // -5.5 has an exact binary form, so the comparison with the stored number can be an equality
  // even through a float.
  float id = -5.5f;
  short null_indicator = -1;
  // The length 5 covers the letters only, as this type takes its length from the call and needs no
  // NUL.
  ASSERT_EQ(upibra(0, cursor_, ":OWNER", -1, name, 5, UPI_EXT_VARCHAR2, nullptr), 0);
  ASSERT_EQ(upibra(0, cursor_, "id", -1, &id, 4, TVX72_EXT_FLOAT, nullptr), 0);
  EXPECT_EQ(upibra(0, cursor_, "nothere", -1, &id, 4, TVX72_EXT_FLOAT, nullptr),
            TVX72_BAD_ARGUMENT);
  ASSERT_EQ(upiexe(0, cursor_), 0) << LastError();
  // ROWAN matches by name and the row with -5.5 by id.
  EXPECT_EQ(CountRows(), 2u);
  // Binding the same name again replaces the earlier bind, while the bind of "id" stays. With the
  // name null, only the row with -5.5 is left.
  ASSERT_EQ(upibra(0, cursor_, "owner", -1, name, 5, UPI_EXT_VARCHAR2, &null_indicator), 0);
  ASSERT_EQ(upiexe(0, cursor_), 0);
  EXPECT_EQ(CountRows(), 1u) << "a null matches nothing";
}

// The export's pre-table block: inputs by name, the function's result in the output
// variable; this database has no export extensions, so the result is null.
TEST_F(UpiTest, ABlockReturnsItsOutputVariable) {
  ASSERT_EQ(upiosq(0, cursor_,
                   "begin  :exec_str := sys.dbms_export_extension.pre_table(:owner, :tabname); "
                   "end;",
                   -1),
            0)
      << LastError();
  char owner[31] = "SYSTEM";
  char table[31] = "OWNERS";
  char result[2000] = "untouched";
  // Starts at 0 so that the -1 expected after the execute must have been written by the call.
  short result_ind = 0;
  ASSERT_EQ(upibra(0, cursor_, ":owner", -1, owner, sizeof owner, TVX72_EXT_STRING, nullptr), 0);
  ASSERT_EQ(upibra(0, cursor_, ":tabname", -1, table, sizeof table, TVX72_EXT_STRING, nullptr),
            0);
  ASSERT_EQ(upibra(0, cursor_, ":exec_str", -1, result, sizeof result, TVX72_EXT_STRING,
                   &result_ind),
            0);
  ASSERT_EQ(upiexe(0, cursor_), 0) << LastError();
  EXPECT_EQ(result_ind, -1);
  // A procedure cannot give a value, nor a function be called for nothing.
  EXPECT_NE(upipse(0, cursor_, "begin :x := dbms_snapshot.refresh('T'); end;", -1), 0);
  EXPECT_NE(upipse(0, cursor_, "begin sys.dbms_export_extension.pre_table('A', 'B'); end;", -1),
            0);
}

TEST_F(UpiTest, ArrayFetchCountsRowsSinceTheExecute) {
  ASSERT_EQ(upipse(0, cursor_, "select id from owners order by id", -1), 0);
  struct Step {
    unsigned int count;
    int code;
    unsigned int rows;
  };
  // Five rows taken two at a time give 2, then 4, then the single last row together with the end
  // code. A caller must therefore use the rows of a fetch that reports the end. Fetching once more
  // adds nothing and repeats the code.
  const Step steps[] = {{2, 0, 2}, {2, 0, 4}, {2, TVX72_NO_MORE_ROWS, 5},
                        {2, TVX72_NO_MORE_ROWS, 5}};
  for (const Step& step : steps) {
    EXPECT_EQ(upifcn(0, cursor_, step.count), step.code);
    EXPECT_EQ(upi_last_status.rows, step.rows);
  }
  ASSERT_EQ(upiexe(0, cursor_), 0);
  EXPECT_EQ(upifch(0, cursor_), 0);
  EXPECT_EQ(upi_last_status.rows, 1u) << "a new execute starts the count again";
}

TEST_F(UpiTest, ArrayDefinesTakeOneSlotPerRowOfAFetch) {
  ASSERT_EQ(upiosq(0, cursor_,
                   "select id, id, name, since from owners where id < :1 order by id desc",
                   -1),
            0);
  // Each column has its own array with one slot per row, and the width given in the define is the
  // step from one slot to the next.
  constexpr int kRows = 3;
  int32_t ids[kRows] = {};
  unsigned char numbers[kRows][22] = {};
  // Five letters and a NUL, one letter too few for O'HARA.
  char names[kRows][6] = {};
  unsigned char dates[kRows][7] = {};
  short indicators[4][kRows] = {};
  unsigned short lengths[4][kRows] = {};
  uaddef defines[4] = {};
  // The order of these three lists is the order of the select list, since defines go by position.
  void* buffers[] = {ids, numbers, names, dates};
  const int widths[] = {4, 22, 6, 7};
  const int types[] = {TVX72_EXT_INT32, TVX72_EXT_NUMBER, TVX72_EXT_STRING, TVX72_EXT_DATE};
  for (int i = 0; i < 4; ++i) {
    defines[i].uadbufp = buffers[i];
    defines[i].uadbufl = widths[i];
    defines[i].uaddtype = types[i];
    defines[i].uadindp = indicators[i];
    defines[i].uadfclp = lengths[i];
  }
  // Defined before the execute that prepares the statement with its value again.
  ASSERT_EQ(upiad1(0, cursor_, 4, defines), 0);
  // All five ids are below 5, so two fetches of three are needed to reach the end.
  int32_t limit = 5;
  uaddef bind = {};
  bind.uadbufp = &limit;
  bind.uadbufl = 4;
  bind.uaddtype = TVX72_EXT_INT32;
  ASSERT_EQ(upiab1(0, cursor_, 1, &bind), 0);
  ASSERT_EQ(upiexe(0, cursor_), 0) << LastError();

  ASSERT_EQ(upifcn(0, cursor_, kRows), 0);
  EXPECT_EQ(upi_last_status.rows, 3u);
  EXPECT_EQ(ids[0], 4);
  EXPECT_EQ(ids[1], 3);
  EXPECT_EQ(ids[2], 2);
  // The slot is 22 bytes wide, but only the returned length says how many of them belong to the
  // number.
  EXPECT_EQ(lengths[1][0], 2);
  EXPECT_EQ(numbers[0][0], 0xC1);
  EXPECT_EQ(numbers[0][1], 0x05);
  EXPECT_STREQ(names[1], "ROWAN");
  EXPECT_STREQ(names[2], "O'HAR");
  EXPECT_EQ(indicators[2][2], 6) << "cut text gives its full length";
  // The row with id 4 has no date. This slot's indicator must turn to 0 in the next fetch.
  EXPECT_EQ(indicators[3][0], -1);

  // The second fetch fills the slots from 0 again with the remaining rows, 1 and -5.5, so rows not
  // copied out before it are overwritten. The row count goes on to 5.
  ASSERT_EQ(upifcn(0, cursor_, kRows), TVX72_NO_MORE_ROWS);
  EXPECT_EQ(upi_last_status.rows, 5u);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], -6) << "-5.5 rounds away from zero";
  const unsigned char minus_five_and_a_half[] = {0x3E, 0x60, 0x33, 0x66};
  EXPECT_EQ(lengths[1][1], 4);
  EXPECT_EQ(std::memcmp(numbers[1], minus_five_and_a_half, 4), 0);
  const unsigned char day[] = {120, 126, 12, 19, 1, 1, 1};
  EXPECT_EQ(indicators[3][0], 0);
  EXPECT_EQ(std::memcmp(dates[0], day, 7), 0);
}

TEST_F(UpiTest, LongValuesComeInPiecesAtAnOffset) {
  ASSERT_EQ(upipse(0, cursor_, "select id, note from owners where id = 2", -1), 0);
  ASSERT_EQ(upifch(0, cursor_), 0);
  std::string value;
  // The offsets 0, 100 and 200 bring 100, 100 and 50 bytes, and the short piece ends the loop. A
  // value of exactly 200 bytes would take one more call that returns 0.
  for (int offset = 0;; offset += 100) {
    char piece[100];
    unsigned int returned = 0;
    ASSERT_EQ(upilgt(0, cursor_, 2, piece, 100, TVX72_TYPE_LONG, &returned, offset), 0);
    // A piece has no NUL to rely on, so the returned count decides what is appended.
    value.append(piece, returned);
    if (returned < 100) break;
  }
  ASSERT_EQ(value.size(), 250u);
  EXPECT_EQ(value.front(), 'A');
  EXPECT_EQ(value.back(), 'Z');
}

TEST_F(UpiTest, SmallAreaAsksToGrowAndReopen) {
  // A cursor apart from the fixture's, so that closing it leaves cursor_ for TearDown.
  int small = 0;
  ASSERT_EQ(upiopn(0, &small, 40), 0);
  const char* text = "select id, name, note from owners where id > 0";
  EXPECT_EQ(upipse(0, small, text, -1), UPI_GROW_AREA);
  // The close succeeds, so the refused parse left the cursor open. The caller has to close it and
  // open a larger area before parsing the same text again.
  ASSERT_EQ(upicls(0, small), 0);
  ASSERT_EQ(upiopn(0, &small, 40 + 4096), 0);
  EXPECT_EQ(upipse(0, small, text, -1), 0);
  EXPECT_EQ(upicls(0, small), 0);
  EXPECT_EQ(upicls(0, small), TVX72_CURSOR_NOT_OPEN);
}

TEST_F(UpiTest, SessionCallsAndTexts) {
  char version[200];
  ASSERT_EQ(upiver(0, version, sizeof version), 0);
  EXPECT_EQ(std::string(version).rfind("Tarvex7", 0), 0u);
  EXPECT_EQ(upicom(0), 0);
  EXPECT_EQ(upicom(1), TVX72_BAD_ARGUMENT) << "only the default session exists";
  // From here on, calls on the session and on its old cursor number must answer with the same
  // code.
  ASSERT_EQ(upilof(0), 0);
  EXPECT_EQ(upiexe(0, cursor_), TVX72_NOT_LOGGED_ON);
  EXPECT_EQ(upilof(0), TVX72_NOT_LOGGED_ON);
  EXPECT_EQ(upicom(0), TVX72_NOT_LOGGED_ON);
}

// The size counts the NUL: "expdat.DMP" has 10 characters, so 11 is just enough and 10 is refused
// with the name unchanged. A dot in a directory does not count as an extension, but a final dot in
// the name does.
TEST(DefaultExtension, AddsTheExtensionOnlyToANameWithout) {
  struct Case {
    const char* name;
    int size;
    int code;
    const char* result;
  };
  const Case cases[] = {
      {"expdat", 256, 0, "expdat.DMP"},
      {"/home/u/expdat", 256, 0, "/home/u/expdat.DMP"},
      {"expdat.dmp", 256, 0, "expdat.dmp"},
      {"file.", 256, 0, "file."},
      {"/tmp/a.b/expdat", 256, 0, "/tmp/a.b/expdat.DMP"},
      {"expdat", 11, 0, "expdat.DMP"},
      {"expdat", 10, TVX72_BAD_ARGUMENT, "expdat"},
  };
  for (const Case& c : cases) {
    // The array is larger than the sizes of 10 and 11 that sldext is told, so the limit under test
    // is the argument and not the array.
    char name[256];
    std::snprintf(name, sizeof name, "%s", c.name);
    EXPECT_EQ(sldext(name, c.size, "DMP"), c.code) << c.name;
    EXPECT_STREQ(name, c.result);
  }
}

}  // namespace
