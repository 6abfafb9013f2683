// Where the Windows directory lies, and the fixed names inside it.
#include "winsys/windir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "winsys/env.h"

namespace winsys {

namespace {

// A relative path counts as unset, since its meaning would change with the current directory. The
// empty test must come before front(), which is undefined on an empty string.
std::optional<std::string> absolute_setting(const char* name) {
  std::optional<std::string> value = env_get(name);
  if (!value || value->empty() || value->front() != '/') return std::nullopt;
  return value;
}

// The size check keeps the root: "/x//" becomes "/x", but "/" stays "/".
std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string home_directory() {
  if (std::optional<std::string> home = absolute_setting("HOME")) return *home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives a return of 0 with found null, so both are checked. pw_dir
  // points into buffer, and the return copies it before buffer is freed.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

// The first absolute setting wins; an empty result means that no home directory was found either.
std::string windows_directory() {
  if (std::optional<std::string> dir = absolute_setting("KYT_WINDIR")) {
    return without_trailing_slashes(*dir);
  }
  if (std::optional<std::string> config = absolute_setting("XDG_CONFIG_HOME")) {
    return without_trailing_slashes(*config) + "/kyt";
  }
  std::string home = home_directory();
  if (home.empty()) return {};
  return without_trailing_slashes(home) + "/.config/kyt";
}

bool make_windows_directory(std::string* error) {
  std::string dir = windows_directory();
  if (dir.empty()) {
    if (error) *error = "the Windows directory is unknown: no home directory is set";
    return false;
  }
  // Each missing level from the top down; an existing level is left as it is.
  for (size_t at = 1; at <= dir.size(); ++at) {
    // Stops at each slash after the first character and at the end: "/a/b" gives "/a" at 2 and
    // "/a/b" at 4. The size test comes first and covers the end.
    if (at != dir.size() && dir[at] != '/') continue;
    std::string level = dir.substr(0, at);
    if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = "cannot create " + level + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat info {};
  // EEXIST above also lets a plain file through, so the final path is checked here. stat follows
  // links, so a link to a directory is accepted.
  if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    if (error) *error = dir + " is not a directory";
    return false;
  }
  return true;
}

std::string windows_ini_path() { return windows_directory() + "/win.ini"; }

std::string configuration_file_path() { return windows_directory() + "/TARVEX.INI"; }

}  // namespace winsys
