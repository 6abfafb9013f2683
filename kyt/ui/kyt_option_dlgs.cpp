// The layouts and data exchange of Create Snapshot and Paste Table As.
#include "kyt_option_dlgs.h"

using classlib::ControlKind;

namespace {
// Limit for both typed names of the paste dialog; the owner is held to it only when it can be
// edited.
constexpr int kMaxNameChars = 30;
}  // namespace

// Create Snapshot

CKytCreateSnapshotDlg::CKytCreateSnapshotDlg() {
  // The layout is complete before the window exists. Controls that the code reads or writes carry
  // an id; plain captions and the group box use kNoId.
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Create Snapshot";
  layout.clientSize = {320, 160};
  // Only the first radio carries kGroupStart. DoDataExchange names that same radio to exchange the
  // choice of the whole pair, so Updatable has to stay first.
  layout.Add(ControlKind::GroupBox, classlib::kNoId, "Snapshot Type", {12, 8, 308, 80})
      .Add(ControlKind::Radio, kIdcSnapshotUpdatable, "&Updatable", {24, 28, 276, 48},
           classlib::kGroupStart)
      .Add(ControlKind::Radio, kIdcSnapshotReadOnly, "&Read-Only", {24, 52, 276, 72})
      .Add(ControlKind::Label, classlib::kNoId, "Next Refresh:", {12, 96, 104, 116})
      .Add(ControlKind::Edit, kIdcSnapshotHours, "", {106, 92, 146, 116}, classlib::kRightAlign)
      .Add(ControlKind::Label, classlib::kNoId, "Hours", {150, 96, 190, 116})
      .Add(ControlKind::Edit, kIdcSnapshotMinutes, "", {194, 92, 234, 116}, classlib::kRightAlign)
      .Add(ControlKind::Label, classlib::kNoId, "Minutes", {238, 96, 308, 116})
      .Add(ControlKind::Button, IDOK, "OK", {140, 126, 220, 152}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "Cancel", {228, 126, 308, 152});
}

bool CKytCreateSnapshotDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  return true;
}

// Each value passes through a local int, and the member is written back only after the calls for
// that value have returned.
void CKytCreateSnapshotDlg::DoDataExchange(CDataExchange* pDX) {
  int type = m_nSnapshotType;
  pDX->Radio(kIdcSnapshotUpdatable, type);
  m_nSnapshotType = type;
  int hours = m_nHours;
  pDX->Text(kIdcSnapshotHours, hours);
  // Hours and minutes are checked one by one, each against its own bounds, and zero is accepted in
  // both.
  pDX->MinMaxInt(hours, 0, 24);
  m_nHours = hours;
  int minutes = m_nMinutes;
  pDX->Text(kIdcSnapshotMinutes, minutes);
  pDX->MinMaxInt(minutes, 0, 60);
  m_nMinutes = minutes;
}

// Paste Table As

CKytPasteTableDlg::CKytPasteTableDlg() {
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Paste Table As";
  layout.clientSize = {320, 200};
  // The owner edit and the owner label share the same place in the row; OnInitDialog hides one of
  // them.
  layout.Add(ControlKind::Label, classlib::kNoId, "&Owner Name:", {12, 16, 112, 36})
      .Add(ControlKind::Edit, kIdcPasteOwner, "", {116, 12, 308, 36})
      .Add(ControlKind::Label, kIdcOwnerText, "", {116, 16, 308, 36})
      .Add(ControlKind::Label, classlib::kNoId, "&Table Name:", {12, 50, 112, 70})
      .Add(ControlKind::Edit, kIdcPasteTable, "", {116, 46, 308, 70})
      .Add(ControlKind::GroupBox, classlib::kNoId, "Paste Options", {12, 80, 308, 150})
      .Add(ControlKind::Radio, kIdcPasteStructure, "&Structure Only", {24, 98, 296, 118},
           classlib::kGroupStart)
      .Add(ControlKind::Radio, kIdcPasteData, "Structure and &Data", {24, 122, 296, 142})
      .Add(ControlKind::Button, IDOK, "OK", {140, 166, 220, 192}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "Cancel", {228, 166, 308, 192});
}

bool CKytPasteTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  // With a fixed owner the edit is hidden and the label stays; otherwise it is the other way
  // round. DoDataExchange tests the same flag, so both must agree on which control is in use.
  Controls().Show(m_bFixedOwner ? kIdcPasteOwner : kIdcOwnerText, false);
  return true;
}

void CKytPasteTableDlg::DoDataExchange(CDataExchange* pDX) {
  int option = m_nPasteOption;
  pDX->Radio(kIdcPasteStructure, option);
  m_nPasteOption = option;
  if (m_bFixedOwner) {
    // A fixed owner is only written to the label. When the dialog saves, m_strOwner keeps the
    // value it already had.
    if (!pDX->m_bSaveAndValidate) SetDlgItemText(kIdcOwnerText, m_strOwner);
  } else {
    pDX->Text(kIdcPasteOwner, m_strOwner);
    pDX->MaxChars(m_strOwner, kMaxNameChars);
  }
  pDX->Text(kIdcPasteTable, m_strTable);
  pDX->MaxChars(m_strTable, kMaxNameChars);
}
