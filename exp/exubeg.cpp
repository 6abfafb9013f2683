// BeginExport and EndExport.
#include "exubeg.h"

#include <cerrno>
#include <cstring>

#include "dumpfile.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exulog.h"
#include "exunls.h"
#include "exusts.h"
#include "exustr.h"
#include "exusup.h"
#include "pelin.h"
#include "tvx72_upi.h"

namespace {

constexpr int kSession = 0;
constexpr int EXU_BADLOGON = 4;
constexpr int kEndedClean = 200;
constexpr int kEndedWarnings = 236;

bool started = false;  // a start-up ran and its shut-down has not

}  // namespace

void exu_start_env() {
  exu_clear_env();
  exuenv.mode = 1;
  exuenv.raw = 1;
  exu_set_max_cursors(EXU_MAXCRS);
  exu_set_cursor_area(EXU_CURCSZ);
  exuenv.arraysz = 4096;
  exu_set_record_length(EXU_RECLEN);
  exuenv.analmod = 2;
  exuenv.expver = 2;
  started = true;
  errno = 0;
}

int BeginExport(const export_objs* objects) {
  exu_start_env();

  // The dump's name is completed first, so a log that would name it is refused before
  // anything is created.
  exu_name_dump(objects->efname, "DMP");
  if (objects->create_log) {
    char log_path[256];
    exu_bounded_copy(log_path, sizeof log_path, objects->elfname);
    sldext(log_path, sizeof log_path, "LOG");
    exu_open_log(log_path, exu_dump_name());
  }

  exu_take_record_buffer();
  exu_take_statement_buffer();
  exu_open_messages();

  exuiss();
  exu_bounded_copy(exuenv.uname, sizeof exuenv.uname, objects->uname);
  exu_bounded_copy(exuenv.psswd, sizeof exuenv.psswd, objects->psswd);
  exuicm();

  const int code = upilon(kSession, exuenv.uname, -1, exuenv.psswd, -1, "", 0);
  // The password is not needed again.
  std::memset(exuenv.psswd, 0, sizeof exuenv.psswd);
  if (code != 0) {
    const bool refused =
        code == UPI_NO_DEFAULT_USER || code == UPI_NULL_PASSWORD || code == TVX72_LOGON_DENIED;
    exuerr(refused ? EXU_BADLOGON : EXU_DBERROR, EXU_NONFATAL);
    return 3;
  }
  exuenv.li = 1;
  if (upiopn(kSession, &exuenv.dmpcrs, exu_cursor_area()) != 0) exuerr(EXU_DBERROR, EXU_FATAL);
  // The client library's own use of the system (its database file) is no failure of the
  // export: report 222 is for the export's own calls.
  errno = 0;

  exuenv.fdbk_st = {0, 0};
  exuenv.procopt = exucpo();
  exuenv.blksz = exudbz();

  exugus(0, exuenv.uname, &exuenv.userid, exuenv.psswd);
  lxncop(exuenv.ename, sizeof exuenv.ename, exuenv.uname, exu_lxhnd(), exu_lxglo());
  exuenv.curuid = exuenv.userid;
  exuenv.isDBA = IsDBA();

  if (exucre(exu_dump_name()) < 0) {
    exuerr(EXU_NOCREATE, EXU_NONFATAL, exu_dump_name());
    return 3;
  }
  exuwrh();
  return 0;
}

int EndExport(int status) {
  if (!started) return status;
  started = false;
  exucfn();
  if (exuenv.li) {
    upilof(kSession);
    exuenv.li = 0;
  } else {
    upidhs(kSession);
  }
  if (exu_dump_descriptor() > 0) {
    try {
      exufls();
    } catch (const exuunwind&) {
      status = 3;
    }
    if (!exu_close_dump()) {
      // The dump could not reach the disk, or a file took its name meanwhile.
      exuerr(errno == EEXIST ? EXU_NOCREATE : EXU_WRITEFAILED, EXU_NONFATAL, exu_dump_name());
      status = 3;
    }
  }

  if (status == 3) {
    exuerr(EXU_FAILED, EXU_NONFATAL);
  } else if (status == 1 && exuenv.error != 0) {
    exu_summary(kEndedWarnings);
  } else {
    exu_summary(kEndedClean);
  }

  if (!exu_close_log()) status = 3;
  exu_close_messages();
  exu_free_dump_buffers();
  exu_free_cursor_cache();
  exu_free_language_blocks();
  return status;
}
