// The root and the top folders; see kyt_obj_top.h.
#include "kyt_obj_top.h"

#include "classlib/archive.h"
#include "kyt_obj_strings.h"

CL_IMPLEMENT_SERIAL(CKytORoot, CKytObj, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytObjF, CKytObj, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFProj, CKytObjF, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFSess, CKytObjF, kKytObjSchema)

int CKytORoot::GetImage() const { return KIND_ROOT; }
CString CKytORoot::GetTypeName() const { return KytLoadString(kIdsTypeRoot); }

int CKytOFProj::GetImage() const { return KIND_TOPFOLDER; }
CString CKytOFProj::GetTypeName() const { return KytLoadString(kIdsTypeProjects); }

int CKytOFSess::GetImage() const { return KIND_TOPFOLDER; }
CString CKytOFSess::GetTypeName() const { return KytLoadString(kIdsTypeConnections); }
