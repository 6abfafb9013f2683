// The client library against the real engine on a temporary database: log-on, parse,
// describe, define, fetch with conversions, LONG pieces and error texts, through the areas
// exactly as KYT passes them.
#include "tvx72.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "suite_database.h"
#include "winsys/env_testing.h"

namespace {

using tvx::client::testing::SuiteDatabase;

constexpr const char* kSystemPassword = "test-system-pw";

// The return code sits low byte first at offset 12 in both areas, so this serves lda and cda
// alike.
int StoredCode(const unsigned char* area) { return area[12] | (area[13] << 8); }
int StatementType(const unsigned char* cda) { return cda[2] | (cda[3] << 8); }

// The text is asked for through the log-on area even when a cursor call failed. The buffer starts
// empty, so a call that writes nothing yields an empty string.
std::string ErrorText(unsigned char* lda, int code) {
  char buffer[512] = "";
  tvx_error_text(lda, code, buffer, 511);
  return buffer;
}

// The LONG value of the fixture: 250 bytes, every piece of it different.
std::string LongValue(size_t length) {
  std::string value;
  // 7 and 26 share no factor, so all 26 letters pass before the pattern repeats. Since 100 is no
  // multiple of 26, the pieces at offsets 0, 100 and 200 start with 'a', 'y' and 'w', and a piece
  // read from the wrong offset shows. A shorter value is a prefix of a longer one, which the fetch
  // test uses.
  for (size_t i = 0; i < length; ++i) value += static_cast<char>('a' + (i * 7) % 26);
  return value;
}

// One database for the whole suite, with a table whose first row holds a value of every
// kind and whose second row holds nulls.
class Tvx72Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The values sit on limits the tests need: 2147483647 is the largest int32, the 65 x's just
    // fill a 66-byte buffer with its NUL, and the LONG of 200 bytes is an exact multiple of the
    // piece size. The second insert names only n5 and l, which leaves every other column null.
    const std::vector<std::string> statements = {
        "create table items (n5 number(5) not null, n72 number(7,2), n number, "
        "v varchar2(20), c char(3), d date, l long, v65 varchar2(65), v100 varchar2(100), "
        "n10 number(10), n31 number(3,1), v1 varchar2(1), r rowid)",
        "insert into items (n5, n72, n, v, c, d, l, v65, v100, n10, n31, v1) values (12345, -2.9, 1.5E+30, 'hello world', 'abc', "
        "to_date('19-12-2026', 'DD-MM-YYYY'), '" + LongValue(250) + "', '" +
            std::string(65, 'x') + "', '" + std::string(100, 'y') +
            "', 2147483647, 12.5, 'z')",
        "insert into items (n5, l) values (2, '" + LongValue(200) + "')",
    };
    database_ = new SuiteDatabase("/tmp/tvx72_test_XXXXXX", "test-sys-pw", kSystemPassword,
                                  statements);
  }

  static void TearDownTestSuite() {
    delete database_;
    database_ = nullptr;
  }

  void SetUp() override {
    // The database path travels as the connect part after the '@'.
    std::string user = "system@" + database_->path();
    // A fatal failure here makes gtest skip the test body, but TearDown still runs.
    ASSERT_EQ(tvx_logon(lda_, hda_, user.c_str(), -1, kSystemPassword, -1, 0), 0)
        << ErrorText(lda_, StoredCode(lda_));
    ASSERT_EQ(tvx_open_cursor(cda_, lda_, nullptr, -1, -1, nullptr, -1), 0);
  }

  void TearDown() override {
    // The codes are ignored on purpose, because some tests have already closed the cursor or
    // logged off. The cursor goes first, as the log-off would end it.
    tvx_close_cursor(cda_);
    tvx_logoff(lda_);
  }

  // Parses and, for a query, executes `sql`; the parse code.
  int Run(const std::string& sql) {
    int code = tvx_parse(cda_, sql.c_str(), -1, 1, 1);
    // Runs for any statement that parsed, not just queries; the drop of the scratch table depends
    // on this. The result is then the code of the execute.
    if (code == 0) code = tvx_execute(cda_);
    return code;
  }

  // Shared by all tests of the suite, so a test must leave the items table as it found it.
  static SuiteDatabase* database_;
  // gtest builds a new fixture object for each test, so every test starts with zeroed areas.
  unsigned char lda_[64] = {};
  unsigned char hda_[256] = {};
  unsigned char cda_[64] = {};
};

