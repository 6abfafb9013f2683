// Creating and closing the export log.
#include "exulog.h"

#include "exuenv.h"
#include "exuerr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kMostLinks = 40;

namespace fs = std::filesystem;

// Where a write to `path` lands: its links followed to the end (also to a file not yet
// created), then its directory resolved and the final name kept.
fs::path landing(const char* path) {
  std::error_code ec;
  fs::path p(path);
  for (int hops = 0; hops < kMostLinks && fs::is_symlink(p, ec); ++hops) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  fs::path dir = p.parent_path();
  if (dir.empty()) dir = ".";
  const fs::path resolved = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  return (ec ? dir : resolved) / p.filename();
}

bool names_the_dump(const char* log_path, const char* dump_path) {
  if (landing(log_path).lexically_normal() == landing(dump_path).lexically_normal()) return true;
  // Two names of one file (a hard link).
  struct stat log_file {};
  struct stat dump_file {};
  return stat(log_path, &log_file) == 0 && stat(dump_path, &dump_file) == 0 &&
         log_file.st_dev == dump_file.st_dev && log_file.st_ino == dump_file.st_ino;
}

}  // namespace

void exu_open_log(const char* log_path, const char* dump_path) {
  exuenv.logfile = 0;
  const int saved_errno = errno;  // a failed stat is no error of the export
  const bool refused = names_the_dump(log_path, dump_path);
  errno = saved_errno;
  if (refused) exuerr(EXU_NOCREATE, EXU_FATAL, log_path);
  int fd = open(log_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd == 0) {
    // Descriptor 0 would read as "no log": move it.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    fd = moved;
  }
  if (fd < 0) exuerr(EXU_NOCREATE, EXU_FATAL, log_path);
  exuenv.logfile = fd;
}

void exu_close_log() {
  if (exuenv.logfile > 0) close(exuenv.logfile);
  exuenv.logfile = 0;
}
