// The engine as an attacker, a second writer and a careless caller meet it, through the
// client library: rights that views, roles and dictionary views must keep, writers in
// separate processes, statements too deep to translate, bad numbers and dates, damaged or
// foreign database files, and the admin command on bad folders or killed half-way.
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "client_session.h"
#include "engine_fixture.h"
#include "sample_schema.h"
#include "winsys/env.h"

namespace tvx::engine::testing {
namespace {

namespace fs = std::filesystem;

// Drives the engine mostly through ClientSession, whose Run returns 0 or an error code and leaves
// rows and message on the session for the next assertion. The fixtures keep their databases in a
// temporary directory held by the test, and what a test changes is done by logging on as the user
// who would do it. Where file modes, kills or concurrency matter, the work runs in a forked
// process. Its exit status, joined by an output file for the admin command, brings the result
// back, since a failure recorded by the test framework inside a child would be lost with it.
constexpr const char* kSystem = "manager";
constexpr const char* kSample = "apple pie";

// Runs `body` in a child process, as the unprivileged user "nobody" when the test runs as
// root (so that file modes count); the child's exit status, -1 when it did not exit.
int InChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: once the user id is given up, the process no longer has the right to
    // change its group. Status 100 means that the rights could not be dropped and the body did not
    // run.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // _exit skips destructors and exit handlers, so the child does not clean up objects that it
    // shares by copy with the parent. The status keeps just the low eight bits of what the body
    // returns.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A database with the sample schema in a temporary directory; sessions through libtvx72.
class HostileUse : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = dir_.path() + "/farm";
    CreateOptions o;
    o.sys_password = "sys-pw";
    o.system_password = kSystem;
    o.hash_cost = PasswordHashCost::kMinimum;
    CreateDatabase(db_, o);
    // The schema is added by logging on to a finished database, so this has to follow
    // CreateDatabase and use the same SYSTEM password.
    AddSampleSchema(db_, kSystem, kSample);
  }
  std::unique_ptr<ClientSession> As(const std::string& user, const std::string& password) {
    auto s = std::make_unique<ClientSession>();
    // ASSERT macros need a function that returns void, so a refused log-on is only recorded here.
    // The caller still gets the session, and its later statements fail in turn.
    EXPECT_EQ(s->LogOn(user, password, db_), 0) << s->Message();
    return s;
  }
  std::unique_ptr<ClientSession> Picker() { return As("picker", kSample); }
  std::unique_ptr<ClientSession> Orchard() { return As("orchard", kSample); }
  std::unique_ptr<ClientSession> System() { return As("system", kSystem); }

  TempDir dir_;
  std::string db_;
};

// --- rights

class ViewRights : public HostileUse {};

TEST_F(ViewRights, AViewOverATableSwappedForASynonymHasErrors) {
  auto picker = Picker();
  // PEEK is created over PICKER's own table H, which is then dropped and replaced by a synonym of
  // the same name for ORCHARD's table. A view that merely looked the name up again would now read
  // HARVESTS.
  for (const char* sql : {"CREATE TABLE h (a NUMBER)", "CREATE VIEW peek AS SELECT * FROM h",
                          "DROP TABLE h", "CREATE SYNONYM h FOR orchard.harvests"})
    ASSERT_EQ(picker->Run(sql), 0) << sql << ": " << picker->Message();
  EXPECT_EQ(picker->Run("SELECT count(*) FROM peek"), 4063);
  EXPECT_EQ(picker->Message(), "TVX-04063: view PICKER.PEEK has errors");
  EXPECT_EQ(picker->Run("GRANT SELECT ON peek TO PUBLIC"), 4063);
  // The grant above failed, so ORCHARD has no right on the view, although the table behind the
  // synonym is its own.
  EXPECT_EQ(Orchard()->Run("SELECT * FROM picker.peek"), 942);
}

