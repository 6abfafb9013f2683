// Which window each command opens; see kyt_command_windows.h.
#include "kyt_command_windows.h"

#include "kyt_ids.h"
#include "kyt_kinds.h"
#include "kyt_obj_top.h"
#include "kyt_oproj.h"
#include "kyt_resources.h"
#include "kyt_ui_layer.h"

namespace {

// Open shows a project in its project window, which exists; anything else in the data window.
bool OpenNeedsDataWindow(const CKytObj* pTarget) {
  return dynamic_cast<const CKytOProj*>(pTarget) == nullptr;
}

// A command and the window it opens; with `opens`, only for the objects it answers true for
// (the object the command acts on, or null when there is none).
struct KytCommandWindow {
  unsigned nCommand;
  unsigned nWindow;
  bool (*opens)(const CKytObj* pTarget) = nullptr;
};

const KytCommandWindow kCommandWindows[] = {
    {kIdOpen, kKytDataWindow, &OpenNeedsDataWindow},  // Open
    {kIdProperties, kKytPropertySheetWindow},         // Properties
    {kIdDesign, CKytTableDesignData::kTemplate},      // Design
};

// The window New of a kind opens: its creation dialog, or the snapshot window for a kind made
// by drop.
unsigned NewWindow(const KytKind& kind) {
  return kind.nNewDialog != 0 ? kind.nNewDialog : kKytSnapshotWindow;
}

// New Object opens the creation dialog of the kind folder it acts on; a folder of a kind made
// by drop, a project and anything else make nothing.
unsigned NewObjectWindow(const CKytObj* pTarget) {
  const KytKind* kind = KytKindOfFolder(pTarget);
  return kind != nullptr && kind->nNewDialog != 0 ? kind->nNewDialog : kKytNoWindow;
}

// The Projects and Database Connections folders make theirs through the application: its
// file prompt and its Create Connection dialog, which exist.
bool NewThroughTheApplication(const CKytObj* pTarget) {
  return dynamic_cast<const CKytOFProj*>(pTarget) || dynamic_cast<const CKytOFSess*>(pTarget);
}

}  // namespace

bool KytCommandReady(CKytUiLayer& layer, unsigned nID, const CKytObj* pTarget) {
  for (const KytCommandWindow& entry : kCommandWindows) {
    if (entry.nCommand != nID || (entry.opens && !entry.opens(pTarget))) continue;
    if (!layer.HasWindow(entry.nWindow)) return false;
  }
  for (const KytKind& kind : KytKinds()) {
    if (kind.nNewCommand == nID && !layer.HasWindow(NewWindow(kind))) return false;
  }
  if (nID == kIdNewObject && !NewThroughTheApplication(pTarget) &&
      !layer.HasWindow(NewObjectWindow(pTarget)))
    return false;
  return true;
}
