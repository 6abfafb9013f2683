// Triggers: CREATE [OR REPLACE] TRIGGER and DROP TRIGGER. A trigger is kept as its header,
// WHEN condition and block as sent, with what the header says (timing, events, table); the
// engine does not fire it. It goes with its table (catalog::RemoveObject).
#include "catalog.h"
#include "errors.h"
#include "object_ast.h"
#include "session_context.h"

namespace tvx::engine {
namespace {

using namespace ast;

// The dictionary keeps a trigger's header and condition in 2000 bytes each.
constexpr size_t kMaxTriggerText = 2000;

void CreateTrigger(const StampingContext& ctx, const TriggerStmt& s) {
  const std::string owner = OwnerOf(ctx, s.name);
  const std::string& name = s.name.object().text;
  auto table = catalog::FindObject(ctx.db, OwnerOf(ctx, s.table), s.table.object().text);
  if (!table || table->type != "TABLE") Fail(kNoSuchTable, {}, s.table.pos);
  if (owner == ctx.user && table->owner == owner) {
    RequireCreate(ctx, owner, "TRIGGER");
  } else if (!ctx.rights.Has("CREATE ANY TRIGGER")) {
    Fail(kInsufficientPrivileges);
  }
  RequireOwner(ctx, owner);
  if (s.definition.size() > kMaxTriggerText) Fail(kTextTooLong, "trigger header");
  if (s.when.size() > kMaxTriggerText) Fail(kTextTooLong, "WHEN condition");
  int64_t id = 0;
  if (auto o = catalog::FindObject(ctx.db, owner, name, kTriggerSpace)) {
    if (!s.or_replace) Fail(kNameInUse);
    id = o->id;
    ctx.StampChanged(*o);
  } else {
    id = catalog::AddObject(ctx.db, owner, name, "TRIGGER", "");
  }
  SqlStmt row = ctx.db.Prepare(
      "INSERT OR REPLACE INTO tvx_triggers(obj_id, table_obj_id, timing, events, each_row, "
      "referencing, definition, when_clause, action, status) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, "
      "?8, ?9, 'ENABLED')");
  row.Bind(1, id).Bind(2, table->id).Bind(3, s.timing).Bind(4, s.events);
  row.Bind(5, static_cast<int64_t>(s.each_row));
  if (s.referencing.empty()) {
    row.BindNull(6);
  } else {
    row.Bind(6, s.referencing);
  }
  row.Bind(7, s.definition);
  if (s.when.empty()) {
    row.BindNull(8);
  } else {
    row.Bind(8, s.when);
  }
  row.Bind(9, s.action);
  row.Run();
}

void DropTrigger(const StampingContext& ctx, const TriggerStmt& s) {
  auto o = catalog::FindObject(ctx.db, OwnerOf(ctx, s.name), s.name.object().text,
                               kTriggerSpace);
  if (!o) Fail(kNoSuchTrigger, s.name.object().text, s.name.pos);
  if (o->owner != ctx.user && !ctx.rights.Has("DROP ANY TRIGGER")) Fail(kInsufficientPrivileges);
  catalog::RemoveObject(ctx.db, o->id);
}

}  // namespace

void ExecTrigger(const StampingContext& ctx, const Stmt& stmt) {
  const auto& s = static_cast<const TriggerStmt&>(stmt);
  if (stmt.kind == StmtKind::kCreateTrigger) return CreateTrigger(ctx, s);
  DropTrigger(ctx, s);
}

}  // namespace tvx::engine
