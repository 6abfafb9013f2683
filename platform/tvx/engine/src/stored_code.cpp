// Stored procedures, functions, packages and package bodies: CREATE [OR REPLACE], ALTER ...
// COMPILE [TIMESTAMP] and DROP. The engine keeps their source as sent, in lines, with a
// status and the time of their last compilation; it does not run them.
#include <algorithm>

#include "catalog.h"
#include "errors.h"
#include "object_ast.h"
#include "session_context.h"

namespace tvx::engine {
namespace {

using namespace ast;

// A source row holds at most this many bytes, as the dictionary's: a longer line goes on in
// the next row, and the rows joined give the source back whole.
constexpr size_t kMaxSourceRow = 2000;

int TypeNumber(const std::string& type) {
  if (type == "PROCEDURE") return 7;
  if (type == "FUNCTION") return 8;
  if (type == "PACKAGE") return 9;
  return 11;  // PACKAGE BODY
}

void WriteSource(Db& db, int64_t id, const std::string& source) {
  db.Prepare("DELETE FROM tvx_source WHERE obj_id = ?1").Bind(1, id).Run();
  SqlStmt row = db.Prepare("INSERT INTO tvx_source(obj_id, line, text) VALUES(?1, ?2, ?3)");
  int64_t line = 0;
  for (size_t at = 0; at < source.size();) {
    const size_t line_end = source.find('\n', at);
    const size_t end = std::min(line_end == std::string::npos ? source.size() : line_end + 1,
                                at + kMaxSourceRow);
    sqlite3_reset(row.raw());
    row.Bind(1, id).Bind(2, ++line).Bind(3, std::string_view(source).substr(at, end - at));
    row.Run();
    at = end;
  }
}

// 'YYYY-MM-DD:HH24:MI:SS', as the export writes a compilation time.
bool IsStamp(const std::string& t) {
  if (t.size() != 19) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char expected = i == 4 || i == 7 ? '-' : i == 10 || i == 13 || i == 16 ? ':' : '9';
    if (expected == '9' ? (t[i] < '0' || t[i] > '9') : t[i] != expected) return false;
  }
  return true;
}

void CreateStoredCode(const StampingContext& ctx, const StoredCodeStmt& s) {
  const std::string owner = OwnerOf(ctx, s.name);
  const std::string& name = s.name.object().text;
  RequireCreate(ctx, owner, "PROCEDURE");
  RequireOwner(ctx, owner);
  int64_t id = 0;
  if (auto o = catalog::FindObject(ctx.db, owner, name, NamespaceOf(s.type))) {
    if (!s.or_replace || o->type != s.type) Fail(kNameInUse);
    id = o->id;
    ctx.StampChanged(*o);
  } else {
    id = catalog::AddObject(ctx.db, owner, name, s.type, "");
  }
  ctx.db
      .Prepare(
          "INSERT OR REPLACE INTO tvx_stored_code(obj_id, type_no, status, stamp) VALUES(?1, ?2, "
          "'VALID', replace(tvx_sysdate(), ' ', ':'))")
      .Bind(1, id)
      .Bind(2, static_cast<int64_t>(TypeNumber(s.type)))
      .Run();
  WriteSource(ctx.db, id, s.source);
}

ObjectInfo FindCode(const StampingContext& ctx, const StoredCodeStmt& s) {
  auto o = catalog::FindObject(ctx.db, OwnerOf(ctx, s.name), s.name.object().text,
                               NamespaceOf(s.type));
  if (!o || o->type != s.type) Fail(kNoSuchObject, s.name.object().text, s.name.pos);
  return *o;
}

void AlterStoredCode(const StampingContext& ctx, const StoredCodeStmt& s) {
  const ObjectInfo o = FindCode(ctx, s);
  if (o.owner != ctx.user && !ctx.rights.Has("ALTER ANY PROCEDURE")) Denied(ctx, o);
  if (s.timestamp && !IsStamp(*s.timestamp)) Fail(kBadDateFormat);
  SqlStmt update = ctx.db.Prepare(
      "UPDATE tvx_stored_code SET status = 'VALID', stamp = coalesce(?2, stamp) WHERE obj_id = ?1");
  update.Bind(1, o.id);
  if (s.timestamp) update.Bind(2, *s.timestamp);
  update.Run();
}

void DropStoredCode(const StampingContext& ctx, const StoredCodeStmt& s) {
  const ObjectInfo o = FindCode(ctx, s);
  if (o.owner != ctx.user && !ctx.rights.Has("DROP ANY PROCEDURE")) Denied(ctx, o);
  // A package goes with its body.
  if (o.type == "PACKAGE")
    if (auto body = catalog::FindObject(ctx.db, o.owner, o.name, kBodySpace))
      catalog::RemoveObject(ctx.db, body->id);
  catalog::RemoveObject(ctx.db, o.id);
}

}  // namespace

void ExecStoredCode(const StampingContext& ctx, const Stmt& stmt) {
  const auto& s = static_cast<const StoredCodeStmt&>(stmt);
  switch (stmt.kind) {
    case StmtKind::kCreateStoredCode:
      return CreateStoredCode(ctx, s);
    case StmtKind::kAlterStoredCode:
      return AlterStoredCode(ctx, s);
    default:
      return DropStoredCode(ctx, s);
  }
}

}  // namespace tvx::engine
