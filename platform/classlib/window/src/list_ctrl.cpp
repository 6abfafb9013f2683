// The list control over a wx list control.
#include "classlib/list_ctrl.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <numeric>

#include "classlib/image_list.h"
#include "classlib/wx_ui.h"

// Wraps a wx list control, keeping outside it what wx drops when the view changes. Each row has a
// heap Row owned by m_rows, with its sub-item texts and the caller's data, and the wx item data
// points at it. Headings and widths live in m_columns in every mode, while wx is given columns
// only in report mode. Sorting and mode changes both go through Rebuild, which empties the control
// and refills it from those two stores. The drop highlight is kept as a row index, so calls that
// move or remove rows must clear or shift it.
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

// The cast is unchecked: callers test GetWindow() first, and the window must be the wxListCtrl
// that Create attached.
wxListCtrl* ListOf(const CWnd* wnd) { return static_cast<wxListCtrl*>(wnd->GetWindow()); }

// Packs a colour as 0xRRGGBB, so red 255, green 128, blue 0 becomes 0xFF8000. An unset colour
// gives -1, which no packed value can equal, as those run from 0 to 0xFFFFFF.
int64_t RgbOf(const wxColour& colour) {
  return colour.IsOk() ? int64_t((colour.Red() << 16) | (colour.Green() << 8) | colour.Blue()) : -1;
}
// The inverse of RgbOf: a negative value becomes the null colour again.
wxColour ColourOf(int64_t rgb) {
  return rgb < 0 ? wxNullColour : wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

// Needs a parent that already has its window. The event handlers capture this, so the object must
// stay at its address while the window can send events. They test each callback when the event
// arrives, so callbacks may be set or replaced after Create.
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
    // As a left click would: the control takes the focus (its view becomes the active one)
    // and an unselected row becomes the only selected row, with the focus.
    list->SetFocus();
    long item = event.GetIndex();
    // A row that is already selected keeps the whole selection, so a menu can act on several rows.
    if (item >= 0 && !list->GetItemState(item, wxLIST_STATE_SELECTED)) {
      // Each search goes on from the row just cleared, so the loop ends once no selected row lies
      // below it.
      for (long i = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
           i = list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    }
    if (item >= 0) {
      list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // Right clicks are reported in screen coordinates, which popup tracking takes, while drag
    // points stay in client coordinates. A click off the rows still reports, with a negative index
    // and the selection untouched.
    wxPoint at = list->ClientToScreen(event.GetPoint());
    if (OnRightClick) OnRightClick(int(item), {at.x, at.y});
  });
  return true;
}

// Only the view type bits count; a change to other bits returns false and does nothing. The old
// type has to be in dwRemove: with the Win32 values, adding LVS_SMALLICON (2) to LVS_REPORT (1)
// without removing it gives 3, which is LVS_LIST.
bool CListCtrl::ModifyStyle(unsigned dwRemove, unsigned dwAdd) {
  unsigned mode = ((m_nMode & ~dwRemove) | dwAdd) & LVS_TYPEMASK;
  if (mode == m_nMode) return false;
  // This must run before m_nMode changes, because only report mode has live widths to read.
  if (GetWindow() && m_nMode == LVS_REPORT) {
    // Widths the user dragged are kept for the next time the headings show.
    for (size_t c = 0; c < m_columns.size(); ++c)
      m_columns[c].nWidth = ListOf(this)->GetColumnWidth(int(c));
  }
  m_nMode = mode;
  ClearDropHighlight();  // the rows are made again
  if (GetWindow()) {
    // The order 0, 1, 2 and so on makes Rebuild put every row back where it was.
    std::vector<int> order(static_cast<size_t>(GetItemCount()));
    std::iota(order.begin(), order.end(), 0);
    Rebuild(order);
  }
  return true;
}

// Returns null without a window or for an index out of range, so the item methods use it as their
// range check. The Row stays owned by m_rows.
CListCtrl::Row* CListCtrl::RowOf(int nItem) const {
  if (!GetWindow() || nItem < 0 || nItem >= GetItemCount()) return nullptr;
  return reinterpret_cast<Row*>(ListOf(this)->GetItemData(nItem));
}

