// The program's window layer as the object model sees it (kyt_window_layer.h): object menus
// become class-library menus, the table format is the "Table" clipboard format, and the
// dialogs and the data-browsing window are the ones the window modules have registered. The
// application installs it at start-up. Commands whose window is not registered stay disabled
// (kyt_command_windows.h).
#ifndef KYT_UI_LAYER_H
#define KYT_UI_LAYER_H

#include <functional>
#include <map>

#include "kyt_window_layer.h"

class CKytUiLayer : public CKytWindowLayer {
 public:
  using DialogFactory = std::function<std::unique_ptr<CDialog>()>;
  using DataWindowOpener = std::function<void(const CKytObjC&)>;

  // With the full dialogs built so far (Delete Object, the table designer,
  // kyt_creation_dlgs.h) and the data-browsing window.
  CKytUiLayer();
  void FillMenu(CMenu* pMenu, const KytMenu& items) override;
  // The data-browsing window given to SetDataWindow; nothing when none is (Open of what it
  // shows is disabled then).
  void OpenDataWindow(const CKytObjC& object) override;
  unsigned TableClipboardFormat() override;
  unsigned TypeClipboardFormat(const CString& typeName) override;
  // The registered dialog of the template; null (the object model runs its data class) when
  // none is.
  std::unique_ptr<CDialog> MakeDialog(unsigned nIDTemplate) override;

  // A window module makes template nIDTemplate's dialogs from now on (the property sheet is
  // CKytPshtData::kTemplate); `factory` returns an object of the template's data class.
  void RegisterDialog(unsigned nIDTemplate, DialogFactory factory);
  void SetDataWindow(DataWindowOpener opener);
  // Whether window nWindow (a template id or a kKyt...Window of kyt_command_windows.h) exists:
  // for a dialog, whether MakeDialog makes one.
  bool HasWindow(unsigned nWindow);

 private:
  std::map<unsigned, DialogFactory> m_dialogs;  // by window (KytDialogWindow of the template)
  std::map<unsigned, bool> m_made;              // HasWindow's answers for dialogs, by window
  DataWindowOpener m_openDataWindow;
};

#endif
