// CKytApp, the application object: starts and ends the program, keeps the records of the
// user's projects, remote connections and local database (read from kyt.ini at start-up,
// written back at shut-down), owns the image lists indexed by object kind, makes the project
// windows through its project template, and answers New Project, New Database Connection,
// Open and About. It is the object model's application records
// (kyt_app_records.h) for the whole run.
//
// kyt.ini ("Main": ProjCnt, SessCnt, Proj<n>, ProjDesc<n>, Sess<n>, SessDesc<n>; "Session":
// Sess<n>, a connect entry; "Local": Sess) is read and written only through the profile
// functions; passwords are written only in protected form, the file with mode 0600.
#ifndef KYT_APP_H
#define KYT_APP_H

#include "classlib/app.h"
#include "classlib/collections.h"
#include "classlib/image_list.h"
#include "kyt_app_records.h"
#include "kyt_ui_layer.h"

class CKytOProj;
class CKytOSessL;
class CKytOSessR;
class CMainFrame;
class CKytObj;

class CKytApp : public CWinApp, public CKytAppRecords {
 public:
  // Installs itself as the object model's application records.
  CKytApp();
  // Deletes the records that shut-down did not write.
  ~CKytApp() override;
  CKytApp(const CKytApp&) = delete;
  CKytApp& operator=(const CKytApp&) = delete;

  // Sets the profile path to kyt.ini in the Windows directory (made when missing). False, with
  // a message, when the directory cannot be made or the path does not fit in 259 characters.
  bool InitApplication();
  // Start-up in its order; false ends the program (kyt.ini is then left as it is).
  bool InitInstance() override;
  // Shut-down in its order: writes the records back when start-up read them.
  int ExitInstance() override;

  // The start-up steps that read the counts and the records from kyt.ini, and the shut-down
  // steps that write them back, renumbered, and delete them. REQUIRES: the profile path is
  // set; ReadRecords runs once, before WriteRecords.
  void ReadRecords();
  void WriteRecords();
  // When kyt.ini keeps a password for the local database, starts its log-on's password check
  // on a thread of its own, so that its hashing is done while the window is built and the
  // database opens at once. REQUIRES: the profile path is set.
  void PrepareLocalLogOn();

  // A new project record for `path`, or null when a record has that path (exactly).
  CKytOProj* AddProject(const CString& path);
  // Runs the Create Connection dialog until the name is new (any case) or the user cancels;
  // the new record, appended to the list and handed to the Vistrel window, or null.
  CKytOSessR* NewConnection() override;
  // New Project (kIdNewProject): a new project window, which asks for the file and writes an empty
  // project; a record for a new path, handed to the Vistrel window.
  void NewProject() override;
  // Open (ID_FILE_OPEN): the Open prompt with the project filter; the file opens in a project
  // window and gets a record as in New Project.
  void OpenProject();
  // A project window on `path`, or the open one brought to the front; no record.
  void OpenProjectFile(const CString& path) override;
  // The About dialog.
  void OnAppAbout();

  // CKytAppRecords.
  CObList& ProjectList() override { return m_projectList; }
  CObList& ConnectionList() override { return m_connectionList; }
  CKytOSessL* LocalConnection() override { return m_pLocalConnection; }

  // The template of project windows (CKytDocP, a plain MDI child, CKytLVwP); owned by the
  // class library's list of templates, as its first.
  CMultiDocTemplate* m_pProjectTemplate = nullptr;

  // The window layer, where window modules register their dialogs and the data window.
  CKytUiLayer& WindowLayer() { return m_windowLayer; }

  CObList m_connectionList;                  // CKytOSessR, in kyt.ini order; owned
  CObList m_projectList;                     // CKytOProj, in kyt.ini order; owned
  CKytOSessL* m_pLocalConnection = nullptr;  // owned
  int m_nProjCount = 0;                      // "ProjCnt" as read at start-up
  int m_nSessCount = 0;                      // "SessCnt" as read at start-up
  CString m_szProfilePath;                   // kyt.ini
  CImageList m_smallImages;                  // 16 x 15, indexed by KytObjectKind
  CImageList m_largeImages;                  // 32 x 32, indexed by KytObjectKind

 private:
  void DeleteRecords();
  // The object the active view's next command would act on, or null.
  CKytObj* CommandTarget() const;
  // A record for a project file just opened, handed to the Vistrel window when it is new.
  void AddProjectRecord(const CString& path);

  CKytUiLayer m_windowLayer;
  classlib::CommandGate m_previousGate;  // put back when the application goes
  bool m_bRecordsRead = false;           // shut-down writes only what start-up read
  bool m_bLocalPasswordInClear = false;  // "[Local] Sess" is written back protected
};

// The largest count taken from kyt.ini; larger counts read as this.
inline constexpr int kKytMaxIniCount = 10000;

// The application object of the running program, or null.
CKytApp* KytGetApp();

#endif
