// Export: the library's entry. It makes the language blocks, runs start-up, writes the
// dump in its fixed order under recovery level 0 and shuts down.
#include <atomic>

#include "dumpfile.h"
#include "dumvek_export.h"
#include "exualc.h"
#include "exubeg.h"
#include "exucgn.h"
#include "exuenv.h"
#include "exuerr.h"
#include "exulists.h"
#include "exunls.h"
#include "exurcv.h"
#include "morvo.h"
#include "pelin.h"
#include "tvx72_upi.h"

namespace {

constexpr int EXU_NOVIEWS = 24;

// The state is process-wide: a second export while one runs is refused.
std::atomic<bool> running{false};

void write_export(const export_objs* objects) {
  exuput("\nBEGINSYS");
  exucgn("SYSTEM");
  ExportUsers(objects->users);
  ExportRoles(objects->roles);
  ExportDBLinks(objects->dblinks);
  exuput("\nENDSYS");
  exucgn(exuenv.uname);
  ExportSnapshots(objects->snapshots);
  ExportSynonyms(objects->synonyms);
  ExportTables(objects->tables);
  ExportViews(objects->views);
  exuput("\nEXIT\n");
  exufls();
}

int run_export(const export_objs* objects) {
  if (!exu_language_blocks()) return EXU_FAILED_EXPORT;
  bool ready = true;
  const int failed = exu_recover([&] {
    if (BeginExport(objects) != 0) {
      ready = false;
      return;
    }
    write_export(objects);
  });
  if (failed != 0 || !ready) {
    // The status block speaks of this export only once it has logged on.
    if (failed != 0 && exuenv.li && upi_last_status.code == TVX72_NO_SUCH_TABLE)
      exuerr(EXU_NOVIEWS, EXU_NONFATAL);
    return EndExport(EXU_FAILED_EXPORT);
  }
  return EndExport(exuenv.error != 0 ? EXU_DONE_WARNINGS : EXU_DONE);
}

}  // namespace

extern "C" int Export(export_objs* objects) {
  if (objects == nullptr || running.exchange(true)) return EXU_FAILED_EXPORT;
  int status = EXU_FAILED_EXPORT;
  try {
    status = run_export(objects);
  } catch (...) {
    // Nothing may leave a C entry point: whatever escaped the reporter fails the export.
    EndExport(EXU_FAILED_EXPORT);
  }
  running = false;
  return status;
}
