// INSERT, UPDATE and DELETE on user tables. Values enter through the translation, with the
// column defaults for columns left out; after the change the table's enabled NOT NULL, CHECK
// and foreign-key constraints are tested on the rows it wrote, unique keys by their indexes
// (ON DELETE CASCADE removes the rows that referred to deleted ones), and a violation undoes
// the statement. A disabled constraint is not tested.
#include <algorithm>

#include "catalog.h"
#include "errors.h"
#include "parser.h"
#include "resolve.h"
#include "session_context.h"

namespace tvx::engine {
namespace {

using namespace ast;

// `by_column`: the privilege granted on some of the table's columns is enough here; the
// caller checks each column the statement changes.
ObjectInfo TargetTable(const StampingContext& ctx, const ObjectName& name, const char* privilege,
                       bool by_column = false) {
  Target t = ResolveTable(ctx.db, ctx.user, name);
  if (t.kind != Target::Kind::kObject || t.object.type != "TABLE") Fail(kNoSuchTable, {}, name.pos);
  const ObjectInfo& o = t.object;
  bool granted = by_column ? ctx.rights.HasOnAnyColumn(o.id, o.owner, privilege)
                           : ctx.rights.HasOn(o.id, o.owner, privilege);
  if (!granted && !ctx.rights.Has(std::string(privilege) + " ANY TABLE")) Denied(ctx, o, name.pos);
  return o;
}

// A value for a column, the one conversion INSERT and UPDATE store through: text given to a
// DATE or NUMBER column is converted as Tarvex7 does, a number is rounded to the column's
// scale, CHAR text is blank-padded to its length, and a value too large for the column is
// refused.
std::string Converted(const std::string& sql, const TypeInfo& from, const ColumnInfo& to) {
  int t = TypeCodeOf(to.data_type);
  if (t == kDate && from.type != kDate) return "tvx_to_date(" + sql + ")";
  if (t == kNumber) {
    std::string v = from.type == kNumber ? sql : "tvx_to_number(" + sql + ")";
    if (to.precision > 0)
      v = "tvx_fit_number(" + v + ", " + std::to_string(to.precision) + ", " +
          std::to_string(std::max(to.scale, 0)) + ")";
    return v;
  }
  if (t == kChar) return "tvx_fit_char(" + sql + ", " + std::to_string(to.length) + ")";
  if (t == kVarchar2 || t == kRaw)
    return "tvx_fit_text(" + sql + ", " + std::to_string(to.length) + ")";
  return sql;
}

// The rows a statement gave new values: their rowids, kept in a temporary table so that
// the checks after it read those rows through the table's rowid and never scan the table.
constexpr const char* kChangedRows = "SELECT id FROM temp.tvx_changed";

// Runs `sql` (an INSERT or UPDATE ending in "RETURNING rowid") and keeps the rowids of the
// rows it wrote; returns their number.
uint64_t RunKeepingChanged(const StampingContext& ctx, const std::string& sql) {
  ctx.db.Exec("CREATE TEMP TABLE IF NOT EXISTS tvx_changed(id INTEGER PRIMARY KEY)");
  ctx.db.Exec("DELETE FROM temp.tvx_changed");
  std::vector<int64_t> ids;
  {
    SqlStmt change = ctx.db.Prepare(sql);
    while (change.Step()) ids.push_back(change.Int(0));
  }
  SqlStmt keep = ctx.db.Prepare("INSERT OR IGNORE INTO temp.tvx_changed(id) VALUES(?1)");
  for (int64_t id : ids) {
    sqlite3_reset(keep.raw());
    keep.Bind(1, id).Run();
  }
  return ids.size();
}

// After rows of `o` got new values (the changed rows): its NOT NULL and CHECK constraints
// hold for each of them.
void CheckConstraints(const StampingContext& ctx, const ObjectInfo& o,
                      const std::vector<ColumnInfo>& cols) {
  SqlStmt s = ctx.db.Prepare(
      "SELECT name, search_condition FROM tvx_constraints WHERE obj_id = ?1 AND type = 'C' AND "
      "status = 'ENABLED'");
  s.Bind(1, o.id);
  std::vector<std::pair<std::string, std::string>> checks;
  while (s.Step()) checks.emplace_back(s.Text(0), s.Text(1));
  for (const ColumnInfo& c : cols)
    if (!c.nullable) checks.emplace_back("", NotNullText(c.name));
  Translator tr = ctx.MakeTranslator(o.owner);
  for (const auto& [name, cond] : checks) {
    auto q = ParseQuery("SELECT 1 FROM DUAL WHERE " + cond);
    TypeInfo ti;
    std::string where = tr.Expression(*q->where, TableRelation(cols), "T", &ti);
    SqlStmt count =
        ctx.db.Prepare(tr.Prefix() + "SELECT count(*) FROM " + SqlIdent(PhysicalName(o.id)) +
                       " AS " + SqlIdent("T") + " WHERE " + SqlIdent("T") + ".rowid IN (" +
                       kChangedRows + ") AND NOT (" + where + ")");
    count.Step();
    if (count.Int(0) == 0) continue;
    if (name.empty() || cond.find(" IS NOT NULL") != std::string::npos) {
      std::string col = cond.substr(1, cond.find('"', 1) - 1);
      Fail(kCannotInsertNull, "\"" + o.owner + "\".\"" + o.name + "\".\"" + col + "\"");
    }
    Fail(kCheckFailed, o.owner + "." + name);
  }
}

// A foreign key: the child table's columns that must find a row of the parent's key.
struct ForeignKey {
  std::string owner, name;
  int64_t child = 0, parent = 0;
  std::vector<std::string> child_columns, parent_columns;
  bool cascade = false;
};

std::vector<std::string> KeyColumns(const StampingContext& ctx, const std::string& owner,
                                    const std::string& name) {
  SqlStmt s = ctx.db.Prepare(
      "SELECT column_name FROM tvx_cons_columns WHERE owner = ?1 AND constraint_name = ?2 "
      "ORDER BY position");
  s.Bind(1, owner).Bind(2, name);
  std::vector<std::string> out;
  while (s.Step()) out.push_back(s.Text(0));
  return out;
}

// The foreign keys of table `id` (`as_child`) or those that refer to its keys.
std::vector<ForeignKey> ForeignKeys(const StampingContext& ctx, int64_t id, bool as_child) {
  SqlStmt s = ctx.db.Prepare(
      std::string("SELECT f.owner, f.name, f.obj_id, k.obj_id, k.owner, k.name, f.delete_rule "
                  "FROM tvx_constraints f JOIN tvx_constraints k ON k.owner = f.r_owner AND "
                  "k.name = f.r_constraint_name WHERE f.type = 'R' AND f.status = 'ENABLED' AND ") +
      (as_child ? "f.obj_id = ?1" : "k.obj_id = ?1"));
  s.Bind(1, id);
  std::vector<ForeignKey> out;
  std::vector<std::pair<std::string, std::string>> keys;
  while (s.Step()) {
    ForeignKey fk;
    fk.owner = s.Text(0);
    fk.name = s.Text(1);
    fk.child = s.Int(2);
    fk.parent = s.Int(3);
    fk.cascade = s.Text(6) == "CASCADE";
    keys.emplace_back(s.Text(4), s.Text(5));
    out.push_back(std::move(fk));
  }
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].child_columns = KeyColumns(ctx, out[i].owner, out[i].name);
    out[i].parent_columns = KeyColumns(ctx, keys[i].first, keys[i].second);
  }
  return out;
}

