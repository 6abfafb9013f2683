// CKytApp's records in kyt.ini: the start-up steps that read them and the shut-down steps
// that write them back.
#include <sys/stat.h>

#include <string>

#include "classlib/ui_seam.h"
#include "kyt_app.h"
#include "kyt_connect_entry.h"
#include "kyt_db_context.h"
#include "kyt_obj_strings.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "winsys/profile.h"

namespace {

// Turns the numbered entries of kyt.ini into project and connection objects at start-up and writes
// them back at shut-down. ReadRecords fills the two lists, the local connection and the counts
// found in the file; AddProject may extend the project list in between; WriteRecords gathers the
// changes in one batch, frees the objects and applies the batch. The counts kept from reading tell
// WriteRecords which numbers a shortened list no longer uses. Passwords go through the connect
// entry functions in both directions.
constexpr const char* kMain = "Main";
constexpr const char* kSession = "Session";
constexpr const char* kLocal = "Local";

// Numbers start at 1 and carry no padding: Key("Proj", 3) gives "Proj3".
std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }

// The file-name part of a path: no directory and no extension.
CString ProjectName(const CString& path) {
  // Without a slash ReverseFind gives -1, so Mid(0) keeps the whole text. "/work/sales.v2.prj"
  // becomes "sales.v2.prj" here and "sales.v2" below, since the last dot alone is cut.
  CString name = path.Mid(path.ReverseFind('/') + 1);
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

int CountOf(CWinApp& app, const char* key) {
  // The count comes from an editable file and drives loops that allocate objects, so it is held
  // between 0 and kKytMaxIniCount; a missing key counts as 0.
  int n = app.GetProfileInt(kMain, key, 0);
  return n < 0 ? 0 : n > kKytMaxIniCount ? kKytMaxIniCount : n;
}

}  // namespace

void CKytApp::PrepareLocalLogOn() {
  // A temporary session takes the entry, so neither m_pLocalConnection nor the clear-password flag
  // is touched. A password that cannot be opened leaves m_strPassword empty, and then no log-on is
  // prepared.
  CKytOSessL local;
  KytReadConnectEntry(GetProfileString(kLocal, "Sess"), local);
  if (!local.m_strUser.IsEmpty() && !local.m_strPassword.IsEmpty())
    CKytDbContext::PrepareLogOn(local.m_strUser, local.m_strPassword, local.m_strDatabase);
}

// Expects empty lists and no local connection yet, because it appends to the lists and overwrites
// the pointer. The objects made here belong to the application until WriteRecords deletes them.
void CKytApp::ReadRecords() {
  m_nProjCount = CountOf(*this, "ProjCnt");
  m_nSessCount = CountOf(*this, "SessCnt");
  for (int n = 1; n <= m_nProjCount; ++n) {
    auto* project = new CKytOProj;
    project->m_strPath = GetProfileString(kMain, Key("Proj", n).c_str());
    project->m_strDescription = GetProfileString(kMain, Key("ProjDesc", n).c_str());
    project->m_strName = ProjectName(project->m_strPath);
    m_projectList.AddTail(project);
  }
  m_pLocalConnection = new CKytOSessL;
  m_pLocalConnection->m_strName = KytLoadString(kIdsLocalDatabase);
  // Remembered until shut-down, where it decides whether the local entry is rewritten in protected
  // form.
  m_bLocalPasswordInClear = KytReadConnectEntry(GetProfileString(kLocal, "Sess"),
                                                *m_pLocalConnection) == KytPasswordForm::kClear;
  for (int n = 1; n <= m_nSessCount; ++n) {
    auto* connection = new CKytOSessR;
    connection->m_strName = GetProfileString(kMain, Key("Sess", n).c_str());
    connection->m_strDescription = GetProfileString(kMain, Key("SessDesc", n).c_str());
    // The same key serves two sections: "Sess2" in Main is the display name, "Sess2" in Session
    // the connect entry.
    KytReadConnectEntry(GetProfileString(kSession, Key("Sess", n).c_str()), *connection);
    m_connectionList.AddTail(connection);
  }
  m_bRecordsRead = true;
}

