// CKytApp: start-up, shut-down and the commands the application answers.
#include "kyt_app.h"

#include <string>

#include "classlib/frame.h"
#include "classlib/ui_seam.h"
#include "dtbl/dtbl_grid.h"
#include "kyt_about_dlg.h"
#include "kyt_command_windows.h"
#include "kyt_create_connection_dlg.h"
#include "kyt_doc_p.h"
#include "kyt_images.h"
#include "kyt_lvw_p.h"
#include "kyt_main_frame.h"
#include "kyt_obj_strings.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_vw_g.h"
#include "winsys/windir.h"

namespace {

// The longest profile path the program keeps.
constexpr int kMaxProfilePath = 259;

}  // namespace

// Starts and ends the program and answers its application-wide commands. The constructor installs
// the application as record keeper, its window layer and a command gate for the whole process; the
// destructor takes them back. InitInstance settles the settings path, then sets up the document
// template, main frame and records, and ends by showing the Vistrel window or the file named on
// the command line; ExitInstance writes the records back. A new project or connection is recorded
// by the application first, and only then handed to the frame for display.
CKytApp* KytGetApp() { return dynamic_cast<CKytApp*>(GetApp()); }

CKytApp::CKytApp() : CWinApp("Tarvex7 Vistrel") {
  KytSetAppRecords(this);
  KytSetWindowLayer(&m_windowLayer);
  MapCommand(kIdNewProject, [this] { NewProject(); });
  MapCommand(ID_FILE_OPEN, [this] { OpenProject(); });
  // Commands whose window is not built yet stay disabled.
  m_previousGate = classlib::SetCommandGate(
      [this](unsigned nID) { return KytCommandReady(m_windowLayer, nID, CommandTarget()); });
  MapCommand(kIdNewConnection, [this] { NewConnection(); });
  MapCommand(kIdAppAbout, [this] { OnAppAbout(); });
}

// Follows main frame, active child window and active view, and gives null as soon as one is absent
// or the view is not a CKytVwG. The command gate calls this just to decide whether a command is
// ready, so it must not change the current object.
CKytObj* CKytApp::CommandTarget() const {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
  CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
  auto* view = child ? dynamic_cast<CKytVwG*>(child->GetActiveView()) : nullptr;
  return view ? view->CommandObject() : nullptr;
}

CKytApp::~CKytApp() {
  DeleteRecords();
  // Each global is cleared only while it still points here, so that one installed later by someone
  // else stays in place.
  if (KytAppRecords() == this) KytSetAppRecords(nullptr);
  if (KytWindowLayer() == &m_windowLayer) KytSetWindowLayer(nullptr);
  // The gate installed by the constructor captures this object; left in place, it would be called
  // on a destroyed application.
  classlib::SetCommandGate(std::move(m_previousGate));
}

// The application owns the local connection and the records in both lists. Null pointer and
// emptied lists afterwards make a repeated call harmless.
void CKytApp::DeleteRecords() {
  delete m_pLocalConnection;
  m_pLocalConnection = nullptr;
  for (POSITION pos = m_projectList.GetHeadPosition(); pos;) delete m_projectList.GetNext(pos);
  m_projectList.RemoveAll();
  for (POSITION pos = m_connectionList.GetHeadPosition(); pos;)
    delete m_connectionList.GetNext(pos);
  m_connectionList.RemoveAll();
}

bool CKytApp::InitApplication() {
  std::string error;
  std::string dir = winsys::windows_directory();
  if (dir.empty() || !winsys::make_windows_directory(&error)) {
    classlib::AppMessageBox("The settings folder cannot be made: " +
                                CString(error.empty() ? "no home directory is known" : error),
                            MB_OK | MB_ICONSTOP);
    return false;
  }
  std::string path = dir + "/kyt.ini";
  // The limit counts the file name too: "/kyt.ini" takes 8 characters, so a folder path of 251
  // still passes (259 in all) and one of 252 stops the start-up.
  if (path.size() > size_t(kMaxProfilePath)) {
    classlib::AppMessageBox("The settings file name is too long: " + CString(path),
                            MB_OK | MB_ICONSTOP);
    return false;
  }
  m_szProfilePath = path;
  SetProfilePath(m_szProfilePath);
  return true;
}

