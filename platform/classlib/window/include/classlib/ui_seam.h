// The UI seam: every message box, file prompt, modal dialog run, printer setup, help call,
// wait cursor and screen-size question of the program goes through one object, so that the object model and
// the dialog logic run the same against the real windows (WxUi, classlib/wx_ui.h) and against
// answers a test scripts beforehand (ScriptedUi, classlib/scripted_ui.h).
//
// The program installs its seam once at start-up; tests install theirs with ScopedUi.
#ifndef CLASSLIB_UI_SEAM_H
#define CLASSLIB_UI_SEAM_H

#include <optional>

#include "classlib/cstring.h"
#include "classlib/geometry.h"

class CDialog;
class CMenu;
class CWnd;

// Message box styles: one button set, one icon and one default button, or-ed together. The
// values are those callers have always passed.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON1 = 0x0;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFMASK = 0xF00;

// Button ids: what a message box returns, and the ids of the OK and Cancel buttons of every
// dialog.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace classlib {

// The buttons of a message box style in order, and the one pressed by Enter.
struct MessageBoxButtons {
  int ids[3] = {0, 0, 0};
  int count = 0;
  int defaultId = 0;
};
MessageBoxButtons ButtonsOf(unsigned type);

// A file name prompt: the Open dialog (the file must exist) or the Save As dialog.
struct FilePrompt {
  bool bOpen = true;
  CString title;       // empty: the toolkit's title for opening or saving
  CString filter;      // pairs "text|pattern|", e.g. "Project Files (*.zpj)|*.zpj|"
  CString defaultExt;  // with its point, added to a saved name that has no extension
  CString fileName;    // proposed name
};

class UiSeam {
 public:
  virtual ~UiSeam() = default;

  // Shows `text` with `caption`, the icon and buttons of `type` (MB_*); returns the id of the
  // button pressed (IDOK, IDCANCEL, IDYES, IDNO).
  virtual int MessageBox(const CString& text, const CString& caption, unsigned type) = 0;

  // Asks for a file name; empty optional when the user cancels. A saved name without an
  // extension gets the prompt's default extension.
  virtual std::optional<CString> PromptFile(const FilePrompt& prompt) = 0;

  // Runs `dialog` modally (CDialog::DoModal comes here); returns the code it ended with.
  virtual int RunModal(CDialog& dialog) = 0;

  // The printer setup dialog for `pOwner` (may be null): printer, paper and orientation of
  // the program's printing, kept for the rest of the run; false when the user cancels.
  virtual bool PrintSetup(CWnd* pOwner) = 0;

  // Shows a popup menu at a screen point for `pOwner` (may be null); returns the command
  // chosen, 0 when the menu was dismissed.
  virtual unsigned TrackPopupMenu(const CMenu& menu, CPoint screenPoint, CWnd* pOwner) = 0;

  // WinHelp: opens the help file's book at what `command` and `data` name (winsys/help.h).
  virtual void WinHelp(const CString& helpFile, unsigned command, unsigned long data) = 0;

  // The primary screen's size in pixels.
  virtual CSize ScreenSize() = 0;

  // The wait cursor: shown while the count is above 0. End below 0 is ignored.
  void BeginWaitCursor();
  void EndWaitCursor();
  int WaitCursorCount() const { return m_nWaitCount; }

 protected:
  // Called when the wait cursor goes on (count 0 to 1) or off (1 to 0).
  virtual void ShowWaitCursor(bool bShow) = 0;

 private:
  int m_nWaitCount = 0;
};

// The installed seam. REQUIRES: one is installed (else std::logic_error).
UiSeam& Ui();
// Installs `seam` (not owned; null uninstalls) and returns the one before.
UiSeam* SetUi(UiSeam* seam);

// Installs a seam for the lifetime of this object, then puts back the one before.
class ScopedUi {
 public:
  explicit ScopedUi(UiSeam& seam) : m_pBefore(SetUi(&seam)) {}
  ~ScopedUi() { SetUi(m_pBefore); }
  ScopedUi(const ScopedUi&) = delete;
  ScopedUi& operator=(const ScopedUi&) = delete;

 private:
  UiSeam* m_pBefore;
};

// The application's title, the caption of the class library's own message boxes.
void SetAppTitle(const CString& title);
const CString& AppTitle();

// A message box captioned with the application's title.
int AppMessageBox(const CString& text, unsigned type = MB_OK);

}  // namespace classlib

// Shows the wait cursor from construction to destruction.
class CWaitCursor {
 public:
  CWaitCursor() { classlib::Ui().BeginWaitCursor(); }
  ~CWaitCursor() { classlib::Ui().EndWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

#endif
