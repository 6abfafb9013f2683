// Snapshots made by dropping a table of another database on the local Snapshots folder, against
// the real engine: the local database is the sample one and the remote one is a second
// database directory, GROVES, whose user GROWER owns master tables.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kyt_dialog_data.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "objects_fixture.h"
#include "tvx_engine.h"

namespace {

using classlib::DialogDriver;
using classlib::UiCall;
using kyt_test::ObjectsTest;

// The CREATE USER script in SetUpTestSuite spells this password out again, so a change here must
// be made there too, or the later log-ons as GROWER fail.
constexpr const char* kGrowerPassword = "growpw";
// Builds just the quoted name in the expected link queries. The expected CREATE statements write
// GROVES.NET out in full and have to be changed along with it.
constexpr const char* kLink = "GROVES.NET";

// The remote database is built once and shared by the whole suite, so rows that a test commits
// there stay for the tests after it. Each drop goes through AcceptObjects, which opens its dialogs
// while it runs. The answers therefore have to be queued first, in the order options, then
// password.
class SnapshotDropTest : public ObjectsTest {
 protected:
  static void SetUpTestSuite() {
    // This static function hides the one of the base class, so the base's setup runs only through
    // this explicit call.
    ObjectsTest::SetUpTestSuite();
    // mkdtemp writes the final name over the X characters, so the template has to be a writable
    // array and not a pointer to a literal.
    char base[] = "/tmp/kyt_snapshot_XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    s_base = new std::string(base);
    s_remote = new std::string(*s_base + "/groves");
    tvx::engine::CreateOptions options;
    options.sys_password = "change_on_install7";
    options.system_password = kyt_test::kSystemPassword;
    options.hash_cost = tvx::engine::PasswordHashCost::kMinimum;
    tvx::engine::CreateDatabase(*s_remote, options);
    RunRemote("SYSTEM", kyt_test::kSystemPassword,
              "CREATE USER grower IDENTIFIED BY growpw;\n"
              "GRANT CONNECT, RESOURCE TO grower;\n");
    // The rows are the ones later tests read back through the snapshots: 40 and 55 from YIELDS,
    // 1.5 from PLOTS. The COMMIT makes them visible to other sessions.
    RunRemote("GROWER", kGrowerPassword,
              "CREATE TABLE yields (plot NUMBER(4), crates NUMBER(6));\n"
              "INSERT INTO yields VALUES (1, 40);\n"
              "INSERT INTO yields VALUES (2, 55);\n"
              "CREATE TABLE plots (plot NUMBER(4), acres NUMBER(6, 2));\n"
              "INSERT INTO plots VALUES (7, 1.5);\n"
              "COMMIT;\n");
    // GROWER becomes a master schema, but PLOTS alone is registered as a master object. The
    // updatable tests rest on this difference: a drop of PLOTS goes through, and one of YIELDS is
    // refused.
    RunRemote("SYSTEM", kyt_test::kSystemPassword,
              "BEGIN DBMS_REPCAT.CREATE_MASTER_REPSCHEMA('GROWER'); END;\n"
              "BEGIN DBMS_REPCAT.CREATE_MASTER_REPOBJECT('GROWER', 'PLOTS', 'TABLE'); END;\n");
  }
  static void TearDownTestSuite() {
    // The remote directory lies inside the base directory, so one removal takes both. It has to
    // come before the strings holding the paths are deleted.
    std::filesystem::remove_all(*s_base);
    delete s_base;
    delete s_remote;
    ObjectsTest::TearDownTestSuite();
  }

  // Each call logs on anew and keeps the session in a local variable, so a script that changes
  // rows has to commit them itself.
  static void RunRemote(const char* user, const char* password, const std::string& script) {
    auto session = tvx::engine::LogOn(*s_remote, user, password);
    tvx::engine::RunScript(*session, script);
  }

  // A table of the remote database offered with its own record, as the clipboard gives it.
  static CKytOCTable* RemoteTable(const char* owner, const char* name, const char* user,
                                  const char* password) {
    auto* record = new CKytOSessR;
    record->m_strUser = user;
    record->m_strPassword = password;
    // The database is named by its directory path, and the same path comes back in the USING
    // clause of the public link that the read-only test expects.
    record->m_strDatabase = s_remote->c_str();
    auto* table = new CKytOCTable(name, owner, nullptr);
    table->SetConnection(record, true);
    return table;
  }

