// CFile: a file on disk read and written with unbuffered system calls, and the base of the
// memory file. Failures throw CFileException; Open can report them instead.
//
// Files that hold user data are written with modeReplace: the bytes go to a new temporary
// file beside the target, and Close() renames it over the target, so a reader sees the old
// file or the whole new one. Abort(), a failed write, or destroying the object without
// Close() removes the temporary file and leaves the target as it was.
#ifndef CLASSLIB_FILE_H
#define CLASSLIB_FILE_H

#include <cstdint>

#include "classlib/cstring.h"
#include "classlib/exceptions.h"
#include "winsys/replace_file.h"

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    modeCreate = 0x1000,      // create the file, or empty it when it exists
    modeNoTruncate = 0x2000,  // with modeCreate: keep the contents of an existing file
    // With modeWrite: write a new version that replaces the file at Close(). Without
    // modeCreate the file must already exist and be writable.
    modeReplace = 0x10000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens as Open() does; throws CFileException on failure.
  CFile(const char* lpszFileName, unsigned nOpenFlags);
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens the file; on failure returns false and fills *pError (when given).
  // REQUIRES: the object holds no open file.
  virtual bool Open(const char* lpszFileName, unsigned nOpenFlags,
                    CFileException* pError = nullptr);

  // Reads up to nCount bytes; returns how many were read (fewer only at the end).
  virtual unsigned Read(void* lpBuf, unsigned nCount);
  // Writes all nCount bytes or throws.
  virtual void Write(const void* lpBuf, unsigned nCount);
  // Moves the position; returns the new position from the start.
  virtual uint64_t Seek(int64_t lOff, SeekPosition nFrom);
  virtual uint64_t GetPosition() const;
  virtual uint64_t GetLength() const;
  virtual void SetLength(uint64_t dwNewLen);
  virtual void Flush();
  // Closes the file; for modeReplace, makes the new version the file (throws on failure,
  // and then the old file stays).
  virtual void Close();
  // Closes without reporting errors; for modeReplace, discards the new version.
  virtual void Abort();

  bool IsOpen() const { return m_fd >= 0; }
  // The path given to Open.
  const CString& GetFilePath() const { return m_strFileName; }

 protected:
  [[noreturn]] void ThrowLastError() const;

 private:
  void Discard() noexcept;

  int m_fd = -1;
  CString m_strFileName;
  winsys::ReplacingFile m_replacement;  // modeReplace: the new version, until Close()
  bool m_bWriteFailed = false;          // modeReplace: a failed write forbids the replacement
};

#endif
