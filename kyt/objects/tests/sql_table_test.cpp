// The formatter fills the statement table's texts only with arguments of the right number and
// form, refusing what does not fit the buffer. (What the texts say is checked against the
// engine by the statement contract test.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kyt_sql_format.h"
#include "kyt_sql_table.h"

namespace {

// One argument of each form the entry expects, each text naming its place.
std::vector<KytSqlArg> ArgsFor(const char* forms) {
  std::vector<KytSqlArg> args;
  for (const char* f = forms; *f != '\0'; ++f) {
    // The tags A0, A1 and so on count the arguments made so far. They are valid upper-case names,
    // so quoting leaves them unchanged and the expected text can be put together by plain
    // replacement.
    std::string tag = "A" + std::to_string(args.size());
    switch (*f) {
      case 'n':
        args.push_back(KytSqlArg::Name(tag, KytNameSource::kDictionary));
        break;
      case 'p':
        args.push_back(KytSqlArg::Password(tag));
        break;
      case 'v':
        args.push_back(KytSqlArg::Value(tag));
        break;
      // Any letter other than n, p or v is taken as a clause.
      default:
        args.push_back(KytSqlArg::Clause(tag));
        break;
    }
  }
  return args;
}

// The statement table and the table of forms are separate and matched by index, so this walk over
// all ids shows where an entry was changed in one and not in the other.
TEST(SqlFormat, EveryEntryTakesExactlyItsPlaceholderCount) {
  char buffer[2048];
  for (int id = 0; id < kKytSqlTableSize; ++id) {
    SCOPED_TRACE(id);
    const KytSqlId statement = KytSqlId(id);
    std::vector<KytSqlArg> args = ArgsFor(KytSqlPlaceholderForms[id]);
    size_t length = 0;
    ASSERT_EQ(KytSqlFormat(statement, args, buffer, sizeof buffer, &length), KytSqlFormatStatus::kOk);
    std::string expected = KytSqlTable[id];
    for (size_t i = 0; i < args.size(); ++i) {
      // Each round replaces the first placeholder still left, so the arguments land in order. A
      // forms string longer than the text's placeholders makes find return npos, and replace then
      // throws.
      expected.replace(expected.find("%s"), 2, args[i].text());
    }
    EXPECT_EQ(expected.find("%s"), std::string::npos) << "a placeholder without its form";
    EXPECT_EQ(std::string(buffer), expected);
    // The reported length leaves out the terminating null.
    EXPECT_EQ(length, expected.size());

    std::vector<KytSqlArg> more = args;
    more.push_back(KytSqlArg::Clause("X"));
    EXPECT_EQ(KytSqlFormat(statement, more, buffer, sizeof buffer),
              KytSqlFormatStatus::kWrongArgumentCount);
    // An entry without placeholders has no argument to take away.
    if (!args.empty()) {
      args.pop_back();
      EXPECT_EQ(KytSqlFormat(statement, args, buffer, sizeof buffer),
                KytSqlFormatStatus::kWrongArgumentCount);
    }
  }
}

// The forms are not interchangeable: a name may fill a clause's place, but a clause may not fill a
// name's, nor a name a password's or a value's. The text with a null inside is built with an
// explicit length of 3, as the literal alone would end at the A. Ids on both sides of the table's
// range are refused as unknown.
TEST(SqlFormat, ArgumentsMustHaveTheFormOfTheirPlace) {
  char buffer[2048];
  const KytSqlArg name = KytSqlArg::Name("ROLE1", KytNameSource::kDictionary);
  const KytSqlArg user = KytSqlArg::Name("GRAFTER", KytNameSource::kDictionary);
  struct Case {
    KytSqlId id;
    std::vector<KytSqlArg> args;
    KytSqlFormatStatus status;
  } cases[] = {
      // A name may stand for a clause made of one name.
      {SQLID_GRANT, {name, user}, KytSqlFormatStatus::kOk},
      {SQLID_DROP_USER, {KytSqlArg::Value("GRAFTER")}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_DROP_USER, {KytSqlArg::Clause("GRAFTER")}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_FIND_USER, {user}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_TABLES, {KytSqlArg::Value("x")}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_ALTER_USER_PASSWORD, {user, user}, KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_ALTER_USER_PASSWORD,
       {KytSqlArg::Password("x"), user},
       KytSqlFormatStatus::kWrongArgumentForm},
      {SQLID_FIND_USER,
       {KytSqlArg::Value(std::string("A\0B", 3))},
       KytSqlFormatStatus::kNulInArgument},
      {static_cast<KytSqlId>(kKytSqlTableSize), {}, KytSqlFormatStatus::kUnknownStatement},
      {static_cast<KytSqlId>(-1), {}, KytSqlFormatStatus::kUnknownStatement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    EXPECT_EQ(KytSqlFormat(c.id, c.args, buffer, sizeof buffer), c.status);
  }
}

TEST(SqlFormat, TextThatDoesNotFitIsRefusedAndTheBufferKept) {
  char buffer[2048];
  // The terminating null needs a place as well: 2047 characters and the null fill the 2048 bytes
  // exactly, and one character more is refused.
  struct Case {
    size_t length;
    KytSqlFormatStatus status;
  } cases[] = {
      {2047, KytSqlFormatStatus::kOk},
      {2048, KytSqlFormatStatus::kTextTooLong},
      {2100, KytSqlFormatStatus::kTextTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // The buffer is filled anew in each round because a successful one overwrites it; the later
    // rounds could not otherwise show that a refusal leaves it untouched.
    std::strcpy(buffer, "SELECT 1 FROM dual");
    const KytSqlArg text[] = {KytSqlArg::Clause(std::string(c.length, 'x'))};
    EXPECT_EQ(KytSqlFormat(SQLID_TEXT, text, buffer, sizeof buffer), c.status);
    if (c.status == KytSqlFormatStatus::kOk) {
      EXPECT_EQ(std::string(buffer), std::string(c.length, 'x'));
    } else {
      EXPECT_STREQ(buffer, "SELECT 1 FROM dual");
      EXPECT_STRNE(KytSqlFormatStatusText(c.status), "");
    }
  }

  // Doubled quotes count: 1020 quotes become 2040 characters, too many with the format's text.
  const KytSqlArg owner[] = {KytSqlArg::Value(std::string(1020, '\''))};
  // The 2040 characters leave room for 7 more and the null, less than the query's own text needs.
  // Measured before doubling, the value would have seemed to fit.
  EXPECT_EQ(KytSqlFormat(SQLID_FIND_USER, owner, buffer, sizeof buffer),
            KytSqlFormatStatus::kTextTooLong);
}

}  // namespace
