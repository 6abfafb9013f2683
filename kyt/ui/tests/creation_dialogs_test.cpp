// The small creation and option dialogs without windows, run by the folders' New commands and
// pastes as a user would fill them, against the real engine: each refusal with its message and
// focus, each statement byte for byte, and the dictionary holding the new object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "kyt_create_dblink_dlg.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_objs.h"
#include "kyt_option_dlgs.h"
#include "kyt_result_set.h"
#include "kyt_security_dlgs.h"
#include "kyt_ui_layer.h"
#include "kyt_window_layer.h"

namespace {

using classlib::DialogDriver;
using classlib::UiCall;

// Drives the creation dialogs through scripted input while the statements go to a real database. A
// test queues a script, then calls a folder's NewObject or AcceptObjects, or a dialog's DoModal,
// which plays it. The outcome is read in three places: the message boxes, the statements_ and
// codes_ recorded for each statement, and the dictionary queried through s_db. Scripts are queued
// before the call that uses them, and tests that create users, roles, links or tables drop them at
// the end.
class CreationDialogsTest : public kyt_test::DialogsTest {};

constexpr unsigned kExclamation = MB_OK | MB_ICONEXCLAMATION;

// Goes through three refusals in one dialog run, each starting from the fields the one before left
// behind.
TEST_F(CreationDialogsTest, CreateUserRefusesAnEmptyNameAndPasswordsThatDifferEvenInCase) {
  ui_.QueueDialog([this](DialogDriver& d) {
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Name can't be empty."));
    EXPECT_EQ(LastBox().type, kExclamation);
    EXPECT_EQ(d.Controls().GetFocus(), kIdcUser);

    d.Type(kIdcUser, "thinner");
    // The two differ only in the first letter's case, so a comparison that ignored case would let
    // them pass.
    d.Type(kIdcUserPassword, "Thinpw");
    d.Type(kIdcUserConfirm, "thinpw");
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Password and confirmed password must be the same."));
    EXPECT_EQ(LastBox().type, kExclamation);
    EXPECT_EQ(d.Text(kIdcUserPassword), CString(""));
    EXPECT_EQ(d.Text(kIdcUserConfirm), CString(""));
    EXPECT_EQ(d.Controls().GetFocus(), kIdcUserPassword);

    // Nothing is typed in between: the mismatch emptied both edits, so they are now equal, and it
    // is the check for an empty password that refuses.
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Password can't be empty."));
    EXPECT_EQ(d.Controls().GetFocus(), kIdcUserPassword);
    EXPECT_FALSE(d.Ended());
    d.Press(IDCANCEL);
  });
  CKytOFUser folder("User", &system_);
  EXPECT_EQ(folder.NewObject(0), nullptr);
  // The empty list shows that the refusals are decided in the dialog, before anything is sent to
  // the database.
  EXPECT_TRUE(statements_.empty());
  EXPECT_EQ(s_db->Query("SELECT username FROM all_users WHERE username = 'THINNER'"), "");
}

// Two statements are expected, the CREATE USER and then the GRANT. The first is recorded as an
// empty text but still has its place in the list and its own result code.
TEST_F(CreationDialogsTest, CreateUserCreatesTheUserAndGrantsConnect) {
  ui_.QueueDialog([](DialogDriver& d) {
    EXPECT_EQ(d.Controls().GetLimitText(kIdcUser), 30);
    EXPECT_EQ(d.Controls().GetLimitText(kIdcUserPassword), 30);
    d.Type(kIdcUser, "thinner");
    d.Type(kIdcUserPassword, "thinpw");
    d.Type(kIdcUserConfirm, "thinpw");
    d.Press(IDOK);
  });
  CKytOFUser folder("User", &system_);
  std::unique_ptr<CKytObj> made(folder.NewObject(0));
  ASSERT_NE(made, nullptr);
  // The name was typed in lower case and goes into the GRANT that way; the object made carries the
  // upper-case form under which the dictionary stores an unquoted name.
  EXPECT_EQ(made->m_strName, CString("THINNER"));
  // The text that carries the password is not kept.
  EXPECT_EQ(statements_, (std::vector<std::string>{"", "GRANT CONNECT TO thinner"}));
  EXPECT_EQ(codes_, (std::vector<int>{0, 0}));
  EXPECT_EQ(s_db->Query("SELECT granted_role FROM sys.dba_role_privs WHERE grantee = 'THINNER'"),
            "CONNECT");
  // The new user logs on with the password typed.
  CKytOSessL thinner;
  // A logon proves what the dictionary cannot show, that the password reached the database as
  // typed.
  Bind(thinner, "THINNER", "thinpw");
  CKytResultSet rs;
  EXPECT_EQ(thinner.RunStatement(rs, SQLID_ALL_USERS), 0);
  s_db->RunAsSystem("DROP USER thinner CASCADE;\n");
}

// Covers the half-done case: CREATE USER succeeds and cannot be rolled back, then GRANT fails. The
// dialog stays open, and after Cancel the folder returns null although the user exists.
TEST_F(CreationDialogsTest, AFailedGrantSaysTheUserExistsWithoutIt) {
  // A user who may create users but not grant roles.
  s_db->RunAsSystem(
      "CREATE USER keeper IDENTIFIED BY keeperpw;\n"
      "GRANT CREATE SESSION, CREATE USER TO keeper;\n");
  CKytOSessL keeper;
  Bind(keeper, "KEEPER", "keeperpw");
  ui_.QueueDialog([](DialogDriver& d) {
    d.Type(kIdcUser, "binman");
    d.Type(kIdcUserPassword, "binpw");
    d.Type(kIdcUserConfirm, "binpw");
    d.Press(IDOK);
    EXPECT_FALSE(d.Ended());
    d.Press(IDCANCEL);
  });
  CKytOFUser folder("User", &keeper);
  EXPECT_EQ(folder.NewObject(0), nullptr);
  // The size is asserted first, as the two codes are then read by index.
  ASSERT_EQ(codes_.size(), 2u);
  EXPECT_EQ(codes_[0], 0);
  EXPECT_NE(codes_[1], 0);
  EXPECT_EQ(LastBox().text,
            CString("The user binman was created, but CONNECT could not be granted to it."));
  // BINMAN is in the dictionary although NewObject gave no object, which is why the message has to
  // tell the user so.
  EXPECT_EQ(s_db->Query("SELECT username FROM all_users WHERE username = 'BINMAN'"), "BINMAN");
  s_db->RunAsSystem("DROP USER binman CASCADE;\nDROP USER keeper CASCADE;\n");
}

// The third role checks the box, types "packpw" and clears the box again. The password must be
// forgotten, so its statement is the same NOT IDENTIFIED form as for a role that was never
// protected.
TEST_F(CreationDialogsTest, CreateRoleIdentifiedOnlyWithAPasswordAndProtectionNeedsOne) {
  struct Case {
    const char* role;
    bool check;
    const char* password;
    bool uncheckAfter;  // protection cleared again after the password was typed
    std::string statement;
    const char* required;
  };
  const Case cases[] = {
      {"pruners", false, "", false, "CREATE ROLE pruners NOT IDENTIFIED", "NO"},
      {"sorters", true, "sortpw", false, "", "YES"},  // a text with a password is not kept
      {"packers", true, "packpw", true, "CREATE ROLE packers NOT IDENTIFIED", "NO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    // All three passes share one fixture, so the last role's statement has to go before this pass
    // compares the whole list.
    statements_.clear();
    ui_.QueueDialog([&c](DialogDriver& d) {
      EXPECT_FALSE(d.Controls().IsEnabled(kIdcPassword));
      d.Type(kIdcRoleName, c.role);
      if (c.check) {
        d.Click(kIdcRoleProtected);
        EXPECT_TRUE(d.Controls().IsEnabled(kIdcPassword));
        // Checking the box also moves the focus, so the user can type the password straight away.
        EXPECT_EQ(d.Controls().GetFocus(), kIdcPassword);
        d.Type(kIdcPassword, c.password);
      }
      if (c.uncheckAfter) {
        d.Click(kIdcRoleProtected);
        EXPECT_FALSE(d.Controls().IsEnabled(kIdcPassword));
        // Clearing the box empties the edit as well as disabling it, so no leftover password can
        // reach the statement.
        EXPECT_EQ(d.Text(kIdcPassword), CString(""));
      }
      d.Press(IDOK);
    });
    CKytOFRole folder("Role", &system_);
    std::unique_ptr<CKytObj> made(folder.NewObject(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(statements_, std::vector<std::string>{c.statement});
    // Takes the last code because codes_ is not cleared here between the passes.
    EXPECT_EQ(codes_.back(), 0);
    // The dictionary holds the role's name in upper case, so a query for "pruners" would find
    // nothing.
    std::string upper = CString(c.role).MakeUpper().str();
    EXPECT_EQ(s_db->Query("SELECT password_required FROM sys.dba_roles WHERE role = '" + upper + "'"),
              c.required);
    s_db->RunAsSystem("DROP ROLE " + upper + ";\n");
  }
}

// The name is checked before the password. The box is still clear at the first OK, and once it is
// checked the same empty password edit becomes a reason to refuse.
TEST_F(CreationDialogsTest, CreateRoleRefusesProtectionWithoutAPassword) {
  ui_.QueueDialog([this](DialogDriver& d) {
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Name can't be empty."));
    EXPECT_EQ(d.Controls().GetFocus(), kIdcRoleName);
    d.Type(kIdcRoleName, "pruners");
    d.Click(kIdcRoleProtected);
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Password can't be empty."));
    EXPECT_EQ(LastBox().type, kExclamation);
    EXPECT_EQ(d.Controls().GetFocus(), kIdcPassword);
    EXPECT_FALSE(d.Ended());
    d.Press(IDCANCEL);
  });
  CKytOFRole folder("Role", &system_);
  EXPECT_EQ(folder.NewObject(0), nullptr);
  EXPECT_TRUE(statements_.empty());
}

// Both ways out of the prompt are tried, each after two refusals in a row, so the first refusal is
// seen to leave the dialog able to refuse again.
TEST_F(CreationDialogsTest, ThePasswordPromptKeepsAskingUntilAPasswordOrCancel) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "a password");
    ui_.QueueDialog([this, cancel](DialogDriver& d) {
      EXPECT_EQ(d.Text(kIdcPasswordPrompt), CString("Whose?"));
      for (int i = 0; i < 2; ++i) {
        d.Press(IDOK);
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(LastBox().text, CString("Password can't be empty."));
        EXPECT_EQ(d.Controls().GetFocus(), kIdcPassword);
      }
      // Returns from the script here, so the password below is typed only in the pass that
      // accepts.
      if (cancel) return d.Press(IDCANCEL);
      d.Type(kIdcPassword, "orchard7");
      d.Press(IDOK);
    });
    std::unique_ptr<CKytPasswordData> dialog = KytNewDialog<CKytPasswordData>();
    dialog->m_strPrompt = "Whose?";
    EXPECT_EQ(dialog->DoModal(), cancel ? IDCANCEL : IDOK);
    if (!cancel) {
      EXPECT_EQ(dialog->m_strPassword, CString("orchard7"));
    }
  }
}

// A link needs a name, and a user and password must be given together. If either of those is
// missing the message is the one about the password, but the focus goes to the edit that is empty,
// as the third case shows with kIdcUser.
TEST_F(CreationDialogsTest, CreateDatabaseLinkRefusesMissingParts) {
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    const char* message;
    int focus;
  };
  const Case cases[] = {
      {"", "picker", "pw", "Link name can't be empty!", kIdcLinkName},
      {"l", "picker", "", "Password can't be empty.", kIdcPassword},
      {"l", "", "pw", "Password can't be empty.", kIdcUser},
  };
  ui_.QueueDialog([&](DialogDriver& d) {
    // Each case types all three fields anew in the same open dialog, so no text from the case
    // before can affect the result.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.message);
      d.Type(kIdcLinkName, c.name);
      d.Type(kIdcUser, c.user);
      d.Type(kIdcPassword, c.password);
      d.Press(IDOK);
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(LastBox().text, CString(c.message));
      EXPECT_EQ(LastBox().type, kExclamation);
      EXPECT_EQ(d.Controls().GetFocus(), c.focus);
    }
    d.Press(IDCANCEL);
  });
  CKytOFDBLink folder("Database Link", &system_);
  EXPECT_EQ(folder.NewObject(0), nullptr);
  // The lookup of the domain is the one statement sent; no CREATE follows a refused dialog.
  EXPECT_EQ(statements_, std::vector<std::string>{"SELECT VALUE FROM V$PARAMETER WHERE NAME = 'db_domain'"});
}

