// Creating a database (catalog, predefined roles and their privileges, SYS and SYSTEM, the
// local administrator's account, tablespaces, parameters) and finding databases: the local
// database's directory and the alias file.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "winsys/ascii.h"
#include "winsys/env.h"
#include "winsys/replace_file.h"

#include "catalog.h"
#include "errors.h"
#include "functions.h"
#include "secrets.h"
#include "session_context.h"
#include "tvx_engine.h"

namespace tvx::engine {
namespace {

// The order matters: Populate numbers the privileges by their place in this list, so an entry put
// in the middle shifts the numbers of those after it in databases created from then on. A name
// listed twice would break the unique key of tvx_privilege_map.
const std::vector<std::string>& SystemPrivileges() {
  static const std::vector<std::string> p = {"ALTER SYSTEM",
                                             "CREATE SESSION",
                                             "ALTER SESSION",
                                             "RESTRICTED SESSION",
                                             "CREATE TABLESPACE",
                                             "ALTER TABLESPACE",
                                             "DROP TABLESPACE",
                                             "UNLIMITED TABLESPACE",
                                             "CREATE USER",
                                             "BECOME USER",
                                             "ALTER USER",
                                             "DROP USER",
                                             "CREATE ROLE",
                                             "ALTER ANY ROLE",
                                             "DROP ANY ROLE",
                                             "GRANT ANY ROLE",
                                             "GRANT ANY PRIVILEGE",
                                             "CREATE TABLE",
                                             "CREATE ANY TABLE",
                                             "ALTER ANY TABLE",
                                             "BACKUP ANY TABLE",
                                             "DROP ANY TABLE",
                                             "LOCK ANY TABLE",
                                             "COMMENT ANY TABLE",
                                             "SELECT ANY TABLE",
                                             "INSERT ANY TABLE",
                                             "UPDATE ANY TABLE",
                                             "DELETE ANY TABLE",
                                             "CREATE ANY INDEX",
                                             "ALTER ANY INDEX",
                                             "DROP ANY INDEX",
                                             "CREATE SYNONYM",
                                             "CREATE ANY SYNONYM",
                                             "DROP ANY SYNONYM",
                                             "CREATE PUBLIC SYNONYM",
                                             "DROP PUBLIC SYNONYM",
                                             "CREATE VIEW",
                                             "CREATE ANY VIEW",
                                             "DROP ANY VIEW",
                                             "CREATE SEQUENCE",
                                             "CREATE ANY SEQUENCE",
                                             "SELECT ANY SEQUENCE",
                                             "CREATE DATABASE LINK",
                                             "CREATE PUBLIC DATABASE LINK",
                                             "DROP PUBLIC DATABASE LINK",
                                             "CREATE PROCEDURE",
                                             "CREATE ANY PROCEDURE",
                                             "EXECUTE ANY PROCEDURE",
                                             "CREATE TRIGGER",
                                             "CREATE CLUSTER",
                                             "CREATE SNAPSHOT",
                                             "CREATE ANY SNAPSHOT",
                                             "ALTER ANY SNAPSHOT",
                                             "DROP ANY SNAPSHOT",
                                             "ALTER DATABASE"};
  // Those of profiles, sequences, stored code and triggers come last.
  static const std::vector<std::string> all = [] {
    // This runs once, at the first call, and later calls return the same list. The 55 names above
    // come first, so the object privileges take places 56 to 64.
    std::vector<std::string> v = p;
    v.insert(v.end(), catalog::kObjectPrivileges.begin(), catalog::kObjectPrivileges.end());
    return v;
  }();
  return all;
}

// One predefined role and the system privileges Populate grants to it.
struct RoleDef {
  const char* name;
  std::vector<std::string> privileges;
};

// The privilege names are stored as plain text and not checked against SystemPrivileges(), so they
// must be spelled exactly as there. DBA takes that whole list and so gains a new privilege without
// a change here.
const std::vector<RoleDef>& PredefinedRoles() {
  static const std::vector<RoleDef> roles = {
      {"CONNECT",
       {"CREATE SESSION", "ALTER SESSION", "CREATE TABLE", "CREATE VIEW", "CREATE SYNONYM",
        "CREATE DATABASE LINK", "CREATE SEQUENCE", "CREATE CLUSTER"}},
      {"RESOURCE",
       {"CREATE TABLE", "CREATE SEQUENCE", "CREATE PROCEDURE", "CREATE TRIGGER", "CREATE CLUSTER"}},
      {"DBA", SystemPrivileges()},
      {"EXP_FULL_DATABASE", {"SELECT ANY TABLE", "BACKUP ANY TABLE", "EXECUTE ANY PROCEDURE"}},
      {"IMP_FULL_DATABASE",
       {"CREATE ANY TABLE", "ALTER ANY TABLE", "DROP ANY TABLE", "INSERT ANY TABLE",
        "CREATE ANY INDEX", "CREATE ANY VIEW", "CREATE ANY SYNONYM", "CREATE PUBLIC SYNONYM",
        "CREATE USER", "ALTER USER", "CREATE ROLE", "GRANT ANY ROLE", "CREATE PUBLIC DATABASE LINK",
        "CREATE ANY SNAPSHOT", "COMMENT ANY TABLE", "SELECT ANY TABLE", "EXECUTE ANY PROCEDURE",
        "CREATE ANY SEQUENCE", "CREATE ANY PROCEDURE", "CREATE ANY TRIGGER", "CREATE PROFILE"}},
  };
  return roles;
}

// The sizes are in bytes and only go into the catalog row; creating a database makes no file for a
// tablespace.
struct TablespaceDef {
  const char* name;
  int64_t bytes;
  const char* contents;
};

constexpr TablespaceDef kTablespaces[] = {
    {"SYSTEM", 20 * 1024 * 1024, "PERMANENT"},
    {"USER_DATA", 10 * 1024 * 1024, "PERMANENT"},
    {"ROLLBACK_DATA", 5 * 1024 * 1024, "PERMANENT"},
    {"TEMPORARY_DATA", 5 * 1024 * 1024, "TEMPORARY"},
};

// The database name: the directory's name in upper case, letters, digits and "_", at most 8.
std::string DbName(const std::string& directory) {
  // For "/data/sales/" filename() is empty, as the path ends in a slash; the parent path
  // "/data/sales" then gives "sales". For "/" both are empty.
  std::string base = std::filesystem::path(directory).filename().string();
  if (base.empty()) base = std::filesystem::path(directory).parent_path().filename().string();
  std::string out;
  // "my-database1" becomes "MY_DATAB": the hyphen turns into "_" and the loop stops at eight
  // characters. The cast is needed because isalnum is undefined for negative char values.
  for (char c : base) {
    if (out.size() == 8) break;
    out += std::isalnum(static_cast<unsigned char>(c)) ? winsys::ascii_upper(c) : '_';
  }
  // A name must begin with a letter. "2024" becomes "TVX2024", and an empty name becomes "TVX".
  // Keeping at most five characters behind the prefix holds the limit of eight.
  if (out.empty() || !std::isalpha(static_cast<unsigned char>(out[0])))
    out = "TVX" + out.substr(0, 5);
  return out;
}

// HOME comes first, so a user can redirect the paths built from it. The password entry of the
// effective user is next, and the current directory is the last resort.
std::string HomeDir() {
  const std::optional<std::string> home = winsys::env_get("HOME");
  if (home && !home->empty()) return *home;
  struct passwd* pw = getpwuid(geteuid());
  return pw && pw->pw_dir ? pw->pw_dir : ".";
}

// A variable set to the empty string counts as unset; otherwise a path built on it would begin at
// the root directory.
std::string EnvOr(const char* name, const std::string& fallback) {
  const std::optional<std::string> v = winsys::env_get(name);
  return v && !v->empty() ? *v : fallback;
}

// The carriage return is stripped too, so a file with CRLF line ends reads like one with LF. Text
// of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// This runs inside the transaction that Build opens, on a connection where the SQL functions are
// already registered. `directory` is the database's final place, not the one it is being built in,
// because the database name and control_files are taken from it.
void Populate(Db& db, const std::string& directory, const CreateOptions& o) {
  catalog::CreateSchema(db);
  std::string db_name = DbName(directory);
  std::string domain = winsys::ascii_upper(o.domain);
  // For directory "sales" and domain "world" the global name is SALES.WORLD, and without a domain
  // just SALES. A global name given in the options replaces both and is only put in upper case.
  std::string global = o.global_name.empty() ? (domain.empty() ? db_name : db_name + "." + domain)
                                             : winsys::ascii_upper(o.global_name);
  catalog::SetMeta(db, "catalog_version", kCatalogVersion);
  catalog::SetMeta(db, "db_name", db_name);
  catalog::SetMeta(db, "db_domain", domain);
  catalog::SetMeta(db, "global_name", global);
  catalog::SetMeta(db, "os_user", o.os_user);
  catalog::SetMeta(db, "hash_cost", HashCostText(o.hash_cost));
  // The numbers stored are negative and count down from -1: ALTER SYSTEM is -1, CREATE SESSION -2.
  // The same counter is set back to 1 for the parameters further down.
  int64_t n = 1;
  for (const std::string& p : SystemPrivileges())
    db.Prepare("INSERT INTO tvx_privilege_map(privilege, name) VALUES(?1, ?2)")
        .Bind(1, -n++)
        .Bind(2, p)
        .Run();
  for (const TablespaceDef& t : kTablespaces)
    db.Prepare(
          "INSERT INTO tvx_tablespaces(name, bytes, status, contents) VALUES(?1, ?2, 'ONLINE', ?3)")
        .Bind(1, t.name)
        .Bind(2, t.bytes)
        .Bind(3, t.contents)
        .Run();
  for (const RoleDef& r : PredefinedRoles()) {
    db.Prepare("INSERT INTO tvx_roles(name, auth) VALUES(?1, 'NONE')").Bind(1, r.name).Run();
    // Only DBA gets its privileges with the admin option; the other predefined roles hold theirs
    // without it.
    bool admin = std::string(r.name) == "DBA";
    for (const std::string& p : r.privileges)
      db.Prepare("INSERT INTO tvx_sys_privs(grantee, privilege, admin_option) VALUES(?1, ?2, ?3)")
          .Bind(1, r.name)
          .Bind(2, p)
          .Bind(3, admin ? "YES" : "NO")
          .Run();
  }
  // DBA receives these two roles by a role grant, so they stay separate roles which can also be
  // granted to others.
  for (const char* r : {"EXP_FULL_DATABASE", "IMP_FULL_DATABASE"})
    db.Prepare(
          "INSERT INTO tvx_role_grants(grantee, granted_role, admin_option) VALUES('DBA', ?1, "
          "'NO')")
        .Bind(1, r)
        .Run();
  // A null pointer, not an empty password, marks an external account: its verifier is null and
  // external is 1. All accounts made here get CONNECT, RESOURCE and DBA with the admin option.
  auto add_user = [&](const std::string& name, const std::string* password) {
    SqlStmt s = db.Prepare(
        "INSERT INTO tvx_users(name, verifier, external, default_ts, temp_ts, created) "
        "VALUES(?1, ?2, ?3, 'SYSTEM', 'SYSTEM', tvx_sysdate())");
    s.Bind(1, name);
    if (password) {
      s.Bind(2, MakeVerifier(*password, o.hash_cost));
    } else {
      s.BindNull(2);
    }
    s.Bind(3, static_cast<int64_t>(password ? 0 : 1)).Run();
    for (const char* role : {"CONNECT", "RESOURCE", "DBA"})
      db.Prepare(
            "INSERT INTO tvx_role_grants(grantee, granted_role, admin_option) VALUES(?1, ?2, "
            "'YES')")
          .Bind(1, name)
          .Bind(2, role)
          .Run();
  };
  add_user("SYS", &o.sys_password);
  add_user("SYSTEM", &o.system_password);
  std::string os_account = winsys::ascii_upper(o.os_user);
  // An operating system user called "system" would collide with the account just added, as user
  // names are unique, so no further account is made. With an empty name there is none either.
  if (!os_account.empty() && os_account != "SYS" && os_account != "SYSTEM")
    add_user(os_account, nullptr);
  // The value is a std::string while the other texts are literals, because some values are worked
  // out from the options and the directory.
  struct Param {
    const char* name;
    int type;  // 1 boolean, 2 text, 3 integer
    std::string value;
    const char* isdefault;
  };
  // isdefault tells whether the value was left alone: db_domain counts as a default only when no
  // domain was given.
  const Param params[] = {
      {"db_name", 2, db_name, "FALSE"},
      {"db_domain", 2, domain, domain.empty() ? "TRUE" : "FALSE"},
      {"global_names", 1, "FALSE", "TRUE"},
      {"db_block_size", 3, "2048", "TRUE"},
      {"compatible", 2, "7.2.0", "TRUE"},
      {"open_links", 3, "4", "TRUE"},
      {"nls_date_format", 2, "DD-MON-YY", "TRUE"},
      {"control_files", 2, directory + "/" + kDatabaseFile, "FALSE"},
  };
  // The parameters are numbered by their place in the array, from db_name as 1 to control_files as
  // 8.
  n = 1;
  for (const Param& p : params)
    db.Prepare(
          "INSERT INTO tvx_parameters(num, name, type, value, isdefault) VALUES(?1, ?2, ?3, ?4, "
          "?5)")
        .Bind(1, n++)
        .Bind(2, p.name)
        .Bind(3, static_cast<int64_t>(p.type))
        .Bind(4, p.value)
        .Bind(5, p.isdefault)
        .Run();
}

// The directory `path` without trailing slashes ("/" stays).
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // "/data/sales//" gives "/data/sales" and "///" gives "/". An empty path stays empty, which
  // CreateDatabase tests for afterwards.
  return path;
}

// SYS's bookkeeping of incremental exports: what each export wrote (incexp), the number of the
// last one (incvid, one row) and the exports themselves (incfil), with the views of the objects
// deleted since they were exported.
void AddIncrementalExportTables(const std::string& building, const std::string& sys_password) {
  // The log-on needs the catalog and SYS's verifier already committed, so Build calls this only
  // after its own connection is closed. Going through a session, not the raw database, enters the
  // tables in the catalog as SYS's objects.
  auto sys = LogOn(building, "SYS", sys_password);
  // incvid starts with one row of 0, so a first export holds number 1. In exu7del the types 11 and
  // 15 are looked up among the links and fall to DECODE's default, 'DATABASE LINK'; 13 and 14 are
  // left to the two snapshot views. Owner number 1 is shown as PUBLIC without a look at the users.
  RunScript(*sys,
            "CREATE TABLE incexp (owner# NUMBER NOT NULL, name VARCHAR2(30) NOT NULL, type NUMBER "
            "NOT NULL, ctime DATE, itime DATE NOT NULL, expid NUMBER(5) NOT NULL);\n"
            "CREATE TABLE incvid (expid NUMBER(5) NOT NULL);\n"
            "INSERT INTO incvid VALUES (0);\n"
            "CREATE TABLE incfil (expid NUMBER(5) NOT NULL, exptype CHAR(1) NOT NULL, expfile "
            "VARCHAR2(255) NOT NULL, expdate DATE NOT NULL, expuser VARCHAR2(30) NOT NULL);\n"
            "CREATE VIEW exu7del (owner, name, type) AS SELECT DECODE(e.owner#, 1, 'PUBLIC', "
            "(SELECT u.name FROM sys.exu7usr u WHERE u.userid = e.owner#)), e.name, "
            "DECODE(e.type, 2, 'TABLE', 3, 'CLUSTER', 4, 'VIEW', 5, 'SYNONYM', 6, 'SEQUENCE', 7, "
            "'PROCEDURE', 12, 'TRIGGER', 'DATABASE LINK') FROM incexp e WHERE (e.type IN (11, 15) "
            "AND NOT EXISTS (SELECT 1 FROM sys.exu7lnk l WHERE l.ownerid = e.owner# AND l.name = "
            "e.name)) OR (e.type NOT IN (11, 13, 14, 15) AND NOT EXISTS (SELECT 1 FROM "
            "sys.exu7chg c WHERE c.ownerid = e.owner# AND c.name = e.name));\n"
            "CREATE VIEW exu7delsnap (owner, name, type) AS SELECT (SELECT u.name FROM sys.exu7usr "
            "u WHERE u.userid = e.owner#), e.name, 'SNAPSHOT' FROM incexp e WHERE e.type = 13 AND "
            "NOT EXISTS (SELECT 1 FROM sys.exu7snap s WHERE s.ownerid = e.owner# AND s.name = "
            "e.name);\n"
            "CREATE VIEW exu7delsnapl (owner, name, type) AS SELECT (SELECT u.name FROM "
            "sys.exu7usr u WHERE u.userid = e.owner#), e.name, 'SNAPSHOT LOG' FROM incexp e WHERE "
            "e.type = 14 AND NOT EXISTS (SELECT 1 FROM sys.exu7snl s WHERE s.ownerid = e.owner# "
            "AND s.master = e.name);\n"
            "COMMIT;\n");
}

// Builds the database in `building` (an empty directory of its own), as if it lived in
// `directory`, and closes it so that it is one file.
void Build(const std::string& building, const std::string& directory,
           const CreateOptions& options) {
  std::string path = building + "/" + kDatabaseFile;
  {
    // The block around this connection closes it before the log-on below opens the same file. When
    // the last connection to a database in WAL mode closes, SQLite folds the log into the main
    // file, so only that file has to be moved.
    Db db(path, true);
    // The file holds password verifiers: only its owner may read it (the log files SQLite
    // creates beside it take its mode).
    if (::chmod(path.c_str(), 0600) != 0) Fail(kCannotCreateFile, directory);
    // The journal mode cannot be switched to WAL inside a transaction, so this has to come before
    // BEGIN.
    db.Exec("PRAGMA journal_mode = WAL");
    Rights none;
    // Populate's inserts call tvx_sysdate(), so the functions must be there before it runs. No
    // user is logged on at this point, hence the default-constructed Rights.
    RegisterFunctions(db.raw(), &none);
    // A single transaction makes the catalog appear complete or not at all, and spares a commit
    // for each of the many inserts.
    db.Exec("BEGIN");
    Populate(db, directory, options);
    db.Exec("COMMIT");
  }
  AddIncrementalExportTables(building, options.sys_password);
  // The caller's hook runs last, on a finished database. It is given the temporary path, which is
  // no longer valid after the move, so it must not keep it. An exception from it makes
  // CreateDatabase discard the whole build.
  if (options.fill) options.fill(building);
}

// Moves what `building` holds into `directory`, the database file last, so that the
// directory holds a database only once it is whole.
void PutInPlace(const std::string& building, const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // When the directory does not exist yet, one rename moves everything at once. exists() also
  // returns false on an error, hence the test of ec. If the rename fails, the files are moved one
  // by one below.
  if (!fs::exists(directory, ec) && !ec) {
    fs::rename(building, directory, ec);
    if (!ec) return;
  }
  // EEXIST is accepted because the directory may have been made beforehand, for instance to give
  // it a certain owner or mode.
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) Fail(kCannotCreateFile, directory);
  // The names are gathered before anything is moved, since renaming entries while a directory is
  // being read can make the iteration miss some.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(building, ec)) {
    std::string name = entry.path().filename().string();
    if (name != kDatabaseFile) names.push_back(name);
  }
  if (ec) Fail(kCannotCreateFile, directory);
  names.push_back(kDatabaseFile);
  for (const std::string& name : names) {
    fs::rename(building + "/" + name, directory + "/" + name, ec);
    if (ec) Fail(kCannotCreateFile, directory);
  }
  // The temporary directory is empty by now. The result is ignored because the database is already
  // in place, and a leftover empty directory does it no harm.
  fs::remove(building, ec);
}

}  // namespace

