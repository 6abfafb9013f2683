// The Delete Object dialog (template 4003): whether members leave the project only or are
// also dropped from the database. The project sets the choice, runs it and reads it back.
#ifndef KYT_DELETE_OBJECT_DLG_H
#define KYT_DELETE_OBJECT_DLG_H

#include "kyt_control_ids.h"
#include "kyt_dialog_data.h"

class CKytDeleteObjectDlg : public CKytDeleteObjectData {
 public:
  CKytDeleteObjectDlg();

  // The base initialisation, then the dialog placement of the program.
  bool OnInitDialog() override;
  // m_nDeleteFrom is the radio group's choice.
  void DoDataExchange(CDataExchange* pDX) override;
};

#endif