// The name and the domain are joined with a dot, "groves" and "d1" giving groves.d1. With user and
// password both empty the statement has no CONNECT clause, which is allowed, unlike giving only
// one of them.
TEST_F(CreationDialogsTest, CreateDatabaseLinkJoinsNameAndDomain) {
  struct Case {
    const char* name;
    const char* domain;
    bool isPublic;
    const char* user;
    const char* password;
    std::string statement;
    const char* object;
    const char* owner;
  };
  const std::string database = s_db->Directory();
  const Case cases[] = {
      {"l", "d1", false, "picker", "orchard7", "", "L.D1", "SYSTEM"},  // the password's text
                                                                       // is not kept
      {"groves", "d1", true, "", "", "CREATE PUBLIC DATABASE LINK groves.d1 USING '" + database + "'",
       "GROVES.D1", "PUBLIC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // Starts the list afresh, so the indexes below count from this pass's own first statement.
    statements_.clear();
    ui_.QueueDialog([&c, &database](DialogDriver& d) {
      d.Type(kIdcLinkName, c.name);
      d.Type(kIdcLinkDomain, c.domain);
      d.Type(kIdcUser, c.user);
      d.Type(kIdcPassword, c.password);
      d.Type(kIdcDatabase, database.c_str());
      if (c.isPublic) d.Click(kIdcPublic);
      d.Press(IDOK);
    });
    CKytOFDBLink folder("Database Link", &system_);
    std::unique_ptr<CKytObj> made(folder.NewObject(0));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(statements_.size(), 2u);
    // Index 0 holds the query for the domain, so the CREATE stands at index 1. For the private
    // link it is an empty text, as its statement carries a password.
    EXPECT_EQ(statements_[1], c.statement);
    EXPECT_EQ(codes_[1], 0);
    EXPECT_EQ(made->m_strName, CString(c.object));
    // The owner is a member of CKytObjC and not reachable through the base pointer. A private link
    // belongs to the user who made it, a public one to PUBLIC.
    EXPECT_EQ(static_cast<CKytObjC*>(made.get())->m_strOwner, CString(c.owner));
    EXPECT_EQ(s_db->Query(std::string("SELECT owner FROM all_db_links WHERE db_link = '") +
                          c.object + "'"),
              c.owner);
  }
  // Public and private links are dropped by different statements, so the two cases need one each.
  s_db->RunAsSystem("DROP DATABASE LINK l.d1;\nDROP PUBLIC DATABASE LINK groves.d1;\n");
}

// The bounds are tried just outside and on the edge: 25 hours and 61 minutes are refused, while 60
// minutes is accepted. A text that is no number gets a message without a range.
TEST_F(CreationDialogsTest, CreateSnapshotRangeChecksTheRefreshInterval) {
  ui_.QueueDialog([this](DialogDriver& d) {
    EXPECT_EQ(d.Controls().GetCheck(kIdcSnapshotUpdatable), 1);
    EXPECT_EQ(d.Text(kIdcSnapshotHours), CString("0"));
    d.Type(kIdcSnapshotHours, "25");
    d.Press(IDOK);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(LastBox().text, CString("Please enter an integer between 0 and 24."));
    EXPECT_EQ(d.Controls().GetFocus(), kIdcSnapshotHours);
    // Only the hours are put right here, so the next OK passes the first check and reaches the
    // minutes.
    d.Type(kIdcSnapshotHours, "2");
    d.Type(kIdcSnapshotMinutes, "61");
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Please enter an integer between 0 and 60."));
    EXPECT_EQ(d.Controls().GetFocus(), kIdcSnapshotMinutes);
    d.Type(kIdcSnapshotMinutes, "x");
    d.Press(IDOK);
    EXPECT_EQ(LastBox().text, CString("Please enter an integer."));
    d.Type(kIdcSnapshotMinutes, "60");
    d.Click(kIdcSnapshotReadOnly);
    d.Press(IDOK);
  });
  std::unique_ptr<CKytCreateSnapshotData> dialog = KytNewDialog<CKytCreateSnapshotData>();
  ASSERT_EQ(dialog->DoModal(), IDOK);
  // Updatable was checked at the start; the click on the read-only button is what makes this 1.
  EXPECT_EQ(dialog->m_nSnapshotType, 1);
  EXPECT_EQ(dialog->m_nHours, 2);
  EXPECT_EQ(dialog->m_nMinutes, 60);
}

// Choosing the data option leaves out the WHERE clause, so the rows come along with the columns.
// The typed target keeps its lower case in the statement, while the source is written as the
// pasted object names it, ORCHARD.TREES.
TEST_F(CreationDialogsTest, PasteTableAsCopiesRowsUnderTheTypedName) {
  CKytOFTable folder("Table", &system_);
  CObList pasted;
  pasted.AddTail(new CKytOCTable("TREES", "ORCHARD", &system_));
  ui_.QueueDialog([](DialogDriver& d) {
    EXPECT_FALSE(d.Controls().IsVisible(kIdcOwnerText));
    EXPECT_TRUE(d.Controls().IsVisible(kIdcPasteOwner));
    EXPECT_EQ(d.Controls().GetCheck(kIdcPasteStructure), 1);
    EXPECT_EQ(d.Controls().GetLimitText(kIdcPasteTable), 30);
    d.Type(kIdcPasteOwner, "orchard");
    d.Type(kIdcPasteTable, "pasted_trees");
    d.Click(kIdcPasteData);
    d.Press(IDOK);
  });
  // The result is the number of objects accepted, here the one table in the list.
  ASSERT_EQ(folder.AcceptObjects(pasted), 1);
  EXPECT_EQ(statements_, std::vector<std::string>{
                             "CREATE TABLE orchard.pasted_trees AS SELECT * FROM ORCHARD.TREES"});
  // Compares with the source's own count, so the test does not depend on how many rows the sample
  // table holds.
  EXPECT_EQ(s_db->Query("SELECT to_char(COUNT(*)) FROM orchard.pasted_trees"),
            s_db->Query("SELECT to_char(COUNT(*)) FROM orchard.trees"));
  // After an accepted paste the objects in the list are the test's to delete; after the refused
  // paste in the next test the list is found empty.
  DeleteAll(pasted);
  s_db->RunAsSystem("DROP TABLE orchard.pasted_trees;\n");
}

TEST_F(CreationDialogsTest, PasteTableAsOntoATakenNameIsRefusedAndKeepsNothing) {
  // TREE_COPY is the sample schema's snapshot: the name is taken, so the database refuses.
  CKytOFTable folder("Table", &system_);
  CObList pasted;
  pasted.AddTail(new CKytOCTable("TREES", "ORCHARD", &system_));
  ui_.QueueDialog([](DialogDriver& d) {
    d.Type(kIdcPasteOwner, "orchard");
    d.Type(kIdcPasteTable, "tree_copy");
    d.Press(IDOK);
  });
  EXPECT_EQ(folder.AcceptObjects(pasted), 0);
  EXPECT_TRUE(pasted.IsEmpty());
  // The structure option is left as it opens. The condition 1 = 0 is true for no row, so such a
  // statement copies the columns alone.
  EXPECT_EQ(statements_, std::vector<std::string>{
                             "CREATE TABLE orchard.tree_copy AS SELECT * FROM ORCHARD.TREES WHERE 1 = 0"});
  EXPECT_EQ(codes_, std::vector<int>{955});
  // The runner showed the database's error in its dialog.
  EXPECT_EQ(ui_.CallsOf(UiCall::kDialog).back().data, 4001u);
  EXPECT_EQ(s_db->Query("SELECT table_name FROM all_tables WHERE owner = 'ORCHARD' AND "
                        "table_name = 'TREE_COPY'"),
            "");
  // The snapshot that held the name is still there after the refused statement.
  EXPECT_EQ(s_db->Query("SELECT name FROM all_snapshots WHERE owner = 'ORCHARD'"), "TREE_COPY");
}

// With a fixed owner the dialog shows a text in place of the owner edit, and m_strOwner comes back
// as it was given while only the table name is typed.
TEST_F(CreationDialogsTest, PasteTableAsShowsAFixedOwnerAsText) {
  ui_.QueueDialog([](DialogDriver& d) {
    EXPECT_TRUE(d.Controls().IsVisible(kIdcOwnerText));
    EXPECT_FALSE(d.Controls().IsVisible(kIdcPasteOwner));
    EXPECT_EQ(d.Text(kIdcOwnerText), CString("ORCHARD"));
    d.Type(kIdcPasteTable, "pasted_trees");
    d.Press(IDOK);
  });
  std::unique_ptr<CKytPasteTableData> dialog = KytNewDialog<CKytPasteTableData>();
  // Both members are set before DoModal, as the script already sees their effect when the dialog
  // opens.
  dialog->m_bFixedOwner = 1;
  dialog->m_strOwner = "ORCHARD";
  ASSERT_EQ(dialog->DoModal(), IDOK);
  EXPECT_EQ(dialog->m_strOwner, CString("ORCHARD"));
  EXPECT_EQ(dialog->m_strTable, CString("pasted_trees"));
}

TEST_F(CreationDialogsTest, EachDialogIsPlacedByTheProgramsRule) {
  // On a 640 x 480 screen: x = (640 - width) / 2, y = trunc(408 - height) / 2; the 200 pixels
  // high Paste Table As stands at y = 104.
  ui_.SetScreenSize({640, 480});
  struct Case {
    unsigned nIDTemplate;
    CPoint at;
  };
  // Positions follow from each dialog's size: one 320 wide stands at x = (640 - 320) / 2 = 160,
  // and the index dialog's x of 150 goes with a width of 340.
  const Case cases[] = {
      {CKytCreateUserData::kTemplate, {160, 132}},     {CKytCreateRoleData::kTemplate, {160, 132}},
      {CKytPasswordData::kTemplate, {160, 136}},       {CKytCreateDBLinkData::kTemplate, {160, 82}},
      {CKytCreateSnapshotData::kTemplate, {160, 124}}, {CKytPasteTableData::kTemplate, {160, 104}},
      {CKytCreateIndexData::kTemplate, {150, 24}},     {CKytCreateSynonymData::kTemplate, {160, 99}},
      // Create View alone is centred on the whole screen.
      {CKytCreateViewData::kTemplate, {40, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nIDTemplate);
    std::unique_ptr<CDialog> dialog = layer_.MakeDialog(c.nIDTemplate);
    ASSERT_NE(dialog, nullptr);
    // These four dialogs get their connection before they are run. A cast that does not match
    // gives null, so the other templates pass through untouched.
    if (auto* link = dynamic_cast<CKytCreateDBLinkData*>(dialog.get())) link->m_pConnection = &system_;
    if (auto* index = dynamic_cast<CKytCreateIndexData*>(dialog.get())) index->m_pConnection = &system_;
    if (auto* synonym = dynamic_cast<CKytCreateSynonymData*>(dialog.get()))
      synonym->m_pConnection = &system_;
    if (auto* view = dynamic_cast<CKytCreateViewData*>(dialog.get())) view->m_pConnection = &system_;
    // Ends the dialog with Cancel and no script, since the position is recorded for the call
    // itself.
    ui_.QueueDialogResult(IDCANCEL);
    dialog->DoModal();
    // The calls of earlier passes stay in the record, so the last one is this dialog's.
    EXPECT_EQ(ui_.CallsOf(UiCall::kDialog).back().position, c.at);
  }
}

}  // namespace