TEST_F(ViewRights, AViewOverADbaViewHasErrorsForAPlainOwner) {
  auto picker = Picker();
  // The same swap as for PEEK, this time aimed at a dictionary view: the column name ROLE exists
  // in both D and DBA_ROLES, so the view text would still fit after the exchange.
  for (const char* sql :
       {"CREATE TABLE d (role VARCHAR2(30))", "CREATE VIEW roles AS SELECT role FROM d",
        "DROP TABLE d", "CREATE SYNONYM d FOR sys.dba_roles"})
    ASSERT_EQ(picker->Run(sql), 0) << sql << ": " << picker->Message();
  EXPECT_EQ(picker->Run("SELECT role FROM roles"), 4063);
}

TEST_F(ViewRights, TheOwnerNeedsTheGrantItselfNotThroughARole) {
  auto picker = Picker();
  ASSERT_EQ(Orchard()->Run("GRANT SELECT ON harvests TO orchard_reader"), 0);
  // PICKER holds ORCHARD_READER: enough to read the table, not for a view of its own.
  ASSERT_EQ(picker->Run("SELECT count(*) FROM orchard.harvests"), 0) << picker->Message();
  // Creating the view succeeds even without a direct grant; the owner's right is judged when the
  // view is read.
  ASSERT_EQ(picker->Run("CREATE VIEW heavy AS SELECT weight FROM orchard.harvests"), 0)
      << picker->Message();
  EXPECT_EQ(picker->Run("SELECT count(*) FROM heavy"), 4063);
  // The direct grant makes the existing view work without creating it again, and in the session
  // that was just refused.
  ASSERT_EQ(Orchard()->Run("GRANT SELECT ON harvests TO picker"), 0);
  ASSERT_EQ(picker->Run("SELECT count(*) FROM heavy"), 0) << picker->Message();
  EXPECT_EQ(picker->rows(), (Rows{{"3"}}));
}

TEST_F(ViewRights, AViewIsGrantedOnlyWithTheGrantOptionOnWhatItReads) {
  auto picker = Picker();
  // PICKER may read ORCHARD.TREES but not pass that on, through a view no more than directly.
  ASSERT_EQ(picker->Run("CREATE VIEW kinds AS SELECT variety FROM orchard.trees"), 0)
      << picker->Message();
  EXPECT_EQ(picker->Run("GRANT SELECT ON orchard.trees TO PUBLIC"), 1031);
  // The direct grant fails with 1031, but through the view the code is 1720 and the message names
  // the underlying table, not the view.
  EXPECT_EQ(picker->Run("GRANT SELECT ON kinds TO PUBLIC"), 1720);
  EXPECT_EQ(picker->Message(), "TVX-01720: grant option does not exist for 'ORCHARD.TREES'");
  // Once PICKER holds the grant option on TREES, the very same GRANT on the view succeeds, and
  // another user can read the three rows.
  ASSERT_EQ(Orchard()->Run("GRANT SELECT ON trees TO picker WITH GRANT OPTION"), 0);
  EXPECT_EQ(picker->Run("GRANT SELECT ON kinds TO PUBLIC"), 0) << picker->Message();
  auto system = System();
  ASSERT_EQ(system->Run("SELECT count(*) FROM picker.kinds"), 0) << system->Message();
  EXPECT_EQ(system->rows(), (Rows{{"3"}}));
}

TEST_F(ViewRights, AGrantedViewStillReadsForItsReaders) {
  auto picker = Picker();
  // The counterpart to the refusals: the owner check must not block a reader who may use the view.
  // ORDER BY 1 sorts on the first select item, which fixes the row order for the comparison.
  ASSERT_EQ(picker->Run("SELECT variety FROM orchard.tree_heights ORDER BY 1"), 0)
      << picker->Message();
  EXPECT_EQ(picker->rows(), (Rows{{"Bramley"}, {"Conference"}, {"Cox's Orange"}}));
}

