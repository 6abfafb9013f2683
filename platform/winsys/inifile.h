// The text of a file of ini form held in memory: sections in square brackets, lines of a key,
// "=" and a value. Lines that are neither are kept as they are, so that a rewrite changes
// only the lines it means to. Shared by the profile functions and the registry file.
#ifndef WINSYS_INIFILE_H
#define WINSYS_INIFILE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winsys::detail {

class IniText {
 public:
  // Splits `bytes` into lines; LF and CR LF both end a line.
  static IniText parse(std::string_view bytes);

  // The value of the first `key` in the first section named `section`, both matched without
  // regard to case; trimmed, and one pair of enclosing double or single quotes removed.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;

  // Replaces the value of `key` (adding the key, and the section, when missing) or, with no
  // value, removes the key. Returns false when nothing changed.
  bool set(std::string_view section, std::string_view key, std::optional<std::string_view> value);

  // The section names in file order, each once (the first spelling).
  std::vector<std::string> sections() const;

  // The whole text, each line ended as the file's first line was (LF when it had none).
  std::string text() const;

 private:
  enum class Kind { kOther, kSection, kEntry };
  struct Line {
    std::string raw;   // the line without its end
    Kind kind;
    std::string name;  // section name or key, trimmed
  };
  // Index of the first section header named `section`, or lines_.size().
  size_t find_section(std::string_view section) const;

  std::vector<Line> lines_;
  std::string eol_ = "\n";
};

// Reads the whole file at `path`. Empty optional when it does not exist; false in *ok (when
// given) for any other failure, so a writer never replaces a file it could not read.
std::optional<std::string> read_file(const std::string& path, bool* ok = nullptr,
                                     std::string* error = nullptr);

}  // namespace winsys::detail

#endif
