// Log-on rules: named users with their passwords, the operating-system administrator of
// the local database (empty name, "internal"), the local database's location, aliases.
#include <cctype>
#include <cstdlib>

#include "engine_fixture.h"
#include "errors.h"
#include "winsys/env.h"

namespace tvx::engine::testing {
namespace {

class LogOnTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Sql(*sys_, "CREATE USER grafter IDENTIFIED BY blossom");
    Sql(*sys_, "GRANT CONNECT TO grafter");
  }
  void TearDown() override {
    winsys::env_unset("TVX_LOCAL");
    EngineTest::TearDown();
  }
  int CodeOfLogOn(const std::string& connect, const std::string& user,
                  const std::string& password) {
    try {
      LogOn(connect, user, password);
      return 0;
    } catch (const EngineError& e) {
      return e.code();
    }
  }
};

TEST_F(LogOnTest, NamedUsers) {
  struct Case {
    const char* user;
    const char* password;
    int code;
  } cases[] = {
      {"grafter", "blossom", 0},
      {"GRAFTER", "BLOSSOM", 0},  // names and passwords do not depend on letter case
      {"grafter", "lion", kLogonDenied},
      {"nobody", "blossom", kLogonDenied},
      {"grafter", "", kLogonDenied},
      {"\"grafter\"", "blossom", kLogonDenied},  // a quoted name keeps its case: no such user
  };
  for (const Case& c : cases)
    EXPECT_EQ(CodeOfLogOn(db_, c.user, c.password), c.code) << c.user << "/" << c.password;
}

// A password check made ahead of the log-on never changes who gets in: it counts only for the
// same stored verifier and the same password.
TEST_F(LogOnTest, PreparedChecksNeverChangeWhoGetsIn) {
  struct Case {
    const char* prepared_user;
    const char* prepared_password;
    const char* user;
    const char* password;
    int code;
  } cases[] = {
      {"grafter", "blossom", "grafter", "blossom", 0},
      {"grafter", "blossom", "grafter", "lion", kLogonDenied},
      {"grafter", "lion", "grafter", "blossom", 0},
      {"grafter", "lion", "grafter", "lion", kLogonDenied},
      {"grafter", "blossom", "nobody", "blossom", kLogonDenied},
      {"nobody", "blossom", "grafter", "blossom", 0},
      {"", "", "grafter", "blossom", 0},
  };
  for (const Case& c : cases) {
    PrepareLogOn(db_, c.prepared_user, c.prepared_password);
    EXPECT_EQ(CodeOfLogOn(db_, c.user, c.password), c.code)
        << c.prepared_user << "/" << c.prepared_password << " then " << c.user << "/"
        << c.password;
  }
  // Prepared for another database, or before the password changed: checked anew.
  PrepareLogOn(db_ + "-elsewhere", "grafter", "lion");
  EXPECT_EQ(CodeOfLogOn(db_, "grafter", "blossom"), 0);
  PrepareLogOn(db_, "grafter", "blossom");
  Sql(*sys_, "ALTER USER grafter IDENTIFIED BY apple");
  EXPECT_EQ(CodeOfLogOn(db_, "grafter", "blossom"), kLogonDenied);
  EXPECT_EQ(CodeOfLogOn(db_, "grafter", "apple"), 0);
}

TEST_F(LogOnTest, WrongPasswordTextNamesNoPassword) {
  try {
    LogOn(db_, "grafter", "secret-guess");
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "TVX-01017: invalid username/password; logon denied");
  }
}

TEST_F(LogOnTest, MissingLocalDatabaseGives9301) {
  winsys::env_set("TVX_LOCAL", dir_->path() + "/none");
  EXPECT_EQ(CodeOfLogOn("", "grafter", "blossom"), kNoLocalDatabase);
}

TEST_F(LogOnTest, LocalAdministratorLogsOnWithoutNameOrAsInternal) {
  winsys::env_set("TVX_LOCAL", db_);
  auto local = LogOn("", "", "");
  std::string os = CurrentOsUser();
  for (char& c : os) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(local->UserName(), os);
  EXPECT_TRUE(SameRows({{"CONNECT"}, {"RESOURCE"}, {"DBA"}},
                       Sql(*local, "SELECT granted_role FROM user_role_privs"), false));
  EXPECT_EQ(LogOn("", "internal", "")->UserName(), "SYS");
  EXPECT_EQ(CodeOfLogOn("", "", "x"), kLogonDenied);
  // Through its directory the database is no local one: no log-on without a password.
  EXPECT_EQ(CodeOfLogOn(db_, "", ""), kLogonDenied);
  EXPECT_EQ(CodeOfLogOn(db_, "internal", ""), kLogonDenied);
  EXPECT_EQ(LogOn("", "grafter", "blossom")->UserName(), "GRAFTER");
}

TEST_F(LogOnTest, DatabaseOfAnotherOsUserRefusesTheEmptyName) {
  std::string other = dir_->path() + "/other";
  CreateOptions o;
  o.sys_password = "a";
  o.system_password = "b";
  o.os_user = "somebody-else";
  o.hash_cost = PasswordHashCost::kMinimum;
  CreateDatabase(other, o);
  winsys::env_set("TVX_LOCAL", other);
  EXPECT_EQ(CodeOfLogOn("", "", ""), kLogonDenied);
  EXPECT_EQ(CodeOfLogOn("", "internal", ""), kLogonDenied);
}

TEST_F(LogOnTest, AliasesNameDatabases) {
  WriteAliases({{"Farm", db_}, {"gone", dir_->path() + "/gone"}});
  EXPECT_EQ(ReadAliases().size(), 2u);
  EXPECT_EQ(CodeOfLogOn("FARM", "grafter", "blossom"), 0);
  EXPECT_EQ(CodeOfLogOn("farm", "grafter", "blossom"), 0);
  EXPECT_EQ(CodeOfLogOn("Far", "grafter", "blossom"), kUnresolvedConnect);  // no prefix match
  EXPECT_EQ(CodeOfLogOn("gone", "grafter", "blossom"), kUnresolvedConnect);
  EXPECT_EQ(CodeOfLogOn("nowhere", "grafter", "blossom"), kUnresolvedConnect);
}

TEST_F(LogOnTest, CreateRefusesAnExistingDatabaseAndEmptyPasswords) {
  CreateOptions o;
  o.sys_password = "a";
  o.system_password = "b";
  o.hash_cost = PasswordHashCost::kMinimum;
  EXPECT_THROW(CreateDatabase(db_, o), EngineError);
  EXPECT_EQ(CodeOfLogOn(db_, "grafter", "blossom"), 0);  // the first one is untouched
  o.sys_password.clear();
  EXPECT_THROW(CreateDatabase(dir_->path() + "/new", o), EngineError);
}

TEST_F(LogOnTest, VerifiersAreNoClearText) {
  // The catalog holds hashes: no trace of the password in the database file.
  Sql(*sys_, "ALTER USER grafter IDENTIFIED BY \"Unmistakable Secret\"");
  std::optional<std::string> stored = StoredBytes(db_);
  ASSERT_TRUE(stored.has_value());
  const std::string& bytes = *stored;
  EXPECT_EQ(bytes.find("UNMISTAKABLE SECRET"), std::string::npos);
  EXPECT_EQ(bytes.find("Unmistakable Secret"), std::string::npos);
  EXPECT_EQ(CodeOfLogOn(db_, "grafter", "unmistakable secret"), 0);
}

}  // namespace
}  // namespace tvx::engine::testing
