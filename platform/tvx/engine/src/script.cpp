// Running a script of statements (see RunScript in tvx_engine.h): the lexer finds the ";"
// that end statements, so a ";" inside a literal or a block does not split them.
#include "errors.h"
#include "lexer.h"
#include "tvx_engine.h"

namespace tvx::engine {

void RunScript(Session& session, std::string_view script) {
  std::vector<Token> toks = Lex(script);
  size_t start = 0;  // token index of the statement's first token
  while (toks[start].kind != Tok::kEnd) {
    bool block = toks[start].kind == Tok::kIdent && toks[start].text == "BEGIN";
    size_t i = start;
    for (; toks[i].kind != Tok::kEnd; ++i) {
      if (toks[i].kind != Tok::kSymbol || toks[i].text != ";") continue;
      if (!block) break;
      if (i > start && toks[i - 1].kind == Tok::kIdent && toks[i - 1].text == "END") break;
    }
    int from = toks[start].pos;
    int to = toks[i].kind == Tok::kEnd ? toks[i].pos : toks[i].end;
    std::string_view text =
        script.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    if (!block && toks[i].kind != Tok::kEnd) text.remove_suffix(1);  // the ";" ending it
    auto st = session.Prepare(text);
    st->Execute();
    if (st->IsQuery()) {
      std::vector<Value> row;
      while (st->Fetch(row)) {
      }
    }
    if (toks[i].kind == Tok::kEnd) break;
    start = i + 1;
  }
}

}  // namespace tvx::engine
