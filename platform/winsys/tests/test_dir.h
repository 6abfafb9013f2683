// A fresh temporary directory per test, removed afterwards, and file helpers for the tests.
#ifndef WINSYS_TEST_DIR_H
#define WINSYS_TEST_DIR_H

#include <string>

namespace winsys_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string read_all(const std::string& path);
void write_all(const std::string& path, const std::string& bytes);

}  // namespace winsys_test

#endif
