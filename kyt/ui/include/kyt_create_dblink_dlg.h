// The Create Database Link dialog (template 158): link name and domain, the remote user and
// password, the remote connect string and whether the link is public. OK runs CREATE DATABASE
// LINK on m_pConnection and ends the dialog only when it succeeded.
#ifndef KYT_CREATE_DBLINK_DLG_H
#define KYT_CREATE_DBLINK_DLG_H

#include "kyt_control_ids.h"
#include "kyt_dialog_data.h"

class CKytCreateDBLinkDlg : public CKytCreateDBLinkData {
 public:
  CKytCreateDBLinkDlg();

  // The placement, then the domain field preset with the database's own domain.
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // User name and password are given both or neither; a link with neither connects as the
  // user who uses it, so its statement has no CONNECT TO part.
  void OnOK() override;

  CString m_strPassword;
  CString m_strUser;
  CString m_strDatabase;  // the remote database's connect string
};

#endif