// Rows of the child (known as "C") whose key finds no parent row.
std::string OrphanCondition(const ForeignKey& fk) {
  std::string cond, match;
  for (size_t i = 0; i < fk.child_columns.size() && i < fk.parent_columns.size(); ++i) {
    std::string c = SqlIdent("C") + "." + ColumnIdent(fk.child_columns[i]);
    cond += c + " IS NOT NULL AND ";
    match +=
        (i ? " AND " : "") + SqlIdent("P") + "." + ColumnIdent(fk.parent_columns[i]) + " = " + c;
  }
  return cond + "NOT EXISTS (SELECT 1 FROM " + SqlIdent(PhysicalName(fk.parent)) + " AS " +
         SqlIdent("P") + " WHERE " + match + ")";
}

// Rows of the child without a parent; with `changed_only` only among the changed rows.
int64_t CountOrphans(const StampingContext& ctx, const ForeignKey& fk, bool changed_only = false) {
  SqlStmt s = ctx.db.Prepare(
      "SELECT count(*) FROM " + SqlIdent(PhysicalName(fk.child)) + " AS " + SqlIdent("C") +
      " WHERE " +
      (changed_only ? SqlIdent("C") + ".rowid IN (" + kChangedRows + ") AND " : std::string()) +
      OrphanCondition(fk));
  s.Step();
  return s.Int(0);
}

