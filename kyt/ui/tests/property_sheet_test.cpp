// The property sheets through the UI seam, without a display: each object's sheet with its
// pages as a user drives them, against the real engine with the sample database; what the
// pages hand back reaches the records, kyt.ini and the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/scripted_ui.h"
#include "kyt_app.h"
#include "kyt_create_connection_dlg.h"
#include "kyt_help_ids.h"
#include "kyt_obj_top.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_objs.h"
#include "kyt_oproj.h"
#include "kyt_pages.h"
#include "kyt_psht.h"
#include "kyt_resources.h"
#include "kyt_security_dlgs.h"
#include "kyt_ui_layer.h"
#include "objects_fixture.h"
#include "test_windir.h"
#include "winsys/profile.h"

namespace {

using classlib::DialogDriver;
using classlib::UiCall;
using kyt_test::ObjectsTest;

// Puts a CKytUiLayer of its own in place of whatever window layer was set and gives that one back
// at the end. A test queues a script for the next sheet and then calls ShowProperties, which runs
// the script while the sheet is up. Effects are checked afterwards, in the statements that ran, in
// the database or in the records.
class PropertySheetTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    KytRegisterResources();
    before_ = KytSetWindowLayer(&layer_);
  }
  void TearDown() override {
    // The layer is a member of this fixture, so the global pointer has to leave it before the
    // fixture goes.
    KytSetWindowLayer(before_);
    ObjectsTest::TearDown();
  }

  // Queues the next sheet: `script` drives it and must end it.
  void QueueSheet(std::function<void(DialogDriver&)> script) { ui_.QueueDialog(std::move(script)); }

  // The cast is to a reference, so a page of another class throws std::bad_cast here instead of
  // handing back a null pointer.
  static CKytPage& PageOf(DialogDriver& page) { return dynamic_cast<CKytPage&>(page.Dialog()); }
  static std::vector<std::string> Items(DialogDriver& page, int nID) {
    std::vector<std::string> items;
    for (int i = 0; i < page.Controls().GetCount(nID); ++i)
      items.push_back(page.Controls().GetItemText(nID, i).str());
    return items;
  }
  // The statements run since `from`.
  std::vector<std::string> StatementsFrom(size_t from) const {
    // The start is capped at the number of statements, so an index past the end gives an empty
    // list and not an iterator out of range. Tests take statements_.size() as a mark before an
    // action and pass it here afterwards.
    return {statements_.begin() + std::min(from, statements_.size()), statements_.end()};
  }
  std::string RolesOf(const std::string& grantee) const {
    // Several rows come back as one string joined by commas, as in
    // "ORCHARD_KEEPER,ORCHARD_READER,RESOURCE". The order in the query keeps that string the same
    // from run to run.
    return s_db->Query("SELECT granted_role FROM sys.dba_role_privs WHERE grantee = '" + grantee +
                       "' ORDER BY granted_role");
  }
  // A record of the sample database logged on as `user`.
  std::unique_ptr<CKytOSessL> LogOnAs(const char* user, const char* password) {
    // A wrong password is not noticed here: the record is returned all the same, and its Connect
    // gives -1. The test of a changed password depends on that.
    auto record = std::make_unique<CKytOSessL>();
    Bind(*record, user, password);
    return record;
  }

  CKytUiLayer layer_;
  CKytWindowLayer* before_ = nullptr;
};