SuiteDatabase* Tvx72Test::database_ = nullptr;

TEST_F(Tvx72Test, DescribeReportsThirteenItemsAndThen1007) {
  ASSERT_EQ(tvx_parse(cda_,
                      "select n5, n72, n, v, c, d, l, r, v65, v100, n10, n31, v1 "
                      "from items",
                      -1, 1, 1),
            0);
  EXPECT_EQ(StatementType(cda_), TVX72_STMT_QUERY);
  struct Expected {
    const char* name;
    short type;
    int size;
    short precision;
    short scale;
    short null_ok;
    int display_size;
  };
  // A NUMBER has size 22 whatever its precision. Its display size is the precision plus one for
  // the sign and one more for the point when there is a scale: number(5) gives 6, number(7,2)
  // gives 9. Without a precision it is 40. A date takes 7 bytes inside but 9 as text, and a LONG
  // reports 0 for both.
  const Expected expected[] = {
      {"N5", 2, 22, 5, 0, 0, 6},        {"N72", 2, 22, 7, 2, 1, 9},
      {"N", 2, 22, 0, 0, 1, 40},        {"V", 1, 20, 0, 0, 1, 20},
      {"C", 96, 3, 0, 0, 1, 3},         {"D", 12, 7, 0, 0, 1, 9},
      {"L", 8, 0, 0, 0, 1, 0},          {"R", 11, 18, 0, 0, 1, 18},
      {"V65", 1, 65, 0, 0, 1, 65},      {"V100", 1, 100, 0, 0, 1, 100},
      {"N10", 2, 22, 10, 0, 1, 11},     {"N31", 2, 22, 3, 1, 1, 5},
      {"V1", 1, 1, 0, 0, 1, 1},
  };
  for (int position = 1; position <= 13; ++position) {
    const Expected& want = expected[position - 1];
    SCOPED_TRACE(want.name);
    // name_len goes in as the capacity and comes back as the name's length, so it must be set
    // again for each item. The -1 values reveal an output that was not written.
    int size = -1, name_len = 65, display_size = -1;
    short type = -1, precision = -1, scale = -1, null_ok = -1;
    char name[66];
    std::memset(name, '#', sizeof name);
    ASSERT_EQ(tvx_describe(cda_, position, &size, &type, name, &name_len, &display_size,
                           &precision, &scale, &null_ok),
              0);
    EXPECT_EQ(std::string(name, name_len), want.name);
    EXPECT_EQ(name[name_len], '\0');
    EXPECT_EQ(type, want.type);
    EXPECT_EQ(size, want.size);
    EXPECT_EQ(precision, want.precision);
    EXPECT_EQ(scale, want.scale);
    EXPECT_EQ(null_ok, want.null_ok);
    EXPECT_EQ(display_size, want.display_size);
  }
  int size = 0, name_len = 65;
  short type = 0;
  char name[66];
  // The first position past the select list gives this code, so a caller can describe items until
  // it appears without knowing their number.
  EXPECT_EQ(tvx_describe(cda_, 14, &size, &type, name, &name_len, nullptr, nullptr, nullptr,
                         nullptr),
            TVX72_NO_SUCH_ITEM);
  EXPECT_EQ(StoredCode(cda_), TVX72_NO_SUCH_ITEM);
  // Positions start at 1, so 0 is refused in the same way.
  EXPECT_EQ(tvx_describe(cda_, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr),
            TVX72_NO_SUCH_ITEM);
}

