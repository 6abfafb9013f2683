// Values as their columns store them: numbers rounded to the column's scale, CHAR text
// blank-padded to its length, sizes checked alike for INSERT ... VALUES, UPDATE and
// INSERT ... SELECT.
#include <cstring>

#include "engine_fixture.h"
#include "errors.h"
#include "lnx.h"
#include "lnxdtn.h"

namespace tvx::engine::testing {
namespace {

// Checks what a column makes of a value on its way in and what a fetch gives back. SetUp creates
// KEPT, whose columns have narrow precisions, scales and lengths, and GIVEN, whose loose columns
// hold raw values that INSERT ... SELECT then carries into KEPT. The tests send a value in,
// compare the statement's code, and read the table again, so that a refused statement is also seen
// to have changed nothing. Row ids are handed out by the tests themselves and tell the ways in
// apart.
class ColumnValues : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Sql(*sys_,
        "CREATE TABLE kept (id NUMBER(3), money NUMBER(7,2), whole NUMBER(9), tenth NUMBER(3,1), "
        "free NUMBER, code CHAR(5), name VARCHAR2(5))");
    Sql(*sys_, "CREATE TABLE given (id NUMBER, amount NUMBER, text VARCHAR2(20))");
  }
};

// One value into one column, by each of the three ways in.
struct NumberCase {
  const char* column;
  // Spliced into the SQL as it stands, so "'1.005'" reaches the column as a text literal and has
  // to become a number before it is rounded.
  const char* value;
  const char* stored;  // nullptr when refused
  int code;
};

const NumberCase kNumberCases[] = {
    {"money", "2.555", "2.56", 0},
    {"money", "-2.555", "-2.56", 0},
    {"money", "2.554", "2.55", 0},
    {"money", "0.004", "0", 0},
    {"money", "'1.005'", "1.01", 0},
    {"money", "99999.994", "99999.99", 0},
    {"money", "99999.995", nullptr, kValueTooPrecise},
    {"whole", "-5.5", "-6", 0},
    {"whole", "5.5", "6", 0},
    {"whole", "2.4", "2", 0},
    {"whole", "123456789", "123456789", 0},
    {"whole", "999999999.5", nullptr, kValueTooPrecise},
    {"whole", "1234567890", nullptr, kValueTooPrecise},
    {"tenth", "99.94", "99.9", 0},
    {"tenth", "99.96", nullptr, kValueTooPrecise},
    {"free", "-5.5", "-5.5", 0},
    {"free", "2.555", "2.555", 0},
};

TEST_F(ColumnValues, NumbersAreRoundedToTheColumnScaleHalfAwayFromZero) {
  int id = 0;
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(std::string(c.column) + " <- " + c.value);
    const std::string col = c.column;
    // A braced list is evaluated from left to right, so a case takes three ids in the order of its
    // statements: the first case inserts rows 1 and 2 and updates row 3. After the list, id names
    // the row to be updated.
    const std::string ways[] = {
        "INSERT INTO kept (id, " + col + ") VALUES (" + std::to_string(++id) + ", " + c.value + ")",
        "INSERT INTO kept (id, " + col + ") SELECT " + std::to_string(++id) + ", amount FROM given",
        "UPDATE kept SET " + col + " = " + c.value + " WHERE id = " + std::to_string(++id),
    };
    // GIVEN must hold this case's value alone, or the INSERT ... SELECT would add several rows
    // under one id.
    Sql(*sys_, "DELETE FROM given");
    Sql(*sys_, std::string("INSERT INTO given (amount) VALUES (") + c.value + ")");
    // The UPDATE needs a row to work on. It starts with the id alone, so after a refused UPDATE
    // its column still reads as null, "~".
    Sql(*sys_, "INSERT INTO kept (id) VALUES (" + std::to_string(id) + ")");
    for (const std::string& sql : ways) {
      SCOPED_TRACE(sql);
      ASSERT_EQ(CodeOf(*sys_, sql), c.code);
    }
    for (int row = id - 2; row <= id; ++row) {
      Rows rows = Sql(*sys_, "SELECT " + col + " FROM kept WHERE id = " + std::to_string(row));
      if (c.stored == nullptr) {
        // A refused statement leaves no row behind, and the updated row unchanged.
        EXPECT_TRUE(SameRows(row == id ? Rows{{"~"}} : Rows{}, rows, true)) << row;
      } else {
        EXPECT_TRUE(SameRows({{c.stored}}, rows, true)) << row;
      }
    }
  }
}