bool CKytApp::InitInstance() {
  KytRegisterResources();
  KytRegisterTypeFormats();
  if (!InitApplication()) return false;
  PrepareLocalLogOn();
  // The grid control is linked in: loading it cannot fail.
  dtbl::LoadKit();
  LoadStdProfileSettings(4);
  m_pProjectTemplate = new CMultiDocTemplate(kIdrProjectType, CL_RUNTIME_CLASS(CKytDocP),
                                             CL_RUNTIME_CLASS(CMDIChildWnd),
                                             CL_RUNTIME_CLASS(CKytLVwP));
  AddDocTemplate(m_pProjectTemplate);

  auto* frame = new CMainFrame;
  frame->m_bAutoDelete = true;
  if (!frame->LoadFrame(kIdrMainFrame)) {
    delete frame;
    return false;
  }
  m_pMainWnd = frame;

  ReadRecords();
  m_smallImages.Create(16, 15, true, 18, 4);
  KytAddKindPictures(m_smallImages);
  m_largeImages.Create(32, 32, true, 22, 4);
  KytAddKindPictures(m_largeImages);

  // The frame shows first: the toolkit lays out and scrolls the panes of a child window only
  // inside a shown window.
  frame->DragAcceptFiles(true);
  frame->ShowWindow(true);
  // A file named on the command line opens as a document, without a record; else the
  // Vistrel window opens.
  if (m_lpCmdLine.IsEmpty()) {
    frame->ShowMainWindow();
  } else {
    OpenDocumentFile(m_lpCmdLine);
  }
  frame->UpdateWindow();
  return true;
}

int CKytApp::ExitInstance() {
  // Comes before the check below, so the grid kit is released on either way out.
  dtbl::FreeKit();
  // A start-up that ended before the records were read leaves kyt.ini as it is.
  if (!m_bRecordsRead) return 0;
  WriteRecords();
  return CWinApp::ExitInstance();
}

// Returns null when the user cancels. The new record belongs to m_connectionList, and the returned
// pointer is only a reference to it.
CKytOSessR* CKytApp::NewConnection() {
  CKytCreateConnectionDlg dlg(m_pMainWnd);
  for (;;) {
    if (dlg.DoModal() != IDOK) return nullptr;
    bool used = false;
    for (POSITION pos = m_connectionList.GetHeadPosition(); pos && !used;) {
      // Names are compared without regard to case, so "Sales" is refused when "SALES" exists. Only
      // the name is then emptied and the same dialog object runs again, which keeps the other
      // entries.
      used = static_cast<CKytOSessR*>(m_connectionList.GetNext(pos))
                 ->m_strName.CompareNoCase(dlg.m_strName) == 0;
    }
    if (!used) break;
    classlib::AppMessageBox(KytLoadString(kIdsConnectionExists), MB_OK);
    dlg.m_strName.Empty();
  }
  auto* connection = new CKytOSessR;
  connection->m_strName = dlg.m_strName;
  connection->m_strUser = dlg.m_strUser;
  connection->m_strPassword = dlg.m_strPassword;
  connection->m_strDatabase = dlg.m_strDatabase;
  m_connectionList.AddTail(connection);
  if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) frame->AddToVistrel(connection);
  return connection;
}

void CKytApp::NewProject() {
  if (!m_pProjectTemplate) return;
  if (CDocument* doc = m_pProjectTemplate->OpenDocumentFile(nullptr))
    AddProjectRecord(doc->GetPathName());
}

void CKytApp::OpenProject() {
  classlib::FilePrompt prompt;
  prompt.bOpen = true;
  if (m_pProjectTemplate) {
    CString filter, ext;
    m_pProjectTemplate->GetDocString(filter, CDocTemplate::filterName);
    m_pProjectTemplate->GetDocString(ext, CDocTemplate::filterExt);
    // Joins description and pattern with bars: a filter name "Projects" with extension ".abc"
    // becomes "Projects|*.abc|".
    if (!filter.IsEmpty()) prompt.filter = filter + "|*" + ext + "|";
  }
  std::optional<CString> path = classlib::Ui().PromptFile(prompt);
  // A cancelled prompt or a document that fails to open leaves the records unchanged.
  if (path && OpenDocumentFile(*path)) AddProjectRecord(*path);
}

void CKytApp::OpenProjectFile(const CString& path) { OpenDocumentFile(path); }

void CKytApp::AddProjectRecord(const CString& path) {
  CKytOProj* record = AddProject(path);
  // Without a record from AddProject there is nothing to show, and the frame is not called.
  if (!record) return;
  if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) frame->AddToVistrel(record);
}

void CKytApp::OnAppAbout() {
  CKytAboutDlg dlg(m_pMainWnd);
  dlg.DoModal();
}
