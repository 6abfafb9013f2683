// Profile (ini) files with the Windows rules: sections in square brackets, lines of a key, "="
// and a value. Sections and keys are found without regard to case; values come back trimmed
// with one pair of enclosing quotes removed. Writes replace the file atomically, so a write
// that fails leaves the old file whole. Safe from any thread.
#ifndef WINSYS_PROFILE_H
#define WINSYS_PROFILE_H

#include <optional>
#include <string>
#include <string_view>

namespace winsys {

// The value of `key` in `section` of the file at `path`; empty optional when the file, the
// section or the key is absent (or the file cannot be read).
std::optional<std::string> profile_get(const std::string& path, std::string_view section,
                                       std::string_view key);

// profile_get, with `fallback` when the key is absent.
std::string profile_string(const std::string& path, std::string_view section,
                           std::string_view key, std::string_view fallback);

// The key's value read as a decimal integer (leading sign and digits; 0 when it has none),
// or `fallback` when the key is absent.
int profile_int(const std::string& path, std::string_view section, std::string_view key,
                int fallback);

// Sets `key` in `section` to `value`, adding the key and the section when missing; with no
// value the key is deleted (no file is created for that). A section, key or value that would
// break the line structure (a line break; "=" in a key; "]" in a section; an empty key or
// section) is refused and nothing changes. False with a message in *error (when given).
bool profile_write(const std::string& path, std::string_view section, std::string_view key,
                   std::optional<std::string_view> value, std::string* error = nullptr);

}  // namespace winsys

#endif
