// Parser of Tarvex7 SQL: one statement text to its syntax tree (ast.h). A trailing ";" is
// accepted after a statement; an anonymous block is BEGIN ... END;.
#ifndef TVX_ENGINE_PARSER_H
#define TVX_ENGINE_PARSER_H

#include <string_view>

#include "ast.h"

namespace tvx::engine {

// Throws EngineError with a Tarvex7 syntax code (900, 905, 907, 933, 936 ...) and the
// 0-based offset of the token at fault.
ast::StmtPtr Parse(std::string_view sql);

// Parses a query alone (the text of a view or snapshot kept in the catalog).
std::unique_ptr<ast::Select> ParseQuery(std::string_view sql);

}  // namespace tvx::engine

#endif
