// Create User, Create Role and the password prompt. The creation dialogs run their statements
// on m_pConnection and end with OK only when those succeeded; the prompt runs none and ends
// with OK only with a password. Passwords stay in the dialogs' fields and enter statements in
// the password form only.
#ifndef KYT_SECURITY_DLGS_H
#define KYT_SECURITY_DLGS_H

#include "kyt_control_ids.h"
#include "kyt_dialog_data.h"

class CKytCreateUserDlg : public CKytCreateUserData {
 public:
  CKytCreateUserDlg();

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // CREATE USER, then GRANT CONNECT. A failed grant leaves the user created: the user is told
  // so and the dialog stays open.
  void OnOK() override;

  CString m_strConfirm;   // at most 30 characters
  CString m_strPassword;  // at most 30 characters
};

class CKytCreateRoleDlg : public CKytCreateRoleData {
 public:
  CKytCreateRoleDlg();

  // The password edit starts disabled.
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // CREATE ROLE, identified by the password when protection is set; protection without a
  // password is refused.
  void OnOK() override;

  CString m_strPassword;
  int32_t m_bPasswordProtected = 0;

 private:
  // The check box: set enables the password edit and focuses it; cleared disables and empties it.
  void OnPasswordProtected();
};

class CKytPasswordDlg : public CKytPasswordData {
 public:
  CKytPasswordDlg();

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // An empty password is refused and the prompt stays.
  void OnOK() override;
};

#endif