TEST(RoleNames, PublicPredefinedRolesAndUserNamesAreReserved) {
  TempDir dir;
  std::string db = dir.path() + "/farm";
  CreateOptions o;
  o.sys_password = "sys-pw";
  o.system_password = kSystem;
  o.hash_cost = PasswordHashCost::kMinimum;
  CreateDatabase(db, o);
  AddSampleSchema(db, kSystem, kSample);
  ClientSession system;
  ASSERT_EQ(system.LogOn("system", kSystem, db), 0);
  struct Case {
    const char* sql;
    int code;
  };
  // Unquoted names fold to upper case, so public and "PUBLIC" are the same reserved name. Roles
  // share their names with users, which is why a role called picker is refused. A line break
  // inside a quoted user name is refused with a code of its own, 987.
  for (const Case& c : {Case{"CREATE ROLE public", 1921}, Case{"CREATE ROLE \"PUBLIC\"", 1921},
                        Case{"CREATE ROLE \"CONNECT\"", 1921}, Case{"CREATE ROLE dba", 1921},
                        Case{"CREATE ROLE picker", 1921}, Case{"DROP ROLE public", 1919},
                        Case{"CREATE USER public IDENTIFIED BY x", 1920},
                        Case{"CREATE USER \"TWO\nLINES\" IDENTIFIED BY x", 987}})
    EXPECT_EQ(system.Run(c.sql), c.code) << c.sql;
  // The grant to PUBLIC is still there.
  ClientSession picker;
  ASSERT_EQ(picker.LogOn("picker", kSample, db), 0);
  EXPECT_EQ(picker.Run("SELECT count(*) FROM orchard.tree_heights"), 0) << picker.Message();
}

class DictionaryRights : public HostileUse {};

TEST_F(DictionaryRights, RoleVerifiersAndFilePathsAreTheAdministratorsToSee) {
  ASSERT_EQ(System()->Run("GRANT orchard_keeper TO picker"), 0);
  auto picker = Picker();
  // Holding the role is not enough to see its verifier: the row is there, but the password column
  // reads HIDDEN.
  ASSERT_EQ(picker->Run("SELECT role, password FROM sys.exu7rol WHERE role = 'ORCHARD_KEEPER'"), 0)
      << picker->Message();
  EXPECT_EQ(picker->rows(), (Rows{{"ORCHARD_KEEPER", "HIDDEN"}}));
  // For the file path the whole row is left out while the query itself succeeds. Reading db_domain
  // next shows that the view is not simply empty for PICKER.
  ASSERT_EQ(picker->Run("SELECT value FROM v$parameter WHERE name = 'control_files'"), 0);
  EXPECT_TRUE(picker->rows().empty());
  ASSERT_EQ(picker->Run("SELECT value FROM v$parameter WHERE name = 'db_domain'"), 0);
  EXPECT_EQ(picker->rows(), (Rows{{"NET"}}));

  auto system = System();
  ASSERT_EQ(system->Run("SELECT password FROM sys.exu7rol WHERE role = 'ORCHARD_KEEPER'"), 0);
  ASSERT_EQ(system->rows().size(), 1u);
  // The verifier's value is not known in advance, so the test only requires that SYSTEM gets
  // something other than the placeholder.
  EXPECT_NE(system->rows()[0][0], "HIDDEN");
  ASSERT_EQ(system->Run("SELECT value FROM v$parameter WHERE name = 'control_files'"), 0);
  EXPECT_EQ(system->rows(), (Rows{{db_ + "/tvx.db"}}));
}

// --- writers in separate processes

