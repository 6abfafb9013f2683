// The scripted UI seam for tests: answers queued by the test, every call recorded, dialogs run
// against headless controls that the test drives by control id. Nothing here needs a display.
//
//   classlib::ScriptedUi ui;
//   classlib::ScopedUi installed(ui);
//   ui.QueueDialog([](classlib::DialogDriver& d) {
//     d.Type(1003, "Sales");
//     d.Press(IDOK);
//   });
//   ui.QueueMessageBoxAnswer(IDNO);
//   ... run the code under test ...
//   EXPECT_EQ(ui.CallsOf(classlib::UiCall::kMessageBox).size(), 1u);
//
// Calls with nothing queued get the answer of a user who presses Enter or Escape: a message
// box its default button, a file prompt Cancel, a dialog Cancel after its initialisation, a
// printer setup Cancel, a popup menu is dismissed.
#ifndef CLASSLIB_SCRIPTED_UI_H
#define CLASSLIB_SCRIPTED_UI_H

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "classlib/dialog.h"
#include "classlib/ui_seam.h"

namespace classlib {

// One call that reached the seam.
struct UiCall {
  enum Kind { kMessageBox, kFilePrompt, kDialog, kHelp, kPopupMenu, kPrintSetup };
  explicit UiCall(Kind k) : kind(k) {}
  Kind kind;
  CString text;                 // message box: text; help: file; file prompt: title
  CString caption;              // message box: caption; dialog: caption when it ended
  unsigned type = 0;            // message box: MB_* style; help: command
  unsigned long data = 0;       // help: data; dialog: template id
  int result = 0;               // message box: button; dialog: end code; printer setup: OK 1
  FilePrompt prompt;            // file prompt: the request
  std::optional<CString> file;  // file prompt: the answer
  CPoint position;              // dialog: where it stood when it ended; menu: where shown
  std::vector<std::pair<unsigned, CString>> menuItems;  // menu: its commands and texts
  int waitCount = 0;                                    // the wait-cursor count at the call
};

// The controls of a dialog run without windows. The dialog's frame starts at (0, 0) with the
// layout's client size.
class HeadlessControls : public DialogControls {
 public:
  explicit HeadlessControls(const DialogLayout& layout);

  CString GetText(int nID) const override { return At(nID).text; }
  void SetText(int nID, const CString& text) override { At(nID).text = text; }
  int GetCheck(int nID) const override { return At(nID).check; }
  void SetCheck(int nID, int nCheck) override { At(nID).check = nCheck ? 1 : 0; }
  void SetLimitText(int nID, int nMax) override { At(nID).limit = nMax; }
  void Enable(int nID, bool bEnable) override { At(nID).enabled = bEnable; }
  bool IsEnabled(int nID) const override { return At(nID).enabled; }
  void Show(int nID, bool bShow) override { At(nID).visible = bShow; }
  bool IsVisible(int nID) const override { return At(nID).visible; }
  void SetFocus(int nID) override;
  int GetFocus() const override { return m_nFocus; }
  void SetIcon(int nID, StandardIcon icon) override { At(nID).icon = icon; }
  int AddString(int nID, const CString& text) override;
  void DeleteString(int nID, int nIndex) override;
  void ResetContent(int nID) override;
  int GetCount(int nID) const override { return static_cast<int>(At(nID).items.size()); }
  CString GetItemText(int nID, int nIndex) const override { return At(nID).items.at(nIndex); }
  std::vector<int> GetSelectedItems(int nID) const override;
  void SetSelected(int nID, int nIndex, bool bSelected) override;
  CString GetCaption() const override { return m_caption; }
  void SetCaption(const CString& caption) override { m_caption = caption; }
  CRect GetWindowRect() const override { return m_frame; }
  void MoveTo(CPoint topLeft) override;
  void EndDialog(int) override {}
  CWnd* GetCustomWindow(int nID) override {
    At(nID);
    return nullptr;
  }

  int GetLimitText(int nID) const { return At(nID).limit; }  // 0: none
  StandardIcon GetIcon(int nID) const { return At(nID).icon; }

 private:
  struct State {
    ControlKind kind;
    CString text;
    int check = 0;
    int limit = 0;
    bool enabled = true;
    bool visible = true;
    StandardIcon icon = StandardIcon::None;
    unsigned flags = 0;
    std::vector<CString> items;  // lists
    std::vector<int> selected;   // lists: 1 for each selected item
  };
  State& At(int nID);
  const State& At(int nID) const;

