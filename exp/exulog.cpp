// Creating and closing the export log.
#include "exulog.h"

#include "exuenv.h"
#include "exuerr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool names_the_dump(const char* log_path, const char* dump_path) {
  if (std::strcmp(log_path, dump_path) == 0) return true;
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
