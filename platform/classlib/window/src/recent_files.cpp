// The recent-file list and its profile section.
#include "classlib/recent_files.h"

#include <algorithm>


namespace {

// Keeps recent paths newest first, without duplicates and at most m_nSize long, and stores them in
// a profile section under keys numbered from 1, so index 0 is File1.
std::string Key(int n) { return "File" + std::to_string(n); }

}  // namespace

CRecentFileList::CRecentFileList(int nSize) : m_nSize(nSize > 0 ? nSize : 1) {}

void CRecentFileList::Add(const CString& path) {
  // A line break would split the entry in the line-based profile, so such a path is ignored.
  if (path.IsEmpty() || path.Find('\n') >= 0 || path.Find('\r') >= 0) return;
  std::erase(m_files, path);
  m_files.insert(m_files.begin(), path);
  if (GetCount() > m_nSize) m_files.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int nIndex) {
  if (nIndex >= 0 && nIndex < GetCount()) m_files.erase(m_files.begin() + nIndex);
}

CString CRecentFileList::GetMenuText(int nIndex) const {
  CString text;
  // The ampersand makes the first digit the mnemonic: index 0 gives "&1 " and the path.
  text.Format("&%d %s", nIndex + 1, static_cast<const char*>((*this)[nIndex]));
  return text;
}

// Empty and repeated entries are skipped, so File1 and File3 without File2 become indexes 0 and 1.
void CRecentFileList::ReadList(const std::string& profilePath) {
  m_files.clear();
  for (int n = 1; n <= m_nSize; ++n) {
    std::string path = winsys::profile_string(profilePath, kSection, Key(n), "");
    if (!path.empty() &&
        std::find(m_files.begin(), m_files.end(), CString(path)) == m_files.end()) {
      m_files.push_back(path);
    }
  }
}

bool CRecentFileList::WriteList(const std::string& profilePath) const {
  winsys::ProfileEdits edits;
  AddWrites(edits);
  return edits.apply(profilePath);
}

void CRecentFileList::AddWrites(winsys::ProfileEdits& edits) const {
  // Every key up to the limit is covered, so a shorter list leaves no stale entries: with two
  // files and a limit of four, File3 and File4 get no value and are removed.
  for (int n = 1; n <= m_nSize; ++n) {
    std::optional<std::string_view> value;
    if (n <= GetCount()) value = m_files[static_cast<size_t>(n - 1)].str();
    // Removing a key of a file that does not exist creates nothing.
    edits.add(kSection, Key(n), value);
  }
}