  std::map<int, State> m_controls;
  CString m_caption;
  CRect m_frame;
  int m_nFocus = kNoId;
};

// What a test does to a running dialog, as a user would.
class DialogDriver {
 public:
  DialogDriver(CDialog& dialog, HeadlessControls& controls)
      : m_dialog(dialog), m_controls(controls) {}

  CDialog& Dialog() { return m_dialog; }
  template <class T>
  T& As() {
    return dynamic_cast<T&>(m_dialog);
  }
  HeadlessControls& Controls() { return m_controls; }

  // Replaces an edit's text as typing would: cut to the edit's limit.
  void Type(int nID, const CString& text);
  CString Text(int nID) const { return m_controls.GetText(nID); }
  // Checks a radio button (its group's others go off) or toggles a check box, then sends its
  // id to the dialog's command handlers, as a click does.
  void Click(int nID);
  // Selects the items of list `nID` that have these texts, and only those, as a user's clicks
  // would. REQUIRES: the list is enabled and holds them.
  void Select(int nID, const std::vector<CString>& texts);
  // Presses a button: OK, Cancel or a command of the dialog. REQUIRES: it is enabled.
  void Press(int nID);
  bool Ended() const { return m_dialog.IsEnded(); }
  // F1 on a control (bContextMenu false) or the right button on it (true).
  void AskHelp(int nID, bool bContextMenu = false);
  // Property sheets: chooses the tab of page `nPage` and drives that page. REQUIRES: the
  // dialog is a CPropertySheet.
  DialogDriver Page(int nPage);

 private:
  CDialog& m_dialog;
  HeadlessControls& m_controls;
};

using DialogScript = std::function<void(DialogDriver&)>;

class ScriptedUi : public UiSeam {
 public:
  // Answers, used in order, one queue per kind of call.
  void QueueMessageBoxAnswer(int nButton) { m_answers.push_back(nButton); }
  void QueueFile(std::optional<CString> path) { m_files.push_back(std::move(path)); }
  // The script runs after OnInitDialog and must end the dialog (else std::logic_error).
  void QueueDialog(DialogScript script) { m_dialogs.push_back(std::move(script)); }
  // The command the user picks from the next popup menu (0: dismisses it).
  void QueueMenuChoice(unsigned nID) { m_menuChoices.push_back(nID); }
  // Whether the user confirms (true) or cancels the next printer setup.
  void QueuePrintSetupAnswer(bool bOk) { m_printSetups.push_back(bOk); }
  // A dialog in which the user only presses `nButton`.
  void QueueDialogResult(int nButton);

  void SetScreenSize(CSize size) { m_screen = size; }

  const std::vector<UiCall>& Calls() const { return m_calls; }
  std::vector<UiCall> CallsOf(UiCall::Kind kind) const;
  // True when every queued answer was used.
  bool AllAnswersUsed() const {
    return m_answers.empty() && m_files.empty() && m_dialogs.empty() && m_menuChoices.empty() &&
           m_printSetups.empty();
  }
  // The number of times the wait cursor went on.
  int WaitCursorShows() const { return m_nShows; }

  int MessageBox(const CString& text, const CString& caption, unsigned type) override;
  std::optional<CString> PromptFile(const FilePrompt& prompt) override;
  int RunModal(CDialog& dialog) override;
  bool PrintSetup(CWnd* pOwner) override;
  unsigned TrackPopupMenu(const CMenu& menu, CPoint screenPoint, CWnd* pOwner) override;
  void WinHelp(const CString& helpFile, unsigned command, unsigned long data) override;
  CSize ScreenSize() override { return m_screen; }

 protected:
  void ShowWaitCursor(bool bShow) override { m_nShows += bShow ? 1 : 0; }

 private:
  std::deque<int> m_answers;
  std::deque<std::optional<CString>> m_files;
  std::deque<DialogScript> m_dialogs;
  std::deque<unsigned> m_menuChoices;
  std::deque<bool> m_printSetups;
  std::vector<UiCall> m_calls;
  CSize m_screen{1024, 768};
  int m_nShows = 0;
};

}  // namespace classlib

#endif
