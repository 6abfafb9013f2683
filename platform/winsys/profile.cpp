// Profile functions over IniText; one lock orders the read-modify-write of concurrent writers.
#include "winsys/profile.h"

#include <climits>
#include <mutex>

#include "ascii.h"
#include "inifile.h"
#include "winsys/replace_file.h"

namespace winsys {

namespace {

// Held by ProfileEdits::apply from its read to its replacement, so that two threads cannot both
// start from the same old text and lose one's edits. Reads do not take it.
std::mutex profile_lock;

// NUL counts as a line break here as well.
bool has_line_break(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos ||
         text.find('\0') != std::string_view::npos;
}

// Returns the reason for refusing a write, or nullptr when it is acceptable. The tests for
// emptiness come first because front() below needs a trimmed key with at least one character. A
// key starting with "[" is refused because parse would take its line for a section header.
const char* refusal(std::string_view section, std::string_view key,
                    std::optional<std::string_view> value) {
  if (detail::trim(section).empty()) return "an empty section name";
  if (detail::trim(key).empty()) return "an empty key";
  if (has_line_break(section) || section.find(']') != std::string_view::npos) {
    return "a section name holding \"]\" or a line break";
  }
  if (has_line_break(key) || key.find('=') != std::string_view::npos ||
      detail::trim(key).front() == '[') {
    return "a key holding \"=\" or a line break, or starting with \"[\"";
  }
  if (value && has_line_break(*value)) return "a value holding a line break";
  return nullptr;
}

}  // namespace

std::optional<std::string> profile_get(const std::string& path, std::string_view section,
                                       std::string_view key) {
  std::optional<std::string> bytes = detail::read_file(path);
  if (!bytes) return std::nullopt;
  return detail::IniText::parse(*bytes).get(section, key);
}

// A key that is present with an empty value gives the empty string, not the fallback.
std::string profile_string(const std::string& path, std::string_view section,
                           std::string_view key, std::string_view fallback) {
  std::optional<std::string> value = profile_get(path, section, key);
  return value ? *value : std::string(fallback);
}

int profile_int(const std::string& path, std::string_view section, std::string_view key,
                int fallback) {
  std::optional<std::string> value = profile_get(path, section, key);
  if (!value) return fallback;
  std::string_view text = *value;
  bool negative = !text.empty() && text.front() == '-';
  // Just one sign is dropped: "-12abc" gives -12, while "+-5" stops at the second sign and gives
  // 0.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
    // Clamping at each digit also keeps the next multiplication within long long. "2147483648"
    // gives 2147483647, and with a minus sign the lowest result is -2147483647.
    if (number > INT_MAX) number = INT_MAX;  // a saturated count rather than a wrapped one
  }
  return static_cast<int>(negative ? -number : number);
}

bool profile_write(const std::string& path, std::string_view section, std::string_view key,
                   std::optional<std::string_view> value, std::string* error) {
  ProfileEdits edits;
  // A refused write stops at add, so the file is not even read.
  return edits.add(section, key, value, error) && edits.apply(path, error);
}

bool ProfileEdits::add(std::string_view section, std::string_view key,
                       std::optional<std::string_view> value, std::string* error) {
  if (const char* why = refusal(section, key, value)) {
    if (error) *error = std::string("refused ") + why;
    return false;
  }
  // The edit owns copies, since the caller's views may be gone by the time apply runs.
  edits_.push_back({std::string(section), std::string(key),
                    value ? std::optional<std::string>(*value) : std::nullopt});
  return true;
}

bool ProfileEdits::apply(const std::string& path, std::string* error) const {
  std::lock_guard<std::mutex> hold(profile_lock);
  bool readable = true;
  std::optional<std::string> bytes = detail::read_file(path, &readable, error);
  if (!readable) return false;
  // A missing file is edited as empty text, so the first value set creates its section.
  detail::IniText ini = detail::IniText::parse(bytes.value_or(std::string()));
  bool changed = false;
  for (const Edit& edit : edits_) {
    std::optional<std::string_view> value;
    if (edit.value) value = *edit.value;
    // set stands before "||" so that it runs for each edit; the other way round, the first change
    // would skip the rest. As set also reports true for an equal value, the texts are compared
    // below before anything is replaced.
    changed = ini.set(edit.section, edit.key, value) || changed;
  }
  // A missing file stays missing when only deletions were asked, and a file the edits leave
  // as it was is not replaced.
  if (!changed || (bytes && ini.text() == *bytes)) return true;
  return ReplaceFileContents(path, ini.text(), 0600, error);  // may hold protected passwords
}

}  // namespace winsys
