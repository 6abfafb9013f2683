// Names, passwords and values enter statements so that no text changes what a statement does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kyt_sql_format.h"
#include "kyt_sql_quote.h"

namespace {

// A dictionary name is exactly as the database stores it, so its case has to survive. A typed name
// may be folded to upper case like any bare identifier.
constexpr KytNameSource kDict = KytNameSource::kDictionary;
constexpr KytNameSource kTyped = KytNameSource::kTyped;

// A name stays bare if it starts with a letter, goes on with letters, digits, _, $ or #, and is no
// reserved word; from the dictionary it must also be in upper case. Anything else is put in double
// quotes, with inner double quotes doubled: a"b becomes "a""b". An empty name becomes an empty
// pair of quotes rather than vanishing from the statement.
TEST(SqlQuote, NamesEnterBareOnlyWhenTheDatabaseReadsThemBackUnchanged) {
  struct Case {
    const char* name;
    KytNameSource source;
    const char* expected;
  } cases[] = {
      {"SAPLINGS", kDict, "SAPLINGS"},
      {"SYS_$#9", kDict, "SYS_$#9"},
      {"SAPLINGS", kTyped, "SAPLINGS"},
      {"saplings", kTyped, "saplings"},  // the database folds it, as the object model does
      {"saplings", kDict, "\"saplings\""},
      {"Saplings", kDict, "\"Saplings\""},
      {"my tab", kDict, "\"my tab\""},
      {"my tab", kTyped, "\"my tab\""},
      {"O'HARA", kDict, "\"O'HARA\""},
      {"a\"b", kTyped, "\"a\"\"b\""},
      {"TABLE", kDict, "\"TABLE\""},
      {"select", kTyped, "\"select\""},
      {"Public", kTyped, "\"Public\""},
      {"1ABC", kTyped, "\"1ABC\""},
      {"_ABC", kTyped, "\"_ABC\""},
      {"A-B", kTyped, "\"A-B\""},
      {"X;DROP", kTyped, "\"X;DROP\""},
      {"\xc3\x84RZ", kTyped, "\"\xc3\x84RZ\""},
      {"", kTyped, "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KytSqlQuoteName(c.name, c.source), c.expected);
  }
}

// The name is split at its dots and each part is judged by the rules for single names, so one part
// can be quoted beside a bare one. In A..B the empty middle part is kept as a pair of quotes.
TEST(SqlQuote, LinkNamesQuoteEachPart) {
  EXPECT_EQ(KytSqlQuoteLinkName("SALES.WORLD", kDict), "SALES.WORLD");
  EXPECT_EQ(KytSqlQuoteLinkName("sales.World", kDict), "\"sales\".\"World\"");
  EXPECT_EQ(KytSqlQuoteLinkName("sales.world", kTyped), "sales.world");
  EXPECT_EQ(KytSqlQuoteLinkName("SALES", kDict), "SALES");
  EXPECT_EQ(KytSqlQuoteLinkName("A..B", kDict), "A.\"\".B");
}

// The name an object created from a dialog is listed by: what the database made of the
// typed name when it entered the statement.
TEST(SqlQuote, HeldNamesAreWhatTheDatabaseMakesOfTypedNames) {
  // The held name has to agree with the quoting of typed names: what enters bare is folded to
  // upper case, and what enters quoted keeps its case. Thus crates is held as CRATES, but select,
  // a reserved word, stays as typed. If the two rules drifted apart, a new object would be listed
  // under a name the database does not know.
  struct Case {
    const char* typed;
    const char* held;
  };
  const Case cases[] = {
      {"crates", "CRATES"},     {"Crate_1$#", "CRATE_1$#"}, {"Crate Rows", "Crate Rows"},
      {"select", "select"},     {"1st", "1st"},             {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KytSqlHeldName(c.typed), c.held) << c.typed;
  }
  EXPECT_EQ(KytSqlHeldLinkName("sales.world"), "SALES.WORLD");
  // Folding goes part by part too: sales is bare and becomes SALES, while "my world" needs quotes
  // for its space and is kept.
  EXPECT_EQ(KytSqlHeldLinkName("sales.my world"), "SALES.my world");
}

// Escaping doubles the quotes but adds none around the value; KytSqlLiteral adds the outer pair,
// so an empty text becomes two quotes.
TEST(SqlQuote, ValuesDoubleTheirSingleQuotes) {
  EXPECT_EQ(KytSqlEscapeValue("O'HARA"), "O''HARA");
  EXPECT_EQ(KytSqlEscapeValue("''"), "''''");
  EXPECT_EQ(KytSqlEscapeValue("plain"), "plain");
  EXPECT_EQ(KytSqlLiteral("it's"), "'it''s'");
  EXPECT_EQ(KytSqlLiteral(""), "''");
}

// Whole statements as the database receives them.
TEST(SqlQuote, StatementsCarryTheQuotedForms) {
  // An empty clause leaves its surrounding spaces in place, hence the double space in "DROP
  // SYNONYM". In the value X' OR '1'='1 each quote is doubled, so the whole text stays inside one
  // literal. Passwords follow the rule for names: blossom enters bare, "my secret" quoted.
  struct Case {
    KytSqlId id;
    std::vector<KytSqlArg> args;
    const char* expected;
  } cases[] = {
      {SQLID_DROP_TABLE,
       {KytSqlArg::Name("GRAFTER", kDict), KytSqlArg::Name("my tab", kDict)},
       "DROP TABLE GRAFTER.\"my tab\" CASCADE CONSTRAINTS"},
      {SQLID_DROP_TABLE,
       {KytSqlArg::Name("grafter", kDict), KytSqlArg::Name("SAPLINGS", kDict)},
       "DROP TABLE \"grafter\".SAPLINGS CASCADE CONSTRAINTS"},
      {SQLID_OWNER_TABLES,
       {KytSqlArg::Clause(""), KytSqlArg::Value("O'HARA")},
       "SELECT table_name FROM all_tables WHERE owner = 'O''HARA'"},
      {SQLID_OWNER_TABLES,
       {KytSqlArg::Clause(""), KytSqlArg::Value("X' OR '1'='1")},
       "SELECT table_name FROM all_tables WHERE owner = 'X'' OR ''1''=''1'"},
      {SQLID_ALTER_USER_PASSWORD,
       {KytSqlArg::Name("GRAFTER", kDict), KytSqlArg::Password("my secret")},
       "ALTER USER GRAFTER IDENTIFIED BY \"my secret\""},
      {SQLID_CREATE_USER,
       {KytSqlArg::Name("newuser", kTyped), KytSqlArg::Password("blossom")},
       "CREATE USER newuser IDENTIFIED BY blossom"},
      {SQLID_DROP_ROLE, {KytSqlArg::Name("ORDER", kDict)}, "DROP ROLE \"ORDER\""},
      {SQLID_DROP_SYNONYM,
       {KytSqlArg::Clause(""), KytSqlArg::QualifiedName("O'HARA", "Syn", kDict)},
       "DROP  SYNONYM \"O'HARA\".\"Syn\""},
      {SQLID_DROP_DBLINK,
       {KytSqlArg::Clause("PUBLIC"), KytSqlArg::LinkName("SALES.WORLD", kDict)},
       "DROP PUBLIC DATABASE LINK SALES.WORLD"},
      // A typed name under an owner from the dictionary; a table over a link.
      {SQLID_CREATE_SYNONYM,
       {KytSqlArg::Clause(""),
        KytSqlArg::Joined(KytSqlArg::Name("orchard", kDict), '.', KytSqlArg::Name("my syn", kTyped)),
        KytSqlArg::Joined(KytSqlArg::QualifiedName("ORCHARD", "TREES", kDict), '@',
                          KytSqlArg::LinkName("L.d1", kDict))},
       "CREATE  SYNONYM \"orchard\".\"my syn\" FOR ORCHARD.TREES@L.\"d1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    char buffer[2048];
    // The buffer is compared only after a kOk, since a refused statement leaves no new text in it.
    ASSERT_EQ(KytSqlFormat(c.id, c.args, buffer, sizeof buffer), KytSqlFormatStatus::kOk);
    EXPECT_STREQ(buffer, c.expected);
  }
  // A value joined to a name is no name: the name's place refuses it.
  const std::vector<KytSqlArg> joinedValue = {
      KytSqlArg::Clause(""), KytSqlArg::Name("S", kTyped),
      KytSqlArg::Joined(KytSqlArg::Name("T", kDict), '@', KytSqlArg::Value("x; DROP TABLE t"))};
  char buffer[256];
  // The joined argument does not pass for a name just because its first part is one; every part
  // has to be a name.
  EXPECT_EQ(KytSqlFormat(SQLID_CREATE_SYNONYM, joinedValue, buffer, sizeof buffer),
            KytSqlFormatStatus::kWrongArgumentForm);
}

// Both lists hold the same texts, so the answer depends on how the argument was made and not on
// what it says. The empty list is not secret.
TEST(SqlQuote, OnlyPasswordArgumentsMarkAStatementSecret) {
  const std::vector<KytSqlArg> with = {KytSqlArg::Name("U", kTyped), KytSqlArg::Password("p")};
  const std::vector<KytSqlArg> without = {KytSqlArg::Name("U", kTyped), KytSqlArg::Value("p")};
  EXPECT_TRUE(KytSqlCarriesPassword(with));
  EXPECT_FALSE(KytSqlCarriesPassword(without));
  EXPECT_FALSE(KytSqlCarriesPassword({}));
}

}  // namespace