TEST_F(PropertySheetTest, GeneralPagesShowNameTypeAndTheKindsIcon) {
  struct Case {
    std::unique_ptr<CKytObj> object;
    const char* type;
    const char* owner;  // null: the page has no owner
    int icon;
  };
  std::vector<Case> cases;
  // The cases are added one at a time because they hold a unique_ptr, which can be moved but not
  // copied out of an initializer list. Both folders of a connection show the type "Folder", so
  // only the icon, 143 or 191, tells the tables' folder from an owner's.
  cases.push_back({std::make_unique<CKytOFTable>("Table", &system_), "Folder", nullptr, 143});
  cases.push_back({std::make_unique<CKytOFOwner>("ORCHARD", &system_), "Folder", nullptr, 191});
  cases.push_back({std::make_unique<CKytOCTable>("TREES", "ORCHARD", &system_), "Table", "ORCHARD", 138});
  cases.push_back({std::make_unique<CKytOCView>("TREE_HEIGHTS", "ORCHARD", &system_), "View", "ORCHARD", 139});
  cases.push_back({std::make_unique<CKytOCSnapshot>("TREE_COPY", "ORCHARD", &system_), "Snapshot", "ORCHARD", 147});
  cases.push_back({std::make_unique<CKytORoot>("Tarvex7 Vistrel"), "Root", nullptr, 128});
  cases.push_back({std::make_unique<CKytOFProj>("Projects"), "Folder", nullptr, 192});
  cases.push_back({std::make_unique<CKytOFSess>("Database Connections"), "Folder", nullptr, 192});
  for (Case& c : cases) {
    SCOPED_TRACE(c.object->m_strName.str());
    // The script holds c by reference, which is sound because ShowProperties below runs it within
    // the same turn of the loop.
    QueueSheet([&c](DialogDriver& d) {
      auto& sheet = d.As<CKytPsht>();
      EXPECT_FALSE(sheet.HasSystemMenu());
      ASSERT_EQ(sheet.GetPageCount(), 1);
      EXPECT_EQ(sheet.GetPage(0)->GetCaption(), CString("General"));
      DialogDriver page = d.Page(0);
      EXPECT_EQ(page.Text(kIdcPageName), c.object->m_strName);
      EXPECT_EQ(page.Text(kIdcPageType), CString(c.type));
      if (c.owner) {
        EXPECT_EQ(page.Text(kIdcPageOwner), CString(c.owner));
      }
      EXPECT_EQ(PageOf(page).m_nIconID, c.icon);
      d.Press(IDOK);
    });
    c.object->ShowProperties();
    // The sheet carries the object's name as its caption. The last dialog in the record is this
    // turn's sheet.
    ASSERT_EQ(ui_.CallsOf(UiCall::kDialog).back().caption, c.object->m_strName);
  }
  // If a sheet failed to appear, its script would stay in the queue and its checks would be
  // skipped in silence. This turns that into a failure.
  EXPECT_TRUE(ui_.AllAnswersUsed());
}

TEST_F(PropertySheetTest, TheSheetsHelpButtonOpensContext1056AndTheFoldersGroupsStartEmpty) {
  CKytOFProj projects("Projects");
  QueueSheet([](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    for (int nID : {kIdcByName, kIdcByType, kIdcByOwner})
      EXPECT_EQ(page.Controls().GetCheck(nID), 0);
    // The Help button leaves the sheet open, so the script still has to end it with Cancel.
    d.Press(ID_HELP);
    d.Press(IDCANCEL);
  });
  projects.ShowProperties();
  std::vector<UiCall> help = ui_.CallsOf(UiCall::kHelp);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].text, CString("kyt.hlp"));
  EXPECT_EQ(help[0].type, 1u);
  EXPECT_EQ(help[0].data, 1056u);
}

