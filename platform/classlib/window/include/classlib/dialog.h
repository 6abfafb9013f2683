// Dialogs built in code, with data exchange.
//
// A dialog class derives from CDialog, describes its controls in its constructor (Layout():
// kind, the control id used as window id, text, rectangle in pixels, style flags), keeps its
// fields in members that its caller sets before DoModal and reads after it, and moves them
// to and from the controls in DoDataExchange. DoModal goes through the UI seam: WxUi builds
// real controls from the layout, ScriptedUi a headless set a test drives by control id; the
// dialog's own code runs the same against both.
//
// The run: OnInitDialog (the base fills the controls from the members), then buttons: IDOK
// runs OnOK (the base reads and validates the controls into the members and ends the dialog
// when that worked), IDCANCEL runs OnCancel (ends it), any other id goes to the dialog's
// command handlers (MapCommand), as does a click on a check box or radio button. Wrong input is reported in a message box with the
// exclamation icon, the focus goes to the field at fault and the dialog stays open.
#ifndef CLASSLIB_DIALOG_H
#define CLASSLIB_DIALOG_H

#include <cstdint>
#include <vector>

#include "classlib/cmd_target.h"
#include "classlib/cstring.h"
#include "classlib/geometry.h"
#include "classlib/ui_seam.h"

class CWnd;
class CDialog;

namespace classlib {

// Layout of a dialog built in code.

// Custom: a place for a control the dialog makes itself (a tree, a grid) in OnInitDialog.
// List: a list of texts, sorted when kSorted, one item selectable unless kMultiSelect, shown
// as a drop-down list when kDropDown.
enum class ControlKind { Label, Edit, Button, Check, Radio, GroupBox, Icon, Custom, List };

// Style flags of a control.
constexpr unsigned kDefaultButton = 0x01;  // Button: pressed by Enter
constexpr unsigned kPassword = 0x02;       // Edit: shows no text
constexpr unsigned kRightAlign = 0x04;     // Edit, Label
constexpr unsigned kGroupStart = 0x08;     // Radio: first button of a group
constexpr unsigned kHidden = 0x10;         // not shown at first
constexpr unsigned kMultiLine = 0x20;      // Edit, Label: wraps lines
constexpr unsigned kDisabled = 0x40;
constexpr unsigned kSorted = 0x80;        // List: items kept in ascending byte order
constexpr unsigned kMultiSelect = 0x100;  // List: several items selectable
constexpr unsigned kDropDown = 0x200;     // List: a drop-down list

// The id of labels and boxes that nothing addresses.
constexpr int kNoId = -1;

struct ControlDef {
  ControlKind kind;
  int nID;
  CString text;
  CRect rect;  // in the dialog's client area
  unsigned flags = 0;
};

struct DialogLayout {
  CString caption;
  CSize clientSize;
  std::vector<ControlDef> controls;

  DialogLayout& Add(ControlKind kind, int nID, const CString& text, CRect rect,
                    unsigned flags = 0) {
    controls.push_back({kind, nID, text, rect, flags});
    return *this;
  }
  // The control of id `nID`, or null.
  const ControlDef* Find(int nID) const;
};

enum class StandardIcon { None, Exclamation, Question, Information, Stop };

// The controls of a running dialog, as the dialog code sees them. REQUIRES for the per-control
// calls: the layout has a control of that id (else std::out_of_range).
class DialogControls {
 public:
  virtual ~DialogControls() = default;
  virtual CString GetText(int nID) const = 0;
  virtual void SetText(int nID, const CString& text) = 0;
  virtual int GetCheck(int nID) const = 0;  // check boxes and radio buttons: 0 or 1
  virtual void SetCheck(int nID, int nCheck) = 0;
  virtual void SetLimitText(int nID, int nMax) = 0;  // edits: at most nMax characters typed
  virtual void Enable(int nID, bool bEnable) = 0;
  virtual bool IsEnabled(int nID) const = 0;
  virtual void Show(int nID, bool bShow) = 0;
  virtual bool IsVisible(int nID) const = 0;
  virtual void SetFocus(int nID) = 0;
  virtual int GetFocus() const = 0;  // the id of the focused control, kNoId when none
  virtual void SetIcon(int nID, StandardIcon icon) = 0;
  // Lists. AddString inserts at the end, or at the text's place in a sorted list, and returns
  // the index; REQUIRES for the index calls: 0 <= nIndex < GetCount.
  virtual int AddString(int nID, const CString& text) = 0;
  virtual void DeleteString(int nID, int nIndex) = 0;
  virtual void ResetContent(int nID) = 0;
  virtual int GetCount(int nID) const = 0;
  virtual CString GetItemText(int nID, int nIndex) const = 0;
  virtual std::vector<int> GetSelectedItems(int nID) const = 0;  // ascending
  virtual void SetSelected(int nID, int nIndex, bool bSelected) = 0;
  virtual CString GetCaption() const = 0;
  virtual void SetCaption(const CString& caption) = 0;
  virtual CRect GetWindowRect() const = 0;  // the dialog's frame, in screen coordinates
  virtual void MoveTo(CPoint topLeft) = 0;  // keeps the size and Z order
  virtual void EndDialog(int nResult) = 0;  // the modal run ends with nResult
  // The window of a Custom control, parent of what the dialog puts there; null when the
  // dialog runs without windows.
  virtual CWnd* GetCustomWindow(int nID) = 0;
};

// Where `text` goes in a sorted list of `items`: after every item that is not greater.
int SortedInsertIndex(const std::vector<CString>& items, const CString& text);

// The placement of every dialog of the program: centred horizontally, and vertically centred
// in the top 85% of the screen: y = trunc(cy * 0.85 - height) / 2. Not clamped: a dialog
// taller than 85% of the screen gets a negative y.
CPoint DialogPlacement(CSize screen, CSize dialog);
// Centred on the whole screen.
CPoint ScreenCentre(CSize screen, CSize dialog);

// Context help of a dialog: pairs of control id and help context id, ended by {0, 0}.
struct HelpId {
  uint32_t nControlID;
  uint32_t nContextID;
};
// The context id of `nControlID` in `table` (ended by {0, 0}), or 0.
uint32_t FindHelpContext(const HelpId* table, int nControlID);

// Thrown by CDataExchange::Fail; UpdateData catches it.
struct DataExchangeFailure {};

}  // namespace classlib

