// Projects and project members; see kyt_oproj.h.
#include "kyt_oproj.h"

#include <memory>

#include "classlib/archive.h"
#include "classlib/file.h"
#include "classlib/ui_seam.h"
#include "kyt_app_records.h"
#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_kinds.h"
#include "kyt_obj_strings.h"
#include "kyt_window_layer.h"

// Keeps projects, each a file of member objects copied from database objects, and edits them by
// reading the whole file, merging and writing it back. A member class derives from the class it
// copies and takes over the source object's connection record. AcceptObjects and RemoveObjects
// share this path: ReadProjectFile, MergeObjects, WriteProjectFile. The merged list just borrows
// pointers, so the lists of read members and offered objects decide who deletes what. File and
// archive failures are caught in the project commands and shown as a message.
CL_IMPLEMENT_SERIAL(CKytOProj, CKytObj, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPTable, CKytOCTable, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPView, CKytOCView, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPSynonym, CKytOCSynonym, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPIndex, CKytOCIndex, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPDBLink, CKytOCDBLink, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPSnapshot, CKytOCSnapshot, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPUser, CKytOSUser, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOPRole, CKytOSRole, kKytObjSchema)

namespace {

// The cast is unchecked, so `source` must really be a Base; NewMemberFor makes sure by comparing
// classes first. The source is not const because the member's constructor takes its record away.
template <class Member, class Base>
CKytObj* MakeMember(CObject* source) {
  return new Member(*static_cast<Base*>(source));
}

// Each member class with the class it copies and the member made from an object of it (the
// member takes the object's record over).
struct MemberClass {
  const CRuntimeClass* member;
  const CRuntimeClass* base;
  CKytObj* (*make)(CObject* source);
};
// Read in two directions: NewMemberFor searches the copied classes and KytIsProjectMember the
// member classes. A new kind of member needs a row here to be accepted and to be loaded again.
const MemberClass kMemberClasses[] = {
    {CL_RUNTIME_CLASS(CKytOPTable), CL_RUNTIME_CLASS(CKytOCTable), MakeMember<CKytOPTable, CKytOCTable>},
    {CL_RUNTIME_CLASS(CKytOPView), CL_RUNTIME_CLASS(CKytOCView), MakeMember<CKytOPView, CKytOCView>},
    {CL_RUNTIME_CLASS(CKytOPSynonym), CL_RUNTIME_CLASS(CKytOCSynonym),
     MakeMember<CKytOPSynonym, CKytOCSynonym>},
    {CL_RUNTIME_CLASS(CKytOPIndex), CL_RUNTIME_CLASS(CKytOCIndex), MakeMember<CKytOPIndex, CKytOCIndex>},
    {CL_RUNTIME_CLASS(CKytOPDBLink), CL_RUNTIME_CLASS(CKytOCDBLink),
     MakeMember<CKytOPDBLink, CKytOCDBLink>},
    {CL_RUNTIME_CLASS(CKytOPSnapshot), CL_RUNTIME_CLASS(CKytOCSnapshot),
     MakeMember<CKytOPSnapshot, CKytOCSnapshot>},
    {CL_RUNTIME_CLASS(CKytOPUser), CL_RUNTIME_CLASS(CKytOSUser), MakeMember<CKytOPUser, CKytOSUser>},
    {CL_RUNTIME_CLASS(CKytOPRole), CL_RUNTIME_CLASS(CKytOSRole), MakeMember<CKytOPRole, CKytOSRole>},
};

// The fewest bytes one member takes in a file: its tag word.
constexpr unsigned kMinMemberSize = 2;

// A new member standing for `object` when it is exactly of one of the copied classes; null
// for any other object.
CKytObj* NewMemberFor(CObject* object) {
  for (const MemberClass& c : kMemberClasses) {
    // Compares for the exact class. Members derive from these classes, so a test by kind would
    // match them as well. The object must not be null.
    if (object->GetRuntimeClass() == c.base) return c.make(object);
  }
  return nullptr;
}

void DeleteAll(CObList& objects) {
  // GetNext moves `pos` on before the object it returned is deleted.
  for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) delete objects.GetNext(pos);
  objects.RemoveAll();
}