TEST_F(PropertySheetTest, ASynonymShowsItsTableAndTheDatabaseItStandsOn) {
  // One synonym goes through a database link. The other has an apostrophe in its name, which has
  // to be quoted as an identifier here and escaped as a literal in the sheet's query.
  s_db->RunAsSystem("CREATE SYNONYM orchard.far_trees FOR orchard.trees@orchard_home;\n"
                    "CREATE SYNONYM orchard.\"PICKER'S\" FOR orchard.harvests;\n");
  struct Case {
    const char* name;
    const char* table;
    std::string database;
  };
  // A synonym without a link shows the connect string of the connection it was read over; one with
  // a link shows the link's name instead.
  const Case cases[] = {
      {"PICKS", "ORCHARD.HARVESTS", s_db->Directory()},  // the connection's connect string
      {"FAR_TREES", "ORCHARD.TREES", "ORCHARD_HOME"},
      {"PICKER'S", "ORCHARD.HARVESTS", s_db->Directory()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKytOCSynonym synonym(c.name, "ORCHARD", &system_);
    size_t from = statements_.size();
    QueueSheet([&c](DialogDriver& d) {
      DialogDriver page = d.Page(0);
      EXPECT_EQ(page.Text(kIdcTableText), CString(c.table));
      EXPECT_EQ(page.Text(kIdcDatabase), CString(c.database));
      EXPECT_EQ(page.Text(kIdcPageOwner), CString("ORCHARD"));
      d.Press(IDOK);
    });
    synonym.ShowProperties();
    std::string quoted = c.name;
    // Inside an SQL literal an apostrophe is written twice, so PICKER'S must arrive as
    // 'PICKER''S'. With a single one the literal would end after PICKER. The comparison takes the
    // whole list, so the sheet may run this one statement and no other.
    if (quoted == "PICKER'S") quoted = "PICKER''S";
    EXPECT_EQ(StatementsFrom(from),
              std::vector<std::string>{"SELECT table_owner, table_name, db_link from all_synonyms "
                                       "where owner = 'ORCHARD' and synonym_name = '" +
                                       quoted + "'"});
  }
}

TEST_F(PropertySheetTest, AnIndexOnTwoOfFiveColumnsShowsTheirOrderAndBlanksElsewhere) {
  // The index names its columns in another order than the table does: weight is first in the index
  // and fourth in the table, label is second in both. A page that mixed up the two orders would
  // show it.
  s_db->RunAsSystem("CREATE TABLE orchard.crates (crate_id NUMBER, label VARCHAR2(20), "
                    "filled DATE, weight NUMBER, row_no NUMBER);\n"
                    "CREATE INDEX orchard.i_crates ON orchard.crates (weight, label);\n");
  CKytOCIndex index("I_CRATES", "ORCHARD", &system_);
  size_t from = statements_.size();
  QueueSheet([](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    EXPECT_EQ(page.Text(kIdcTableText), CString("ORCHARD.CRATES"));
    EXPECT_EQ(page.Text(kIdcPageType), CString("Index"));
    auto& sheet = dynamic_cast<CKytPidx&>(page.Dialog());
    EXPECT_EQ(sheet.m_nIconID, 145);
    std::vector<std::pair<std::string, int>> rows;
    for (const CKytPidx::Row& row : sheet.m_rows) rows.emplace_back(row.column.str(), row.order);
    // Rows follow the table's columns, and the number is the position within the index, counted
    // from 1. So WEIGHT has 1 and LABEL has 2, while a column outside the index has -1.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{
                        {"CRATE_ID", -1}, {"LABEL", 2}, {"FILLED", -1}, {"WEIGHT", 1}, {"ROW_NO", -1}}));
    EXPECT_EQ(sheet.m_nIndexed, 2);
    d.Press(IDOK);
  });
  index.ShowProperties();
  std::vector<std::string> run = StatementsFrom(from);
  // The table has to be found first, because the last query needs its owner and name. Only the
  // first and third texts are compared; the second is merely counted.
  ASSERT_EQ(run.size(), 3u);
  EXPECT_EQ(run[0], "SELECT table_owner, table_name from all_indexes where owner = 'ORCHARD' and "
                    "index_name = 'I_CRATES'");
  EXPECT_EQ(run[2], "SELECT column_name, column_position from all_ind_columns where index_owner = "
                    "'ORCHARD' AND index_name = 'I_CRATES' AND table_owner = 'ORCHARD' AND "
                    "table_name = 'CRATES'");
}

TEST_F(PropertySheetTest, ALinkNameIsSplitAtItsDomain) {
  // The user and database shown later come from this statement: CONNECT TO gives the user, stored
  // in capitals as ORCHARD, and USING gives the database, kept as far.
  s_db->RunAsSystem("CREATE DATABASE LINK sales.world CONNECT TO orchard IDENTIFIED BY x USING 'far';\n");
  struct Case {
    const char* link;
    const char* name;
    const char* domain;
  };
  const Case cases[] = {{"SALES.WORLD", "SALES", "WORLD"}};
  for (const Case& c : cases) {
    // SALES.WORLD is cut at its dot into the name SALES and the domain WORLD. The link belongs to
    // SYSTEM because the statement above ran as that user.
    CKytOCDBLink link(c.link, "SYSTEM", &system_);
    QueueSheet([&c](DialogDriver& d) {
      DialogDriver page = d.Page(0);
      EXPECT_EQ(page.Text(kIdcPageName), CString(c.name));
      EXPECT_EQ(page.Text(kIdcDomainText), CString(c.domain));
      EXPECT_EQ(page.Text(kIdcUser), CString("ORCHARD"));
      EXPECT_EQ(page.Text(kIdcDatabase), CString("far"));
      EXPECT_EQ(page.Text(kIdcPageType), CString("Database Link"));
      d.Press(IDOK);
    });
    link.ShowProperties();
  }
  // The sample's link has no domain: its name shows whole.
  CKytOCDBLink home("ORCHARD_HOME", "ORCHARD", &system_);
  QueueSheet([](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    EXPECT_EQ(page.Text(kIdcPageName), CString("ORCHARD_HOME"));
    EXPECT_EQ(page.Text(kIdcDomainText), CString(""));
    d.Press(IDOK);
  });
  home.ShowProperties();
}

