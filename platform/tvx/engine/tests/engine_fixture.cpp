// The test database and statement helpers (see engine_fixture.h).
#include "engine_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "winsys/env.h"

namespace tvx::engine::testing {

// Gives each engine test a fresh database in its own temporary directory and turns statement
// results into text that can be compared. SetUp makes the directory, creates the database there
// and logs on as SYSTEM; TearDown closes that session before the directory goes. Statements run
// through Sql, which renders each cell with Text; CodeOf reduces a run to its error code and
// SameRows compares rows.
std::string Text(const Value& v) {
  switch (v.kind) {
    case Value::Kind::kNull:
      return "~";
    case Value::Kind::kDate: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", v.date.year, v.date.month,
                    v.date.day, v.date.hour, v.date.minute, v.date.second);
      return buf;
    }
    default:
      return v.bytes;
  }
}

Rows Sql(Session& s, const std::string& sql) {
  auto st = s.Prepare(sql);
  st->Execute();
  Rows rows;
  // The statement has already run here, so a non-query keeps its effect and yields no rows.
  if (!st->IsQuery()) return rows;
  std::vector<Value> row;
  while (st->Fetch(row)) {
    std::vector<std::string> r;
    for (const Value& v : row) r.push_back(Text(v));
    rows.push_back(std::move(r));
  }
  return rows;
}

// Appends what is left of `f` to `bytes` and closes it.
void AppendAndClose(std::FILE* f, std::string& bytes) {
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
}

std::optional<std::string> StoredBytes(const std::string& directory) {
  std::FILE* f = std::fopen((directory + "/tvx.db").c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::string bytes;
  AppendAndClose(f, bytes);
  // SQLite can hold committed pages in the log until a checkpoint, so the main file alone could
  // miss recent writes.
  if (std::FILE* wal = std::fopen((directory + "/tvx.db-wal").c_str(), "rb"))
    AppendAndClose(wal, bytes);
  return bytes;
}

// Fetches all rows too, so an error raised midway through a query counts. Exceptions other than
// EngineError pass through to the test.
int CodeOf(Session& s, const std::string& sql) {
  try {
    Sql(s, sql);
    return 0;
  } catch (const EngineError& e) {
    return e.code();
  }
}

::testing::AssertionResult SameRows(Rows expected, Rows actual, bool ordered) {
  auto show = [](const Rows& rows) {
    std::string s;
    for (const auto& r : rows) {
      s += "  {";
      for (size_t i = 0; i < r.size(); ++i) s += (i ? ", " : "") + r[i];
      s += "}\n";
    }
    return s;
  };
  if (!ordered) {
    // Sorting compares cells from the left, and "*" sorts before digits and letters. Unordered
    // expectations therefore need known cells first: {"PICKER", "*"} and {"SYS", "0"} pair up by
    // name.
    std::sort(actual.begin(), actual.end());
    // A wildcard row sorts with its known cells; keep the expectation's order otherwise.
    std::sort(expected.begin(), expected.end());
  }
  // The size checks come first because the loops index both sides by the expected counts.
  bool same = expected.size() == actual.size();
  for (size_t i = 0; same && i < expected.size(); ++i) {
    same = expected[i].size() == actual[i].size();
    for (size_t j = 0; same && j < expected[i].size(); ++j)
      same = expected[i][j] == "*" || expected[i][j] == actual[i][j];
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected:\n"
                                       << show(expected) << "actual:\n"
                                       << show(actual);
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tvx-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer, and the path is copied only
  // afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
  dir_ = std::make_unique<TempDir>();
  winsys::env_set("TVX_ALIASES", dir_->path() + "/aliases");
  db_ = dir_->path() + "/main";
  CreateOptions o;
  o.sys_password = "change_on_install";
  o.system_password = "manager";
  o.os_user = CurrentOsUser();
  o.hash_cost = PasswordHashCost::kMinimum;
  CreateDatabase(db_, o);
  sys_ = Connect("system", "manager");
}

void EngineTest::TearDown() {
  // The session must end while its database files still exist.
  sys_.reset();
  dir_.reset();
}

std::unique_ptr<Session> EngineTest::Connect(const std::string& user, const std::string& password) {
  return LogOn(db_, user, password);
}

std::string EngineTest::CreateOther(const std::string& name) {
  std::string d = dir_->path() + "/" + name;
  CreateOptions o;
  o.sys_password = "change_on_install";
  o.system_password = "manager";
  o.hash_cost = PasswordHashCost::kMinimum;
  CreateDatabase(d, o);
  return d;
}

}  // namespace tvx::engine::testing
