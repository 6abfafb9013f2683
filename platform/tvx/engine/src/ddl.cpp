// Tables, views, indexes, clusters, synonyms and comments: CREATE, ALTER and DROP on the
// catalog and on the SQLite tables that hold the rows. Each statement runs in one catalog
// transaction. A clustered table keeps its rows in its own SQLite table like any other: the
// cluster is its key columns, size and hash keys in the catalog, for the dictionary to show.
#include <algorithm>
#include <optional>
#include <set>

#include "catalog.h"
#include "errors.h"
#include "resolve.h"
#include "session_context.h"

namespace tvx::engine {

using namespace ast;

// Fails when `owner` has no user row. The CREATE routines call it after their rights check, so a
// user without rights on another schema gets the privilege error whether or not that schema
// exists.
void RequireOwner(const StatementContext& ctx, const std::string& owner) {
  if (!catalog::UserExists(ctx.db, owner)) Fail(kNoSuchUser, owner);
}

// CREATE <what> in `owner`'s schema needs "CREATE <what>" there, "CREATE ANY <what>" elsewhere.
void RequireCreate(const StatementContext& ctx, const std::string& owner, const std::string& what) {
  // In one's own schema either right will do, so a user holding only CREATE ANY TABLE can still
  // create a table there. In another schema, plain CREATE TABLE counts for nothing.
  bool ok = owner == ctx.user
                ? ctx.rights.Has("CREATE " + what) || ctx.rights.Has("CREATE ANY " + what)
                : ctx.rights.Has("CREATE ANY " + what);
  if (!ok) Fail(kInsufficientPrivileges);
}

// Names are unique per owner and name space, not per owner alone. Tables, clusters and synonyms
// are checked in kTableSpace and indexes in kIndexSpace, so an index may bear the name of a table.
// Call it before AddObject.
void RequireFree(const StatementContext& ctx, const std::string& owner, const std::string& name,
                 int ns) {
  if (catalog::FindObject(ctx.db, owner, name, ns)) Fail(kNameInUse);
}

namespace {

// Builds the catalog form of a declared column and checks its type limits. Nullability is not
// settled here: UpdateNullable derives it once the constraints are recorded. Precision and scale
// are -1 for every type but NUMBER.
ColumnInfo FromDef(const ColumnDef& d) {
  ColumnInfo c;
  c.name = d.name.text;
  c.data_type = d.type.name;
  c.precision = d.type.name == "NUMBER" ? d.type.precision : -1;
  // A NUMBER that has a precision but a negative scale is stored with scale 0: precision 5 and
  // scale -1 become 5 and 0. With no precision (a negative value) the scale is kept as it came.
  c.scale =
      d.type.name == "NUMBER" ? (d.type.precision >= 0 && d.type.scale < 0 ? 0 : d.type.scale) : -1;
  c.length = DictionaryLength(d.type.name, d.type.length);
  c.default_text = d.default_text;
  // A negative precision means none was given and passes; 0 and 39 both fail, 1 and 38 are the
  // outer values allowed.
  if (d.type.name == "NUMBER" && d.type.precision >= 0 &&
      (d.type.precision < 1 || d.type.precision > 38))
    Fail(kPrecisionRange, {}, d.type.pos);
  if ((d.type.name == "VARCHAR2" || d.type.name == "RAW") &&
      (d.type.length < 1 || d.type.length > 2000))
    Fail(kInvalidLength, {}, d.type.pos);
  if (d.type.name == "CHAR" && (d.type.length < 1 || d.type.length > 255))
    Fail(kInvalidLength, {}, d.type.pos);
  return c;
}

// Counterpart of FromDef for columns that come from a query: CREATE TABLE ... AS and views. The
// type is taken from the translated expression, so no range check is made here. A type without a
// case of its own becomes VARCHAR2.
ColumnInfo FromType(const std::string& name, const TypeInfo& t) {
  ColumnInfo c;
  c.name = name;
  switch (t.type) {
    case kNumber:
      c.data_type = "NUMBER";
      // A computed number often has no precision. Then both fields keep the defaults of
      // ColumnInfo, and the scale is ignored too.
      if (t.precision > 0) {
        c.precision = t.precision;
        c.scale = t.scale;
      }
      break;
    case kDate:
      c.data_type = "DATE";
      break;
    case kLong:
      c.data_type = "LONG";
      break;
    case kChar:
      c.data_type = "CHAR";
      break;
    case kRaw:
      c.data_type = "RAW";
      break;
    case kLongRaw:
      c.data_type = "LONG RAW";
      break;
    case kRowid:
      c.data_type = "ROWID";
      break;
    default:
      c.data_type = "VARCHAR2";
  }
  // An expression of unknown or zero size is measured as 1, so that DictionaryLength is not given
  // a zero length.
  c.length = DictionaryLength(c.data_type, t.size > 0 ? t.size : 1);
  // A starting value only. For a table, UpdateNullable overwrites it after the constraints are
  // added; a view has no such step and keeps it.
  c.nullable = true;
  return c;
}

// Checks the whole column list, so ALTER TABLE must pass the old columns together with the new
// ones: a table with a LONG that gains a LONG RAW fails only because both are counted in one pass.
void CheckColumns(const std::vector<ColumnInfo>& cols) {
  std::set<std::string> seen;
  int longs = 0;
  for (const ColumnInfo& c : cols) {
    if (!seen.insert(c.name).second) Fail(kDuplicateColumn);
    if (c.data_type == "LONG" || c.data_type == "LONG RAW") ++longs;
  }
  if (longs > 1) Fail(kOneLong);
}

// Takes the next number from the stored counter and writes it back before the name is used, so two
// unnamed constraints in one statement get different names. An empty counter gives SYS_C00001. The
// five digits are a minimum width: 123456 gives SYS_C123456.
std::string NextConstraintName(const StatementContext& ctx) {
  std::string seq = catalog::Meta(ctx.db, "constraint_seq");
  long n = seq.empty() ? 1 : std::stol(seq) + 1;
  catalog::SetMeta(ctx.db, "constraint_seq", std::to_string(n));
  char buf[32];
  std::snprintf(buf, sizeof buf, "SYS_C%05ld", n);
  return buf;
}

// Counts rows of the SQLite table behind `obj_id`, all of them if `where` is empty. The table is
// aliased T, so conditions passed in must qualify their columns with T, as AddConstraint does.
int64_t CountRows(const StatementContext& ctx, int64_t obj_id, const std::string& where) {
  SqlStmt s = ctx.db.Prepare("SELECT count(*) FROM " + SqlIdent(PhysicalName(obj_id)) + " AS " +
                             SqlIdent("T") + (where.empty() ? "" : " WHERE " + where));
  s.Step();
  return s.Int(0);
}

// Marks as NOT NULL in tvx_columns exactly the columns under an enabled NOT NULL or primary
// key.
void UpdateNullable(const StatementContext& ctx, int64_t obj_id) {
  // Nullability is always recomputed from the constraints rather than adjusted. A column under
  // both a NOT NULL and a primary key therefore stays mandatory when just one of them is dropped.
  std::vector<ColumnInfo> cols = catalog::Columns(ctx.db, obj_id);
  SqlStmt s = ctx.db.Prepare(
      "SELECT c.type, c.search_condition, cc.column_name FROM tvx_constraints c JOIN "
      "tvx_cons_columns cc ON cc.owner = c.owner AND cc.constraint_name = c.name WHERE "
      "c.obj_id = ?1 AND c.status = 'ENABLED'");
  s.Bind(1, obj_id);
  std::set<std::string> mandatory;
  while (s.Step()) {
    std::string col = s.Text(2);
    // NOT NULL has no type of its own: it is a C row whose condition equals NotNullText of its
    // column. Other checks are also of type C and are told apart by that text alone, so
    // AddConstraint must store exactly this form.
    if (s.Text(0) == "P" || (s.Text(0) == "C" && s.Text(1) == NotNullText(col)))
      mandatory.insert(col);
  }
  SqlStmt u =
      ctx.db.Prepare("UPDATE tvx_columns SET nullable = ?1 WHERE obj_id = ?2 AND name = ?3");
  for (const ColumnInfo& c : cols) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the reset
    // has to come before the binds on every round.
    sqlite3_reset(u.raw());
    u.Bind(1, mandatory.count(c.name) ? "N" : "Y").Bind(2, obj_id).Bind(3, c.name).Run();
  }
}

// Drops the SQLite index and its catalog entry. IF EXISTS matters for the index of a cluster,
// which CreateClusterIndex records in the catalog without creating anything in SQLite.
void DropIndexObject(const StatementContext& ctx, int64_t index_id) {
  ctx.db.Exec("DROP INDEX IF EXISTS " + SqlIdent("i" + std::to_string(index_id)));
  catalog::RemoveObject(ctx.db, index_id);
}

// Records an index and builds it in SQLite; used for CREATE INDEX and for the index behind a
// primary or unique key. The SQLite index is named after the object id, so id 42 gives i42 and
// equal index names in two schemas do not clash. Rights, free name and column names must have been
// checked by the caller.
int64_t MakeIndex(const StatementContext& ctx, const std::string& owner, const std::string& name,
                  int64_t table_id, const std::vector<std::string>& cols, bool unique) {
  int64_t id =
      catalog::AddObject(ctx.db, owner, name, "INDEX", catalog::DefaultTablespace(ctx.db, owner));
  ctx.db.Prepare("INSERT INTO tvx_indexes(obj_id, table_obj_id, uniqueness) VALUES(?1, ?2, ?3)")
      .Bind(1, id)
      .Bind(2, table_id)
      .Bind(3, unique ? "UNIQUE" : "NONUNIQUE")
      .Run();
  std::string list;
  int64_t pos = 1;
  for (const std::string& c : cols) {
    ctx.db
        .Prepare(
            "INSERT INTO tvx_ind_columns(index_obj_id, column_name, position) VALUES(?1, ?2, ?3)")
        .Bind(1, id)
        .Bind(2, c)
        .Bind(3, pos++)
        .Run();
    list += (list.empty() ? "" : ", ") + ColumnIdent(c);
  }
  // Building a unique index over rows already present is the test for duplicates. The violation is
  // reported as duplicate keys found, since no row is being inserted by the user; other errors
  // pass through unchanged.
  try {
    ctx.db.Exec(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                SqlIdent("i" + std::to_string(id)) + " ON " + SqlIdent(PhysicalName(table_id)) +
                " (" + list + ")");
  } catch (const EngineError& e) {
    if (e.code() == kUniqueViolated) Fail(kDuplicateKeys);
    throw;
  }
  return id;
}

// The constraint of kind P or U on `table_id` over exactly `cols`, if any.
std::optional<std::string> KeyOver(const StatementContext& ctx, int64_t table_id,
                                   const std::vector<std::string>& cols) {
  // The columns are compared in order: a key on (A, B) is not found for (B, A), nor for (A) alone.
  // Both the match for a foreign key and DROP UNIQUE depend on this.
  SqlStmt s = ctx.db.Prepare(
      "SELECT c.owner, c.name FROM tvx_constraints c WHERE c.obj_id = ?1 AND c.type IN ('P', 'U')");
  s.Bind(1, table_id);
  while (s.Step()) {
    SqlStmt k = ctx.db.Prepare(
        "SELECT column_name FROM tvx_cons_columns WHERE owner = ?1 AND constraint_name = ?2 "
        "ORDER BY position");
    k.Bind(1, s.Text(0)).Bind(2, s.Text(1));
    std::vector<std::string> have;
    while (k.Step()) have.push_back(k.Text(0));
    if (have == cols) return s.Text(1);
  }
  return std::nullopt;
}

// Returns the key columns in key order, or an empty list if the table has no primary key.
// AddConstraint uses the empty list as its test that a new primary key is allowed.
std::vector<std::string> PrimaryKeyColumns(const StatementContext& ctx, int64_t table_id) {
  SqlStmt s = ctx.db.Prepare(
      "SELECT cc.column_name FROM tvx_constraints c JOIN tvx_cons_columns cc ON cc.owner = "
      "c.owner AND cc.constraint_name = c.name WHERE c.obj_id = ?1 AND c.type = 'P' ORDER BY "
      "cc.position");
  s.Bind(1, table_id);
  std::vector<std::string> out;
  while (s.Step()) out.push_back(s.Text(0));
  return out;
}

// Adds one constraint to table `t` (its rows already in place: conditions are checked). A
// disabled one is only recorded: its rows are not checked and a key gets no index.
void AddConstraint(const StatementContext& ctx, const ObjectInfo& t, const Constraint& c,
                   const std::vector<ColumnInfo>& cols) {
  using CK = Constraint::Kind;
  // An explicit NULL asks for no constraint. This comes before a name is generated, so it uses up
  // no SYS_C number. MODIFY gives NULL its own meaning and handles it before calling here.
  if (c.kind == CK::kNull) return;
  std::vector<std::string> names;
  // The names are resolved against `cols`, so the caller must pass a list that already includes
  // any columns added by the same statement.
  for (const Name& n : c.columns) names.push_back(ColumnNamed(cols, n).name);
  std::string name = c.name.text.empty() ? NextConstraintName(ctx) : c.name.text;
  // Constraint names are unique per owner across all tables, since later lookups and removals go
  // by owner and name without the table.
  SqlStmt exists = ctx.db.Prepare("SELECT 1 FROM tvx_constraints WHERE owner = ?1 AND name = ?2");
  exists.Bind(1, t.owner).Bind(2, name);
  if (exists.Step()) Fail(kConstraintNameInUse, {}, c.name.pos);
  std::string type, condition, r_owner, r_name, rule;
  // The rows that break the constraint; none count for a disabled one.
  auto count_rows = [&](const std::string& where) {
    return c.disabled ? 0 : CountRows(ctx, t.id, where);
  };
  switch (c.kind) {
    case CK::kNotNull:
      type = "C";
      condition = NotNullText(names[0]);
      if (count_rows(SqlIdent("T") + "." + ColumnIdent(names[0]) + " IS NULL") > 0)
        Fail(kNullsFound);
      break;
    case CK::kCheck: {
      type = "C";
      // The dictionary keeps the text as written; the translated form is used only to test the
      // rows in place.
      condition = c.check_text;
      Translator tr = ctx.MakeTranslator(t.owner);
      TypeInfo ti;
      std::string cond = tr.Expression(*c.check, TableRelation(cols), "T", &ti);
      // Only rows where the condition is false count. For SAL > 0 and a null SAL the condition is
      // null, NOT of it is null as well, and the row is accepted, as SQL requires of a check.
      if (count_rows("NOT (" + cond + ")") > 0) Fail(kCheckViolated);
      break;
    }
    case CK::kPrimaryKey:
      type = "P";
      if (!PrimaryKeyColumns(ctx, t.id).empty()) Fail(kOnePrimaryKey, {}, c.pos);
      // Each key column is tested by itself, because a unique index in SQLite accepts nulls and
      // would not report them. Duplicates are left to MakeIndex below.
      for (const std::string& n : names)
        if (count_rows(SqlIdent("T") + "." + ColumnIdent(n) + " IS NULL") > 0)
          Fail(kNullsFound);
      break;
    case CK::kUnique:
      // No rows are counted here: duplicates show up when MakeIndex builds the unique index at the
      // end.
      type = "U";
      break;
    case CK::kForeignKey: {
      type = "R";
      std::string ref_owner = c.ref_table.has_owner() ? c.ref_table.parts[0].text : t.owner;
      // The referenced object is looked up directly and must itself be a table. A view or a
      // synonym is refused as no such table, and synonyms are not followed.
      auto ref = catalog::FindObject(ctx.db, ref_owner, c.ref_table.object().text);
      if (!ref || ref->type != "TABLE") Fail(kNoSuchTable, {}, c.ref_table.pos);
      std::vector<std::string> ref_cols;
      for (const Name& n : c.ref_columns) ref_cols.push_back(n.text);
      // REFERENCES without a column list means the primary key. If the table has none the list
      // stays empty, and the statement ends below in either the privilege error or no matching
      // key.
      if (ref_cols.empty()) ref_cols = PrimaryKeyColumns(ctx, ref->id);
      // REFERENCES on the table, or on each column the key refers to.
      bool may = ctx.rights.Has("SELECT ANY TABLE") ||
                 ctx.rights.HasOn(ref->id, ref->owner, "REFERENCES");
      // The test for an empty list is needed because `may` starts as true before the loop: with no
      // columns to check, the right would be granted without any grant. With two columns, both
      // need REFERENCES.
      if (!may && !ref_cols.empty()) {
        may = true;
        for (const std::string& col : ref_cols)
          may = may && ctx.rights.HasOnColumn(ref->id, ref->owner, "REFERENCES", col);
      }
      if (!may) Denied(ctx, *ref);
      auto key = KeyOver(ctx, ref->id, ref_cols);
      // The number of columns must match as well as the key: two columns cannot refer to a key of
      // three. The columns pair up by position in the two lists.
      if (!key || ref_cols.size() != names.size()) Fail(kNoMatchingKey, {}, c.pos);
      r_owner = ref->owner;
      r_name = *key;
      rule = c.on_delete_cascade ? "CASCADE" : "NO ACTION";
      break;
    }
    case CK::kNull:
      return;
  }
  SqlStmt ins = ctx.db.Prepare(
      "INSERT INTO tvx_constraints(owner, name, obj_id, type, search_condition, r_owner, "
      "r_constraint_name, delete_rule, status) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  ins.Bind(1, t.owner).Bind(2, name).Bind(3, t.id).Bind(4, type);
  ins.Bind(9, c.disabled ? "DISABLED" : "ENABLED");
  // Fields that do not apply to the constraint's kind are stored as NULL, not as empty text. A
  // unique key, for example, has a null condition, referenced key and delete rule.
  auto bind_opt = [&](int i, const std::string& v) {
    if (v.empty()) {
      ins.BindNull(i);
    } else {
      ins.Bind(i, v);
    }
  };
  bind_opt(5, condition);
  bind_opt(6, r_owner);
  bind_opt(7, r_name);
  bind_opt(8, rule);
  ins.Run();
  int64_t pos = 1;
  for (const std::string& n : names) {
    SqlStmt cc = ctx.db.Prepare(
        "INSERT INTO tvx_cons_columns(owner, constraint_name, column_name, position) VALUES(?1, "
        "?2, ?3, ?4)");
    cc.Bind(1, t.owner).Bind(2, name).Bind(3, n);
    // Only keys and foreign keys number their columns, from 1. KeyOver and PrimaryKeyColumns
    // rebuild the column order from these numbers.
    if (type == "C") {
      cc.BindNull(4);
    } else {
      cc.Bind(4, pos++);
    }
    cc.Run();
  }
  // Keys are kept by a unique index of the constraint's name, as Tarvex7 does.
  if ((type == "P" || type == "U") && !c.disabled) {
    // The constraint's name may be free while an index already bears it, so the index name space
    // needs its own test. RemoveConstraint and DropIndex later find the index through this shared
    // name.
    if (catalog::FindObject(ctx.db, t.owner, name, kIndexSpace)) Fail(kNameInUse);
    MakeIndex(ctx, t.owner, name, t.id, names, true);
  }
}

// Removes constraint `name` of `owner`; `cascade` also removes the foreign keys on it.
void RemoveConstraint(const StatementContext& ctx, const std::string& owner,
                      const std::string& name, bool cascade) {
  // Finds the foreign keys on this constraint, including those of the same table. Without
  // `cascade` a single one stops the removal before anything is deleted. The list is read to its
  // end first, as the recursion deletes from the table being read.
  SqlStmt refs = ctx.db.Prepare(
      "SELECT owner, name FROM tvx_constraints WHERE r_owner = ?1 AND r_constraint_name = ?2");
  refs.Bind(1, owner).Bind(2, name);
  std::vector<std::pair<std::string, std::string>> fks;
  while (refs.Step()) fks.emplace_back(refs.Text(0), refs.Text(1));
  if (!fks.empty() && !cascade) Fail(kKeyReferenced);
  // Passing false is enough: a foreign key is never itself the target of another, because KeyOver
  // offers only primary and unique keys. The recursion stops after one level.
  for (const auto& fk : fks) RemoveConstraint(ctx, fk.first, fk.second, false);
  // The name alone does not prove that the index belongs to the constraint: a check may share its
  // name with an unrelated index, which must stay. Only for a key is the index dropped. The type
  // has to be read before the constraint row is deleted.
  if (auto index = catalog::FindObject(ctx.db, owner, name, kIndexSpace)) {
    std::string type;
    {
      SqlStmt k = ctx.db.Prepare("SELECT type FROM tvx_constraints WHERE owner = ?1 AND name = ?2");
      k.Bind(1, owner).Bind(2, name);
      if (k.Step()) type = k.Text(0);
    }  // done before the schema changes
    if (type == "P" || type == "U") DropIndexObject(ctx, index->id);
  }
  ctx.db.Prepare("DELETE FROM tvx_cons_columns WHERE owner = ?1 AND constraint_name = ?2")
      .Bind(1, owner)
      .Bind(2, name)
      .Run();
  ctx.db.Prepare("DELETE FROM tvx_constraints WHERE owner = ?1 AND name = ?2")
      .Bind(1, owner)
      .Bind(2, name)
      .Run();
}

// Creates the SQLite table that holds the rows, with nothing but column names and storage types.
// Constraints are not declared there: they are catalog rows, and keys get a separate unique index.
void CreatePhysical(const StatementContext& ctx, int64_t id, const std::vector<ColumnInfo>& cols) {
  std::string sql = "CREATE TABLE " + SqlIdent(PhysicalName(id)) + " (";
  for (size_t i = 0; i < cols.size(); ++i)
    sql += (i ? ", " : "") + ColumnIdent(cols[i].name) + " " + StorageType(cols[i].data_type);
  ctx.db.Exec(sql + ")");
}

// The inline constraints of the columns, then the table's own.
std::vector<const Constraint*> AllConstraints(const std::vector<ColumnDef>& defs,
                                              const std::vector<Constraint>& table) {
  // The pointers lead into the parsed statement, which must outlive the list. The order decides
  // which generated name each unnamed constraint gets: inline ones are numbered first.
  std::vector<const Constraint*> out;
  for (const ColumnDef& d : defs)
    for (const Constraint& c : d.constraints) out.push_back(&c);
  for (const Constraint& c : table) out.push_back(&c);
  return out;
}

// The cluster of CREATE TABLE ... CLUSTER c (a, b): the table's columns named there match
// the cluster's key columns one for one, by type and size (1753 otherwise).
ObjectInfo ClusterKey(const StatementContext& ctx, const CreateTableStmt& s,
                      const std::vector<ColumnInfo>& cols) {
  auto c = catalog::FindObject(ctx.db, OwnerOf(ctx, s.cluster), s.cluster.object().text);
  if (!c || c->type != "CLUSTER") Fail(kNoSuchCluster, {}, s.cluster.pos);
  // A cluster in another schema than the table is reported as if it did not exist. This ties the
  // owner of a clustered table to the owner of its cluster.
  if (c->owner != OwnerOf(ctx, s.name)) Fail(kNoSuchCluster, {}, s.cluster.pos);
  std::vector<ColumnInfo> key = catalog::Columns(ctx.db, c->id);
  if (key.size() != s.cluster_columns.size()) Fail(kClusterColumnsDiffer, {}, s.cluster.pos);
  for (size_t i = 0; i < key.size(); ++i) {
    const ColumnInfo& col = ColumnNamed(cols, s.cluster_columns[i]);
    // Names may differ, since columns are paired by position, but the types must be identical: a
    // NUMBER(5) column does not fit a NUMBER(4) key.
    if (col.data_type != key[i].data_type || col.length != key[i].length ||
        col.precision != key[i].precision || col.scale != key[i].scale)
      Fail(kClusterColumnsDiffer, {}, s.cluster_columns[i].pos);
  }
  return *c;
}

// Checks first, then the catalog entry, the SQLite table, the rows of an AS query, the constraints
// and finally nullability. The id from AddObject names the SQLite table, so the catalog entry has
// to come before it.
void CreateTable(const StatementContext& ctx, const CreateTableStmt& s) {
  std::string owner = OwnerOf(ctx, s.name);
  RequireCreate(ctx, owner, "TABLE");
  RequireOwner(ctx, owner);
  RequireFree(ctx, owner, s.name.object().text, kTableSpace);
  std::vector<ColumnInfo> cols;
  std::string fill_sql;
  // The query is translated for the user who runs the statement, even if the table goes to another
  // schema. A column list may rename the result, so it needs one name for each query column; types
  // then come from the query and not from the list.
  if (s.as_query) {
    Translator tr = ctx.MakeTranslator(ctx.user);
    Translated q = tr.Query(*s.as_query);
    if (!s.columns.empty() && s.columns.size() != q.columns.size()) Fail(kColumnCount);
    for (size_t i = 0; i < q.columns.size(); ++i)
      cols.push_back(FromType(s.columns.empty() ? q.columns[i].name : s.columns[i].name.text,
                              q.columns[i].type));
    fill_sql = q.sql;
  } else {
    for (const ColumnDef& d : s.columns) cols.push_back(FromDef(d));
  }
  CheckColumns(cols);
  std::string tablespace = catalog::DefaultTablespace(ctx.db, owner);
  std::optional<ObjectInfo> cluster;
  // A clustered table takes over the tablespace of its cluster in place of the owner's default.
  if (!s.cluster.parts.empty()) {
    cluster = ClusterKey(ctx, s, cols);
    SqlStmt ts = ctx.db.Prepare("SELECT tablespace FROM tvx_objects WHERE obj_id = ?1");
    ts.Bind(1, cluster->id);
    if (ts.Step()) tablespace = ts.Text(0);
  }
  int64_t id = catalog::AddObject(ctx.db, owner, s.name.object().text, "TABLE", tablespace);
  catalog::SetColumns(ctx.db, id, cols);
  if (cluster) {
    int64_t pos = 1;
    for (const Name& n : s.cluster_columns)
      ctx.db
          .Prepare(
              "INSERT INTO tvx_clu_columns(table_obj_id, cluster_obj_id, position, column_name) "
              "VALUES(?1, ?2, ?3, ?4)")
          .Bind(1, id)
          .Bind(2, cluster->id)
          .Bind(3, pos++)
          .Bind(4, n.text)
          .Run();
  }
  CreatePhysical(ctx, id, cols);
  // The rows go in before the constraints are added, so that the checks in AddConstraint see them.
  // A null in a NOT NULL column or a duplicate key then fails the whole CREATE.
  if (!fill_sql.empty()) ctx.db.Exec("INSERT INTO " + SqlIdent(PhysicalName(id)) + " " + fill_sql);
  ObjectInfo t{id, owner, s.name.object().text, "TABLE"};
  for (const Constraint* c : AllConstraints(s.columns, s.constraints))
    AddConstraint(ctx, t, *c, cols);
  UpdateNullable(ctx, id);
}

// Finds an object of exactly the type asked for. DROP VIEW uses it as well, so naming a table
// there gives the same error as a name that does not exist. It checks no rights; that is left to
// the caller.
ObjectInfo FindTable(const StatementContext& ctx, const ObjectName& name, const char* type) {
  auto o = catalog::FindObject(ctx.db, OwnerOf(ctx, name), name.object().text);
  if (!o || o->type != type) Fail(kNoSuchTable, {}, name.pos);
  return *o;
}

// Removes foreign keys of other tables first, then the table's own constraints, its catalog
// entries and last the SQLite table. Each query is read to its end before anything is dropped,
// because SQLite refuses to drop a table while a SELECT is still pending.
void DropTable(const StatementContext& ctx, const DropStmt& s) {
  ObjectInfo t = FindTable(ctx, s.name, "TABLE");
  if (t.owner != ctx.user && !ctx.rights.Has("DROP ANY TABLE")) Denied(ctx, t);
  SqlStmt keys = ctx.db.Prepare(
      "SELECT owner, name FROM tvx_constraints WHERE obj_id = ?1 AND type IN ('P', 'U')");
  keys.Bind(1, t.id);
  std::vector<std::pair<std::string, std::string>> own_keys;
  while (keys.Step()) own_keys.emplace_back(keys.Text(0), keys.Text(1));
  for (const auto& k : own_keys) {
    SqlStmt refs = ctx.db.Prepare(
        "SELECT owner, name, obj_id FROM tvx_constraints WHERE r_owner = ?1 AND r_constraint_name "
        "= ?2");
    refs.Bind(1, k.first).Bind(2, k.second);
    std::vector<std::pair<std::string, std::string>> foreign;
    // A foreign key from the table to itself, such as a manager column, does not block the drop
    // and needs no CASCADE CONSTRAINTS: it goes with the table's own constraints below.
    while (refs.Step())
      if (refs.Int(2) != t.id) foreign.emplace_back(refs.Text(0), refs.Text(1));
    if (!foreign.empty() && !s.cascade_constraints) Fail(kReferencedKeys);
    for (const auto& fk : foreign) RemoveConstraint(ctx, fk.first, fk.second, false);
  }
  SqlStmt all = ctx.db.Prepare("SELECT owner, name FROM tvx_constraints WHERE obj_id = ?1");
  all.Bind(1, t.id);
  std::vector<std::pair<std::string, std::string>> mine;
  while (all.Step()) mine.emplace_back(all.Text(0), all.Text(1));
  for (const auto& c : mine) {
    // The constraint rows are deleted directly, not through RemoveConstraint, which would refuse a
    // key that the table itself refers to.
    ctx.db.Prepare("DELETE FROM tvx_cons_columns WHERE owner = ?1 AND constraint_name = ?2")
        .Bind(1, c.first)
        .Bind(2, c.second)
        .Run();
    ctx.db.Prepare("DELETE FROM tvx_constraints WHERE owner = ?1 AND name = ?2")
        .Bind(1, c.first)
        .Bind(2, c.second)
        .Run();
  }
  SqlStmt idx = ctx.db.Prepare("SELECT obj_id FROM tvx_indexes WHERE table_obj_id = ?1");
  idx.Bind(1, t.id);
  std::vector<int64_t> indexes;
  while (idx.Step()) indexes.push_back(idx.Int(0));
  // Only the catalog entries need removing here, since SQLite drops the indexes of a table along
  // with it.
  for (int64_t i : indexes) catalog::RemoveObject(ctx.db, i);
  catalog::RemoveObject(ctx.db, t.id);
  ctx.db.Exec("DROP TABLE " + SqlIdent(PhysicalName(t.id)));
}

void AlterTable(const StatementContext& ctx, const AlterTableStmt& s) {
  ObjectInfo t = FindTable(ctx, s.name, "TABLE");
  // BACKUP ANY TABLE suffices only when the backup is the sole action. Combined with another one,
  // the statement needs the ordinary right to alter the table, and the backup then does nothing in
  // the switch.
  const bool backup = s.actions.size() == 1 && s.actions[0].kind == AlterAction::Kind::kBackup;
  if (t.owner != ctx.user && !ctx.rights.Has("ALTER ANY TABLE") &&
      !ctx.rights.HasOn(t.id, t.owner, "ALTER") && !(backup && ctx.rights.Has("BACKUP ANY TABLE")))
    Denied(ctx, t);
  // A backup changes nothing of the table: its stamp stays.
  if (backup) return;
  catalog::MarkChanged(ctx.db, t.id);
  for (const AlterAction& a : s.actions) {
    // Read afresh for each action, because an earlier action of the same statement may have added
    // or changed columns.
    std::vector<ColumnInfo> cols = catalog::Columns(ctx.db, t.id);
    switch (a.kind) {
      case AlterAction::Kind::kAdd: {
        // Existing rows get null in a new column, so a NOT NULL or primary key on it can hold only
        // while the table is empty. The count is taken once, as adding columns does not change it.
        bool has_rows = CountRows(ctx, t.id, "") > 0;
        for (const ColumnDef& d : a.columns) {
          ColumnInfo c = FromDef(d);
          // `cols` grows with each new column, so this also catches a name given twice in the same
          // ADD.
          for (const ColumnInfo& have : cols)
            if (have.name == c.name) Fail(kColumnExists, {}, d.name.pos);
          for (const Constraint& k : d.constraints)
            if (has_rows &&
                (k.kind == Constraint::Kind::kNotNull || k.kind == Constraint::Kind::kPrimaryKey))
              Fail(kMandatoryColumn, {}, k.pos);
          cols.push_back(c);
          ctx.db.Exec("ALTER TABLE " + SqlIdent(PhysicalName(t.id)) + " ADD COLUMN " +
                      ColumnIdent(c.name) + " " + StorageType(c.data_type));
        }
        // Duplicate names have been caught above; this call is for the limit of one LONG or LONG
        // RAW over old and new columns. The catalog must list the new columns before their
        // constraints are added.
        CheckColumns(cols);
        catalog::SetColumns(ctx.db, t.id, cols);
        for (const Constraint* c : AllConstraints(a.columns, a.constraints))
          AddConstraint(ctx, t, *c, cols);
        break;
      }
      case AlterAction::Kind::kModify:
        for (const ColumnDef& d : a.columns) {
          ColumnInfo& column = ColumnNamed(cols, d.name);
          // Type and default are replaced only if they were given, so MODIFY (A NOT NULL) leaves
          // both as they were.
          if (d.has_type) {
            ColumnInfo c = FromDef(d);
            column.data_type = c.data_type;
            column.length = c.length;
            column.precision = c.precision;
            column.scale = c.scale;
          }
          if (d.default_expr) column.default_text = d.default_text;
          catalog::SetColumns(ctx.db, t.id, cols);
          for (const Constraint& k : d.constraints) {
            // NULL in MODIFY takes back an earlier NOT NULL by removing each check that has the
            // NotNullText form for this column. The names are collected first because
            // RemoveConstraint deletes from the table being read.
            if (k.kind == Constraint::Kind::kNull) {
              SqlStmt nn = ctx.db.Prepare(
                  "SELECT name FROM tvx_constraints WHERE obj_id = ?1 AND type = 'C' AND "
                  "search_condition = ?2");
              nn.Bind(1, t.id).Bind(2, NotNullText(d.name.text));
              std::vector<std::string> names;
              while (nn.Step()) names.push_back(nn.Text(0));
              if (names.empty()) Fail(kAlreadyNull, {}, k.pos);
              for (const std::string& n : names) RemoveConstraint(ctx, t.owner, n, false);
            } else {
              // `nullable` also reflects the primary key, so NOT NULL on a primary key column is
              // refused as already not null.
              if (k.kind == Constraint::Kind::kNotNull && !column.nullable)
                Fail(kAlreadyNotNull, {}, k.pos);
              AddConstraint(ctx, t, k, cols);
            }
          }
          // Refreshes nullability and the column list before the next column: in MODIFY (A NOT
          // NULL, A NOT NULL) the second entry then fails as already not null. The reload
          // invalidates `column`, which must not be used after it.
          UpdateNullable(ctx, t.id);
          cols = catalog::Columns(ctx.db, t.id);
        }
        break;
      case AlterAction::Kind::kDropConstraint: {
        {
          // RemoveConstraint goes by owner and name only, so this test keeps ALTER TABLE from
          // dropping a constraint of another table in the schema. The inner block closes the
          // statement, whose one row would otherwise keep it open while the index is dropped.
          SqlStmt c = ctx.db.Prepare(
              "SELECT 1 FROM tvx_constraints WHERE owner = ?1 AND name = ?2 AND obj_id = ?3");
          c.Bind(1, t.owner).Bind(2, a.constraint.text).Bind(3, t.id);
          if (!c.Step()) Fail(kNoSuchConstraint, {}, a.constraint.pos);
        }
        RemoveConstraint(ctx, t.owner, a.constraint.text, a.cascade);
        break;
      }
      case AlterAction::Kind::kBackup:
        break;
      case AlterAction::Kind::kDropPrimaryKey:
      case AlterAction::Kind::kDropUnique: {
        bool pk = a.kind == AlterAction::Kind::kDropPrimaryKey;
        std::optional<std::string> name;
        if (pk) {
          name =
              ctx.db.QueryText("SELECT name FROM tvx_constraints WHERE type = 'P' AND obj_id = ?1",
                               std::to_string(t.id));
          if (!name) Fail(kNoPrimaryKey);
        } else {
          std::vector<std::string> names;
          for (const Name& n : a.unique_columns) names.push_back(n.text);
          // The columns must be listed in the order of the key. KeyOver looks at primary keys too,
          // so DROP UNIQUE over the primary key's columns removes the primary key.
          name = KeyOver(ctx, t.id, names);
          if (!name) Fail(kNoSuchConstraint);
        }
        RemoveConstraint(ctx, t.owner, *name, a.cascade);
        break;
      }
    }
    // Run after each action and not once at the end, because the next action reads `nullable` from
    // the catalog.
    UpdateNullable(ctx, t.id);
  }
}

// Translates the query to learn its column names and types, and to reject one that cannot be
// translated. The translated SQL is then discarded: the catalog keeps the query text as written,
// so there is no SQLite object for a view.
void CreateView(const StatementContext& ctx, const CreateViewStmt& s) {
  std::string owner = OwnerOf(ctx, s.name);
  RequireCreate(ctx, owner, "VIEW");
  RequireOwner(ctx, owner);
  auto existing = catalog::FindObject(ctx.db, owner, s.name.object().text);
  // OR REPLACE replaces only a view. A table or synonym of that name is an error with or without
  // it.
  if (existing && (!s.or_replace || existing->type != "VIEW")) Fail(kNameInUse);
  // Unlike CREATE TABLE ... AS, the query is translated for the owner of the view and not for the
  // user who creates it.
  Translator tr = ctx.MakeTranslator(owner);
  Translated q = tr.Query(*s.query);
  if (!s.columns.empty() && s.columns.size() != q.columns.size()) Fail(kColumnCount);
  std::vector<ColumnInfo> cols;
  for (size_t i = 0; i < q.columns.size(); ++i)
    cols.push_back(
        FromType(s.columns.empty() ? q.columns[i].name : s.columns[i].text, q.columns[i].type));
  CheckColumns(cols);
  // A replaced view keeps its object id, so catalog rows that refer to the id remain attached. It
  // is marked as changed instead of being added anew.
  int64_t id =
      existing ? existing->id : catalog::AddObject(ctx.db, owner, s.name.object().text, "VIEW", "");
  catalog::SetColumns(ctx.db, id, cols);
  if (existing) catalog::MarkChanged(ctx.db, id);
  ctx.db.Prepare("INSERT OR REPLACE INTO tvx_views(obj_id, text) VALUES(?1, ?2)")
      .Bind(1, id)
      .Bind(2, s.query_text)
      .Run();
}

// A view has no rows or SQLite object of its own, so removing the catalog object completes the
// drop.
void DropView(const StatementContext& ctx, const DropStmt& s) {
  ObjectInfo v = FindTable(ctx, s.name, "VIEW");
  if (v.owner != ctx.user && !ctx.rights.Has("DROP ANY VIEW")) Denied(ctx, v);
  catalog::RemoveObject(ctx.db, v.id);
}

// Records the key columns and storage figures in the catalog only; no SQLite table is made.
// ClusterKey later compares the columns of a clustered table with the ones stored here.
void CreateCluster(const StatementContext& ctx, const CreateClusterStmt& s) {
  std::string owner = OwnerOf(ctx, s.name);
  RequireCreate(ctx, owner, "CLUSTER");
  RequireOwner(ctx, owner);
  RequireFree(ctx, owner, s.name.object().text, kTableSpace);
  std::vector<ColumnInfo> cols;
  for (const ColumnDef& d : s.columns) {
    if (d.type.name == "LONG" || d.type.name == "LONG RAW") Fail(kInvalidDatatype, {}, d.type.pos);
    cols.push_back(FromDef(d));
  }
  CheckColumns(cols);
  int64_t id = catalog::AddObject(ctx.db, owner, s.name.object().text, "CLUSTER",
                                  catalog::DefaultTablespace(ctx.db, owner));
  catalog::SetColumns(ctx.db, id, cols);
  SqlStmt ins = ctx.db.Prepare(
      "INSERT INTO tvx_clusters(obj_id, key_size, hashkeys, hash_expr) VALUES(?1, ?2, ?3, ?4)");
  ins.Bind(1, id);
  // A size of 0 or less counts as not given and is stored as NULL. The number of hash keys is
  // stored as it is.
  if (s.size > 0) {
    ins.Bind(2, s.size);
  } else {
    ins.BindNull(2);
  }
  ins.Bind(3, s.hashkeys);
  if (s.hash_text.empty()) {
    ins.BindNull(4);
  } else {
    ins.Bind(4, s.hash_text);
  }
  ins.Run();
}

// DROP CLUSTER: its tables go only with INCLUDING TABLES (951 otherwise), then its index.
void DropCluster(const StatementContext& ctx, const DropStmt& s) {
  auto c = catalog::FindObject(ctx.db, OwnerOf(ctx, s.name), s.name.object().text);
  if (!c || c->type != "CLUSTER") Fail(kNoSuchCluster, {}, s.name.pos);
  if (c->owner != ctx.user && !ctx.rights.Has("DROP ANY CLUSTER")) Fail(kInsufficientPrivileges);
  // tvx_clu_columns has one row per key column, so a table in a cluster with two key columns would
  // appear twice without DISTINCT, and the second drop would fail to find it.
  SqlStmt tables = ctx.db.Prepare(
      "SELECT DISTINCT o.owner, o.name FROM tvx_clu_columns k JOIN tvx_objects o ON o.obj_id = "
      "k.table_obj_id WHERE k.cluster_obj_id = ?1");
  tables.Bind(1, c->id);
  std::vector<std::pair<std::string, std::string>> clustered;
  while (tables.Step()) clustered.emplace_back(tables.Text(0), tables.Text(1));
  if (!clustered.empty() && !s.including_tables) Fail(kClusterNotEmpty);
  for (const auto& [owner, name] : clustered) {
    // Going through DropTable applies its own checks to each table: someone with DROP ANY CLUSTER
    // also needs DROP ANY TABLE for tables of another user, and outside references still need
    // CASCADE CONSTRAINTS.
    DropStmt d(StmtKind::kDropTable);
    d.name.parts = {Name{owner, true, 0}, Name{name, true, 0}};
    d.cascade_constraints = s.cascade_constraints;
    DropTable(ctx, d);
  }
  // The table_obj_id of a cluster index holds the cluster's id. Only catalog entries are removed,
  // because such an index does not exist in SQLite.
  SqlStmt idx = ctx.db.Prepare("SELECT obj_id FROM tvx_indexes WHERE table_obj_id = ?1");
  idx.Bind(1, c->id);
  std::vector<int64_t> indexes;
  while (idx.Step()) indexes.push_back(idx.Int(0));
  for (int64_t i : indexes) catalog::RemoveObject(ctx.db, i);
  catalog::RemoveObject(ctx.db, c->id);
}

// The index of a cluster: its key, without columns of its own; one per cluster.
void CreateClusterIndex(const StatementContext& ctx, const CreateIndexStmt& s) {
  std::string owner = OwnerOf(ctx, s.name);
  auto c = catalog::FindObject(ctx.db, OwnerOf(ctx, s.table), s.table.object().text);
  if (!c || c->type != "CLUSTER") Fail(kNoSuchCluster, {}, s.table.pos);
  // The index schema and the cluster must both be the user's own; if either is not, CREATE ANY
  // INDEX is needed. An INDEX grant on an object is not considered here, unlike for a table.
  if ((owner != ctx.user || c->owner != ctx.user) && !ctx.rights.Has("CREATE ANY INDEX"))
    Fail(kInsufficientPrivileges);
  RequireOwner(ctx, owner);
  RequireFree(ctx, owner, s.name.object().text, kIndexSpace);
  // One row for the cluster is enough to refuse, whatever the name or owner of the index already
  // there.
  SqlStmt has = ctx.db.Prepare("SELECT 1 FROM tvx_indexes WHERE table_obj_id = ?1");
  has.Bind(1, c->id);
  if (has.Step()) Fail(kClusterIndexExists);
  int64_t id = catalog::AddObject(ctx.db, owner, s.name.object().text, "INDEX",
                                  catalog::DefaultTablespace(ctx.db, owner));
  ctx.db.Prepare("INSERT INTO tvx_indexes(obj_id, table_obj_id, uniqueness) VALUES(?1, ?2, ?3)")
      .Bind(1, id)
      .Bind(2, c->id)
      .Bind(3, "NONUNIQUE")
      .Run();
}

void CreateIndex(const StatementContext& ctx, const CreateIndexStmt& s) {
  if (s.on_cluster) return CreateClusterIndex(ctx, s);
  std::string owner = OwnerOf(ctx, s.name);
  auto t = catalog::FindObject(ctx.db, OwnerOf(ctx, s.table), s.table.object().text);
  if (!t || (t->type != "TABLE" && t->type != "SNAPSHOT")) Fail(kNoSuchTable, {}, s.table.pos);
  // There are three ways in: index and table are both the user's own, CREATE ANY INDEX, or an
  // INDEX grant on the table. The grant only covers an index in the user's own schema.
  if ((owner != ctx.user || t->owner != ctx.user) && !ctx.rights.Has("CREATE ANY INDEX") &&
      !(owner == ctx.user && ctx.rights.HasOn(t->id, t->owner, "INDEX")))
    Denied(ctx, *t);
  RequireOwner(ctx, owner);
  RequireFree(ctx, owner, s.name.object().text, kIndexSpace);
  std::vector<ColumnInfo> cols = catalog::Columns(ctx.db, t->id);
  std::vector<std::string> names;
  for (const Name& n : s.columns) {
    // The result is not used; the call is there to refuse a name that is not a column of the
    // table.
    ColumnNamed(cols, n);
    if (std::find(names.begin(), names.end(), n.text) != names.end())
      Fail(kDuplicateColumn, {}, n.pos);
    names.push_back(n.text);
  }
  MakeIndex(ctx, owner, s.name.object().text, t->id, names, s.unique);
}

void DropIndex(const StatementContext& ctx, const DropStmt& s) {
  auto i = catalog::FindObject(ctx.db, OwnerOf(ctx, s.name), s.name.object().text, kIndexSpace);
  if (!i) Fail(kNoSuchIndex, {}, s.name.pos);
  if (i->owner != ctx.user && !ctx.rights.Has("DROP ANY INDEX")) Fail(kInsufficientPrivileges);
  // The index of a key has the owner and name of its constraint, so a key found under that name
  // means the index enforces it. It can then go only by dropping the constraint.
  SqlStmt k = ctx.db.Prepare(
      "SELECT 1 FROM tvx_constraints WHERE owner = ?1 AND name = ?2 AND type IN ('P', 'U')");
  k.Bind(1, i->owner).Bind(2, i->name);
  if (k.Step()) Fail(kIndexEnforces);
  DropIndexObject(ctx, i->id);
}

// Creates a private synonym, or a public one stored under the owner PUBLIC, which has a right of
// its own and is not looked up as a user. The target is not looked up, so a synonym may name an
// object that does not exist yet.
void CreateSynonym(const StatementContext& ctx, const CreateSynonymStmt& s) {
  std::string owner = s.is_public ? "PUBLIC" : OwnerOf(ctx, s.name);
  if (s.is_public) {
    if (!ctx.rights.Has("CREATE PUBLIC SYNONYM")) Fail(kInsufficientPrivileges);
  } else {
    RequireCreate(ctx, owner, "SYNONYM");
    RequireOwner(ctx, owner);
  }
  RequireFree(ctx, owner, s.name.object().text, kTableSpace);
  if (s.target.link.size() > kMaxLinkNameLength) Fail(kIdentifierTooLong, {}, s.target.pos);
  // Without an owner, a local target belongs to the user running the statement, even for a public
  // synonym: SCOTT's synonym for EMP points to SCOTT.EMP for everyone. Over a link the owner is
  // left open and stored as NULL.
  std::string target_owner = s.target.has_owner()    ? s.target.parts[0].text
                             : s.target.link.empty() ? ctx.user
                                                     : "";
  int64_t id = catalog::AddObject(ctx.db, owner, s.name.object().text, "SYNONYM", "");
  SqlStmt ins = ctx.db.Prepare(
      "INSERT INTO tvx_synonyms(obj_id, table_owner, table_name, db_link) VALUES(?1, ?2, ?3, ?4)");
  ins.Bind(1, id);
  if (target_owner.empty()) {
    ins.BindNull(2);
  } else {
    ins.Bind(2, target_owner);
  }
  ins.Bind(3, s.target.object().text);
  if (s.target.link.empty()) {
    ins.BindNull(4);
  } else {
    ins.Bind(4, s.target.link);
  }
  ins.Run();
}

void DropSynonym(const StatementContext& ctx, const DropStmt& s) {
  std::string owner = s.is_public ? "PUBLIC" : OwnerOf(ctx, s.name);
  auto o = catalog::FindObject(ctx.db, owner, s.name.object().text);
  // An object of another type under this name counts as no synonym, so DROP SYNONYM cannot remove
  // a table.
  if (!o || o->type != "SYNONYM")
    Fail(s.is_public ? kNoPublicSynonym : kNoPrivateSynonym, {}, s.name.pos);
  // Owning a private synonym is enough to drop it. A public one has no owning user, so the right
  // is needed even by whoever created it.
  bool ok = s.is_public ? ctx.rights.Has("DROP PUBLIC SYNONYM")
                        : owner == ctx.user || ctx.rights.Has("DROP ANY SYNONYM");
  if (!ok) Fail(kInsufficientPrivileges);
  catalog::RemoveObject(ctx.db, o->id);
}

void CommentOn(const StatementContext& ctx, const CommentStmt& s) {
  auto o = catalog::FindObject(ctx.db, OwnerOf(ctx, s.table), s.table.object().text);
  if (!o || (o->type != "TABLE" && o->type != "VIEW" && o->type != "SNAPSHOT"))
    Fail(kNoSuchTable, {}, s.table.pos);
  if (o->owner != ctx.user && !ctx.rights.Has("COMMENT ANY TABLE")) Denied(ctx, *o);
  // The object is stamped before the length and column are checked; a failure below relies on the
  // statement's transaction to undo the stamp.
  catalog::MarkChanged(ctx.db, o->id);
  if (s.text.size() > kMaxCommentLength) Fail(kValueTooLarge);
  if (s.on_column) {
    std::vector<ColumnInfo> cols = catalog::Columns(ctx.db, o->id);
    // Called only to refuse an unknown column; its result is not needed.
    ColumnNamed(cols, s.column);
  }
  ctx.db
      .Prepare(
          "INSERT OR REPLACE INTO tvx_comments(obj_id, column_name, comments) VALUES(?1, ?2, ?3)")
      .Bind(1, o->id)
      .Bind(2, s.on_column ? s.column.text : "")
      .Bind(3, s.text)
      .Run();
}

}  // namespace

// Picks the routine from `stmt.kind` and casts to the matching statement type without a check, so
// the kind must agree with the real class of the object. The DROP statements share DropStmt. A new
// DDL kind needs a case here, or it fails as an invalid statement.
void ExecTableDdl(const StatementContext& ctx, const Stmt& stmt) {
  switch (stmt.kind) {
    case StmtKind::kCreateTable:
      return CreateTable(ctx, static_cast<const CreateTableStmt&>(stmt));
    case StmtKind::kAlterTable:
      return AlterTable(ctx, static_cast<const AlterTableStmt&>(stmt));
    case StmtKind::kDropTable:
      return DropTable(ctx, static_cast<const DropStmt&>(stmt));
    case StmtKind::kCreateView:
      return CreateView(ctx, static_cast<const CreateViewStmt&>(stmt));
    case StmtKind::kDropView:
      return DropView(ctx, static_cast<const DropStmt&>(stmt));
    case StmtKind::kCreateIndex:
      return CreateIndex(ctx, static_cast<const CreateIndexStmt&>(stmt));
    case StmtKind::kDropIndex:
      return DropIndex(ctx, static_cast<const DropStmt&>(stmt));
    case StmtKind::kCreateCluster:
      return CreateCluster(ctx, static_cast<const CreateClusterStmt&>(stmt));
    case StmtKind::kDropCluster:
      return DropCluster(ctx, static_cast<const DropStmt&>(stmt));
    case StmtKind::kCreateSynonym:
      return CreateSynonym(ctx, static_cast<const CreateSynonymStmt&>(stmt));
    case StmtKind::kDropSynonym:
      return DropSynonym(ctx, static_cast<const DropStmt&>(stmt));
    case StmtKind::kComment:
      return CommentOn(ctx, static_cast<const CommentStmt&>(stmt));
    default:
      Fail(kInvalidStatement);
  }
}

}  // namespace tvx::engine
