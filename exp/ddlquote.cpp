// Quoting of names written into the dump's DDL.
#include "ddlquote.h"

// Both functions copy byte by byte and push the quote character twice, so a"b becomes a""b here;
// neither adds the surrounding quotes.
std::string exu_quote_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  return out;
}

std::string exu_quote_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out;
}
