// The dialog base: the modal run's steps, data exchange with its validation messages, and
// the placement rule.
#include "classlib/dialog.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "winsys/help.h"

// Runs a modal dialog and moves values between its members and its controls in one CDataExchange
// pass, whose direction flag lets a single DoDataExchange both fill and read the controls. Each
// exchange call records the control id it handles, and the checks after it use that id to limit
// input or set the focus. A refused value throws DataExchangeFailure, which UpdateData turns into
// false, so OnOK leaves the dialog open. Reaching the controls needs a non-null pointer from
// AttachControls first.
CL_IMPLEMENT_DYNAMIC(CDialog, CCmdTarget)

namespace classlib {

const ControlDef* DialogLayout::Find(int nID) const {
  if (nID == kNoId) return nullptr;
  for (const ControlDef& controlDef : controls) {
    if (controlDef.nID == nID) return &controlDef;
  }
  return nullptr;
}

// Expects items in ascending order. Equal texts are passed over, so a new "b" in {"a", "b", "b",
// "c"} gets index 3, after its equals.
int SortedInsertIndex(const std::vector<CString>& items, const CString& text) {
  int index = 0;
  while (index < static_cast<int>(items.size()) && !(text.str() < items[index].str())) ++index;
  return index;
}

// Centres across, but in the upper 85% of the height: screen 768 and dialog 301 give 652.8 - 301 =
// 351.8, cut to 351, so y is 175. A dialog larger than the space gets a negative coordinate.
CPoint DialogPlacement(CSize screen, CSize dialog) {
  // The product in double precision, cut toward zero before the integer halving.
  int y = static_cast<int>(screen.cy * 0.85 - dialog.cy) / 2;
  return {(screen.cx - dialog.cx) / 2, y};
}

CPoint ScreenCentre(CSize screen, CSize dialog) {
  return {(screen.cx - dialog.cx) / 2, (screen.cy - dialog.cy) / 2};
}

// The table ends at a pair with both numbers zero; a single zero does not end it. A null table or
// an unlisted control gives 0, which OnHelpRequest takes as no help.
uint32_t FindHelpContext(const HelpId* table, int nControlID) {
  for (const HelpId* pair = table; pair && (pair->nControlID || pair->nContextID); ++pair) {
    if (static_cast<int>(pair->nControlID) == nControlID) return pair->nContextID;
  }
  return 0;
}

}  // namespace classlib

// Data exchange

void CDataExchange::Text(int nID, CString& value) {
  m_nLastID = nID;
  if (m_bSaveAndValidate) {
    value = m_pDlgWnd->Controls().GetText(nID);
  } else {
    m_pDlgWnd->Controls().SetText(nID, value);
  }
}

void CDataExchange::Text(int nID, int& value) {
  m_nLastID = nID;
  if (!m_bSaveAndValidate) {
    CString text;
    text.Format("%d", value);
    m_pDlgWnd->Controls().SetText(nID, text);
    return;
  }
  std::string text = m_pDlgWnd->Controls().GetText(nID).str();
  size_t first = text.find_first_not_of(" \t");
  size_t last = text.find_last_not_of(" \t");
  std::string digits = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  long parsed = digits.empty() ? 0 : std::strtol(digits.c_str(), &end, 10);
  // The empty test must come first, since end is still null then. Requiring end at the terminator
  // refuses "12x"; trailing blanks were trimmed above for the same reason. The range test matters
  // where long is wider than int.
  if (digits.empty() || *end != '\0' || errno == ERANGE || parsed < INT32_MIN ||
      parsed > INT32_MAX) {
    Refuse("Please enter an integer.");
  }
  value = static_cast<int>(parsed);
}

// The value is the button's position in its group, not its id. Reading gives -1 when none is
// checked, and writing -1 clears the whole group.
void CDataExchange::Radio(int nFirstID, int& value) {
  m_nLastID = nFirstID;
  const auto& controls = m_pDlgWnd->GetLayout().controls;
  size_t i = 0;
  while (i < controls.size() && controls[i].nID != nFirstID) ++i;
  if (i == controls.size() || controls[i].kind != classlib::ControlKind::Radio) {
    throw std::out_of_range("no radio group starts at this id");
  }
  int index = 0;
  int checked = -1;
  for (size_t k = i; k < controls.size(); ++k, ++index) {
    const classlib::ControlDef& controlDef = controls[k];
    if (controlDef.kind != classlib::ControlKind::Radio) break;
    // The first button may carry the group flag itself, so only a later one marks the next group.
    if (k > i && (controlDef.flags & classlib::kGroupStart)) break;
    if (m_bSaveAndValidate) {
      if (checked < 0 && m_pDlgWnd->Controls().GetCheck(controlDef.nID)) checked = index;
    } else {
      m_pDlgWnd->Controls().SetCheck(controlDef.nID, index == value ? 1 : 0);
    }
  }
  if (m_bSaveAndValidate) value = checked;
}

