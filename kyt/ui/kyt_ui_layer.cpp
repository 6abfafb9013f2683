// The program's window layer; see kyt_ui_layer.h.
#include "kyt_ui_layer.h"

#include "classlib/app.h"
#include "classlib/dialog.h"
#include "classlib/frame.h"
#include "classlib/menu.h"
#include "kyt_command_windows.h"
#include "kyt_creation_dlgs.h"
#include "kyt_delete_object_dlg.h"
#include "kyt_frm_g.h"
#include "kyt_obj_strings.h"
#include "kyt_psht.h"
#include "kyt_table_design_dlg.h"
#include "kyt_vw_g.h"

// Ties window numbers to the code that makes the windows: a map of dialog factories and one stored
// function for the data window. The constructor fills both. MakeDialog then looks up a factory and
// returns a fresh dialog that the caller owns, while HasWindow tells whether a window can be made
// and remembers the answer. Registering a dialog again replaces its factory, and the remembered
// answers are dropped with it.
CKytUiLayer::CKytUiLayer() {
  RegisterDialog(CKytDeleteObjectData::kTemplate, [] { return std::make_unique<CKytDeleteObjectDlg>(); });
  RegisterDialog(CKytTableDesignData::kTemplate, [] { return std::make_unique<CKytTableDesignDlg>(); });
  RegisterDialog(CKytPshtData::kTemplate, [] { return std::make_unique<CKytPshtDlg>(); });
  KytRegisterCreationDialogs(*this);
  // A new data-browsing window in the main frame; nothing when its fill failed.
  SetDataWindow([](const CKytObjC& object) {
    CWinApp* app = GetApp();
    auto* parent = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    if (!parent) return;
    auto* frame = new CKytFrmG;
    // A created frame is left to delete itself, so its pointer is kept nowhere here; after a
    // failed Create it is deleted by hand.
    frame->m_bAutoDelete = true;
    if (!frame->Create(object, kKytDataWindowStyle, CRect{}, parent)) delete frame;
  });
}

void CKytUiLayer::FillMenu(CMenu* pMenu, const KytMenu& items) {
  for (const KytMenuItem& item : items) {
    if (item.IsPopup()) {
      CMenu popup;
      // Filled before it is attached, and by recursion, so submenus may nest to any depth.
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
  if (m_openDataWindow) m_openDataWindow(object);
}

unsigned CKytUiLayer::TableClipboardFormat() { return KytTypeFormat(KytLoadString(kIdsTypeTable)); }

unsigned CKytUiLayer::TypeClipboardFormat(const CString& typeName) { return KytTypeFormat(typeName); }

std::unique_ptr<CDialog> CKytUiLayer::MakeDialog(unsigned nIDTemplate) {
  auto it = m_dialogs.find(KytDialogWindow(nIDTemplate));
  return it == m_dialogs.end() ? nullptr : it->second();
}

void CKytUiLayer::RegisterDialog(unsigned nIDTemplate, DialogFactory factory) {
  m_dialogs[KytDialogWindow(nIDTemplate)] = std::move(factory);
  // A new factory can turn a remembered "no" into a "yes".
  m_made.clear();
}

void CKytUiLayer::SetDataWindow(DataWindowOpener opener) { m_openDataWindow = std::move(opener); }

bool CKytUiLayer::HasWindow(unsigned nWindow) {
  if (nWindow == kKytDataWindow) return bool(m_openDataWindow);
  if (nWindow == kKytSnapshotWindow) return false;
  // A dialog exists when MakeDialog makes one, however it is made; asked once per template.
  const unsigned nIDTemplate =
      nWindow == kKytPropertySheetWindow ? CKytPshtData::kTemplate : nWindow;
  auto it = m_made.find(nWindow);
  // The dialog made for this test is a temporary, destroyed at once; only the yes or no is stored.
  if (it == m_made.end()) it = m_made.emplace(nWindow, MakeDialog(nIDTemplate) != nullptr).first;
  return it->second;
}
