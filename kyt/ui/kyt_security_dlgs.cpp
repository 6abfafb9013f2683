// The layouts and logic of Create User, Create Role and the password prompt.
#include "kyt_security_dlgs.h"

#include "classlib/ui_seam.h"
#include "kyt_help_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"

namespace {

using classlib::ControlKind;

// Lays out and runs three small dialogs: creating a user, creating a role and asking for a
// password. In each, OnOK first pulls the fields into members through UpdateData and
// DoDataExchange, then checks them, and calls EndDialog only when everything has succeeded. The
// two creating dialogs run their SQL through m_pConnection, which must be set before OK is
// handled. A refused entry or failed statement leaves the dialog open for another try.
constexpr int kMaxNameChars = 30;

// Reports string `id` with the exclamation icon and puts the focus on `nFocusID`.
void Refuse(CDialog& dialog, unsigned id, int nFocusID) {
  // The message comes first, so the focus lands on the field once the user has dismissed it.
  classlib::AppMessageBox(KytLoadString(id), MB_OK | MB_ICONEXCLAMATION);
  dialog.GotoDlgCtrl(nFocusID);
}

}  // namespace

// Create User

CKytCreateUserDlg::CKytCreateUserDlg() {
  SetHelpTable(kKytHelpFile, KytHelpIdTable(kTemplate));
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Create User";
  layout.clientSize = {320, 144};
  layout.Add(ControlKind::Label, classlib::kNoId, "&User Name:", {12, 16, 132, 36})
      .Add(ControlKind::Edit, kIdcUser, "", {136, 12, 308, 36})
      .Add(ControlKind::Label, classlib::kNoId, "&New Password:", {12, 50, 132, 70})
      .Add(ControlKind::Edit, kIdcUserPassword, "", {136, 46, 308, 70}, classlib::kPassword)
      .Add(ControlKind::Label, classlib::kNoId, "Confir&m Password:", {12, 84, 132, 104})
      .Add(ControlKind::Edit, kIdcUserConfirm, "", {136, 80, 308, 104}, classlib::kPassword)
      .Add(ControlKind::Button, IDOK, "OK", {140, 112, 220, 138}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "Cancel", {228, 112, 308, 138});
}

bool CKytCreateUserDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  return true;
}

void CKytCreateUserDlg::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcUserConfirm, m_strConfirm);
  // Each length check directly follows the exchange of its own field, so it tests the value just
  // read.
  pDX->MaxChars(m_strConfirm, kMaxNameChars);
  pDX->Text(kIdcUserPassword, m_strPassword);
  pDX->MaxChars(m_strPassword, kMaxNameChars);
  pDX->Text(kIdcUser, m_strUser);
  pDX->MaxChars(m_strUser, kMaxNameChars);
}

void CKytCreateUserDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_strUser.IsEmpty()) return Refuse(*this, kIdsNameEmpty, kIdcUser);
  // Comparing before testing for empty means one later test covers both fields: an empty password
  // with "x" as confirmation is reported as a mismatch, and only two empty fields reach the empty
  // check.
  if (m_strPassword != m_strConfirm) {
    classlib::AppMessageBox(KytLoadString(kIdsPasswordMismatch), MB_OK | MB_ICONEXCLAMATION);
    // Members and fields are cleared together, so both passwords have to be typed again.
    m_strPassword.Empty();
    m_strConfirm.Empty();
    SetDlgItemText(kIdcUserPassword, "");
    SetDlgItemText(kIdcUserConfirm, "");
    GotoDlgCtrl(kIdcUserPassword);
    return;
  }
  if (m_strPassword.IsEmpty()) return Refuse(*this, kIdsPasswordEmpty, kIdcUserPassword);
  // One argument serves both statements, so the grant names exactly the user that was created.
  const KytSqlArg user = KytSqlArg::Name(m_strUser.str(), KytNameSource::kTyped);
  CKytResultSet rs;
  // RunStatement returns 0 on success; anything else ends here with the dialog still open.
  if (m_pConnection->RunStatement(rs, SQLID_CREATE_USER,
                                  {user, KytSqlArg::Password(m_strPassword.str())}) != 0) {
    return;
  }
  // The user already exists at this point, so a failed grant gets its own message saying which
  // half succeeded.
  if (m_pConnection->RunStatement(rs, SQLID_GRANT, {KytSqlArg::Clause("CONNECT"), user}) != 0) {
    CString text;
    text.Format("The user %s was created, but CONNECT could not be granted to it.",
                m_strUser.str().c_str());
    classlib::AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

// Create Role

CKytCreateRoleDlg::CKytCreateRoleDlg() {
  SetHelpTable(kKytHelpFile, KytHelpIdTable(kTemplate));
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Create Role";
  layout.clientSize = {320, 144};
  layout.Add(ControlKind::Label, classlib::kNoId, "&Role Name:", {12, 16, 112, 36})
      .Add(ControlKind::Edit, kIdcRoleName, "", {116, 12, 308, 36})
      .Add(ControlKind::Check, kIdcRoleProtected, "Password Protected", {12, 48, 308, 70})
      .Add(ControlKind::Label, classlib::kNoId, "Password:", {12, 84, 112, 104})
      .Add(ControlKind::Edit, kIdcPassword, "", {116, 80, 308, 104}, classlib::kPassword)
      .Add(ControlKind::Button, IDOK, "OK", {140, 112, 220, 138}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "Cancel", {228, 112, 308, 138});
  // Ticking or clearing the box runs OnPasswordProtected at once, without waiting for OK.
  MapCommand(kIdcRoleProtected, [this] { OnPasswordProtected(); });
}

bool CKytCreateRoleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  // The password field starts disabled; OnPasswordProtected enables it when the box is ticked.
  Controls().Enable(kIdcPassword, false);
  return true;
}

