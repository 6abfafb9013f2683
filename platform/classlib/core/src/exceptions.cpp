// Messages and error-number mapping of the class library's exceptions.
#include "classlib/exceptions.h"

#include <cerrno>
#include <cstring>

// Turns causes and system error numbers into readable messages. A throw site supplies a cause,
// directly or through OsErrorToCause, and GetErrorMessage later picks the sentence for it, puts
// the file name in front and, for file errors, adds the system's own text. The message is built on
// demand, when what() or GetErrorMessage is called.
const char* CException::what() const noexcept {
  try {
    // Kept in a member so that the returned pointer outlives this call; the next what() on the
    // same object rewrites it.
    m_what = GetErrorMessage();
  } catch (...) {
    // Building the message can throw, for instance when memory runs out, and what() may not, so a
    // literal stands in.
    return "class library exception";
  }
  return m_what;
}

namespace {

CString WithFile(const CString& fileName, const char* text) {
  if (fileName.IsEmpty()) return CString(text);
  CString message;
  // The cast is needed because "%s" takes a plain pointer. The name is an argument and not part of
  // the format, so a '%' in it is harmless.
  message.Format("%s: %s", static_cast<const char*>(fileName), text);
  return message;
}

}  // namespace

CString CArchiveException::GetErrorMessage() const {
  // Kept for generic and for any value without a case of its own.
  const char* text = "Unexpected error in the archive.";
  switch (m_cause) {
    case none:
      text = "No error.";
      break;
    case generic:
      break;
    case readOnly:
      text = "Tried to write into an archive opened for reading.";
      break;
    case endOfFile:
      text = "The archive ends unexpectedly.";
      break;
    case writeOnly:
      text = "Tried to read from an archive opened for writing.";
      break;
    // Collections also throw this cause when an element is null or a back-reference.
    case badIndex:
      text = "The archive refers to an object or class it does not hold.";
      break;
    case badClass:
      text = "The archive holds an object of a class that cannot be read here.";
      break;
    case badSchema:
      text = "The archive holds an object of another version of its class.";
      break;
  }
  return WithFile(m_strFileName, text);
}

CString CFileException::GetErrorMessage() const {
  const char* text = "Unexpected file error.";
  switch (m_cause) {
    case none:
      text = "No error.";
      break;
    case genericException:
      break;
    case fileNotFound:
      text = "The file was not found.";
      break;
    case badPath:
      text = "The path is not valid.";
      break;
    case tooManyOpenFiles:
      text = "Too many files are open.";
      break;
    case accessDenied:
      text = "Access to the file was denied.";
      break;
    case invalidFile:
      text = "The file handle is not valid.";
      break;
    case removeCurrentDir:
      text = "The current directory cannot be removed.";
      break;
    case directoryFull:
      text = "The directory is full.";
      break;
    case badSeek:
      text = "The file position could not be set.";
      break;
    case hardIO:
      text = "A hardware error occurred on the file.";
      break;
    case sharingViolation:
      text = "The file is in use.";
      break;
    case lockViolation:
      text = "The file is locked.";
      break;
    case diskFull:
      text = "The disk is full.";
      break;
    case endOfFile:
      text = "The file ends unexpectedly.";
      break;
  }
  CString message = WithFile(m_strFileName, text);
  // Zero means that no system error is known. With EACCES on "a.dat" the result is "a.dat: Access
  // to the file was denied." followed by the system's text in brackets.
  if (m_lOsError != 0) {
    message += " (";
    message += std::strerror(m_lOsError);
    message += ")";
  }
  return message;
}

// Several numbers share one cause, so the mapping cannot be reversed; ThrowOsError stores the
// original number beside the cause to keep the detail.
CFileException::Cause CFileException::OsErrorToCause(int osError) {
  switch (osError) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR:
    case EINVAL:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case EBUSY:
    case ETXTBSY:
      return sharingViolation;
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    // An exhausted quota and a file over the size limit both count as a full disk.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskFull;
    default:
      return genericException;
  }
}

void CFileException::ThrowOsError(int osError, const CString& fileName) {
  throw CFileException(OsErrorToCause(osError), osError, fileName);
}
