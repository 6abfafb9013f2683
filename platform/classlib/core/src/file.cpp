// CFile over POSIX file descriptors, with the write-then-rename replacement of modeReplace.
#include "classlib/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace {

// The directory part of a path ("." when it has none), for syncing after a rename.
CString DirectoryOf(const CString& path) {
  int slash = path.ReverseFind('/');
  if (slash < 0) return CString(".");
  if (slash == 0) return CString("/");
  return path.Left(slash);
}

// A new, exclusive temporary file beside `target`; returns its descriptor or -1 (errno set).
int CreateTemporaryBeside(const CString& target, CString& tempName) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName.Format("%s.%ld.%u.tmp", static_cast<const char*>(target), long(getpid()),
                    counter.fetch_add(1) ^ unsigned(std::time(nullptr)));
    int fd = ::open(tempName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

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
  if (IsOpen()) return fail(EBUSY);
  m_strFileName = path;
  m_bWriteFailed = false;

  if (nOpenFlags & modeReplace) {
    if ((nOpenFlags & 3) != modeWrite) return fail(EINVAL);
    // Replace what a symbolic link points to, not the link itself.
    CString target = path;
    struct stat st;
    bool exists = ::stat(path, &st) == 0;
    if (exists) {
      char resolved[PATH_MAX];
      if (::realpath(path, resolved)) target = resolved;
      if (::access(target, W_OK) != 0) return fail(errno);
    } else if (errno != ENOENT || !(nOpenFlags & modeCreate)) {
      return fail(errno);
    }
    CString tempName;
    int fd = CreateTemporaryBeside(target, tempName);
    if (fd < 0) return fail(errno);
    if (exists) (void)::fchmod(fd, st.st_mode & 07777);
    m_fd = fd;
    m_strTempName = tempName;
    m_strTargetName = target;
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
  auto* in = static_cast<const char*>(lpBuf);
  unsigned done = 0;
  while (done < nCount) {
    ssize_t n = ::write(m_fd, in + done, nCount - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      m_bWriteFailed = true;
      ThrowLastError();
    }
    done += unsigned(n);
  }
}

uint64_t CFile::Seek(int64_t lOff, SeekPosition nFrom) {
  if (!IsOpen()) CFileException::ThrowOsError(EBADF, m_strFileName);
  int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
  off_t at = ::lseek(m_fd, off_t(lOff), whence);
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
    m_bWriteFailed = true;
    ThrowLastError();
  }
}

void CFile::Flush() {
  if (!IsOpen()) return;
  if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
    m_bWriteFailed = true;
    ThrowLastError();
  }
}

void CFile::Close() {
  if (!IsOpen()) return;
  if (m_strTempName.IsEmpty()) {
    int rc = ::close(m_fd);
    m_fd = -1;
    if (rc != 0 && errno != EINTR) ThrowLastError();
    return;
  }
  // modeReplace: the new version must be whole on disk before it takes the file's name.
  int osError = 0;
  if (m_bWriteFailed)
    osError = EIO;
  else if (::fsync(m_fd) != 0)
    osError = errno;
  if (::close(m_fd) != 0 && osError == 0 && errno != EINTR) osError = errno;
  m_fd = -1;
  if (osError == 0 && ::rename(m_strTempName, m_strTargetName) != 0) osError = errno;
  if (osError != 0) {
    ::unlink(m_strTempName);
    m_strTempName.Empty();
    CFileException::ThrowOsError(osError, m_strFileName);
  }
  m_strTempName.Empty();
  int dir = ::open(DirectoryOf(m_strTargetName), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

void CFile::Abort() { Discard(); }

void CFile::Discard() noexcept {
  if (IsOpen()) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_strTempName.IsEmpty()) {
    ::unlink(m_strTempName);
    m_strTempName.Empty();
  }
}