TEST_F(Tvx72Test, DescribeCutsTheNameToItsCapacity) {
  ASSERT_EQ(tvx_parse(cda_, "select v100 \"A_LONGER_NAME\" from items", -1, 1, 1), 0);
  char name[8];
  std::memset(name, '#', sizeof name);
  int name_len = 4;
  ASSERT_EQ(tvx_describe(cda_, 1, nullptr, nullptr, name, &name_len, nullptr, nullptr, nullptr,
                         nullptr),
            0);
  // The full length comes back, not the 4 bytes written. A caller must compare it with the
  // capacity before using it as the length of the buffer's text.
  EXPECT_EQ(name_len, 13);
  EXPECT_EQ(std::string(name, 4), "A_LO");
  // A cut name fills the whole capacity and gets no NUL.
  EXPECT_EQ(name[4], '#') << "wrote past the capacity";
}

// The buffers of one fetch, as KYT's database context defines them.
struct Buffers {
  int32_t n5 = 0, n10 = 0;
  float n72 = 0, n = 0;
  // v holds five characters and a NUL, so that 'hello world' is cut. l has no room for a NUL
  // because a LONG define writes none. In the arrays below, index i belongs to item i + 1.
  char v[6] = {}, c[4] = {}, d[10] = {}, l[65] = {}, v65[66] = {}, n31[10] = {};
  short indicator[10] = {};
  unsigned short length[10] = {}, column_code[10] = {};
};

TEST_F(Tvx72Test, FetchConvertsToTheExternalTypesAndCutsText) {
  // Descending order puts the full row, 12345, first and the row of nulls, 2, second.
  ASSERT_EQ(Run("select n5, n72, n, v, c, d, l, n10, v65, n31 from items order by n5 desc"), 0);
  Buffers b;
  struct Target {
    void* buffer;
    int length;
    int type;
  };
  const Target targets[] = {
      {&b.n5, 4, TVX72_EXT_INT32},     {&b.n72, 4, TVX72_EXT_FLOAT},
      {&b.n, 4, TVX72_EXT_FLOAT},      {b.v, 6, TVX72_EXT_STRING},
      {b.c, 4, TVX72_EXT_STRING},      {b.d, 10, TVX72_EXT_STRING},
      {b.l, 65, TVX72_EXT_LONG},       {&b.n10, 4, TVX72_EXT_INT32},
      {b.v65, 66, TVX72_EXT_STRING},   {b.n31, 10, TVX72_EXT_STRING},
  };
  for (int i = 0; i < 10; ++i) {
    // The fetches write through these pointers later, so the buffers must outlive the last fetch,
    // not just this call.
    ASSERT_EQ(tvx_define(cda_, i + 1, targets[i].buffer, targets[i].length, targets[i].type,
                         -1, &b.indicator[i], nullptr, -1, -1, &b.length[i],
                         &b.column_code[i]),
              0)
        << "item " << i + 1;
  }

  // A cut value does not fail the fetch: the row returns 0 and only the column's own code tells of
  // the cut.
  ASSERT_EQ(tvx_fetch(cda_), 0) << ErrorText(lda_, StoredCode(cda_));
  EXPECT_EQ(b.n5, 12345);
  EXPECT_FLOAT_EQ(b.n72, -2.9f);
  EXPECT_FLOAT_EQ(b.n, 1.5e30f);
  EXPECT_STREQ(b.v, "hello");
  EXPECT_EQ(b.indicator[3], 11) << "cut text gives its full length";
  EXPECT_EQ(b.column_code[3], 1406);
  // The returned length counts the characters written without the NUL, while the indicator holds
  // the 11 of the whole value.
  EXPECT_EQ(b.length[3], 5);
  EXPECT_STREQ(b.c, "abc");
  EXPECT_STREQ(b.d, "19-DEC-26");
  EXPECT_EQ(std::string(b.l, 65), LongValue(65)) << "a LONG define takes the first bytes";
  EXPECT_EQ(b.length[6], 65);
  EXPECT_EQ(b.n10, 2147483647);
  EXPECT_EQ(std::string(b.v65), std::string(65, 'x'));
  EXPECT_EQ(b.indicator[8], 0);
  EXPECT_STREQ(b.n31, "12.5") << "a number fetched as text";
  // Items 4 and 7 are left out because both were cut: item 4 has 1406, checked above, and the
  // LONG's code is not checked.
  for (int i : {0, 1, 2, 4, 5, 7, 8, 9}) EXPECT_EQ(b.column_code[i], 0) << "item " << i + 1;

  // The second row holds nulls: KYT counts it as fetched, 1405, with indicator -1.
  ASSERT_EQ(tvx_fetch(cda_), TVX72_NULL_FETCHED);
  EXPECT_EQ(StoredCode(cda_), TVX72_NULL_FETCHED);
  // The columns that are not null are delivered even though the call returned 1405.
  EXPECT_EQ(b.n5, 2);
  EXPECT_EQ(b.indicator[0], 0);
  // Index 6 is missing because this row does have a LONG value.
  for (int i : {1, 2, 3, 4, 5, 7, 8, 9}) {
    EXPECT_EQ(b.indicator[i], -1) << "item " << i + 1;
    EXPECT_EQ(b.column_code[i], TVX72_NULL_FETCHED) << "item " << i + 1;
  }

  EXPECT_EQ(tvx_fetch(cda_), TVX72_NO_MORE_ROWS);
  EXPECT_EQ(StoredCode(cda_), TVX72_NO_MORE_ROWS);
  // Fetching again after the end repeats the code and does not start the rows over.
  EXPECT_EQ(tvx_fetch(cda_), TVX72_NO_MORE_ROWS);
}

