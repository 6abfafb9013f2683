// WOutput and WFOutput: formatted, unbuffered writes to the log.
#include "exuout.h"

#include "exulog.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
bool console_on = false;
}  // namespace

void exu_enable_console() { console_on = true; }

exunozero::exunozero() : held_(-1) {
  const int saved_errno = errno;  // a probe, no failure of the export
  if (fcntl(0, F_GETFD) == -1 && errno == EBADF) held_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
  errno = saved_errno;
}

exunozero::~exunozero() {
  if (held_ >= 0) close(held_);
}

int WOutput(int handle, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = exu_voutput(handle, format, args);
  va_end(args);
  return n;
}

int exu_voutput(int handle, const char* format, va_list argptr) {
  if (handle == EXU_CONSOLE && !console_on) return 0;
  return WFOutput(handle, format, argptr);
}

int WFOutput(int handle, const char* format, va_list argptr) {
  char text[EXU_OUTBUFSZ];
  const int n = std::vsnprintf(text, sizeof text, format, argptr);
  if (n <= 0) return n;
  const std::size_t length = std::strlen(text);
  const int saved_errno = errno;  // an ignored failure must not become the next report's 222
  if (exu_log_write(handle, text, length)) {
    errno = saved_errno;
    return n;
  }
  std::size_t done = 0;
  while (done < length) {
    const ssize_t w = write(handle, text + done, length - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;  // the reporter never fails: a lost log line is ignored
    done += static_cast<std::size_t>(w);
  }
  errno = saved_errno;
  return n;
}
