// Two small dialogs that run no statement: Create Snapshot (the kind of a snapshot made by
// drop and its refresh interval) and Paste Table As (the new owner and name of a pasted
// table). Their callers set the fields and read them back after OK.
#ifndef KYT_OPTION_DLGS_H
#define KYT_OPTION_DLGS_H

#include "kyt_control_ids.h"
#include "kyt_dialog_data.h"

class CKytCreateSnapshotDlg : public CKytCreateSnapshotData {
 public:
  CKytCreateSnapshotDlg();

  bool OnInitDialog() override;
  // Hours 0 to 24 and minutes 0 to 60, refused otherwise by the range check.
  void DoDataExchange(CDataExchange* pDX) override;
};

class CKytPasteTableDlg : public CKytPasteTableData {
 public:
  CKytPasteTableDlg();

  // With a fixed owner the owner shows as text instead of its edit.
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

#endif
