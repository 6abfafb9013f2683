// The Create Database Link dialog's layout and statement.
#include "kyt_create_dblink_dlg.h"

#include "classlib/ui_seam.h"
#include "kyt_help_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"

using classlib::ControlKind;

// Gathers a link name, domain, log-on and database, and creates a database link from them on
// m_pConnection, which must be set before the dialog opens. OnInitDialog proposes the domain the
// server reports, DoDataExchange moves the fields, and OnOK checks them and runs one of two
// statements, depending on whether a user was given. The dialog closes with IDOK only after the
// statement succeeds.
CKytCreateDBLinkDlg::CKytCreateDBLinkDlg() {
  SetHelpTable(kKytHelpFile, KytHelpIdTable(kTemplate));
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Create Database Link ";
  layout.clientSize = {320, 244};
  layout.Add(ControlKind::Label, classlib::kNoId, "&Link:", {12, 16, 102, 36})
      .Add(ControlKind::Edit, kIdcLinkName, "", {106, 12, 308, 36})
      .Add(ControlKind::Label, classlib::kNoId, "Do&main:", {12, 50, 102, 70})
      .Add(ControlKind::Edit, kIdcLinkDomain, "", {106, 46, 308, 70})
      .Add(ControlKind::Label, classlib::kNoId, "&Username:", {12, 84, 102, 104})
      .Add(ControlKind::Edit, kIdcUser, "", {106, 80, 308, 104})
      .Add(ControlKind::Label, classlib::kNoId, "Pass&word:", {12, 118, 102, 138})
      .Add(ControlKind::Edit, kIdcPassword, "", {106, 114, 308, 138}, classlib::kPassword)
      .Add(ControlKind::Label, classlib::kNoId, "&Database:", {12, 152, 102, 172})
      .Add(ControlKind::Edit, kIdcDatabase, "", {106, 148, 308, 172})
      .Add(ControlKind::Check, kIdcPublic, "&Public", {106, 180, 308, 202})
      .Add(ControlKind::Button, IDOK, "&OK", {140, 212, 220, 238}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "&Cancel", {228, 212, 308, 238});
}

bool CKytCreateDBLinkDlg::OnInitDialog() {
  PlaceOnScreen();
  CKytResultSet rs;
  if (m_pConnection->RunStatement(rs, SQLID_DB_DOMAIN) != 0) return true;
  // An empty result leaves m_strDomain as it was.
  if (rs.GetSize() > 0 && rs.GetRow(0)->GetSize() > 0) {
    m_strDomain = rs.GetRow(0)->GetValue(0)->m_strText;
  }
  CDialog::OnInitDialog();
  return true;
}

void CKytCreateDBLinkDlg::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcPassword, m_strPassword);
  pDX->Text(kIdcUser, m_strUser);
  pDX->Text(kIdcDatabase, m_strDatabase);
  // Check works on an int, so the flag passes through a local that serves both loading and saving.
  int bPublic = m_bPublic;
  pDX->Check(kIdcPublic, bPublic);
  m_bPublic = bPublic;
  pDX->Text(kIdcLinkName, m_strName);
  pDX->Text(kIdcLinkDomain, m_strDomain);
}

void CKytCreateDBLinkDlg::OnOK() {
  // A failed exchange leaves the dialog open before any field is judged.
  if (!UpdateData(true)) return;
  int nFocus = classlib::kNoId;
  unsigned nMessage = 0;
  // User and password must come together or not at all: "scott" without a password is refused,
  // while both left empty is a valid choice.
  if (m_strName.IsEmpty()) {
    nMessage = kIdsLinkNameEmpty;
    nFocus = kIdcLinkName;
  } else if (!m_strUser.IsEmpty() && m_strPassword.IsEmpty()) {
    nMessage = kIdsPasswordEmpty;
    nFocus = kIdcPassword;
  } else if (m_strUser.IsEmpty() && !m_strPassword.IsEmpty()) {
    nMessage = kIdsPasswordEmpty;
    nFocus = kIdcUser;
  }
  if (nMessage != 0) {
    classlib::AppMessageBox(KytLoadString(nMessage), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(nFocus);
    return;
  }
  const KytSqlArg kind = KytSqlArg::Clause(m_bPublic ? "PUBLIC" : "");
  // Name and domain form one link name, "sales" and "world" giving "sales.world". It is marked as
  // typed, unlike names taken from the dictionary.
  const KytSqlArg link =
      KytSqlArg::LinkName((m_strName + "." + m_strDomain).str(), KytNameSource::kTyped);
  const KytSqlArg database = KytSqlArg::Value(m_strDatabase.str());
  CKytResultSet rs;
  int failed;
  // Without a user the link stores no log-on, so the statement has no place for user and password
  // and is put together here. The database goes in as a quoted literal through KytSqlLiteral.
  if (m_strUser.IsEmpty()) {
    std::string text = "CREATE " + kind.text() + " DATABASE LINK " + link.text() + " USING " +
                       KytSqlLiteral(m_strDatabase.str());
    failed = m_pConnection->RunStatement(rs, SQLID_TEXT, {KytSqlArg::Clause(text)});
  } else {
    failed = m_pConnection->RunStatement(
        rs, SQLID_CREATE_DBLINK,
        {kind, link, KytSqlArg::Name(m_strUser.str(), KytNameSource::kTyped),
         KytSqlArg::Password(m_strPassword.str()), database});
  }
  // After a failure the dialog stays open with its fields, so the user can correct them and press
  // OK again.
  if (failed == 0) EndDialog(IDOK);
}
