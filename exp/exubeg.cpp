// BeginExport and EndExport.
#include "exubeg.h"

#include <cerrno>
#include <cstring>

#include "dumpfile.h"
#include "exualc.h"
#include "exucur.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exulog.h"
#include "exusts.h"
#include "exusup.h"
#include "morvo.h"
#include "pelin.h"
#include "tvx72_upi.h"

namespace {

constexpr int kSession = 0;
constexpr int EXU_BADLOGON = 4;
constexpr int kEndedClean = 200;
constexpr int kEndedWarnings = 236;

bool started = false;  // a start-up ran and its shut-down has not

void bounded_copy(char* dst, std::size_t size, const char* src) {
  const std::size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

void release(void* block) {
  if (block != nullptr) morvo_free(block, __FILE__, __LINE__);
}

}  // namespace

bool exu_language_blocks() {
  lxldini(&exuenv.cbk);
  // The caller's blocks first: the loading handle can be released only through a context
  // bound to it.
  exuenv.gloptr = static_cast<lxglo*>(exumlc(LXGLO_SIZE));
  exuenv.handle = static_cast<lxhnd*>(exumlc(LXHND_SIZE));
  exuenv.dhl = exuenv.gloptr != nullptr && exuenv.handle != nullptr
                   ? lxlinit(&exuenv.cbk, LXLINIT_BUILTIN)
                   : nullptr;
  const bool bound = exuenv.dhl != nullptr && lxinitc(exuenv.gloptr, exuenv.dhl) != nullptr;
  if (bound && lxhcurrlangid(exuenv.handle, exuenv.gloptr) != nullptr) return true;
  if (bound) lxlterm(exuenv.gloptr);
  lxldfcb(&exuenv.cbk);
  if (exuenv.gloptr != nullptr) morvo_free(exuenv.gloptr, __FILE__, __LINE__);
  if (exuenv.handle != nullptr) morvo_free(exuenv.handle, __FILE__, __LINE__);
  exuenv.gloptr = nullptr;
  exuenv.handle = nullptr;
  exuenv.dhl = nullptr;
  return false;
}

void exu_start_env() {
  lxhnd* const handle = exuenv.handle;
  lxglo* const gloptr = exuenv.gloptr;
  lxldhdl* const dhl = exuenv.dhl;
  const lxldcbk cbk = exuenv.cbk;
  exuenv = exuenvd{};
  exuenv.handle = handle;
  exuenv.gloptr = gloptr;
  exuenv.dhl = dhl;
  exuenv.cbk = cbk;
  exuenv.mode = 1;
  exuenv.raw = 1;
  exuenv.maxcrs = EXU_MAXCRS;
  exuenv.curcsz = EXU_CURCSZ;
  exuenv.arraysz = 4096;
  exuenv.reclen = EXU_RECLEN;
  exuenv.analmod = 2;
  exuenv.expver = 2;
  started = true;
  errno = 0;
}

int BeginExport(const export_objs* objects) {
  exu_start_env();

  // The dump's name is completed first, so a log that would name it is refused before
  // anything is created.
  bounded_copy(exuenv.efname, sizeof exuenv.efname, objects->efname);
  sldext(exuenv.efname, sizeof exuenv.efname, "DMP");
  if (objects->create_log) {
    char log_path[256];
    bounded_copy(log_path, sizeof log_path, objects->elfname);
    sldext(log_path, sizeof log_path, "LOG");
    exu_open_log(log_path, exuenv.efname);
  }

  exuenv.blkbuf = static_cast<unsigned char*>(exualc(exuenv.reclen));
  exuenv.putbuf = static_cast<char*>(exualc(EXU_PUTBUFSZ));
  exu_open_messages();

  exuiss();
  bounded_copy(exuenv.uname, sizeof exuenv.uname, objects->uname);
  bounded_copy(exuenv.psswd, sizeof exuenv.psswd, objects->psswd);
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
  if (upiopn(kSession, &exuenv.dmpcrs, exuenv.curcsz) != 0) exuerr(EXU_DBERROR, EXU_FATAL);
  // The client library's own use of the system (its database file) is no failure of the
  // export: report 222 is for the export's own calls.
  errno = 0;

  exuenv.fdbk_st = {0, 0};
  exuenv.procopt = exucpo();
  exuenv.blksz = exudbz();

  exugus(0, exuenv.uname, &exuenv.userid, exuenv.psswd);
  lxncop(exuenv.ename, sizeof exuenv.ename, exuenv.uname, exuenv.handle, exuenv.gloptr);
  exuenv.curuid = exuenv.userid;
  exuenv.isDBA = IsDBA();

  if (exucre(exuenv.efname) < 0) {
    exuenv.efile = 0;
    exuerr(EXU_NOCREATE, EXU_NONFATAL, exuenv.efname);
    return 3;
  }
  exuwrh();
  return 0;
}

int EndExport(int status) {
  if (!started) return status;
  started = false;
  if (exuenv.stmcur != nullptr) exucfn();
  if (exuenv.li) {
    upilof(kSession);
    exuenv.li = 0;
  } else {
    upidhs(kSession);
  }
  if (exuenv.efile > 0) {
    try {
      exufls();
    } catch (const exuunwind&) {
      status = 3;
    }
    if (!exu_close_dump()) {
      // The dump could not reach the disk, or a file took its name meanwhile.
      exuerr(errno == EEXIST ? EXU_NOCREATE : EXU_WRITEFAILED, EXU_NONFATAL, exuenv.efname);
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
  lxlterm(exuenv.gloptr);
  lxldfcb(&exuenv.cbk);
  release(exuenv.blkbuf);
  release(exuenv.stmcur);
  release(exuenv.putbuf);
  release(exuenv.gloptr);
  release(exuenv.handle);
  exuenv.blkbuf = nullptr;
  exuenv.stmcur = nullptr;
  exuenv.putbuf = nullptr;
  exuenv.gloptr = nullptr;
  exuenv.handle = nullptr;
  return status;
}