// The checks come before anything is written, so a missing password, an empty path or an existing
// database leaves the disk untouched. Failures are reported by exception through Fail.
void CreateDatabase(const std::string& directory_in, const CreateOptions& options) {
  namespace fs = std::filesystem;
  if (options.sys_password.empty() || options.system_password.empty()) Fail(kMissingPassword);
  // The slashes must go first: for "/data/sales/" the parent path would be "/data/sales" itself,
  // and the build directory would land inside the target rather than beside it.
  std::string directory = WithoutTrailingSlash(directory_in);
  if (directory.empty()) Fail(kCannotCreateFile, "\"\"");
  std::error_code ec;
  // The test is for the database file, not the directory, so an existing directory without one is
  // accepted.
  bool exists = fs::exists(directory + "/" + kDatabaseFile, ec);
  // A path that is not there is the normal case. Any other error, such as a denied permission,
  // leaves open whether a database exists, so creation stops rather than guess.
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    Fail(kCannotOpenFile, directory);
  if (exists) Fail(kDatabaseExists);
  // The database is built beside its directory and moved in whole: a failure or a kill on
  // the way leaves the directory as it was, and a new create can run.
  fs::path parent = fs::path(directory).parent_path();
  // A bare name such as "sales" has no parent path; "." puts the build directory in the current
  // one.
  if (parent.empty()) parent = ".";
  fs::create_directories(parent, ec);
  if (ec) Fail(kCannotCreateFile, directory);
  // For "/data/sales" the pattern is "/data/.sales.new-XXXXXX". Having the same parent normally
  // means the same file system, which rename needs. mkdtemp overwrites the X's in place, so
  // `pattern` holds the real name afterwards, and the directory is open to its owner only.
  std::string pattern = (parent / ("." + fs::path(directory).filename().string() + ".new-XXXXXX"));
  if (::mkdtemp(pattern.data()) == nullptr) Fail(kCannotCreateFile, directory);
  const std::string building = pattern;
  try {
    Build(building, directory, options);
    PutInPlace(building, directory);
  } catch (...) {
    // The clean-up takes an error code so that a failure in it cannot replace the exception being
    // passed on.
    fs::remove_all(building, ec);
    throw;
  }
}

