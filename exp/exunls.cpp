// The PELIN blocks of the export (see exunls.h).
#include "exunls.h"

#include "exualc.h"
#include "exuenv.h"
#include "morvo.h"

namespace {

// Frees the loading callbacks and the blocks, once the context is ended.
void release_blocks() {
  lxldfcb(&exuenv.cbk);
  if (exuenv.gloptr != nullptr) morvo_free(exuenv.gloptr, __FILE__, __LINE__);
  if (exuenv.handle != nullptr) morvo_free(exuenv.handle, __FILE__, __LINE__);
  exuenv.gloptr = nullptr;
  exuenv.handle = nullptr;
  exuenv.dhl = nullptr;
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
  release_blocks();
  return false;
}

void exu_free_language_blocks() {
  lxlterm(exuenv.gloptr);
  release_blocks();
}

lxhnd* exu_lxhnd() { return exuenv.handle; }

lxglo* exu_lxglo() { return exuenv.gloptr; }

void exu_clear_env() {
  lxhnd* const handle = exuenv.handle;
  lxglo* const gloptr = exuenv.gloptr;
  lxldhdl* const dhl = exuenv.dhl;
  const lxldcbk cbk = exuenv.cbk;
  exuenv = exuenvd{};
  exuenv.handle = handle;
  exuenv.gloptr = gloptr;
  exuenv.dhl = dhl;
  exuenv.cbk = cbk;
}
