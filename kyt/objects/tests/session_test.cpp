// Connection records against the real engine: log-on at first use with the DBA test, the
// statement runner's results, error reports and wait cursor, and the folders under a
// connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/scripted_ui.h"
#include "kyt_db_context.h"
#include "kyt_error_dlg.h"
#include "kyt_objd.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "test_database.h"

namespace {

using classlib::UiCall;
using kyt_test::kBobPassword;
using kyt_test::kSystemPassword;

// Exercises connection records against one real database shared by the whole suite, with a
// scripted UI that answers dialogs and counts wait cursors. Bind fills in a record's credentials
// without logging on; the first statement, DBA test or child listing does that. Failures come back
// as return codes and, when the engine reports them, as an error dialog whose text a queued
// handler collects. The log-on lives in the record's m_pContext, so the tests watch that pointer
// and IsConnected to see when it is kept, dropped or made again.
class SessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The object classes are registered once, before any test builds a record or lists folders.
    KytRegisterObjects();
    s_db = new kyt_test::TestDatabase;
  }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }

  void SetUp() override {
    classlib::SetAppTitle("Tarvex7 Vistrel");
    env_.Unset("MSHELP");
  }

  static void Bind(CKytOSess& record, const char* user, const char* password) {
    record.m_strName = "Sales";
    record.m_strUser = user;
    record.m_strPassword = password;
    record.m_strDatabase = s_db->Directory();
  }

  // Each error dialog's message, the dialog ended with OK.
  void CollectErrorDialog() {
    // Each call queues an answer for one dialog, so a test calls this once per expected error. The
    // text is read before OK is pressed, while the dialog is still open.
    ui_.QueueDialog([this](classlib::DialogDriver& d) {
      messages_.push_back(d.Text(kIdcErrorMessage).str());
      d.Press(IDOK);
    });
  }

  static std::vector<std::string> Names(const CObList& list) {
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      // The cast is unchecked, so the list may hold only CKytObj items.
      names.push_back(static_cast<CKytObj*>(list.GetNext(pos))->m_strName.str());
    }
    return names;
  }
  static void DeleteAll(CObList& list) {
    // GetNext moves pos on before the delete, so the walk never touches a freed object. The list
    // holds bare pointers, and RemoveAll then drops the dangling ones.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete list.GetNext(pos);
    list.RemoveAll();
  }

  static kyt_test::TestDatabase* s_db;
  kyt_test::ScopedEnvironment env_;
  classlib::ScriptedUi ui_;
  // Declared after ui_ because members are built in order and destroyed in reverse: the UI exists
  // before it is installed and outlives the installation.
  classlib::ScopedUi installed_{ui_};
  std::vector<std::string> messages_;
};

kyt_test::TestDatabase* SessionTest::s_db = nullptr;

