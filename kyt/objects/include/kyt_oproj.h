// Projects: CKytOProj stands for one project file, and the eight member classes are the
// project copies of schema and security objects. A member always owns its connection record
// (a plain CKytOSess when read from the project file), so it logs on by itself.
//
// In an archive a project holds its name, file path and description; a member the layout
// of the class it copies.
//
// A project file holds a version string and the member list (the class library's object
// list: a count, then each member with its class). It is never rewritten in place: a new
// version written beside it replaces it only once whole, so a failed write leaves the old
// file as it was.
#ifndef KYT_OPROJ_H
#define KYT_OPROJ_H

#include "kyt_objc.h"
#include "kyt_objs.h"

class CArchive;

// The version strings of the two writers; stored in files, they cannot change.
inline constexpr const char* kKytProjectVersion = "7.2.0.1";        // the project record's
inline constexpr const char* kKytProjectWindowVersion = "1.0.0.1";  // a project window's

// True for an object of one of the eight member classes (not of a class derived from one).
bool KytIsProjectMember(const CObject* pObject);
// The duplicate rule: the same run-time class and name and, for schema objects, owner
// (compared exactly). Objects that are neither schema nor security objects never match.
bool KytSameMember(const CKytObj& a, const CKytObj& b);

// Reads a project file's contents: the version (read and ignored), then the member list,
// appended to `members` (new objects, the caller's). Only members of the eight classes are
// taken: anything else, and contents the archive rules refuse, throw CArchiveException and
// append nothing.
void KytReadProject(CArchive& ar, CObList& members);
// Writes `version`, then `members` as an object list.
void KytWriteProject(CArchive& ar, const char* version, const CObList& members);

class CKytOProj : public CKytObj {
  CL_DECLARE_SERIAL(CKytOProj)
 public:
  // The modes of MergeObjects.
  enum MergeMode : int { kMergeRemove = 0, kMergeAdd = 1 };

  CKytOProj() = default;
  // Copies name, path and description.
  CKytOProj(const CKytOProj& other)
      : CKytObj(other.m_strName),
        m_strPath(other.m_strPath),
        m_strDescription(other.m_strDescription) {}

  // Writes or reads the name, the project file path and the description.
  void Serialize(CArchive& ar) override;

  // Explore, New (the eight kinds), Open, Delete, Export, Properties.
  KytMenu GetContextMenu() override;
  // The project page in a sheet captioned with the name; after OK the description is the
  // page's and goes to the application's record of the same path.
  void ShowProperties() override;
  // The application opens the project file in a project window.
  void OpenObject() override;
  int GetImage() const override;
  CString GetTypeName() const override;
  // The formats of the eight member types.
  void GetAcceptedFormats(CWordArray& formats) const override;
  int CanDelete() const override;
  // Removes the application's record of this path (the file stays); 1.
  int DeleteSelf() override;
  // Paste or drop: each schema or security object is replaced by a member of its class,
  // which takes over its record; other objects (but members) are deleted and leave the list.
  // Offered members that the project already holds are deleted and leave the list; the
  // rest are added to the file and stay in the list, the caller's. 1; 0 when the file could
  // not be read or written (shown), and then the list is emptied, its objects deleted.
  int AcceptObjects(CObList& objects) override;
  // The Delete Object dialog: Cancel 0; project only, or first the objects' own DeleteSelf
  // (stopping at the first failure: 0, the project keeps them all); then RemoveObjects.
  int DeleteObjects(CObList& objects) override;
  // Takes the first matching member out of the file for each object; the objects stay the
  // caller's. 1; 0 when the file could not be read or written (shown).
  int RemoveObjects(CObList& objects) override;
  // Creates an object of `kind` (0 to 7) in the local database through its folder's dialog
  // and adds it: the new member, the caller's; null for another kind, a cancelled dialog, a
  // duplicate or a failed write.
  CKytObj* NewObject(int kind) override;
  // The members of the file; nothing when it cannot be read (shown).
  void GetChildren(CObList& children) override;
  // "Name", "Type", "Owner".
  void GetColumnHeadings(CStringList& headings) const override;