// TVX_LOCAL is taken as the complete path, while "/tvx/local" is appended to XDG_DATA_HOME. With
// neither set and HOME=/home/dev the result is /home/dev/.local/share/tvx/local.
std::string LocalDatabaseDirectory() {
  return EnvOr("TVX_LOCAL", EnvOr("XDG_DATA_HOME", HomeDir() + "/.local/share") + "/tvx/local");
}

// The order is that of LocalDatabaseDirectory: TVX_ALIASES names the file itself, and
// XDG_CONFIG_HOME only the directory above "tvx/aliases".
std::string AliasFilePath() {
  return EnvOr("TVX_ALIASES", EnvOr("XDG_CONFIG_HOME", HomeDir() + "/.config") + "/tvx/aliases");
}

// Case is ignored for ASCII letters only, so "Sales" and "SALES" are the same alias.
bool IsAliasNamed(const Alias& alias, std::string_view name) {
  return winsys::ascii_iequals(alias.name, name);
}

// A missing or unreadable file gives no lines and so an empty list, not an error. Entries keep the
// order of the file, and repeated names are all returned.
std::vector<Alias> ReadAliases() {
  std::vector<Alias> out;
  std::ifstream in(AliasFilePath());
  std::string line;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    // "#" begins a comment only as the first character of a line; later in the line it belongs to
    // the value.
    if (t.empty() || t[0] == '#') continue;
    // The first "=" divides the line, so a directory may contain one: "HR = /data/a=b" gives the
    // name HR and the directory "/data/a=b".
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    Alias a{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
    if (!a.name.empty() && !a.directory.empty()) out.push_back(std::move(a));
  }
  return out;
}

