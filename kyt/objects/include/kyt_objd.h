// Objects bound to a connection record (CKytObjD) and the folders under a connection: the
// owner folder, the six schema-object folders and the two security folders.
//
// A bound object usually borrows its record from the folder that listed it. It owns the
// record when it read it from an archive or was given it to own (project members always own
// theirs); an owned record is deleted with the object or when the object takes another.
//
// In an archive the record is always written whole, as a new plain CKytOSess holding a copy
// of the name, user name, password and connect string, never as a reference to a record
// written before; on reading, an object that meets a reference to a record another object
// already took makes its own copy, so no two objects read from one archive share a record.
#ifndef KYT_OBJD_H
#define KYT_OBJD_H

#include <memory>
#include <vector>

#include "kyt_obj.h"
#include "kyt_osess.h"

class CKytObjD : public CKytObj {
  CL_DECLARE_SERIAL(CKytObjD)
 public:
  CKytObjD() = default;
  // Borrows `pConnection`.
  CKytObjD(const CString& name, CKytOSess* pConnection)
      : CKytObj(name), m_pConnection(pConnection) {}
  ~CKytObjD() override;

  // Writes or reads the name and the connection record.
  void Serialize(CArchive& ar) override;
  // The type name of the object's kind (kyt_kinds.h); empty for objects of no such kind.
  CString GetTypeName() const override;

  CKytOSess* GetConnection() const { return m_pConnection; }
  bool OwnsConnection() const { return m_bOwnsConnection; }
  // Binds the object to `pConnection` (null: none), owning it when `bOwn`. A record the
  // object owned before is deleted unless it is the new one.
  void SetConnection(CKytOSess* pConnection, bool bOwn = false);
  // Lets go of the record without deleting it and returns it; the object is then unbound.
  CKytOSess* ReleaseConnection();

 protected:
  CKytOSess* m_pConnection = nullptr;  // borrowed unless m_bOwnsConnection

 private:
  bool m_bOwnsConnection = false;
};

// Base of every folder under a connection. A folder lists its children from the data
// dictionary through its record, creates new ones through the creation dialogs (null when
// the dialog ends with anything but OK), asks its own Yes/No question (No the default)
// before it deletes children, and refuses what is pasted or dropped on it unless it says
// otherwise: it deletes every offered object, empties the list and returns 0. A kind folder's
// picture, type name, question and accepted formats are its row of kyt_kinds.h.
class CKytObjDF : public CKytObjD {
  CL_DECLARE_SERIAL(CKytObjDF)
 public:
  using CKytObjD::CKytObjD;
  CKytObjDF() = default;

  // "&Explore" kIdExplore, separator, "New" kIdNewObject, separator, "Prope&rties..."
  // kIdProperties.
  KytMenu GetContextMenu() override;
  // KIND_FOLDER for a kind folder, else -1.
  int GetImage() const override;
  // The kind folder's type name; empty for others.
  CString GetTypeName() const override;
  // The table format when the kind folder takes tables, except under a remote record.
  void GetAcceptedFormats(CWordArray& formats) const override;
  // A sheet captioned with the folder's name holding the folder page; nothing read back.
  void ShowProperties() override;
  int AcceptObjects(CObList& objects) override;
  // The folder's question; Yes deletes the children in order until the first failure.
  int DeleteObjects(CObList& objects) override;

 protected:
  // The string id of the folder's delete question: the kind folder's, else the owner
  // objects' question.
  unsigned GetDeleteQuestion() const;
  // Adds the table format, except under a remote record.
  void AddTableFormat(CWordArray& formats) const;
};

// An owner folder, named by the owner (user) name.
class CKytOFOwner : public CKytObjDF {
  CL_DECLARE_SERIAL(CKytOFOwner)
 public:
  using CKytObjDF::CKytObjDF;
  CKytOFOwner() = default;
  int GetImage() const override;
  CString GetTypeName() const override;

  // "&Explore" kIdExplore, separator, popup "New" (kIdNewTable ... kIdNewSnapshotObject),
  // separator, "Prope&rties..." kIdProperties.
  KytMenu GetContextMenu() override;
  void GetAcceptedFormats(CWordArray& formats) const override;
  // The owner's tables, views, indexes, database links, synonyms and snapshots, each batch
  // only when the queries before it succeeded.
  void GetChildren(CObList& children) override;
  // kind 0 table, 1 view, 2 synonym, 3 index, 4 database link, with this owner; other kinds
  // (the snapshot among them) make nothing.
  CKytObj* NewObject(int kind) override;
};

