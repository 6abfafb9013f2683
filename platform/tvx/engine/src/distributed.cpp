// Database links, reads through them, snapshots with their refresh, and the replication
// catalog kept by the DBMS_REPCAT and DBMS_SNAPSHOT blocks.
#include <cctype>

#include "catalog.h"
#include "errors.h"
#include "functions.h"
#include "parser.h"
#include "session_context.h"
#include "winsys/ascii.h"

namespace tvx::engine {
namespace {

using namespace ast;

// Looks a link up in a fixed order: the name as written before the name with the db_domain suffix,
// and for each form the user's own link before the PUBLIC one. For user SCOTT, name HQ and domain
// WORLD it tries SCOTT's HQ, PUBLIC's HQ, SCOTT's HQ.WORLD, then PUBLIC's HQ.WORLD. A public link
// under the bare name therefore wins over a private one under the longer name. A name that already
// has a dot gets no suffix.
std::optional<LinkInfo> FindUsableLink(const StatementContext& ctx, const std::string& name) {
  std::vector<std::string> names = {name};
  if (name.find('.') == std::string::npos) {
    std::string domain = catalog::Meta(ctx.db, "db_domain");
    if (!domain.empty()) names.push_back(name + "." + domain);
  }
  for (const std::string& n : names) {
    if (auto l = catalog::FindLink(ctx.db, ctx.user, n)) return l;
    if (auto l = catalog::FindLink(ctx.db, "PUBLIC", n)) return l;
  }
  return std::nullopt;
}

// Wraps a name in double quotes and doubles those inside it, so that A"B becomes "A""B" and still
// reads as one identifier.
std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Stores the link without contacting its host, so a wrong host or account shows up at the first
// read through it. PUBLIC serves as the owner of public links, which keeps them apart from a
// user's private link of the same name.
void CreateLink(const DistributedContext& ctx, const CreateLinkStmt& s) {
  if (!ctx.rights.Has(s.is_public ? "CREATE PUBLIC DATABASE LINK" : "CREATE DATABASE LINK"))
    Fail(kInsufficientPrivileges);
  std::string owner = s.is_public ? "PUBLIC" : ctx.user;
  if (catalog::FindLink(ctx.db, owner, s.link)) Fail(kLinkExists);
  if (s.link.size() > kMaxLinkNameLength) Fail(kIdentifierTooLong);
  if (s.has_using && s.using_text.size() > kMaxLinkHostLength) Fail(kValueTooLarge);
  SqlStmt ins = ctx.db.Prepare(
      "INSERT INTO tvx_links(owner, name, username, secret, host, created) "
      "VALUES(?1, ?2, ?3, ?4, ?5, tvx_sysdate())");
  ins.Bind(1, owner).Bind(2, s.link);
  if (s.has_user) {
    ins.Bind(3, s.user.text);
    // The password goes into the catalog sealed, as a blob; LinkSessions::Read opens it again with
    // the same directory. SQLite must take its own copy (SQLITE_TRANSIENT) because this string is
    // gone before the insert runs.
    std::string sealed = Seal(ctx.directory, s.password.text);
    sqlite3_bind_blob(ins.raw(), 4, sealed.data(), static_cast<int>(sealed.size()),
                      SQLITE_TRANSIENT);
  } else {
    // Without an account both columns stay null, which makes Read log on as the current user with
    // the session's own password.
    ins.BindNull(3).BindNull(4);
  }
  if (s.has_using) {
    ins.Bind(5, s.using_text);
  } else {
    // A null host makes Read look for the host in the PUBLIC link of the same name.
    ins.BindNull(5);
  }
  ins.Run();
}

// A private link needs no privilege to drop, since the owner searched is then the current user.
// For a public link the existence test comes first, so a missing one reports "not found" even to a
// user without the right.
void DropLink(const DistributedContext& ctx, const DropLinkStmt& s) {
  std::string owner = s.is_public ? "PUBLIC" : ctx.user;
  if (!catalog::FindLink(ctx.db, owner, s.link)) Fail(kLinkNotFound);
  if (s.is_public && !ctx.rights.Has("DROP PUBLIC DATABASE LINK")) Fail(kInsufficientPrivileges);
  ctx.db.Prepare("DELETE FROM tvx_links WHERE owner = ?1 AND name = ?2")
      .Bind(1, owner)
      .Bind(2, s.link)
      .Run();
}

// Rebuilds the rows of snapshot `obj_id` from its query, in the rights of this session.
void FillSnapshot(const DistributedContext& ctx, int64_t obj_id, const std::string& owner,
                  const std::string& query) {
  auto q = ParseQuery(query);
  // Names are resolved for the snapshot's owner, who may differ from the user who runs the
  // refresh. CreateSnapshot does the same, so both see the query alike.
  Translator tr = ctx.MakeTranslator(owner);
  Translated t = tr.Query(*q);
  std::vector<ColumnInfo> cols = catalog::Columns(ctx.db, obj_id);
  // The test stands before the DELETE, so a query that no longer fits leaves the old rows in
  // place. A snapshot made with three columns whose SELECT * now yields four stops here.
  if (t.columns.size() != cols.size()) Fail(kSetColumnsDiffer);
  std::string table = SqlIdent(PhysicalName(obj_id));
  // The refresh is a complete one whatever refresh_method the catalog records. The INSERT names no
  // columns, so values land by position in the order CreateSnapshot gave the table.
  ctx.db.Exec("DELETE FROM " + table);
  ctx.db.Exec("INSERT INTO " + table + " " + t.sql);
  ctx.db.Prepare("UPDATE tvx_snapshots SET last_refresh = tvx_sysdate() WHERE obj_id = ?1")
      .Bind(1, obj_id)
      .Run();
}

// Turns a column of a translated query into the catalog description that a snapshot's column is
// stored under.
ColumnInfo ColumnOf(const OutColumn& c) {
  ColumnInfo i;
  i.name = c.name;
  switch (c.type.type) {
    case kNumber:
      i.data_type = "NUMBER";
      // Without a precision the column stays a plain NUMBER, and the scale is left out with it.
      if (c.type.precision > 0) {
        i.precision = c.type.precision;
        i.scale = c.type.scale;
      }
      break;
    case kDate:
      i.data_type = "DATE";
      break;
    case kLong:
      i.data_type = "LONG";
      break;
    case kChar:
      i.data_type = "CHAR";
      break;
    case kRaw:
      i.data_type = "RAW";
      break;
    case kLongRaw:
      i.data_type = "LONG RAW";
      break;
    case kRowid:
      i.data_type = "ROWID";
      break;
    default:
      i.data_type = "VARCHAR2";
  }
  // A size of zero or less counts as 1, so an expression without a known size still gets a length.
  i.length = DictionaryLength(i.data_type, c.type.size > 0 ? c.type.size : 1);
  return i;
}

// Checks the statement, registers the object and its columns, creates the table, records the query
// and fills the table through FillSnapshot. The object comes before the table because the physical
// name is made from its id.
void CreateSnapshot(const DistributedContext& ctx, const CreateSnapshotStmt& s) {
  std::string owner = OwnerOf(ctx, s.name);
  bool ok = owner == ctx.user
                ? ctx.rights.Has("CREATE SNAPSHOT") || ctx.rights.Has("CREATE ANY SNAPSHOT")
                : ctx.rights.Has("CREATE ANY SNAPSHOT");
  if (!ok) Fail(kInsufficientPrivileges);
  if (!catalog::UserExists(ctx.db, owner)) Fail(kNoSuchUser, owner);
  if (catalog::FindObject(ctx.db, owner, s.name.object().text)) Fail(kNameInUse);
  if (s.next_text.size() > kMaxSnapshotNextLength) Fail(kValueTooLarge, {}, s.next ? s.next->pos : -1);
  Translator tr = ctx.MakeTranslator(owner);
  TypeInfo ti;
  // NEXT must be a constant expression of type DATE. It is tested here, but its text is what the
  // catalog keeps.
  if (s.next) {
    tr.Constant(*s.next, &ti);
    if (ti.type != kDate) Fail(kInvalidStatement, {}, s.next->pos);
  }
  // This translation supplies the column names and types; FillSnapshot translates the stored text
  // again to fetch the rows.
  Translated q = tr.Query(*s.query);
  std::vector<ColumnInfo> cols;
  for (const OutColumn& c : q.columns) cols.push_back(ColumnOf(c));
  int64_t id = catalog::AddObject(ctx.db, owner, s.name.object().text, "SNAPSHOT",
                                  catalog::DefaultTablespace(ctx.db, owner));
  catalog::SetColumns(ctx.db, id, cols);
  std::string create = "CREATE TABLE " + SqlIdent(PhysicalName(id)) + " (";
  for (size_t i = 0; i < cols.size(); ++i)
    create += (i ? ", " : "") + ColumnIdent(cols[i].name) + " " + StorageType(cols[i].data_type);
  ctx.db.Exec(create + ")");
  std::string master_owner, master, master_link;
  const Select& sel = *s.query;
  // A master is recorded just for a query on one plain table. With a join or a subquery in FROM
  // the three values stay empty. A table named without an owner is put down to the snapshot's
  // owner.
  if (sel.from.size() == 1 && !sel.from[0].sub) {
    const ObjectName& m = sel.from[0].table;
    master_owner = m.has_owner() ? m.parts[0].text : owner;
    master = m.object().text;
    master_link = m.link;
  }
  ctx.db
      .Prepare(
          "INSERT INTO tvx_snapshots(obj_id, query, master_owner, master, master_link, "
          "refresh_method, next_text, updatable) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
      .Bind(1, id)
      .Bind(2, s.query_text)
      .Bind(3, master_owner)
      .Bind(4, master)
      .Bind(5, master_link)
      .Bind(6, s.refresh_method.empty() ? "FORCE" : s.refresh_method)
      .Bind(7, s.next_text)
      .Bind(8, s.for_update ? "YES" : "NO")
      .Run();
  // The fill comes last, as it reads the column list back from the catalog and sets last_refresh
  // on the row inserted above.
  FillSnapshot(ctx, id, owner, s.query_text);
}

}  // namespace

void DropSnapshot(const StatementContext& ctx, const DropStmt& s) {
  auto o = catalog::FindObject(ctx.db, OwnerOf(ctx, s.name), s.name.object().text);
  if (!o || o->type != "SNAPSHOT") Fail(kNoSuchSnapshot, s.name.object().text, s.name.pos);
  if (o->owner != ctx.user && !ctx.rights.Has("DROP ANY SNAPSHOT")) Fail(kInsufficientPrivileges);
  SqlStmt idx = ctx.db.Prepare("SELECT obj_id FROM tvx_indexes WHERE table_obj_id = ?1");
  idx.Bind(1, o->id);
  // The ids are collected before anything is removed, so the catalog does not change under the
  // query that reads it.
  std::vector<int64_t> indexes;
  while (idx.Step()) indexes.push_back(idx.Int(0));
  for (int64_t i : indexes) catalog::RemoveObject(ctx.db, i);
  ctx.db.Prepare("DELETE FROM tvx_repobject WHERE sname = ?1 AND oname = ?2 AND type = 'SNAPSHOT'")
      .Bind(1, o->owner)
      .Bind(2, o->name)
      .Run();
  catalog::RemoveObject(ctx.db, o->id);
  // SQLite drops a table's indexes along with it, so the loop above has just their catalog entries
  // to remove.
  ctx.db.Exec("DROP TABLE " + SqlIdent(PhysicalName(o->id)));
}

namespace {

// One dotted name of a block argument: parts fold to upper case unless quoted.
std::vector<std::string> NameParts(const std::string& text) {
  // There is at least one part from the start, so empty text gives one empty part and callers may
  // use back(). For example, scott."My.Tab" gives SCOTT and My.Tab: the dot inside quotes does not
  // split, and quoted letters and blanks are kept.
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '.' && !quoted) {
      parts.emplace_back();
    } else if (quoted) {
      parts.back() += c;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      parts.back() += winsys::ascii_upper(c);
    }
  }
  return parts;
}

// Refills the snapshots of a comma-separated list in turn. For user HR the list "emp, scott.dept"
// means HR.EMP and SCOTT.DEPT. A name that fails ends the call after the earlier ones have been
// refilled.
void Refresh(const DistributedContext& ctx, const std::string& list) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string item =
        list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // After the last item start moves past the end, which stops the loop. For "A,B" it goes 0, 2,
    // 4. An empty list or a trailing comma still yields one empty item, which is refused below.
    start = comma == std::string::npos ? list.size() + 1 : comma + 1;
    std::vector<std::string> parts = NameParts(item);
    if (parts.size() > 2 || parts.back().empty()) Fail(kNoSuchSnapshot, item);
    std::string owner = parts.size() == 2 ? parts[0] : ctx.user;
    auto o = catalog::FindObject(ctx.db, owner, parts.back());
    if (!o || o->type != "SNAPSHOT") Fail(kNoSuchSnapshot, parts.back());
    if (o->owner != ctx.user && !ctx.rights.Has("ALTER ANY SNAPSHOT"))
      Fail(kInsufficientPrivileges);
    std::string query =
        ctx.db.QueryText("SELECT query FROM tvx_snapshots WHERE obj_id = ?1", std::to_string(o->id))
            .value_or("");
    FillSnapshot(ctx, o->id, o->owner, query);
  }
}

