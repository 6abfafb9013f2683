// CFile over POSIX file descriptors; modeReplace writes through a replacing file.
#include "classlib/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

// Wraps a POSIX descriptor, either opened directly or borrowed from m_replacement when modeReplace
// is given. Reads, seeks and length calls use m_fd in both cases, while Write and the closing
// calls branch on whether the replacement is open. With modeReplace, the new content is committed
// by Close() alone; Abort() and the destructor abandon it. Failures are thrown as CFileException,
// except that Open reports them through its result and pError.
CFile::CFile(const char* lpszFileName, unsigned nOpenFlags) {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error)) throw error;
}

CFile::~CFile() {
  if (IsOpen()) Abort();
}

bool CFile::Open(const char* lpszFileName, unsigned nOpenFlags, CFileException* pError) {
  CString path(lpszFileName);
  auto fail = [&](int osError) {
    if (pError) *pError = CFileException(CFileException::OsErrorToCause(osError), osError, path);
    return false;
  };
  // Refused before any member changes, so the file already open stays usable.
  if (IsOpen()) return fail(EBUSY);
  m_strFileName = path;
  m_bWriteFailed = false;

  if (nOpenFlags & modeReplace) {
    // The low two bits hold the access mode; replacing works with write-only access.
    if ((nOpenFlags & 3) != modeWrite) return fail(EINVAL);
    struct stat st;
    // The target has to exist unless modeCreate is given. A failure other than ENOENT is reported
    // even then.
    if (::stat(path, &st) != 0 && (errno != ENOENT || !(nOpenFlags & modeCreate)))
      return fail(errno);
    if (!m_replacement.Open(path.str(), 0666)) return fail(errno);
    // Still owned by m_replacement, which is why Close and Discard do not pass it to ::close.
    m_fd = m_replacement.Descriptor();
    return true;
  }

  int flags = O_CLOEXEC;
  switch (nOpenFlags & 3) {
    case modeWrite:
      flags |= O_WRONLY;
      break;
    case modeReadWrite:
      flags |= O_RDWR;
      break;
    default:
      flags |= O_RDONLY;
      break;
  }
  if (nOpenFlags & modeCreate) {
    flags |= O_CREAT;
    if (!(nOpenFlags & modeNoTruncate)) flags |= O_TRUNC;
  }
  int fd = ::open(path, flags, 0666);
  if (fd < 0) return fail(errno);
  struct stat st;
  // A directory can be opened read-only without error, so it has to be turned away here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(EISDIR);
  }
  m_fd = fd;
  return true;
}

void CFile::ThrowLastError() const { CFileException::ThrowOsError(errno, m_strFileName); }

unsigned CFile::Read(void* lpBuf, unsigned nCount) {
  if (!IsOpen()) CFileException::ThrowOsError(EBADF, m_strFileName);
  auto* out = static_cast<char*>(lpBuf);
  unsigned done = 0;
  // read may return fewer bytes than asked, so the loop goes on until the count is met or the file
  // ends; a signal only repeats the call.
  while (done < nCount) {
    ssize_t n = ::read(m_fd, out + done, nCount - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
    if (n == 0) break;
    done += unsigned(n);
  }
  return done;
}

void CFile::Write(const void* lpBuf, unsigned nCount) {
  if (!IsOpen()) CFileException::ThrowOsError(EBADF, m_strFileName);
  if (m_replacement.IsOpen()) {
    if (!m_replacement.Write(lpBuf, nCount)) ThrowLastError();
    return;
  }
  auto* in = static_cast<const char*>(lpBuf);
  unsigned done = 0;
  while (done < nCount) {
    ssize_t n = ::write(m_fd, in + done, nCount - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowLastError();
    }
    done += unsigned(n);
  }
}

uint64_t CFile::Seek(int64_t lOff, SeekPosition nFrom) {
  if (!IsOpen()) CFileException::ThrowOsError(EBADF, m_strFileName);
  int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
  off_t at = ::lseek(m_fd, off_t(lOff), whence);
  // The cause is named directly, since OsErrorToCause would turn lseek's EINVAL into badPath.
  if (at < 0) throw CFileException(CFileException::badSeek, errno, m_strFileName);
  return uint64_t(at);
}

uint64_t CFile::GetPosition() const {
  if (!IsOpen()) CFileException::ThrowOsError(EBADF, m_strFileName);
  off_t at = ::lseek(m_fd, 0, SEEK_CUR);
  if (at < 0) throw CFileException(CFileException::badSeek, errno, m_strFileName);
  return uint64_t(at);
}

uint64_t CFile::GetLength() const {
  if (!IsOpen()) CFileException::ThrowOsError(EBADF, m_strFileName);
  struct stat st;
  if (::fstat(m_fd, &st) != 0) ThrowLastError();
  return uint64_t(st.st_size);
}

void CFile::SetLength(uint64_t dwNewLen) {
  if (!IsOpen()) CFileException::ThrowOsError(EBADF, m_strFileName);
  if (::ftruncate(m_fd, off_t(dwNewLen)) != 0) {
    // Remembered so that Close() abandons a replacement instead of committing it.
    m_bWriteFailed = true;
    ThrowLastError();
  }
}

void CFile::Flush() {
  if (!IsOpen()) return;
  // EINVAL and EROFS mean that the descriptor does not support syncing, which is not counted as a
  // failed write.
  if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
    m_bWriteFailed = true;
    ThrowLastError();
  }
}

void CFile::Close() {
  if (!IsOpen()) return;
  const int fd = m_fd;
  // Cleared before anything can throw, so the object counts as closed even if closing fails and
  // the descriptor is not closed twice.
  m_fd = -1;
  if (!m_replacement.IsOpen()) {
    if (::close(fd) != 0 && errno != EINTR) ThrowLastError();
    return;
  }
  if (m_bWriteFailed) {
    m_replacement.Abandon();
    CFileException::ThrowOsError(EIO, m_strFileName);
  }
  if (!m_replacement.Commit()) CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Abort() { Discard(); }

void CFile::Discard() noexcept {
  if (m_replacement.IsOpen()) {
    m_replacement.Abandon();
  } else if (IsOpen()) {
    ::close(m_fd);
  }
  m_fd = -1;
}
