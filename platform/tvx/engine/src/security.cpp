// Users, roles and grants: CREATE/ALTER/DROP USER and ROLE, GRANT and REVOKE of roles,
// system privileges and object privileges, each checked against the session's rights.
#include <set>

#include "catalog.h"
#include "errors.h"
#include "profiles.h"
#include "session_context.h"

namespace tvx::engine {
namespace {

using namespace ast;

// Carries out the statements that manage users, roles and grants. ExecSecurity picks a function by
// statement kind; that function checks the rights in the shared context, looks up the names
// involved, and then edits the catalog tables through ctx.db. Grants of roles and system
// privileges share one path driven by a GrantTable, while object privileges take their own through
// ObjectGrant. DropUser also calls the ordinary DROP code, with the context's rights raised for
// that time. Errors leave through Fail, and nothing here undoes rows that a statement wrote before
// one.
void Require(const SecurityContext& ctx, const char* privilege) {
  if (!ctx.rights.Has(privilege)) Fail(kInsufficientPrivileges);
}

// Looks up the grant of `what` under the user's own name and then under the roles it holds; the
// first row marked YES decides. `role` selects the table, since role grants and system privileges
// are kept apart.
bool HasAdminOption(const SecurityContext& ctx, const std::string& what, bool role) {
  if (ctx.internal) return true;
  std::string sql =
      role ? "SELECT admin_option FROM tvx_role_grants WHERE granted_role = ?1 AND grantee = ?2"
           : "SELECT admin_option FROM tvx_sys_privs WHERE privilege = ?1 AND grantee = ?2";
  std::set<std::string> me = ctx.rights.roles();
  me.insert(ctx.user);
  for (const std::string& g : me) {
    SqlStmt s = ctx.db.Prepare(sql);
    s.Bind(1, what).Bind(2, g);
    if (s.Step() && s.Text(0) == "YES") return true;
  }
  return false;
}

// Where grants of roles and of system privileges are kept: the table and its column of what
// is granted.
struct GrantTable {
  // Both names are pasted into the SQL text, because SQLite binds values but not identifiers. They
  // must therefore stay constants of the program and not come from a statement.
  const char* table;
  const char* granted;
};
constexpr GrantTable kRoleGrants{"tvx_role_grants", "granted_role"};
constexpr GrantTable kSystemGrants{"tvx_sys_privs", "privilege"};

// Where the new row collides with an existing one under a unique key, OR REPLACE puts it in that
// row's place instead of failing, so the admin option given last is the one that stays.
void AddGrant(const SecurityContext& ctx, const GrantTable& t, const std::string& grantee,
              const std::string& what, bool admin_option) {
  ctx.db
      .Prepare(std::string("INSERT OR REPLACE INTO ") + t.table + "(grantee, " + t.granted +
               ", admin_option) VALUES(?1, ?2, ?3)")
      .Bind(1, grantee)
      .Bind(2, what)
      .Bind(3, admin_option ? "YES" : "NO")
      .Run();
}

// False when `grantee` did not hold `what`.
bool RemoveGrant(const SecurityContext& ctx, const GrantTable& t, const std::string& grantee,
                 const std::string& what) {
  ctx.db
      .Prepare(std::string("DELETE FROM ") + t.table + " WHERE grantee = ?1 AND " + t.granted +
               " = ?2")
      .Bind(1, grantee)
      .Bind(2, what)
      .Run();
  // sqlite3_changes reports on the latest INSERT, UPDATE or DELETE of the connection, so it has to
  // be read before another one runs.
  return sqlite3_changes(ctx.db.raw()) > 0;
}

// An empty name means that the statement left the clause out, and it passes unchecked.
void RequireTablespace(const SecurityContext& ctx, const Name& ts) {
  if (ts.text.empty()) return;
  if (!ctx.db.QueryText("SELECT name FROM tvx_tablespaces WHERE name = ?1", ts.text))
    Fail(kNoSuchTablespace, ts.text, ts.pos);
}

// Without a verifier the column becomes NULL, which clears an old password. `auth` is null for
// tvx_users and set for tvx_roles; the SQL holds ?3 only when it is set, so the bind below must
// follow the same condition.
void SetVerifier(const SecurityContext& ctx, const char* table, const std::string& name,
                 const std::optional<std::string>& verifier, const char* auth) {
  std::string sql = std::string("UPDATE ") + table + " SET verifier = ?1" +
                    (auth ? ", auth = ?3" : "") + " WHERE name = ?2";
  SqlStmt s = ctx.db.Prepare(sql);
  if (verifier) {
    s.Bind(1, *verifier);
  } else {
    s.BindNull(1);
  }
  s.Bind(2, name);
  if (auth) s.Bind(3, auth);
  s.Run();
}

// PUBLIC names every user in grants: no user or role may take its name.
bool NameTaken(const SecurityContext& ctx, const std::string& name) {
  // Users and roles share one set of names because a grant row stores its grantee as bare text,
  // with nothing to say which of the two it is.
  return name == "PUBLIC" || catalog::UserExists(ctx.db, name) || catalog::RoleExists(ctx.db, name);
}

// A user name is one line of printable text: it is shown and written in lists and files.
bool HasControlCharacter(const std::string& name) {
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
  // negative there and count as below 0x20.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

void CreateUser(const SecurityContext& ctx, const UserRoleStmt& s) {
  Require(ctx, "CREATE USER");
  if (HasControlCharacter(s.name.text)) Fail(kInvalidUserName, {}, s.name.pos);
  if (NameTaken(ctx, s.name.text)) Fail(kUserNameConflict, s.name.text, s.name.pos);
  RequireTablespace(ctx, s.default_tablespace);
  RequireTablespace(ctx, s.temporary_tablespace);
  bool external = s.auth == UserRoleStmt::Auth::kExternally;
  SqlStmt ins = ctx.db.Prepare(
      "INSERT INTO tvx_users(name, verifier, external, default_ts, temp_ts, created) "
      "VALUES(?1, ?2, ?3, ?4, ?5, tvx_sysdate())");
  ins.Bind(1, s.name.text);
  // A user identified externally has no password here: its verifier is NULL and its external flag
  // 1. AlterUser keeps the two columns in step in the same way.
  if (external) {
    ins.BindNull(2);
  } else {
    ins.Bind(2, MakeVerifier(s.password.text, ctx.cost));
  }
  ins.Bind(3, static_cast<int64_t>(external));
  // A tablespace left out is recorded as SYSTEM here, whereas AlterUser leaves the stored one as
  // it is.
  ins.Bind(4, s.default_tablespace.text.empty() ? "SYSTEM" : s.default_tablespace.text);
  ins.Bind(5, s.temporary_tablespace.text.empty() ? "SYSTEM" : s.temporary_tablespace.text);
  ins.Run();
  if (!s.profile.text.empty()) SetUserProfile(ctx, s.name.text, s.profile);
}

void AlterUser(const SecurityContext& ctx, const UserRoleStmt& s) {
  if (!catalog::UserExists(ctx.db, s.name.text)) Fail(kNoSuchUser, s.name.text, s.name.pos);
  // Any tablespace or profile clause makes this false. A user who sets the own password and a
  // profile in one statement thus needs ALTER USER, though the password alone would not.
  bool only_password = s.default_tablespace.text.empty() && s.temporary_tablespace.text.empty() &&
                       s.profile.text.empty();
  // Every user may change the own password.
  if (!(s.name.text == ctx.user && only_password)) Require(ctx, "ALTER USER");
  RequireTablespace(ctx, s.default_tablespace);
  RequireTablespace(ctx, s.temporary_tablespace);
  // The verifier and the external flag change together. With neither form of identification in the
  // statement, both stay as they were.
  if (s.auth == UserRoleStmt::Auth::kPassword) {
    SetVerifier(ctx, "tvx_users", s.name.text, MakeVerifier(s.password.text, ctx.cost), nullptr);
    ctx.db.Prepare("UPDATE tvx_users SET external = 0 WHERE name = ?1").Bind(1, s.name.text).Run();
  } else if (s.auth == UserRoleStmt::Auth::kExternally) {
    SetVerifier(ctx, "tvx_users", s.name.text, std::nullopt, nullptr);
    ctx.db.Prepare("UPDATE tvx_users SET external = 1 WHERE name = ?1").Bind(1, s.name.text).Run();
  }
  if (!s.default_tablespace.text.empty())
    ctx.db.Prepare("UPDATE tvx_users SET default_ts = ?1 WHERE name = ?2")
        .Bind(1, s.default_tablespace.text)
        .Bind(2, s.name.text)
        .Run();
  if (!s.temporary_tablespace.text.empty())
    ctx.db.Prepare("UPDATE tvx_users SET temp_ts = ?1 WHERE name = ?2")
        .Bind(1, s.temporary_tablespace.text)
        .Bind(2, s.name.text)
        .Run();
  if (!s.profile.text.empty()) SetUserProfile(ctx, s.name.text, s.profile);
}

// Grants to and by a user or role that is going away.
void ForgetGrantee(const SecurityContext& ctx, const std::string& name) {
  // The name is matched on both sides: the roles it holds and, when it is a role itself, the
  // grants of it to others.
  ctx.db.Prepare("DELETE FROM tvx_role_grants WHERE grantee = ?1 OR granted_role = ?1")
      .Bind(1, name)
      .Run();
  // Rows of this table record no grantor (see AddGrant), so system privileges that the name passed
  // on to others stay in place.
  ctx.db.Prepare("DELETE FROM tvx_sys_privs WHERE grantee = ?1").Bind(1, name).Run();
  for (const char* privs : {"tvx_tab_privs", "tvx_col_privs"})
    ctx.db.Prepare(std::string("DELETE FROM ") + privs + " WHERE grantee = ?1 OR grantor = ?1")
        .Bind(1, name)
        .Run();
}

// Builds the two-part name OWNER.NAME for objects found in the catalog. The position is 0 because
// the name was not read from the statement's text.
ObjectName Qualified(const std::string& owner, const std::string& name) {
  ObjectName o;
  o.parts.push_back(Name{owner, true, 0});
  o.parts.push_back(Name{name, true, 0});
  return o;
}

// Lists what the user owns, refuses without CASCADE if there is anything, drops the objects one by
// one, and then clears the rows that mention the user by name. The user's own row goes last.
void DropUser(const SecurityContext& ctx, const UserRoleStmt& s) {
  Require(ctx, "DROP USER");
  if (!catalog::UserExists(ctx.db, s.name.text)) Fail(kNoSuchUser, s.name.text, s.name.pos);
  const std::string& user = s.name.text;
  // Synonyms, views, snapshots and indexes go before the tables, which fall under ELSE 5, and
  // clusters go after the tables they may hold.
  SqlStmt objects = ctx.db.Prepare(
      "SELECT name, type FROM tvx_objects WHERE owner = ?1 ORDER BY CASE type WHEN 'SYNONYM' "
      "THEN 1 WHEN 'VIEW' THEN 2 WHEN 'SNAPSHOT' THEN 3 WHEN 'INDEX' THEN 4 WHEN 'CLUSTER' THEN 6 "
      "ELSE 5 END");
  objects.Bind(1, user);
  // Read to the end before the first drop, because the drops change the table being read. An entry
  // may therefore be gone by its turn, which is why the loop looks some objects up again.
  std::vector<std::pair<std::string, std::string>> owned;
  while (objects.Step()) owned.emplace_back(objects.Text(0), objects.Text(1));
  bool has_links =
      ctx.db.QueryText("SELECT name FROM tvx_links WHERE owner = ?1", user).has_value();
  // Links are not in the object list, so a user who owns nothing but a link needs the separate
  // test to be refused without CASCADE.
  if ((!owned.empty() || has_links) && !s.cascade) Fail(kCascadeNeeded, user, s.name.pos);
  // The objects go as their own DROP statements would take them, in the rights of DROP USER.
  bool saved = ctx.internal;
  // The raised flag covers the drop loop and nothing else. Refresh follows each change of it, and
  // both ways out of the loop put the saved value back.
  ctx.internal = true;
  ctx.Refresh();
  try {
    for (const auto& [name, type] : owned) {
      if (IsStoredObjectType(type)) {
        // A trigger may have gone with its table already.
        if (auto o = catalog::FindObject(ctx.db, user, name, NamespaceOf(type)))
          catalog::RemoveObject(ctx.db, o->id);
        continue;
      }
      if (type == "INDEX") {
        if (!catalog::FindObject(ctx.db, user, name, kIndexSpace)) continue;  // went with a key
        // An index with the owner and name of a constraint is taken to belong to that constraint,
        // so it is left for the DROP of the table later in the list.
        SqlStmt k = ctx.db.Prepare("SELECT 1 FROM tvx_constraints WHERE owner = ?1 AND name = ?2");
        k.Bind(1, user).Bind(2, name);
        if (k.Step()) continue;  // goes with its table
      }
      // A type not named here ends up as a snapshot. A new object type needs a branch of its own,
      // unless IsStoredObjectType accepts it and it is removed above.
      StmtKind kind = type == "TABLE"     ? StmtKind::kDropTable
                      : type == "VIEW"    ? StmtKind::kDropView
                      : type == "INDEX"   ? StmtKind::kDropIndex
                      : type == "SYNONYM" ? StmtKind::kDropSynonym
                      : type == "CLUSTER" ? StmtKind::kDropCluster
                                          : StmtKind::kDropSnapshot;
      DropStmt d(kind);
      d.name = Qualified(user, name);
      // Foreign keys that refer to the table go with it, so the tables need no order among
      // themselves.
      d.cascade_constraints = true;
      if (kind == StmtKind::kDropSnapshot) {
        DropSnapshot(ctx, d);
      } else {
        ExecTableDdl(ctx, d);
      }
    }
  } catch (...) {
    // Without this, an error in one drop would leave the context with the rights of the internal
    // user.
    ctx.internal = saved;
    ctx.Refresh();
    throw;
  }
  ctx.internal = saved;
  ctx.Refresh();
  ctx.db.Prepare("DELETE FROM tvx_links WHERE owner = ?1").Bind(1, user).Run();
  ctx.db.Prepare("DELETE FROM tvx_repcat WHERE sname = ?1").Bind(1, user).Run();
  ctx.db.Prepare("DELETE FROM tvx_repobject WHERE sname = ?1").Bind(1, user).Run();
  ForgetGrantee(ctx, user);
  ForgetUserProfile(ctx.db, user);
  ctx.db.Prepare("DELETE FROM tvx_users WHERE name = ?1").Bind(1, user).Run();
}

// The text kept in the auth column of tvx_roles. A role created or altered without identification
// falls to the default, NONE.
const char* RoleAuth(UserRoleStmt::Auth a) {
  switch (a) {
    case UserRoleStmt::Auth::kPassword:
      return "PASSWORD";
    case UserRoleStmt::Auth::kExternally:
      return "EXTERNAL";
    default:
      return "NONE";
  }
}

void CreateRole(const SecurityContext& ctx, const UserRoleStmt& s) {
  Require(ctx, "CREATE ROLE");
  if (NameTaken(ctx, s.name.text)) Fail(kRoleNameConflict, s.name.text, s.name.pos);
  SqlStmt ins = ctx.db.Prepare("INSERT INTO tvx_roles(name, auth, verifier) VALUES(?1, ?2, ?3)");
  ins.Bind(1, s.name.text).Bind(2, RoleAuth(s.auth));
  if (s.auth == UserRoleStmt::Auth::kPassword) {
    ins.Bind(3, MakeVerifier(s.password.text, ctx.cost));
  } else {
    ins.BindNull(3);
  }
  ins.Run();
  // The creator holds the new role with the right to pass it on, as in Tarvex7.
  if (!ctx.internal) AddGrant(ctx, kRoleGrants, ctx.user, s.name.text, true);
}

void AlterRole(const SecurityContext& ctx, const UserRoleStmt& s) {
  if (!catalog::RoleExists(ctx.db, s.name.text)) Fail(kNoSuchRole, s.name.text, s.name.pos);
  if (!ctx.rights.Has("ALTER ANY ROLE") && !HasAdminOption(ctx, s.name.text, true))
    Fail(kInsufficientPrivileges);
  // Stays empty unless a password is given, so changing a role to external or no identification
  // also erases its old verifier.
  std::optional<std::string> v;
  if (s.auth == UserRoleStmt::Auth::kPassword) v = MakeVerifier(s.password.text, ctx.cost);
  SetVerifier(ctx, "tvx_roles", s.name.text, v, RoleAuth(s.auth));
}

void DropRole(const SecurityContext& ctx, const UserRoleStmt& s) {
  if (!catalog::RoleExists(ctx.db, s.name.text)) Fail(kNoSuchRole, s.name.text, s.name.pos);
  if (!ctx.rights.Has("DROP ANY ROLE") && !HasAdminOption(ctx, s.name.text, true))
    Fail(kInsufficientPrivileges);
  // Takes the role away from its holders and deletes what was granted to it, so a role created
  // later under the same name does not inherit those grants.
  ForgetGrantee(ctx, s.name.text);
  ctx.db.Prepare("DELETE FROM tvx_roles WHERE name = ?1").Bind(1, s.name.text).Run();
}

bool IsSystemPrivilege(const SecurityContext& ctx, const std::string& p) {
  return ctx.db.QueryText("SELECT name FROM tvx_privilege_map WHERE name = ?1", p).has_value();
}

void RequireGrantee(const SecurityContext& ctx, const Name& g) {
  // PUBLIC has no row of its own among users or roles, as NameTaken keeps its name free, so it
  // must pass before the lookups.
  if (g.text == "PUBLIC") return;
  if (!catalog::UserExists(ctx.db, g.text) && !catalog::RoleExists(ctx.db, g.text))
    Fail(kNoSuchGrantee, g.text, g.pos);
}

// True when `to` is among the roles that `from` brings, so granting `from` to `to` would
// close a circle.
bool Reaches(const SecurityContext& ctx, const std::string& from, const std::string& to) {
  // Walks the role grants with a stack, starting at `from`. Example: A holds B and B holds C. For
  // GRANT A TO C the walk starts at A, finds B, then C, which is `to`, so the result is true and
  // the grant is refused.
  std::set<std::string> seen;
  std::vector<std::string> pending = {from};
  SqlStmt s = ctx.db.Prepare("SELECT granted_role FROM tvx_role_grants WHERE grantee = ?1");
  while (!pending.empty()) {
    std::string r = pending.back();
    pending.pop_back();
    if (r == to) return true;
    // A role can be reached by several paths; it is expanded once, which also ends the walk if the
    // stored grants contain a circle.
    if (!seen.insert(r).second) continue;
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    sqlite3_reset(s.raw());
    s.Bind(1, r);
    while (s.Step()) pending.push_back(s.Text(0));
  }
  return false;
}

// The object privileges an object of `type` takes; none for a kind that takes no grants.
const std::vector<std::string>& PrivilegesOf(const std::string& type) {
  // The lists are static because the function returns references to them. The empty one is how
  // ObjectGrant recognizes a type that takes no grants.
  static const std::vector<std::string> table = {"ALTER",      "DELETE", "INDEX", "INSERT",
                                                 "REFERENCES", "SELECT", "UPDATE"};
  static const std::vector<std::string> sequence = {"ALTER", "SELECT"};
  static const std::vector<std::string> code = {"EXECUTE"};
  static const std::vector<std::string> none;
  if (type == "TABLE" || type == "VIEW" || type == "SNAPSHOT") return table;
  if (type == "SEQUENCE") return sequence;
  if (type == "PROCEDURE" || type == "FUNCTION" || type == "PACKAGE") return code;
  return none;
}

// A view is granted on only while its text resolves in what its owner holds directly
// (4063 otherwise), and only when its owner may pass on what it reads of other users: it
// holds SELECT on those objects with the grant option (1720 otherwise). So a grant of a view
// never passes on more than its owner may.
void RequireGrantableView(const SecurityContext& ctx, const ObjectInfo& view) {
  Rights owner;
  owner.LoadDirect(ctx.db, view.owner);
  // A view of SYS passes at once, since LoadDirect gives that owner every privilege.
  if (owner.internal()) return;
  Translator tr(ctx.db, owner, view.owner,
                [&ctx](const std::string& link, const std::vector<std::string>& parts) {
                  return ctx.links.Read(ctx, link, parts);
                });
  std::string owner_name, object_name;
  // Called for its effects: it fails if the view does not resolve in the owner's rights, and it
  // fills view_reads for the loop below. The two names it returns are not used.
  tr.Table(Qualified(view.owner, view.name), &owner_name, &object_name);
  SqlStmt option = ctx.db.Prepare(
      "SELECT 1 FROM tvx_tab_privs WHERE obj_id = ?1 AND privilege = 'SELECT' AND grantable = "
      "'YES' AND grantee IN (?2, 'PUBLIC')");
  for (const Translator::ViewRead& read : tr.view_reads()) {
    // The owner needs no grant option on its own objects. If A's view reads A.T and B.T, only B.T
    // is looked up, and it needs a grantable SELECT row for A or PUBLIC.
    if (read.owner == view.owner) continue;
    sqlite3_reset(option.raw());
    option.Bind(1, read.id).Bind(2, view.owner);
    if (!option.Step()) Fail(kNoGrantOption, read.owner + "." + read.name);
  }
}

// A privilege on an object, or on some of a table's columns when `columns` is not empty.
struct ObjectPrivilege {
  std::string name;
  std::vector<std::string> columns;
};

// The privileges a GRANT or REVOKE names. Only UPDATE and REFERENCES are granted by column
// (990 otherwise), on a table's own columns (904 otherwise), and revoked only whole (1750).
std::vector<ObjectPrivilege> NamedPrivileges(const SecurityContext& ctx, const GrantStmt& s,
                                             const ObjectInfo& o, bool grant) {
  std::vector<ObjectPrivilege> privs;
  // The privileges, their column lists and their positions are parallel arrays: index i means the
  // same privilege in all three.
  for (size_t i = 0; i < s.privileges.size(); ++i) {
    const std::string& p = s.privileges[i];
    const std::vector<Name>& columns = s.columns[i];
    if (!columns.empty()) {
      if (!grant) Fail(kRevokeByColumn, {}, s.privilege_pos[i]);
      if ((p != "UPDATE" && p != "REFERENCES") || o.type != "TABLE")
        Fail(kInvalidPrivilege, {}, s.privilege_pos[i]);
      std::vector<ColumnInfo> cols = catalog::Columns(ctx.db, o.id);
      ObjectPrivilege priv{p, {}};
      for (const Name& c : columns) {
        // The result is dropped; the call is there to fail on a name that is not a column of the
        // table.
        ColumnNamed(cols, c);
        priv.columns.push_back(c.text);
      }
      privs.push_back(std::move(priv));
      continue;
    }
    // ALL expands to the list for the object's type: on a sequence it becomes ALTER and SELECT,
    // each then handled as if it had been written out.
    if (p == "ALL" || p == "ALL PRIVILEGES") {
      for (const std::string& t : PrivilegesOf(o.type)) privs.push_back({t, {}});
      continue;
    }
    bool known = false;
    for (const std::string& t : PrivilegesOf(o.type)) known = known || t == p;
    if (!known) Fail(kInvalidPrivilege, {}, s.privilege_pos[i]);
    privs.push_back({p, {}});
  }
  return privs;
}

// The user may grant `p` on `o` (its column `column` when not empty): it owns `o` or holds
// the privilege with the grant option, on the table or on that column.
bool MayGrant(const SecurityContext& ctx, const ObjectInfo& o, const std::string& p,
              const std::string& column) {
  if (o.owner == ctx.user || ctx.internal) return true;
  // The option must be held under the user's own name; one held by a role or by PUBLIC is not
  // looked at. For a whole-table grant `column` is empty and matches no column row, so an option
  // on single columns is not enough.
  SqlStmt opt = ctx.db.Prepare(
      "SELECT 1 FROM tvx_tab_privs WHERE obj_id = ?1 AND privilege = ?2 AND grantable = 'YES' "
      "AND grantee = ?3 UNION ALL SELECT 1 FROM tvx_col_privs WHERE obj_id = ?1 AND privilege = "
      "?2 AND grantable = 'YES' AND grantee = ?3 AND column_name = ?4");
  opt.Bind(1, o.id).Bind(2, p).Bind(3, ctx.user).Bind(4, column);
  return opt.Step();
}

void GrantOn(const SecurityContext& ctx, const ObjectInfo& o, const ObjectPrivilege& p,
             const std::string& grantee, bool with_option) {
  // A grant on the whole table is one row in tvx_tab_privs. One by column is a row per column in
  // tvx_col_privs: UPDATE on A and B writes two, each after its own MayGrant check. The grantor
  // stored in both cases is what RevokeOn compares later.
  if (p.columns.empty()) {
    if (!MayGrant(ctx, o, p.name, {})) Denied(ctx, o);
    ctx.db
        .Prepare(
            "INSERT OR REPLACE INTO tvx_tab_privs(grantor, grantee, obj_id, privilege, "
            "grantable) VALUES(?1, ?2, ?3, ?4, ?5)")
        .Bind(1, ctx.user)
        .Bind(2, grantee)
        .Bind(3, o.id)
        .Bind(4, p.name)
        .Bind(5, with_option ? "YES" : "NO")
        .Run();
    return;
  }
  for (const std::string& column : p.columns) {
    if (!MayGrant(ctx, o, p.name, column)) Denied(ctx, o);
    ctx.db
        .Prepare(
            "INSERT OR REPLACE INTO tvx_col_privs(grantor, grantee, obj_id, column_name, "
            "privilege, grantable) VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, ctx.user)
        .Bind(2, grantee)
        .Bind(3, o.id)
        .Bind(4, column)
        .Bind(5, p.name)
        .Bind(6, with_option ? "YES" : "NO")
        .Run();
  }
}

// A privilege revoked on the table goes with its grants on the table's columns.
void RevokeOn(const SecurityContext& ctx, const ObjectInfo& o, const std::string& p,
              const std::string& grantee) {
  // The owner and the internal user remove the grant whoever made it; anyone else removes just the
  // rows with the own name as grantor. That condition adds ?4 to the SQL, so its bind is
  // conditional as well.
  bool owner = o.owner == ctx.user || ctx.internal;
  int changes = 0;
  for (const char* privs : {"tvx_tab_privs", "tvx_col_privs"}) {
    SqlStmt del = ctx.db.Prepare(std::string("DELETE FROM ") + privs +
                                 " WHERE obj_id = ?1 AND privilege = ?2 AND grantee = ?3" +
                                 (owner ? "" : " AND grantor = ?4"));
    del.Bind(1, o.id).Bind(2, p).Bind(3, grantee);
    if (!owner) del.Bind(4, ctx.user);
    del.Run();
    // Summed because sqlite3_changes covers one DELETE at a time. With no table row and two column
    // rows the sum is 0 + 2, and the revoke succeeds; it fails when both tables had nothing to
    // delete.
    changes += sqlite3_changes(ctx.db.raw());
  }
  if (changes == 0) Fail(kNotGrantedByYou);
}

void ObjectGrant(const SecurityContext& ctx, const GrantStmt& s, bool grant) {
  auto o = catalog::FindObject(ctx.db, OwnerOf(ctx, s.object), s.object.object().text);
  // An object whose type takes no grants, such as an index, gets the same error as one that does
  // not exist.
  if (!o || PrivilegesOf(o->type).empty()) Fail(kNoSuchTable, {}, s.object.pos);
  // Tested for GRANT alone, so privileges on a view whose text no longer resolves can still be
  // revoked.
  if (grant && o->type == "VIEW") RequireGrantableView(ctx, *o);
  // The whole privilege list is checked before the first grantee is handled, so an invalid
  // privilege fails before any row is written.
  std::vector<ObjectPrivilege> privs = NamedPrivileges(ctx, s, *o, grant);
  for (const Name& g : s.grantees) {
    RequireGrantee(ctx, g);
    for (const ObjectPrivilege& p : privs) {
      if (grant) {
        GrantOn(ctx, *o, p, g.text, s.with_option);
      } else {
        RevokeOn(ctx, *o, p.name, g.text);
      }
    }
  }
}

void GrantOrRevoke(const SecurityContext& ctx, const GrantStmt& s) {
  bool grant = s.kind == StmtKind::kGrant;
  if (s.on_object) return ObjectGrant(ctx, s, grant);
  for (size_t i = 0; i < s.privileges.size(); ++i) {
    const std::string& p = s.privileges[i];
    // Roles are looked up first, so a name that is both a role and a system privilege is treated
    // as the role.
    bool role = catalog::RoleExists(ctx.db, p);
    if (!role && !IsSystemPrivilege(ctx, p)) {
      // Chooses the error for an unknown name: a single word such as CLERK is reported as a
      // missing role, while several words, such as CREATE NOTHING, are reported as an invalid
      // privilege.
      bool one_word = p.find(' ') == std::string::npos;
      if (one_word) Fail(kNoSuchRole, p, s.privilege_pos[i]);
      Fail(kInvalidPrivilege, {}, s.privilege_pos[i]);
    }
    // Either the general privilege or the admin option on this one role or privilege is enough,
    // and REVOKE asks for the same right as GRANT.
    if (role ? !(ctx.rights.Has("GRANT ANY ROLE") || HasAdminOption(ctx, p, true))
             : !(ctx.rights.Has("GRANT ANY PRIVILEGE") || HasAdminOption(ctx, p, false)))
      Fail(kInsufficientPrivileges);
    for (const Name& g : s.grantees) {
      RequireGrantee(ctx, g);
      const GrantTable& table = role ? kRoleGrants : kSystemGrants;
      if (grant) {
        // Tested before the row is added, against the grants stored so far, including those made
        // for earlier items of this statement.
        if (role && (g.text == p || Reaches(ctx, p, g.text))) Fail(kCircularRole, {}, g.pos);
        AddGrant(ctx, table, g.text, p, s.with_option);
      } else if (!RemoveGrant(ctx, table, g.text, p)) {
        if (role) Fail(kRoleNotGranted, p, g.pos);
        Fail(kPrivilegeNotGranted, g.text, g.pos);
      }
    }
  }
}

}  // namespace

// The casts are unchecked: a statement's kind must agree with its real class, UserRoleStmt for the
// user and role kinds and GrantStmt for GRANT and REVOKE. A new kind needs a case here, or it
// fails as an invalid statement.
void ExecSecurity(const SecurityContext& ctx, const Stmt& stmt) {
  switch (stmt.kind) {
    case StmtKind::kCreateUser:
      return CreateUser(ctx, static_cast<const UserRoleStmt&>(stmt));
    case StmtKind::kAlterUser:
      return AlterUser(ctx, static_cast<const UserRoleStmt&>(stmt));
    case StmtKind::kDropUser:
      return DropUser(ctx, static_cast<const UserRoleStmt&>(stmt));
    case StmtKind::kCreateRole:
      return CreateRole(ctx, static_cast<const UserRoleStmt&>(stmt));
    case StmtKind::kAlterRole:
      return AlterRole(ctx, static_cast<const UserRoleStmt&>(stmt));
    case StmtKind::kDropRole:
      return DropRole(ctx, static_cast<const UserRoleStmt&>(stmt));
    case StmtKind::kGrant:
    case StmtKind::kRevoke:
      return GrantOrRevoke(ctx, static_cast<const GrantStmt&>(stmt));
    default:
      Fail(kInvalidStatement);
  }
}

}  // namespace tvx::engine
