// Replacing a file through a temporary file and one rename.
#include "winsys/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace winsys {
namespace {

// Puts new contents at a path through a temporary file beside it, so the old file stays whole
// until one final step. Open creates the temporary file, Write fills it, and Commit syncs, closes
// and gives it the target name; Abandon, also run by the destructor, removes what was not
// committed. WriteWhole runs that order for both public functions. A single planned failure,
// shared by all threads under a lock, lets tests make a chosen call of a chosen step fail.
struct PlannedFailure {
  std::mutex lock;
  testing::ReplaceStep step = testing::ReplaceStep::kOpen;
  int remaining = 0;  // calls of `step` until the failure; 0 when none is armed
  bool fired = false;
};

PlannedFailure& Planned() {
  static PlannedFailure planned;
  return planned;
}

// True (errno EIO) when this call of `step` is the one a test asked to fail.
bool FailsNow(testing::ReplaceStep step) {
  PlannedFailure& planned = Planned();
  std::lock_guard<std::mutex> hold(planned.lock);
  // Only calls of the armed step count down. With remaining at 2, the first call lowers it to 1
  // and passes, the second reaches 0 and fails, and later calls pass because 0 means disarmed.
  if (planned.remaining == 0 || planned.step != step || --planned.remaining != 0) return false;
  planned.fired = true;
  errno = EIO;
  return true;
}

// Gives "." for "x", "/" for "/x" and "a" for "a/x".
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, exclusive file beside `target`; its descriptor, or -1 with errno set.
int CreateBeside(const std::string& target, mode_t mode, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + "." + std::to_string(getpid()) + "." +
           std::to_string(counter.fetch_add(1) ^ unsigned(std::time(nullptr))) + ".tmp";
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // O_EXCL turns a name already in use into EEXIST, which earns another try; any other error
    // ends the loop at once.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Abandon(); }

bool ReplacingFile::Open(const std::string& path, mode_t newFileMode) {
  Abandon();
  m_failed = false;
  std::string target = path;
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    char resolved[PATH_MAX];
    // Following links here makes the rename replace the file a link points to, not the link
    // itself.
    if (::realpath(path.c_str(), resolved)) target = resolved;
    // Rename needs write permission on the directory alone, so a read-only file has to be refused
    // explicitly.
    if (::access(target.c_str(), W_OK) != 0) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  if (FailsNow(testing::ReplaceStep::kOpen)) return false;
  // A new file gets its mode (less the umask) at creation; a replacement starts private and
  // takes the old file's bits, which may be wider than the umask allows.
  int fd = CreateBeside(target, exists ? 0600 : newFileMode, m_temp);
  if (fd < 0) return false;
  // Open still succeeds after a failed fchmod, but Commit will then refuse with EIO, so the file
  // is not replaced with the wrong mode.
  if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) m_failed = true;
  m_fd = fd;
  m_target = target;
  return true;
}

// Loops because write may take only part of the data. A size of zero makes no system call and
// returns true.
bool ReplacingFile::Write(const void* data, size_t size) {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  const auto* bytes = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    if (FailsNow(testing::ReplaceStep::kWrite)) {
      m_failed = true;
      return false;
    }
    ssize_t put = ::write(m_fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      // The mark outlives this call, so Commit refuses a partly written file even if the caller
      // ignores the result.
      m_failed = true;
      return false;
    }
    done += size_t(put);
  }
  return true;
}

// Whatever the result, the descriptor is closed and m_temp is empty afterwards, so a further
// Commit fails with EBADF until Open is called again.
bool ReplacingFile::Commit(bool replaceExisting) {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  int error = m_failed ? EIO : 0;
  // Syncing before the rename keeps the target name from pointing at data that has not reached the
  // disk.
  if (error == 0 && (FailsNow(testing::ReplaceStep::kSync) || ::fsync(m_fd) != 0)) error = errno;
  if (::close(m_fd) != 0 && error == 0 && errno != EINTR) error = errno;
  m_fd = -1;
  // A hard link takes the name only while it is free; the temporary name then goes.
  auto take_name = [&] {
    if (replaceExisting) return ::rename(m_temp.c_str(), m_target.c_str()) == 0;
    if (::link(m_temp.c_str(), m_target.c_str()) != 0) return false;
    ::unlink(m_temp.c_str());
    return true;
  };
  if (error == 0 && (FailsNow(testing::ReplaceStep::kRename) || !take_name())) error = errno;
  if (error != 0) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
    // Restored because unlink may have changed errno.
    errno = error;
    return false;
  }
  m_temp.clear();
  // The new name itself must survive a crash too.
  int dir = ::open(DirectoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure here is ignored, since the new file already has its name.
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return true;
}

void ReplacingFile::Abandon() noexcept {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_temp.empty()) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
  }
}

namespace {

bool WriteWhole(const std::string& path, std::string_view bytes, mode_t newFileMode,
                bool replaceExisting, std::string* error) {
  ReplacingFile file;
  // errno is saved first because building the message can change it.
  auto fail = [&](const char* what) {
    const int saved = errno;
    if (error) *error = std::string(what) + path + ": " + std::strerror(saved);
    errno = saved;
    return false;
  };
  if (!file.Open(path, newFileMode)) return fail("cannot create a file to replace ");
  if (!file.Write(bytes.data(), bytes.size())) return fail("cannot write the new contents of ");
  if (!file.Commit(replaceExisting)) return fail(replaceExisting ? "cannot replace " : "cannot create ");
  return true;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, mode_t newFileMode,
                         std::string* error) {
  return WriteWhole(path, bytes, newFileMode, true, error);
}

// An existing target is noticed at the link in Commit, after the contents were written, and fails
// with EEXIST.
bool CreateFileContents(const std::string& path, std::string_view bytes, mode_t newFileMode,
                        std::string* error) {
  return WriteWhole(path, bytes, newFileMode, false, error);
}

namespace testing {

void FailReplaceStep(ReplaceStep step, int n) {
  PlannedFailure& planned = Planned();
  std::lock_guard<std::mutex> hold(planned.lock);
  planned.step = step;
  planned.remaining = n > 0 ? n : 0;
  planned.fired = false;
}

bool ReplaceStepFailed() {
  PlannedFailure& planned = Planned();
  std::lock_guard<std::mutex> hold(planned.lock);
  return planned.fired;
}

// Runs attempt with the first, second and later calls of each step failing, until a run ends
// without the failure firing. If attempt writes three times, n = 1 to 3 fire and n = 4 completes,
// which moves on to the next step. So attempt must also cope with success.
void ForEachReplaceFailure(const std::function<void(ReplaceStep step, int n)>& attempt) {
  for (ReplaceStep step :
       {ReplaceStep::kOpen, ReplaceStep::kWrite, ReplaceStep::kSync, ReplaceStep::kRename}) {
    for (int n = 1;; ++n) {
      FailReplaceStep(step, n);
      attempt(step, n);
      // Read before the disarming call, which clears the flag.
      const bool fired = ReplaceStepFailed();
      FailReplaceStep(step, 0);
      if (!fired) break;
    }
  }
}

}  // namespace testing
}  // namespace winsys
