// A Windows directory of the test's own: a fresh temporary folder that $KYT_WINDIR names for
// the fixture's lifetime, so kyt.ini and the password key are the test's; and file helpers.
#ifndef KYT_UI_TEST_WINDIR_H
#define KYT_UI_TEST_WINDIR_H

#include <optional>
#include <string>

namespace kyt_ui_test {

class ScopedWindowsDirectory {
 public:
  // `suffix` is added to the folder's name (to make a long one, for instance).
  explicit ScopedWindowsDirectory(const std::string& suffix = "");
  ~ScopedWindowsDirectory();
  ScopedWindowsDirectory(const ScopedWindowsDirectory&) = delete;
  ScopedWindowsDirectory& operator=(const ScopedWindowsDirectory&) = delete;

  const std::string& Path() const { return m_dir; }
  std::string IniPath() const { return m_dir + "/kyt.ini"; }

 private:
  std::string m_base;  // the temporary folder removed at the end
  std::string m_dir;
  std::optional<std::string> m_before;
};

// The whole file, or empty optional when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace kyt_ui_test

#endif
