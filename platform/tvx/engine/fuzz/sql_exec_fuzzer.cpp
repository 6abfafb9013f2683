// Fuzz target that executes: each input is a script of statements, one a line, that ORCHARD
// runs in order on a fresh copy of a scratch database holding the sample schema. Every
// statement either runs (a query's rows are read) or fails with a Tarvex7 error; anything
// else thrown, and any crash, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "sample_schema.h"
#include "tvx_engine.h"

namespace {

namespace fs = std::filesystem;
using namespace tvx::engine;

constexpr const char* kSamplePassword = "fuzz-sample";
constexpr size_t kMaxRowsRead = 1000;

// The sample database, made once per process, and the scratch copy each input runs on.
struct ScratchDatabase {
  ScratchDatabase() {
    dir = (fs::temp_directory_path() / "tvx-exec-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    CreateOptions o;
    o.sys_password = "fuzz-sys";
    o.system_password = "fuzz-system";
    o.hash_cost = PasswordHashCost::kMinimum;
    CreateDatabase(original(), o);
    AddSampleSchema(original(), "fuzz-system", kSamplePassword);
  }
  ~ScratchDatabase() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string original() const { return dir + "/sample"; }
  std::string scratch() const { return dir + "/scratch"; }
  // A fresh copy of the sample database (whose sessions are all closed, so it is whole in
  // its files).
  void Reset() const {
    std::error_code ec;
    fs::remove_all(scratch(), ec);
    fs::copy(original(), scratch(), fs::copy_options::recursive, ec);
    if (ec) std::abort();
  }
  std::string dir;
};

const ScratchDatabase& Scratch() {
  static ScratchDatabase db;
  return db;
}

void RunStatement(Session& session, std::string_view sql) {
  try {
    auto statement = session.Prepare(sql);
    statement->Execute();
    if (!statement->IsQuery()) return;
    std::vector<Value> row;
    for (size_t n = 0; n < kMaxRowsRead && statement->Fetch(row); ++n) {
    }
  } catch (const EngineError& e) {
    if (std::string_view(e.what()).substr(0, 4) != "TVX-") std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ScratchDatabase& db = Scratch();
  db.Reset();
  std::unique_ptr<Session> session = LogOn(db.scratch(), "orchard", kSamplePassword);
  std::string_view script(reinterpret_cast<const char*>(data), size);
  while (!script.empty()) {
    size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    if (!line.empty()) RunStatement(*session, line);
    if (end == std::string_view::npos) break;
    script.remove_prefix(end + 1);
  }
  return 0;
}
