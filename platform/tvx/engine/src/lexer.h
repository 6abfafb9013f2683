// Lexer of Tarvex7 SQL: turns a statement text into tokens with their offsets. Unquoted
// identifiers fold to upper case; quoted identifiers keep their case.
#ifndef TVX_ENGINE_LEXER_H
#define TVX_ENGINE_LEXER_H

#include <string>
#include <string_view>
#include <vector>

namespace tvx::engine {

enum class Tok {
  kIdent,   // text folded to upper case
  kQuoted,  // "..." identifier, text as written
  kString,  // '...' literal, quotes undone
  kNumber,  // numeric literal, text as written
  kSymbol,  // one of ( ) , . ; @ + - * / || = <> != ^= < > <= >= :
  kEnd,
};

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;
  int pos = 0;  // offset of the token's first byte in the statement
  int end = 0;  // offset just after its last byte
};

// Splits `sql` into tokens ending with a kEnd token. Throws EngineError (911 invalid
// character, 1756 unterminated string, 1741 empty quoted name) with the offset.
std::vector<Token> Lex(std::string_view sql);

}  // namespace tvx::engine

#endif