TEST_F(SessionTest, AWrongPasswordIsShownAtEveryAttemptAndGivesMinusOne) {
  CKytOSess record;
  Bind(record, "SYSTEM", "wrong");
  CollectErrorDialog();
  CollectErrorDialog();
  CKytResultSet rs;

  EXPECT_EQ(record.RunStatement(rs, SQLID_ALL_USERS), -1);
  EXPECT_FALSE(record.IsConnected());
  ASSERT_EQ(messages_.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests that the message begins with
  // the error code.
  EXPECT_EQ(messages_[0].rfind("TVX-01017: ", 0), 0u) << messages_[0];
  EXPECT_EQ(ui_.WaitCursorCount(), 0);
  // One wait cursor around the log-on, one around asking for the error's text; the dialog
  // itself is not shown under it.
  EXPECT_EQ(ui_.WaitCursorShows(), 2);
  ASSERT_EQ(ui_.CallsOf(UiCall::kDialog).size(), 1u);
  EXPECT_EQ(ui_.CallsOf(UiCall::kDialog)[0].data, CKytErrorDlg::kTemplateId);
  EXPECT_EQ(ui_.CallsOf(UiCall::kDialog)[0].waitCount, 0);

  // A failed log-on is not remembered: the second call tries again, fails with -1 again and shows
  // a second dialog.
  EXPECT_EQ(record.RunStatement(rs, SQLID_ALL_USERS), -1);
  EXPECT_FALSE(record.IsConnected());
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_EQ(ui_.WaitCursorCount(), 0);
  EXPECT_TRUE(ui_.CallsOf(UiCall::kMessageBox).empty());
}

TEST_F(SessionTest, AFailedStatementIsShownAndKeepsTheLogOn) {
  CKytOSess record;
  Bind(record, "SYSTEM", kSystemPassword);
  CollectErrorDialog();
  CKytResultSet rs;

  // The engine's own error number is returned, in contrast to the -1 of a failed log-on.
  EXPECT_EQ(record.RunStatement(rs, SQLID_TEXT, {KytSqlArg::Clause("SELECT * FROM no_such")}), 942);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind("TVX-00942: ", 0), 0u) << messages_[0];
  EXPECT_TRUE(record.IsConnected());
  EXPECT_EQ(ui_.WaitCursorCount(), 0);

  // The context pointer is kept so that a silent new log-on would show up as a different one.
  CKytDbContext* context = record.m_pContext;
  ASSERT_EQ(record.RunStatement(rs, SQLID_ALL_USERS), 0);
  EXPECT_EQ(record.m_pContext, context);  // the same log-on served the next statement
  EXPECT_GT(rs.GetSize(), 0);
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(SessionTest, ARefusedStatementIsReportedWithItsReasonAndReachesNoDatabase) {
  CKytOSess record;
  Bind(record, "SYSTEM", kSystemPassword);
  CKytResultSet rs;
  // The entry wants a user name; none is given.
  EXPECT_EQ(record.RunStatement(rs, SQLID_DROP_USER), kKytStatementRefused);
  auto boxes = ui_.CallsOf(UiCall::kMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  // The refusal text comes from the context, so the log-on has already happened by the time the
  // arguments are refused.
  EXPECT_EQ(boxes[0].text, record.m_pContext->GetRefusalText());
  EXPECT_FALSE(boxes[0].text.IsEmpty());
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_TRUE(ui_.CallsOf(UiCall::kDialog).empty());
}

TEST_F(SessionTest, DisconnectEndsTheLogOnAndTheNextStatementLogsOnAgain) {
  CKytOSess record;
  Bind(record, "SYSTEM", kSystemPassword);
  ASSERT_EQ(record.Connect(), 0);
  EXPECT_EQ(record.m_bDba, 1);
  record.Disconnect();
  EXPECT_FALSE(record.IsConnected());
  EXPECT_EQ(record.m_bDba, 1);  // kept until the next log-on finds it again

  // Connect has already shown wait cursors, so the later check counts from here.
  const int shows = ui_.WaitCursorShows();
  CKytResultSet rs;
  EXPECT_EQ(record.RunStatement(rs, SQLID_ALL_USERS), 0);
  EXPECT_TRUE(record.IsConnected());
  EXPECT_EQ(ui_.WaitCursorShows(), shows + 2);  // the log-on, then the statement
}

TEST_F(SessionTest, IsDbaLogsOnFirstAndClearsTheFlagWhenThatFails) {
  struct Case {
    const char* user;
    const char* password;
    int dba;
  } cases[] = {
      {"SYSTEM", kSystemPassword, 1},
      {"bob", kBobPassword, 0},
      {"bob", "wrong", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user + std::string("/") + c.password);
    CKytOSess record;
    Bind(record, c.user, c.password);
    // Starting from 1 makes the two zero cases meaningful: IsDba has to write the flag, even when
    // the log-on fails.
    record.m_bDba = 1;  // as a record left it after an earlier log-on
    EXPECT_EQ(record.IsDba(), c.dba);
    EXPECT_EQ(record.m_bDba, c.dba);
  }
}

TEST_F(SessionTest, InternalIsADbaWithoutAQuery) {
  // This record gets no database of its own, so the local database is named through the
  // environment.
  env_.Set("TVX_LOCAL", s_db->Directory());
  CKytOSessL record;
  // Lower case shows that the special user name is recognised whatever its case.
  record.m_strUser = "internal";
  EXPECT_EQ(record.IsDba(), 1);
  ASSERT_TRUE(record.IsConnected());
  EXPECT_STREQ(record.m_pContext->GetStatementText(), "");  // nothing was formatted, or run
}

TEST_F(SessionTest, AConnectionListsItsKindFoldersAndRolesOnlyForADba) {
  const std::vector<std::string> kinds = {"Table",         "View",     "Index", "Synonym",
                                          "Database Link", "Snapshot", "User"};
  struct Case {
    const char* user;
    const char* password;
    bool dba;
  } cases[] = {{"bob", kBobPassword, false}, {"SYSTEM", kSystemPassword, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    CKytOSessR record;
    Bind(record, c.user, c.password);
    CObList children;
    record.GetChildren(children);

    std::vector<std::string> expected = kinds;
    // The Role folder comes last, so a DBA's list is the ordinary seven followed by one more.
    if (c.dba) expected.push_back("Role");
    EXPECT_EQ(Names(children), expected);
    // The classes stand in the same order as the names. For bob the loop ends at index 6, so the
    // Role entry is compared only for SYSTEM.
    const CRuntimeClass* classes[] = {
        CL_RUNTIME_CLASS(CKytOFTable),  CL_RUNTIME_CLASS(CKytOFView),
        CL_RUNTIME_CLASS(CKytOFIndex),  CL_RUNTIME_CLASS(CKytOFSynonym),
        CL_RUNTIME_CLASS(CKytOFDBLink), CL_RUNTIME_CLASS(CKytOFSnapshot),
        CL_RUNTIME_CLASS(CKytOFUser),   CL_RUNTIME_CLASS(CKytOFRole)};
    int i = 0;
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr; ++i) {
      auto* folder = static_cast<CKytObjD*>(children.GetNext(pos));
      EXPECT_EQ(folder->GetRuntimeClass(), classes[i]) << i;
      // The folders borrow the record's connection and do not own it, so deleting them below
      // leaves the record usable.
      EXPECT_EQ(folder->GetConnection(), &record);
      EXPECT_FALSE(folder->OwnsConnection());
    }
    // GetChildren hands over newly made objects, and the caller has to delete them.
    DeleteAll(children);
  }
}

TEST_F(SessionTest, ViewingByOwnerListsOneOwnerFolderPerUser) {
  CKytOSess record;
  Bind(record, "bob", kBobPassword);
  record.m_bViewByOwner = 1;
  CObList children;
  record.GetChildren(children);

  CKytResultSet rs;
  // The same query through the same record gives the expected names, so the test does not depend
  // on which users the database holds.
  ASSERT_EQ(record.RunStatement(rs, SQLID_ALL_USERS), 0);
  std::vector<std::string> users;
  for (int i = 0; i < rs.GetSize(); ++i)
    users.push_back(rs.GetRow(i)->GetValue(0)->m_strText.str());
  EXPECT_EQ(Names(children), users);
  // Comparing two empty lists would also succeed, so three users known to exist are looked for as
  // well.
  for (const char* user : {"SYS", "SYSTEM", "BOB"}) {
    EXPECT_NE(std::find(users.begin(), users.end(), user), users.end()) << user;
  }
  for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
    CObject* child = children.GetNext(pos);
    ASSERT_EQ(child->GetRuntimeClass(), CL_RUNTIME_CLASS(CKytOFOwner));
    EXPECT_EQ(static_cast<CKytOFOwner*>(child)->GetConnection(), &record);
  }
  DeleteAll(children);
}

TEST_F(SessionTest, AFailedLogOnListsNothing) {
  // Both ways of listing are tried, kind folders and owner folders, because each has to give up
  // when the log-on fails.
  for (int byOwner : {0, 1}) {
    CKytOSess record;
    Bind(record, "bob", "wrong");
    record.m_bViewByOwner = byOwner;
    CObList children;
    record.GetChildren(children);
    EXPECT_EQ(children.GetCount(), 0) << byOwner;
  }
  // One dialog for each of the two records: the error is reported once per listing.
  EXPECT_EQ(ui_.CallsOf(UiCall::kDialog).size(), 2u);
}

}  // namespace

