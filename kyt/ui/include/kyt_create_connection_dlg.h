// The Create Connection dialog: the name, user name, password and connect string of a new
// remote connection. The caller sets the fields, runs it and reads them back after OK.
//
// A connect entry cannot hold a user name with "/" or "@", and kyt.ini cannot hold a name or
// connect string with a line break: OK refuses them with a message and the field keeps the
// focus.
#ifndef KYT_CREATE_CONNECTION_DLG_H
#define KYT_CREATE_CONNECTION_DLG_H

#include "classlib/dialog.h"
#include "kyt_control_ids.h"

class CKytCreateConnectionDlg : public CDialog {
 public:
  static constexpr unsigned IDD = 135;
  explicit CKytCreateConnectionDlg(CWnd* pParent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strDatabase;  // the connect string
  CString m_strPassword;  // at most 30 characters
  CString m_strUser;      // at most 30 characters
  CString m_strName;      // the connection's name
};

#endif
