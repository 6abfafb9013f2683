// The tests' database with the sample schema; see sample_database.h.
#include "sample_database.h"

#include "sample_schema.h"
#include "tvx_engine.h"

namespace kyt_test {

// The base constructor has finished by now, so Directory() names a complete database where SYSTEM
// can log on.
SampleDatabase::SampleDatabase() {
  tvx::engine::AddSampleSchema(Directory(), kSystemPassword, kSamplePassword);
}

void SampleDatabase::RunAsSystem(const std::string& script) const {
  auto session = tvx::engine::LogOn(Directory(), "SYSTEM", kSystemPassword);
  tvx::engine::RunScript(*session, script);
}

// A query without rows gives the empty string. A null first column is written as NULL, so one null
// row still differs from no rows.
std::string SampleDatabase::Query(const std::string& query) const {
  auto session = tvx::engine::LogOn(Directory(), "SYSTEM", kSystemPassword);
  std::unique_ptr<tvx::engine::Statement> statement = session->Prepare(query);
  statement->Execute();
  std::string rows;
  std::vector<tvx::engine::Value> row;
  while (statement->Fetch(row)) {
    if (!rows.empty()) rows += ",";
    rows += row.empty() || row[0].is_null() ? "NULL" : row[0].bytes;
  }
  return rows;
}

}  // namespace kyt_test
