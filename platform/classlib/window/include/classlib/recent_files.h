// The recent-file list: the last files opened, newest first, shown as numbered items of the
// File menu and kept in the program's profile file in a section of its own
// ("[Recent File List]", keys "File1" to "File<n>").
#ifndef CLASSLIB_RECENT_FILES_H
#define CLASSLIB_RECENT_FILES_H

#include <string>
#include <vector>

#include "classlib/cstring.h"
#include "winsys/profile.h"

class CRecentFileList {
 public:
  static constexpr const char* kSection = "Recent File List";
  static constexpr unsigned kFirstCommand = 57616;  // commands kFirstCommand + index

  // A list of at most nSize entries.
  explicit CRecentFileList(int nSize);

  int GetSize() const { return m_nSize; }
  int GetCount() const { return static_cast<int>(m_files.size()); }
  // REQUIRES: 0 <= nIndex < GetCount().
  const CString& operator[](int nIndex) const { return m_files.at(static_cast<size_t>(nIndex)); }

  // Puts `path` first; the same path (compared exactly) further down moves up instead of
  // appearing twice; the oldest entry falls out when the list is full. Empty paths and paths
  // holding a line break (the profile file cannot keep them) are not added.
  void Add(const CString& path);
  // Removes entry nIndex; nothing when there is none.
  void Remove(int nIndex);

  // The entry's menu text: "&<n> <path>", n from 1.
  CString GetMenuText(int nIndex) const;

  // Reads the list from the profile file (absent or empty keys are skipped).
  void ReadList(const std::string& profilePath);
  // Writes the list: File1 onwards, and removes the keys of empty places. False when the
  // profile file could not be written.
  bool WriteList(const std::string& profilePath) const;
  // Adds WriteList's writes to `edits`, for a caller that writes other entries with them.
  void AddWrites(winsys::ProfileEdits& edits) const;

 private:
  int m_nSize;
  std::vector<CString> m_files;
};

#endif
