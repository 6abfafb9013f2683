// The window's tree and list behind the views' control interfaces; see kyt_view_controls.h.
#include "kyt_view_controls.h"

#include "classlib/image_list.h"
#include "kyt_obj.h"

namespace {

// Wraps a tree and a list control so that the views deal in CKytObj pointers instead of raw item
// data. Both classes store the pointer as an integer in the item and convert it back when asked;
// removing an item here does not delete its object. Create comes first, since it makes the control
// that the other methods forward to. The drop highlight has its own logic: the tree remembers the
// highlighted item itself, while the list asks its control.
CKytObj* ObjectOf(uintptr_t data) { return reinterpret_cast<CKytObj*>(data); }
uintptr_t DataOf(CKytObj* pObject) { return reinterpret_cast<uintptr_t>(pObject); }

}  // namespace

// The tree.

bool CKytWxTree::Create(unsigned dwStyle, CWnd* pParent, unsigned nID, CImageList* pImages) {
  if (!m_ctrl.Create(dwStyle, {0, 0, 50, 50}, pParent, nID)) return false;
  m_ctrl.SetImageList(pImages);
  m_ctrl.OnSelChanged = [this](HTREEITEM, HTREEITEM hNew) {
    // The outer OnSelChanged is read at each change, so it may be set or replaced after Create.
    // The captured this means the wrapper must stay in place while the control can still report
    // changes.
    if (OnSelChanged) OnSelChanged(hNew);
  };
  return true;
}

HTREEITEM CKytWxTree::InsertItem(const CString& text, int nImage, CKytObj* pObject,
                                 HTREEITEM hParent, HTREEITEM hInsertAfter) {
  HTREEITEM hItem = m_ctrl.InsertItem(text, nImage, nImage, hParent, hInsertAfter);
  if (hItem) m_ctrl.SetItemData(hItem, DataOf(pObject));
  return hItem;
}

void CKytWxTree::DeleteItem(HTREEITEM hItem) {
  // The highlight must not outlive its item (or an item of its subtree).
  for (HTREEITEM h = m_hDropHilight; h; h = m_ctrl.GetParentItem(h)) {
    if (h == hItem) {
      m_hDropHilight = nullptr;
      break;
    }
  }
  m_ctrl.DeleteItem(hItem);
}

CKytObj* CKytWxTree::GetItemObject(HTREEITEM hItem) const {
  return ObjectOf(m_ctrl.GetItemData(hItem));
}
CString CKytWxTree::GetItemText(HTREEITEM hItem) const { return m_ctrl.GetItemText(hItem); }
HTREEITEM CKytWxTree::GetChildItem(HTREEITEM hItem) const {
  // A null handle stands for the top of the tree, so a walk can start from null.
  return hItem ? m_ctrl.GetChildItem(hItem) : m_ctrl.GetRootItem();
}
HTREEITEM CKytWxTree::GetNextSiblingItem(HTREEITEM hItem) const {
  return m_ctrl.GetNextSiblingItem(hItem);
}
HTREEITEM CKytWxTree::GetParentItem(HTREEITEM hItem) const { return m_ctrl.GetParentItem(hItem); }
HTREEITEM CKytWxTree::GetSelectedItem() const { return m_ctrl.GetSelectedItem(); }
void CKytWxTree::SelectItem(HTREEITEM hItem) { m_ctrl.SelectItem(hItem); }
void CKytWxTree::Expand(HTREEITEM hItem) { m_ctrl.Expand(hItem, TVE_EXPAND); }
bool CKytWxTree::IsExpanded(HTREEITEM hItem) const { return m_ctrl.IsExpanded(hItem); }
HTREEITEM CKytWxTree::HitTest(CPoint point) const { return m_ctrl.HitTest(point); }
void CKytWxTree::SelectDropTarget(HTREEITEM hItem) {
  if (m_hDropHilight == hItem) return;
  // The old highlight goes off before the new one comes on, so at most one item set through here
  // is lit; a null hItem just clears it.
  if (m_hDropHilight) m_ctrl.SetItemDropHighlight(m_hDropHilight, false);
  m_hDropHilight = hItem;
  if (hItem) m_ctrl.SetItemDropHighlight(hItem, true);
}

std::unique_ptr<CImageList> CKytWxTree::CreateDragImage(HTREEITEM hItem) {
  return m_ctrl.CreateDragImage(hItem);
}

// The list.

