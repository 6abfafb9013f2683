// The list control over a wx list control.
#include "classlib/list_ctrl.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>

#include "classlib/image_list.h"
#include "classlib/wx_ui.h"

CL_IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

long WxMode(unsigned mode) {
  switch (mode & LVS_TYPEMASK) {
    case LVS_REPORT:
      return wxLC_REPORT;
    case LVS_SMALLICON:
      return wxLC_SMALL_ICON;
    case LVS_LIST:
      return wxLC_LIST;
    default:
      return wxLC_ICON;
  }
}

// The comparison of the sort running now (wx takes a plain function).
thread_local const std::function<int(uintptr_t, uintptr_t)>* t_pCompare = nullptr;

int wxCALLBACK CompareRows(wxIntPtr a, wxIntPtr b, wxIntPtr) {
  return (*t_pCompare)(uintptr_t(a), uintptr_t(b));
}

wxListCtrl* ListOf(const CWnd* wnd) { return static_cast<wxListCtrl*>(wnd->GetWindow()); }

int64_t RgbOf(const wxColour& colour) {
  return colour.IsOk() ? int64_t((colour.Red() << 16) | (colour.Green() << 8) | colour.Blue()) : -1;
}
wxColour ColourOf(int64_t rgb) {
  return rgb < 0 ? wxNullColour : wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

bool CListCtrl::Create(unsigned dwStyle, const CRect& rect, CWnd* pParentWnd, unsigned nID) {
  if (!pParentWnd || !pParentWnd->GetWindow()) return false;
  m_nMode = dwStyle & LVS_TYPEMASK;
  auto* list =
      new wxListCtrl(pParentWnd->GetWindow(), int(nID), wxPoint(rect.left, rect.top),
                     wxSize(rect.Width(), rect.Height()), WxMode(m_nMode) | wxLC_AUTOARRANGE);
  Attach(list);
  list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
    if (OnColumnClick) OnColumnClick(event.GetColumn());
  });
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
    if (OnDoubleClick) OnDoubleClick(int(event.GetIndex()));
  });
  list->Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent& event) {
    if (OnBeginDrag) OnBeginDrag(int(event.GetIndex()), {event.GetPoint().x, event.GetPoint().y});
  });
  list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this, list](wxListEvent& event) {
    wxPoint at = list->ClientToScreen(event.GetPoint());
    if (OnRightClick) OnRightClick(int(event.GetIndex()), {at.x, at.y});
  });
  return true;
}

bool CListCtrl::ModifyStyle(unsigned dwRemove, unsigned dwAdd) {
  unsigned mode = ((m_nMode & ~dwRemove) | dwAdd) & LVS_TYPEMASK;
  if (mode == m_nMode) return false;
  m_nMode = mode;
  if (GetWindow()) ListOf(this)->SetSingleStyle(WxMode(mode));
  return true;
}

void CListCtrl::SetImageList(CImageList* pImageList, int nImageList) {
  if (!GetWindow()) return;
  ListOf(this)->SetImageList(pImageList ? pImageList->GetWxImageList() : nullptr,
                             nImageList == LVSIL_SMALL ? wxIMAGE_LIST_SMALL : wxIMAGE_LIST_NORMAL);
}

int CListCtrl::InsertColumn(int nCol, const CString& heading, int, int nWidth) {
  if (!GetWindow()) return -1;
  return int(ListOf(this)->InsertColumn(nCol, classlib::ToWx(heading), wxLIST_FORMAT_LEFT,
                                        nWidth < 0 ? wxLIST_AUTOSIZE : nWidth));
}

bool CListCtrl::DeleteColumn(int nCol) { return GetWindow() && ListOf(this)->DeleteColumn(nCol); }

int CListCtrl::GetColumnCount() const { return GetWindow() ? ListOf(this)->GetColumnCount() : 0; }

int CListCtrl::GetColumnWidth(int nCol) const {
  return GetWindow() && nCol >= 0 && nCol < GetColumnCount() ? ListOf(this)->GetColumnWidth(nCol)
                                                             : 0;
}

int CListCtrl::InsertItem(int nItem, const CString& text, int nImage) {
  if (!GetWindow()) return -1;
  return int(ListOf(this)->InsertItem(nItem, classlib::ToWx(text), nImage));
}

bool CListCtrl::SetItemText(int nItem, int nSubItem, const CString& text) {
  if (!GetWindow() || nItem < 0 || nItem >= GetItemCount()) return false;
  ListOf(this)->SetItem(nItem, nSubItem, classlib::ToWx(text));
  return true;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  if (!GetWindow() || nItem < 0 || nItem >= GetItemCount()) return CString();
  return classlib::FromWx(ListOf(this)->GetItemText(nItem, nSubItem));
}

bool CListCtrl::SetItemData(int nItem, uintptr_t data) {
  return GetWindow() && nItem >= 0 && nItem < GetItemCount() &&
         ListOf(this)->SetItemPtrData(nItem, wxUIntPtr(data));
}

uintptr_t CListCtrl::GetItemData(int nItem) const {
  if (!GetWindow() || nItem < 0 || nItem >= GetItemCount()) return 0;
  return uintptr_t(ListOf(this)->GetItemData(nItem));
}

