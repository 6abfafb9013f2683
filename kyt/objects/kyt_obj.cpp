// The Vistrel object base; see kyt_obj.h.
#include "kyt_obj.h"

#include "classlib/archive.h"
#include "kyt_obj_strings.h"

// Gives the whole object tree its default behaviour: no picture, no menu items, no children, and 0
// as the answer to delete, cut, copy and paste. Derived classes override what they support, and
// callers work through the virtual methods. The name is the one field archived at this level.
CL_IMPLEMENT_SERIAL(CKytObj, CObject, kKytObjSchema)

void CKytObj::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strName;
  } else {
    ar >> m_strName;
  }
}

void CKytObj::BuildContextMenu(CMenu* pMenu) {
  // Without a window layer the menu is left as it came.
  if (CKytWindowLayer* layer = KytWindowLayer()) layer->FillMenu(pMenu, GetContextMenu());
}

KytMenu CKytObj::GetContextMenu() { return {}; }
void CKytObj::ShowProperties() {}
void CKytObj::OpenObject() {}
int CKytObj::GetImage() const { return -1; }
CString CKytObj::GetTypeName() const { return CString(); }
void CKytObj::GetAcceptedFormats(CWordArray&) const {}
int CKytObj::CanDelete() const { return 0; }
int CKytObj::CanCut() const { return 0; }
int CKytObj::CanCopy() const { return 0; }
int CKytObj::AcceptObjects(CObList&) { return 0; }
int CKytObj::DeleteSelf() { return 0; }

// Stops at the first element that is null, of a foreign class or unwilling to be deleted. Earlier
// deletions are not undone: if the second of three refuses, the first is already done, the third
// is not asked, and the result is 0. An empty list gives 1.
int CKytObj::DeleteObjects(CObList& objects) {
  for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
    CObject* object = objects.GetNext(pos);
    if (object == nullptr || !object->IsKindOf(CL_RUNTIME_CLASS(CKytObj))) return 0;
    if (static_cast<CKytObj*>(object)->DeleteSelf() == 0) return 0;
  }
  return 1;
}

int CKytObj::RemoveObjects(CObList&) { return 0; }
int CKytObj::IsLeaf() const { return 0; }
CKytObj* CKytObj::NewObject(int) { return nullptr; }
void CKytObj::GetChildren(CObList&) {}

void CKytObj::GetColumnHeadings(CStringList& headings) const {
  headings.AddTail(KytLoadString(kIdsHeadingName));
  headings.AddTail(KytLoadString(kIdsHeadingType));
}