void RequireReplicationRights(const DistributedContext& ctx) {
  if (!ctx.rights.Has("EXECUTE ANY PROCEDURE") && !ctx.rights.HoldsRole("DBA"))
    Fail(kInsufficientPrivileges);
}

// Replaces the row of a schema registered before, so a schema can be registered again with another
// role or link. `master` is "Y" for a master site and "N" for a snapshot site.
void RegisterSchema(const DistributedContext& ctx, const std::string& sname, const char* master,
                    const std::string& link) {
  RequireReplicationRights(ctx);
  if (!catalog::UserExists(ctx.db, sname)) Fail(kNoSuchUser, sname);
  ctx.db
      .Prepare(
          "INSERT OR REPLACE INTO tvx_repcat(sname, master, link, status) VALUES(?1, ?2, ?3, "
          "'NORMAL')")
      .Bind(1, sname)
      .Bind(2, master)
      .Bind(3, link)
      .Run();
}

// The schema has to be registered first, and the object must exist under exactly the given type.
// DropSnapshot removes the entry again for snapshots.
void RegisterObject(const DistributedContext& ctx, const std::string& sname,
                    const std::string& oname, const std::string& type) {
  RequireReplicationRights(ctx);
  if (!ctx.db.QueryText("SELECT sname FROM tvx_repcat WHERE sname = ?1", sname))
    Fail(kBlockError, "schema " + sname + " is not a replicated schema");
  auto o = catalog::FindObject(ctx.db, sname, oname);
  if (!o || o->type != type) Fail(kBlockError, "object " + sname + "." + oname + " does not exist");
  ctx.db
      .Prepare(
          "INSERT OR REPLACE INTO tvx_repobject(sname, oname, type, status) VALUES(?1, ?2, ?3, "
          "'VALID')")
      .Bind(1, sname)
      .Bind(2, oname)
      .Bind(3, type)
      .Run();
}

