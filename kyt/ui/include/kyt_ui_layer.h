// The program's window layer as the object model sees it (kyt_window_layer.h): object menus
// become class-library menus and the table format is the "Table" clipboard format. The
// application installs it at start-up.
#ifndef KYT_UI_LAYER_H
#define KYT_UI_LAYER_H

#include "kyt_window_layer.h"

class CKytUiLayer : public CKytWindowLayer {
 public:
  void FillMenu(CMenu* pMenu, const KytMenu& items) override;
  // A new data-browsing window in the main frame; nothing when its fill failed.
  void OpenDataWindow(const CKytObjC& object) override;
  unsigned TableClipboardFormat() override;
  unsigned TypeClipboardFormat(const CString& typeName) override;
  // The full dialogs built so far (Delete Object, the property sheet); for the others the
  // object model runs its data classes.
  std::unique_ptr<CDialog> MakeDialog(unsigned nIDTemplate) override;
};

#endif