TEST_F(PropertySheetTest, ThreeRolesGrantedAtOnceAndOneRevokedRunTheirStatements) {
  s_db->RunAsSystem("CREATE USER sorter IDENTIFIED BY sorterpw;\nGRANT CONNECT TO sorter;\n");
  CKytOSUser user("SORTER", &system_);
  size_t from = 0;
  QueueSheet([this, &from](DialogDriver& d) {
    ASSERT_EQ(d.As<CKytPsht>().GetPageCount(), 2);
    DialogDriver roles = d.Page(1);
    EXPECT_EQ(d.As<CKytPsht>().GetPage(1)->GetCaption(), CString("Privilege"));
    EXPECT_EQ(Items(roles, kIdcGrantedRoles), std::vector<std::string>{"CONNECT"});
    // The roles are picked in another order than the lists show, and the granted list must come
    // out sorted. What moves to one list has to leave the other, so RESOURCE is looked for in
    // both, while DBA, which was not picked, must stay.
    roles.Select(kIdcRemainingRoles, {"RESOURCE", "ORCHARD_READER", "ORCHARD_KEEPER"});
    roles.Press(kIdcGrant);
    EXPECT_EQ(
        Items(roles, kIdcGrantedRoles),
        (std::vector<std::string>{"CONNECT", "ORCHARD_KEEPER", "ORCHARD_READER", "RESOURCE"}));
    std::vector<std::string> remaining = Items(roles, kIdcRemainingRoles);
    EXPECT_EQ(std::count(remaining.begin(), remaining.end(), "RESOURCE"), 0);
    EXPECT_EQ(std::count(remaining.begin(), remaining.end(), "DBA"), 1);
    roles.Select(kIdcGrantedRoles, {"CONNECT"});
    roles.Press(kIdcRevoke);
    EXPECT_EQ(Items(roles, kIdcGrantedRoles),
              (std::vector<std::string>{"ORCHARD_KEEPER", "ORCHARD_READER", "RESOURCE"}));
    // The mark is set after Grant and Revoke were pressed and just before OK. Had the buttons run
    // anything themselves, those statements would lie before the mark and be missing from the list
    // compared below, so this shows that the changes wait for OK.
    from = statements_.size();
    d.Press(IDOK);
  });
  user.ShowProperties();
  // Grants run first, in the sorted order of the list, and revokes after them. RESOURCE and
  // CONNECT are written in quotes, the sample's own roles without. CONNECT was held when the sheet
  // opened and gives a REVOKE; the three new roles give one GRANT each.
  EXPECT_EQ(StatementsFrom(from),
            (std::vector<std::string>{"GRANT ORCHARD_KEEPER TO SORTER", "GRANT ORCHARD_READER TO SORTER",
                                      "GRANT \"RESOURCE\" TO SORTER", "REVOKE \"CONNECT\" FROM SORTER"}));
  // Asks the database itself, since the statement list shows what was sent and not what became of
  // it.
  EXPECT_EQ(RolesOf("SORTER"), "ORCHARD_KEEPER,ORCHARD_READER,RESOURCE");
}

TEST_F(PropertySheetTest, AUserSeesTheOwnRolesReadOnly) {
  std::unique_ptr<CKytOSessL> picker = LogOnAs("PICKER", kyt_test::kSamplePassword);
  CKytOSUser self("PICKER", picker.get());
  QueueSheet([](DialogDriver& d) {
    DialogDriver general = d.Page(0);
    // Users may change their own password, so those fields show and the text about missing
    // privileges does not, even though the roles on the second page cannot be changed.
    EXPECT_TRUE(general.Controls().IsVisible(kIdcUserPassword));
    EXPECT_FALSE(general.Controls().IsVisible(kIdcNoPrivilege));
    DialogDriver roles = d.Page(1);
    EXPECT_EQ(Items(roles, kIdcGrantedRoles),
              (std::vector<std::string>{"CONNECT", "ORCHARD_READER"}));
    // This user gets no list of roles left to grant. The list and both buttons are disabled as
    // well, so nothing can be moved.
    EXPECT_EQ(Items(roles, kIdcRemainingRoles), std::vector<std::string>{});
    for (int nID : {kIdcRemainingRoles, kIdcGrant, kIdcRevoke})
      EXPECT_FALSE(roles.Controls().IsEnabled(nID));
    d.Press(IDCANCEL);
  });
  self.ShowProperties();
}