// Runs the calls in order, matching the dotted procedure name against a fixed set; there is no
// general block interpreter. Arguments are collected before the name is looked at, so an
// unsupported argument is reported ahead of an unknown procedure.
void RunBlock(const DistributedContext& ctx, const BlockStmt& b) {
  for (const BlockCall& call : b.calls) {
    std::string proc;
    for (const Name& n : call.procedure) proc += (proc.empty() ? "" : ".") + n.text;
    std::vector<std::string> args;
    for (const auto& a : call.args) {
      if (a->kind == Expr::Kind::kNull) {
        // A NULL argument becomes an empty string and still counts towards the number of
        // arguments.
        args.emplace_back();
      } else if (a->kind == Expr::Kind::kString) {
        args.push_back(a->text);
      } else {
        Fail(kBlockError, "argument must be a literal", a->pos);
      }
    }
    auto need = [&](size_t n) {
      if (args.size() != n)
        Fail(kBlockError, "wrong number or types of arguments in call to " + proc, call.pos);
    };
    if (proc == "SYS.DBMS_EXPORT_EXTENSION.PRE_TABLE" ||
        proc == "DBMS_EXPORT_EXTENSION.PRE_TABLE") {
      // The statements an export extension wants run before a table (owner, table): this
      // database has no extensions, so there are none (null).
      need(2);
      if (call.target.empty())
        Fail(kBlockError, "'" + proc + "' is not a procedure or is undefined", call.pos);
      ctx.block_outputs.emplace_back(call.target, Value{});
      continue;
    }
    // From here on the calls are procedures, so one whose result is assigned to a target is
    // refused.
    if (!call.target.empty())
      Fail(kBlockError, "'" + proc + "' is not a function or is undefined", call.pos);
    if (proc == "DBMS_SNAPSHOT.REFRESH") {
      if (args.empty() || args.size() > 2)
        Fail(kBlockError, "wrong number or types of arguments in call to " + proc, call.pos);
      Refresh(ctx, args[0]);
    } else if (proc == "DBMS_REPCAT.CREATE_SNAPSHOT_REPSCHEMA") {
      need(2);
      RegisterSchema(ctx, winsys::ascii_upper(args[0]), "N", winsys::ascii_upper(args[1]));
    } else if (proc == "DBMS_REPCAT.CREATE_SNAPSHOT_REPOBJECT") {
      need(3);
      RegisterObject(ctx, winsys::ascii_upper(args[0]), winsys::ascii_upper(args[1]), winsys::ascii_upper(args[2]));
    } else if (proc == "DBMS_REPCAT.CREATE_MASTER_REPSCHEMA") {
      need(1);
      RegisterSchema(ctx, winsys::ascii_upper(args[0]), "Y", "");
    } else if (proc == "DBMS_REPCAT.CREATE_MASTER_REPOBJECT") {
      need(3);
      RegisterObject(ctx, winsys::ascii_upper(args[0]), winsys::ascii_upper(args[1]), winsys::ascii_upper(args[2]));
    } else {
      Fail(kBlockError, "identifier '" + proc + "' must be declared", call.pos);
    }
  }
}

}  // namespace

