// The list control: rows of a text and sub-item texts, a picture and one pointer-sized value,
// shown in one of four modes (icons, small icons, list, report with column headings). Columns
// and sub-item texts exist in every mode and show in report mode, so the owner may set them
// whatever the mode. The owner hears of column clicks, double clicks, drags and right clicks
// through callbacks.
#ifndef CLASSLIB_LIST_CTRL_H
#define CLASSLIB_LIST_CTRL_H

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "classlib/cstring.h"
#include "classlib/geometry.h"
#include "classlib/window.h"

class CImageList;

// Display modes: the view bits of the control's style.
constexpr unsigned LVS_ICON = 0x0000;
constexpr unsigned LVS_REPORT = 0x0001;
constexpr unsigned LVS_SMALLICON = 0x0002;
constexpr unsigned LVS_LIST = 0x0003;
constexpr unsigned LVS_TYPEMASK = 0x0003;

// Image lists.
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;

// GetNextItem flags.
constexpr unsigned LVNI_ALL = 0x0000;
constexpr unsigned LVNI_FOCUSED = 0x0001;
constexpr unsigned LVNI_SELECTED = 0x0002;

constexpr int LVCFMT_LEFT = 0;

class CListCtrl : public CWnd {
  CL_DECLARE_DYNAMIC(CListCtrl)

 public:
  // dwStyle: a display mode.
  bool Create(unsigned dwStyle, const CRect& rect, CWnd* pParentWnd, unsigned nID);
  // The view bits of the style, and their change (other bits are ignored).
  unsigned GetStyle() const { return m_nMode; }
  bool ModifyStyle(unsigned dwRemove, unsigned dwAdd);
  // Pictures (not owned; must outlive the control).
  void SetImageList(CImageList* pImageList, int nImageList);

  // Columns (report mode).
  int InsertColumn(int nCol, const CString& heading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
  bool DeleteColumn(int nCol);
  int GetColumnCount() const;
  int GetColumnWidth(int nCol) const;

  // Rows.
  int InsertItem(int nItem, const CString& text, int nImage);  // the new row's index
  bool SetItemText(int nItem, int nSubItem, const CString& text);
  CString GetItemText(int nItem, int nSubItem) const;
  bool SetItemData(int nItem, uintptr_t data);
  uintptr_t GetItemData(int nItem) const;
  int GetItemImage(int nItem) const;
  bool DeleteItem(int nItem);
  bool DeleteAllItems();
  int GetItemCount() const;
  // The next row after nItem (-1: from the start) with the state of nFlags, or -1.
  int GetNextItem(int nItem, unsigned nFlags) const;
  int GetSelectedCount() const;
  bool SetItemSelected(int nItem, bool bSelected);
  // The row at a point of the client area, or -1.
  int HitTest(CPoint point) const;

  // A new image list holding the row's picture (of the mode's image list), to drag it by, and
  // in *pUpperLeft the picture's client position; null when the row has no picture.
  std::unique_ptr<CImageList> CreateDragImage(int nItem, CPoint* pUpperLeft) const;
  // Shows the row as the target of a drag's drop (in the selection colours), or no longer.
  bool SetItemDropHighlight(int nItem, bool bHighlight);
  // The drop-highlighted row, or -1 (none, or cleared by a sort or by deleting all rows).
  int GetDropHighlightItem() const { return m_nDropHighlight; }

  // Orders the rows by compare(data of row a, data of row b) < 0, keeping rows that compare
  // equal in their order; selection and focus stay with their rows.
  bool SortItems(const std::function<int(uintptr_t, uintptr_t)>& compare);

  // Notifications.
  std::function<void(int nColumn)> OnColumnClick;
  std::function<void(int nItem)> OnDoubleClick;
  std::function<void(int nItem, CPoint point)> OnBeginDrag;
  std::function<void(int nItem, CPoint screenPoint)> OnRightClick;

 private:
  struct Column {
    CString heading;
    int nFormat;
    int nWidth;
  };
  // What a row holds beyond its text and picture; the wx row's data points to it.
  struct Row {
    uintptr_t data = 0;
    std::vector<CString> subItems;  // by column index - 1
  };
  Row* RowOf(int nItem) const;
  // Takes every row out of the toolkit's control and puts it back in `order` (indexes of the
  // rows as they were), with its texts, picture, data, selection and focus; the columns are
  // set again for report mode. Mode changes and sorts go through it, so that the toolkit
  // never converts rows itself.
  void Rebuild(const std::vector<int>& order);

  unsigned m_nMode = LVS_ICON;
  std::vector<Column> m_columns;
  std::unordered_map<const Row*, std::unique_ptr<Row>> m_rows;
  // Clears the drop highlight: the row gets back the colours it had before.
  void ClearDropHighlight();
  // The drop-highlighted row (-1: none; cleared when rows are sorted or all deleted) and its
  // former colours as 0xRRGGBB, or -1 for the control's own.
  int m_nDropHighlight = -1;
  int64_t m_formerBack = -1, m_formerText = -1;
};

#endif
