// Input variables of a statement (":1", ":owner") and their replacement by literals. The
// engine takes statement texts only, so a bound value enters the text as a quoted literal
// (text) or a plain number, never as SQL of its own.
#ifndef TVX_BIND_TEXT_H
#define TVX_BIND_TEXT_H

#include <string>
#include <string_view>
#include <vector>

namespace tvx::client {

// One place holder in a statement text.
struct Placeholder {
  size_t offset = 0;  // of the ':'
  size_t length = 0;  // ':' and the name
  std::string name;   // without the ':', upper-cased
  bool output = false;  // followed by ":=" (a block's output variable): stays in the text
};

// The place holders of `sql` in text order, outside quoted literals and quoted names. A ':'
// followed by '=' (assignment in a block) is none.
std::vector<Placeholder> FindPlaceholders(std::string_view sql);

// `sql` with each place holder but the output variables replaced by the literal of the same
// index.
// REQUIRES: literals.size() == placeholders.size().
std::string Substitute(std::string_view sql, const std::vector<Placeholder>& placeholders,
                       const std::vector<std::string>& literals);

// `text` as a quoted literal: in single quotes, each single quote doubled.
std::string QuoteLiteral(std::string_view text);

}  // namespace tvx::client

#endif
