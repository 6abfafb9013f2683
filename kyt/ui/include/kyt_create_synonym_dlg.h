// The Create Synonym dialog (template 157): the synonym's name and owner (fixed, or chosen
// from the users), a database (the connection's own, or one reached through a database
// link), a table of that database, and whether the synonym is public. OK runs CREATE SYNONYM
// on m_pConnection and ends the dialog only when it succeeded.
#ifndef KYT_CREATE_SYNONYM_DLG_H
#define KYT_CREATE_SYNONYM_DLG_H

#include "kyt_control_ids.h"
#include "kyt_dialog_data.h"

class CKytCreateSynonymDlg : public CKytCreateSynonymData {
 public:
  CKytCreateSynonymDlg();

  // The placement, the owner, then the databases: the connection's own connect string and
  // every database link; a list that cannot be read ends the initialisation there.
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnSelChange(int nID) override;
  // An empty name or no database chosen is refused. A public synonym has no owner; a table
  // of another database is named through its link.
  void OnOK() override;

  // The chosen database's tables into the table list.
  void OnSelChangeDatabase();

  CString m_strDatabase;  // the chosen database: the connect string or a link name
  CString m_strTable;     // the chosen table as owner "." table

 private:
  // Whether the chosen database is the connection's own.
  bool IsOwnDatabase() const;
};

#endif
