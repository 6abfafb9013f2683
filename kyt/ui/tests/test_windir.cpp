/*
 * Points KYT_WINDIR at a newly made temporary directory for an object's lifetime, then restores
 * the earlier setting and deletes the directory; two helpers move whole files as raw bytes.
 */
#include "test_windir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "winsys/env.h"

namespace kyt_ui_test {

ScopedWindowsDirectory::ScopedWindowsDirectory(const std::string& suffix)
    : m_before(winsys::env_get("KYT_WINDIR")) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kyt_ui_XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_base = pattern;
  m_dir = suffix.empty() ? m_base : m_base + "/" + suffix;
  std::filesystem::create_directories(m_dir);
  winsys::env_set("KYT_WINDIR", m_dir);
}

ScopedWindowsDirectory::~ScopedWindowsDirectory() {
  if (m_before) {
    winsys::env_set("KYT_WINDIR", *m_before);
  } else {
    winsys::env_unset("KYT_WINDIR");
  }
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_base, ignored);
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace kyt_ui_test