// The local database offers Explore and Properties; a remote connection adds Delete, and
// Disconnect only while it is logged on.
TEST_F(SessionTest, ConnectionMenusFollowTheLogOn) {
  auto texts = [](const KytMenu& menu) {
    std::vector<std::string> out;
    for (const KytMenuItem& item : menu) out.push_back(item.IsSeparator() ? "-" : item.text.str());
    return out;
  };
  // The record has no user or password, so its menu is built without a log-on.
  CKytOSessL local;
  EXPECT_EQ(texts(local.GetContextMenu()),
            (std::vector<std::string>{"&Explore", "-", "Prope&rties..."}));

  CKytOSessR remote;
  Bind(remote, "SYSTEM", kSystemPassword);
  const std::vector<std::string> offline = {"&Explore", "-", "&Delete", "-", "Prope&rties..."};
  EXPECT_EQ(texts(remote.GetContextMenu()), offline);
  ASSERT_EQ(remote.Connect(), 0);
  KytMenu online = remote.GetContextMenu();
  EXPECT_EQ(texts(online), (std::vector<std::string>{"&Explore", "-", "&Disconnect", "&Delete", "-",
                                                     "Prope&rties..."}));
  // Separators count as items: Explore is 0, the separator 1, Disconnect 2 and Delete 3.
  EXPECT_EQ(online[2].nID, 118u);
  EXPECT_EQ(online[3].nID, 57632u);
  remote.Disconnect();
  // The menu is built anew at each call, so after Disconnect it matches the first one again.
  EXPECT_EQ(texts(remote.GetContextMenu()), offline);
}