  // Appends the members of the project file. Throws CFileException when it cannot be
  // opened, CArchiveException when it holds no project.
  void ReadProjectFile(CObList& members);
  // Replaces the project file with kKytProjectVersion and `members`. The file must exist;
  // throws CFileException (or the password protection's exception) when it cannot be
  // written, and the file stays as it was.
  void WriteProjectFile(const CObList& members);
  // `result` starts as `members`. Add: each offered object that matches one of `result` is
  // deleted and leaves `offered`, the others are appended to `result`. Remove: the first
  // object of `result` that matches each offered object leaves `result`.
  static void MergeObjects(CObList& result, const CObList& members, CObList& offered,
                           int mode);
  // kIdExport: exports the members of the first member's connection to a dump file the
  // user names (kyt_proj_export.h).
  void ExportObjects();

  CString m_strPath;  // the project file
  CString m_strDescription;
};

// A table as a project member.
class CKytOPTable : public CKytOCTable {
  CL_DECLARE_SERIAL(CKytOPTable)
 public:
  CKytOPTable() = default;
  // Copies the name and owner and takes over the source's connection record, which this
  // member owns from now on; the source no longer refers to it.
  explicit CKytOPTable(CKytOCTable& source);
  int CanCut() const override;
};

// A view as a project member.
class CKytOPView : public CKytOCView {
  CL_DECLARE_SERIAL(CKytOPView)
 public:
  CKytOPView() = default;
  // Copies the name and owner and takes over the source's connection record, which this
  // member owns from now on; the source no longer refers to it.
  explicit CKytOPView(CKytOCView& source);
  int CanCut() const override;
};

// A synonym as a project member.
class CKytOPSynonym : public CKytOCSynonym {
  CL_DECLARE_SERIAL(CKytOPSynonym)
 public:
  CKytOPSynonym() = default;
  // Copies the name and owner and takes over the source's connection record, which this
  // member owns from now on; the source no longer refers to it.
  explicit CKytOPSynonym(CKytOCSynonym& source);
  int CanCut() const override;
};

// An index as a project member.
class CKytOPIndex : public CKytOCIndex {
  CL_DECLARE_SERIAL(CKytOPIndex)
 public:
  CKytOPIndex() = default;
  // Copies the name and owner and takes over the source's connection record, which this
  // member owns from now on; the source no longer refers to it.
  explicit CKytOPIndex(CKytOCIndex& source);
  int CanCut() const override;
};

// A database link as a project member.
class CKytOPDBLink : public CKytOCDBLink {
  CL_DECLARE_SERIAL(CKytOPDBLink)
 public:
  CKytOPDBLink() = default;
  // Copies the name and owner and takes over the source's connection record, which this
  // member owns from now on; the source no longer refers to it.
  explicit CKytOPDBLink(CKytOCDBLink& source);
  int CanCut() const override;
};

// A snapshot as a project member.
class CKytOPSnapshot : public CKytOCSnapshot {
  CL_DECLARE_SERIAL(CKytOPSnapshot)
 public:
  CKytOPSnapshot() = default;
  // Copies the name and owner and takes over the source's connection record, which this
  // member owns from now on; the source no longer refers to it.
  explicit CKytOPSnapshot(CKytOCSnapshot& source);
  int CanCut() const override;
};

// An user as a project member.
class CKytOPUser : public CKytOSUser {
  CL_DECLARE_SERIAL(CKytOPUser)
 public:
  CKytOPUser() = default;
  // Copies the name and takes over the source's connection record, which this
  // member owns from now on; the source no longer refers to it.
  explicit CKytOPUser(CKytOSUser& source);
  int CanCut() const override;
};

// A role as a project member.
class CKytOPRole : public CKytOSRole {
  CL_DECLARE_SERIAL(CKytOPRole)
 public:
  CKytOPRole() = default;
  // Copies the name and takes over the source's connection record, which this
  // member owns from now on; the source no longer refers to it.
  explicit CKytOPRole(CKytOSRole& source);
  int CanCut() const override;
};

#endif
