// The Delete Object dialog's layout and data exchange.
#include "kyt_delete_object_dlg.h"

using classlib::ControlKind;

// Asks whether an object is to leave the project only or the database as well. Both radio buttons
// belong to one group, whose choice the data exchange carries to and from m_nDeleteFrom.
CKytDeleteObjectDlg::CKytDeleteObjectDlg() {
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Delete Object";
  layout.clientSize = {260, 124};
  layout.Add(ControlKind::GroupBox, classlib::kNoId, "Delete From", {12, 8, 248, 80})
      .Add(ControlKind::Radio, kIdcDeleteProjectOnly, "&Project Only", {24, 28, 236, 48},
           classlib::kGroupStart)
      .Add(ControlKind::Radio, kIdcDeleteFromDatabase, "Project And &Database", {24, 52, 236, 72})
      .Add(ControlKind::Button, IDOK, "OK", {92, 90, 168, 116}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "Cancel", {176, 90, 248, 116});
}

bool CKytDeleteObjectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  return true;
}

void CKytDeleteObjectDlg::DoDataExchange(CDataExchange* pDX) {
  int choice = m_nDeleteFrom;
  // Naming the first button covers the group; the local copy serves loading and saving alike.
  pDX->Radio(kIdcDeleteProjectOnly, choice);
  m_nDeleteFrom = choice;
}
