// The database error dialog; see kyt_error_dlg.h.
#include "kyt_error_dlg.h"

#include "classlib/ui_seam.h"
#include "kyt_expand_variables.h"
#include "winsys/help.h"

namespace {

using classlib::ControlKind;

constexpr const char* kHelpFileName = "tvx.hlp";
constexpr const char* kHelpDirectoryVariable = "%MSHELP%";
constexpr size_t kExpansionSize = 256;

}  // namespace

CString KytErrorHelpPath() {
  char directory[kExpansionSize];
  // When the variable cannot be expanded, the bare file name is returned. Otherwise a directory
  // C:\Help gives C:\Help\tvx.hlp.
  if (KytExpandVariables(kHelpDirectoryVariable, directory, sizeof directory) != 0) {
    return kHelpFileName;
  }
  return CString(directory) + "\\" + kHelpFileName;
}

CKytErrorDlg::CKytErrorDlg(CWnd* pParentWnd) : CDialog(kTemplateId, pParentWnd) {
  Layout().caption = "Error";
  Layout().clientSize = {400, 140};
  Layout()
      .Add(ControlKind::Icon, kIdcErrorIcon, "", {16, 16, 48, 48})
      .Add(ControlKind::Label, kIdcErrorMessage, "", {64, 16, 384, 92}, classlib::kMultiLine)
      .Add(ControlKind::Button, IDOK, "&OK", {112, 104, 192, 130}, classlib::kDefaultButton)
      .Add(ControlKind::Button, kIdcErrorHelp, "&Help", {208, 104, 288, 130});
  MapCommand(kIdcErrorHelp, [this] { OnHelp(); });
}

bool CKytErrorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Replaces the caption "Error" set in the constructor.
  SetWindowText(classlib::AppTitle());
  // The message is copied into the control here, so m_strMessage must be set before the dialog is
  // run.
  SetDlgItemText(kIdcErrorMessage, m_strMessage);
  Controls().SetIcon(kIdcErrorIcon, classlib::StandardIcon::Exclamation);
  // Resolved once as the dialog opens; OnHelp uses this stored path.
  m_strHelpPath = KytErrorHelpPath();
  PlaceOnScreen();
  return true;
}

void CKytErrorDlg::OnHelp() {
  // The error code itself serves as the help context number, so code 942 asks for topic 942.
  classlib::Ui().WinHelp(m_strHelpPath, winsys::kHelpContext,
                         static_cast<unsigned long>(m_nErrorCode));
}