// Moves fields between members and controls, in one direction per run.
class CDataExchange {
 public:
  CDataExchange(CDialog* pDlg, bool bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlg) {}

  // Edits: text as it stands; an int as decimal text ("Please enter an integer." otherwise).
  void Text(int nID, CString& value);
  void Text(int nID, int& value);
  // Radio group starting at `nFirstID` (a kGroupStart radio): the index of the checked
  // button, -1 when none; loading -1 clears them all.
  void Radio(int nFirstID, int& value);
  // Check box: 0 or 1.
  void Check(int nID, int& value);

  // Validation after the exchange of the field it follows (only when saving). Limits an edit's
  // typing when loading.
  void MaxChars(const CString& value, int nChars);
  void MinMaxInt(int value, int nMin, int nMax);

  // Reports nothing more; puts the focus on the last field exchanged and ends the exchange
  // with failure (UpdateData returns false).
  [[noreturn]] void Fail();

  bool m_bSaveAndValidate;
  CDialog* m_pDlgWnd;

 private:
  // Reports `text` with the exclamation icon and fails.
  [[noreturn]] void Refuse(const CString& text);

  int m_nLastID = classlib::kNoId;  // the field the next validation is about
};

class CDialog : public CCmdTarget {
  CL_DECLARE_DYNAMIC(CDialog)

 public:
  explicit CDialog(unsigned nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override = default;

  // Runs the dialog modally through the UI seam; returns IDOK, IDCANCEL or EndDialog's code.
  virtual int DoModal();

  // Overridables of the run.
  virtual bool OnInitDialog();  // fills the controls (UpdateData(false)); true
  virtual void OnOK();          // UpdateData(true), then EndDialog(IDOK) when it worked
  virtual void OnCancel();      // EndDialog(IDCANCEL)
  virtual void DoDataExchange(CDataExchange* pDX);
  // The user changed the text of edit `nID` (not when the dialog's code set it). Default:
  // nothing.
  virtual void OnEditChange(int nID);
  // The user changed the selection of list `nID`. Default: nothing.
  virtual void OnSelChange(int nID);

  // Moves the members to the controls (false) or the controls to the members (true, with
  // validation); false when a field was refused.
  bool UpdateData(bool bSaveAndValidate = true);
  void EndDialog(int nResult);

  // The controls of the running dialog. REQUIRES: the dialog runs.
  classlib::DialogControls& Controls() const;
  CString GetDlgItemText(int nID) const { return Controls().GetText(nID); }
  void SetDlgItemText(int nID, const CString& text) { Controls().SetText(nID, text); }
  void GotoDlgCtrl(int nID) { Controls().SetFocus(nID); }
  void SetWindowText(const CString& caption) { Controls().SetCaption(caption); }
  // Places the dialog by DialogPlacement (or ScreenCentre) on the seam's screen.
  void PlaceOnScreen();
  void CentreOnScreen();

  // Context help: F1 on a control (bContextMenu false) or the right button on it (true) opens
  // the topic its table gives in `helpFile`, through the seam's WinHelp (commands
  // HELP_WM_HELP 12 and HELP_CONTEXTMENU 10, with the context id). A control the table does
  // not name, or a dialog without a table, opens nothing.
  void SetHelpTable(const CString& helpFile, const classlib::HelpId* pTable) {
    m_helpFile = helpFile;
    m_pHelpTable = pTable;
  }
  bool HasHelpTable() const { return m_pHelpTable != nullptr; }
  // Whether the table names control nControlID.
  bool HasHelpFor(int nControlID) const {
    return m_pHelpTable != nullptr && classlib::FindHelpContext(m_pHelpTable, nControlID) != 0;
  }
  void OnHelpRequest(int nControlID, bool bContextMenu);

  unsigned GetTemplateID() const { return m_nIDTemplate; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }
  const classlib::DialogLayout& GetLayout() const { return m_layout; }

  // Used by the seams that run dialogs.
  // Binds the running dialog's controls (null: the run is over).
  void AttachControls(classlib::DialogControls* pControls);
  // A button was pressed or a check box clicked (or the dialog asked to close: IDCANCEL).
  void OnButton(int nID);
  bool IsEnded() const { return m_bEnded; }
  int GetResult() const { return m_nResult; }

 protected:
  // The layout, described by derived classes in their constructors.
  classlib::DialogLayout& Layout() { return m_layout; }

 private:
  unsigned m_nIDTemplate;
  CWnd* m_pParentWnd;
  classlib::DialogLayout m_layout;
  classlib::DialogControls* m_pControls = nullptr;  // while running
  CString m_helpFile;
  const classlib::HelpId* m_pHelpTable = nullptr;  // static, not owned
  bool m_bEnded = false;
  int m_nResult = IDCANCEL;
};

#endif
