// A fixture that gives each test its own Windows directory and registry file, clears the
// variables the tests use, and restores the platform identifier and the settings afterwards.
#ifndef VENNIK_SERVICES_ENV_FIXTURE_H
#define VENNIK_SERVICES_ENV_FIXTURE_H

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the test in the Win32s branch.
  void use_win32s();
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  void setvar(const std::string& name, const std::string& value);

 private:
  std::string dir_;
  int saved_platform_ = 0;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

#endif
