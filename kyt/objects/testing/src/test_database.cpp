// The tests' throw-away database and environment; see test_database.h.
#include "test_database.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "tvx_engine.h"
#include "winsys/env.h"

namespace kyt_test {

TestDatabase::TestDatabase() {
  char base[] = "/tmp/kyt_objects_XXXXXX";
  // mkdtemp fills in the six X's in place, so base must be a writable array and holds the real
  // path only after the call.
  if (mkdtemp(base) == nullptr) throw std::runtime_error("no temporary directory");
  m_base = base;
  m_database = m_base + "/db";
  std::filesystem::create_directory(EmptyDirectory());
  tvx::engine::CreateOptions options;
  options.sys_password = "change_on_install7";
  options.system_password = kSystemPassword;
  options.os_user = tvx::engine::CurrentOsUser();
  options.hash_cost = tvx::engine::PasswordHashCost::kMinimum;
  tvx::engine::CreateDatabase(m_database, options);
  auto session = tvx::engine::LogOn(m_database, "SYSTEM", kSystemPassword);
  tvx::engine::RunScript(*session,
                         "CREATE USER bob IDENTIFIED BY bobpw;\n"
                         "GRANT CONNECT TO bob;\n");
}

TestDatabase::~TestDatabase() { std::filesystem::remove_all(m_base); }

ScopedEnvironment::~ScopedEnvironment() {
  // Values go back in the reverse of the order in which they were saved.
  for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
    if (it->second) {
      winsys::env_set(it->first, *it->second);
    } else {
      winsys::env_unset(it->first);
    }
  }
}

void ScopedEnvironment::Save(const std::string& name) {
  // The first save of a name wins: after Set("A", "1") and Set("A", "2") the entry still holds the
  // value from before both, or no value if A was unset.
  for (const auto& saved : m_saved) {
    if (saved.first == name) return;
  }
  m_saved.emplace_back(name, winsys::env_get(name));
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value) {
  Save(name);
  // Save has already run, so the value before is put back even when this assertion fails and
  // returns.
  ASSERT_TRUE(winsys::env_set(name, value)) << name;
}

void ScopedEnvironment::Unset(const std::string& name) {
  Save(name);
  winsys::env_unset(name);
}

}  // namespace kyt_test