int CListCtrl::GetItemImage(int nItem) const {
  if (!GetWindow() || nItem < 0 || nItem >= GetItemCount()) return -1;
  wxListItem item;
  item.SetId(nItem);
  item.SetMask(wxLIST_MASK_IMAGE);
  return ListOf(this)->GetItem(item) ? item.GetImage() : -1;
}

bool CListCtrl::DeleteItem(int nItem) {
  if (!GetWindow() || !ListOf(this)->DeleteItem(nItem)) return false;
  if (m_nDropHighlight == nItem) m_nDropHighlight = -1;
  else if (m_nDropHighlight > nItem) --m_nDropHighlight;
  return true;
}

bool CListCtrl::DeleteAllItems() {
  m_nDropHighlight = -1;
  return GetWindow() && ListOf(this)->DeleteAllItems();
}

int CListCtrl::GetItemCount() const { return GetWindow() ? ListOf(this)->GetItemCount() : 0; }

int CListCtrl::GetNextItem(int nItem, unsigned nFlags) const {
  if (!GetWindow()) return -1;
  int state = ((nFlags & LVNI_SELECTED) ? wxLIST_STATE_SELECTED : 0) |
              ((nFlags & LVNI_FOCUSED) ? wxLIST_STATE_FOCUSED : 0);
  return int(
      ListOf(this)->GetNextItem(nItem, wxLIST_NEXT_ALL, state ? state : wxLIST_STATE_DONTCARE));
}

int CListCtrl::GetSelectedCount() const {
  return GetWindow() ? ListOf(this)->GetSelectedItemCount() : 0;
}

bool CListCtrl::SetItemSelected(int nItem, bool bSelected) {
  return GetWindow() && ListOf(this)->SetItemState(nItem, bSelected ? wxLIST_STATE_SELECTED : 0,
                                                   wxLIST_STATE_SELECTED);
}

int CListCtrl::HitTest(CPoint point) const {
  if (!GetWindow()) return -1;
  int flags = 0;
  return int(ListOf(this)->HitTest(wxPoint(point.x, point.y), flags));
}

bool CListCtrl::SortItems(const std::function<int(uintptr_t, uintptr_t)>& compare) {
  ClearDropHighlight();  // its row moves
  if (!GetWindow()) return false;
  const auto* before = t_pCompare;
  t_pCompare = &compare;
  bool sorted = ListOf(this)->SortItems(CompareRows, 0);
  t_pCompare = before;
  return sorted;
}

std::unique_ptr<CImageList> CListCtrl::CreateDragImage(int nItem, CPoint* pUpperLeft) const {
  if (!GetWindow() || nItem < 0 || nItem >= GetItemCount()) return nullptr;
  wxListCtrl* list = ListOf(this);
  wxImageList* pictures = list->GetImageList(m_nMode == LVS_ICON ? wxIMAGE_LIST_NORMAL
                                                                  : wxIMAGE_LIST_SMALL);
  int nImage = GetItemImage(nItem);
  if (!pictures || nImage < 0 || nImage >= pictures->GetImageCount()) return nullptr;
  wxBitmap picture = pictures->GetBitmap(nImage);
  auto image = std::make_unique<CImageList>();
  if (!image->Create(picture.GetWidth(), picture.GetHeight(), true, 1, 0) ||
      image->Add(picture) < 0)
    return nullptr;
  if (pUpperLeft) {
    // In the coordinates of hit tests and drag points: the row's position (below any column
    // headings) and the picture's place in the row.
    wxRect icon, bounds;
    wxPoint row;
    list->GetItemRect(nItem, icon, wxLIST_RECT_ICON);
    list->GetItemRect(nItem, bounds, wxLIST_RECT_BOUNDS);
    list->GetItemPosition(nItem, row);
    *pUpperLeft = {row.x + icon.x - bounds.x, row.y + icon.y - bounds.y};
  }
  return image;
}

bool CListCtrl::SetItemDropHighlight(int nItem, bool bHighlight) {
  if (!GetWindow() || nItem < 0 || nItem >= GetItemCount()) return false;
  if (!bHighlight) {
    if (m_nDropHighlight == nItem) ClearDropHighlight();
    return true;
  }
  if (m_nDropHighlight == nItem) return true;
  ClearDropHighlight();
  wxListCtrl* list = ListOf(this);
  m_formerBack = RgbOf(list->GetItemBackgroundColour(nItem));
  m_formerText = RgbOf(list->GetItemTextColour(nItem));
  list->SetItemBackgroundColour(nItem, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
  list->SetItemTextColour(nItem, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
  m_nDropHighlight = nItem;
  return true;
}

void CListCtrl::ClearDropHighlight() {
  if (m_nDropHighlight < 0) return;
  if (GetWindow() && m_nDropHighlight < GetItemCount()) {
    wxListCtrl* list = ListOf(this);
    // A row drawn in the control's own colours gets them back by name: wx keeps a row colour
    // once set.
    list->SetItemBackgroundColour(m_nDropHighlight, m_formerBack < 0 ? list->GetBackgroundColour()
                                                                     : ColourOf(m_formerBack));
    list->SetItemTextColour(m_nDropHighlight, m_formerText < 0 ? list->GetForegroundColour()
                                                               : ColourOf(m_formerText));
  }
  m_nDropHighlight = -1;
}
