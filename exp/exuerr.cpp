// The reporter, the export's message file and the summary lines.
#include "exuerr.h"

#include "exuenv.h"
#include "exulog.h"
#include "exunls.h"
#include "exuout.h"
#include "tvx72_upi.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

// Product and facility are set before the file is open, so a report made before it (the log
// failing to open) still names them in PELIN's missing-message text.
lmshdl exumhd = {LMS_NOFILE, 0, -1, 0, 0, 0, 0, nullptr, "KESTO72", "EXP", ""};
alignas(16) unsigned char exumca[EXU_MSGCACHESZ];

namespace {

constexpr std::size_t kTextSize = 512;
constexpr std::size_t kDbTextSize = 512;

// Writes to the console and, when a log is open, to the log.
void both_v(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
void both_v(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  exu_voutput(EXU_CONSOLE, format, args);
  if (exu_log_handle() > 0) exu_voutput(exu_log_handle(), format, again);
  va_end(again);
}

void both(const char* format, ...) __attribute__((format(printf, 1, 2)));
void both(const char* format, ...) {
  va_list args;
  va_start(args, format);
  both_v(format, args);
  va_end(args);
}

void message_text(int mno, char* text) {
  lmsagbf(&exumhd, static_cast<uint32_t>(mno), text, kTextSize, exu_lxglo());
}

}  // namespace

bool exu_open_messages() {
  if (lmsaip(&exumhd, "KESTO72", "EXP", 0, exu_lxhnd(), exu_lxglo(), nullptr) == nullptr)
    return false;
  if (lmsacin(exumca, sizeof exumca, 1) == 0) lmsacbn(&exumhd, exumca, 1);
  return true;
}

void exu_close_messages() { lmsacls(&exumhd, exu_lxglo()); }

void exuerr(int mno, int severity, ...) {
  // Writing the report may touch errno; the one that counts is the caller's.
  const int caller_errno = errno;
  exuenv.error = mno;
  both("\nEXP-%05d: ", mno);

  char text[kTextSize];
  message_text(mno, text);
  if (mno == EXU_DBERROR) {
    both(text, static_cast<unsigned>(upi_last_status.code));
    char dbtext[kDbTextSize] = "";
    upigml(dbtext, sizeof dbtext);
    const std::size_t n = std::strlen(dbtext);
    if (n > 0 && dbtext[n - 1] == '\n') dbtext[n - 1] = '\0';
    if (dbtext[0] != '\0') both("\n%s", dbtext);
  } else {
    va_list args;
    va_start(args, severity);
    both_v(text, args);
    va_end(args);
  }

  if (caller_errno != 0) {
    both("\nEXP-%05d: ", EXU_OSERROR);
    message_text(EXU_OSERROR, text);
    both(text, caller_errno);
    errno = caller_errno;
    exuser(0);
    if (exu_log_handle() > 0) {
      errno = caller_errno;
      exuser(1);
    }
  }
  errno = 0;

  if (severity == EXU_FATAL) throw exuunwind{mno};
}

void exuser(int log) {
  const char* text = std::strerror(errno);
  if (log == 0) {
    WOutput(EXU_CONSOLE, "\nSystem error message: %s\n", text);
  } else if (exu_log_handle() > 0) {
    WOutput(exu_log_handle(), "\nSystem error message: %s\n", text);
  }
}

void exu_summary(int mno, ...) {
  char text[kTextSize];
  message_text(mno, text);
  va_list args;
  va_start(args, mno);
  both_v(text, args);
  va_end(args);
}
