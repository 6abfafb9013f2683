// The application's records as the object model sees them: the project records, the remote
// connection records and the local database's record, all owned by the application. The tree
// shows copies of them; the objects hand edits back through the Update operations and remove
// a record themselves when the user deletes its copy.
//
// The application implements the three list accessors over the records it owns and installs
// itself with KytSetAppRecords at start-up; tests install a fake holding their own records.
// The operations on the records are the same for every implementation and live here.
#ifndef KYT_APP_RECORDS_H
#define KYT_APP_RECORDS_H

#include "classlib/collections.h"
#include "classlib/cstring.h"

class CKytOProj;
class CKytOSess;
class CKytOSessL;
class CKytOSessR;

class CKytAppRecords {
 public:
  virtual ~CKytAppRecords() = default;

  // The CKytOProj records of the projects, in kyt.ini order; the application owns them.
  virtual CObList& ProjectList() = 0;
  // The CKytOSessR records of the remote connections, in kyt.ini order; owned likewise.
  virtual CObList& ConnectionList() = 0;
  // The local database's record; null only before start-up made it.
  virtual CKytOSessL* LocalConnection() = 0;

  // New Project and New Connection as the top folders run them: the application asks the
  // user, makes the record and hands it to the Vistrel window itself.
  virtual void NewProject() = 0;
  virtual CKytOSessR* NewConnection() = 0;
  // Opens the project file `path` in a project window (no record is made).
  virtual void OpenProjectFile(const CString& path) = 0;

  // Copies the description of `project` into every record whose project file path equals
  // its path (paths compare exactly). No match changes nothing.
  void UpdateProject(const CKytOProj& project);
  // Copies user name, password, connect string, view by owner, description, show SYS and
  // show SYSTEM objects of `connection` into every record of the same name (ASCII letters
  // compared without regard to case). A record's open log-on is left as it is.
  void UpdateConnection(const CKytOSessR& connection);
  // Copies view by owner, show SYS and show SYSTEM objects of `connection` into the local
  // record; nothing when there is none.
  void UpdateLocalConnection(const CKytOSess& connection);

  // Unlinks and deletes the first project record whose path equals `path` exactly; true when
  // one was removed.
  bool RemoveProject(const CString& path);
  // Unlinks and deletes the first remote connection record named `name` without regard to
  // case; true when one was removed.
  bool RemoveConnection(const CString& name);
};

// The installed records, or null when none is installed.
CKytAppRecords* KytAppRecords();
// Installs `records` (not owned; null uninstalls) and returns the ones before.
CKytAppRecords* KytSetAppRecords(CKytAppRecords* records);

#endif