TEST_F(HostileUse, TwoWritersAndAReaderInSeparateProcessesLoseNothing) {
  // The key covers writer and n together, so both writers can insert the same n, while a row
  // inserted twice would be an error. The temporary session ends with this statement, before the
  // forks below; an open SQLite connection must not be carried into a child.
  ASSERT_EQ(Orchard()->Run("CREATE TABLE crates (writer NUMBER NOT NULL, n NUMBER, "
                           "CONSTRAINT pk_crates PRIMARY KEY (writer, n))"),
            0);
  // The count of failed inserts travels in an exit status, which holds 0 to 255, so 150 rows
  // cannot wrap round to a false 0.
  constexpr int kRows = 150;
  auto writer = [&](int id) {
    // The inner function copies id, because it is called after writer has returned. It logs on
    // inside the child, giving each process a session of its own.
    return [this, id] {
      ClientSession s;
      if (s.LogOn("orchard", kSample, db_) != 0) return 99;
      int failed = 0;
      for (int n = 0; n < kRows; ++n)
        if (s.Run("INSERT INTO crates VALUES (" + std::to_string(id) + ", " + std::to_string(n) +
                  ")") != 0)
          ++failed;
      return failed;
    };
  };
  // The reader uses a table that neither writer touches, so a failure here would mean that writing
  // to CRATES shuts out readers of the same database.
  auto reader = [this] {
    ClientSession s;
    if (s.LogOn("picker", kSample, db_) != 0) return 99;
    int failed = 0;
    for (int i = 0; i < 100; ++i)
      if (s.Run("SELECT count(*) FROM orchard.trees") != 0) ++failed;
    return failed;
  };
  std::vector<pid_t> children;
  const std::vector<std::function<int()>> bodies = {writer(1), writer(2), reader};
  // The three processes are started before the first is waited for; waiting inside this loop would
  // run them one after another.
  for (const std::function<int()>& body : bodies) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed statements in process " << pid;
  }
  auto orchard = Orchard();
  ASSERT_EQ(orchard->Run("SELECT writer, count(*) FROM crates GROUP BY writer ORDER BY 1"), 0);
  EXPECT_EQ(orchard->rows(), (Rows{{"1", std::to_string(kRows)}, {"2", std::to_string(kRows)}}));
  // Opens the file directly with SQLite, past the engine and read-only, to check its structure as
  // well as its row counts. integrity_check answers with a single row "ok" when it finds nothing
  // wrong.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2((db_ + "/tvx.db").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  // The text read above belongs to the statement, so it is compared before this call. The
  // statement goes before the connection, as sqlite3_close refuses while one is still open.
  sqlite3_finalize(check);
  sqlite3_close(raw);
}

// --- database links

TEST_F(HostileUse, ALinkLogsOnOncePerSession) {
  auto orchard = Orchard();
  // This first use opens the link's session, which the later queries depend on; it must come
  // before the password change.
  ASSERT_EQ(orchard->Run("SELECT count(*) FROM trees@orchard_home"), 0) << orchard->Message();
  // The link's account changes its password: a new log-on through the link would now be
  // refused, the session the link holds goes on.
  ASSERT_EQ(System()->Run("ALTER USER orchard IDENTIFIED BY pear"), 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(orchard->Run("SELECT count(*) FROM trees@orchard_home"), 0) << orchard->Message();
    EXPECT_EQ(orchard->rows(), (Rows{{"3"}}));
  }
  // A new session has no open link, so its first use has to log on with the old password and gets
  // 1017, even though ORCHARD itself logged on with the new one.
  auto fresh = As("orchard", "pear");
  EXPECT_EQ(fresh->Run("SELECT count(*) FROM trees@orchard_home"), 1017);
}

// --- bad input to the translator and the functions

class BadInput : public HostileUse {};

TEST_F(BadInput, StatementsTooDeepAreTooComplexNotACrash) {
  auto orchard = Orchard();
  // Two shapes of depth are tried: a chain of 12000 additions without parentheses, and 3000 nested
  // parentheses. Both must end in the same error code.
  std::string chain = "SELECT 1";
  for (int i = 0; i < 12000; ++i) chain += "+1";
  EXPECT_EQ(orchard->Run(chain + " FROM dual"), 1467);
  EXPECT_EQ(orchard->Message(), "TVX-01467: statement too complex");
  std::string nested =
      "SELECT " + std::string(3000, '(') + "1" + std::string(3000, ')') + " FROM dual";
  EXPECT_EQ(orchard->Run(nested), 1467);
  // Long chains of one operator stay within every bound.
  std::string sum = "SELECT 1";
  // The 300 additions start from 1, hence 301. The OR chain below tests the ids 0 to 299 and finds
  // the three sample trees.
  for (int i = 0; i < 300; ++i) sum += "+1";
  ASSERT_EQ(orchard->Run(sum + " FROM dual"), 0) << orchard->Message();
  EXPECT_EQ(orchard->rows(), (Rows{{"301"}}));
  std::string any = "SELECT count(*) FROM trees WHERE tree_id = 0";
  for (int i = 1; i < 300; ++i) any += " OR tree_id = " + std::to_string(i);
  ASSERT_EQ(orchard->Run(any), 0) << orchard->Message();
  EXPECT_EQ(orchard->rows(), (Rows{{"3"}}));
  // What SQLite cannot nest is too complex as well, never an internal error.
  std::string calls = "SELECT ";
  for (int i = 0; i < 60; ++i) calls += "abs(";
  calls += "1" + std::string(60, ')') + " FROM dual";
  EXPECT_EQ(orchard->Run(calls), 1467) << orchard->Message();
}

