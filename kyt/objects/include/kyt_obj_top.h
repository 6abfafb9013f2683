// The top of the Vistrel tree: the root, and the Projects and Database Connections folders
// below it. None is bound to a connection; in an archive each holds only its name.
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
};

// Base of the two top folders.
class CKytObjF : public CKytObj {
  CL_DECLARE_SERIAL(CKytObjF)
 public:
  using CKytObj::CKytObj;
  CKytObjF() = default;
};

// The Projects folder.
class CKytOFProj : public CKytObjF {
  CL_DECLARE_SERIAL(CKytOFProj)
 public:
  using CKytObjF::CKytObjF;
  CKytOFProj() = default;
  int GetImage() const override;
  CString GetTypeName() const override;
};

// The Database Connections folder.
class CKytOFSess : public CKytObjF {
  CL_DECLARE_SERIAL(CKytOFSess)
 public:
  using CKytObjF::CKytObjF;
  CKytOFSess() = default;
  int GetImage() const override;
  CString GetTypeName() const override;
};

#endif
