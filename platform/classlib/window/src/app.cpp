// The application object, its File commands, the profile file and the program's run.
#include "classlib/app.h"

#include <wx/app.h>
#include <wx/init.h>

#include "classlib/frame.h"
#include "classlib/ui_seam.h"
#include "classlib/wx_ui.h"
#include "winsys/env.h"
#include "winsys/profile.h"

// Runs the program on wxWidgets: RunApplication installs the UI seam and starts the toolkit, whose
// application object calls the CWinApp's InitInstance before the event loop and its ExitInstance
// after it. In between, File menu commands reach the handlers mapped in the constructor, which
// open documents through the templates and ask the user through the seam. The recent-file list is
// read from the profile file by LoadStdProfileSettings and written back on exit, so the profile
// path has to be set before that call.
CL_IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp* g_pApp = nullptr;

// The largest number of recent-file commands the File menu can hold.
constexpr unsigned kMaxRecentFiles = 16;

}  // namespace

CWinApp* GetApp() { return g_pApp; }

// Makes this object the one GetApp() returns; a later construction takes its place. A null name
// leaves the title as it was.
CWinApp::CWinApp(const char* appName) {
  g_pApp = this;
  if (appName) classlib::SetAppTitle(appName);
  MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  MapCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
  MapCommand(ID_APP_EXIT, [this] { OnAppExit(); });
  MapCommandRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_FIRST + kMaxRecentFiles - 1,
                  [this](unsigned nID) { OnOpenRecentFile(nID); });
  // An item is enabled only while an entry stands behind it: with three entries the offsets 0 to 2
  // are enabled and 3 to 15 are not. Without a list all are disabled.
  MapUpdateRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_FIRST + kMaxRecentFiles - 1, [this](CCmdUI& ui) {
    ui.Enable(m_pRecentFiles && int(ui.m_nID - ID_FILE_MRU_FIRST) < m_pRecentFiles->GetCount());
  });
}

// The templates go first, while g_pApp has not yet been cleared. The pointer is cleared only if it
// still names this object, so a newer application stays registered.
CWinApp::~CWinApp() {
  m_templates.clear();
  if (g_pApp == this) g_pApp = nullptr;
}

int CWinApp::ExitInstance() {
  if (m_pRecentFiles && !m_strProfilePath.IsEmpty())
    m_pRecentFiles->WriteList(m_strProfilePath.str());
  return 0;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* fallback) {
  return winsys::profile_string(m_strProfilePath.str(), section, entry, fallback ? fallback : "");
}

int CWinApp::GetProfileInt(const char* section, const char* entry, int fallback) {
  return winsys::profile_int(m_strProfilePath.str(), section, entry, fallback);
}

bool CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  // A null value travels as an empty optional, which keeps it distinct from an empty string.
  std::optional<std::string_view> v;
  if (value) v = value;
  return winsys::profile_write(m_strProfilePath.str(), section, entry, v);
}

bool CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  return WriteProfileString(section, entry, std::to_string(value).c_str());
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU) {
  // Capped at the number of mapped commands, since an entry beyond them could not be chosen: 20
  // becomes 16. Zero or less means no list at all, which the other methods test for.
  int size = nMaxMRU > int(kMaxRecentFiles) ? int(kMaxRecentFiles) : nMaxMRU;
  m_pRecentFiles = size > 0 ? std::make_unique<CRecentFileList>(size) : nullptr;
  if (m_pRecentFiles && !m_strProfilePath.IsEmpty())
    m_pRecentFiles->ReadList(m_strProfilePath.str());
}

void CWinApp::AddToRecentFileList(const CString& path) {
  if (m_pRecentFiles) m_pRecentFiles->Add(path);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.emplace_back(pTemplate); }

// Returns the document already open under this path, whichever template holds it, and brings the
// MDI child frame of its first view to the front; otherwise the first template opens the file.
// Null for a null or empty name or when there are no templates.
CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName) {
  if (m_templates.empty() || !lpszFileName || !*lpszFileName) return nullptr;
  for (const auto& tmpl : m_templates) {
    for (CDocument* doc : tmpl->GetDocuments()) {
      if (doc->GetPathName() == lpszFileName) {
        if (!doc->GetViews().empty()) {
          if (auto* child = dynamic_cast<CMDIChildWnd*>(doc->GetViews()[0]->GetParentFrame())) {
            child->MDIActivate();
          }
        }
        return doc;
      }
    }
  }
  return m_templates[0]->OpenDocumentFile(lpszFileName);
}

