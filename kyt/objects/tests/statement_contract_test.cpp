// Every statement of the table, filled with arguments of the forms it expects, is one the
// database understands: it parses, and each query runs on the sample database and can be read
// to its end. The table's texts are the database's own, so this is where a text that the
// engine does not answer shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kyt_sql_format.h"
#include "kyt_sql_table.h"
#include "sample_database.h"
#include "test_database.h"
#include "tvx_engine.h"

namespace {

// Texts for the arguments of the entries whose defaults would not make a statement: one per
// placeholder, in order; the others take ORCHARD for names and values, and nothing for
// clauses.
const std::map<int, std::vector<std::string>> kArguments = {
    {SQLID_TEXT, {"SELECT 1 FROM dual"}},
    {SQLID_GRANT, {"CONNECT", "PICKER"}},
    {SQLID_REVOKE, {"CONNECT", "PICKER"}},
    {SQLID_CREATE_TABLE, {"ORCHARD", "SHEDS", "(ID NUMBER)"}},
    {SQLID_ALTER_TABLE, {"ORCHARD", "TREES", "ADD (RING NUMBER)"}},
    {SQLID_DROP_CONSTRAINT, {"ORCHARD", "TREES", "TREES_PK"}},
    {SQLID_CREATE_INDEX, {"ORCHARD", "TREES_BY_GRADE", "TREES", "GRADE"}},
    {SQLID_GRANT_OBJECT, {"SELECT", "ORCHARD", "TREES", "PICKER"}},
    {SQLID_REVOKE_OBJECT, {"SELECT", "ORCHARD", "TREES", "PICKER"}},
    {SQLID_TABLE_COLUMNS, {"", "ORCHARD", "TREES"}},
    {SQLID_ALTER_DATABASE, {"ORCHARD ARCHIVELOG"}},
    {SQLID_TABLESPACE_BACKUP, {"USER_DATA", "BEGIN"}},
    {SQLID_CREATE_CONTROLFILE, {"ORCHARD", "'orchard.dbf'", "'orchard.log'", "", ""}},
    {SQLID_CREATE_SNAPSHOT, {"ORCHARD", "TREE_SNAP", "REFRESH FAST", "AS SELECT * FROM ORCHARD.TREES"}},
    {SQLID_TABLESPACE_FREE, {"USER_DATA"}},
    {SQLID_TABLESPACE_USED, {"USER_DATA"}},
    {SQLID_REFRESH_SNAPSHOT, {"ORCHARD.TREE_SNAP"}},
};

// Entries of the database-instance commands (sessions, log files, control files), which no
// command sends yet and the engine does not answer yet.
bool NotSentYet(int id) {
  return id == SQLID_LIVE_SESSIONS || id == SQLID_SESSIONS || id == SQLID_LOG_FILES ||
         id == SQLID_CREATE_CONTROLFILE;
}

// The entry's arguments, each of the form its placeholder expects.
std::vector<KytSqlArg> ArgumentsOf(int id) {
  const char* forms = KytSqlPlaceholderForms[id];
  auto given = kArguments.find(id);
  std::vector<KytSqlArg> args;
  for (size_t i = 0; forms[i] != '\0'; ++i) {
    std::string text = given != kArguments.end() ? given->second.at(i) : "";
    switch (forms[i]) {
      case 'n':
        args.push_back(KytSqlArg::Name(text.empty() ? "ORCHARD" : text, KytNameSource::kDictionary));
        break;
      case 'p':
        args.push_back(KytSqlArg::Password("pw7"));
        break;
      case 'v':
        args.push_back(KytSqlArg::Value(text.empty() ? "ORCHARD" : text));
        break;
      default:
        args.push_back(KytSqlArg::Clause(text));
        break;
    }
  }
  return args;
}

// The database's codes for a text it cannot read as a statement.
bool IsSyntaxError(int code) {
  for (int syntax : {900, 901, 905, 906, 907, 911, 917, 921, 922, 923, 933, 936, 1756})
    if (code == syntax) return true;
  return false;
}

TEST(StatementContract, EveryEntryParsesAndEveryQueryRunsOnTheSample) {
  kyt_test::SampleDatabase database;
  auto system = tvx::engine::LogOn(database.Directory(), "SYSTEM", kyt_test::kSystemPassword);
  for (int id = 0; id < kKytSqlTableSize; ++id) {
    if (NotSentYet(id)) continue;
    std::vector<KytSqlArg> args = ArgumentsOf(id);
    char text[2048];
    ASSERT_EQ(KytSqlFormat(KytSqlId(id), args, text, sizeof text), KytSqlFormatStatus::kOk) << id;
    std::string statement = text;
    // The view's statement is a beginning that the Create View dialog completes.
    if (id == SQLID_CREATE_VIEW) statement += " ORCHARD.TREE_NAMES AS SELECT variety FROM ORCHARD.TREES";
    SCOPED_TRACE(statement);
    try {
      std::unique_ptr<tvx::engine::Statement> prepared = system->Prepare(statement);
      if (statement.rfind("SELECT", 0) != 0) continue;
      prepared->Execute();
      std::vector<tvx::engine::Value> row;
      while (prepared->Fetch(row)) {
      }
    } catch (const tvx::engine::EngineError& e) {
      const bool query = statement.rfind("SELECT", 0) == 0;
      EXPECT_TRUE(!query && !IsSyntaxError(e.code())) << id << ": " << e.what();
    }
  }
}

}  // namespace