TEST_F(BadInput, OrderByNeedsTheNumberOfASelectItem) {
  auto orchard = Orchard();
  // The select list has two items, so 0 and 3 are outside it, and 99999999999 does not fit a
  // 32-bit integer. 1e0 equals 1 but is not written as a whole number, and it is refused too.
  for (const char* position : {".5", "1.5", "0", "3", "99999999999", "1e0"})
    EXPECT_EQ(orchard->Run(std::string("SELECT tree_id, variety FROM trees ORDER BY ") + position),
              1785)
        << position;
  // Item 2 is the variety; in descending order Cox's Orange comes before Conference and Bramley.
  ASSERT_EQ(orchard->Run("SELECT tree_id, variety FROM trees ORDER BY 2 DESC"), 0);
  EXPECT_EQ(orchard->rows()[0], (std::vector<std::string>{"2", "Cox's Orange"}));
}

TEST_F(BadInput, NumbersAndDatesOutOfRangeGiveTheirErrors) {
  struct Case {
    const char* expression;
    int code;  // 0: the value is `value`
    const char* value;
  };
  // Expressions that use sysdate depend on the clock, so they appear only with an error code. Year
  // 99 has no 29 February but 96 does. 1e308 * 10 exceeds the largest double, about 1.8e308.
  // Quarter truncation takes 15 May to 1 April, and 'DAY' goes from the 17th to the 13th, in 2026
  // from a Thursday to a Sunday. Julian day 2450000 falls in October 1995, so it contradicts the
  // year 1996. The quoted "-" accepts an x in its place until FX demands an exact match.
  const Case cases[] = {
      {"to_date('31-FEB-99')", 1839, ""},
      {"to_date('29-FEB-99')", 1839, ""},
      {"to_date('29-FEB-96')", 0, "29-FEB-96"},
      {"to_date('1999-02-31 00:00:00')", 1839, ""},
      {"to_date('0000-01-01', 'YYYY-MM-DD')", 1841, ""},
      {"sysdate + 1e18", 1841, ""},
      {"sysdate - 1e18", 1841, ""},
      {"to_date('31-DEC-99') + 1", 0, "01-JAN-00"},
      {"1/0", 1476, ""},
      {"mod(7, 0)", 0, "7"},
      {"7/2", 0, "3.5"},
      {"to_char(1e308 * 10)", 1426, ""},
      {"to_char(1e308 * 10, '999')", 1426, ""},
      {"1e308 * 10", 1426, ""},
      {"trunc(sysdate, 'XX')", 1899, ""},
      {"trunc(to_date('15-MAR-99'), 'MM')", 0, "01-MAR-99"},
      {"trunc(to_date('15-MAY-99'), 'Q')", 0, "01-APR-99"},
      {"trunc(to_date('15-MAY-99'), 'YYYY')", 0, "01-JAN-99"},
      {"trunc(to_date('17-DEC-26'), 'DAY')", 0, "13-DEC-26"},
      {"trunc(12.5, 'XX')", 1722, ""},
      // Format models and texts that do not agree give the date routines' errors.
      {"to_char(sysdate, 'DD-XX')", 1821, ""},
      {"to_date('15-03-99', 'DD-MM-YY-MM')", 1810, ""},
      {"to_date('15-03-99', 'HH HH24')", 1813, ""},
      {"to_date('15-ABC-99')", 1843, ""},
      {"to_date('32-MAR-99')", 1847, ""},
      {"to_date('15-MAR-1999 12', 'DD-MON-YYYY')", 1830, ""},
      {"to_date('15-MAR', 'DD-MON-YYYY')", 1840, ""},
      {"to_date('2450000 1996', 'J YYYY')", 1831, ""},
      {"to_date('1995x03', 'YYYY\"-\"MM')", 0, "01-MAR-95"},
      {"to_date('1995x03', 'FXYYYY\"-\"MM')", 1861, ""},
      {"to_date('15-MAR-1999', 'DD-MON-YYYY') - to_date('14-MAR-1999', 'DD-MON-YYYY')", 0, "1"},
  };
  // One session serves the whole table, so a failed expression must also leave it usable for the
  // next.
  auto orchard = Orchard();
  for (const Case& c : cases) {
    int code = orchard->Run(std::string("SELECT ") + c.expression + " FROM dual");
    EXPECT_EQ(code, c.code) << c.expression << ": " << orchard->Message();
    // Rows are compared only after an expected success; a wrong code has already been reported
    // above.
    if (c.code == 0 && code == 0) {
      EXPECT_EQ(orchard->rows(), (Rows{{c.value}})) << c.expression;
    }
  }
}

