// The windows that commands open, and the rule that a command whose window the program has
// not built yet is disabled everywhere: menus, toolbar, context menus and keys. A window is a
// dialog layout (by its template id), the property sheet or the data-browsing window; the
// window layer knows which of them exist (a dialog that its MakeDialog makes, however it is
// made or registered; the data window given to SetDataWindow), so a module that builds one
// brings its commands to life without touching this table.
#ifndef KYT_COMMAND_WINDOWS_H
#define KYT_COMMAND_WINDOWS_H

#include "kyt_dialog_data.h"

// Windows that have no dialog template of their own; template ids stay below these.
inline constexpr unsigned kKytPropertySheetWindow = 0x10000;
inline constexpr unsigned kKytDataWindow = 0x10001;
inline constexpr unsigned kKytSnapshotWindow = 0x10002;  // snapshot creation
inline constexpr unsigned kKytNoWindow = 0x10003;  // none: the command makes nothing there

// The window a dialog data class names: the sheet for the property sheet, else its template.
inline constexpr unsigned KytDialogWindow(unsigned nIDTemplate) {
  return nIDTemplate == CKytPshtData::kTemplate ? kKytPropertySheetWindow : nIDTemplate;
}

class CKytObj;
class CKytUiLayer;
// Whether command nID, acting on pTarget (may be null), may run with the windows `layer` has:
// every window the command opens exists. Commands of no window always may.
bool KytCommandReady(CKytUiLayer& layer, unsigned nID, const CKytObj* pTarget);

#endif
