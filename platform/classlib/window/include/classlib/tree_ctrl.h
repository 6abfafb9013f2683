// The tree control: items with a text, a picture of an image list (also when selected) and
// one pointer-sized value, under any number of top items. The owner hears of selection,
// expansion, drags, right clicks and deleted items through the callbacks it sets.
#ifndef CLASSLIB_TREE_CTRL_H
#define CLASSLIB_TREE_CTRL_H

#include <cstdint>
#include <functional>
#include <memory>

#include "classlib/cstring.h"
#include "classlib/geometry.h"
#include "classlib/window.h"

class CImageList;

// An item of a tree; null is "no item".
struct CTreeItemTag;
using HTREEITEM = CTreeItemTag*;

// Insert positions besides an item: first or last among the siblings.
inline const HTREEITEM TVI_ROOT = nullptr;
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(~uintptr_t(0) - 1);
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(~uintptr_t(0));

// Styles.
constexpr unsigned TVS_HASBUTTONS = 0x0001;
constexpr unsigned TVS_HASLINES = 0x0002;
constexpr unsigned TVS_LINESATROOT = 0x0004;

// Expand codes.
constexpr unsigned TVE_COLLAPSE = 0x0001;
constexpr unsigned TVE_EXPAND = 0x0002;

class CTreeCtrl : public CWnd {
  CL_DECLARE_DYNAMIC(CTreeCtrl)

 public:
  bool Create(unsigned dwStyle, const CRect& rect, CWnd* pParentWnd, unsigned nID);
  // The pictures of the items (not owned; must outlive the control).
  void SetImageList(CImageList* pImageList);

  HTREEITEM InsertItem(const CString& text, int nImage, int nSelectedImage,
                       HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  // Deletes the item and its children (OnDeleteItem runs for each).
  bool DeleteItem(HTREEITEM hItem);
  void DeleteAllItems();

  CString GetItemText(HTREEITEM hItem) const;
  void SetItemText(HTREEITEM hItem, const CString& text);
  uintptr_t GetItemData(HTREEITEM hItem) const;
  void SetItemData(HTREEITEM hItem, uintptr_t data);
  int GetItemImage(HTREEITEM hItem) const;

  // Navigation: null when there is no such item.
  HTREEITEM GetRootItem() const;  // the first top item
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;  // null for a top item
  HTREEITEM GetSelectedItem() const;
  int GetCount() const;

  bool SelectItem(HTREEITEM hItem);
  // TVE_EXPAND or TVE_COLLAPSE.
  bool Expand(HTREEITEM hItem, unsigned nCode);
  bool IsExpanded(HTREEITEM hItem) const;
  // Whether the item shows an expand button before it has child items.
  void SetItemHasChildren(HTREEITEM hItem, bool bHas);
  bool ItemHasChildren(HTREEITEM hItem) const;
  // The item at a point of the client area, or null.
  HTREEITEM HitTest(CPoint point) const;
  // A new image list holding the item's picture, to drag it by; null when it has none.
  std::unique_ptr<CImageList> CreateDragImage(HTREEITEM hItem) const;
  // Shows the item as the target of a drag's drop, or no longer.
  void SetItemDropHighlight(HTREEITEM hItem, bool bHighlight);

  // Notifications.
  std::function<void(HTREEITEM hOld, HTREEITEM hNew)> OnSelChanged;
  std::function<bool(HTREEITEM hItem)> OnItemExpanding;  // false keeps it closed
  std::function<void(HTREEITEM hItem, CPoint point)> OnBeginDrag;
  // A right click on an item, before the toolkit could select it: the selection stays.
  std::function<void(HTREEITEM hItem, CPoint screenPoint)> OnRightClick;
  std::function<void(HTREEITEM hItem)> OnDeleteItem;
  // A double click on an item, or Enter on the selected one.
  std::function<void(HTREEITEM hItem)> OnDoubleClick;
};

#endif