TEST_F(Tvx72Test, LongValuesReadBackWholeInPieces) {
  ASSERT_EQ(Run("select n5, l from items order by n5 desc"), 0);
  int32_t n5 = 0;
  char first[11];
  short indicator = 0;
  ASSERT_EQ(tvx_define(cda_, 1, &n5, 4, TVX72_EXT_INT32, -1, nullptr, nullptr, -1, -1,
                       nullptr, nullptr),
            0);
  // The define takes just 11 bytes of the LONG. The pieces below still start at offset 0 and reach
  // the whole value, so they do not depend on this buffer.
  ASSERT_EQ(tvx_define(cda_, 2, first, 11, TVX72_EXT_LONG, -1, &indicator, nullptr, -1, -1,
                       nullptr, nullptr),
            0);
  // 250 bytes come as 100, 100, 50; exactly 200 as 100, 100 and an empty piece.
  const std::vector<unsigned int> pieces[] = {{100, 100, 50}, {100, 100, 0}};
  const size_t lengths[] = {250, 200};
  for (int row = 0; row < 2; ++row) {
    // Returns 0 for the second row too, since neither selected column is null there.
    ASSERT_EQ(tvx_fetch(cda_), 0);
    std::string value;
    std::vector<unsigned int> got;
    for (int offset = 0;; offset += 100) {
      char piece[101];
      unsigned int returned = 999;
      ASSERT_EQ(tvx_fetch_long(cda_, 2, piece, 100, TVX72_EXT_LONG, &returned, offset), 0);
      got.push_back(returned);
      value.append(piece, returned);
      // Only a piece shorter than asked for marks the end. A value of exactly 200 bytes therefore
      // needs a third call, which returns 0 bytes.
      if (returned < 100) break;
    }
    EXPECT_EQ(got, pieces[row]);
    EXPECT_EQ(value, LongValue(lengths[row]));
  }
}

