// Users, roles and snapshots against the real engine: the role lists the sheets get, the
// grant loop then the revoke loop, password and authentication changes, and the snapshot
// refresh with the owner's password.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kyt_dialog_data.h"
#include "kyt_objc.h"
#include "kyt_objs.h"
#include "objects_fixture.h"

namespace {

using classlib::UiCall;
using kyt_test::ObjectsTest;

// Drives the property sheets and the snapshot refresh through scripted dialogs, then checks both
// the statements that ran and the state the engine ends up in. Where a dialog is expected it is
// queued first; ShowProperties or Refresh then opens it, the queued edit changes the page fields,
// and OK applies them. On a sheet with a full privilege page two role queries come first, so
// statements_[2] is the first change. statements_ keeps growing, so tests with several rounds
// clear it in between. Setup and check queries made through s_db do not appear in it.
class SecurityTest : public ObjectsTest {
 protected:
  static std::vector<std::string> Items(const CStringList& list) {
    std::vector<std::string> items;
    // GetNext returns the item at pos and then advances pos, which becomes null after the last
    // item.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) items.push_back(list.GetNext(pos).str());
    return items;
  }
  static bool Has(const CStringList& list, const char* item) {
    std::vector<std::string> items = Items(list);
    return std::find(items.begin(), items.end(), item) != items.end();
  }
  static void Move(CStringList& from, CStringList& to, const char* role) {
    for (POSITION pos = from.GetHeadPosition(); pos != nullptr;) {
      // RemoveAt needs the position of the matching item, but GetNext has already moved pos on by
      // the time the match is known, so the position is saved first.
      POSITION at = pos;
      if (from.GetNext(pos) == CString(role)) {
        from.RemoveAt(at);
        to.AddTail(role);
        // Only the first match moves. Returning here also means the walk never continues in a list
        // that has just changed.
        return;
      }
    }
    // A role that is missing fails the test without stopping it, and both lists stay as they were.
    // This catches a test whose starting roles are not what it assumes.
    ADD_FAILURE() << role << " is not in the list";
  }
  // The roles granted to `grantee`, sorted, as the engine holds them.
  static std::string RolesOf(const std::string& grantee) {
    // Query joins the rows with commas, so two roles read as "CONNECT,DBA" and a grantee with none
    // gives an empty string. The sort makes the result independent of grant order.
    return s_db->Query("SELECT granted_role FROM sys.dba_role_privs WHERE grantee = '" + grantee +
                       "' ORDER BY granted_role");
  }

