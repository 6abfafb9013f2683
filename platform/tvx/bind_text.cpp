/*
 * Finds the variables in a statement text and builds a new text with literals in their place.
 * FindPlaceholders records each one by offset and length, and Substitute copies the stretches
 * between them, so it needs the same `sql` and the entries in ascending order. QuoteLiteral shapes
 * a text value so that it can serve as one of those literals.
 */
#include "bind_text.h"

#include <cctype>

#include "winsys/ascii.h"

namespace tvx::client {
namespace {

// The cast matters because std::isalnum is undefined for negative values, which a plain char above
// 127 can have.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

}  // namespace

std::vector<Placeholder> FindPlaceholders(std::string_view sql) {
  std::vector<Placeholder> found;
  size_t i = 0;
  while (i < sql.size()) {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      // Skip to the closing quote; a doubled quote stays inside.
      size_t j = i + 1;
      while (j < sql.size()) {
        if (sql[j] == c) {
          if (j + 1 < sql.size() && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // With no closing quote `j` is already the text's size, so `i` passes the end and the outer
      // loop stops.
      i = j + 1;
      continue;
    }
    if (c == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
      size_t j = i + 1;
      while (j < sql.size() && IsNameChar(sql[j])) ++j;
      Placeholder placeholder;
      placeholder.offset = i;
      placeholder.length = j - i;
      placeholder.name = winsys::ascii_upper(std::string(sql.substr(i + 1, j - i - 1)));
      size_t k = j;
      while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
      // White space may stand before the ":=", so ":x := 1" marks X as an output.
      placeholder.output = k + 1 < sql.size() && sql[k] == ':' && sql[k + 1] == '=';
      found.push_back(placeholder);
      i = j;
      continue;
    }
    ++i;
  }
  return found;
}

std::string Substitute(std::string_view sql, const std::vector<Placeholder>& placeholders,
                       const std::vector<std::string>& literals) {
  std::string text;
  size_t from = 0;
  for (size_t k = 0; k < placeholders.size(); ++k) {
    text.append(sql.substr(from, placeholders[k].offset - from));
    // An output keeps its own text, yet its entry in `literals` still exists and is skipped, which
    // keeps the two lists in step.
    if (placeholders[k].output) {
      text.append(sql.substr(placeholders[k].offset, placeholders[k].length));
    } else {
      text.append(literals[k]);
    }
    from = placeholders[k].offset + placeholders[k].length;
  }
  text.append(sql.substr(from));
  return text;
}

std::string QuoteLiteral(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  quoted += '\'';
  return quoted;
}

}  // namespace tvx::client
