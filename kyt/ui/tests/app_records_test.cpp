// CKytApp's records in kyt.ini without windows: what start-up reads, what shut-down writes
// back (renumbered, with the keys it must and must not remove), the passwords that never stay
// in clear, and a start-up that fails before reading, which leaves the file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "classlib/scripted_ui.h"
#include "kyt_app.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "test_windir.h"
#include "winsys/profile.h"
#include "winsys/protect.h"
#include "winsys/replace_file.h"

namespace {

using kyt_ui_test::ReadFile;
using kyt_ui_test::WriteFile;

// Checks how the project and connection records travel between kyt.ini and CKytApp's lists. A test
// typically writes a kyt.ini into its own Windows directory, lets Start read it, changes the
// lists, calls ExitInstance and looks at the file through Ini or ReadFile. A second Start on the
// same directory shows that what was written reads back. Message boxes go to the scripted user
// interface, where tests can count them. The two AppStartUp tests at the end build the same
// surroundings themselves, because they need a start-up that stops early.
class AppRecordsTest : public ::testing::Test {
 protected:
  // The string table must be filled first: it holds "Local Database", the name the local
  // connection is expected to have.
  void SetUp() override { KytRegisterResources(); }

  // Start-up's reading, as InitInstance does it after the frame is made.
  std::unique_ptr<CKytApp> Start() {
    auto app = std::make_unique<CKytApp>();
    // InitApplication comes first because it sets the profile path that ReadRecords reads from. A
    // failure is reported with EXPECT, as ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(app->InitApplication());
    app->ReadRecords();
    return app;
  }
  // Reads the file directly, not through the application. A missing key gives an empty optional,
  // so EXPECT_FALSE on the result means the key is gone, not that its value is empty.
  std::optional<std::string> Ini(const char* section, const std::string& key) {
    return winsys::profile_get(windir_.IniPath(), section, key);
  }
  // Takes an index from zero. The cast is unchecked: the index must lie within the list and T must
  // be the class of its records.
  template <class T>
  static T* At(CObList& list, int index) {
    return static_cast<T*>(list.GetAt(list.FindIndex(index)));
  }