TEST_F(PropertySheetTest, AUserWithoutTheRightSeesText1065) {
  std::unique_ptr<CKytOSessL> picker = LogOnAs("PICKER", kyt_test::kSamplePassword);
  CKytOSUser other("GLEANER", picker.get());
  QueueSheet([](DialogDriver& d) {
    // For another user's account the Privilege page is left out altogether, unlike the sheet for
    // the own account, which has two pages.
    ASSERT_EQ(d.As<CKytPsht>().GetPageCount(), 1);
    DialogDriver page = d.Page(0);
    EXPECT_TRUE(page.Controls().IsVisible(kIdcNoPrivilege));
    EXPECT_EQ(page.Text(kIdcNoPrivilege),
              CString("You don't have enough privileges to change the password."));
    // The text takes the place of the password fields, so the labels have to go along with the
    // edits. The sheet still closes on OK without a message, as there is no password to check.
    for (int nID : {kIdcUserPassword, kIdcUserConfirm, kIdcUserPasswordLabel, kIdcUserConfirmLabel})
      EXPECT_FALSE(page.Controls().IsVisible(nID));
    d.Press(IDOK);
  });
  other.ShowProperties();
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(PropertySheetTest, APasswordChangedOnTheUserPageLogsOnAndTheOldOneIsRefused) {
  s_db->RunAsSystem("CREATE USER grader IDENTIFIED BY oldpw;\nGRANT CONNECT TO grader;\n");
  CKytOSUser user("GRADER", &system_);
  // Typing 35 characters into both edits leaves 30 in each. The log on below uses exactly 30, so
  // it succeeds only if the shortened text is what was set.
  const std::string typed(35, 'n');  // the edits take 30
  QueueSheet([&typed](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    page.Type(kIdcUserPassword, typed.c_str());
    page.Type(kIdcUserConfirm, typed.c_str());
    EXPECT_EQ(page.Text(kIdcUserPassword).GetLength(), 30);
    d.Press(IDOK);
  });
  user.ShowProperties();
  EXPECT_TRUE(MessageTexts().empty());
  std::unique_ptr<CKytOSessL> fresh = LogOnAs("GRADER", std::string(30, 'n').c_str());
  EXPECT_EQ(fresh->Connect(), 0);
  std::unique_ptr<CKytOSessL> stale = LogOnAs("GRADER", "oldpw");
  // The old password must stop working too; otherwise a sheet that changed nothing could not be
  // told from one that did its work.
  EXPECT_EQ(stale->Connect(), -1);

  // Two passwords that differ change nothing.
  QueueSheet([](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    page.Type(kIdcUserPassword, "alpha");
    page.Type(kIdcUserConfirm, "beta");
    d.Press(IDOK);
  });
  // The same user object opens a second sheet. The message is the only trace the differing
  // passwords may leave.
  user.ShowProperties();
  EXPECT_EQ(MessageTexts().back(), "Password and confirmed password must be the same.");
  EXPECT_EQ(fresh->Connect(), 0);
}

TEST_F(PropertySheetTest, AProtectedRolesPageFocusesItsPasswordAndClearingTheBoxDropsIt) {
  s_db->RunAsSystem("CREATE ROLE sorting IDENTIFIED BY sortpw;\n");
  CKytOSRole role("SORTING", &system_);
  size_t from = 0;
  QueueSheet([this, &from](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    EXPECT_EQ(page.Controls().GetCheck(kIdcRoleProtected), 1);
    EXPECT_EQ(page.Controls().GetFocus(), kIdcPassword);
    EXPECT_TRUE(page.Controls().IsEnabled(kIdcPassword));
    // Something is typed before the box is cleared, so the empty text afterwards shows that
    // clearing drops the password and does not just disable its field.
    page.Type(kIdcPassword, "typed");
    page.Click(kIdcRoleProtected);
    EXPECT_FALSE(page.Controls().IsEnabled(kIdcPassword));
    EXPECT_EQ(page.Text(kIdcPassword), CString(""));
    from = statements_.size();
    d.Press(IDOK);
  });
  role.ShowProperties();
  // One statement is all that OK may run: the typed password must not appear in it, nor in another
  // statement beside it.
  EXPECT_EQ(StatementsFrom(from), std::vector<std::string>{"ALTER ROLE SORTING NOT IDENTIFIED"});
  EXPECT_EQ(s_db->Query("SELECT password_required FROM sys.dba_roles WHERE role = 'SORTING'"), "NO");

  // Protected again without a password: message 61491, nothing runs.
  QueueSheet([this, &from](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    // The sheet now opens with the box clear, so it shows the role as the database has it after
    // the first change. Ticking the box moves the focus to the password, which is still empty when
    // OK is pressed.
    EXPECT_EQ(page.Controls().GetCheck(kIdcRoleProtected), 0);
    page.Click(kIdcRoleProtected);
    EXPECT_EQ(page.Controls().GetFocus(), kIdcPassword);
    from = statements_.size();
    d.Press(IDOK);
  });
  role.ShowProperties();
  EXPECT_EQ(StatementsFrom(from), std::vector<std::string>{});
  EXPECT_EQ(MessageTexts().back(), "Password can't be empty.");
}

TEST_F(PropertySheetTest, F1AndTheRightButtonOnAControlOpenItsTopic) {
  // Each built dialog of the help table: its controls and the topics they open.
  struct Case {
    std::function<std::unique_ptr<CDialog>()> make;
    // The two lists run in step: the control at one index opens the topic at the same index. Two
    // controls may share a topic, as user and password do with 1050.
    std::vector<int> controls;
    std::vector<unsigned long> topics;
  };
  const Case cases[] = {
      {[] { return std::make_unique<CKytCreateConnectionDlg>(); },
       {kIdcConnName, kIdcUser, kIdcPassword, kIdcDatabase},
       {1049, 1050, 1050, 1051}},
      {[] { return std::make_unique<CKytCreateUserDlg>(); },
       {kIdcUserConfirm, kIdcUserPassword, kIdcUser},
       {1053, 1054, 1055}},
      {[] { return std::make_unique<CKytCreateRoleDlg>(); },
       {kIdcRoleName, kIdcPassword, kIdcRoleProtected},
       {1045, 1046, 1050}},
  };
  using Call = std::pair<unsigned, unsigned long>;
  for (const Case& c : cases) {
    // Help calls pile up over the whole test, so each case notes where its own begin.
    const size_t from = ui_.CallsOf(UiCall::kHelp).size();
    for (bool bContextMenu : {false, true}) {
      ui_.QueueDialog([&c, bContextMenu](DialogDriver& d) {
        for (int nID : c.controls) d.AskHelp(nID, bContextMenu);
        d.Press(IDCANCEL);
      });
      // A new dialog is made for each way of asking. The temporary lives until DoModal returns, so
      // it is there for as long as the script drives it.
      c.make()->DoModal();
    }
    std::vector<Call> calls, expected;
    const std::vector<UiCall> all = ui_.CallsOf(UiCall::kHelp);
    for (size_t i = from; i < all.size(); ++i) {
      EXPECT_EQ(all[i].text, CString("kyt.hlp"));
      calls.emplace_back(all[i].type, all[i].data);
    }
    // Asking with bContextMenu false is recorded as type 12 and with true as type 10, and the loop
    // above asks in that order. The first case therefore expects eight calls: type 12 with 1049,
    // 1050, 1050 and 1051, then the same four topics with type 10.
    for (unsigned type : {12u, 10u}) {
      for (unsigned long topic : c.topics) expected.emplace_back(type, topic);
    }
    EXPECT_EQ(calls, expected) << c.controls.front();
  }
}

TEST_F(PropertySheetTest, TheTablespacePageShowsTheChosenTablespacesSpaceInK) {
  QueueSheet([this](DialogDriver& d) {
    ASSERT_EQ(d.As<CKytPsht>().GetPageCount(), 2);
    EXPECT_EQ(d.As<CKytPsht>().GetPage(1)->GetCaption(), CString("Tablespace"));
    DialogDriver page = d.Page(1);
    EXPECT_EQ(Items(page, kIdcTablespaceList),
              (std::vector<std::string>{"ROLLBACK_DATA", "SYSTEM", "TEMPORARY_DATA", "USER_DATA"}));
    // Until a tablespace is chosen there are no figures to show, so the chart and the numbers are
    // hidden. The hidden text reads "?K" and not "0K", which is kept for a real result of nothing.
    for (int nID : {kIdcSpaceChart, kIdcSpaceFree, kIdcSpaceCapacity, kIdcSpaceUsed})
      EXPECT_FALSE(page.Controls().IsVisible(nID));
    EXPECT_EQ(page.Text(kIdcSpaceUsed), CString("?K"));
    EXPECT_FALSE(page.Controls().IsEnabled(kIdcSpaceFreeLegend));
    size_t from = statements_.size();
    page.Select(kIdcTablespaceList, {"USER_DATA"});
    // Choosing a tablespace runs exactly two queries, first for the free space and then for the
    // space in use. No query asks for the capacity; it is the sum of the two.
    EXPECT_EQ(StatementsFrom(from),
              (std::vector<std::string>{
                  "SELECT to_char(SUM(bytes)) FROM sys.dba_free_space WHERE tablespace_name = 'USER_DATA'",
                  "SELECT to_char(SUM(bytes)) FROM sys.dba_extents WHERE tablespace_name = 'USER_DATA'"}));
    for (int nID : {kIdcSpaceChart, kIdcSpaceFree, kIdcSpaceCapacity, kIdcSpaceUsed})
      EXPECT_TRUE(page.Controls().IsVisible(nID));
    // The same sums are asked for directly, in bytes, because the sizes depend on the sample
    // database. The page shows whole K, with any remainder cut off.
    const long long free = std::stoll(s_db->Query(
        "SELECT to_char(SUM(bytes)) FROM sys.dba_free_space WHERE tablespace_name = 'USER_DATA'"));
    const long long used = std::stoll(s_db->Query(
        "SELECT to_char(SUM(bytes)) FROM sys.dba_extents WHERE tablespace_name = 'USER_DATA'"));
    EXPECT_EQ(page.Text(kIdcSpaceFree), CString(std::to_string(free / 1024) + "K"));
    EXPECT_EQ(page.Text(kIdcSpaceUsed), CString(std::to_string(used / 1024) + "K"));
    // The capacity is added up in bytes and divided afterwards. With 1536 bytes free and 512 used
    // that gives 2K, where adding the two shown figures, 1K and 0K, would give only 1K. For this
    // tablespace 10485760 bytes make 10240K.
    EXPECT_EQ(page.Text(kIdcSpaceCapacity), CString(std::to_string((free + used) / 1024) + "K"));
    EXPECT_EQ(free + used, 10 * 1024 * 1024);  // the tablespace's one 10 MB file
    // A SUM over no rows is null in SQL and not zero. The page has to turn that into "0K", and
    // into an empty used share of the pie.
    page.Select(kIdcTablespaceList, {"TEMPORARY_DATA"});  // no extents
    EXPECT_EQ(page.Text(kIdcSpaceUsed), CString("0K"));
    auto& tablespace = dynamic_cast<CKytPtsp&>(page.Dialog());
    EXPECT_EQ(tablespace.m_pie.GetValue(CKytPieChart::kUsed), 0);
    d.Press(IDCANCEL);
  });
  system_.ShowProperties();
}

TEST_F(PropertySheetTest, WithoutTheRightToReadTablespacesTheListStaysEmpty) {
  std::unique_ptr<CKytOSessL> picker = LogOnAs("PICKER", kyt_test::kSamplePassword);
  QueueSheet([](DialogDriver& d) {
    DialogDriver page = d.Page(1);
    EXPECT_EQ(page.Controls().GetCount(kIdcTablespaceList), 0);
    d.Press(IDCANCEL);
  });
  picker->ShowProperties();
  // The runner reported the failure in its error report.
  EXPECT_EQ(ui_.CallsOf(UiCall::kDialog).size(), 2u);
}

// The sheets that hand their edits to the application's records, with kyt.ini behind them.
class RecordSheetTest : public PropertySheetTest {
 protected:
  // Tests write kyt.ini first and call this afterwards, since ReadRecords takes in what the file
  // holds at that moment. The fixture's layer is set again at the end, so that it is the one in
  // force whatever the start of the application installed.
  std::unique_ptr<CKytApp> Start() {
    auto app = std::make_unique<CKytApp>();
    EXPECT_TRUE(app->InitApplication());
    app->ReadRecords();
    KytSetWindowLayer(&layer_);
    return app;
  }
  std::optional<std::string> Ini(const char* section, const char* key) {
    return winsys::profile_get(windir_.IniPath(), section, key);
  }
  kyt_ui_test::ScopedWindowsDirectory windir_;
};

TEST_F(RecordSheetTest, AProjectsDescriptionReachesEveryLaterSheetAndKytIniAtShutDown) {
  kyt_ui_test::WriteFile(windir_.IniPath(),
                         "[Main]\nProjCnt=1\nProj1=/work/harvest.zpj\nProjDesc1=Apples\n");
  auto app = Start();
  // The copy is an object of its own, apart from the record in the application's list. It carries
  // the same name and path, and its sheet has to carry the edit over to that record.
  CKytOProj copy;
  copy.m_strName = "harvest";
  copy.m_strPath = "/work/harvest.zpj";
  copy.m_strDescription = "Apples";
  QueueSheet([](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    EXPECT_EQ(page.Text(kIdcDescription), CString("Apples"));
    EXPECT_EQ(PageOf(page).m_nIconID, 129);
    EXPECT_EQ(page.Text(kIdcProjectCreated), CString(""));
    page.Type(kIdcDescription, "Apples and pears");
    d.Press(IDOK);
  });
  copy.ShowProperties();
  // The second sheet does two jobs: it must show the text accepted by the first one, and what is
  // typed into it before Cancel must reach neither the record nor the file.
  QueueSheet([](DialogDriver& d) {
    EXPECT_EQ(d.Page(0).Text(kIdcDescription), CString("Apples and pears"));
    d.Page(0).Type(kIdcDescription, "Cancelled");
    d.Press(IDCANCEL);
  });
  copy.ShowProperties();
  auto* record = static_cast<CKytOProj*>(app->m_projectList.GetHead());
  EXPECT_EQ(record->m_strDescription, CString("Apples and pears"));
  // The file is compared only after ExitInstance, which writes the descriptions back.
  app->ExitInstance();
  EXPECT_EQ(Ini("Main", "ProjDesc1"), "Apples and pears");
}

TEST_F(RecordSheetTest, ARemoteConnectionsEditsReachItsRecordOnOkOnly) {
  // The Session line holds user, password and database in one string. From picker/secret7@prod the
  // sheet shows picker and prod, and the record keeps secret7.
  kyt_ui_test::WriteFile(windir_.IniPath(),
                         "[Main]\nSessCnt=1\nSess1=Prod\nSessDesc1=Production\n"
                         "[Session]\nSess1=picker/secret7@prod\n");
  auto app = Start();
  CKytOSessR copy(*static_cast<CKytOSessR*>(app->m_connectionList.GetHead()));
  // Changed on the copy alone. The page then has the By Owner button checked, which shows that the
  // view settings come from the object whose sheet it is.
  copy.m_bViewByOwner = 1;
  QueueSheet([](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    EXPECT_EQ(page.Text(kIdcUser), CString("picker"));
    EXPECT_EQ(page.Text(kIdcPassword), CString(""));  // the stored password is not shown
    EXPECT_EQ(page.Text(kIdcDatabase), CString("prod"));
    EXPECT_EQ(page.Text(kIdcDescription), CString("Production"));
    EXPECT_EQ(page.Text(kIdcStatus), CString("Not Connected"));
    EXPECT_EQ(page.Controls().GetCheck(kIdcByOwner), 1);
    page.Type(kIdcUser, "Gleaner");
    d.Press(IDCANCEL);
  });
  copy.ShowProperties();
  auto* record = static_cast<CKytOSessR*>(app->m_connectionList.GetHead());
  EXPECT_EQ(record->m_strUser, CString("picker"));

  const std::string longName(40, 'g');
  QueueSheet([&longName](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    page.Type(kIdcUser, longName.c_str());
    EXPECT_EQ(page.Text(kIdcUser).GetLength(), 30);
    page.Click(kIdcShowSys);
    // By Type and By Owner exclude each other, so this click undoes the owner view set on the
    // copy, and the record ends up with 0.
    page.Click(kIdcByType);
    d.Press(IDOK);
  });
  copy.ShowProperties();
  EXPECT_EQ(record->m_strUser, CString(std::string(30, 'g')));
  // The page never shows the stored password, so an empty field cannot mean that it was cleared.
  // It means that nobody typed one, and the record keeps what it had until the next sheet enters a
  // new one.
  EXPECT_EQ(record->m_strPassword, CString("secret7"));  // left empty: unchanged
  EXPECT_EQ(record->m_bShowSys, 1);
  EXPECT_EQ(record->m_bViewByOwner, 0);

  QueueSheet([](DialogDriver& d) {
    d.Page(0).Type(kIdcPassword, "newer7");
    d.Press(IDOK);
  });
  copy.ShowProperties();
  EXPECT_EQ(record->m_strPassword, CString("newer7"));
  app->ExitInstance();
  // The first 31 characters are the 30 of the shortened user name and the slash. What follows is
  // not compared; the next check only requires that the new password cannot be found in the file
  // as it was typed.
  EXPECT_EQ(Ini("Session", "Sess1")->substr(0, 31), std::string(30, 'g') + "/");
  EXPECT_EQ(kyt_ui_test::ReadFile(windir_.IniPath())->find("newer7"), std::string::npos);
}

TEST_F(RecordSheetTest, TheLocalDatabasesViewSettingsReachTheLocalRecord) {
  auto app = Start();
  CKytOSessL copy(*app->m_pLocalConnection);
  QueueSheet([](DialogDriver& d) {
    DialogDriver page = d.Page(0);
    // No kyt.ini was written for this test, so the view by type is what the local connection
    // starts with.
    EXPECT_EQ(page.Controls().GetCheck(kIdcByType), 1);
    page.Click(kIdcByOwner);
    page.Click(kIdcShowSystem);
    d.Press(IDOK);
  });
  copy.ShowProperties();
  EXPECT_EQ(app->m_pLocalConnection->m_bViewByOwner, 1);
  EXPECT_EQ(app->m_pLocalConnection->m_bShowSystem, 1);
  // Show System and Show Sys are two separate settings: ticking the first must leave the second
  // alone.
  EXPECT_EQ(app->m_pLocalConnection->m_bShowSys, 0);
  app->ExitInstance();
}

}  // namespace