void CKytCreateRoleDlg::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcPassword, m_strPassword);
  // The exchange works on an int, so the flag passes through a local and is copied back in both
  // directions.
  int bProtected = m_bPasswordProtected;
  pDX->Check(kIdcRoleProtected, bProtected);
  m_bPasswordProtected = bProtected;
  pDX->Text(kIdcRoleName, m_strName);
}

void CKytCreateRoleDlg::OnPasswordProtected() {
  if (Controls().GetCheck(kIdcRoleProtected)) {
    // Enabling has to come before the focus move, since a disabled field cannot take the focus.
    Controls().Enable(kIdcPassword, true);
    GotoDlgCtrl(kIdcPassword);
  } else {
    // Clearing the text matters beyond looks: OnOK picks its statement by whether the password is
    // empty, so leftover text would still create a protected role.
    SetDlgItemText(kIdcPassword, "");
    Controls().Enable(kIdcPassword, false);
  }
}

void CKytCreateRoleDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_strName.IsEmpty()) return Refuse(*this, kIdsNameEmpty, kIdcRoleName);
  // A protected role needs its password; without one it would silently be left unprotected.
  if (m_bPasswordProtected && m_strPassword.IsEmpty()) {
    return Refuse(*this, kIdsPasswordEmpty, kIdcPassword);
  }
  const KytSqlArg name = KytSqlArg::Name(m_strName.str(), KytNameSource::kTyped);
  CKytResultSet rs;
  // The password alone decides the statement, not the flag; the check above has already refused a
  // ticked box with no password.
  int failed = m_strPassword.IsEmpty()
                   ? m_pConnection->RunStatement(rs, SQLID_CREATE_ROLE, {name})
                   : m_pConnection->RunStatement(rs, SQLID_CREATE_ROLE_PASSWORD,
                                                 {name, KytSqlArg::Password(m_strPassword.str())});
  if (failed == 0) EndDialog(IDOK);
}

// The password prompt

CKytPasswordDlg::CKytPasswordDlg() {
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Password";
  layout.clientSize = {320, 136};
  // The prompt label starts empty and has room for several lines; DoDataExchange fills it from
  // m_strPrompt.
  layout.Add(ControlKind::Label, kIdcPasswordPrompt, "", {12, 10, 308, 62}, classlib::kMultiLine)
      .Add(ControlKind::Label, classlib::kNoId, "&Password:", {12, 76, 92, 96})
      .Add(ControlKind::Edit, kIdcPassword, "", {96, 72, 308, 96}, classlib::kPassword)
      .Add(ControlKind::Button, IDOK, "OK", {140, 104, 220, 130}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "Cancel", {228, 104, 308, 130});
}

bool CKytPasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  return true;
}

void CKytPasswordDlg::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcPassword, m_strPassword);
  pDX->MaxChars(m_strPassword, kMaxNameChars);
  // The prompt only travels to the screen, so it is skipped when the fields are being read back.
  // The caller's text has to be in m_strPrompt before the dialog is filled.
  if (!pDX->m_bSaveAndValidate) SetDlgItemText(kIdcPasswordPrompt, m_strPrompt);
}

void CKytPasswordDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_strPassword.IsEmpty()) return Refuse(*this, kIdsPasswordEmpty, kIdcPassword);
  // After IDOK the typed password is left in m_strPassword, neither empty nor over the length
  // limit.
  EndDialog(IDOK);
}
