// The project window's view; see kyt_lvw_p.h.
#include "kyt_lvw_p.h"

#include "classlib/frame.h"
#include "kyt_doc_p.h"
#include "kyt_kinds.h"
#include "kyt_resources.h"

// Lists the objects of a project document and edits them. Paste, delete, cut and new first ask
// m_project, and if it agrees the document is changed to match. OnUpdate turns an object hint into
// a row added or removed, depending on the document's mode.
CL_IMPLEMENT_DYNCREATE(CKytLVwP, CKytLVwG)

CKytLVwP::CKytLVwP() {
  MapUpdate(kIdNewObjectArrow, [](CCmdUI& ui) { ui.Enable(true); });
  MapUpdate(kIdContentsPane, [](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetText(CString());
  });
  MapUpdate(kIdEditPaste, [this](CCmdUI& ui) { ui.Enable(CanPasteInto(&m_project)); });
}

CKytDocP* CKytLVwP::GetProjectDocument() const { return dynamic_cast<CKytDocP*>(GetDocument()); }

void CKytLVwP::OnInitialUpdate() {
  CKytLVwG::OnInitialUpdate();
  CKytDocP* doc = GetProjectDocument();
  if (!doc) return;
  m_project.m_strPath = doc->GetPathName();
  // The list fills the new frame before its columns share out the width.
  if (CFrameWnd* frame = GetParentFrame(); frame && GetWindow()) {
    CSize client = frame->GetClientSize();
    if (client.cx > 0 && client.cy > 0) {
      MoveWindow({0, 0, client.cx, client.cy});
      OnSize(client.cx, client.cy);
    }
  }
  CStringList headings;
  m_project.GetColumnHeadings(headings);
  // The columns must come before the rows, since FillRow goes through the stored headings.
  SetColumns(headings);
  for (POSITION pos = doc->m_objects.GetHeadPosition(); pos;) {
    CObject* object = doc->m_objects.GetNext(pos);
    // OnUpdate appends only in this mode; in any other it would look for a row to delete.
    doc->m_nMode = CKytDocP::kAdding;
    OnUpdate(this, 0, object);
    doc->m_nMode = CKytDocP::kIdle;
  }
}

void CKytLVwP::OnUpdate(CView* pSender, long lHint, CObject* pHint) {
  auto* object = dynamic_cast<CKytObj*>(pHint);
  if (!object || !m_pList) {
    CKytLVwG::OnUpdate(pSender, lHint, pHint);
    return;
  }
  CKytDocP* doc = GetProjectDocument();
  if (doc && doc->m_nMode == CKytDocP::kAdding) {
    int item = m_pList->AppendItem(object->m_strName, object->GetImage(), object);
    if (item >= 0) FillRow(item, object);
    return;
  }
  // Any mode but kAdding counts as a removal. An object without a row is ignored.
  for (int item = 0; item < m_pList->GetItemCount(); ++item) {
    if (m_pList->GetItemObject(item) == object) {
      m_pList->DeleteItem(item);
      return;
    }
  }
}

void CKytLVwP::GetDropFormats(CPoint, CWordArray& formats) {
  formats.RemoveAll();
  m_project.GetAcceptedFormats(formats);
}

bool CKytLVwP::DropObjects(CObList& objects) { return PasteObjects(objects) != 0; }

// Takes over every object in the list: accepted ones go to the document, and refused ones, or all
// if there is no document, are deleted.
int CKytLVwP::PasteObjects(CObList& objects) {
  int accepted = m_project.AcceptObjects(objects);
  CKytDocP* doc = GetProjectDocument();
  for (POSITION pos = objects.GetHeadPosition(); pos;) {
    auto* object = static_cast<CKytObj*>(objects.GetNext(pos));
    if (accepted && doc) {
      doc->AddObject(object);
    } else {
      delete object;
    }
  }
  // Emptied so that the Paste command, which deletes what is left in the list, does not free these
  // objects a second time.
  objects.RemoveAll();
  return accepted;
}

void CKytLVwP::DeleteObjects(CObList& objects) {
  // If the project refuses, by returning 0, the document keeps its objects.
  if (objects.IsEmpty() || !m_project.DeleteObjects(objects)) return;
  if (CKytDocP* doc = GetProjectDocument()) {
    for (POSITION pos = objects.GetHeadPosition(); pos;)
      doc->RemoveObject(static_cast<CKytObj*>(objects.GetNext(pos)));
  }
}

void CKytLVwP::CutObjects(CObList& objects) {
  // Same order as DeleteObjects, but the project is asked to remove the objects, not to delete
  // them.
  if (objects.IsEmpty() || !m_project.RemoveObjects(objects)) return;
  if (CKytDocP* doc = GetProjectDocument()) {
    for (POSITION pos = objects.GetHeadPosition(); pos;)
      doc->RemoveObject(static_cast<CKytObj*>(objects.GetNext(pos)));
  }
}

void CKytLVwP::NewObject(int kind) {
  CKytObj* created = m_project.NewObject(kind);
  if (!created) return;
  if (CKytDocP* doc = GetProjectDocument()) {
    doc->AddObject(created);
  } else {
    // With no document to take it, the new object would have no owner.
    delete created;
  }
}

void CKytLVwP::UpdateNewObject(CCmdUI& ui, int) { ui.Enable(true); }

void CKytLVwP::OnDoubleClick() {
  int item = m_pList ? m_pList->GetFocusedItem() : -1;
  if (item < 0) return;
  CKytObj* object = m_pList->GetItemObject(item);
  const KytKind* kind = KytKindOf(m_pList->GetItemImage(item));
  if (kind == nullptr) return;
  // Any default command other than Open shows the properties. Unlike CKytLVwM, this calls the
  // object directly and sends no command.
  if (kind->nDefaultCommand == kIdOpen) {
    object->OpenObject();
  } else {
    object->ShowProperties();
  }
}
