// Menus as values, their wx forms, popup tracking through the seam, and the menu and
// accelerator registries.
#include "classlib/menu.h"

#include <wx/menu.h>

#include <map>
#include <mutex>
#include <stdexcept>

#include "classlib/ui_seam.h"
#include "classlib/window.h"
#include "classlib/wx_ui.h"

// Holds menus as plain values that own their submenus and are copied in depth, and builds wx menus
// from them on request. Menus and accelerator tables are registered by id and handed out as
// copies. Command ids that would collide with the toolkit's are translated when a wx menu is
// built, and CommandFromWx turns them back when wx reports one. One mutex guards the registries
// and the id maps.
CMenu::CMenu(const CMenu& other) { *this = other; }

// The copy is complete before m_items is replaced. A menu can therefore be assigned from one of
// its own submenus, and an exception while copying leaves it unchanged. Submenus are copied
// recursively through the copy constructor.
CMenu& CMenu::operator=(const CMenu& other) {
  if (this == &other) return *this;
  std::vector<MenuItem> items;
  for (const MenuItem& item : other.m_items) {
    items.push_back({item.nFlags, item.nID, item.text,
                     item.popup ? std::make_unique<CMenu>(*item.popup) : nullptr});
  }
  m_items = std::move(items);
  return *this;
}

void CMenu::AppendMenu(unsigned nFlags, unsigned nIDNewItem, const CString& text) {
  if (nFlags & MF_POPUP) throw std::invalid_argument("a popup item needs its menu");
  // A separator's id is forced to 0, whatever the caller passed.
  m_items.push_back({nFlags, (nFlags & MF_SEPARATOR) ? 0u : nIDNewItem, text, nullptr});
}

// The popup is copied, so later changes to *pPopup do not reach this menu. The item's id is
// unsigned(-1), the value GetMenuItemID also gives for a bad position.
void CMenu::AppendMenu(unsigned nFlags, const CMenu* pPopup, const CString& text) {
  if (!(nFlags & MF_POPUP) || !pPopup) throw std::invalid_argument("not a popup item");
  m_items.push_back({nFlags, unsigned(-1), text, std::make_unique<CMenu>(*pPopup)});
}

unsigned CMenu::GetMenuItemID(int nPos) const {
  if (nPos < 0 || nPos >= GetMenuItemCount()) return unsigned(-1);
  return m_items[size_t(nPos)].nID;
}

CString CMenu::GetMenuString(int nPos) const {
  if (nPos < 0 || nPos >= GetMenuItemCount()) return CString();
  return m_items[size_t(nPos)].text;
}

// The submenu stays owned by its item: edits through the pointer change this menu, and removing
// the item or assigning the menu makes the pointer invalid. Items without a popup give null.
CMenu* CMenu::GetSubMenu(int nPos) const {
  if (nPos < 0 || nPos >= GetMenuItemCount()) return nullptr;
  return m_items[size_t(nPos)].popup.get();
}

void CMenu::RemoveMenu(int nPos) {
  if (nPos >= 0 && nPos < GetMenuItemCount()) m_items.erase(m_items.begin() + nPos);
}

// With TPM_RETURNCMD the choice is only returned. Otherwise it is also sent to the owner, and 0,
// meaning nothing was chosen, sends no command.
unsigned CMenu::TrackPopupMenu(unsigned nFlags, int x, int y, CWnd* pOwner) const {
  unsigned chosen = classlib::Ui().TrackPopupMenu(*this, CPoint{x, y}, pOwner);
  if (nFlags & TPM_RETURNCMD) return chosen;
  if (chosen && pOwner) pOwner->DoCommand(chosen);
  return chosen;
}

