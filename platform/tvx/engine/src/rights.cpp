// Loading and asking the rights of the logged-on user (see rights.h).
#include "rights.h"

#include <vector>

#include "sqlite_db.h"

namespace tvx::engine {

// Gathers a user's grants into in-memory sets and answers privilege questions from them, so a
// grant changed later shows only after another load. Load follows roles to any depth, while
// LoadDirect takes only what is granted to the owner or to PUBLIC. Both clear the old sets before
// LoadPrivileges, which only adds. The internal flag makes every question succeed.
void Rights::Load(Db& db, const std::string& user, bool internal) {
  user_ = user;
  internal_ = internal;
  roles_.clear();
  privileges_.clear();
  object_privs_.clear();
  column_privs_.clear();
  std::set<std::string> grantees = {user, "PUBLIC"};
  std::vector<std::string> pending(grantees.begin(), grantees.end());
  SqlStmt roles = db.Prepare("SELECT granted_role FROM tvx_role_grants WHERE grantee = ?1");
  while (!pending.empty()) {
    std::string g = pending.back();
    pending.pop_back();
    sqlite3_reset(roles.raw());
    roles.Bind(1, g);
    while (roles.Step()) {
      std::string r = roles.Text(0);
      // Only a role seen for the first time is queued, so roles granted to each other in a circle
      // still end: if A holds B and B holds A, each is expanded once.
      if (roles_.insert(r).second) pending.push_back(r);
    }
  }
  // Privileges are read for the user, PUBLIC and every role reached, including roles granted to
  // PUBLIC.
  grantees.insert(roles_.begin(), roles_.end());
  LoadPrivileges(db, grantees);
}

void Rights::LoadDirect(Db& db, const std::string& owner) {
  user_ = owner;
  // Here the flag follows from the name SYS, whereas Load takes it from its caller.
  internal_ = owner == "SYS";
  roles_.clear();
  privileges_.clear();
  object_privs_.clear();
  column_privs_.clear();
  LoadPrivileges(db, {owner, "PUBLIC"});
}

void Rights::LoadPrivileges(Db& db, const std::set<std::string>& grantees) {
  SqlStmt privs = db.Prepare("SELECT privilege FROM tvx_sys_privs WHERE grantee = ?1");
  SqlStmt objs = db.Prepare("SELECT obj_id, privilege FROM tvx_tab_privs WHERE grantee = ?1");
  SqlStmt cols =
      db.Prepare("SELECT obj_id, privilege, column_name FROM tvx_col_privs WHERE grantee = ?1");
  for (const std::string& g : grantees) {
    sqlite3_reset(privs.raw());
    privs.Bind(1, g);
    while (privs.Step()) privileges_.insert(privs.Text(0));
    sqlite3_reset(objs.raw());
    objs.Bind(1, g);
    while (objs.Step()) object_privs_[objs.Int(0)].insert(objs.Text(1));
    sqlite3_reset(cols.raw());
    cols.Bind(1, g);
    while (cols.Step()) column_privs_[cols.Int(0)][cols.Text(1)].insert(cols.Text(2));
  }
}

bool Rights::Has(const std::string& privilege) const {
  return internal_ || privileges_.count(privilege) > 0;
}

// An owner needs no grant on their own object, and a stored "ALL" stands for whichever privilege
// is asked.
bool Rights::HasOn(int64_t obj_id, const std::string& owner, const std::string& privilege) const {
  if (internal_ || owner == user_) return true;
  auto it = object_privs_.find(obj_id);
  return it != object_privs_.end() && (it->second.count(privilege) || it->second.count("ALL"));
}

bool Rights::HasOnColumn(int64_t obj_id, const std::string& owner, const std::string& privilege,
                         const std::string& column) const {
  // A right on the whole object covers each column, so column grants matter only when this fails.
  if (HasOn(obj_id, owner, privilege)) return true;
  auto table = column_privs_.find(obj_id);
  if (table == column_privs_.end()) return false;
  auto priv = table->second.find(privilege);
  return priv != table->second.end() && priv->second.count(column) > 0;
}

bool Rights::HasOnAnyColumn(int64_t obj_id, const std::string& owner,
                            const std::string& privilege) const {
  if (HasOn(obj_id, owner, privilege)) return true;
  auto table = column_privs_.find(obj_id);
  // The key alone is enough, because an entry is created only together with its first column.
  return table != column_privs_.end() && table->second.count(privilege) > 0;
}

bool Rights::Sees(int64_t obj_id, const std::string& owner) const {
  if (internal_ || owner == user_ || Has("SELECT ANY TABLE")) return true;
  // Any grant on the object or one of its columns counts here, whatever the privilege.
  return object_privs_.count(obj_id) > 0 || column_privs_.count(obj_id) > 0;
}

}  // namespace tvx::engine
