// Schema objects: tables, views, synonyms, indexes, database links and snapshots, each with
// a name, an owner and the connection record through which it was listed. They are leaves,
// shown only in the list pane, and can be deleted and copied.
//
// Each shows its properties in a sheet captioned with its name and drops itself from the
// database through its record (DeleteSelf: 1 when the drop succeeded; a failure has been
// shown); its folder asked first. Tables, views and snapshots open a data-browsing window.
//
// In an archive: name, connection record, owner.
#ifndef KYT_OBJC_H
#define KYT_OBJC_H

#include "kyt_objd.h"

class CKytObjC : public CKytObjD {
  CL_DECLARE_SERIAL(CKytObjC)
 public:
  // Empty owner, no connection record.
  CKytObjC() = default;
  // Borrows `pConnection`.
  CKytObjC(const CString& name, const CString& owner, CKytOSess* pConnection)
      : CKytObjD(name, pConnection), m_strOwner(owner) {}
  // Copies name and owner and borrows the same connection record.
  CKytObjC(const CKytObjC& other)
      : CKytObjC(other.m_strName, other.m_strOwner, other.GetConnection()) {}

  // Writes or reads the name, the connection record and the owner.
  void Serialize(CArchive& ar) override;

  int CanDelete() const override;
  int CanCopy() const override;
  int IsLeaf() const override;

  CString m_strOwner;
};

// A table.
class CKytOCTable : public CKytObjC {
  CL_DECLARE_SERIAL(CKytOCTable)
 public:
  using CKytObjC::CKytObjC;
  CKytOCTable() = default;
  CKytOCTable(const CKytOCTable& other) : CKytObjC(other) {}
  int GetImage() const override;
  // Open, Design, Print, Delete, separator, Properties.
  KytMenu GetContextMenu() override;
  void ShowProperties() override;
  void OpenObject() override;
  int DeleteSelf() override;
  // kIdDesign: the table designer in design mode on this table, its owner fixed; nothing
  // read back.
  void Design();
};

// A view.
class CKytOCView : public CKytObjC {
  CL_DECLARE_SERIAL(CKytOCView)
 public:
  using CKytObjC::CKytObjC;
  CKytOCView() = default;
  CKytOCView(const CKytOCView& other) : CKytObjC(other) {}
  int GetImage() const override;
  KytMenu GetContextMenu() override;  // Open, Print, Delete, separator, Properties
  void ShowProperties() override;
  void OpenObject() override;
  int DeleteSelf() override;
};

// A synonym.
class CKytOCSynonym : public CKytObjC {
  CL_DECLARE_SERIAL(CKytOCSynonym)
 public:
  using CKytObjC::CKytObjC;
  CKytOCSynonym() = default;
  CKytOCSynonym(const CKytOCSynonym& other) : CKytObjC(other) {}
  int GetImage() const override;
  KytMenu GetContextMenu() override;  // Delete, separator, Properties
  void ShowProperties() override;
  // A public synonym (owner PUBLIC) is dropped by its bare name, another by owner.name.
  int DeleteSelf() override;
};

// An index.
class CKytOCIndex : public CKytObjC {
  CL_DECLARE_SERIAL(CKytOCIndex)
 public:
  using CKytObjC::CKytObjC;
  CKytOCIndex() = default;
  CKytOCIndex(const CKytOCIndex& other) : CKytObjC(other) {}
  int GetImage() const override;
  KytMenu GetContextMenu() override;  // Delete, separator, Properties
  void ShowProperties() override;
  int DeleteSelf() override;
};

// A database link.
class CKytOCDBLink : public CKytObjC {
  CL_DECLARE_SERIAL(CKytOCDBLink)
 public:
  using CKytObjC::CKytObjC;
  CKytOCDBLink() = default;
  CKytOCDBLink(const CKytOCDBLink& other) : CKytObjC(other) {}
  int GetImage() const override;
  KytMenu GetContextMenu() override;  // Delete, separator, Properties
  void ShowProperties() override;
  // A public link (owner exactly PUBLIC) is dropped with the PUBLIC word.
  int DeleteSelf() override;
};

// A snapshot.
class CKytOCSnapshot : public CKytObjC {
  CL_DECLARE_SERIAL(CKytOCSnapshot)
 public:
  using CKytObjC::CKytObjC;
  CKytOCSnapshot() = default;
  CKytOCSnapshot(const CKytOCSnapshot& other) : CKytObjC(other) {}
  int GetImage() const override;
  // Open, Refresh (only on the local database's record or when the record's user owns the
  // snapshot), Delete, separator, Properties.
  KytMenu GetContextMenu() override;
  void ShowProperties() override;
  void OpenObject() override;
  // kIdRefresh: refreshes the snapshot from its master. On the local database's record with
  // another user, the owner's password is asked first and the refresh runs logged on as the
  // owner (Cancel: nothing happens).
  void Refresh();
  // A snapshot is not dropped from here: 0, and nothing runs.
  int DeleteSelf() override;
};

#endif
