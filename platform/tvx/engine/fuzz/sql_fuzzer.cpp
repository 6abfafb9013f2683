// Fuzz target over the SQL front end: any text either parses or fails with a Tarvex7
// syntax error whose position lies inside the text, and a query that parses is translated
// over the catalog of a sample database (without running it), failing only by EngineError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "parser.h"
#include "sample_schema.h"
#include "translate.h"
#include "tvx_engine.h"

namespace {

using namespace tvx::engine;

// A database with the sample schema, made once per process in a temporary directory that
// goes again at exit.
struct SampleDatabase {
  SampleDatabase() {
    dir = (std::filesystem::temp_directory_path() / "tvx-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    CreateOptions o;
    o.sys_password = "fuzz-sys";
    o.system_password = "fuzz-system";
    o.hash_cost = PasswordHashCost::kMinimum;
    CreateDatabase(dir + "/db", o);
    AddSampleSchema(dir + "/db", "fuzz-system", "fuzz-sample");
    session = LogOn(dir + "/db", "orchard", "fuzz-sample");
  }
  ~SampleDatabase() {
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  std::unique_ptr<Session> session;
};

Session& SampleSession() {
  static SampleDatabase db;
  return *db.session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string sql(reinterpret_cast<const char*>(data), size);
  ast::StmtPtr stmt;
  try {
    stmt = Parse(sql);
  } catch (const EngineError& e) {
    if (e.position() < -1 || e.position() > static_cast<int>(size)) std::abort();
    if (std::string(e.what()).rfind("TVX-", 0) != 0) std::abort();
    return 0;
  }
  if (stmt->kind != ast::StmtKind::kSelect) return 0;
  for (const auto& item : static_cast<ast::SelectStmt&>(*stmt).query->items)
    ItemName(item.source_text);
  try {
    SampleSession().Prepare(sql);
  } catch (const EngineError& e) {
    if (std::string(e.what()).rfind("TVX-", 0) != 0) std::abort();
  }
  return 0;
}
