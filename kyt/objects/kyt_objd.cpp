// Bound objects and the folders under a connection; see kyt_objd.h.
#include "kyt_objd.h"

#include "classlib/archive.h"
#include "kyt_obj_strings.h"

CL_IMPLEMENT_SERIAL(CKytObjD, CKytObj, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytObjDF, CKytObjD, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFOwner, CKytObjDF, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytObjDFC, CKytObjDF, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytObjDFS, CKytObjDF, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFTable, CKytObjDFC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFView, CKytObjDFC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFIndex, CKytObjDFC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFDBLink, CKytObjDFC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFSynonym, CKytObjDFC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFSnapshot, CKytObjDFC, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFUser, CKytObjDFS, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFRole, CKytObjDFS, kKytObjSchema)

CKytObjD::~CKytObjD() {
  if (m_bOwnsConnection) delete m_pConnection;
}

void CKytObjD::SetConnection(CKytOSess* pConnection, bool bOwn) {
  if (m_bOwnsConnection && m_pConnection != pConnection) delete m_pConnection;
  m_pConnection = pConnection;
  m_bOwnsConnection = bOwn && pConnection != nullptr;
}

CKytOSess* CKytObjD::ReleaseConnection() {
  CKytOSess* pConnection = m_pConnection;
  m_pConnection = nullptr;
  m_bOwnsConnection = false;
  return pConnection;
}

void CKytObjD::Serialize(CArchive& ar) {
  CKytObj::Serialize(ar);
  if (ar.IsStoring()) {
    if (m_pConnection == nullptr) {
      ar.WriteObject(nullptr);
      return;
    }
    // A fresh plain record each time, which the archive keeps while it is written.
    ar.WriteAndKeepObject(std::make_unique<CKytOSess>(*m_pConnection));
  } else {
    bool bReference = false;
    auto* pRecord =
        static_cast<CKytOSess*>(ar.ReadObject(CL_RUNTIME_CLASS(CKytOSess), &bReference));
    // A record another object already took stays with it; this object takes a copy.
    if (pRecord != nullptr && bReference) pRecord = new CKytOSess(*pRecord);
    SetConnection(pRecord, true);
  }
}

int CKytOFOwner::GetImage() const { return KIND_OWNER; }
CString CKytOFOwner::GetTypeName() const { return KytLoadString(kIdsTypeOwnerFolder); }

void CKytObjDFC::GetColumnHeadings(CStringList& headings) const {
  headings.AddTail(KytLoadString(kIdsHeadingName));
  headings.AddTail(KytLoadString(kIdsHeadingOwner));
}

void CKytObjDFS::GetColumnHeadings(CStringList& headings) const {
  headings.AddTail(KytLoadString(kIdsHeadingName));
}

int CKytOFTable::GetImage() const { return KIND_FOLDER; }
CString CKytOFTable::GetTypeName() const { return KytLoadString(kIdsTypeTableFolder); }

int CKytOFView::GetImage() const { return KIND_FOLDER; }
CString CKytOFView::GetTypeName() const { return KytLoadString(kIdsTypeViewFolder); }

int CKytOFIndex::GetImage() const { return KIND_FOLDER; }
CString CKytOFIndex::GetTypeName() const { return KytLoadString(kIdsTypeIndexFolder); }

int CKytOFDBLink::GetImage() const { return KIND_FOLDER; }
CString CKytOFDBLink::GetTypeName() const { return KytLoadString(kIdsTypeDbLinkFolder); }

int CKytOFSynonym::GetImage() const { return KIND_FOLDER; }
CString CKytOFSynonym::GetTypeName() const { return KytLoadString(kIdsTypeSynonymFolder); }

int CKytOFSnapshot::GetImage() const { return KIND_FOLDER; }
CString CKytOFSnapshot::GetTypeName() const { return KytLoadString(kIdsTypeSnapshotFolder); }

int CKytOFUser::GetImage() const { return KIND_FOLDER; }
CString CKytOFUser::GetTypeName() const { return KytLoadString(kIdsTypeUserFolder); }

int CKytOFRole::GetImage() const { return KIND_FOLDER; }
CString CKytOFRole::GetTypeName() const { return KytLoadString(kIdsTypeRoleFolder); }
