// The program's window layer; see kyt_ui_layer.h.
#include "kyt_ui_layer.h"

#include "classlib/app.h"
#include "classlib/dialog.h"
#include "classlib/frame.h"
#include "classlib/menu.h"
#include "kyt_delete_object_dlg.h"
#include "kyt_frm_g.h"
#include "kyt_obj_strings.h"
#include "kyt_psht.h"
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

void CKytUiLayer::OpenDataWindow(const CKytObjC& object) {
  CWinApp* app = GetApp();
  auto* parent = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
  if (!parent) return;
  auto* frame = new CKytFrmG;
  frame->m_bAutoDelete = true;
  if (!frame->Create(object, kKytDataWindowStyle, CRect{}, parent)) delete frame;
}

unsigned CKytUiLayer::TableClipboardFormat() { return KytTypeFormat(KytLoadString(kIdsTypeTable)); }

unsigned CKytUiLayer::TypeClipboardFormat(const CString& typeName) { return KytTypeFormat(typeName); }

std::unique_ptr<CDialog> CKytUiLayer::MakeDialog(unsigned nIDTemplate) {
  if (nIDTemplate == CKytDeleteObjectData::kTemplate) return std::make_unique<CKytDeleteObjectDlg>();
  if (nIDTemplate == CKytPshtData::kTemplate) return std::make_unique<CKytPshtDlg>();
  return nullptr;
}
