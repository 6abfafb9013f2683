// Projects and project members; see kyt_oproj.h.
#include "kyt_oproj.h"

#include "classlib/archive.h"
#include "kyt_obj_strings.h"

CL_IMPLEMENT_SERIAL(CKytOProj, CKytObj, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPTable, CKytOCTable, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPView, CKytOCView, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPSynonym, CKytOCSynonym, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPIndex, CKytOCIndex, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPDBLink, CKytOCDBLink, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPSnapshot, CKytOCSnapshot, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPUser, CKytOSUser, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPRole, CKytOSRole, kKytObjSchema)

void CKytOProj::Serialize(CArchive& ar) {
  CKytObj::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_strPath << m_strDescription;
  } else {
    ar >> m_strPath >> m_strDescription;
  }
}

int CKytOProj::GetImage() const { return KIND_PROJECT; }
CString CKytOProj::GetTypeName() const { return KytLoadString(kIdsTypeProject); }
int CKytOProj::CanDelete() const { return 1; }

void CKytOProj::GetColumnHeadings(CStringList& headings) const {
  headings.AddTail(KytLoadString(kIdsHeadingName));
  headings.AddTail(KytLoadString(kIdsHeadingType));
  headings.AddTail(KytLoadString(kIdsHeadingOwner));
}

CKytOPTable::CKytOPTable(CKytOCTable& source) : CKytOCTable(source) {
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPTable::CanCut() const { return 1; }

CKytOPView::CKytOPView(CKytOCView& source) : CKytOCView(source) {
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPView::CanCut() const { return 1; }

CKytOPSynonym::CKytOPSynonym(CKytOCSynonym& source) : CKytOCSynonym(source) {
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPSynonym::CanCut() const { return 1; }

CKytOPIndex::CKytOPIndex(CKytOCIndex& source) : CKytOCIndex(source) {
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPIndex::CanCut() const { return 1; }

CKytOPDBLink::CKytOPDBLink(CKytOCDBLink& source) : CKytOCDBLink(source) {
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPDBLink::CanCut() const { return 1; }

CKytOPSnapshot::CKytOPSnapshot(CKytOCSnapshot& source) : CKytOCSnapshot(source) {
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPSnapshot::CanCut() const { return 1; }

CKytOPUser::CKytOPUser(CKytOSUser& source) : CKytOSUser(source) {
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPUser::CanCut() const { return 1; }

CKytOPRole::CKytOPRole(CKytOSRole& source) : CKytOSRole(source) {
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPRole::CanCut() const { return 1; }