// Remakes the columns and rows for m_nMode. order[k] is the old index of the row that goes to
// position k, so {2, 0, 1} brings the third row to the top. It must hold each old index exactly
// once: a missing one would lose its item but leave its Row in m_rows.
void CListCtrl::Rebuild(const std::vector<int>& order) {
  wxListCtrl* list = ListOf(this);
  struct Saved {
    wxString text;
    int nImage;
    Row* pRow;
    long state;
  };
  std::vector<Saved> saved;
  // All that wx alone holds, namely first text, image and state, has to be read before the
  // deletions below. The Row objects survive them, so saving the pointer is enough.
  for (int i = 0; i < GetItemCount(); ++i) {
    saved.push_back({list->GetItemText(i), GetItemImage(i), RowOf(i),
                     long(list->GetItemState(i, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED))});
  }
  wxWindowUpdateLocker frozen(list);
  list->DeleteAllItems();
  list->DeleteAllColumns();
  if ((list->GetWindowStyleFlag() & wxLC_MASK_TYPE) != WxMode(m_nMode))
    list->SetSingleStyle(WxMode(m_nMode));
  const bool report = m_nMode == LVS_REPORT;
  if (report) {
    for (size_t c = 0; c < m_columns.size(); ++c) {
      list->InsertColumn(long(c), classlib::ToWx(m_columns[c].heading), wxLIST_FORMAT_LEFT,
                         m_columns[c].nWidth < 0 ? wxLIST_AUTOSIZE : m_columns[c].nWidth);
    }
  }
  long position = 0;
  for (int index : order) {
    const Saved& row = saved[size_t(index)];
    list->InsertItem(position, row.text, row.nImage);
    list->SetItemPtrData(position, wxUIntPtr(row.pRow));
    if (report && row.pRow) {
      // subItems[c] belongs to column c + 1, since column 0 is the item's own text. The second
      // test stops at the last existing column.
      for (size_t c = 0; c < row.pRow->subItems.size() && c + 1 < m_columns.size(); ++c)
        list->SetItem(position, long(c + 1), classlib::ToWx(row.pRow->subItems[c]));
    }
    if (row.state) list->SetItemState(position, row.state, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ++position;
  }
}

// wx does not take ownership through SetImageList, so the image list must outlive its use by the
// control. Null removes the current one.
void CListCtrl::SetImageList(CImageList* pImageList, int nImageList) {
  if (!GetWindow()) return;
  ListOf(this)->SetImageList(pImageList ? pImageList->GetWxImageList() : nullptr,
                             nImageList == LVSIL_SMALL ? wxIMAGE_LIST_SMALL : wxIMAGE_LIST_NORMAL);
}

int CListCtrl::InsertColumn(int nCol, const CString& heading, int nFormat, int nWidth) {
  if (!GetWindow() || nCol < 0) return -1;
  // A position past the end appends, and the position really used is returned.
  nCol = std::min(nCol, GetColumnCount());
  m_columns.insert(m_columns.begin() + nCol, Column{heading, nFormat, nWidth});
  // A row's texts move with their columns.
  for (auto& [key, row] : m_rows) {
    // Column n has its text at subItems[n - 1]. Inserting column 2 into {a, b, c} gives {a, empty,
    // b, c}; a row with fewer texts has nothing to shift.
    if (nCol >= 1 && size_t(nCol - 1) < row->subItems.size())
      row->subItems.insert(row->subItems.begin() + (nCol - 1), CString());
  }
  if (m_nMode == LVS_REPORT) {
    ListOf(this)->InsertColumn(nCol, classlib::ToWx(heading), wxLIST_FORMAT_LEFT,
                               nWidth < 0 ? wxLIST_AUTOSIZE : nWidth);
  }
  return nCol;
}

bool CListCtrl::DeleteColumn(int nCol) {
  if (!GetWindow() || nCol < 0 || nCol >= GetColumnCount()) return false;
  m_columns.erase(m_columns.begin() + nCol);
  for (auto& [key, row] : m_rows) {
    // Deleting column 1 from {a, b} leaves {b}, so b is now found under column 1.
    if (nCol >= 1 && size_t(nCol - 1) < row->subItems.size())
      row->subItems.erase(row->subItems.begin() + (nCol - 1));
  }
  if (m_nMode == LVS_REPORT) ListOf(this)->DeleteColumn(nCol);
  return true;
}

int CListCtrl::GetColumnCount() const { return GetWindow() ? int(m_columns.size()) : 0; }

// In report mode the user may have dragged the heading, so wx is asked. In other modes the stored
// width is returned, which can be negative if the column was inserted so and has not been shown
// since.
int CListCtrl::GetColumnWidth(int nCol) const {
  if (!GetWindow() || nCol < 0 || nCol >= GetColumnCount()) return 0;
  return m_nMode == LVS_REPORT ? ListOf(this)->GetColumnWidth(nCol) : m_columns[size_t(nCol)].nWidth;
}

int CListCtrl::InsertItem(int nItem, const CString& text, int nImage) {
  if (!GetWindow()) return -1;
  long item = ListOf(this)->InsertItem(nItem, classlib::ToWx(text), nImage);
  if (item < 0) return -1;
  auto row = std::make_unique<Row>();
  ListOf(this)->SetItemPtrData(item, wxUIntPtr(row.get()));
  // The Row's address is its own key, so DeleteItem can erase by the pointer it gets from the
  // item. std::move is only a cast here: row.get() has been read before emplace empties the
  // pointer.
  m_rows.emplace(row.get(), std::move(row));
  return int(item);
}

bool CListCtrl::SetItemText(int nItem, int nSubItem, const CString& text) {
  Row* row = RowOf(nItem);
  if (!row || nSubItem < 0) return false;
  if (nSubItem == 0) {
    ListOf(this)->SetItemText(nItem, classlib::ToWx(text));
    return true;
  }
  if (nSubItem >= GetColumnCount()) return false;
  // Texts are stored only as far as they were set. Setting sub-item 3 on a new row makes three
  // entries, the first two empty.
  if (row->subItems.size() < size_t(nSubItem)) row->subItems.resize(size_t(nSubItem));
  row->subItems[size_t(nSubItem - 1)] = text;
  // In the other modes the text waits in the Row until Rebuild shows it.
  if (m_nMode == LVS_REPORT) ListOf(this)->SetItem(nItem, nSubItem, classlib::ToWx(text));
  return true;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  Row* row = RowOf(nItem);
  if (!row || nSubItem < 0) return CString();
  if (nSubItem == 0) return classlib::FromWx(ListOf(this)->GetItemText(nItem));
  return size_t(nSubItem) <= row->subItems.size() ? row->subItems[size_t(nSubItem - 1)] : CString();
}

bool CListCtrl::SetItemData(int nItem, uintptr_t data) {
  Row* row = RowOf(nItem);
  if (!row) return false;
  row->data = data;
  return true;
}

// Zero is returned both for a missing row and for a row whose data is zero.
uintptr_t CListCtrl::GetItemData(int nItem) const {
  Row* row = RowOf(nItem);
  return row ? row->data : 0;
}

int CListCtrl::GetItemImage(int nItem) const {
  if (!GetWindow() || nItem < 0 || nItem >= GetItemCount()) return -1;
  wxListItem item;
  item.SetId(nItem);
  item.SetMask(wxLIST_MASK_IMAGE);
  return ListOf(this)->GetItem(item) ? item.GetImage() : -1;
}

bool CListCtrl::DeleteItem(int nItem) {
  Row* row = RowOf(nItem);
  if (!row || !ListOf(this)->DeleteItem(nItem)) return false;
  // The Row is freed only after wx has dropped the item, so no remaining item points at freed
  // memory.
  m_rows.erase(row);
  // The highlight follows its row: with row 5 highlighted, deleting row 3 makes it 4.
  if (m_nDropHighlight == nItem) m_nDropHighlight = -1;
  else if (m_nDropHighlight > nItem) --m_nDropHighlight;
  return true;
}

bool CListCtrl::DeleteAllItems() {
  m_nDropHighlight = -1;
  if (!GetWindow() || !ListOf(this)->DeleteAllItems()) return false;
  m_rows.clear();
  return true;
}

int CListCtrl::GetItemCount() const { return GetWindow() ? ListOf(this)->GetItemCount() : 0; }

// The search starts after nItem. Begin with -1 and pass each result back in until -1 is returned.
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
  // The mask covers only the selected bit, so the focus stays as it is.
  return GetWindow() && ListOf(this)->SetItemState(nItem, bSelected ? wxLIST_STATE_SELECTED : 0,
                                                   wxLIST_STATE_SELECTED);
}