  // The options the user picks, then the password typed at the prompt (none: cancelled).
  void QueueOptions(int type, int hours, int minutes) {
    // The lambda runs later, when AcceptObjects opens the dialog and this function has long
    // returned, so it captures its arguments by value. Type 0 asks for an updatable snapshot and
    // type 1 for a read-only one; hours and minutes become the NEXT interval.
    ui_.QueueDialog([=](DialogDriver& d) {
      auto& dialog = d.As<CKytCreateSnapshotData>();
      EXPECT_EQ(dialog.m_nSnapshotType, 0);
      dialog.m_nSnapshotType = type;
      dialog.m_nHours = hours;
      dialog.m_nMinutes = minutes;
      d.Dialog().OnButton(IDOK);  // the data classes have no controls
    });
  }
  // The prompt is written when the dialog opens, so the string behind the pointer has to live
  // until the call that raises the dialog is over. Of the password just the pointer is captured;
  // the callers pass literals.
  void QueuePassword(const char* password, std::string* prompt) {
    ui_.QueueDialog([=](DialogDriver& d) {
      auto& dialog = d.As<CKytPasswordData>();
      *prompt = dialog.m_strPrompt.str();
      dialog.m_strPassword = password;
      d.Dialog().OnButton(IDOK);
    });
  }

  // An empty entry counts as a creation, because a statement that carries a password is recorded
  // as an empty string. A GRANT does not count, since a repeated drop issues it again. The rfind
  // calls with position 0 test for a prefix.
  static bool HasCreate(const std::vector<std::string>& statements) {
    for (const std::string& s : statements) {
      if (s.empty() || s.rfind("CREATE", 0) == 0 || s.rfind("BEGIN", 0) == 0) return true;
    }
    return false;
  }

  static std::string* s_base;
  static std::string* s_remote;
};

std::string* SnapshotDropTest::s_base = nullptr;
std::string* SnapshotDropTest::s_remote = nullptr;

TEST_F(SnapshotDropTest, TwoTablesAtOnceAreRefusedWithNothingRun) {
  CKytOFSnapshot folder("Snapshot", &system_);
  CObList offered;
  offered.AddTail(RemoteTable("GROWER", "YIELDS", "GROWER", kGrowerPassword));
  offered.AddTail(RemoteTable("GROWER", "PLOTS", "GROWER", kGrowerPassword));
  // A refused drop returns 0 and leaves the list empty, so these tests have nothing to delete
  // afterwards.
  EXPECT_EQ(folder.AcceptObjects(offered), 0);
  EXPECT_TRUE(offered.IsEmpty());
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Can not accept more than one object."});
  EXPECT_EQ(ui_.CallsOf(UiCall::kMessageBox)[0].type, static_cast<unsigned>(MB_OK));
  // The count is checked before the options are asked for, which is why no dialog is queued in
  // this test.
  EXPECT_TRUE(ui_.CallsOf(UiCall::kDialog).empty());
  EXPECT_TRUE(statements_.empty());
}

TEST_F(SnapshotDropTest, UpdatableOfAnotherOwnersTableIsRefusedBeforeAnyStatement) {
  CKytOFSnapshot folder("Snapshot", &system_);
  CObList offered;
  // The user is given in lower case and the message shows SYSTEM, so the name is folded before it
  // is reported. It differs from the owner GROWER, which an updatable snapshot does not allow.
  offered.AddTail(RemoteTable("GROWER", "PLOTS", "system", kyt_test::kSystemPassword));
  QueueOptions(0, 0, 0);
  EXPECT_EQ(folder.AcceptObjects(offered), 0);
  EXPECT_TRUE(offered.IsEmpty());
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "The connected user SYSTEM must be the same as the object's owner."});
  EXPECT_TRUE(statements_.empty());
}

TEST_F(SnapshotDropTest, ATableOfSysOrSystemIsRefusedWithNothingGranted) {
  CKytOFSnapshot folder("Snapshot", &system_);
  CObList offered;
  // User and owner are the same here and the snapshot is read-only, so the owner being SYSTEM is
  // the one reason left for the refusal.
  offered.AddTail(RemoteTable("SYSTEM", "HELP", "SYSTEM", kyt_test::kSystemPassword));
  QueueOptions(1, 0, 0);
  EXPECT_EQ(folder.AcceptObjects(offered), 0);
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"A snapshot of a table owned by SYSTEM cannot be created by a drop."});
  EXPECT_TRUE(statements_.empty());
}

