// Writer of version-2 .MSB message files, with which tests make fixtures for the readers
// (the build compiles the libraries' message text files with TOLMIC's tolmsgc).
//
// A message text file holds one message per line: number, attribute and the text in double
// quotes, separated by commas («7, 0, "table %s.%s has no columns"»); a backslash before a
// double quote, n or t gives that quote, a newline or a tab. Lines that are empty or begin
// with "#" or "/" are comments. Numbers rise strictly; texts hold at most 121 bytes.
#ifndef PELIN_MSBWRITER_H
#define PELIN_MSBWRITER_H

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelin {

struct MsbMessage {
  uint16_t number;
  uint16_t attribute;
  std::string text;  // at most 121 bytes
};

// The names coded into the header.
struct MsbNames {
  std::string charset;   // must be codable: letters, digits, "$", "_", at most 49
  std::string product;   // left zero when not codable
  std::string facility;
  std::string language;  // the language code, e.g. "US"
};

// A fault in the input, with the line it was found on (0 when not from a text file).
class MsbError : public std::runtime_error {
 public:
  MsbError(const std::string& what, int line) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Parses a message text file. Throws MsbError for a line out of syntax, a number above
// 65535 or not above the one before, a text over 121 bytes, or a file without messages.
std::vector<MsbMessage> msb_parse(std::istream& in);

// The bytes of the file for `messages` (ascending numbers). Throws MsbError when the
// numbers do not rise, a text is too long, the set is empty or too large, or the
// character-set name cannot be coded.
std::vector<unsigned char> msb_build(const MsbNames& names,
                                     const std::vector<MsbMessage>& messages);

// Writes `bytes` to `path` through a temporary file renamed into place. Throws
// std::runtime_error on failure (the old file, if any, is left as it was).
void msb_write_file(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace pelin

#endif
