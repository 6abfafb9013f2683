// The program's window layer; see kyt_ui_layer.h.
#include "kyt_ui_layer.h"

#include "classlib/dialog.h"
#include "classlib/menu.h"
#include "kyt_obj_strings.h"
#include "kyt_vw_g.h"

void CKytUiLayer::FillMenu(CMenu* pMenu, const KytMenu& items) {
  for (const KytMenuItem& item : items) {
    if (item.IsPopup()) {
      CMenu popup;
      FillMenu(&popup, item.popup);
      pMenu->Popup(item.text, popup);
    } else if (item.IsSeparator()) {
      pMenu->Separator();
    } else {
      pMenu->Item(item.nID, item.text);
    }
  }
}

void CKytUiLayer::OpenDataWindow(const CKytObjC&) {}

unsigned CKytUiLayer::TableClipboardFormat() { return KytTypeFormat(KytLoadString(kIdsTypeTable)); }

std::unique_ptr<CDialog> CKytUiLayer::MakeDialog(unsigned) { return nullptr; }