int CListCtrl::HitTest(CPoint point) const {
  if (!GetWindow()) return -1;
  int flags = 0;
  return int(ListOf(this)->HitTest(wxPoint(point.x, point.y), flags));
}

// compare gets the rows' data values and returns a negative number when the first goes before the
// second. It must order them consistently, as std::stable_sort requires.
bool CListCtrl::SortItems(const std::function<int(uintptr_t, uintptr_t)>& compare) {
  ClearDropHighlight();  // its row moves
  if (!GetWindow()) return false;
  // The toolkit's own sort is not stable: equal rows would swap at every click.
  std::vector<int> order(static_cast<size_t>(GetItemCount()));
  std::iota(order.begin(), order.end(), 0);
  std::vector<uintptr_t> data;
  // The data is read once up front, so comparisons do not go back to the control.
  for (int i = 0; i < GetItemCount(); ++i) data.push_back(GetItemData(i));
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return compare(data[size_t(a)], data[size_t(b)]) < 0;
  });
  // For data {30, 10, 20} in ascending order, order is {1, 2, 0}: old indexes in their new
  // sequence, as Rebuild expects.
  Rebuild(order);
  return true;
}

// Returns null when the row has no picture in the current view's image list, and then leaves
// *pUpperLeft untouched.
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
    // Subtracting bounds from icon leaves only the picture's offset within the row. With the row
    // at (0, 40), icon at (2, 21) and bounds at (0, 20), the result is (2, 41).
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
    // Switching off a row that is not the highlighted one succeeds and changes nothing.
    if (m_nDropHighlight == nItem) ClearDropHighlight();
    return true;
  }
  if (m_nDropHighlight == nItem) return true;
  // At most one row is highlighted. The old one must get its colours back before the two saved
  // values are overwritten below.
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
  // The index is checked again because the rows may have changed since it was set; it is reset
  // below in either case.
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
