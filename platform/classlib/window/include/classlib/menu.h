// Menus and accelerator tables built in code, and the registries through which frames find
// the menu and the accelerators of their resource id.
//
// A CMenu is a value: a list of items (command, text), separators and popups. Frames turn
// menus into menu bars; TrackPopupMenu shows one at a point through the UI seam, so tests
// choose the command.
#ifndef CLASSLIB_MENU_H
#define CLASSLIB_MENU_H

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "classlib/cstring.h"

class CWnd;
class wxMenu;
class wxMenuBar;

// AppendMenu flags.
constexpr unsigned MF_STRING = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_CHECKED = 0x0008;  // a check item (update-UI sets its mark)
constexpr unsigned MF_POPUP = 0x0010;
constexpr unsigned MF_SEPARATOR = 0x0800;

// TrackPopupMenu flags.
constexpr unsigned TPM_LEFTALIGN = 0x0000;
constexpr unsigned TPM_RIGHTBUTTON = 0x0002;
constexpr unsigned TPM_RETURNCMD = 0x0100;

class CMenu {
 public:
  CMenu() = default;
  CMenu(const CMenu& other);
  CMenu& operator=(const CMenu& other);
  CMenu(CMenu&&) = default;
  CMenu& operator=(CMenu&&) = default;

  // Appends an item: a command (MF_STRING, with MF_GRAYED shown disabled), a separator, or
  // with MF_POPUP a copy of the menu that `pPopup` points to.
  void AppendMenu(unsigned nFlags, unsigned nIDNewItem = 0, const CString& text = CString());
  void AppendMenu(unsigned nFlags, const CMenu* pPopup, const CString& text);
  // Chained forms for building menus in code.
  CMenu& Item(unsigned nID, const CString& text) {
    AppendMenu(MF_STRING, nID, text);
    return *this;
  }
  CMenu& Separator() {
    AppendMenu(MF_SEPARATOR);
    return *this;
  }
  CMenu& Popup(const CString& text, const CMenu& popup) {
    AppendMenu(MF_POPUP, &popup, text);
    return *this;
  }

  int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
  // The item's command: 0 for a separator, unsigned(-1) for a popup or no such item.
  unsigned GetMenuItemID(int nPos) const;
  CString GetMenuString(int nPos) const;
  // The popup at nPos, or null.
  CMenu* GetSubMenu(int nPos) const;
  // Removes the item at nPos (a popup with its menu).
  void RemoveMenu(int nPos);

  // Shows the menu at the screen point, owned by `pOwner`. With TPM_RETURNCMD returns the
  // command chosen (0 when dismissed) and sends nothing; without, sends the chosen command to
  // the owner and returns nonzero when one was chosen.
  unsigned TrackPopupMenu(unsigned nFlags, int x, int y, CWnd* pOwner) const;

  // The wx forms (caller owns them). Item texts take "\t" and a key name for the key shown;
  // an item's prompt in the status bar is the first line of the string of its command.
  wxMenu* CreateWxMenu() const;
  wxMenuBar* CreateWxMenuBar() const;  // the top-level items must be popups

 private:
  struct MenuItem {
    unsigned nFlags;
    unsigned nID;
    CString text;
    std::unique_ptr<CMenu> popup;
  };
  std::vector<MenuItem> m_items;
};

// Accelerator keys: modifiers and the key (a capital letter or a VK_ code).
constexpr unsigned FSHIFT = 0x04;
constexpr unsigned FCONTROL = 0x08;
constexpr unsigned FALT = 0x10;
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
constexpr unsigned VK_F1 = 0x70;  // VK_F1 + n - 1 for Fn, up to F12

struct CAccel {
  unsigned fVirt;  // FSHIFT | FCONTROL | FALT
  unsigned key;
  unsigned cmd;
};

namespace classlib {

// Menus and accelerator tables by resource id, registered by the program at start-up.
void RegisterMenu(unsigned nID, CMenu menu);
std::optional<CMenu> LoadMenu(unsigned nID);
void RegisterAccelerators(unsigned nID, std::vector<CAccel> table);
std::vector<CAccel> LoadAccelerators(unsigned nID);  // empty when none is registered

// The toolkit's id of a command for menu items, tools and accelerators, and of a window id. The
// toolkit takes ids below 0x7FFF outside its own range 4999 to 5999: commands there keep their
// number; the others (57600 and up, for instance) get one from 0x6000 up, the same one for the
// whole run. REQUIRES: the program's own command ids avoid 0x6000 to 0x7FFE.
int WxCommandId(unsigned nID);
// The command of a toolkit id (an id that WxCommandId did not hand out is its own command).
unsigned CommandFromWx(int wxId);

}  // namespace classlib

#endif
