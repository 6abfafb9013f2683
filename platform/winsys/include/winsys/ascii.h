// Case by ASCII rules, whatever the locale: names, keywords and passwords fold and compare
// with these, never with the C library's toupper, which follows the locale (a Turkish one
// leaves "i" as it is).
#ifndef WINSYS_ASCII_CASE_H
#define WINSYS_ASCII_CASE_H

#include <string>
#include <string_view>

namespace winsys {

constexpr char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// `s` with its ASCII letters in upper (lower) case; other bytes stay as they are.
inline std::string ascii_upper(std::string s) {
  for (char& c : s) c = ascii_upper(c);
  return s;
}

inline std::string ascii_lower(std::string s) {
  for (char& c : s) c = ascii_lower(c);
  return s;
}

// True when a and b are equal apart from the case of ASCII letters.
constexpr bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace winsys

#endif