TEST_F(Tvx72Test, LongPiecesRefuseWhatIsNotALongOfTheFetchedRow) {
  ASSERT_EQ(Run("select n5, l from items"), 0);
  char piece[100];
  unsigned int returned = 0;
  // An executed query has no current row until the first fetch.
  EXPECT_EQ(tvx_fetch_long(cda_, 2, piece, 100, 8, &returned, 0), TVX72_FETCH_OUT_OF_SEQUENCE);
  ASSERT_EQ(tvx_fetch(cda_), 0);
  // From here on a row is present and each call has one wrong argument: a NUMBER item, a position
  // past the list, a datatype that is not a LONG, and a negative offset.
  EXPECT_EQ(tvx_fetch_long(cda_, 1, piece, 100, 8, &returned, 0), TVX72_TYPE_MISMATCH);
  EXPECT_EQ(tvx_fetch_long(cda_, 3, piece, 100, 8, &returned, 0), TVX72_NO_SUCH_ITEM);
  EXPECT_EQ(tvx_fetch_long(cda_, 2, piece, 100, 5, &returned, 0), TVX72_BAD_ARGUMENT);
  EXPECT_EQ(tvx_fetch_long(cda_, 2, piece, 100, 8, &returned, -100), TVX72_BAD_ARGUMENT);
}