// A project command ends at a file or archive failure with the failure's report.
void ReportFailure(const CException& e) {
  classlib::AppMessageBox(e.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool KytIsProjectMember(const CObject* pObject) {
  if (pObject == nullptr) return false;
  for (const MemberClass& c : kMemberClasses) {
    if (pObject->GetRuntimeClass() == c.member) return true;
  }
  return false;
}

bool KytSameMember(const CKytObj& a, const CKytObj& b) {
  // Class and name must be equal, case included, before the owner is looked at.
  if (a.GetRuntimeClass() != b.GetRuntimeClass() || a.m_strName != b.m_strName) return false;
  // Schema objects need the same owner too, so ANN.EMP and BOB.EMP are different members. The cast
  // of `b` holds because the classes are already known to be equal. Users and roles have no owner,
  // so the name settles it.
  if (auto* schemaA = dynamic_cast<const CKytObjC*>(&a)) {
    return schemaA->m_strOwner == static_cast<const CKytObjC&>(b).m_strOwner;
  }
  return dynamic_cast<const CKytObjS*>(&a) != nullptr;
}

void KytReadProject(CArchive& ar, CObList& members) {
  CString version;
  // The version text stands before the count and has to be read to reach it.
  ar >> version;
  uint32_t count = ar.ReadCount(kMinMemberSize);
  // Members collect here first, so a failure halfway deletes them and leaves the caller's list
  // unchanged.
  CObList read;
  try {
    for (uint32_t i = 0; i < count; ++i) {
      bool bReference = false;
      CObject* object = ar.ReadObject(CL_RUNTIME_CLASS(CKytObjD), &bReference);
      // A null or a second mention of a member would leave the list an object it cannot own.
      if (object == nullptr || bReference)
        throw CArchiveException(CArchiveException::badIndex, ar.GetFile()->GetFilePath());
      // ReadObject was asked for the broad base class, so other bound objects, such as a folder,
      // can arrive here. The object is not in the list yet and the handler below would miss it,
      // which is why it is deleted before the throw.
      if (!KytIsProjectMember(object)) {
        delete object;
        throw CArchiveException(CArchiveException::badClass, ar.GetFile()->GetFilePath());
      }
      read.AddTail(object);
    }
  } catch (...) {
    DeleteAll(read);
    throw;
  }
  // Copies the pointers; from here on the caller owns the members.
  members.AddTail(&read);
}

void KytWriteProject(CArchive& ar, const char* version, const CObList& members) {
  // Writes the version, then the list's own count and objects, the layout KytReadProject expects.
  // The cast is needed because Serialize serves loading too and is not const.
  ar << CString(version);
  const_cast<CObList&>(members).Serialize(ar);
}

void CKytOProj::Serialize(CArchive& ar) {
  CKytObj::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_strPath << m_strDescription;
  } else {
    ar >> m_strPath >> m_strDescription;
  }
}

KytMenu CKytOProj::GetContextMenu() {
  return {
      KytMenuItem::Command(kIdExplore, "&Explore"),
      KytMenuItem::Separator(),
      KytMenuItem::Popup(KytLoadString(kIdsMenuNew),
                         {KytMenuItem::Command(kIdNewTable, "&Table"),
                          KytMenuItem::Command(kIdNewViewObject, "&View"),
                          KytMenuItem::Command(kIdNewIndexObject, "&Index"),
                          KytMenuItem::Command(kIdNewSynonymObject, "Synony&m"),
                          KytMenuItem::Command(kIdNewDbLinkObject, "Database &Link"),
                          KytMenuItem::Command(kIdNewSnapshotObject, "&Snapshot"),
                          KytMenuItem::Command(kIdNewUserObject, "&User"),
                          KytMenuItem::Command(kIdNewRoleObject, "&Role")}),
      KytMenuItem::Separator(),
      KytMenuItem::Command(kIdOpen, "&Open"),
      KytMenuItem::Command(kIdEditDelete, "&Delete"),
      KytMenuItem::Separator(),
      KytMenuItem::Command(kIdExport, "&Export..."),
      KytMenuItem::Separator(),
      KytMenuItem::Command(kIdProperties, "Prope&rties..."),
  };
}

void CKytOProj::ShowProperties() {
  std::unique_ptr<CKytPshtData> sheet = KytNewDialog<CKytPshtData>();
  sheet->m_strCaption = m_strName;
  sheet->m_pObject = this;
  sheet->m_pages.push_back(KytPage::kProject);
  sheet->m_project.m_strDescription = m_strDescription;
  if (sheet->DoModal() != IDOK) return;
  // The sheet edits a copy of the description, so Cancel leaves the project unchanged.
  m_strDescription = sheet->m_project.m_strDescription;
  if (CKytAppRecords* records = KytAppRecords()) records->UpdateProject(*this);
}

void CKytOProj::OpenObject() {
  if (CKytAppRecords* records = KytAppRecords()) records->OpenProjectFile(m_strPath);
}

int CKytOProj::GetImage() const { return KIND_PROJECT; }
CString CKytOProj::GetTypeName() const { return KytLoadString(kIdsTypeProject); }

void CKytOProj::GetAcceptedFormats(CWordArray& formats) const {
  CKytWindowLayer* layer = KytWindowLayer();
  if (layer == nullptr) return;
  for (unsigned type : {kIdsTypeTable, kIdsTypeView, kIdsTypeIndex, kIdsTypeDbLink, kIdsTypeSynonym,
                        kIdsTypeSnapshot, kIdsTypeUser, kIdsTypeRole}) {
    // A format of zero means there is none and is skipped. Clipboard format numbers fit in 16
    // bits, so the cast loses nothing.
    if (unsigned format = layer->TypeClipboardFormat(KytLoadString(type)))
      formats.Add(static_cast<uint16_t>(format));
  }
}

int CKytOProj::CanDelete() const { return 1; }

int CKytOProj::DeleteSelf() {
  // A copy of the path: the record removed may be this one.
  const CString path = m_strPath;
  // Nothing after this call may touch the object's fields, since it may be gone.
  if (CKytAppRecords* records = KytAppRecords()) records->RemoveProject(path);
  return 1;
}

// Takes the offered objects over. On success the list holds the members that were added, and on
// failure it is empty with its objects deleted, so the caller must not use earlier pointers to
// them.
int CKytOProj::AcceptObjects(CObList& objects) {
  for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves `pos` on, so the current place is kept for SetAt or RemoveAt, which leave
    // `pos` valid.
    POSITION at = pos;
    CObject* object = objects.GetNext(pos);
    if (KytIsProjectMember(object)) continue;
    // The new member takes the connection record before the old object is deleted; in the other
    // order the record could be lost with it.
    CKytObj* member = NewMemberFor(object);
    delete object;
    if (member) {
      objects.SetAt(at, member);
    } else {
      // An object of a class that projects do not hold is deleted and its entry dropped.
      objects.RemoveAt(at);
    }
  }
  CObList members, result;
  try {
    // If reading fails, the write is never reached and the file keeps its contents.
    ReadProjectFile(members);
    MergeObjects(result, members, objects, kMergeAdd);
    WriteProjectFile(result);
  } catch (const CException& e) {
    DeleteAll(members);
    // Duplicates that the merge deleted have already left this list, so nothing is deleted twice.
    DeleteAll(objects);
    ReportFailure(e);
    return 0;
  }
  // The read members were needed until the file was written. `result` still points at them, but is
  // not used again.
  DeleteAll(members);
  return 1;
}

