// Registration of the object classes and their texts; see kyt_obj.h.
#include "classlib/string_table.h"
#include "kyt_obj.h"
#include "kyt_obj_strings.h"
#include "kyt_obj_top.h"
#include "kyt_oproj.h"

namespace {

// Named here so that the linker keeps every class's record, whichever the program uses.
const CRuntimeClass* const kObjectClasses[] = {
    CL_RUNTIME_CLASS(CKytObj),        CL_RUNTIME_CLASS(CKytORoot),
    CL_RUNTIME_CLASS(CKytObjF),       CL_RUNTIME_CLASS(CKytOFProj),
    CL_RUNTIME_CLASS(CKytOFSess),     CL_RUNTIME_CLASS(CKytObjD),
    CL_RUNTIME_CLASS(CKytObjDF),      CL_RUNTIME_CLASS(CKytOFOwner),
    CL_RUNTIME_CLASS(CKytObjDFC),     CL_RUNTIME_CLASS(CKytOFTable),
    CL_RUNTIME_CLASS(CKytOFView),     CL_RUNTIME_CLASS(CKytOFIndex),
    CL_RUNTIME_CLASS(CKytOFDBLink),   CL_RUNTIME_CLASS(CKytOFSynonym),
    CL_RUNTIME_CLASS(CKytOFSnapshot), CL_RUNTIME_CLASS(CKytObjDFS),
    CL_RUNTIME_CLASS(CKytOFUser),     CL_RUNTIME_CLASS(CKytOFRole),
    CL_RUNTIME_CLASS(CKytOProj),      CL_RUNTIME_CLASS(CKytOSess),
    CL_RUNTIME_CLASS(CKytOSessL),     CL_RUNTIME_CLASS(CKytOSessR),
    CL_RUNTIME_CLASS(CKytObjC),       CL_RUNTIME_CLASS(CKytOCTable),
    CL_RUNTIME_CLASS(CKytOCView),     CL_RUNTIME_CLASS(CKytOCSynonym),
    CL_RUNTIME_CLASS(CKytOCIndex),    CL_RUNTIME_CLASS(CKytOCDBLink),
    CL_RUNTIME_CLASS(CKytOCSnapshot), CL_RUNTIME_CLASS(CKytObjS),
    CL_RUNTIME_CLASS(CKytOSUser),     CL_RUNTIME_CLASS(CKytOSRole),
    CL_RUNTIME_CLASS(CKytOPTable),    CL_RUNTIME_CLASS(CKytOPView),
    CL_RUNTIME_CLASS(CKytOPSynonym),  CL_RUNTIME_CLASS(CKytOPIndex),
    CL_RUNTIME_CLASS(CKytOPDBLink),   CL_RUNTIME_CLASS(CKytOPSnapshot),
    CL_RUNTIME_CLASS(CKytOPUser),     CL_RUNTIME_CLASS(CKytOPRole),
};

}  // namespace

// Makes the object classes and their texts known to the class library, in two steps: a walk over
// the class table, then one call for the whole string table. A new serializable class needs an
// entry in kObjectClasses, since this loop registers nothing else.
void KytRegisterObjects() {
  // The table holds pointers to the classes' own static records, so nothing is allocated or
  // released here.
  for (const CRuntimeClass* pClass : kObjectClasses) CRuntimeClass::Register(pClass);
  // KytLoadString takes its texts by id through the class library, so this has to run before
  // menus, headings or delete questions are built from those ids.
  classlib::RegisterStringTable(KytObjectStrings());
}