// --- database files

class BadFiles : public ::testing::Test {
 protected:
  // A database of `name` beside the others, created through the engine.
  std::string Create(const std::string& name) {
    std::string db = dir_.path() + "/" + name;
    CreateOptions o;
    o.sys_password = "sys-pw";
    o.system_password = kSystem;
    o.hash_cost = PasswordHashCost::kMinimum;
    CreateDatabase(db, o);
    return db;
  }
  // Opens `db` and its file to every user, so that only the file's own state counts.
  static void OpenToAll(const std::string& db) {
    ::chmod(db.c_str(), 0777);
    ::chmod((db + "/tvx.db").c_str(), 0666);
  }
  // The code and message of logging on as SYSTEM to `db` and running `sql`, in a child
  // process without root's rights.
  int CodeInChild(const std::string& db, const std::string& sql, const std::string& message) {
    ::chmod(dir_.path().c_str(), 0755);
    // An exit status has eight bits, so callers compare the code modulo 256: 1578 becomes 42 and
    // 16000 becomes 128, while 205 stays as it is.
    return InChild([&] {
      ClientSession s;
      int code = s.LogOn("system", kSystem, db);
      if (code == 0 && !sql.empty()) code = s.Run(sql);
      if (!message.empty() && s.Message().find(message) == std::string::npos) return 98;
      return code % 256;
    });
  }
  TempDir dir_;
};

TEST_F(BadFiles, EachBadFileGetsItsOwnMessage) {
  std::string junk = Create("junk");
  // The file keeps its name but has no SQLite header, only 8192 letters.
  std::ofstream(junk + "/tvx.db", std::ios::trunc) << std::string(8192, 'x');
  OpenToAll(junk);
  EXPECT_EQ(CodeInChild(junk, "", "TVX-01122: file " + junk + "/tvx.db is not a database file"),
            1122 % 256);

  std::string cut = Create("cut");
  // Cut to 12288 bytes, the file keeps its header, so it is recognized but lacks pages that it
  // refers to.
  fs::resize_file(cut + "/tvx.db", 4096 * 3);
  OpenToAll(cut);
  EXPECT_EQ(CodeInChild(cut, "", "TVX-01578: data block corrupted in database file"), 1578 % 256);

  std::string other = dir_.path() + "/other";
  fs::create_directories(other);
  // A sound SQLite file made without the engine: it opens, but it holds a stranger's table and no
  // catalog of ours.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((other + "/tvx.db").c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE pears (n INTEGER)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  OpenToAll(other);
  EXPECT_EQ(CodeInChild(other, "", "TVX-00205: file " + other + "/tvx.db is not a database"), 205);

  std::string locked = Create("locked");
  // OpenToAll comes first because it sets the file's mode; called after the narrower chmod it
  // would undo it. The same holds for the read-only case below.
  OpenToAll(locked);
  ::chmod((locked + "/tvx.db").c_str(), 0);
  EXPECT_EQ(CodeInChild(locked, "", "TVX-01157: cannot identify/lock database file"), 1157 % 256);

  std::string frozen = Create("frozen");
  OpenToAll(frozen);
  ::chmod((frozen + "/tvx.db").c_str(), 0444);
  // Logging on to a read-only file works, so this case needs a statement that writes in order to
  // meet the error.
  EXPECT_EQ(CodeInChild(frozen, "CREATE TABLE t (a NUMBER)",
                        "TVX-16000: database open for read-only access"),
            16000 % 256);
}

