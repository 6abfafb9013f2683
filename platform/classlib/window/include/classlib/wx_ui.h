// The UI seam on real windows (wxWidgets): message boxes, file dialogs, modal dialogs built
// from their layouts with the layout's control ids as window ids, the toolkit's page setup
// dialog for the printer setup, help through winsys's help
// viewer, the busy cursor and the display's size.
// REQUIRES for every call: the wx application runs (CWinApp, classlib/app.h, or a test's).
#ifndef CLASSLIB_WX_UI_H
#define CLASSLIB_WX_UI_H

#include <memory>

#include "classlib/ui_seam.h"

class wxPageSetupDialogData;
class wxString;

namespace classlib {

class WxUi : public UiSeam {
 public:
  WxUi();
  ~WxUi() override;

  int MessageBox(const CString& text, const CString& caption, unsigned type) override;
  std::optional<CString> PromptFile(const FilePrompt& prompt) override;
  int RunModal(CDialog& dialog) override;
  bool PrintSetup(CWnd* pOwner) override;
  unsigned TrackPopupMenu(const CMenu& menu, CPoint screenPoint, CWnd* pOwner) override;
  // A help book that cannot be found is reported in a message box.
  void WinHelp(const CString& helpFile, unsigned command, unsigned long data) override;
  CSize ScreenSize() override;

 protected:
  void ShowWaitCursor(bool bShow) override;

 private:
  std::unique_ptr<wxPageSetupDialogData> m_pPrintSettings;  // what the last setup chose
};

// Texts between the class library (bytes, UTF-8 where not ASCII) and wx.
wxString ToWx(const CString& text);
CString FromWx(const wxString& text);

}  // namespace classlib

#endif