void CKytApp::WriteRecords() {
  // Every entry, and the recent files with them, goes to the file at once: kyt.ini is
  // replaced once at most, not once for each entry that changes.
  winsys::ProfileEdits edits;
  CString problems;
  CString written;
  // Queues one change and notes its name for the user: a refused change goes straight to problems,
  // an accepted one to written, which matters only if the whole batch fails later.
  auto write = [&](const char* section, const std::string& key, const char* value) {
    CString line = CString("\n[") + section + "] " + key.c_str();
    std::optional<std::string_view> v;
    // A null value leaves v without a value, which is different from an empty string, kept as an
    // entry with empty text.
    if (value) v = value;
    if (edits.add(section, key, v)) {
      written += line;
    } else {
      problems += line;
    }
  };

  // The local entry is never rewritten but to protect a password that stood in clear.
  if (m_bLocalPasswordInClear && m_pLocalConnection) {
    CString error;
    if (std::optional<CString> entry = KytMakeConnectEntry(*m_pLocalConnection, &error))
      write(kLocal, "Sess", *entry);
  }
  delete m_pLocalConnection;
  m_pLocalConnection = nullptr;

  int nProjects = 0;
  for (POSITION pos = m_projectList.GetHeadPosition(); pos;) {
    // GetNext moves pos on before the object is deleted; the list holds dangling pointers from
    // then until RemoveAll.
    auto* project = static_cast<CKytOProj*>(m_projectList.GetNext(pos));
    ++nProjects;
    write(kMain, Key("Proj", nProjects), project->m_strPath);
    write(kMain, Key("ProjDesc", nProjects), project->m_strDescription);
    delete project;
  }
  m_projectList.RemoveAll();

  int nConnections = 0;
  for (POSITION pos = m_connectionList.GetHeadPosition(); pos;) {
    auto* connection = static_cast<CKytOSessR*>(m_connectionList.GetNext(pos));
    ++nConnections;
    write(kMain, Key("Sess", nConnections), connection->m_strName);
    write(kMain, Key("SessDesc", nConnections), connection->m_strDescription);
    CString error;
    std::optional<CString> entry = KytMakeConnectEntry(*connection, &error);
    if (!entry) {
      // Never in clear: the entry goes without its password, and the user is told.
      CKytOSessR withoutPassword(*connection);
      withoutPassword.m_strPassword.Empty();
      // With both password fields empty KytMakeConnectEntry has nothing to protect and cannot
      // fail, so entry holds a value when it is dereferenced below.
      withoutPassword.m_strUnreadablePassword.Empty();
      entry = KytMakeConnectEntry(withoutPassword, nullptr);
      classlib::AppMessageBox("The password of the connection \"" + connection->m_strName +
                                  "\" could not be protected and was not saved: " + error,
                              MB_OK | MB_ICONEXCLAMATION);
    }
    write(kSession, Key("Sess", nConnections), *entry);
    delete connection;
  }
  m_connectionList.RemoveAll();

  write(kMain, "ProjCnt", std::to_string(nProjects).c_str());
  write(kMain, "SessCnt", std::to_string(nConnections).c_str());
  // Clears the numbers left over from a longer list: with 5 projects read and 3 left, Proj4, Proj5
  // and their descriptions are queued without a value.
  for (int k = nProjects + 1; k <= m_nProjCount; ++k) {
    write(kMain, Key("Proj", k), nullptr);
    write(kMain, Key("ProjDesc", k), nullptr);
  }
  for (int k = nConnections + 1; k <= m_nSessCount; ++k) {
    write(kMain, Key("Sess", k), nullptr);
    write(kMain, Key("SessDesc", k), nullptr);
    write(kSession, Key("Sess", k), nullptr);
  }
  if (CRecentFileList* recent = GetRecentFileList()) recent->AddWrites(edits);
  // If the batch cannot be applied, none of the accepted entries can be counted as saved, so they
  // join the reported problems.
  if (!edits.apply(GetProfilePath().str())) problems += written;
  m_bRecordsRead = false;  // written and deleted: a second shut-down writes nothing
  // Connect entries hold protected passwords, but the file is the user's own all the same.
  chmod(m_szProfilePath, 0600);
  if (!problems.IsEmpty()) {
    classlib::AppMessageBox(
        "These entries could not be written to " + m_szProfilePath + ":" + problems,
        MB_OK | MB_ICONEXCLAMATION);
  }
}

// Returns null when a project with exactly the same path is already listed. Otherwise the list
// owns the new project, and the caller merely borrows the pointer.
CKytOProj* CKytApp::AddProject(const CString& path) {
  for (POSITION pos = m_projectList.GetHeadPosition(); pos;) {
    if (static_cast<CKytOProj*>(m_projectList.GetNext(pos))->m_strPath == path) return nullptr;
  }
  auto* project = new CKytOProj;
  project->m_strPath = path;
  project->m_strName = ProjectName(path);
  m_projectList.AddTail(project);
  return project;
}