TEST_F(SnapshotDropTest, AReadOnlyDropMakesUserLinksAndSnapshotAndASecondDropNothingNew) {
  CKytOFSnapshot folder("Snapshot", &system_);
  CObList offered;
  offered.AddTail(RemoteTable("GROWER", "YIELDS", "GROWER", kGrowerPassword));
  // Two hours and no minutes give "sysdate + 2/24" without a minutes term. The second space before
  // AS in the expected text stands where an updatable snapshot has FOR UPDATE.
  QueueOptions(1, 2, 0);
  std::string prompt;
  // This becomes the password of the new local GROWER; the remote GROWER keeps its own, which goes
  // into the private link.
  QueuePassword("localpw", &prompt);
  ASSERT_EQ(folder.AcceptObjects(offered), 1) << testing::PrintToString(MessageTexts());
  EXPECT_EQ(prompt,
            "To create a snapshot, a new user GROWER needs to be created. Please type in this "
            "user's password.");
  const std::string global = std::string("'") + kLink + "'";
  // The order matters: the user has to exist before it can be granted anything or own the private
  // link, and both links come before the snapshot that selects through GROVES.NET.
  const std::vector<std::string> expected = {
      "SELECT username from all_users WHERE username = 'GROWER'",
      "",  // CREATE USER, whose text carries the password
      "GRANT CONNECT, RESOURCE, CREATE SNAPSHOT TO GROWER",
      "SELECT * FROM global_name",
      "SELECT db_link FROM sys.dba_db_links WHERE owner = 'PUBLIC' and db_link = " + global,
      "CREATE PUBLIC DATABASE LINK GROVES.NET USING '" + *s_remote + "'",
      "SELECT db_link FROM sys.dba_db_links WHERE owner = 'GROWER' and db_link = " + global,
      "",  // the private link, with the remote password
      "SELECT name, updatable FROM all_snapshots WHERE owner = 'GROWER' and name = 'YIELDS'",
      "CREATE SNAPSHOT GROWER.YIELDS REFRESH FORCE NEXT sysdate + 2/24  AS SELECT * FROM "
      "GROWER.YIELDS@GROVES.NET",
  };
  EXPECT_EQ(statements_, expected);
  EXPECT_EQ(codes_, std::vector<int>(expected.size(), 0));
  // On success the list holds the new local object in place of the remote table, and the test has
  // to delete it.
  ASSERT_EQ(offered.GetCount(), 1);
  auto* made = static_cast<CKytOCTable*>(offered.GetHead());
  EXPECT_EQ(made->GetConnection(), &system_);
  EXPECT_EQ(made->m_strName, CString("YIELDS"));
  EXPECT_EQ(made->m_strOwner, CString("GROWER"));
  DeleteAll(offered);

  EXPECT_EQ(s_db->Query("SELECT name FROM all_snapshots WHERE owner = 'GROWER'"), "YIELDS");
  EXPECT_EQ(s_db->Query("SELECT updatable FROM all_snapshots WHERE owner = 'GROWER'"), "NO");
  EXPECT_EQ(s_db->Query("SELECT to_char(crates) FROM grower.yields ORDER BY plot"), "40,55");
  // This privilege is granted for updatable snapshots, so a read-only drop must leave GROWER
  // without it.
  EXPECT_EQ(s_db->Query("SELECT privilege FROM sys.dba_sys_privs WHERE grantee = 'GROWER' AND "
                        "privilege = 'EXECUTE ANY PROCEDURE'"),
            "");

  // The master changes; the snapshot's refresh, as its owner, brings the rows over.
  RunRemote("GROWER", kGrowerPassword, "INSERT INTO yields VALUES (3, 61);\nCOMMIT;\n");
  // Refresh asks for the owner's password as well, so the answer is queued before the call.
  QueuePassword("localpw", &prompt);
  CKytOCSnapshot snapshot("YIELDS", "GROWER", &system_);
  snapshot.Refresh();
  EXPECT_EQ(s_db->Query("SELECT to_char(crates) FROM grower.yields ORDER BY plot"), "40,55,61");

  // A second drop finds everything in place: the queries and the grant again, nothing new.
  statements_.clear();
  codes_.clear();
  offered.AddTail(RemoteTable("GROWER", "YIELDS", "GROWER", kGrowerPassword));
  QueueOptions(1, 2, 0);
  QueuePassword("localpw", &prompt);
  ASSERT_EQ(folder.AcceptObjects(offered), 1);
  EXPECT_EQ(prompt, "To create a shapshot,  GROWER's password needs to be provided.");
  EXPECT_FALSE(HasCreate(statements_)) << testing::PrintToString(statements_);
  // Of the ten statements of the first drop, the four that create the user, the two links and the
  // snapshot fall away, which leaves five queries and the grant.
  EXPECT_EQ(statements_.size(), 6u) << testing::PrintToString(statements_);
  DeleteAll(offered);

  // A wrong password for the existing user: refused at its log-on, nothing granted or made.
  statements_.clear();
  offered.AddTail(RemoteTable("GROWER", "YIELDS", "GROWER", kGrowerPassword));
  QueueOptions(1, 0, 0);
  QueuePassword("wrongpw", &prompt);
  EXPECT_EQ(folder.AcceptObjects(offered), 0);
  EXPECT_TRUE(offered.IsEmpty());
  // The lookup of the user comes before the log-on that fails, so it is the single statement
  // recorded.
  EXPECT_EQ(statements_, std::vector<std::string>{
                             "SELECT username from all_users WHERE username = 'GROWER'"});
}

