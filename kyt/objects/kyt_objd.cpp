// Bound objects and the folders under a connection; see kyt_objd.h.
#include "kyt_objd.h"

#include "classlib/archive.h"
#include "kyt_kinds.h"
#include "kyt_obj_strings.h"

// Binds an object to a connection record, owned or borrowed, and derives type names and column
// headings for objects and folders. SetConnection and ReleaseConnection keep the pointer and the
// ownership flag in step, and the destructor relies on that flag. In an archive each object
// carries its own record, so a loaded object depends on no other for its connection.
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
  // A borrowed record is left to whoever owns it.
  if (m_bOwnsConnection) delete m_pConnection;
}

void CKytObjD::SetConnection(CKytOSess* pConnection, bool bOwn) {
  // Setting the same pointer again must not delete it; such a call changes nothing but the
  // ownership.
  if (m_bOwnsConnection && m_pConnection != pConnection) delete m_pConnection;
  m_pConnection = pConnection;
  m_bOwnsConnection = bOwn && pConnection != nullptr;
}

// Clears pointer and flag together, so this object's destructor no longer frees the record. The
// caller must see to its deletion if it was owned.
CKytOSess* CKytObjD::ReleaseConnection() {
  CKytOSess* pConnection = m_pConnection;
  m_pConnection = nullptr;
  m_bOwnsConnection = false;
  return pConnection;
}

void CKytObjD::Serialize(CArchive& ar) {
  CKytObj::Serialize(ar);
  if (ar.IsStoring()) {
    // The null is written in the record's place, so loading still finds one object to read there.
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

CString CKytObjD::GetTypeName() const {
  // Looks the kind up by the number the derived class returns; an unknown number gives an empty
  // name.
  const KytKind* kind = KytKindOf(GetImage());
  return kind != nullptr ? KytLoadString(kind->nTypeName) : CString();
}

// Folders are looked up by the object itself, and one that the kind table does not know gets -1.
int CKytObjDF::GetImage() const { return KytKindOfFolder(this) != nullptr ? KIND_FOLDER : -1; }

CString CKytObjDF::GetTypeName() const {
  const KytKind* kind = KytKindOfFolder(this);
  return kind != nullptr ? KytLoadString(kind->nFolderTypeName) : CString();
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
