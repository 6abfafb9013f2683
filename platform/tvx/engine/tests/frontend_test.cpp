// The SQL front end on its own: syntax errors carry their code and the offset of the token
// at fault, and names fold as Tarvex7 folds them.
#include <gtest/gtest.h>

#include "ast.h"
#include "parser.h"
#include "tvx_engine.h"

namespace tvx::engine {
namespace {

// Feeds malformed and well-formed SQL text straight to Parse, with no database or session behind
// it. The parameterized suite pairs a statement with the error code and zero-based offset that the
// thrown EngineError must carry. The plain tests then bound the nesting depth and look into the
// returned tree, where names are folded but the source text of defaults and checks is not.
struct SyntaxCase {
  const char* sql;
  int code;
  int position;
};

class SyntaxErrors : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SyntaxErrors, CarryCodeAndPosition) {
  const SyntaxCase& c = GetParam();
  try {
    Parse(c.sql);
    FAIL() << "no error for " << c.sql;
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), c.code) << e.what();
    EXPECT_EQ(e.position(), c.position) << e.what();
    char prefix[16];
    // The code is padded to five digits, so 900 gives "TVX-00900: ", 11 characters and a
    // terminator in the 16 bytes. Searching backwards from offset 0 can match only at the very
    // start of the message.
    std::snprintf(prefix, sizeof prefix, "TVX-%05d: ", c.code);
    EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
  }
}

// When the text ends too early the position is its length: "SELECT * FROM" has 13 characters and
// gives 13. A missing token is reported at the one found instead, such as END at 33 where a
// semicolon was due.
INSTANTIATE_TEST_SUITE_P(
    Statements, SyntaxErrors,
    ::testing::Values(
        SyntaxCase{"SELEC * FROM dual", 900, 0}, SyntaxCase{"SELECT * FROM", 903, 13},
        SyntaxCase{"SELECT a FROM t WHERE", 921, 21}, SyntaxCase{"SELECT a b c FROM t", 923, 11},
        SyntaxCase{"SELECT 'abc FROM dual", 1756, 7}, SyntaxCase{"SELECT a FROM t x junk", 933, 18},
        SyntaxCase{"SELECT a FROM t WHERE a = = 1", 936, 26},
        SyntaxCase{"SELECT a FROM t WHERE b IN (1, 2", 907, 32},
        SyntaxCase{"SELECT # FROM t", 911, 7}, SyntaxCase{"DROP TABLE", 903, 10},
        SyntaxCase{"CREATE TABLE t (a FOO)", 902, 18},
        SyntaxCase{"CREATE TABLE \"\" (a NUMBER)", 1741, 13},
        SyntaxCase{"CREATE TABLE t (a VARCHAR2)", 906, 26}, SyntaxCase{"GRANT TO grafter", 990, 6},
        SyntaxCase{"CREATE USER u", 905, 13}, SyntaxCase{"CREATE ROLE r IDENTIFIED BY", 988, 27},
        SyntaxCase{"ALTER TABLE t RENAME TO u", 1735, 14},
        SyntaxCase{"BEGIN DBMS_SNAPSHOT.REFRESH('X') END;", 6550, 33},
        SyntaxCase{"SELECT abcdefghijabcdefghijabcdefghijk FROM t", 972, 7},
        SyntaxCase{"CREATE DATABASE LINK l CONNECT TO u IDENTIFIED BY", 988, 49}));

TEST(Parser, RefusesNestingDeeperThanItsBound) {
  std::string deep =
      "SELECT " + std::string(5000, '(') + "1" + std::string(5000, ')') + " FROM dual";
  try {
    Parse(deep);
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), 1467);
  }
  std::string minus = "SELECT " + std::string(5000, '-') + "1 FROM dual";
  EXPECT_THROW(Parse(minus), EngineError);
  // Fifty levels must still parse, so the bound lies somewhere between 50 and 5000.
  std::string fine = "SELECT " + std::string(50, '(') + "1" + std::string(50, ')') + " FROM dual";
  EXPECT_NO_THROW(Parse(fine));
}

TEST(Parser, FoldsUnquotedNamesAndKeepsQuotedOnes) {
  auto stmt = Parse("select Abc, \"Abc\", t.\"my col\" from Own.\"my tab\"@far.World t");
  // The cast is unchecked and q points into the tree, so stmt must stay alive while q is used.
  auto& q = *static_cast<ast::SelectStmt&>(*stmt).query;
  ASSERT_EQ(q.items.size(), 3u);
  EXPECT_EQ(q.items[0].expr->names[0].text, "ABC");
  EXPECT_EQ(q.items[1].expr->names[0].text, "Abc");
  EXPECT_EQ(q.items[2].expr->names[1].text, "my col");
  const ast::ObjectName& from = q.from[0].table;
  EXPECT_EQ(from.parts[0].text, "OWN");
  EXPECT_EQ(from.parts[1].text, "my tab");
  EXPECT_EQ(from.link, "FAR.WORLD");
  EXPECT_EQ(q.from[0].alias.text, "T");
}

TEST(Parser, KeepsTheTextOfDefaultsAndChecksAsTyped) {
  auto stmt = Parse(
      "CREATE TABLE t (a CHAR(1) DEFAULT 'A' CHECK (a IN ('A', 'B')), d DATE DEFAULT sysdate)");
  auto& t = static_cast<ast::CreateTableStmt&>(*stmt);
  // The quotes belong to the kept text, while the parentheses around a CHECK condition do not.
  EXPECT_EQ(t.columns[0].default_text, "'A'");
  EXPECT_EQ(t.columns[0].constraints[0].check_text, "a IN ('A', 'B')");
  EXPECT_EQ(t.columns[1].default_text, "sysdate");
}

}  // namespace
}  // namespace tvx::engine