TEST_F(SnapshotDropTest, AnUpdatableDropOfAMasterTableRegistersTheSnapshot) {
  CKytOFSnapshot folder("Snapshot", &system_);
  CObList offered;
  // The lower-case user still matches the owner GROWER, so the comparison is made on the folded
  // name.
  offered.AddTail(RemoteTable("GROWER", "PLOTS", "grower", kGrowerPassword));
  // One hour and thirty minutes become "1/24 + 30/1440", fractions of a day.
  QueueOptions(0, 1, 30);
  std::string prompt;
  QueuePassword("localpw", &prompt);
  ASSERT_EQ(folder.AcceptObjects(offered), 1) << testing::PrintToString(MessageTexts());
  DeleteAll(offered);
  const std::vector<std::string> head = {
      "SELECT sname from all_repcat WHERE sname = 'GROWER' and master = 'Y'",
      "SELECT sname, oname, type from all_repobject WHERE sname = 'GROWER' and oname = 'PLOTS' "
      "and type = 'TABLE'",
  };
  // The next check copies the first two entries, so the test has to stop here if there are fewer.
  ASSERT_GT(statements_.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(statements_.begin(), statements_.begin() + 2), head);
  // Searching the whole list keeps the check independent of how many statements for the user and
  // the links come before.
  EXPECT_NE(std::find(statements_.begin(), statements_.end(),
                      "CREATE SNAPSHOT GROWER.PLOTS REFRESH FORCE NEXT sysdate + 1/24 + 30/1440 "
                      "FOR UPDATE AS SELECT * FROM GROWER.PLOTS@GROVES.NET"),
            statements_.end())
      << testing::PrintToString(statements_);
  EXPECT_NE(std::find(statements_.begin(), statements_.end(),
                      "GRANT EXECUTE ANY PROCEDURE TO GROWER"),
            statements_.end());
  // The registration names the snapshot, so it has to follow its creation.
  EXPECT_EQ(statements_.back(),
            "BEGIN DBMS_REPCAT.CREATE_SNAPSHOT_REPOBJECT('GROWER', 'PLOTS', 'snapshot'); END;");
  EXPECT_EQ(s_db->Query("SELECT updatable FROM all_snapshots WHERE owner = 'GROWER' AND name = 'PLOTS'"),
            "YES");
  // The local schema is registered as a snapshot site, N, while the remote one is the master, Y.
  EXPECT_EQ(s_db->Query("SELECT master FROM all_repcat WHERE sname = 'GROWER'"), "N");
  EXPECT_EQ(s_db->Query("SELECT type FROM all_repobject WHERE sname = 'GROWER'"), "SNAPSHOT");
  EXPECT_EQ(s_db->Query("SELECT to_char(acres) FROM grower.plots"), "1.5");
}

TEST_F(SnapshotDropTest, AnUpdatableDropOfATableOutsideTheMasterSchemaIsRefused) {
  CKytOFSnapshot folder("Snapshot", &system_);
  CObList offered;
  offered.AddTail(RemoteTable("GROWER", "YIELDS", "GROWER", kGrowerPassword));
  QueueOptions(0, 0, 0);
  EXPECT_EQ(folder.AcceptObjects(offered), 0);
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"YIELDS is not a master site replication object."});
  // The schema query finds GROWER as a master, the object query finds no YIELDS, and the drop ends
  // there without asking for a password.
  EXPECT_EQ(statements_.size(), 2u);
}

}  // namespace
