// What the logged-on user may do and see: the roles it holds (through grants to it and to
// PUBLIC, followed through roles), the system privileges they bring, and its object
// privileges. Loaded from the catalog before every statement, so a grant made by another
// session counts at the next statement.
#ifndef TVX_ENGINE_RIGHTS_H
#define TVX_ENGINE_RIGHTS_H

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace tvx::engine {

class Db;

class Rights {
 public:
  // Loads the rights of `user`; `internal` (the operating-system administrator's log-on)
  // holds every privilege.
  void Load(Db& db, const std::string& user, bool internal);
  // Loads what `owner` holds directly (granted to it or to PUBLIC, not through a role): the
  // rights a view of `owner` reads in. SYS holds every privilege.
  void LoadDirect(Db& db, const std::string& owner);

  const std::string& user() const { return user_; }
  bool internal() const { return internal_; }
  // A system privilege such as "CREATE TABLE" (also true through "... ANY ..." forms for
  // the caller to test separately).
  bool Has(const std::string& privilege) const;
  // The user holds `role` (directly, through PUBLIC or through another role).
  bool HoldsRole(const std::string& role) const { return internal_ || roles_.count(role) > 0; }
  const std::set<std::string>& roles() const { return roles_; }
  // The dictionary views of the administrator (sys.dba_*) are open to holders of the DBA
  // role and of SELECT ANY TABLE.
  bool ReadsDbaViews() const { return internal_ || HoldsRole("DBA") || Has("SELECT ANY TABLE"); }
  // An object privilege (SELECT, INSERT, ...) on the object, through the user, PUBLIC or a
  // role; the owner has them all.
  bool HasOn(int64_t obj_id, const std::string& owner, const std::string& privilege) const;
  // The privilege granted on column `column` of the table (UPDATE and REFERENCES are granted
  // by column), or on the whole table.
  bool HasOnColumn(int64_t obj_id, const std::string& owner, const std::string& privilege,
                   const std::string& column) const;
  // The privilege granted on at least one column of the table, or on the whole table.
  bool HasOnAnyColumn(int64_t obj_id, const std::string& owner, const std::string& privilege) const;
  // The object appears in the all_* views: owned, any privilege on it, or SELECT ANY TABLE.
  bool Sees(int64_t obj_id, const std::string& owner) const;
  // Grantee names that count as this user: itself, PUBLIC and its roles.
  bool IsMe(const std::string& grantee) const {
    return grantee == user_ || grantee == "PUBLIC" || roles_.count(grantee) > 0;
  }

 private:
  std::string user_;
  bool internal_ = false;
  std::set<std::string> roles_;
  std::set<std::string> privileges_;
  std::map<int64_t, std::set<std::string>> object_privs_;
  // Per table, per privilege: the columns it is granted on.
  std::map<int64_t, std::map<std::string, std::set<std::string>>> column_privs_;

  // The system and object privileges granted to `grantees`.
  void LoadPrivileges(Db& db, const std::set<std::string>& grantees);
};

}  // namespace tvx::engine

#endif
