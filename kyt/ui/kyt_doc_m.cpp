// The Vistrel document; see kyt_doc_m.h.
#include "kyt_doc_m.h"

#include "classlib/app.h"
#include "classlib/docview.h"
#include "kyt_main_frame.h"
#include "kyt_obj.h"
#include "kyt_obj_strings.h"

// Passes objects on to its views without keeping a list of them; m_nMode tells the views whether
// the object is arriving or leaving. Saving is disabled and nothing is serialized.
CL_IMPLEMENT_DYNCREATE(CKytDocM, CDocument)

CKytDocM::CKytDocM() {
  MapUpdate(ID_FILE_SAVE, [](CCmdUI& ui) { ui.Enable(false); });
}

void CKytDocM::AddObject(CKytObj* pObject) {
  m_nMode = kAdding;
  UpdateAllViews(nullptr, 0, pObject);
  m_nMode = kIdle;
}

void CKytDocM::RemoveObject(CKytObj* pObject) {
  // Stops a view's own call back into here from deleting the object twice.
  if (m_nMode == kRemoving) return;
  m_nMode = kRemoving;
  UpdateAllViews(nullptr, 0, pObject);
  m_nMode = kIdle;
  // Last, because the views still use the pointer while updating.
  delete pObject;
}

bool CKytDocM::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  SetTitle(KytLoadString(kIdsVistrelTitle));
  return true;
}

void CKytDocM::OnCloseDocument() {
  CWinApp* app = GetApp();
  if (auto* frame = dynamic_cast<CMainFrame*>(app ? app->m_pMainWnd : nullptr))
    frame->VistrelClosed(this);
  CDocument::OnCloseDocument();
}

void CKytDocM::Serialize(CArchive&) {}