LinkSessions::~LinkSessions() { std::fill(password_.begin(), password_.end(), '\0'); }

// Names are forgotten even when the drop failed. That causes no clash later, because Read keeps
// counting up temp_count_ for new names.
void LinkSessions::DropTemporaries(Db& db) {
  for (const std::string& t : temp_tables_) {
    try {
      db.Exec("DROP TABLE IF EXISTS temp." + SqlIdent(t));
    } catch (const EngineError&) {
      // A table still read by an open statement goes with the connection.
    }
  }
  temp_tables_.clear();
}

// Copies the whole remote table into a local temporary table and returns a relation over that
// copy. The copy stays until DropTemporaries.
Relation LinkSessions::Read(const StatementContext& ctx, const std::string& link,
                            const std::vector<std::string>& parts) {
  // Links and synonyms may lead back to where they started; such a chain must end.
  static thread_local int depth = 0;
  constexpr int kMaxRemoteDepth = 8;
  // The counter belongs to the thread, so it also counts reads that other sessions make while
  // serving this one. Eight nested reads pass and the ninth fails. Nested lowers it again when an
  // exception leaves the function.
  if (depth >= kMaxRemoteDepth) Fail(kSynonymLoop);
  struct Nested {
    Nested() { ++depth; }
    ~Nested() { --depth; }
  } nested;
  auto l = FindUsableLink(ctx, link);
  if (!l) Fail(kNoSuchLink);
  std::string host = l->host;
  if (host.empty()) {
    if (auto pub = catalog::FindLink(ctx.db, "PUBLIC", l->name)) host = pub->host;
  }
  if (host.empty()) Fail(kNoSuchLink);
  std::string user = l->username.empty() ? ctx.user : l->username;
  std::string password = l->username.empty() ? password_ : Open(directory_, l->secret);
  // One log-on per link for the caller's session, as a Tarvex7 session keeps its links
  // open; a link made again with another account or password gets a log-on of its own.
  std::string key = l->owner + '\n' + l->name + '\n' + host + '\n' + user + '\n' +
                    (l->username.empty() ? std::string() : l->secret);
  // The slot is created empty and filled after a successful log-on, so a failed log-on leaves it
  // null and the next read tries again.
  std::unique_ptr<Session>& remote = sessions_[key];
  if (!remote) remote = LogOn(host, user, password);
  std::string sql = "SELECT * FROM ";
  for (size_t i = 0; i < parts.size(); ++i) sql += (i ? "." : "") + Quoted(parts[i]);
  // Prepare already describes the columns, so the local table can be built before the query is
  // executed.
  std::unique_ptr<Statement> st = remote->Prepare(sql);
  Relation r;
  std::string table = "r" + std::to_string(++temp_count_);
  std::string create = "CREATE TEMP TABLE " + SqlIdent(table) + " (";
  for (size_t i = 0; i < st->Columns().size(); ++i) {
    const ColumnDesc& d = st->Columns()[i];
    TypeInfo t{d.type, d.size, d.precision, d.scale, d.nullable};
    r.columns.push_back({d.name, t});
    std::string storage = d.type == kNumber                        ? "NUMERIC"
                          : (d.type == kRaw || d.type == kLongRaw) ? "BLOB"
                                                                   : "TEXT";
    create += (i ? ", " : "") + ColumnIdent(d.name) + " " + storage;
  }
  ctx.db.Exec(create + ")");
  // Recorded as soon as the table exists, so that it gets dropped even if copying the rows fails.
  temp_tables_.push_back(table);
  std::string ins = "INSERT INTO temp." + SqlIdent(table) + " VALUES(";
  for (size_t i = 0; i < r.columns.size(); ++i) ins += (i ? ", ?" : "?") + std::to_string(i + 1);
  SqlStmt insert = ctx.db.Prepare(ins + ")");
  st->Execute();
  std::vector<Value> row;
  while (st->Fetch(row)) {
    // SQLite refuses new bindings on a statement that has been stepped, so it is reset before each
    // row.
    sqlite3_reset(insert.raw());
    for (size_t i = 0; i < row.size(); ++i) {
      int idx = static_cast<int>(i + 1);
      const Value& v = row[i];
      switch (v.kind) {
        case Value::Kind::kNull:
          insert.BindNull(idx);
          break;
        case Value::Kind::kDate:
          insert.Bind(idx, StoredDate(v.date));
          break;
        case Value::Kind::kBinary:
          sqlite3_bind_blob(insert.raw(), idx, v.bytes.data(), static_cast<int>(v.bytes.size()),
                            SQLITE_TRANSIENT);
          break;
        default:
          // Numbers come this way too: their text becomes numeric through the NUMERIC affinity of
          // the column.
          insert.Bind(idx, v.bytes);
      }
    }
    insert.Run();
  }
  r.from_sql = "temp." + SqlIdent(table);
  return r;
}

// The statement kind decides the concrete type, which is what makes each static_cast valid; a new
// kind needs its matching type here.
void ExecDistributed(const DistributedContext& ctx, const Stmt& stmt) {
  switch (stmt.kind) {
    case StmtKind::kCreateLink:
      return CreateLink(ctx, static_cast<const CreateLinkStmt&>(stmt));
    case StmtKind::kDropLink:
      return DropLink(ctx, static_cast<const DropLinkStmt&>(stmt));
    case StmtKind::kCreateSnapshot:
      return CreateSnapshot(ctx, static_cast<const CreateSnapshotStmt&>(stmt));
    case StmtKind::kDropSnapshot:
      return DropSnapshot(ctx, static_cast<const DropStmt&>(stmt));
    case StmtKind::kBlock:
      return RunBlock(ctx, static_cast<const BlockStmt&>(stmt));
    default:
      Fail(kInvalidStatement);
  }
}

}  // namespace tvx::engine
