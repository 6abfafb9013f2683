/*
 * Gives each test a directory of its own under the system's temporary path, and reads and writes
 * whole files as raw bytes.
 */
#include "test_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace winsys_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "winsys-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so path_ is taken only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Errors are swallowed because an exception leaving a destructor ends the program.
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_all(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace winsys_test
