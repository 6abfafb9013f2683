// The top of the Vistrel tree: the root, and the Projects and Database Connections folders
// below it. None is bound to a connection; in an archive each holds only its name.
//
// The root's children are the Projects folder, a copy of the application's local database
// record and the Database Connections folder; the two folders list copies of the
// application's project and remote connection records and hand New to the application.
#ifndef KYT_OBJ_TOP_H
#define KYT_OBJ_TOP_H

#include "kyt_obj.h"

class CKytORoot : public CKytObj {
  CL_DECLARE_SERIAL(CKytORoot)
 public:
  using CKytObj::CKytObj;
  CKytORoot() = default;
  int GetImage() const override;
  CString GetTypeName() const override;
  // Explore, New (Project, Database Connection), Properties.
  KytMenu GetContextMenu() override;
  // The root's sheet; nothing is read back.
  void ShowProperties() override;
  // Appends the three new top objects, also when the application has no records. Without
  // installed application records (or local record) the local database is left out.
  void GetChildren(CObList& children) override;
};

// Base of the two top folders.
class CKytObjF : public CKytObj {
  CL_DECLARE_SERIAL(CKytObjF)
 public:
  using CKytObj::CKytObj;
  CKytObjF() = default;
  // Explore, New Object, Properties.
  KytMenu GetContextMenu() override;
};

// The Projects folder.
class CKytOFProj : public CKytObjF {
  CL_DECLARE_SERIAL(CKytOFProj)
 public:
  using CKytObjF::CKytObjF;
  CKytOFProj() = default;
  int GetImage() const override;
  CString GetTypeName() const override;
  // The folder's sheet; nothing is read back.
  void ShowProperties() override;
  // Asks the deletion question; No deletes nothing (0), Yes runs the base walk.
  int DeleteObjects(CObList& objects) override;
  // Runs the application's New Project, which hands a new record to the tree itself; null.
  CKytObj* NewObject(int kind) override;
  // One new copy per application project record, in list order.
  void GetChildren(CObList& children) override;
};

// The Database Connections folder.
class CKytOFSess : public CKytObjF {
  CL_DECLARE_SERIAL(CKytOFSess)
 public:
  using CKytObjF::CKytObjF;
  CKytOFSess() = default;
  int GetImage() const override;
  CString GetTypeName() const override;
  // The folder's sheet; nothing is read back.
  void ShowProperties() override;
  // As the Projects folder's, with the connections' question.
  int DeleteObjects(CObList& objects) override;
  // Runs the application's New Connection, which hands a new record to the tree; null.
  CKytObj* NewObject(int kind) override;
  // One new copy per application remote connection record (not connected), in list order.
  void GetChildren(CObList& children) override;
};

#endif
