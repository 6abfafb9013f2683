// Environment access under one process-wide lock. Windows keeps one variable per name in any
// case; the C library keeps names case-sensitive, so lookups fall back to a case-blind scan
// and a setting first removes the other spellings.
#include "winsys/env.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "winsys/ascii.h"

extern char** environ;

namespace winsys {

namespace {

// One lock for the whole process: winsys is a shared library, so the program and libvennik
// use this same definition.
std::mutex winsys_env_lock;

bool valid_name(std::string_view name) {
  return !name.empty() && name.find('=') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Names of the variables that match `name` in any case; the caller holds the lock.
std::vector<std::string> spellings_locked(std::string_view name) {
  std::vector<std::string> found;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    size_t eq = text.find('=');
    if (eq == std::string_view::npos) continue;
    if (ascii_iequals(text.substr(0, eq), name)) found.emplace_back(text.substr(0, eq));
  }
  return found;
}

}  // namespace

std::optional<std::string> env_get(std::string_view name) {
  if (!valid_name(name)) return std::nullopt;
  std::string key(name);
  std::lock_guard<std::mutex> hold(winsys_env_lock);
  if (const char* exact = std::getenv(key.c_str())) return std::string(exact);
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    size_t eq = text.find('=');
    if (eq != std::string_view::npos && ascii_iequals(text.substr(0, eq), name)) {
      return std::string(text.substr(eq + 1));
    }
  }
  return std::nullopt;
}

bool env_set(std::string_view name, std::string_view value) {
  if (!valid_name(name) || value.find('\0') != std::string_view::npos) return false;
  std::string key(name);
  std::string text(value);
  std::lock_guard<std::mutex> hold(winsys_env_lock);
  for (const std::string& other : spellings_locked(name)) {
    if (other != key) unsetenv(other.c_str());
  }
  return setenv(key.c_str(), text.c_str(), 1) == 0;
}

bool env_unset(std::string_view name) {
  if (!valid_name(name)) return false;
  std::lock_guard<std::mutex> hold(winsys_env_lock);
  for (const std::string& other : spellings_locked(name)) unsetenv(other.c_str());
  return true;
}

std::vector<std::string> env_snapshot() {
  std::lock_guard<std::mutex> hold(winsys_env_lock);
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

}  // namespace winsys