// The file is written anew from the list, so comments and malformed lines that ReadAliases skipped
// are not carried over.
void WriteAliases(const std::vector<Alias>& aliases) {
  std::string path = AliasFilePath();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The text is completed in memory first; an alias that is refused in the loop therefore leaves
  // the existing file as it was.
  std::ostringstream text;
  text << "# Tarvex7 connect strings: NAME = database directory\n";
  for (const Alias& a : aliases) {
    // A name with "=" would be cut at the wrong place when read back, and one that begins with "#"
    // would be skipped as a comment. In a directory only a line end does damage.
    if (a.name.find_first_of("=#\n") != std::string::npos ||
        a.directory.find('\n') != std::string::npos)
      Fail(kEngineFailure, "an alias name may not hold '=', '#' or a line end");
    text << a.name << " = " << a.directory << "\n";
  }
  if (!winsys::ReplaceFileContents(path, text.str(), 0644))
    Fail(kEngineFailure, "cannot write the alias file");
}

// The password entry of the effective user comes before USER, which is an ordinary variable that
// may be stale or set to something else. With neither, the result is empty.
std::string CurrentOsUser() {
  struct passwd* pw = getpwuid(geteuid());
  if (pw && pw->pw_name) return pw->pw_name;
  return EnvOr("USER", "");
}

}  // namespace tvx::engine
