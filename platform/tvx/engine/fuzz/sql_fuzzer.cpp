// Fuzz target over the SQL front end: any text either parses or fails with a Tarvex7
// syntax error whose position lies inside the text; names of select items are derived
// from any text without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "parser.h"
#include "translate.h"
#include "tvx_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string sql(reinterpret_cast<const char*>(data), size);
  try {
    tvx::engine::ast::StmtPtr stmt = tvx::engine::Parse(sql);
    if (stmt->kind == tvx::engine::ast::StmtKind::kSelect) {
      const auto& q = *static_cast<tvx::engine::ast::SelectStmt&>(*stmt).query;
      for (const auto& item : q.items) tvx::engine::ItemName(item.source_text);
    }
  } catch (const tvx::engine::EngineError& e) {
    if (e.position() < -1 || e.position() > static_cast<int>(size)) std::abort();
    if (std::string(e.what()).rfind("TVX-", 0) != 0) std::abort();
  }
  return 0;
}
