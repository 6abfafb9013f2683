// The About dialog (template 100): the program's icon, name and version, and OK.
#ifndef KYT_ABOUT_DLG_H
#define KYT_ABOUT_DLG_H

#include "classlib/dialog.h"
#include "kyt_control_ids.h"

class CKytAboutDlg : public CDialog {
 public:
  static constexpr unsigned IDD = 100;
  explicit CKytAboutDlg(CWnd* pParent = nullptr);
  // Shows the icon (on real windows) and places the dialog.
  bool OnInitDialog() override;
};

#endif
