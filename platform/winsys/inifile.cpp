// Parsing and rewriting of ini text, and the whole-file read and atomic write behind it.
#include "inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ascii.h"
#include "winsys/ascii.h"

namespace winsys::detail {

namespace {

// Blanks are trimmed before the quotes are looked at, so blanks inside the quotes survive. The
// size test keeps a lone quote character as it is, since it would otherwise count as both the
// opening and the closing one.
std::string strip_quotes(std::string_view value) {
  value = trim(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string errno_text(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

IniText IniText::parse(std::string_view bytes) {
  IniText ini;
  bool first = true;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view raw = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    bool crlf = !raw.empty() && raw.back() == '\r';
    if (crlf) raw.remove_suffix(1);
    // The first line settles the line end for the whole text; a single line without an end leaves
    // the LF default. Because text() ends each line this way, a file of mixed ends comes out
    // uniform once it is rewritten.
    if (first && end != std::string_view::npos) ini.eol_ = crlf ? "\r\n" : "\n";
    first = false;

    Line line{std::string(raw), Kind::kOther, {}};
    std::string_view body = trim(raw);
    // Headers are tested before "=", so "[a=b]" is a section and not an entry.
    if (!body.empty() && body.front() == '[') {
      size_t close = body.find(']');
      line.kind = Kind::kSection;
      // For "[ab] x" close is 3, so two characters from index 1 give "ab". Without a "]" the rest
      // of the line is the name.
      line.name = std::string(trim(body.substr(1, close == std::string_view::npos
                                                     ? std::string_view::npos
                                                     : close - 1)));
    } else if (size_t eq = raw.find('='); eq != std::string_view::npos) {
      line.kind = Kind::kEntry;
      line.name = std::string(trim(raw.substr(0, eq)));
    }
    ini.lines_.push_back(std::move(line));
  }
  return ini;
}

size_t IniText::find_section(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::kSection && ascii_iequals(lines_[i].name, trim(section))) return i;
  }
  return lines_.size();
}

std::optional<std::string> IniText::get(std::string_view section, std::string_view key) const {
  key = trim(key);
  // When no section matches, find_section gives lines_.size(), so the loop starts beyond the end
  // and the key counts as absent.
  for (size_t i = find_section(section) + 1; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::kSection) break;
    if (line.kind == Kind::kEntry && ascii_iequals(line.name, key)) {
      // The cut is at the first "=", as in parse, so "a=b=c" yields "b=c".
      return strip_quotes(std::string_view(line.raw).substr(line.raw.find('=') + 1));
    }
  }
  return std::nullopt;
}

bool IniText::set(std::string_view section, std::string_view key,
                  std::optional<std::string_view> value) {
  section = trim(section);
  key = trim(key);
  std::string entry = value ? std::string(key) + "=" + std::string(*value) : std::string();
  size_t head = find_section(section);
  if (head == lines_.size()) {
    if (!value) return false;
    lines_.push_back({"[" + std::string(section) + "]", Kind::kSection, std::string(section)});
    lines_.push_back({entry, Kind::kEntry, std::string(key)});
    return true;
  }
  // New keys go right after this line, ahead of the blank lines that separate sections. With
  // "[a]", "x=1", "" and "[b]" it ends as 1, and the key is inserted at index 2.
  size_t last_content = head;  // the section's last line that is not blank
  for (size_t i = head + 1; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (line.kind == Kind::kSection) break;
    if (line.kind == Kind::kEntry && ascii_iequals(line.name, key)) {
      if (!value) {
        // Erasing invalidates `line` and shifts the indexes behind it, so the loop must not go on;
        // the return below sees to that.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        // The whole line is rewritten, including any spacing around "=". The result is true even
        // when the value is the same as before, so a caller that wants to know compares text().
        line.raw = entry;
        line.name = std::string(key);
      }
      return true;
    }
    if (!trim(line.raw).empty()) last_content = i;
  }
  if (!value) return false;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last_content + 1),
                {entry, Kind::kEntry, std::string(key)});
  return true;
}

std::vector<std::string> IniText::sections() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (line.kind != Kind::kSection) continue;
    bool seen = false;
    for (const std::string& name : names) seen = seen || ascii_iequals(name, line.name);
    if (!seen) names.push_back(line.name);
  }
  return names;
}

std::string IniText::text() const {
  std::string out;
  // The last line gets an end too, even if the parsed text had none there.
  for (const Line& line : lines_) out += line.raw + eol_;
  return out;
}

std::optional<std::string> read_file(const std::string& path, bool* ok, std::string* error) {
  // Set before opening, so a missing file returns empty with *ok still true, which callers tell
  // apart from a failed read.
  if (ok) *ok = true;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    if (ok) *ok = false;
    if (error) *error = errno_text("cannot read " + path);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[8192];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (ok) *ok = false;
      // The message is built before close, which may change errno.
      if (error) *error = errno_text("cannot read " + path);
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

}  // namespace winsys::detail