bool CKytWxList::Create(unsigned dwStyle, CWnd* pParent, unsigned nID, CImageList* pLarge,
                        CImageList* pSmall) {
  if (!m_ctrl.Create(dwStyle, {0, 0, 50, 50}, pParent, nID)) return false;
  m_ctrl.SetImageList(pLarge, LVSIL_NORMAL);
  m_ctrl.SetImageList(pSmall, LVSIL_SMALL);
  return true;
}

int CKytWxList::GetClientWidth() const { return m_ctrl.GetClientSize().cx; }
unsigned CKytWxList::GetViewMode() const { return m_ctrl.GetStyle() & LVS_TYPEMASK; }
// The view modes are values of one field, not separate flags, so the whole mask is cleared first.
// Adding LVS_SMALLICON (2) to LVS_REPORT (1) without that would give 3, which is LVS_LIST.
void CKytWxList::SetViewMode(unsigned nMode) { m_ctrl.ModifyStyle(LVS_TYPEMASK, nMode); }
void CKytWxList::InsertColumn(int nCol, const CString& heading, int nWidth) {
  m_ctrl.InsertColumn(nCol, heading, LVCFMT_LEFT, nWidth);
}
void CKytWxList::DeleteColumn(int nCol) { m_ctrl.DeleteColumn(nCol); }
int CKytWxList::GetColumnCount() const { return m_ctrl.GetColumnCount(); }
int CKytWxList::GetColumnWidth(int nCol) const { return m_ctrl.GetColumnWidth(nCol); }

int CKytWxList::AppendItem(const CString& text, int nImage, CKytObj* pObject) {
  // Inserting at the current count puts the row last: with three rows the new index is 3. A
  // negative result means failure, and then no object is attached.
  int nItem = m_ctrl.InsertItem(m_ctrl.GetItemCount(), text, nImage);
  if (nItem >= 0) m_ctrl.SetItemData(nItem, DataOf(pObject));
  return nItem;
}

void CKytWxList::SetItemText(int nItem, int nSubItem, const CString& text) {
  m_ctrl.SetItemText(nItem, nSubItem, text);
}
CString CKytWxList::GetItemText(int nItem, int nSubItem) const {
  return m_ctrl.GetItemText(nItem, nSubItem);
}
CKytObj* CKytWxList::GetItemObject(int nItem) const { return ObjectOf(m_ctrl.GetItemData(nItem)); }
int CKytWxList::GetItemImage(int nItem) const { return m_ctrl.GetItemImage(nItem); }

// The control keeps the drop highlight on its row as rows go, and clears it on a sort.
void CKytWxList::DeleteItem(int nItem) { m_ctrl.DeleteItem(nItem); }
void CKytWxList::DeleteAllItems() { m_ctrl.DeleteAllItems(); }

int CKytWxList::GetItemCount() const { return m_ctrl.GetItemCount(); }

bool CKytWxList::IsSelected(int nItem) const {
  // Starting at -1 includes row 0 in the search. With rows 2 and 5 selected, asking for 4 visits 2
  // and 5, then gets a negative index and ends with false.
  for (int i = m_ctrl.GetNextItem(-1, LVNI_SELECTED); i >= 0;
       i = m_ctrl.GetNextItem(i, LVNI_SELECTED)) {
    if (i == nItem) return true;
  }
  return false;
}

int CKytWxList::GetFocusedItem() const { return m_ctrl.GetNextItem(-1, LVNI_FOCUSED); }
int CKytWxList::HitTest(CPoint point) const { return m_ctrl.HitTest(point); }

void CKytWxList::SortItems(const std::function<int(CKytObj*, CKytObj*)>& compare) {
  m_ctrl.SortItems(
      [&compare](uintptr_t a, uintptr_t b) { return compare(ObjectOf(a), ObjectOf(b)); });
}

int CKytWxList::GetDropHilightItem() const { return m_ctrl.GetDropHighlightItem(); }

void CKytWxList::SetDropHilightItem(int nItem) {
  // Read back from the control, not from a copy kept here, because deletions and sorts can change
  // it. A negative nItem only removes the highlight.
  int before = GetDropHilightItem();
  if (nItem == before) return;
  if (before >= 0) m_ctrl.SetItemDropHighlight(before, false);
  if (nItem >= 0) m_ctrl.SetItemDropHighlight(nItem, true);
}

std::unique_ptr<CImageList> CKytWxList::CreateDragImage(int nItem, CPoint* pUpperLeft) {
  return m_ctrl.CreateDragImage(nItem, pUpperLeft);
}