// After rows of table `id` got new values (the changed rows): each of its foreign keys
// finds its parent, looked up through the parent's key index.
void CheckParents(const StampingContext& ctx, int64_t id) {
  for (const ForeignKey& fk : ForeignKeys(ctx, id, true))
    if (CountOrphans(ctx, fk, true) > 0) Fail(kParentMissing, fk.owner + "." + fk.name);
}

// True when `sets` assigns a column of a key that a foreign key refers to.
bool ChangesReferencedKey(const StampingContext& ctx, int64_t id, const UpdateStmt& s) {
  for (const ForeignKey& fk : ForeignKeys(ctx, id, false))
    for (const auto& set : s.sets)
      if (std::find(fk.parent_columns.begin(), fk.parent_columns.end(), set.first.text) !=
          fk.parent_columns.end())
        return true;
  return false;
}

// After rows of table `id` went or changed: rows that referred to them go too under ON
// DELETE CASCADE, otherwise their presence refuses the statement.
void CheckChildren(const StampingContext& ctx, int64_t id, int depth = 0) {
  if (depth > 32) Fail(kChildFound);
  for (const ForeignKey& fk : ForeignKeys(ctx, id, false)) {
    if (!fk.cascade) {
      if (CountOrphans(ctx, fk) > 0) Fail(kChildFound, fk.owner + "." + fk.name);
      continue;
    }
    ctx.db.Exec("DELETE FROM " + SqlIdent(PhysicalName(fk.child)) + " AS " + SqlIdent("C") +
                " WHERE " + OrphanCondition(fk));
    if (sqlite3_changes(ctx.db.raw()) > 0) {
      catalog::MarkChanged(ctx.db, fk.child);
      CheckChildren(ctx, fk.child, depth + 1);
    }
  }
}

uint64_t Insert(const StampingContext& ctx, const InsertStmt& s) {
  ObjectInfo o = TargetTable(ctx, s.table, "INSERT");
  ctx.StampChanged(o);
  std::vector<ColumnInfo> cols = catalog::Columns(ctx.db, o.id);
  std::vector<const ColumnInfo*> targets;
  if (s.columns.empty()) {
    for (const ColumnInfo& c : cols) targets.push_back(&c);
  } else {
    for (const Name& n : s.columns) {
      const ColumnInfo* c = &ColumnNamed(cols, n);
      if (std::find(targets.begin(), targets.end(), c) != targets.end())
        Fail(kDuplicateColumn, {}, n.pos);
      targets.push_back(c);
    }
  }
  Translator tr = ctx.MakeTranslator(ctx.user);
  std::string names, select;
  uint64_t n = 0;
  if (s.query) {
    Translated q = tr.Query(*s.query);
    if (q.columns.size() != targets.size())
      Fail(q.columns.size() > targets.size() ? kTooManyValues : kNotEnoughValues);
    // The query's rows pass through the same conversion as listed values, by position.
    std::string source_columns;
    for (size_t i = 0; i < targets.size(); ++i) {
      std::string source = SqlIdent("c" + std::to_string(i + 1));
      source_columns += (i ? ", " : "") + source;
      names += (i ? ", " : "") + ColumnIdent(targets[i]->name);
      select += (i ? ", " : "") + Converted(source, q.columns[i].type, *targets[i]);
    }
    n = RunKeepingChanged(ctx, "WITH " + SqlIdent("tvx_source") + "(" + source_columns + ") AS (" +
                                   q.sql + ") INSERT INTO " + SqlIdent(PhysicalName(o.id)) + " (" +
                                   names + ") SELECT " + select + " FROM " +
                                   SqlIdent("tvx_source") + " RETURNING rowid");
  } else {
    if (s.values.size() != targets.size())
      Fail(s.values.size() > targets.size() ? kTooManyValues : kNotEnoughValues);
    for (size_t i = 0; i < targets.size(); ++i) {
      TypeInfo t;
      std::string v = tr.Constant(*s.values[i], &t);
      names += (names.empty() ? "" : ", ") + ColumnIdent(targets[i]->name);
      select += (select.empty() ? "" : ", ") + Converted(v, t, *targets[i]);
    }
    for (const ColumnInfo& c : cols) {
      if (c.default_text.empty() || std::find(targets.begin(), targets.end(), &c) != targets.end())
        continue;
      auto q = ParseQuery("SELECT " + c.default_text + " FROM DUAL");
      TypeInfo t;
      std::string v = tr.Constant(*q->items[0].expr, &t);
      names += ", " + ColumnIdent(c.name);
      select += ", " + Converted(v, t, c);
    }
    n = RunKeepingChanged(ctx, tr.Prefix() + "INSERT INTO " + SqlIdent(PhysicalName(o.id)) + " (" +
                                   names + ") SELECT " + select + " RETURNING rowid");
  }
  if (n == 0) return 0;
  CheckConstraints(ctx, o, cols);
  CheckParents(ctx, o.id);
  return n;
}