  // The order matters: installed_ refers to ui_, so ui_ is made before it and destroyed after it.
  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  kyt_ui_test::ScopedWindowsDirectory windir_;
};

TEST_F(AppRecordsTest, AFirstStartFindsNothingAndShutDownWritesBothCountsOnly) {
  auto app = Start();
  EXPECT_EQ(app->GetProfilePath(), CString(windir_.IniPath()));
  EXPECT_EQ(app->m_projectList.GetCount(), 0);
  EXPECT_EQ(app->m_connectionList.GetCount(), 0);
  ASSERT_NE(app->m_pLocalConnection, nullptr);
  EXPECT_EQ(app->m_pLocalConnection->m_strName, CString("Local Database"));
  EXPECT_TRUE(app->m_pLocalConnection->m_strUser.IsEmpty());
  EXPECT_TRUE(app->m_pLocalConnection->m_strPassword.IsEmpty());
  EXPECT_TRUE(app->m_pLocalConnection->m_strDatabase.IsEmpty());
  EXPECT_EQ(KytAppRecords(), app.get());

  app->ExitInstance();
  EXPECT_EQ(Ini("Main", "ProjCnt"), "0");
  EXPECT_EQ(Ini("Main", "SessCnt"), "0");
  std::optional<std::string> text = ReadFile(windir_.IniPath());
  ASSERT_TRUE(text);
  // A local connection with no user, password or database leaves no [Local] section behind, while
  // both counts are written even when they are 0.
  EXPECT_EQ(text->find("[Local]"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(windir_.IniPath().c_str(), &st), 0);
  // The mask keeps the permission bits: a newly made file is readable and writable by its owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AppRecordsTest, OnlyTheCountedProjectsAreReadAndOnlyTheirKeysRemoved) {
  WriteFile(windir_.IniPath(),
            "[Main]\nProjCnt=3\n"
            "Proj1=/work/SALES.ZPJ\nProjDesc1=Sales\n"
            "Proj2=/work/old/stock.v1.zpj\nProjDesc2=Stock\n"
            "Proj3=/work/hr\nProjDesc3=People\n"
            "Proj4=/work/four.zpj\nProjDesc4=Four\n"
            "Proj5=/work/five.zpj\n");
  // Starts with a file that others may read, so that the check for 0600 at the end shows that
  // shut-down narrows the rights of an existing file.
  chmod(windir_.IniPath().c_str(), 0644);
  auto app = Start();
  ASSERT_EQ(app->m_projectList.GetCount(), 3);
  // The name is the last part of the path without its last extension: "stock.v1.zpj" gives
  // "stock.v1", "hr" has none to lose, and the letter case stays.
  const char* names[] = {"SALES", "stock.v1", "hr"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(At<CKytOProj>(app->m_projectList, i)->m_strName, CString(names[i]));
  EXPECT_EQ(At<CKytOProj>(app->m_projectList, 1)->m_strDescription, CString("Stock"));

  // The second goes (deleted in the tree): the rest close up, project 3's keys go.
  EXPECT_TRUE(app->RemoveProject("/work/old/stock.v1.zpj"));
  app->ExitInstance();
  EXPECT_EQ(Ini("Main", "ProjCnt"), "2");
  EXPECT_EQ(Ini("Main", "Proj1"), "/work/SALES.ZPJ");
  // The former project 3 moves up to number 2 with its description. Three were read and two
  // remain, so just the keys of number 3 are removed; 4 and 5 were beyond the count and stay.
  EXPECT_EQ(Ini("Main", "Proj2"), "/work/hr");
  EXPECT_EQ(Ini("Main", "ProjDesc2"), "People");
  EXPECT_FALSE(Ini("Main", "Proj3"));
  EXPECT_FALSE(Ini("Main", "ProjDesc3"));
  EXPECT_EQ(Ini("Main", "Proj4"), "/work/four.zpj");
  EXPECT_EQ(Ini("Main", "Proj5"), "/work/five.zpj");
  struct stat st {};
  ASSERT_EQ(stat(windir_.IniPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AppRecordsTest, ADeletedConnectionIsClosedUpAndTheLastKeysRemoved) {
  WriteFile(windir_.IniPath(),
            "[Main]\nSessCnt=3\nSess1=Prod\nSessDesc1=Production\nSess2=Test\nSessDesc2=T\n"
            "Sess3=Dev\nSessDesc3=Development\n"
            "[Session]\nSess1=grafter/blossom@prod\nSess2=bob/b@test\nSess3=dev@devdb\n");
  auto app = Start();
  ASSERT_EQ(app->m_connectionList.GetCount(), 3);
  auto* dev = At<CKytOSessR>(app->m_connectionList, 2);
  EXPECT_EQ(dev->m_strName, CString("Dev"));
  EXPECT_EQ(dev->m_strDescription, CString("Development"));
  EXPECT_EQ(dev->m_strUser, CString("dev"));
  // "dev@devdb" has no slash, so all before the @ is the user and the password is empty. It is
  // written back as "dev/@devdb", with the slash.
  EXPECT_EQ(dev->m_strDatabase, CString("devdb"));

  // Connection names match without regard to letter case: "TEST" removes "Test". Project paths, in
  // contrast, must match exactly.
  EXPECT_TRUE(app->RemoveConnection("TEST"));
  app->ExitInstance();
  EXPECT_EQ(Ini("Main", "SessCnt"), "2");
  EXPECT_EQ(Ini("Main", "Sess1"), "Prod");
  EXPECT_EQ(Ini("Main", "SessDesc1"), "Production");
  EXPECT_EQ(Ini("Main", "Sess2"), "Dev");
  EXPECT_EQ(Ini("Main", "SessDesc2"), "Development");
  EXPECT_EQ(Ini("Session", "Sess2"), "dev/@devdb");
  EXPECT_FALSE(Ini("Main", "Sess3"));
  EXPECT_FALSE(Ini("Main", "SessDesc3"));
  EXPECT_FALSE(Ini("Session", "Sess3"));
  EXPECT_EQ(ReadFile(windir_.IniPath())->find("blossom"), std::string::npos);

  auto again = Start();
  // The password is gone from the file's clear text but not lost: the next start gets it back from
  // its protected form.
  EXPECT_EQ(At<CKytOSessR>(again->m_connectionList, 0)->m_strPassword, CString("blossom"));
}

// Shut-down's entries, the recent files with them, go to kyt.ini in one replacement of it: a
// second replacement would fail here, and none is made when nothing changed.
TEST_F(AppRecordsTest, ShutDownReplacesKytIniOnceAndNotAtAllWhenNothingChanged) {
  WriteFile(windir_.IniPath(),
            "[Main]\nProjCnt=1\nProj1=/work/orchard.zpj\nSessCnt=1\nSess1=Prod\n"
            "[Session]\nSess1=grafter/@prod\n[Local]\nSess=picker/apple@\n");
  auto app = Start();
  app->LoadStdProfileSettings(4);
  app->AddToRecentFileList("/work/orchard.zpj");
  ASSERT_TRUE(winsys::protect("orchard"));  // the user's key file is made before the count
  // Lets the first rename pass and makes a second one fail. If no failure is recorded after
  // ExitInstance, there was no second replacement. Passing 0 later switches the failure off again.
  winsys::testing::FailReplaceStep(winsys::testing::ReplaceStep::kRename, 2);
  app->ExitInstance();
  EXPECT_FALSE(winsys::testing::ReplaceStepFailed());
  winsys::testing::FailReplaceStep(winsys::testing::ReplaceStep::kRename, 0);
  EXPECT_EQ(Ini("Main", "ProjCnt"), "1");
  EXPECT_EQ(Ini("Main", "SessCnt"), "1");
  EXPECT_EQ(Ini("Recent File List", "File1"), "/work/orchard.zpj");
  std::optional<std::string> written = ReadFile(windir_.IniPath());
  ASSERT_TRUE(written);
  EXPECT_EQ(written->find("apple"), std::string::npos);

  auto again = Start();
  again->LoadStdProfileSettings(4);
  // Now even the first rename would fail, so no recorded failure means that the file was not
  // replaced at all.
  winsys::testing::FailReplaceStep(winsys::testing::ReplaceStep::kRename, 1);
  again->ExitInstance();
  EXPECT_FALSE(winsys::testing::ReplaceStepFailed());
  winsys::testing::FailReplaceStep(winsys::testing::ReplaceStep::kRename, 0);
  // The protected local password must also come out as the same text, or the file would differ
  // from the first shut-down's.
  EXPECT_EQ(ReadFile(windir_.IniPath()), written);
}

TEST_F(AppRecordsTest, APasswordNeverStaysInClearAndReadsBackAtTheNextStart) {
  // The fixed seed gives the same password in each run. The alphabet has no '/' or '@', which
  // separate the fields, and the - 1 leaves out the string's closing null.
  std::mt19937 random(7);
  std::string password;
  const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int i = 0; i < 24; ++i) password += alphabet[random() % (sizeof alphabet - 1)];
  // The user ends at the first '/', the password at the next '@', and the rest is the database, so
  // "db/x@y" keeps both characters. The local password is the same text plus "x", so one search
  // for the shorter text finds either in clear.
  WriteFile(windir_.IniPath(), "[Main]\nSessCnt=1\nSess1=Remote\n[Session]\nSess1=user/" +
                                   password + "@db/x@y\n[Local]\nSess=me/" + password + "x@\n");
  auto app = Start();
  auto* remote = At<CKytOSessR>(app->m_connectionList, 0);
  EXPECT_EQ(remote->m_strUser, CString("user"));
  EXPECT_EQ(remote->m_strPassword, CString(password));
  EXPECT_EQ(remote->m_strDatabase, CString("db/x@y"));
  EXPECT_EQ(app->m_pLocalConnection->m_strPassword, CString(password + "x"));
  app->ExitInstance();
  app.reset();

  std::optional<std::string> text = ReadFile(windir_.IniPath());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find(password), std::string::npos) << *text;

  auto again = Start();
  remote = At<CKytOSessR>(again->m_connectionList, 0);
  EXPECT_EQ(remote->m_strUser, CString("user"));
  EXPECT_EQ(remote->m_strPassword, CString(password));
  EXPECT_EQ(remote->m_strDatabase, CString("db/x@y"));
  EXPECT_EQ(again->m_pLocalConnection->m_strUser, CString("me"));
  EXPECT_EQ(again->m_pLocalConnection->m_strPassword, CString(password + "x"));
}

TEST_F(AppRecordsTest, APasswordThisKeyCannotOpenIsWrittenBackAsItWasRead) {
  // A text with the protected form's prefix that the key here does not open. The record's password
  // is then empty, yet the text read is kept and written back, so a shut-down under another key
  // does not destroy it.
  const std::string foreign = "$kyt1$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  WriteFile(windir_.IniPath(), "[Main]\nSessCnt=1\nSess1=Remote\n[Session]\nSess1=user/" + foreign +
                                   "@db\n[Local]\nSess=me/" + foreign + "@\n");
  auto app = Start();
  EXPECT_TRUE(At<CKytOSessR>(app->m_connectionList, 0)->m_strPassword.IsEmpty());
  app->ExitInstance();
  EXPECT_EQ(Ini("Session", "Sess1"), "user/" + foreign + "@db");
  EXPECT_EQ(Ini("Local", "Sess"), "me/" + foreign + "@");
}

TEST_F(AppRecordsTest, APasswordThatCannotBeProtectedIsLeftOutAndTheUserTold) {
  // The key can be neither read nor made where it belongs.
  std::filesystem::create_directory(windir_.Path() + "/kyt.key");
  auto app = Start();
  auto* remote = new CKytOSessR;
  remote->m_strName = "Remote";
  remote->m_strUser = "grafter";
  remote->m_strPassword = "blossom-secret";
  remote->m_strDatabase = "prod";
  app->m_connectionList.AddTail(remote);
  app->ExitInstance();

  EXPECT_EQ(Ini("Main", "Sess1"), "Remote");
  // The rest of the record is still saved, with the slash and an empty password between user and
  // database.
  EXPECT_EQ(Ini("Session", "Sess1"), "grafter/@prod");
  EXPECT_EQ(ReadFile(windir_.IniPath())->find("blossom-secret"), std::string::npos);
  std::vector<classlib::UiCall> boxes = ui_.CallsOf(classlib::UiCall::kMessageBox);
  // One connection is affected, so one warning is expected, and it must name that connection in
  // quotes.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_GE(boxes[0].text.Find("\"Remote\""), 0);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(AppRecordsTest, CountsAreTakenWithinZeroToTenThousand) {
  struct Case {
    const char* value;
    int count;
  };
  // Too large a count is cut to the maximum, and a negative one or text that is no number gives 0.
  // ExitInstance is not called in this loop, so each round tests reading alone.
  const Case cases[] = {{"99999", kKytMaxIniCount}, {"-4", 0}, {"2", 2}, {"junk", 0}};
  for (const Case& c : cases) {
    WriteFile(windir_.IniPath(), std::string("[Main]\nSessCnt=") + c.value + "\n");
    auto app = Start();
    EXPECT_EQ(app->m_nSessCount, c.count) << c.value;
    EXPECT_EQ(app->m_connectionList.GetCount(), c.count) << c.value;
    // A count beyond the keys present gives records with empty fields.
    if (c.count == 2) {
      EXPECT_TRUE(At<CKytOSessR>(app->m_connectionList, 1)->m_strName.IsEmpty());
    }
  }
}

TEST_F(AppRecordsTest, AddProjectMakesOneRecordPerExactPath) {
  auto app = Start();
  CKytOProj* sales = app->AddProject("/work/Sales.zpj");
  ASSERT_NE(sales, nullptr);
  EXPECT_EQ(sales->m_strName, CString("Sales"));
  EXPECT_TRUE(sales->m_strDescription.IsEmpty());
  // A path already in the list gives null and adds no record, so the count at the end is 2 after
  // three calls.
  EXPECT_EQ(app->AddProject("/work/Sales.zpj"), nullptr);
  // Linux file names are case-sensitive: another spelling is another file.
  EXPECT_NE(app->AddProject("/work/SALES.zpj"), nullptr);
  EXPECT_EQ(app->m_projectList.GetCount(), 2);
}

TEST(AppStartUp, AStartUpThatFailsBeforeReadingLeavesKytIniByteIdentical) {
  KytRegisterResources();
  classlib::ScriptedUi ui;
  classlib::ScopedUi installed(ui);
  // A Windows directory whose kyt.ini would not fit in the profile path.
  kyt_ui_test::ScopedWindowsDirectory windir(std::string(250, 'd'));
  // The mixed line ends are deliberate: a rewrite that made them uniform would show in the
  // comparison, even with all entries unchanged.
  const std::string before = "[Main]\r\nProjCnt=1\r\nProj1=/p/a.zpj\r\n[Session]\nSess1=a/b@c\n";
  WriteFile(windir.IniPath(), before);

  CKytApp app;
  EXPECT_FALSE(app.InitInstance());
  // Shut-down runs even though start-up failed, and must then write nothing: the empty lists do
  // not stand for what the file holds.
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(ReadFile(windir.IniPath()), before);
  std::vector<classlib::UiCall> boxes = ui.CallsOf(classlib::UiCall::kMessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONSTOP);
}

TEST(AppStartUp, AStartUpEndedAfterTheProfilePathButBeforeTheListsWritesNothing) {
  KytRegisterResources();
  classlib::ScriptedUi ui;
  classlib::ScopedUi installed(ui);
  kyt_ui_test::ScopedWindowsDirectory windir;
  const std::string before = "[Main]\nProjCnt=2\nProj1=/p/a.zpj\nProj2=/p/b.zpj\nSessCnt=0\n";
  WriteFile(windir.IniPath(), before);

  CKytApp app;
  ASSERT_TRUE(app.InitApplication());
  // ReadRecords is left out, so the lists are empty while the profile path is already set. Writing
  // them now would put ProjCnt=0 over the 2 in the file and lose both projects.
  app.LoadStdProfileSettings(4);
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(ReadFile(windir.IniPath()), before);
}

}  // namespace