// Numbers come back in their Tarvex7 form whether SQLite keeps them as integers or as
// floats, and the values of a row reused for the next one keep nothing of it.
TEST_F(ColumnValues, FetchedNumbersAndTextsKeepNothingOfThePreviousRow) {
  // The order matters: a text or a number is followed by NULL, so anything left over from the row
  // before would show where "~" is expected. The numbers also show the text form, with no zero
  // before the point (.5) and an exponent for 0.00001 (1E-05).
  const struct {
    const char* amount;
    const char* text;  // SQL literal
    const char* fetched;
    const char* fetched_text;
  } cases[] = {
      {"0.5", "'a text of twenty ch'", ".5", "a text of twenty ch"},
      {"-0.5", "NULL", "-.5", "~"},
      {"123.25", "'x'", "123.25", "x"},
      {"-2.9", "NULL", "-2.9", "~"},
      {"1.5E+40", "NULL", "1.5E+40", "~"},
      {"0.00001", "NULL", "1E-05", "~"},
      {"1E+20", "NULL", "1E+20", "~"},
      {"123456789012345678", "'y'", "123456789012345678", "y"},
      {"-7", "NULL", "-7", "~"},
      {"NULL", "NULL", "~", "~"},
  };
  Rows want;
  int id = 0;
  for (const auto& c : cases) {
    Sql(*sys_, "INSERT INTO given (id, amount, text) VALUES (" + std::to_string(++id) + ", " +
                   c.amount + ", " + c.text + ")");
    want.push_back({std::to_string(id), c.fetched, c.fetched_text});
  }
  EXPECT_TRUE(SameRows(want, Sql(*sys_, "SELECT id, amount, text FROM given ORDER BY id"), true));
}

// A whole number fetched comes with the bytes the number library's codec gives its text;
// a number with a fraction with its text alone.
TEST_F(ColumnValues, FetchedWholeNumbersCarryTheBytesOfTheirText) {
  int id = 0;
  for (const char* amount : {"0", "-1", "100", "-1200", "9223372036854775807",
                             "-9223372036854775807", "2.5", "1E+20"})
    Sql(*sys_, "INSERT INTO given (id, amount) VALUES (" + std::to_string(++id) + ", " + amount +
                   ")");
  auto query = sys_->Prepare("SELECT amount FROM given ORDER BY id");
  query->Execute();
  std::vector<Value> row;
  int fetched = 0;
  while (query->Fetch(row)) {
    ++fetched;
    const Value& v = row.at(0);
    SCOPED_TRACE(v.bytes);
    ASSERT_EQ(v.kind, Value::Kind::kNumber);
    // 1E+20 is whole, but lies beyond the 64-bit integers, whose largest, 9223372036854775807,
    // still comes with its bytes. A number_length of 0 says that there is only the text.
    if (v.bytes == "2.5" || v.bytes == "1E+20") {
      EXPECT_EQ(v.number_length, 0);
      continue;
    }
    unsigned char want[LNX_MAXLEN];
    // Only the first `length` bytes of want are written, so the comparison must not go past them.
    const uint32_t length = lnxdtn(v.bytes.data(), v.bytes.size(), want);
    ASSERT_EQ(v.number_length, length);
    EXPECT_EQ(0, std::memcmp(v.number, want, length));
  }
  // Without this count, a query that ended early would pass, since the checks sit inside the loop.
  EXPECT_EQ(fetched, id);
}