TEST_F(BadFiles, TheDatabaseFileIsTheOwnersOnly) {
  std::string db = Create("farm");
  AddSampleSchema(db, kSystem, kSample);
  ClientSession s;
  // The session stays open during the checks below: SQLite normally deletes the -wal file when the
  // last connection closes, and its mode could then not be read.
  ASSERT_EQ(s.LogOn("orchard", kSample, db), 0);
  ASSERT_EQ(s.Run("INSERT INTO trees (tree_id, variety) VALUES (9, 'Egremont')"), 0);
  for (const char* file : {"/tvx.db", "/tvx.db-wal"}) {
    struct stat st;
    // The mask drops the file type and keeps the permission bits; 0600 is read and write for the
    // owner alone.
    ASSERT_EQ(::stat((db + file).c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
  }
}

TEST_F(BadFiles, AFailedCreateLeavesNoDatabaseAndCanRunAgain) {
  std::string db = dir_.path() + "/farm";
  CreateOptions o;
  o.sys_password = "sys-pw";
  o.system_password = kSystem;
  o.hash_cost = PasswordHashCost::kMinimum;
  // The hook fails after the sample schema is in, so the creation is broken off when there is
  // already much to clear away.
  o.fill = [](const std::string& building) {
    AddSampleSchema(building, kSystem, kSample);
    throw EngineError(600, "TVX-00600: stopped on the way");
  };
  EXPECT_THROW(CreateDatabase(db, o), EngineError);
  EXPECT_FALSE(fs::exists(db + "/tvx.db"));
  // The parent folder is searched as well, since a half-built database could be left beside the
  // target under a name containing .farm.new.
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".farm.new"), std::string::npos);
  // The same options without the hook must now succeed at the same path, which a leftover from the
  // first attempt would prevent.
  o.fill = {};
  CreateDatabase(db, o);
  ClientSession s;
  EXPECT_EQ(s.LogOn("system", kSystem, db), 0) << s.Message();
}

// --- the admin command