  // Queues the sheet: `edit` sees and changes its fields, then OK.
  void QueueSheet(std::function<void(CKytPshtData&)> edit) {
    // The edit is captured by value because it runs only when the sheet opens, after QueueSheet
    // has returned. Anything the edit itself captures by reference must still be alive at that
    // moment.
    ui_.QueueDialog([edit](classlib::DialogDriver& d) {
      edit(d.As<CKytPshtData>());
      d.Dialog().OnButton(IDOK);  // the data classes have no controls
    });
  }
};

TEST_F(SecurityTest, ADbaGrantsOnlyWhatWasMovedToGranted) {
  s_db->RunAsSystem("CREATE USER u IDENTIFIED BY upw;\nGRANT CONNECT TO u;\n");
  CKytOSUser user("U", &system_);

  QueueSheet([](CKytPshtData& sheet) {
    EXPECT_EQ(sheet.m_strCaption, CString("U"));
    // A failed ASSERT inside the edit leaves only the edit, not the test. It still keeps the later
    // lines from reading pages that are not there.
    ASSERT_EQ(sheet.m_pages, (std::vector<KytPage>{KytPage::kUser, KytPage::kPrivilege}));
    EXPECT_EQ(sheet.m_user.m_bNoPrivilege, 0);
    EXPECT_EQ(sheet.m_privilege.m_bReadOnly, 0);
    EXPECT_EQ(Items(sheet.m_privilege.m_initial), std::vector<std::string>{"CONNECT"});
    EXPECT_EQ(Items(sheet.m_privilege.m_granted), std::vector<std::string>{"CONNECT"});
    EXPECT_TRUE(Has(sheet.m_privilege.m_remaining, "DBA"));
    EXPECT_FALSE(Has(sheet.m_privilege.m_remaining, "CONNECT"));
    // m_initial stays at CONNECT while m_granted becomes CONNECT and DBA. The difference is DBA
    // alone, so one GRANT runs and CONNECT is not granted again.
    Move(sheet.m_privilege.m_remaining, sheet.m_privilege.m_granted, "DBA");
  });
  user.ShowProperties();
  ASSERT_EQ(statements_.size(), 3u);
  EXPECT_EQ(statements_[0], "SELECT granted_role FROM sys.dba_role_privs WHERE grantee = 'U'");
  EXPECT_EQ(statements_[1], "SELECT role, password_required from sys.dba_roles");
  EXPECT_EQ(statements_[2], "GRANT DBA TO U");
  EXPECT_EQ(RolesOf("U"), "CONNECT,DBA");

  // Moved to Granted and back again: nothing runs for it.
  statements_.clear();
  QueueSheet([](CKytPshtData& sheet) {
    Move(sheet.m_privilege.m_remaining, sheet.m_privilege.m_granted, "RESOURCE");
    Move(sheet.m_privilege.m_granted, sheet.m_privilege.m_remaining, "RESOURCE");
  });
  user.ShowProperties();
  EXPECT_EQ(statements_.size(), 2u);  // the two queries only
  EXPECT_EQ(RolesOf("U"), "CONNECT,DBA");

  // Cancel changes nothing either.
  statements_.clear();
  // The dialog ends with Cancel and no edit runs, so the two role queries that fill the sheet are
  // all that is left to count.
  ui_.QueueDialogResult(IDCANCEL);
  user.ShowProperties();
  EXPECT_EQ(statements_.size(), 2u);
}

TEST_F(SecurityTest, TheRevokeLoopRunsAfterAGrantFailed) {
  s_db->RunAsSystem("CREATE USER v IDENTIFIED BY vpw;\nGRANT CONNECT, RESOURCE TO v;\n");
  CKytOSUser user("V", &system_);
  QueueSheet([](CKytPshtData& sheet) {
    KytPrivilegePageData& page = sheet.m_privilege;
    // The failing role is appended before ORCHARD_READER, so the grant loop meets it first and
    // stops there. In the other order ORCHARD_READER would be granted before the failure.
    page.m_granted.AddTail("NO_SUCH_ROLE");  // a grant that fails
    Move(page.m_remaining, page.m_granted, "ORCHARD_READER");  // not reached
    Move(page.m_granted, page.m_remaining, "CONNECT");
    Move(page.m_granted, page.m_remaining, "RESOURCE");
  });
  user.ShowProperties();
  // The iterator two places in is valid only if both role queries were recorded, hence the fatal
  // check first.
  ASSERT_GE(statements_.size(), 2u);
  std::vector<std::string> changes(statements_.begin() + 2, statements_.end());
  // CONNECT and RESOURCE are reserved words, so they enter quoted.
  EXPECT_EQ(changes, (std::vector<std::string>{"GRANT NO_SUCH_ROLE TO V", "REVOKE \"CONNECT\" FROM V",
                                               "REVOKE \"RESOURCE\" FROM V"}));
  // Nothing was cleared in this test, so code 2 belongs to the third statement, the failed GRANT.
  EXPECT_NE(codes_[2], 0);
  // Both revokes succeeded and no grant did, so V is left without a role.
  EXPECT_EQ(RolesOf("V"), "");
}

TEST_F(SecurityTest, TheRevokeLoopStopsAtItsFirstFailure) {
  s_db->RunAsSystem("CREATE USER w IDENTIFIED BY wpw;\nGRANT CONNECT, RESOURCE TO w;\n");
  CKytOSUser user("W", &system_);
  QueueSheet([](CKytPshtData& sheet) {
    KytPrivilegePageData& page = sheet.m_privilege;
    page.m_initial.AddTail("NO_SUCH_ROLE");  // as if it had been granted: its revoke fails
    // AddHead places the false role ahead of RESOURCE, which Move appends to the tail. Its revoke
    // is therefore tried first, and the failure keeps RESOURCE from being revoked at all.
    page.m_remaining.AddHead("NO_SUCH_ROLE");
    Move(page.m_granted, page.m_remaining, "RESOURCE");
  });
  user.ShowProperties();
  std::vector<std::string> changes(statements_.begin() + 2, statements_.end());
  EXPECT_EQ(changes, std::vector<std::string>{"REVOKE NO_SUCH_ROLE FROM W"});
  // RESOURCE was moved out of Granted on the page, yet the engine still holds it because its
  // revoke was never reached.
  EXPECT_EQ(RolesOf("W"), "CONNECT,RESOURCE");
}

TEST_F(SecurityTest, PasswordChangesNeedTwoEqualNonEmptyPasswords) {
  s_db->RunAsSystem("CREATE USER pat IDENTIFIED BY patpw;\nGRANT CONNECT TO pat;\n");
  CKytOSUser user("PAT", &system_);
  struct Case {
    const char* password;
    const char* confirm;
    const char* message;  // null: the password is changed
  };
  // The cases share one user and run in order. The two rejected ones come first, so only the last
  // changes the password.
  const Case cases[] = {
      {"", "", "Password can't be empty."},
      {"newpw", "other", "Password and confirmed password must be the same."},
      {"newpw", "newpw", nullptr},
  };
  for (const Case& c : cases) {
    statements_.clear();
    // The recorded UI calls add up over the cases, so the count before this one is the baseline: a
    // rejected password adds exactly one box, an accepted one adds none.
    const size_t boxes = ui_.CallsOf(UiCall::kMessageBox).size();
    // Capturing c by reference is fine here because ShowProperties runs the edit within the same
    // loop pass.
    QueueSheet([&c](CKytPshtData& sheet) {
      sheet.m_user.m_bChanged = 1;
      sheet.m_user.m_strPassword = c.password;
      sheet.m_user.m_strConfirm = c.confirm;
    });
    user.ShowProperties();
    std::vector<UiCall> shown = ui_.CallsOf(UiCall::kMessageBox);
    if (c.message != nullptr) {
      ASSERT_EQ(shown.size(), boxes + 1) << c.message;
      EXPECT_EQ(shown.back().text, CString(c.message));
      EXPECT_EQ(shown.back().type, MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(statements_.size(), 2u);  // the role queries only
    } else {
      EXPECT_EQ(shown.size(), boxes);
      ASSERT_EQ(statements_.size(), 3u);
      EXPECT_EQ(statements_[2], "");  // a statement carrying a password is never kept
      EXPECT_EQ(codes_[2], 0);
    }
  }
  // The recorded text of the password statement is blank, so logging on with the new password is
  // what proves that the engine took it.
  CKytOSessL pat;
  Bind(pat, "PAT", "newpw");
  EXPECT_EQ(pat.Connect(), 0);
}

TEST_F(SecurityTest, AnOrdinaryUserSeesTheOwnRolesReadOnly) {
  CKytOSessL picker;
  Bind(picker, "PICKER", kyt_test::kSamplePassword);
  CKytOSUser self("PICKER", &picker);
  QueueSheet([](CKytPshtData& sheet) {
    ASSERT_EQ(sheet.m_pages, (std::vector<KytPage>{KytPage::kUser, KytPage::kPrivilege}));
    EXPECT_EQ(sheet.m_user.m_bNoPrivilege, 0);
    // An ordinary user gets the own roles on a read-only page with nothing left to offer, so OK
    // has no list change to apply.
    EXPECT_EQ(sheet.m_privilege.m_bReadOnly, 1);
    EXPECT_TRUE(Has(sheet.m_privilege.m_granted, "CONNECT"));
    EXPECT_TRUE(Has(sheet.m_privilege.m_granted, "ORCHARD_READER"));
    EXPECT_TRUE(sheet.m_privilege.m_remaining.IsEmpty());
    // Even a list changed on a read-only page grants nothing.
    sheet.m_privilege.m_granted.AddTail("DBA");
  });
  self.ShowProperties();
  // One statement covers both points: the roles come from the user's own view instead of the
  // sys.dba_ ones, and the added DBA led to no GRANT.
  EXPECT_EQ(statements_, std::vector<std::string>{"SELECT granted_role FROM user_role_privs"});

  statements_.clear();
  // For someone else's account the privilege page is left out, so not even a role query runs.
  CKytOSUser other("ORCHARD", &picker);
  QueueSheet([](CKytPshtData& sheet) {
    EXPECT_EQ(sheet.m_pages, std::vector<KytPage>{KytPage::kUser});
    EXPECT_EQ(sheet.m_user.m_bNoPrivilege, 1);
  });
  other.ShowProperties();
  EXPECT_TRUE(statements_.empty());
}

TEST_F(SecurityTest, RoleSheetsOfferEveryOtherRoleButNeverThePredefinedOnes) {
  CKytOSRole keeper("ORCHARD_KEEPER", &system_);
  QueueSheet([](CKytPshtData& sheet) {
    ASSERT_EQ(sheet.m_pages, (std::vector<KytPage>{KytPage::kRole, KytPage::kPrivilege}));
    // ORCHARD_READER is already granted to ORCHARD_KEEPER, which is why it is in the initial list
    // and absent from the remaining one.
    EXPECT_EQ(Items(sheet.m_privilege.m_initial), std::vector<std::string>{"ORCHARD_READER"});
    EXPECT_FALSE(Has(sheet.m_privilege.m_remaining, "ORCHARD_KEEPER"));  // never itself
    EXPECT_FALSE(Has(sheet.m_privilege.m_remaining, "ORCHARD_READER"));
    EXPECT_TRUE(Has(sheet.m_privilege.m_remaining, "RESOURCE"));
  });
  keeper.ShowProperties();

  // The mixed spellings check that predefined names are matched without regard to case.
  for (const char* predefined : {"RESOURCE", "dba", "Exp_Full_Database"}) {
    statements_.clear();
    CKytOSRole role(predefined, &system_);
    QueueSheet([](CKytPshtData& sheet) {
      EXPECT_EQ(sheet.m_pages, std::vector<KytPage>{KytPage::kRole});
    });
    role.ShowProperties();
    // Without a privilege page there are no lists to fill, so the sheet opens without any query.
    EXPECT_TRUE(statements_.empty()) << predefined;
  }
}

TEST_F(SecurityTest, RoleAuthenticationChanges) {
  s_db->RunAsSystem("CREATE ROLE crate_role IDENTIFIED BY cratepw;\n");
  CKytOSRole role("CRATE_ROLE", &system_);
  struct Case {
    int bProtected;
    const char* password;
    const char* statement;  // null: message 61491 and nothing runs; "": a password statement
    const char* required;   // password_required afterwards
  };
  // The cases build on each other: the role starts with a password, the empty one is refused and
  // leaves YES, the next removes protection, and the last puts it back.
  const Case cases[] = {
      {1, "", nullptr, "YES"},
      {0, "", "ALTER ROLE CRATE_ROLE NOT IDENTIFIED", "NO"},
      {1, "fresh", "", "YES"},
  };
  for (const Case& c : cases) {
    statements_.clear();
    QueueSheet([&c](CKytPshtData& sheet) {
      sheet.m_role.m_bChanged = 1;
      sheet.m_role.m_bPasswordProtected = c.bProtected;
      sheet.m_role.m_strPassword = c.password;
    });
    role.ShowProperties();
    // The two role queries are skipped, leaving just what the role page caused to run.
    std::vector<std::string> changes(statements_.begin() + 2, statements_.end());
    if (c.statement == nullptr) {
      EXPECT_TRUE(changes.empty());
      EXPECT_EQ(MessageTexts().back(), "Password can't be empty.");
    } else {
      // For the password case this expects one entry holding an empty string, which differs from
      // no entry at all: a statement ran but its text was not kept.
      EXPECT_EQ(changes, std::vector<std::string>{c.statement});
    }
    EXPECT_EQ(s_db->Query("SELECT password_required FROM sys.dba_roles WHERE role = 'CRATE_ROLE'"),
              c.required);
  }
}

// Snapshot refresh.

TEST_F(SecurityTest, RefreshAsAnotherUserAsksTheOwnersPasswordAndCopiesTheMasterRows) {
  s_db->RunAsSystem("INSERT INTO orchard.trees (tree_id, variety) VALUES (90, 'Refreshed');\n");
  // The copy must lack tree 90 beforehand, or finding it later would not show that the refresh
  // brought it.
  ASSERT_EQ(s_db->Query("SELECT variety FROM orchard.tree_copy WHERE tree_id = 90"), "");
  CKytOCSnapshot snapshot("TREE_COPY", "ORCHARD", &system_);

  // Cancelled: nothing runs.
  ui_.QueueDialogResult(IDCANCEL);
  snapshot.Refresh();
  EXPECT_TRUE(statements_.empty());

  // The prompt is copied out because the dialog's data is reached only inside the callback, while
  // the check comes after Refresh.
  CString prompt;
  ui_.QueueDialog([&prompt](classlib::DialogDriver& d) {
    auto& dialog = d.As<CKytPasswordData>();
    prompt = dialog.m_strPrompt;
    dialog.m_strPassword = kyt_test::kSamplePassword;
    d.Dialog().OnButton(IDOK);  // the data classes have no controls
  });
  snapshot.Refresh();
  EXPECT_EQ(prompt, CString("To refresh the snapshot, ORCHARD's password needs to be provided."));
  EXPECT_EQ(statements_, std::vector<std::string>{"BEGIN DBMS_SNAPSHOT.REFRESH('TREE_COPY'); END;"});
  EXPECT_EQ(codes_, std::vector<int>{0});
  EXPECT_EQ(s_db->Query("SELECT variety FROM orchard.tree_copy WHERE tree_id = 90"), "Refreshed");
  // Equal row counts show that the copy matches the master as a whole, beyond the single new tree.
  EXPECT_EQ(s_db->Query("SELECT to_char(COUNT(*)) FROM orchard.tree_copy"),
            s_db->Query("SELECT to_char(COUNT(*)) FROM orchard.trees"));
}

TEST_F(SecurityTest, TheOwnerRefreshesWithoutAPrompt) {
  s_db->RunAsSystem("INSERT INTO orchard.trees (tree_id, variety) VALUES (91, 'Own');\n");
  CKytOSessR orchard;
  // The user is bound in lower case while the snapshot's owner is in upper case, so the owner test
  // has to ignore case for the prompt to be skipped.
  Bind(orchard, "orchard", kyt_test::kSamplePassword);
  CKytOCSnapshot snapshot("TREE_COPY", "ORCHARD", &orchard);
  snapshot.Refresh();
  // No dialog was queued, and this confirms that none was asked for.
  EXPECT_TRUE(ui_.CallsOf(UiCall::kDialog).empty());
  EXPECT_EQ(statements_, std::vector<std::string>{"BEGIN DBMS_SNAPSHOT.REFRESH('TREE_COPY'); END;"});
  EXPECT_EQ(s_db->Query("SELECT variety FROM orchard.tree_copy WHERE tree_id = 91"), "Own");
}

}  // namespace
