// A database in a fresh temporary folder for one suite of the client library's tests: made
// with the cheapest password hashes and filled by statements run and committed as SYSTEM;
// the folder goes with it.
#ifndef TVX_TESTS_SUITE_DATABASE_H
#define TVX_TESTS_SUITE_DATABASE_H

#include <filesystem>
#include <string>
#include <vector>

namespace tvx::client::testing {

class SuiteDatabase {
 public:
  // `folder_pattern` is a mkdtemp pattern ("/tmp/name_XXXXXX"). Throws when the folder or
  // the database cannot be made or a statement fails.
  SuiteDatabase(const std::string& folder_pattern, const std::string& sys_password,
                const std::string& system_password, const std::vector<std::string>& statements);
  ~SuiteDatabase();
  SuiteDatabase(const SuiteDatabase&) = delete;
  SuiteDatabase& operator=(const SuiteDatabase&) = delete;

  const std::filesystem::path& root() const { return root_; }  // the temporary folder
  const std::string& path() const { return path_; }            // the database inside it

 private:
  std::filesystem::path root_;
  std::string path_;
};

}  // namespace tvx::client::testing

#endif