uint64_t Update(const StampingContext& ctx, const UpdateStmt& s) {
  ObjectInfo o = TargetTable(ctx, s.table, "UPDATE", true);
  const bool any_table = ctx.rights.Has("UPDATE ANY TABLE");
  ctx.StampChanged(o);
  std::vector<ColumnInfo> cols = catalog::Columns(ctx.db, o.id);
  Relation rel = TableRelation(cols);
  std::string alias = s.alias.text.empty() ? s.table.object().text : s.alias.text;
  Translator tr = ctx.MakeTranslator(ctx.user);
  std::string sets;
  for (const auto& set : s.sets) {
    const Name& col = set.first;
    const Expr& expr = *set.second;
    const ColumnInfo& target = ColumnNamed(cols, col);
    if (!any_table && !ctx.rights.HasOnColumn(o.id, o.owner, "UPDATE", col.text))
      Fail(kInsufficientPrivileges, {}, col.pos);
    TypeInfo t;
    std::string v = tr.Expression(expr, rel, alias, &t);
    sets += (sets.empty() ? "" : ", ") + ColumnIdent(col.text) + " = " + Converted(v, t, target);
  }
  std::string where;
  if (s.where) {
    TypeInfo t;
    where = " WHERE " + tr.Expression(*s.where, rel, alias, &t);
  }
  uint64_t n =
      RunKeepingChanged(ctx, tr.Prefix() + "UPDATE " + SqlIdent(PhysicalName(o.id)) + " AS " +
                                 SqlIdent(alias) + " SET " + sets + where + " RETURNING rowid");
  if (n == 0) return 0;
  CheckConstraints(ctx, o, cols);
  CheckParents(ctx, o.id);
  // Rows that refer to this table can lose their parent only when a key they use changes.
  if (ChangesReferencedKey(ctx, o.id, s)) CheckChildren(ctx, o.id);
  return n;
}

uint64_t Delete(const StampingContext& ctx, const DeleteStmt& s) {
  ObjectInfo o = TargetTable(ctx, s.table, "DELETE");
  ctx.StampChanged(o);
  std::vector<ColumnInfo> cols = catalog::Columns(ctx.db, o.id);
  std::string alias = s.alias.text.empty() ? s.table.object().text : s.alias.text;
  Translator tr = ctx.MakeTranslator(ctx.user);
  std::string where;
  if (s.where) {
    TypeInfo t;
    where = " WHERE " + tr.Expression(*s.where, TableRelation(cols), alias, &t);
  }
  ctx.db.Exec(tr.Prefix() + "DELETE FROM " + SqlIdent(PhysicalName(o.id)) + " AS " +
              SqlIdent(alias) + where);
  uint64_t n = static_cast<uint64_t>(sqlite3_changes(ctx.db.raw()));
  CheckChildren(ctx, o.id);
  return n;
}

}  // namespace

uint64_t ExecDml(const StampingContext& ctx, const Stmt& stmt) {
  switch (stmt.kind) {
    case StmtKind::kInsert:
      return Insert(ctx, static_cast<const InsertStmt&>(stmt));
    case StmtKind::kUpdate:
      return Update(ctx, static_cast<const UpdateStmt&>(stmt));
    case StmtKind::kDelete:
      return Delete(ctx, static_cast<const DeleteStmt&>(stmt));
    default:
      Fail(kInvalidStatement);
  }
}

}  // namespace tvx::engine
