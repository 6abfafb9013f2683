// The registry file: keys by path in any case, values, and subkeys in file order.
#include "winsys/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_dir.h"
#include "winsys/env_testing.h"

namespace {

// Home0 stands before deep and comes back later as home0, so the subkey list can show file order,
// the first spelling and no duplicate. The key tarvexnot shares the prefix without a separator
// after it, so it must not count as a child.
const char kRegistry[] =
    "[HKEY_LOCAL_MACHINE\\software\\tarvex]\n"
    "MSHELP=/opt/help\n"
    "Spaced=\"  x  \"\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvex\\Home0]\n"
    "MSHELP=/home0/help\n"
    "[HKEY_LOCAL_MACHINE\\software\\tarvex\\deep\\below]\n"
    "X=1\n"
    "[HKEY_LOCAL_MACHINE\\software\\tarvexnot]\n"
    "[HKEY_LOCAL_MACHINE\\software\\tarvex\\home0\\again]\n";

TEST(RegistryTest, AnswersByKeyPathWithoutRegardToCase) {
  winsys_test::TempDir dir;
  winsys_test::write_all(dir.file("reg.ini"), kRegistry);
  winsys::Registry reg = winsys::Registry::load_from(dir.file("reg.ini"));

  EXPECT_TRUE(reg.has_key("hkey_local_machine\\SOFTWARE\\TARVEX"));
  EXPECT_TRUE(reg.has_key("HKEY_LOCAL_MACHINE\\software\\tarvex\\deep"));  // implied by below
  // Part of a component's name does not match: a key answers by whole components.
  EXPECT_FALSE(reg.has_key("HKEY_LOCAL_MACHINE\\software\\tarv"));
  EXPECT_EQ(reg.value("HKEY_LOCAL_MACHINE\\software\\tarvex", "mshelp"), "/opt/help");
  // The quotes go and the blanks inside them stay.
  EXPECT_EQ(reg.value("HKEY_LOCAL_MACHINE\\software\\tarvex", "Spaced"), "  x  ");
  EXPECT_EQ(reg.value("HKEY_LOCAL_MACHINE\\software\\tarvex\\HOME0", "MSHELP"), "/home0/help");
  // X is set two levels further down, and a lookup does not descend into subkeys.
  EXPECT_EQ(reg.value("HKEY_LOCAL_MACHINE\\software\\tarvex", "X"), std::nullopt);
  EXPECT_EQ(reg.subkeys("HKEY_LOCAL_MACHINE\\software\\tarvex"),
            (std::vector<std::string>{"Home0", "deep"}));
  EXPECT_TRUE(reg.subkeys("HKEY_LOCAL_MACHINE\\software\\tarvex\\deep\\below").empty());
}

TEST(RegistryTest, PathIsASettingAndAMissingFileHasNoKeys) {
  winsys_test::TempDir dir;
  winsys::testing::ScopedEnv registry("KYT_REGISTRY", dir.file("mine.ini"));
  EXPECT_EQ(winsys::registry_path(), dir.file("mine.ini"));
  // The file is not written yet. The same call after write_all finds the key, so loading has to
  // read the file anew.
  EXPECT_FALSE(winsys::Registry::load().has_key("HKEY_LOCAL_MACHINE"));

  winsys_test::write_all(dir.file("mine.ini"), kRegistry);
  EXPECT_TRUE(winsys::Registry::load().has_key("HKEY_LOCAL_MACHINE\\software\\tarvex"));
}

}  // namespace