TEST_F(ColumnValues, CharIsBlankPaddedWhenStoredAndCompared) {
  Sql(*sys_, "INSERT INTO kept (id, code, name) VALUES (1, 'ab', 'ab')");
  Sql(*sys_, "INSERT INTO given (id, text) VALUES (2, 'cd')");
  Sql(*sys_, "INSERT INTO kept (id, code) SELECT id, text FROM given");
  Sql(*sys_, "INSERT INTO kept (id, code) VALUES (3, 'x')");
  Sql(*sys_, "UPDATE kept SET code = 'ef' WHERE id = 3");
  EXPECT_TRUE(SameRows({{"1", "ab   ", "ab"}, {"2", "cd   ", "~"}, {"3", "ef   ", "~"}},
                       Sql(*sys_, "SELECT id, code, name FROM kept ORDER BY id"), true));
  // Row 1 holds 'ab' and three blanks. Compared without padding, it would be greater than 'ab', so
  // `code <= 'ab'` would lose it and `code <> 'ab'` would wrongly return it.
  struct Case {
    const char* where;
    Rows ids;
  } cases[] = {
      {"code = 'ab'", {{"1"}}},
      {"'ab' = code", {{"1"}}},
      {"code = 'ab   '", {{"1"}}},
      {"code <> 'ab'", {{"2"}, {"3"}}},
      {"code IN ('cd', 'ef')", {{"2"}, {"3"}}},
      {"code NOT IN ('ab')", {{"2"}, {"3"}}},
      {"code <= 'ab'", {{"1"}}},
      {"code LIKE 'ab%'", {{"1"}}},
      {"length(code) = 5", {{"1"}, {"2"}, {"3"}}},
      // VARCHAR2 keeps its non-padded comparison.
      {"name = 'ab '", {}},
      {"name = 'ab'", {{"1"}}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(SameRows(c.ids, Sql(*sys_, std::string("SELECT id FROM kept WHERE ") + c.where),
                         false))
        << c.where;
  // The column's type and length are known from Prepare alone; nothing is executed here.
  auto st = sys_->Prepare("SELECT code FROM kept");
  ASSERT_EQ(st->Columns().size(), 1u);
  EXPECT_EQ(st->Columns()[0].type, kChar);
  EXPECT_EQ(st->Columns()[0].size, 5);
}

TEST_F(ColumnValues, InsertSelectChecksSizesLikeInsertValues) {
  Sql(*sys_, "INSERT INTO given (id, amount, text) VALUES (1, 1, 'fits')");
  Sql(*sys_, "INSERT INTO given (id, amount, text) VALUES (2, 1000, 'far too long')");
  // Row 1 fits and row 2 does not: its text has 12 characters for 5, and its amount of 1000 has
  // four digits for the three of KEPT.ID. With ORDER BY id the fitting row comes first, so it must
  // be undone when the second fails. The statement that succeeds stands last, so the check below
  // sees its row alone.
  struct Case {
    const char* sql;
    int code;
  } cases[] = {
      {"INSERT INTO kept (id, name) SELECT id, text FROM given", kValueTooLarge},
      {"INSERT INTO kept (id, code) SELECT id, text FROM given", kValueTooLarge},
      {"INSERT INTO kept (id, whole) SELECT amount, id FROM given", kValueTooPrecise},
      {"INSERT INTO kept (name) SELECT text FROM given ORDER BY id", kValueTooLarge},
      {"INSERT INTO kept (id, name) SELECT id, text FROM given WHERE id = 1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(*sys_, c.sql), c.code) << c.sql;
  // The refused statements left nothing, not even their rows that fitted.
  EXPECT_TRUE(SameRows({{"1", "fits"}}, Sql(*sys_, "SELECT id, name FROM kept"), true));
}

}  // namespace
}  // namespace tvx::engine::testing