int CKytOProj::DeleteObjects(CObList& objects) {
  std::unique_ptr<CKytDeleteObjectData> dialog = KytNewDialog<CKytDeleteObjectData>();
  dialog->m_nDeleteFrom = 0;
  if (dialog->DoModal() != IDOK) return 0;
  // Choice 1 deletes the objects themselves first, and a result of 0 from that leaves the project
  // as it was. Choice 0 goes straight to removing them from the project.
  if (dialog->m_nDeleteFrom == 1 && CKytObj::DeleteObjects(objects) == 0) return 0;
  return RemoveObjects(objects);
}

int CKytOProj::RemoveObjects(CObList& objects) {
  CObList members, result;
  try {
    ReadProjectFile(members);
    // The matching members leave `result` but stay in `members`, so they are freed below with the
    // rest. The objects passed in stay with the caller.
    MergeObjects(result, members, objects, kMergeRemove);
    WriteProjectFile(result);
  } catch (const CException& e) {
    DeleteAll(members);
    ReportFailure(e);
    return 0;
  }
  DeleteAll(members);
  return 1;
}

CKytObj* CKytOProj::NewObject(int kind) {
  CKytAppRecords* records = KytAppRecords();
  if (records == nullptr || records->LocalConnection() == nullptr) return nullptr;
  // A copy carries the log-on data but no session, so the new member gets a connection of its own.
  auto record = std::make_unique<CKytOSessL>(*records->LocalConnection());
  const KytKind* row = KytKindOf(kind);
  if (row == nullptr) return nullptr;
  // The kind's folder, borrowing the temporary record, runs the creation.
  std::unique_ptr<CKytObjDF> folder(static_cast<CKytObjDF*>(row->pFolder->CreateObject()));
  CKytOSess* pRecord = record.get();
  folder->SetConnection(pRecord);
  CKytObj* created = folder->NewObject(-1);
  // The folder goes while the record is still held here; it just borrowed the record and does not
  // delete it.
  folder.reset();
  if (created == nullptr) return nullptr;
  // The member that replaces the new object takes the temporary record over.
  auto* bound = dynamic_cast<CKytObjD*>(created);
  // Ownership is given up just when the new object really uses this record. Otherwise the record
  // is deleted on return.
  if (bound && bound->GetConnection() == pRecord) record.release();
  CObList offered;
  offered.AddTail(created);
  // AcceptObjects succeeds with an empty list when the project already has such a member, so both
  // results are tested.
  if (!AcceptObjects(offered) || offered.IsEmpty()) return nullptr;
  return static_cast<CKytObj*>(offered.GetHead());
}

