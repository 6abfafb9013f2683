// CKytErrorDlg: the database error dialog. It shows one database error's message text with
// the exclamation icon, captioned with the application's title, and offers Help, which opens
// the database message help book (tvx.hlp, in the directory MSHELP names) at the error's
// code. The caller sets the code and the text, runs it modally and destroys it.
#ifndef KYT_ERROR_DLG_H
#define KYT_ERROR_DLG_H

#include <cstdint>

#include "classlib/cstring.h"
#include "classlib/dialog.h"
#include "kyt_control_ids.h"

class CKytErrorDlg : public CDialog {
 public:
  // The template id, shared with the program's resources; the controls are kIdcError*.
  static constexpr unsigned kTemplateId = 4001;

  // Empty message and help path; pParentWnd owns the dialog while it runs (null: none).
  explicit CKytErrorDlg(CWnd* pParentWnd = nullptr);

  // Caption, message and icon; finds the help file; places the dialog. True.
  bool OnInitDialog() override;
  // Opens the help file at the error code as context; the dialog stays open.
  void OnHelp();

  const CString& GetHelpPath() const { return m_strHelpPath; }

  int32_t m_nErrorCode = 0;  // set by the caller
  CString m_strMessage;      // set by the caller

 private:
  CString m_strHelpPath;  // set when the dialog opens
};

// The help file of database errors: the expansion of "%MSHELP%" followed by "\tvx.hlp", or
// "tvx.hlp" alone when MSHELP cannot be expanded.
CString KytErrorHelpPath();

#endif
