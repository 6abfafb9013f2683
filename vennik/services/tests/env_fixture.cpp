/*
 * Points the environment at a fresh temporary directory for one test and notes earlier values in
 * saved_, which TearDown plays back. SetUp must come first, because the file helpers work below
 * the directory it makes.
 */
#include "env_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sslglobal.h"
#include "winsys/env.h"

namespace {
// SetUp saves and clears these before setting two of them, so a variable it sets must be listed
// here to be restored.
const char* const kVariables[] = {"KYT_WINDIR", "KYT_REGISTRY", "TVX_CONFIG", "MSHELP",
                                  "A", "B", "C", "D"};
}

void ServicesFixture::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vennik-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  for (const char* name : kVariables) {
    saved_.emplace_back(name, winsys::env_get(name));
    winsys::env_unset(name);
  }
  winsys::env_set("KYT_WINDIR", dir_);
  winsys::env_set("KYT_REGISTRY", file("registry.ini"));
  saved_platform_ = dwWin32OS;
}

void ServicesFixture::TearDown() {
  dwWin32OS = saved_platform_;
  for (const auto& [name, value] : saved_) {
    if (value) winsys::env_set(name, *value); else winsys::env_unset(name);
  }
  std::filesystem::remove_all(dir_);
}

void ServicesFixture::use_win32s() { dwWin32OS = SSL_WIN32S; }

void ServicesFixture::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ServicesFixture::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ServicesFixture::setvar(const std::string& name, const std::string& value) {
  bool known = false;
  // Only the value from before the test is saved. A second entry for the same name would hold the
  // test's own first value and, restored later, would win.
  for (const auto& saved : saved_) known = known || saved.first == name;
  if (!known) saved_.emplace_back(name, winsys::env_get(name));
  ASSERT_TRUE(winsys::env_set(name, value));
}
