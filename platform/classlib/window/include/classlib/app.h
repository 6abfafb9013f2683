// The application: start-up and shut-down, the message loop, the main window, the document
// templates, the profile file and the recent-file list, and the File commands the class
// library answers (New, Open, the recent files, Print Setup, Exit).
//
// A program derives from CWinApp, overrides InitInstance and ExitInstance, and starts with
//   int main(int argc, char** argv) {
//     MyApp app;
//     return classlib::RunApplication(app, argc, argv);
//   }
// which installs the real UI seam, runs InitInstance, the message loop until the main window
// closes, then ExitInstance. Tests call InitInstance and ExitInstance themselves.
#ifndef CLASSLIB_APP_H
#define CLASSLIB_APP_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classlib/cmd_target.h"
#include "classlib/cstring.h"
#include "classlib/docview.h"
#include "classlib/recent_files.h"

class CWnd;

constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_MRU_FIRST = 57616;
constexpr unsigned ID_HELP_USING = 57667;

class CWinApp : public CCmdTarget {
  CL_DECLARE_DYNAMIC(CWinApp)

 public:
  // `appName` is the application's title (message box captions).
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  // Start-up; false ends the program.
  virtual bool InitInstance() { return true; }
  // Shut-down: stores the recent-file list; returns the program's exit code (0).
  virtual int ExitInstance();

  // The main window (not owned: the frame deletes itself with its window).
  CWnd* m_pMainWnd = nullptr;
  // The command line after the program's name, its arguments joined by blanks.
  CString m_lpCmdLine;

  // Profile file: the path of the ini file that the profile functions use.
  void SetProfilePath(const CString& path) { m_strProfilePath = path; }
  const CString& GetProfilePath() const { return m_strProfilePath; }
  CString GetProfileString(const char* section, const char* entry, const char* fallback = "");
  int GetProfileInt(const char* section, const char* entry, int fallback);
  // A null value removes the entry. False when the file could not be written.
  bool WriteProfileString(const char* section, const char* entry, const char* value);
  bool WriteProfileInt(const char* section, const char* entry, int value);

  // Reads the recent-file list of nMaxMRU entries from the profile file.
  void LoadStdProfileSettings(int nMaxMRU = 4);
  CRecentFileList* GetRecentFileList() const { return m_pRecentFiles.get(); }
  virtual void AddToRecentFileList(const CString& path);

  // Templates: owned by the application.
  void AddDocTemplate(CDocTemplate* pTemplate);
  const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
  // Opens `path` with the first template (a document already open on the same path is
  // activated instead); null when it cannot be opened.
  virtual CDocument* OpenDocumentFile(const char* lpszFileName);

  // Command handlers of the class library.
  virtual void OnFileNew();   // a new document of the first template
  virtual void OnFileOpen();  // the Open prompt with the first template's filter
  void OnFilePrintSetup();    // the printer setup dialog, owned by the main window
  void OnAppExit();           // closes the main window

  // Route: the application's own handlers.
  bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

 protected:
  // Opens recent file nID - ID_FILE_MRU_FIRST; one that cannot be opened leaves the list.
  void OnOpenRecentFile(unsigned nID);

 private:
  CString m_strProfilePath;
  std::unique_ptr<CRecentFileList> m_pRecentFiles;
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

// The running application, or null.
CWinApp* GetApp();

namespace classlib {

// Runs `app` as the program: installs the real UI seam, starts the toolkit, InitInstance,
// the message loop while the main window lives, ExitInstance. Returns the exit code (1 when
// the toolkit or InitInstance failed).
int RunApplication(CWinApp& app, int argc, char** argv);

// The screen's size in pixels (the UI seam's), for window placement.
CSize GetScreenSize();

}  // namespace classlib

#endif
