// Profile (ini) files with the Windows rules: sections in square brackets, lines of a key, "="
// and a value. Sections and keys are found without regard to case; values come back trimmed
// with one pair of enclosing quotes removed. Writes replace the file atomically, so a write
// that fails leaves the old file whole. Safe from any thread.
#ifndef WINSYS_PROFILE_H
#define WINSYS_PROFILE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Writes to one file made together, by profile_write's rules: the file is read once and
// replaced at most once (not at all when nothing changes), and a failure leaves it whole.
class ProfileEdits {
 public:
  // Adds a write; false with a message in *error, and nothing added, when profile_write would
  // refuse it. A later write of the same key wins.
  bool add(std::string_view section, std::string_view key, std::optional<std::string_view> value,
           std::string* error = nullptr);
  // Makes every write added; false with a message in *error when the file could not be read
  // or written.
  bool apply(const std::string& path, std::string* error = nullptr) const;

 private:
  struct Edit {
    std::string section;
    std::string key;
    std::optional<std::string> value;
  };
  std::vector<Edit> edits_;
};

}  // namespace winsys

#endif
