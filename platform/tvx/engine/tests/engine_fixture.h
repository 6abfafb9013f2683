// A temporary database for the engine's tests: created with the cheapest password hashes,
// the test process's user as the local administrator, and helpers that run statements and
// return their rows as text.
#ifndef TVX_ENGINE_TESTS_ENGINE_FIXTURE_H
#define TVX_ENGINE_TESTS_ENGINE_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tvx_engine.h"

namespace tvx::engine::testing {

using Rows = std::vector<std::vector<std::string>>;

// A value as text: numbers in their Tarvex7 form, dates as YYYY-MM-DD HH:MM:SS, null "~".
std::string Text(const Value& v);

// Runs `sql` and returns its rows (none for a statement that is not a query).
Rows Sql(Session& s, const std::string& sql);
// The Tarvex7 code `sql` fails with, 0 when it succeeds.
int CodeOf(Session& s, const std::string& sql);

// `actual` equals `expected` row for row; a cell "*" matches anything. With `ordered` off
// both are compared sorted.
::testing::AssertionResult SameRows(Rows expected, Rows actual, bool ordered);

// The bytes of the SQLite file of database `directory` and of its write-ahead log when there
// is one, to look for what must not be stored in the clear; nullopt when the file won't open.
std::optional<std::string> StoredBytes(const std::string& directory);

// A directory removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Logs on to the test database (connect string: its directory).
  std::unique_ptr<Session> Connect(const std::string& user, const std::string& password);
  // Creates another database, `name`, beside the first and returns its directory.
  std::string CreateOther(const std::string& name);

  std::unique_ptr<TempDir> dir_;
  std::string db_;                // directory of the test database
  std::unique_ptr<Session> sys_;  // SYSTEM, a DBA
};

}  // namespace tvx::engine::testing

#endif
