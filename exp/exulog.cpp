// Creating and closing the export log.
#include "exulog.h"

#include "exuenv.h"
#include "exuerr.h"
#include "exuout.h"
#include "winsys/replace_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int kMostLinks = 40;

// The log being written, its path and whether a write to it failed.
winsys::ReplacingFile log_file;
std::string log_name;
bool log_failed = false;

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
  bool opened = false;
  {
    const exunozero not_zero;  // descriptor 0 would read as "no log"
    opened = log_file.Open(log_path, 0666);
  }
  if (!opened) exuerr(EXU_NOCREATE, EXU_FATAL, log_path);
  errno = saved_errno;  // the look at an old log on the way is no error either
  log_name = log_path;
  log_failed = false;
  exuenv.logfile = log_file.Descriptor();
}

bool exu_log_write(int handle, const char* text, std::size_t size) {
  if (!log_file.IsOpen() || handle != log_file.Descriptor()) return false;
  if (!log_failed && !log_file.Write(text, size)) log_failed = true;
  return true;
}

bool exu_close_log() {
  exuenv.logfile = 0;
  if (!log_file.IsOpen()) return true;
  // A log that lost a write still goes through the commit, which refuses it.
  if (log_file.Commit()) return true;
  exuerr(EXU_NOCREATE, EXU_NONFATAL, log_name.c_str());
  return false;
}

int exu_log_handle() { return exuenv.logfile; }