void CKytOProj::GetChildren(CObList& children) {
  try {
    // On failure nothing has been added, because KytReadProject fills the list after all members
    // are read.
    ReadProjectFile(children);
  } catch (const CException& e) {
    ReportFailure(e);
  }
}

void CKytOProj::GetColumnHeadings(CStringList& headings) const {
  headings.AddTail(KytLoadString(kIdsHeadingName));
  headings.AddTail(KytLoadString(kIdsHeadingType));
  headings.AddTail(KytLoadString(kIdsHeadingOwner));
}

void CKytOProj::ReadProjectFile(CObList& members) {
  CFile file(m_strPath, CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  KytReadProject(ar, members);
}

void CKytOProj::WriteProjectFile(const CObList& members) {
  CFile file(m_strPath, CFile::modeWrite | CFile::modeReplace);
  CArchive ar(&file, CArchive::store);
  KytWriteProject(ar, kKytProjectVersion, members);
  // The archive closes first, as it still has buffered data to put into the open file. Closing
  // explicitly lets a failure reach the caller's handler.
  ar.Close();
  file.Close();
}

// With members T1 and T2 and offered T2 and T3, adding gives T1, T2, T3 and leaves T3 offered;
// removing gives T1 and leaves the offered list alone.
void CKytOProj::MergeObjects(CObList& result, const CObList& members, CObList& offered, int mode) {
  result.RemoveAll();
  result.AddTail(&const_cast<CObList&>(members));
  // Searches the merged list, not the old members, so when adding, a second copy within the
  // offered objects is found as well.
  auto firstMatch = [&result](const CKytObj& object) -> POSITION {
    for (POSITION pos = result.GetHeadPosition(); pos != nullptr;) {
      POSITION at = pos;
      if (KytSameMember(*static_cast<CKytObj*>(result.GetNext(pos)), object)) return at;
    }
    return nullptr;
  };
  for (POSITION pos = offered.GetHeadPosition(); pos != nullptr;) {
    POSITION at = pos;
    auto* object = static_cast<CKytObj*>(offered.GetNext(pos));
    POSITION match = firstMatch(*object);
    if (mode == kMergeAdd) {
      // The member already there wins, and the offered duplicate is deleted. What is left in
      // `offered` is what was added.
      if (match) {
        delete object;
        offered.RemoveAt(at);
      } else {
        result.AddTail(object);
      }
    } else if (match) {
      // Drops the entry without deleting the member, which the caller's member list still owns.
      result.RemoveAt(match);
    }
  }
}

CKytOPTable::CKytOPTable(CKytOCTable& source) : CKytOCTable(source) {
  // The source gives its record up, so deleting the source later cannot free it. The member always
  // becomes the owner, even if the source had just borrowed the record; NewObject depends on this.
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
  // Users and roles take the record over the same way as the schema members.
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPUser::CanCut() const { return 1; }

CKytOPRole::CKytOPRole(CKytOSRole& source) : CKytOSRole(source) {
  SetConnection(source.ReleaseConnection(), true);
}
int CKytOPRole::CanCut() const { return 1; }
