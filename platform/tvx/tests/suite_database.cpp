/*
 * The constructor makes the folder, then the database in it, then runs the statements in the given
 * order in one SYSTEM session; the destructor removes the folder with all its contents.
 */
#include "suite_database.h"

#include <cstdlib>
#include <stdexcept>

#include "tvx_engine.h"

namespace tvx::client::testing {

SuiteDatabase::SuiteDatabase(const std::string& folder_pattern, const std::string& sys_password,
                             const std::string& system_password,
                             const std::vector<std::string>& statements) {
  // mkdtemp writes the final name over the X's, so it needs a copy it can change.
  std::string pattern = folder_pattern;
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  root_ = pattern;
  path_ = (root_ / "db").string();
  try {
    engine::CreateOptions options;
    options.sys_password = sys_password;
    options.system_password = system_password;
    options.hash_cost = engine::PasswordHashCost::kMinimum;
    engine::CreateDatabase(path_, options);
    auto session = engine::LogOn(path_, "SYSTEM", system_password);
    for (const std::string& sql : statements) session->Prepare(sql)->Execute();
    session->Commit();
  } catch (...) {
    // No destructor runs for an object whose constructor throws.
    std::filesystem::remove_all(root_);
    throw;
  }
}

SuiteDatabase::~SuiteDatabase() { std::filesystem::remove_all(root_); }

}  // namespace tvx::client::testing
