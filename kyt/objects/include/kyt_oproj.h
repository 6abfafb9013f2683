// Projects: CKytOProj stands for one project file, and the eight member classes are the
// project copies of schema and security objects. A member always owns its connection record
// (a plain CKytOSess when read from the project file), so it logs on by itself.
//
// In an archive a project holds its name, file path and description; a member the layout
// of the class it copies.
#ifndef KYT_OPROJ_H
#define KYT_OPROJ_H

#include "kyt_objc.h"
#include "kyt_objs.h"

class CKytOProj : public CKytObj {
  CL_DECLARE_SERIAL(CKytOProj)
 public:
  CKytOProj() = default;
  // Copies name, path and description.
  CKytOProj(const CKytOProj& other)
      : CKytObj(other.m_strName),
        m_strPath(other.m_strPath),
        m_strDescription(other.m_strDescription) {}

  // Writes or reads the name, the project file path and the description.
  void Serialize(CArchive& ar) override;

  int GetImage() const override;
  CString GetTypeName() const override;
  int CanDelete() const override;
  void GetColumnHeadings(CStringList& headings) const override;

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
