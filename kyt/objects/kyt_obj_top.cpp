// The root and the top folders; see kyt_obj_top.h.
#include "kyt_obj_top.h"

#include "classlib/archive.h"
#include "classlib/ui_seam.h"
#include "kyt_app_records.h"
#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"

// Forms the top of the object tree: the root lists the two top folders and the local database, and
// each folder lists the records of its kind. The records come from KytAppRecords, which may be
// null, and the tree receives copies of them. New requests go back to those records, while
// deletion asks a question and then runs the base class walk.
CL_IMPLEMENT_SERIAL(CKytORoot, CKytObj, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytObjF, CKytObj, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFProj, CKytObjF, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOFSess, CKytObjF, kKytObjSchema)

int CKytORoot::GetImage() const { return KIND_ROOT; }
CString CKytORoot::GetTypeName() const { return KytLoadString(kIdsTypeRoot); }

int CKytOFProj::GetImage() const { return KIND_TOPFOLDER; }
void CKytORoot::ShowProperties() { KytRunObjectSheet(this, KytPage::kRoot); }
void CKytOFProj::ShowProperties() { KytRunObjectSheet(this, KytPage::kProjects); }
void CKytOFSess::ShowProperties() { KytRunObjectSheet(this, KytPage::kConnections); }
CString CKytOFProj::GetTypeName() const { return KytLoadString(kIdsTypeProjects); }

int CKytOFSess::GetImage() const { return KIND_TOPFOLDER; }
CString CKytOFSess::GetTypeName() const { return KytLoadString(kIdsTypeConnections); }

namespace {

// Asks the folder's deletion question (No is the default, no icon); Yes runs the base walk.
int ConfirmedDelete(CKytObj& folder, unsigned question, CObList& objects) {
  if (classlib::AppMessageBox(KytLoadString(question), MB_YESNO | MB_DEFBUTTON2) != IDYES)
    return 0;
  // The qualified name bypasses virtual dispatch. A plain call would land in the folder's own
  // DeleteObjects, which calls this function again, and the question would repeat without end.
  return folder.CKytObj::DeleteObjects(objects);
}

}  // namespace

KytMenu CKytORoot::GetContextMenu() {
  // New is a popup here because the root offers two kinds; the folders below it each make one kind
  // and use a single command.
  return {
      KytMenuItem::Command(kIdExplore, "&Explore"),
      KytMenuItem::Separator(),
      KytMenuItem::Popup(KytLoadString(kIdsMenuNew),
                         {KytMenuItem::Command(kIdNewProject, "&Project"),
                          KytMenuItem::Command(kIdNewConnection, "Database &Connection")}),
      KytMenuItem::Separator(),
      KytMenuItem::Command(kIdProperties, "Prope&rties..."),
  };
}

void CKytORoot::GetChildren(CObList& children) {
  children.AddTail(new CKytOFProj(KytLoadString(kIdsProjectsFolder)));
  CKytAppRecords* records = KytAppRecords();
  // The local database appears between the two folders, and is left out when there are no records
  // or no local connection.
  if (records && records->LocalConnection())
    children.AddTail(new CKytOSessL(*records->LocalConnection()));
  children.AddTail(new CKytOFSess(KytLoadString(kIdsConnectionsFolder)));
}

KytMenu CKytObjF::GetContextMenu() {
  return {
      KytMenuItem::Command(kIdExplore, "&Explore"),
      KytMenuItem::Separator(),
      KytMenuItem::Command(kIdNewObject, KytLoadString(kIdsMenuNew)),
      KytMenuItem::Separator(),
      KytMenuItem::Command(kIdProperties, "Prope&rties..."),
  };
}

int CKytOFProj::DeleteObjects(CObList& objects) {
  return ConfirmedDelete(*this, kIdsDeleteProjects, objects);
}

CKytObj* CKytOFProj::NewObject(int) {
  // The records create the project themselves, so null is returned even after success and does not
  // signal a failure.
  if (CKytAppRecords* records = KytAppRecords()) records->NewProject();
  return nullptr;
}

void CKytOFProj::GetChildren(CObList& children) {
  CKytAppRecords* records = KytAppRecords();
  if (!records) return;
  CObList& projects = records->ProjectList();
  // The cast is unchecked, so the project list must hold CKytOProj objects only. Copies are added,
  // which leaves the listed originals with the records whatever becomes of the children.
  for (POSITION pos = projects.GetHeadPosition(); pos;)
    children.AddTail(new CKytOProj(*static_cast<CKytOProj*>(projects.GetNext(pos))));
}

int CKytOFSess::DeleteObjects(CObList& objects) {
  return ConfirmedDelete(*this, kIdsDeleteConnections, objects);
}

CKytObj* CKytOFSess::NewObject(int) {
  if (CKytAppRecords* records = KytAppRecords()) records->NewConnection();
  return nullptr;
}

void CKytOFSess::GetChildren(CObList& children) {
  CKytAppRecords* records = KytAppRecords();
  if (!records) return;
  CObList& connections = records->ConnectionList();
  // As with projects, the list must hold only CKytOSessR objects, and the children are copies of
  // them.
  for (POSITION pos = connections.GetHeadPosition(); pos;)
    children.AddTail(new CKytOSessR(*static_cast<CKytOSessR*>(connections.GetNext(pos))));
}