class AdminCommand : public ::testing::Test {
 protected:
  // Starts tvxadm with `args` and the sample's passwords, without a terminal, its output to
  // a file.
  pid_t Start(const std::vector<std::string>& args) {
    std::string out = dir_.path() + "/out";
    pid_t pid = fork();
    if (pid == 0) {
      // The variables are set after the fork, so the passwords do not enter the test's own
      // environment.
      winsys::env_set("TVX_SYS_PASSWORD", "sys-pw");
      winsys::env_set("TVX_SYSTEM_PASSWORD", kSystem);
      winsys::env_set("TVX_SAMPLE_PASSWORD", kSample);
      // A new session has no controlling terminal, so the command cannot ask for a password there
      // and must take it from the environment.
      setsid();
      // Standard output empties the file and standard error then opens it for appending, so that
      // the second open does not wipe it. Status 97 stands for a failed redirection and 96 for a
      // failed exec.
      if (!freopen("/dev/null", "r", stdin) || !freopen(out.c_str(), "w", stdout) ||
          !freopen(out.c_str(), "a", stderr))
        _exit(97);
      // execv wants pointers to non-const char and a null pointer at the end. The pointers refer
      // to the strings in args, which outlive the call.
      std::vector<char*> argv = {const_cast<char*>(TVXADM_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(TVXADM_PATH, argv.data());
      _exit(96);
    }
    return pid;
  }
  // Gives -1 for a process ended by a signal, as after SIGKILL. Each started process is waited for
  // once, by the process that started it.
  int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Call this after Wait, since the command may still be writing before then.
  std::string Output() {
    std::ifstream in(dir_.path() + "/out");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  TempDir dir_;
};

TEST_F(AdminCommand, BadFoldersGetAMessageAndAnExitStatus) {
  std::ofstream(dir_.path() + "/plain") << "not a folder";
  // A regular file stands where the path needs a folder. The engine's error ends with status 1,
  // while the empty name below is turned down as an argument with status 2.
  EXPECT_EQ(Wait(Start({"create", dir_.path() + "/plain/farm"})), 1);
  EXPECT_NE(
      Output().find("TVX-01119: error in creating database file " + dir_.path() + "/plain/farm"),
      std::string::npos)
      << Output();
  EXPECT_EQ(Wait(Start({"create", ""})), 2);
  EXPECT_NE(Output().find("may not be empty"), std::string::npos) << Output();

  // A folder it may not search, as a user without root's rights.
  std::string closed = dir_.path() + "/closed";
  fs::create_directories(closed);
  ::chmod(dir_.path().c_str(), 0755);
  ::chmod(closed.c_str(), 0600);
  // The output file is made ahead and opened to everyone, because the unprivileged child may not
  // create files in this folder. Truncating it also removes the previous command's output.
  std::ofstream(dir_.path() + "/out", std::ios::trunc).close();
  ::chmod((dir_.path() + "/out").c_str(), 0666);
  int status = InChild([&] {
    // The command is a grandchild here: it inherits the dropped rights, and only the child that
    // started it can wait for it.
    pid_t pid = Start({"create", closed + "/farm"});
    return Wait(pid);
  });
  EXPECT_EQ(status, 1) << Output();
  EXPECT_NE(Output().find("TVX-01157: cannot identify/lock database file " + closed + "/farm"),
            std::string::npos)
      << Output();
}

TEST_F(AdminCommand, AKillDuringCreateLeavesAWholeDatabaseOrNone) {
  std::string db = dir_.path() + "/farm";
  // Growing delays aim the kill at different stages of the creation, from its start to possibly
  // after its end.
  for (int delay_ms : {30, 120, 250, 400}) {
    pid_t pid = Start({"create", "--sample", db});
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    // A process that has already finished keeps its id until Wait collects it, so the signal
    // cannot reach an unrelated process.
    kill(pid, SIGKILL);
    Wait(pid);
    // If tvx.db exists under its final name, the database must be complete, down to the three rows
    // of TREE_COPY. The loop then stops, because create refuses a folder that already has a
    // database.
    if (fs::exists(db + "/tvx.db")) {
      ClientSession s;
      ASSERT_EQ(s.LogOn("orchard", kSample, db), 0) << "after " << delay_ms << " ms";
      ASSERT_EQ(s.Run("SELECT count(*) FROM tree_copy"), 0) << s.Message();
      EXPECT_EQ(s.rows(), (Rows{{"3"}}));
      break;
    }
    // Nothing there: the next create runs.
  }
  // If the kills left no database, an undisturbed run must succeed despite whatever they left
  // behind.
  if (!fs::exists(db + "/tvx.db")) {
    ASSERT_EQ(Wait(Start({"create", "--sample", db})), 0) << Output();
  }
  ClientSession s;
  ASSERT_EQ(s.LogOn("orchard", kSample, db), 0) << s.Message();
  ASSERT_EQ(s.Run("SELECT db_link, host FROM all_db_links WHERE owner = 'ORCHARD'"), 0)
      << s.Message();
  // The link's host must be the final path of the database, not that of a folder used while
  // building it.
  EXPECT_EQ(s.rows(), (Rows{{"ORCHARD_HOME", db}}));
}

}  // namespace
}  // namespace tvx::engine::testing