void CDataExchange::Check(int nID, int& value) {
  m_nLastID = nID;
  if (m_bSaveAndValidate) {
    value = m_pDlgWnd->Controls().GetCheck(nID);
  } else {
    m_pDlgWnd->Controls().SetCheck(nID, value ? 1 : 0);
  }
}

// Must follow the Text call for the same control, because the limit and the focus go to the last
// recorded id.
void CDataExchange::MaxChars(const CString& value, int nChars) {
  if (!m_bSaveAndValidate) {
    if (m_nLastID != classlib::kNoId) m_pDlgWnd->Controls().SetLimitText(m_nLastID, nChars);
    return;
  }
  if (value.GetLength() > nChars) {
    CString text;
    text.Format("Please enter no more than %d characters.", nChars);
    Refuse(text);
  }
}

void CDataExchange::MinMaxInt(int value, int nMin, int nMax) {
  if (m_bSaveAndValidate && (value < nMin || value > nMax)) {
    CString text;
    text.Format("Please enter an integer between %d and %d.", nMin, nMax);
    Refuse(text);
  }
}

void CDataExchange::Refuse(const CString& text) {
  classlib::AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  Fail();
}

// Does not return: the throw leaves DoDataExchange at once, so later fields are not exchanged,
// while earlier ones keep the values already read.
void CDataExchange::Fail() {
  if (m_nLastID != classlib::kNoId) m_pDlgWnd->Controls().SetFocus(m_nLastID);
  throw classlib::DataExchangeFailure{};
}

// The dialog

CDialog::CDialog(unsigned nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

int CDialog::DoModal() {
  // Clears what an earlier run left, so one object can run again; the result is IDCANCEL until
  // EndDialog stores another.
  m_bEnded = false;
  m_nResult = IDCANCEL;
  return classlib::Ui().RunModal(*this);
}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnEditChange(int) {}

void CDialog::OnSelChange(int) {}

// Catches only a refused value. The errors for a missing radio group or a dialog that is not
// running pass on to the caller.
bool CDialog::UpdateData(bool bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const classlib::DataExchangeFailure&) {
    return false;
  }
  return true;
}

// The flag and result are stored even with no controls attached; the running window is told only
// if there is one.
void CDialog::EndDialog(int nResult) {
  m_bEnded = true;
  m_nResult = nResult;
  if (m_pControls) m_pControls->EndDialog(nResult);
}

classlib::DialogControls& CDialog::Controls() const {
  if (!m_pControls) throw std::logic_error("the dialog is not running");
  return *m_pControls;
}

void CDialog::PlaceOnScreen() {
  CRect frame = Controls().GetWindowRect();
  Controls().MoveTo(classlib::DialogPlacement(classlib::Ui().ScreenSize(), frame.Size()));
}

void CDialog::CentreOnScreen() {
  CRect frame = Controls().GetWindowRect();
  Controls().MoveTo(classlib::ScreenCentre(classlib::Ui().ScreenSize(), frame.Size()));
}

void CDialog::AttachControls(classlib::DialogControls* pControls) { m_pControls = pControls; }

void CDialog::OnButton(int nID) {
  if (nID == IDOK) {
    OnOK();
  } else if (nID == IDCANCEL) {
    OnCancel();
  } else {
    DoCommand(static_cast<unsigned>(nID));
  }
}

void CDialog::OnHelpRequest(int nControlID, bool bContextMenu) {
  uint32_t context = classlib::FindHelpContext(m_pHelpTable, nControlID);
  if (context == 0) return;
  classlib::Ui().WinHelp(m_helpFile, bContextMenu ? winsys::kHelpContextMenu : winsys::kHelpWmHelp, context);
}
