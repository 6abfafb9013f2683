// A throw-away database for the tests of one suite, made by the real engine in a temporary
// directory, with a user of the CONNECT role only ("bob"), and the environment variables the
// tests change saved and put back.
#ifndef KYT_OBJECTS_TEST_DATABASE_H
#define KYT_OBJECTS_TEST_DATABASE_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kyt_test {

inline constexpr const char* kSystemPassword = "manager7";
inline constexpr const char* kBobPassword = "bobpw";
// The password of the sample schema's users (ORCHARD, PICKER) and of its protected role.
inline constexpr const char* kSamplePassword = "orchard7";

// A test database that also holds the sample schema (tests using it link tvx_sample).
class SampleDatabase;

class TestDatabase {
 public:
  // Creates the database (SYSTEM with kSystemPassword; the running user may log on as
  // "internal" when it is the local database) in a fresh directory.
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // The database directory, which serves as its connect string.
  const std::string& Directory() const { return m_database; }
  // A directory beside it that holds no database.
  std::string EmptyDirectory() const { return m_base + "/empty"; }

 private:
  std::string m_base;
  std::string m_database;
};

// Sets or removes environment variables for one test and puts the values before back.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  void Set(const std::string& name, const std::string& value);
  void Unset(const std::string& name);

 private:
  void Save(const std::string& name);
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace kyt_test

#endif
