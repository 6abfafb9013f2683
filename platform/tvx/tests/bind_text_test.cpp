// Place holders of statement texts and their replacement by literals.
#include "bind_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvx::client {
namespace {

// Keeps the names in the order FindPlaceholders returns them, so the expected lists below check
// order as well as spelling. Nothing is folded to upper case here: "EXEC_STR" for :exec_str comes
// from the scanner.
std::vector<std::string> Names(const std::string& sql) {
  std::vector<std::string> names;
  for (const Placeholder& p : FindPlaceholders(sql)) names.push_back(p.name);
  return names;
}

TEST(BindText, FindsPlaceholdersOutsideQuotes) {
  struct Case {
    std::string sql;
    std::vector<std::string> names;
  };
  // A colon counts only when a name follows it, so neither := nor the last lone colon gives an
  // entry. Quoted text is skipped, and an unterminated quote runs to the end of the statement.
  const Case cases[] = {
      {"SELECT a FROM t WHERE name = :1 and ownerid = :2", {"1", "2"}},
      {"begin  :exec_str := sys.pkg.pre_table(:owner, :tabname); end;",
       {"EXEC_STR", "OWNER", "TABNAME"}},
      {"select ':1', \"A:B\", 'it''s :x' from t where c = :Y", {"Y"}},
      {"select a from t where b := 1 or c = :", {}},
      {"select 'unterminated :1", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(c.sql), c.names) << c.sql;
  }
}

TEST(BindText, SubstitutesLiteralsInPlace) {
  std::string sql = "SELECT x FROM t WHERE name = :1 AND id = :2 ORDER BY 1";
  // Values go to place holders by index, not by name.
  std::string text = Substitute(sql, FindPlaceholders(sql), {QuoteLiteral("O'HARA"), "42"});
  EXPECT_EQ(text, "SELECT x FROM t WHERE name = 'O''HARA' AND id = 42 ORDER BY 1");
}

TEST(BindText, OutputVariablesOfABlockStayInTheText) {
  const std::string sql = "begin  :exec_str := pkg.f(:owner); :Y:=g; end;";
  const std::vector<Placeholder> found = FindPlaceholders(sql);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_TRUE(found[0].output);
  EXPECT_FALSE(found[1].output);
  EXPECT_TRUE(found[2].output);
  // An output place holder still takes its slot in the values, so the list needs three entries
  // although both "NULL" texts are dropped.
  EXPECT_EQ(Substitute(sql, found, {"NULL", "'GRAFTER'", "NULL"}),
            "begin  :exec_str := pkg.f('GRAFTER'); :Y:=g; end;");
}

TEST(BindText, QuotedLiteralsCannotEndEarly) {
  EXPECT_EQ(QuoteLiteral(""), "''");
  EXPECT_EQ(QuoteLiteral("x' or '1'='1"), "'x'' or ''1''=''1'");
  // The literal holds no place holder of its own.
  std::string sql = "select a from t where b = " + QuoteLiteral("a :1 b'");
  EXPECT_TRUE(FindPlaceholders(sql).empty());
}

}  // namespace
}  // namespace tvx::client