// The caller owns the result until it is given to a wx parent; submenus belong to the menu they
// are appended to.
wxMenu* CMenu::CreateWxMenu() const {
  auto* menu = new wxMenu;
  for (const MenuItem& item : m_items) {
    if (item.nFlags & MF_SEPARATOR) {
      menu->AppendSeparator();
    } else if (item.popup) {
      menu->AppendSubMenu(item.popup->CreateWxMenu(), classlib::ToWx(item.text));
    } else {
      CString prompt;
      // The string with the command's own id supplies the help text, up to the first line break:
      // "Open a file\nOpen" gives "Open a file".
      if (prompt.LoadString(item.nID) && prompt.Find('\n') >= 0) {
        prompt = prompt.Left(prompt.Find('\n'));
      }
      wxMenuItem* added = menu->Append(classlib::WxCommandId(item.nID), classlib::ToWx(item.text),
                                       classlib::ToWx(prompt),
                                       (item.nFlags & MF_CHECKED) ? wxITEM_CHECK : wxITEM_NORMAL);
      if (item.nFlags & MF_GRAYED) added->Enable(false);
    }
  }
  return menu;
}

wxMenuBar* CMenu::CreateWxMenuBar() const {
  auto* bar = new wxMenuBar;
  for (const MenuItem& item : m_items) {
    if (!item.popup) {
      // Destroying the bar also destroys the menus already appended to it.
      delete bar;
      throw std::invalid_argument("a menu bar holds popups only");
    }
    bar->Append(item.popup->CreateWxMenu(), classlib::ToWx(item.text));
  }
  return bar;
}

namespace classlib {
namespace {

std::mutex g_lock;
// Being local statics, the maps are made on first use, so static initialisers elsewhere can
// register whatever the order of initialisation.
std::map<unsigned, CMenu>& Menus() {
  static std::map<unsigned, CMenu> menus;
  return menus;
}
std::map<unsigned, std::vector<CAccel>>& Accelerators() {
  static std::map<unsigned, std::vector<CAccel>> tables;
  return tables;
}

}  // namespace

void RegisterMenu(unsigned nID, CMenu menu) {
  std::lock_guard lock(g_lock);
  Menus()[nID] = std::move(menu);
}

// The copy is made while the lock is held, so the caller may change it freely. An unknown id gives
// nullopt, while LoadAccelerators gives an empty table.
std::optional<CMenu> LoadMenu(unsigned nID) {
  std::lock_guard lock(g_lock);
  auto it = Menus().find(nID);
  if (it == Menus().end()) return std::nullopt;
  return it->second;
}

void RegisterAccelerators(unsigned nID, std::vector<CAccel> table) {
  std::lock_guard lock(g_lock);
  Accelerators()[nID] = std::move(table);
}

std::vector<CAccel> LoadAccelerators(unsigned nID) {
  std::lock_guard lock(g_lock);
  auto it = Accelerators().find(nID);
  return it == Accelerators().end() ? std::vector<CAccel>() : it->second;
}

namespace {

// The range of ids handed out, both ends included: 8191 in all.
constexpr int kFirstMappedId = 0x6000;
constexpr int kLastWxId = 0x7FFE;

// The two maps are inverses and are filled together. next only grows, so an id is not reused.
struct CommandIds {
  std::map<unsigned, int> toWx;
  std::map<int, unsigned> fromWx;
  int next = kFirstMappedId;
};
CommandIds& Ids() {
  static CommandIds ids;
  return ids;
}

}  // namespace

int WxCommandId(unsigned nID) {
  // 4999 to 5999 is wx's own id range. Ids from kFirstMappedId up are mapped even where they would
  // fit, so an unchanged id cannot equal one handed out. If 5000 is mapped first it becomes
  // 0x6000, and 40000 after it becomes 0x6001.
  if (nID < unsigned(kFirstMappedId) && (nID < 4999 || nID > 5999)) return int(nID);
  std::lock_guard lock(g_lock);
  CommandIds& ids = Ids();
  if (auto it = ids.toWx.find(nID); it != ids.toWx.end()) return it->second;
  if (ids.next > kLastWxId) throw std::length_error("too many commands for the toolkit");
  int id = ids.next++;
  ids.toWx[nID] = id;
  ids.fromWx[id] = nID;
  return id;
}

// An id that was not handed out is returned as it came.
unsigned CommandFromWx(int wxId) {
  std::lock_guard lock(g_lock);
  auto it = Ids().fromWx.find(wxId);
  return it == Ids().fromWx.end() ? unsigned(wxId) : it->second;
}

}  // namespace classlib