void CWinApp::OnFileNew() {
  // Calls the template directly, because this class's own OpenDocumentFile turns a null name away.
  if (!m_templates.empty()) m_templates[0]->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  classlib::FilePrompt prompt;
  prompt.bOpen = true;
  if (!m_templates.empty()) {
    CString filter, ext;
    m_templates[0]->GetDocString(filter, CDocTemplate::filterName);
    m_templates[0]->GetDocString(ext, CDocTemplate::filterExt);
    // The extension carries its point, so "Project Files (*.zpj)" and ".zpj" give "Project Files
    // (*.zpj)|*.zpj|".
    if (!filter.IsEmpty()) prompt.filter = filter + "|*" + ext + "|";
  }
  if (std::optional<CString> path = classlib::Ui().PromptFile(prompt)) OpenDocumentFile(*path);
}

void CWinApp::OnFilePrintSetup() { classlib::Ui().PrintSetup(m_pMainWnd); }

void CWinApp::OnAppExit() {
  if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) frame->OnClose();
}

void CWinApp::OnOpenRecentFile(unsigned nID) {
  int index = int(nID - ID_FILE_MRU_FIRST);
  if (!m_pRecentFiles || index >= m_pRecentFiles->GetCount()) return;
  // A copy, so the path stays valid if the list changes while the document opens. An entry that
  // fails to open is dropped.
  CString path = (*m_pRecentFiles)[index];
  if (!OpenDocumentFile(path)) m_pRecentFiles->Remove(index);
}

bool CWinApp::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) { return OwnCmdMsg(nID, pCmdUI); }

namespace classlib {
namespace {

// The toolkit's application object, which runs ours.
class Bridge : public wxApp {
 public:
  explicit Bridge(CWinApp& app) : m_app(app) {}
  bool OnInit() override {
    CString line;
    for (int i = 1; i < argc; ++i) {
      if (i > 1) line += ' ';
      line += FromWx(argv[i]);
    }
    // Set before InitInstance so that it can read the arguments, joined by single spaces without
    // the program name.
    m_app.m_lpCmdLine = line;
    if (!m_app.InitInstance()) return false;
    m_bStarted = true;
    if (m_app.m_pMainWnd && m_app.m_pMainWnd->GetWindow()) {
      SetTopWindow(m_app.m_pMainWnd->GetWindow());
    }
    return true;
  }
  int OnExit() override {
    // ExitInstance runs only after an InitInstance that succeeded; otherwise the exit code stays
    // 1.
    if (m_bStarted) m_nExitCode = m_app.ExitInstance();
    return wxApp::OnExit();
  }
  int m_nExitCode = 1;

 private:
  CWinApp& m_app;
  bool m_bStarted = false;
};

// Starts the toolkit without its OpenGL probe: no window of the class library draws with
// OpenGL, and the probe loads the GL drivers, the largest part of the start on a display
// without a graphics card. The variable is the toolkit's own and is read once, as it starts;
// one the user set stays as it is, and programs started from here do not inherit ours.
bool StartToolkit(int argc, char** argv) {
  constexpr const char* kToolkitGl = "GDK_GL";
  bool ours = !winsys::env_get(kToolkitGl) && winsys::env_set(kToolkitGl, "disable");
  bool started = wxEntryStart(argc, argv);
  if (ours) winsys::env_unset(kToolkitGl);
  return started;
}

}  // namespace

int RunApplication(CWinApp& app, int argc, char** argv) {
  WxUi ui;
  ScopedUi installed(ui);
  auto* bridge = new Bridge(app);  // wx deletes it at cleanup
  // Must precede the toolkit's start, which would otherwise create an application object of its
  // own.
  wxApp::SetInstance(bridge);
  if (!StartToolkit(argc, argv)) return 1;
  int code = 1;
  if (wxTheApp->CallOnInit()) {
    wxTheApp->OnRun();
    wxTheApp->OnExit();
    // Read before wxEntryCleanup deletes the bridge. The result is ExitInstance's, not OnRun's; it
    // stays 1 when InitInstance refused to start.
    code = bridge->m_nExitCode;
  }
  wxEntryCleanup();
  return code;
}

CSize GetScreenSize() { return Ui().ScreenSize(); }

}  // namespace classlib