// Base of the schema-object folders; their lists show name and owner. Their queries leave
// out the objects of SYS and of SYSTEM unless the record shows them.
class CKytObjDFC : public CKytObjDF {
  CL_DECLARE_SERIAL(CKytObjDFC)
 public:
  using CKytObjDF::CKytObjDF;
  CKytObjDFC() = default;
  void GetColumnHeadings(CStringList& headings) const override;
};

// Base of the security folders; their lists show the name alone.
class CKytObjDFS : public CKytObjDF {
  CL_DECLARE_SERIAL(CKytObjDFS)
 public:
  using CKytObjDF::CKytObjDF;
  CKytObjDFS() = default;
  void GetColumnHeadings(CStringList& headings) const override;
};

// The Tables folder.
class CKytOFTable : public CKytObjDFC {
  CL_DECLARE_SERIAL(CKytOFTable)
 public:
  using CKytObjDFC::CKytObjDFC;
  CKytOFTable() = default;
  // One table at a time, copied under the name and owner asked for with CREATE TABLE ... AS
  // SELECT when it comes from the same database; then it stands for the copy. Several
  // objects, a cancelled Paste Table dialog, another database or a failed copy: refused.
  int AcceptObjects(CObList& objects) override;
  void GetChildren(CObList& children) override;
  CKytObj* NewObject(int kind) override;  // the table designer in create mode
};

// The Views folder.
class CKytOFView : public CKytObjDFC {
  CL_DECLARE_SERIAL(CKytOFView)
 public:
  using CKytObjDFC::CKytObjDFC;
  CKytOFView() = default;
  void GetChildren(CObList& children) override;
  CKytObj* NewObject(int kind) override;  // the Create View dialog
};

// The Indexes folder.
class CKytOFIndex : public CKytObjDFC {
  CL_DECLARE_SERIAL(CKytOFIndex)
 public:
  using CKytObjDFC::CKytObjDFC;
  CKytOFIndex() = default;
  void GetChildren(CObList& children) override;
  CKytObj* NewObject(int kind) override;  // the Create Index dialog
};

// The Database Links folder.
class CKytOFDBLink : public CKytObjDFC {
  CL_DECLARE_SERIAL(CKytOFDBLink)
 public:
  using CKytObjDFC::CKytObjDFC;
  CKytOFDBLink() = default;
  void GetChildren(CObList& children) override;  // every link the user sees, unfiltered
  CKytObj* NewObject(int kind) override;         // the Create Database Link dialog
};

// The Synonyms folder.
class CKytOFSynonym : public CKytObjDFC {
  CL_DECLARE_SERIAL(CKytOFSynonym)
 public:
  using CKytObjDFC::CKytObjDFC;
  CKytOFSynonym() = default;
  void GetChildren(CObList& children) override;
  CKytObj* NewObject(int kind) override;  // the Create Synonym dialog
};

// The Snapshots folder.
class CKytOFSnapshot : public CKytObjDFC {
  CL_DECLARE_SERIAL(CKytOFSnapshot)
 public:
  using CKytObjDFC::CKytObjDFC;
  CKytOFSnapshot() = default;
  void GetChildren(CObList& children) override;
  // One remote table becomes a snapshot of the same owner and name in this local database:
  // asks the snapshot's kind and refresh interval, checks that an updatable one has a master
  // on the remote side, makes sure the local user of the owner's name exists (its password
  // asked and, for an existing user, proved by a log-on before anything is granted), grants
  // what it needs, makes the public and private links named after the remote global name,
  // creates the snapshot as that user and registers an updatable one. 1 with the table bound
  // to this folder's record; 0 with the list emptied. Owners SYS and SYSTEM are refused.
  int AcceptObjects(CObList& objects) override;
};

// The Users folder.
class CKytOFUser : public CKytObjDFS {
  CL_DECLARE_SERIAL(CKytOFUser)
 public:
  using CKytObjDFS::CKytObjDFS;
  CKytOFUser() = default;
  void GetChildren(CObList& children) override;  // every user, SYS and SYSTEM among them
  CKytObj* NewObject(int kind) override;         // the Create User dialog
};

// The Roles folder.
class CKytOFRole : public CKytObjDFS {
  CL_DECLARE_SERIAL(CKytOFRole)
 public:
  using CKytObjDFS::CKytObjDFS;
  CKytOFRole() = default;
  void GetChildren(CObList& children) override;
  CKytObj* NewObject(int kind) override;  // the Create Role dialog
};

#endif
