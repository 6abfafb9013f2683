// What the object model needs from the window layer, which is built above it: the menus the
// objects offer (as data: commands, texts and popups), the data-browsing window, the table
// clipboard format and the dialogs that later modules define in full. The window layer
// installs one CKytWindowLayer at start-up; without one, menus stay empty, no window opens,
// no format is offered, and each dialog runs as its bare data class (so tests script it).
#ifndef KYT_WINDOW_LAYER_H
#define KYT_WINDOW_LAYER_H

#include <memory>
#include <vector>

#include "classlib/cstring.h"

class CDialog;
class CMenu;
class CKytObjC;

// One entry of a context menu: a command with its text, a separator (nID 0, no items), or a
// popup (nID 0, its text and its items).
struct KytMenuItem {
  unsigned nID = 0;
  CString text;
  std::vector<KytMenuItem> popup;

  static KytMenuItem Command(unsigned nID, const char* text) { return {nID, text, {}}; }
  static KytMenuItem Separator() { return {}; }
  static KytMenuItem Popup(const char* text, std::vector<KytMenuItem> items) {
    return {0, text, std::move(items)};
  }
  bool IsSeparator() const { return nID == 0 && popup.empty(); }
  bool IsPopup() const { return !popup.empty(); }
};
using KytMenu = std::vector<KytMenuItem>;

class CKytWindowLayer {
 public:
  virtual ~CKytWindowLayer() = default;

  // Appends `items` to `pMenu` (a popup entry as a submenu of its own).
  virtual void FillMenu(CMenu* pMenu, const KytMenu& items) = 0;
  // Opens a data-browsing window on `object`, which the window copies what it needs from.
  virtual void OpenDataWindow(const CKytObjC& object) = 0;
  // The clipboard format registered under the table type name.
  virtual unsigned TableClipboardFormat() = 0;
  // The clipboard format registered under `typeName`; 0 (none) unless the layer has formats.
  virtual unsigned TypeClipboardFormat(const CString& typeName);
  // The full dialog for template `nIDTemplate`, derived from the data class the object model
  // asks for; null to run the data class itself.
  virtual std::unique_ptr<CDialog> MakeDialog(unsigned nIDTemplate) = 0;
};

// The installed layer, or null.
CKytWindowLayer* KytWindowLayer();
// Installs `layer` (not owned; null uninstalls) and returns the one before.
CKytWindowLayer* KytSetWindowLayer(CKytWindowLayer* layer);

// A new dialog of data class T (which names its kTemplate): the window layer's full dialog
// when it makes one of that class, else a bare T.
template <class T>
std::unique_ptr<T> KytNewDialog() {
  if (CKytWindowLayer* layer = KytWindowLayer()) {
    std::unique_ptr<CDialog> made = layer->MakeDialog(T::kTemplate);
    if (auto* dialog = dynamic_cast<T*>(made.get())) {
      made.release();
      return std::unique_ptr<T>(dialog);
    }
  }
  return std::make_unique<T>();
}

#endif
