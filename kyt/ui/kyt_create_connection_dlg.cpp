// The Create Connection dialog's layout and data exchange.
#include "kyt_create_connection_dlg.h"

#include "kyt_help_ids.h"

namespace {

using classlib::ControlKind;

// Collects the name, user, password and database of a new connection and checks them as they leave
// the controls. The constructor builds the layout, and DoDataExchange moves the texts both ways,
// with RefuseAny rejecting characters that the stored form cannot carry. The limit below applies
// to the user name and to the password alike.
constexpr int kMaxUserChars = 30;

// Refuses `value` with `message` when it holds one of `forbidden`; the field just exchanged
// keeps the focus.
void RefuseAny(CDataExchange* pDX, const CString& value, const char* forbidden,
               const char* message) {
  // Filling the controls from the members is not checked, so a message can appear only while
  // saving.
  if (!pDX->m_bSaveAndValidate) return;
  for (const char* c = forbidden; *c; ++c) {
    if (value.Find(*c) >= 0) {
      classlib::AppMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
      pDX->Fail();
    }
  }
}

}  // namespace

CKytCreateConnectionDlg::CKytCreateConnectionDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  SetHelpTable(kKytHelpFile, KytHelpIdTable(IDD));
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Create Connection";
  layout.clientSize = {380, 178};
  layout.Add(ControlKind::Label, classlib::kNoId, "Connection Name:", {12, 16, 162, 36})
      .Add(ControlKind::Edit, kIdcConnName, "", {166, 12, 368, 36})
      .Add(ControlKind::Label, classlib::kNoId, "&User Name:", {12, 50, 162, 70})
      .Add(ControlKind::Edit, kIdcUser, "", {166, 46, 368, 70})
      .Add(ControlKind::Label, classlib::kNoId, "&Password:", {12, 84, 162, 104})
      .Add(ControlKind::Edit, kIdcPassword, "", {166, 80, 368, 104}, classlib::kPassword)
      .Add(ControlKind::Label, classlib::kNoId, "&Database:", {12, 118, 162, 138})
      .Add(ControlKind::Edit, kIdcDatabase, "", {166, 114, 368, 138})
      .Add(ControlKind::Button, IDOK, "OK", {200, 146, 280, 172}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "Cancel", {288, 146, 368, 172});
}

bool CKytCreateConnectionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  return true;
}

void CKytCreateConnectionDlg::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcDatabase, m_strDatabase);
  // The text ends up in a one-line entry of kyt.ini, which a line break would cut in two.
  RefuseAny(pDX, m_strDatabase, "\r\n", "A database cannot contain a line break.");
  pDX->Text(kIdcPassword, m_strPassword);
  pDX->MaxChars(m_strPassword, kMaxUserChars);
  pDX->Text(kIdcUser, m_strUser);
  pDX->MaxChars(m_strUser, kMaxUserChars);
  // Both characters separate the parts of a connect entry: user "a/b" would be read back as user
  // "a" with a password starting with "b".
  RefuseAny(pDX, m_strUser, "/@", "A user name cannot contain \"/\" or \"@\".");
  pDX->Text(kIdcConnName, m_strName);
  RefuseAny(pDX, m_strName, "\r\n", "A connection name cannot contain a line break.");
}
