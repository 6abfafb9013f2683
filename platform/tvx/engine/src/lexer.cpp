// Lexer of Tarvex7 SQL (see lexer.h).
#include "lexer.h"

#include <cctype>

#include "errors.h"
#include "winsys/ascii.h"

namespace tvx::engine {
namespace {

// Walks the statement once from left to right and appends one token per turn of the main loop.
// Each turn drops blanks and comments, picks the kind of token by its first byte, then copies or
// rebuilds its text and records where it began and ended. A byte that starts no token or a quote
// left open leaves through Fail with the token's start offset, so the caller gets no partial list.
// A finished list ends with one kEnd token placed at the length of the text.
bool IsIdentStart(unsigned char c) { return std::isalpha(c) != 0; }
bool IsIdentPart(unsigned char c) {
  return std::isalnum(c) != 0 || c == '_' || c == '$' || c == '#';
}

}  // namespace

std::vector<Token> Lex(std::string_view sql) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = sql.size();
  while (true) {
    while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (i + 1 < n && sql[i] == '-' && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
      // Starts over, since more blanks or another comment may follow this one.
      continue;
    }
    if (i + 1 < n && sql[i] == '/' && sql[i + 1] == '*') {
      size_t close = sql.find("*/", i + 2);
      // A comment that is not closed runs to the end of the text and raises no error.
      i = close == std::string_view::npos ? n : close + 2;
      continue;
    }
    Token t;
    t.pos = static_cast<int>(i);
    if (i >= n) {
      t.kind = Tok::kEnd;
      t.end = t.pos;
      out.push_back(t);
      return out;
    }
    unsigned char c = static_cast<unsigned char>(sql[i]);
    if (IsIdentStart(c)) {
      size_t j = i;
      while (j < n && IsIdentPart(static_cast<unsigned char>(sql[j]))) ++j;
      t.kind = Tok::kIdent;
      for (size_t k = i; k < j; ++k)
        t.text += winsys::ascii_upper(sql[k]);
      i = j;
    } else if (c == '"') {
      size_t j = i + 1;
      while (true) {
        if (j >= n) Fail(kInvalidCharacter, {}, t.pos);
        if (sql[j] == '"') {
          // Two quotes in a row stand for one quote inside the name, so "a""b" gives a"b and the
          // scan goes on.
          if (j + 1 < n && sql[j + 1] == '"') {
            t.text += '"';
            j += 2;
            continue;
          }
          break;
        }
        t.text += sql[j++];
      }
      if (t.text.empty()) Fail(kZeroLengthIdentifier, {}, t.pos);
      t.kind = Tok::kQuoted;
      i = j + 1;
    } else if (c == '\'') {
      size_t j = i + 1;
      while (true) {
        if (j >= n) Fail(kUnterminatedString, {}, t.pos);
        if (sql[j] == '\'') {
          // Four quotes in a row give a string of one quote. Two give an empty string, which is
          // accepted here although an empty quoted name is not.
          if (j + 1 < n && sql[j + 1] == '\'') {
            t.text += '\'';
            j += 2;
            continue;
          }
          break;
        }
        t.text += sql[j++];
      }
      t.kind = Tok::kString;
      i = j + 1;
    } else if (std::isdigit(c) ||
               (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
      size_t j = i;
      while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      // Digits may be missing on either side of the point: .5, 1. and 1.5 are each one token.
      if (j < n && sql[j] == '.') {
        ++j;
        while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      }
      if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
        // Looks ahead with k and moves j only once a digit is found, so 1E+5 is one number while
        // 1E+x gives 1, E, + and X.
        size_t k = j + 1;
        if (k < n && (sql[k] == '+' || sql[k] == '-')) ++k;
        if (k < n && std::isdigit(static_cast<unsigned char>(sql[k]))) {
          j = k;
          while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
        }
      }
      t.kind = Tok::kNumber;
      t.text = std::string(sql.substr(i, j - i));
      i = j;
    } else {
      static const char* const kTwo[] = {"||", "<>", "!=", "^=", "<=", ">="};
      t.kind = Tok::kSymbol;
      bool two = false;
      // Pairs are tried before single characters, or <= would come out as < and =. The characters
      // |, ! and ^ have no single form and fail on their own.
      if (i + 1 < n) {
        for (const char* s : kTwo) {
          if (sql[i] == s[0] && sql[i + 1] == s[1]) {
            t.text = s;
            two = true;
            break;
          }
        }
      }
      if (two) {
        i += 2;
      } else if (std::string_view("(),.;@+-*/=<>:").find(static_cast<char>(c)) !=
                 std::string_view::npos) {
        t.text = std::string(1, static_cast<char>(c));
        ++i;
      } else {
        Fail(kInvalidCharacter, {}, t.pos);
      }
    }
    t.end = static_cast<int>(i);
    out.push_back(std::move(t));
  }
}

}  // namespace tvx::engine
