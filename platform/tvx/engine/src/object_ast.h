// The statements of sequences, profiles, stored code (procedures, functions, packages and
// package bodies) and triggers: their syntax trees and their parser. Stored code and trigger
// bodies are kept as the source text the user sent; the engine does not run them.
#ifndef TVX_ENGINE_OBJECT_AST_H
#define TVX_ENGINE_OBJECT_AST_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast.h"

namespace tvx::engine {
namespace ast {

// CREATE / ALTER / DROP SEQUENCE. Numbers are integer texts with an optional "-".
struct SequenceStmt : Stmt {
  explicit SequenceStmt(StmtKind k) : Stmt(k) {}
  ObjectName name;
  std::optional<std::string> increment, start, maxvalue, minvalue, cache;
  bool nomaxvalue = false, nominvalue = false, nocache = false;
  std::optional<bool> cycle, order;
};

// CREATE / ALTER / DROP PROFILE; each limit is its resource and "UNLIMITED", "DEFAULT" or
// a count (PRIVATE_SGA in bytes, K and M already applied).
struct ProfileStmt : Stmt {
  explicit ProfileStmt(StmtKind k) : Stmt(k) {}
  Name name;
  std::vector<std::pair<Name, std::string>> limits;
  bool cascade = false;  // DROP PROFILE ... CASCADE
};

// CREATE [OR REPLACE] PROCEDURE / FUNCTION / PACKAGE [BODY]; ALTER ... COMPILE [TIMESTAMP
// 'text']; DROP ....
struct StoredCodeStmt : Stmt {
  explicit StoredCodeStmt(StmtKind k) : Stmt(k) {}
  bool or_replace = false;
  std::string type;  // PROCEDURE FUNCTION PACKAGE "PACKAGE BODY"
  ObjectName name;
  std::string source;  // from the type word to the end, as sent
  std::optional<std::string> timestamp;
};

// CREATE [OR REPLACE] TRIGGER name {BEFORE|AFTER} event [OR event ...] ON table
// [REFERENCING ...] [FOR EACH ROW] [WHEN (condition)] block; DROP TRIGGER name.
struct TriggerStmt : Stmt {
  explicit TriggerStmt(StmtKind k) : Stmt(k) {}
  bool or_replace = false;
  ObjectName name;
  std::string timing;       // BEFORE AFTER
  std::string events;       // "INSERT OR UPDATE"
  ObjectName table;
  std::string referencing;  // "REFERENCING NEW AS N", as sent; empty when none
  bool each_row = false;
  std::string definition;   // from the name to the end of the header, as sent, with "\n"
  std::string when;         // the condition inside WHEN ( ), as sent; empty when none
  std::string action;       // the block, as sent
};

}  // namespace ast

// The resources a profile limits, in the dictionary's order, and the limit that stands for
// UNLIMITED (0 stands for DEFAULT).
extern const std::array<const char*, 9> kProfileResources;
constexpr int64_t kUnlimited = 2147483647;

// The statement of one of these families, or null when `sql` is none of them. Throws
// EngineError with a syntax code and the offset at fault as Parse does.
ast::StmtPtr ParseObjectStatement(std::string_view sql);

}  // namespace tvx::engine

#endif
