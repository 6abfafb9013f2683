// The operations on the application's records; see kyt_app_records.h.
#include "kyt_app_records.h"

#include <utility>
#include <vector>

#include "kyt_oproj.h"
#include "kyt_osess.h"

namespace {

// Copies settings from a given record into the matching entries of the application's lists, and
// removes entries from those lists. Projects match by exact path, connections by name without
// regard to case. Each search first collects the list entries of the wanted class with their
// positions, then acts on that copy. The holder of the lists is reached through the pointer below,
// which is null until one is installed and is never deleted here.
CKytAppRecords* g_pRecords = nullptr;

// The records of class T in `list`, in list order, with their positions.
template <class T>
std::vector<std::pair<POSITION, T*>> Records(CObList& list) {
  // Collected in full before the caller acts, so removing an entry cannot disturb a walk in
  // progress. GetNext moves pos on, so the entry's own position is saved first for RemoveAt.
  std::vector<std::pair<POSITION, T*>> records;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    POSITION at = pos;
    if (auto* record = dynamic_cast<T*>(list.GetNext(pos))) records.emplace_back(at, record);
  }
  return records;
}

}  // namespace

void CKytAppRecords::UpdateProject(const CKytOProj& project) {
  for (auto [pos, record] : Records<CKytOProj>(ProjectList())) {
    if (record->m_strPath == project.m_strPath) {
      record->m_strDescription = project.m_strDescription;
    }
  }
}

void CKytAppRecords::UpdateConnection(const CKytOSessR& connection) {
  for (auto [pos, record] : Records<CKytOSessR>(ConnectionList())) {
    if (record->m_strName.CompareNoCase(connection.m_strName) != 0) continue;
    record->m_strUser = connection.m_strUser;
    record->m_strPassword = connection.m_strPassword;
    // Travels with the password: it is kept only while the password is empty, so copying one alone
    // could pair a new password with an old protected one. The context and DBA flag are not
    // copied.
    record->m_strUnreadablePassword = connection.m_strUnreadablePassword;
    record->m_strDatabase = connection.m_strDatabase;
    record->m_bViewByOwner = connection.m_bViewByOwner;
    record->m_strDescription = connection.m_strDescription;
    record->m_bShowSys = connection.m_bShowSys;
    record->m_bShowSystem = connection.m_bShowSystem;
  }
}

void CKytAppRecords::UpdateLocalConnection(const CKytOSess& connection) {
  CKytOSessL* local = LocalConnection();
  if (local == nullptr) return;
  local->m_bViewByOwner = connection.m_bViewByOwner;
  local->m_bShowSys = connection.m_bShowSys;
  local->m_bShowSystem = connection.m_bShowSystem;
}

bool CKytAppRecords::RemoveProject(const CString& path) {
  CObList& list = ProjectList();
  for (auto [pos, record] : Records<CKytOProj>(list)) {
    if (record->m_strPath != path) continue;
    // Unlinked before deletion so the list never holds a dangling pointer. Only the first match
    // goes, while UpdateProject changes every match.
    list.RemoveAt(pos);
    delete record;
    return true;
  }
  return false;
}

bool CKytAppRecords::RemoveConnection(const CString& name) {
  CObList& list = ConnectionList();
  for (auto [pos, record] : Records<CKytOSessR>(list)) {
    if (record->m_strName.CompareNoCase(name) != 0) continue;
    list.RemoveAt(pos);
    // Also logs off if the record was connected, since its destructor deletes the context.
    delete record;
    return true;
  }
  return false;
}

CKytAppRecords* KytAppRecords() { return g_pRecords; }

CKytAppRecords* KytSetAppRecords(CKytAppRecords* records) {
  CKytAppRecords* before = g_pRecords;
  g_pRecords = records;
  return before;
}
