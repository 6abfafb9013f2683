// The class library's exceptions. They are C++ exceptions, thrown by value and caught by
// reference at the frame that reports them, so destructors run on the way.
#ifndef CLASSLIB_EXCEPTIONS_H
#define CLASSLIB_EXCEPTIONS_H

#include <exception>

#include "classlib/cstring.h"

// The base of the class library's exceptions; what() is the same text as GetErrorMessage().
class CException : public std::exception {
 public:
  // A sentence for the user that says what went wrong.
  virtual CString GetErrorMessage() const = 0;
  const char* what() const noexcept override;

 private:
  mutable CString m_what;  // kept so that what()'s pointer stays valid
};

// A fault in an archive's contents or in its use.
class CArchiveException : public CException {
 public:
  enum Cause {
    none,
    generic,    // no finer cause: nesting or counts beyond the format's limits
    readOnly,   // a write into a loading archive
    endOfFile,  // the archive ended inside an item, or a length exceeds what remains
    writeOnly,  // a read from a storing archive
    badIndex,   // a reference to an index not (yet) in the archive, or to the wrong kind
    badClass,   // an unknown class, one not derived from the expected base, or not archivable
    badSchema,  // an object written with another schema than its class has now
  };

  explicit CArchiveException(Cause cause, CString fileName = CString())
      : m_cause(cause), m_strFileName(std::move(fileName)) {}
  CString GetErrorMessage() const override;

  Cause m_cause;
  CString m_strFileName;  // the archive's file, when known
};

// A failed file operation, with the system's error number.
class CFileException : public CException {
 public:
  enum Cause {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  CFileException() : m_cause(none), m_lOsError(0) {}
  CFileException(Cause cause, int osError, CString fileName)
      : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}
  CString GetErrorMessage() const override;

  // The cause that a system error number (errno) stands for.
  static Cause OsErrorToCause(int osError);
  // Throws the exception for system error `osError` on `fileName`.
  [[noreturn]] static void ThrowOsError(int osError, const CString& fileName);

  Cause m_cause;
  int m_lOsError;  // errno of the failed call; 0 when none
  CString m_strFileName;
};

#endif