TEST_F(Tvx72Test, FailuresGiveTheirCodeAndWholeText) {
  struct Case {
    const char* sql;
    int code;
  };
  const Case cases[] = {
      {"selec n5 from items", 900},
      {"select n5 from no_such_table", TVX72_NO_SUCH_TABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(tvx_parse(cda_, c.sql, -1, 1, 1), c.code);
    EXPECT_EQ(StoredCode(cda_), c.code);
    // The second case is a query, yet its failed parse leaves no query type in the area.
    EXPECT_EQ(StatementType(cda_), 0);
    char prefix[16];
    // The code is padded to five digits, so 900 gives "TVX-00900: ".
    std::snprintf(prefix, sizeof prefix, "TVX-%05d: ", c.code);
    std::string text = ErrorText(lda_, c.code);
    EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
    EXPECT_GT(text.size(), std::strlen(prefix));
  }
  // The cursor survives a failed statement.
  EXPECT_EQ(Run("select n5 from items"), 0);
}

TEST_F(Tvx72Test, CallsOutOfOrderAreRefused) {
  int32_t n5 = 0;
  EXPECT_EQ(tvx_execute(cda_), TVX72_NO_STATEMENT);
  ASSERT_EQ(tvx_parse(cda_, "select n5 from items", -1, 1, 1), 0);
  // A parse alone opens no rows; the execute must come between.
  EXPECT_EQ(tvx_fetch(cda_), TVX72_FETCH_OUT_OF_SEQUENCE);
  EXPECT_EQ(tvx_define(cda_, 2, &n5, 4, TVX72_EXT_INT32, -1, nullptr, nullptr, -1, -1, nullptr,
                       nullptr),
            TVX72_NO_SUCH_ITEM);
  // An INT32 define needs exactly the 4 bytes of the value, so a length of 2 is refused at the
  // define and not at the fetch.
  EXPECT_EQ(tvx_define(cda_, 1, &n5, 2, TVX72_EXT_INT32, -1, nullptr, nullptr, -1, -1, nullptr,
                       nullptr),
            TVX72_BAD_ARGUMENT);

  // A statement that is no query has no select list and no rows.
  ASSERT_EQ(tvx_parse(cda_, "create table scratch (a number)", -1, 1, 1), 0);
  EXPECT_EQ(StatementType(cda_), 0);
  EXPECT_EQ(tvx_describe(cda_, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr),
            TVX72_NO_SUCH_ITEM);
  ASSERT_EQ(tvx_execute(cda_), 0);
  // Even after a successful execute there is nothing to fetch, which gives the sequence error and
  // not the end-of-rows code.
  EXPECT_EQ(tvx_fetch(cda_), TVX72_FETCH_OUT_OF_SEQUENCE);
  // Reuses the same cursor, and removes the table so that the shared database is left as it was.
  EXPECT_EQ(Run("drop table scratch"), 0);

  ASSERT_EQ(tvx_close_cursor(cda_), 0);
  EXPECT_EQ(tvx_close_cursor(cda_), TVX72_CURSOR_NOT_OPEN);
  EXPECT_EQ(tvx_parse(cda_, "select n5 from items", -1, 1, 1), TVX72_CURSOR_NOT_OPEN);
  // The code is stored in the area even when its cursor is closed.
  EXPECT_EQ(StoredCode(cda_), TVX72_CURSOR_NOT_OPEN);
}

TEST_F(Tvx72Test, LogOffEndsTheSessionAndItsCursors) {
  ASSERT_EQ(tvx_parse(cda_, "select n5 from items", -1, 1, 1), 0);
  ASSERT_EQ(tvx_logoff(lda_), 0);
  // The cursor was never closed by itself, so this shows that the log-off ended it.
  EXPECT_EQ(tvx_execute(cda_), TVX72_CURSOR_NOT_OPEN);
  EXPECT_EQ(tvx_logoff(lda_), TVX72_NOT_LOGGED_ON);
  EXPECT_EQ(StoredCode(lda_), TVX72_NOT_LOGGED_ON);
  EXPECT_EQ(tvx_open_cursor(cda_, lda_, nullptr, -1, -1, nullptr, -1), TVX72_NOT_LOGGED_ON);
}

TEST_F(Tvx72Test, RefusedLogOnKeepsItsTextForTheErrorCall) {
  // Separate areas keep this attempt apart from the session the fixture holds in lda_.
  unsigned char lda[64] = {};
  unsigned char hda[256] = {};
  std::string user = "system@" + database_->path();
  ASSERT_EQ(tvx_logon(lda, hda, user.c_str(), -1, "wrong", -1, 0), TVX72_LOGON_DENIED);
  EXPECT_EQ(StoredCode(lda), TVX72_LOGON_DENIED);
  // The area of a refused log-on must stay usable for this call, as there is no session to ask for
  // the text.
  std::string text = ErrorText(lda, TVX72_LOGON_DENIED);
  EXPECT_EQ(text.rfind("TVX-01017: ", 0), 0u) << text;
  EXPECT_EQ(text.find("wrong"), std::string::npos) << "the password must not show";

  // The error call cuts the text to the buffer and ends it with a NUL.
  char small[8];
  std::memset(small, '#', sizeof small);
  EXPECT_EQ(tvx_error_text(lda, TVX72_LOGON_DENIED, small, 6), 0);
  // The size of 6 includes the NUL, which leaves five characters; the byte after it stays
  // untouched.
  EXPECT_STREQ(small, "TVX-0");
  EXPECT_EQ(small[6], '#');

  // The other session is untouched by the refusal.
  EXPECT_EQ(Run("select n5 from items"), 0);
  EXPECT_EQ(tvx_logoff(lda), TVX72_NOT_LOGGED_ON);
}

TEST_F(Tvx72Test, EmptyConnectStringNamesTheLocalDatabase) {
  winsys::testing::ScopedEnv local("TVX_LOCAL", std::nullopt);
  struct Case {
    std::string local;
    int code;
  };
  // The first path lies in the suite's own folder, where nothing has that name. The second is the
  // database the fixture is already logged on to, so two sessions are open at once.
  const Case cases[] = {
      {(database_->root() / "no_local").string(), TVX72_NO_LOCAL_DATABASE},
      {database_->path(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    // Must come before the log-on, which looks up the local database when it is called.
    local.Set(c.local);
    unsigned char lda[64] = {};
    unsigned char hda[256] = {};
    int code = tvx_logon(lda, hda, "system", -1, kSystemPassword, -1, 0);
    EXPECT_EQ(code, c.code);
    if (code != 0) {
      char prefix[16];
      std::snprintf(prefix, sizeof prefix, "TVX-%05d: ", c.code);
      EXPECT_EQ(ErrorText(lda, code).rfind(prefix, 0), 0u);
    }
    // The log-off doubles as a check of whether a session exists: it succeeds only after the
    // log-on that worked.
    EXPECT_EQ(tvx_logoff(lda), code == 0 ? 0 : TVX72_NOT_LOGGED_ON);
  }
}

}  // namespace
