// Tree and list controls held in memory, and a clipboard held in memory, so that the Vistrel
// views' logic runs in tests without a display. Points are rows: a tree item or list row is
// hit at y = 10 * its position (in display order, children after their parent).
#ifndef KYT_UI_TESTS_MEM_CONTROLS_H
#define KYT_UI_TESTS_MEM_CONTROLS_H

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "kyt_view_controls.h"
#include "kyt_vw_g.h"

namespace kyt_test {

// Keeps a tree, a list and a clipboard in plain containers, so that code written against the
// control interfaces can run with nothing on screen. A tree handle is the address of a heap node
// cast to HTREEITEM, while a list row is known by its index in a vector. Both controls turn a
// point into an item by dividing y by 10, and the tree first flattens itself with Walk to get its
// display order. Selection, focus and drop marks are kept beside the items, so deletions must
// clear marks that would refer to a removed item. The clipboard stores bytes in Put and hands them
// out again in Attach.
class MemTree : public CKytTreeControl {
 public:
  struct Node {
    CString text;
    int image = -1;
    CKytObj* object = nullptr;
    Node* parent = nullptr;
    // Each node owns its children, so erasing one node frees its whole subtree. The unique_ptr
    // keeps a node's address fixed while siblings come and go, which keeps handles valid.
    std::list<std::unique_ptr<Node>> children;
    bool expanded = false;
  };

  HTREEITEM InsertItem(const CString& text, int nImage, CKytObj* pObject, HTREEITEM hParent,
                       HTREEITEM hInsertAfter) override {
    // A null parent handle means the top level, held under the hidden root.
    Node* parent = hParent ? N(hParent) : &m_root;
    auto node = std::make_unique<Node>();
    node->text = text;
    node->image = nImage;
    node->object = pObject;
    node->parent = parent;
    // Taken before the move, which leaves `node` empty; this address becomes the returned handle.
    Node* raw = node.get();
    auto& siblings = parent->children;
    if (hInsertAfter == TVI_FIRST) {
      siblings.push_front(std::move(node));
    } else if (hInsertAfter == TVI_LAST) {
      siblings.push_back(std::move(node));
    } else {
      auto it = std::find_if(siblings.begin(), siblings.end(),
                             [&](const auto& n) { return n.get() == N(hInsertAfter); });
      // An hInsertAfter that is not among the siblings appends the item; the test also avoids
      // calling std::next on end().
      siblings.insert(it == siblings.end() ? it : std::next(it), std::move(node));
    }
    return H(raw);
  }
  void DeleteItem(HTREEITEM hItem) override {
    Node* node = N(hItem);
    // Climbs from the selected item to the root, so the selection is cleared when the deleted item
    // is the selected one or an ancestor of it. This must come before the erase, which frees the
    // nodes being climbed. OnSelChanged is not called here.
    for (Node* n = m_selected; n; n = n->parent) {
      if (n == node) m_selected = nullptr;
    }
    for (Node* n = m_drop; n; n = n->parent) {
      if (n == node) m_drop = nullptr;
    }
    node->parent->children.remove_if([&](const auto& n) { return n.get() == node; });
  }
  CKytObj* GetItemObject(HTREEITEM h) const override { return h ? N(h)->object : nullptr; }
  CString GetItemText(HTREEITEM h) const override { return N(h)->text; }
  HTREEITEM GetChildItem(HTREEITEM h) const override {
    const Node* node = h ? N(h) : &m_root;
    return node->children.empty() ? nullptr : H(node->children.front().get());
  }
  HTREEITEM GetNextSiblingItem(HTREEITEM h) const override {
    const auto& siblings = N(h)->parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (it->get() == N(h)) return std::next(it) == siblings.end() ? nullptr : H(std::next(it)->get());
    }
    return nullptr;
  }
  HTREEITEM GetParentItem(HTREEITEM h) const override {
    Node* parent = N(h)->parent;
    // The hidden root is never given out as a handle, so top-level items report null.
    return parent == &m_root ? nullptr : H(parent);
  }
  HTREEITEM GetSelectedItem() const override { return H(m_selected); }
  void SelectItem(HTREEITEM h) override {
    // Selecting the current item again does not notify. Otherwise the new selection is stored
    // before the callback, which can therefore already read it through GetSelectedItem.
    if (N(h) == m_selected) return;
    m_selected = N(h);
    if (OnSelChanged) OnSelChanged(h);
  }
  void Expand(HTREEITEM h) override { N(h)->expanded = true; }
  bool IsExpanded(HTREEITEM h) const override { return N(h)->expanded; }
  HTREEITEM HitTest(CPoint point) const override {
    std::vector<HTREEITEM> order;
    Walk(&m_root, order);
    size_t row = size_t(point.y / 10);
    // The check on y is needed because -5 / 10 truncates to 0 and would hit the first item. With y
    // = 25 the row is 2, the third item.
    return point.y >= 0 && row < order.size() ? order[row] : nullptr;
  }
  HTREEITEM GetDropHilightItem() const override { return H(m_drop); }
  void SelectDropTarget(HTREEITEM h) override { m_drop = N(h); }
  // Memory items have no pictures to drag by.
  std::unique_ptr<CImageList> CreateDragImage(HTREEITEM) override { return nullptr; }

  // The item whose text is `text` (first in display order), or null.
  HTREEITEM Find(const char* text) const {
    std::vector<HTREEITEM> order;
    Walk(&m_root, order);
    for (HTREEITEM h : order) {
      if (N(h)->text == text) return h;
    }
    return nullptr;
  }
  // The point that hits `h`.
  CPoint PointOf(HTREEITEM h) const {
    std::vector<HTREEITEM> order;
    Walk(&m_root, order);
    auto it = std::find(order.begin(), order.end(), h);
    // The third item has index 2 and gives y = 21, which HitTest maps back to row 2. An item not
    // in the tree gives a point below the last row, which hits nothing.
    return {1, int(it - order.begin()) * 10 + 1};
  }
  // Direct children only; a null handle lists the top-level items.
  std::vector<CString> ChildTexts(HTREEITEM h) const {
    std::vector<CString> texts;
    for (HTREEITEM c = GetChildItem(h); c; c = GetNextSiblingItem(c)) texts.push_back(GetItemText(c));
    return texts;
  }

 private:
  static Node* N(HTREEITEM h) { return reinterpret_cast<Node*>(h); }
  static HTREEITEM H(const Node* n) { return reinterpret_cast<HTREEITEM>(const_cast<Node*>(n)); }
  // Adds each item before its own children and leaves out the starting node. Collapsed items are
  // entered too, so `expanded` has no effect on hit positions.
  static void Walk(const Node* node, std::vector<HTREEITEM>& order) {
    for (const auto& child : node->children) {
      order.push_back(H(child.get()));
      Walk(child.get(), order);
    }
  }

  Node m_root;
  Node* m_selected = nullptr;
  Node* m_drop = nullptr;
};

// Rows are addressed by position, so an index is good only until a deletion or sort moves the
// rows.
class MemList : public CKytListControl {
 public:
  struct Row {
    std::map<int, CString> texts;
    int image = -1;
    CKytObj* object = nullptr;
    bool selected = false;
  };

  int GetClientWidth() const override { return m_nClientWidth; }
  unsigned GetViewMode() const override { return m_nMode; }
  void SetViewMode(unsigned nMode) override {
    m_nMode = nMode;
    ++m_nModeChanges;
  }
  void InsertColumn(int nCol, const CString& heading, int nWidth) override {
    // Columns hold just heading and width; cell texts stay in the rows under their sub-item number
    // and are not renumbered.
    m_columns.insert(m_columns.begin() + nCol, {heading, nWidth});
  }
  void DeleteColumn(int nCol) override { m_columns.erase(m_columns.begin() + nCol); }
  int GetColumnCount() const override { return int(m_columns.size()); }
  int GetColumnWidth(int nCol) const override { return m_columns[size_t(nCol)].second; }
  int AppendItem(const CString& text, int nImage, CKytObj* pObject) override {
    Row row;
    row.texts[0] = text;
    row.image = nImage;
    row.object = pObject;
    m_rows.push_back(row);
    return int(m_rows.size()) - 1;
  }
  void SetItemText(int nItem, int nSubItem, const CString& text) override {
    m_rows[size_t(nItem)].texts[nSubItem] = text;
  }
  CString GetItemText(int nItem, int nSubItem) const override {
    // Uses find because the method is const; a cell that was never set reads as an empty string.
    auto it = m_rows[size_t(nItem)].texts.find(nSubItem);
    return it == m_rows[size_t(nItem)].texts.end() ? CString() : it->second;
  }
  CKytObj* GetItemObject(int nItem) const override { return m_rows[size_t(nItem)].object; }
  int GetItemImage(int nItem) const override { return m_rows[size_t(nItem)].image; }
  void DeleteItem(int nItem) override {
    m_rows.erase(m_rows.begin() + nItem);
    if (m_nFocused == nItem) m_nFocused = -1;
    if (m_nDrop == nItem) m_nDrop = -1;
  }
  void DeleteAllItems() override {
    m_rows.clear();
    m_nFocused = m_nDrop = -1;
  }
  int GetItemCount() const override { return int(m_rows.size()); }
  bool IsSelected(int nItem) const override { return m_rows[size_t(nItem)].selected; }
  int GetFocusedItem() const override { return m_nFocused; }
  int HitTest(CPoint point) const override {
    int row = point.y / 10;
    // As in the tree, y = -5 would divide to row 0 without the sign check.
    return point.y >= 0 && row < GetItemCount() ? row : -1;
  }
  void SortItems(const std::function<int(CKytObj*, CKytObj*)>& compare) override {
    // Rows that compare equal keep their earlier order, and each row's selected flag moves with
    // it.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](const Row& a, const Row& b) { return compare(a.object, b.object) < 0; });
  }
  int GetDropHilightItem() const override { return m_nDrop; }
  void SetDropHilightItem(int nItem) override { m_nDrop = nItem; }
  // Memory rows have no pictures to drag by.
  std::unique_ptr<CImageList> CreateDragImage(int, CPoint*) override { return nullptr; }

  // Selects the rows named and focuses the first of them.
  void Select(std::initializer_list<const char*> names) {
    m_nFocused = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
      m_rows[i].selected = false;
      for (const char* name : names) {
        if (m_rows[i].texts[0] == name) {
          m_rows[i].selected = true;
          // Rows are visited from the top, so focus goes to the uppermost match whatever the order
          // of the names: with rows A, B, C and names C, A it is row 0. Without a match it stays
          // -1.
          if (m_nFocused < 0) m_nFocused = int(i);
        }
      }
    }
  }
  int Find(const char* name) const {
    for (size_t i = 0; i < m_rows.size(); ++i) {
      if (GetItemText(int(i), 0) == name) return int(i);
    }
    return -1;
  }
  std::vector<std::string> Column(int nSubItem) const {
    std::vector<std::string> texts;
    for (int i = 0; i < GetItemCount(); ++i) texts.push_back(GetItemText(i, nSubItem).str());
    return texts;
  }

  int m_nClientWidth = 601;
  unsigned m_nMode = LVS_REPORT;
  // Counts every SetViewMode call, even one that sets the mode already in use.
  int m_nModeChanges = 0;
  std::vector<std::pair<CString, int>> m_columns;
  std::vector<Row> m_rows;
  int m_nFocused = -1;
  int m_nDrop = -1;
};

// The clipboard as copies of the formats put on it, in their order.
class MemClipboard : public CKytClipboard {
 public:
  bool Put(COleDataSource& source) override {
    m_formats.clear();
    m_data.clear();
    for (CLIPFORMAT format : source.GetFormats()) {
      // A format whose data cannot be got is left out, so each entry in m_formats has its bytes in
      // m_data.
      if (auto bytes = source.GetData(format)) {
        m_formats.push_back(format);
        // The bytes are copied during Put, so later Attach calls do not need the source.
        m_data[format] = *bytes;
      }
    }
    return true;
  }
  bool Attach(COleDataObject& data) override {
    data.AttachData(m_formats, m_data);
    return true;
  }

  std::vector<CLIPFORMAT> m_formats;
  std::map<CLIPFORMAT, std::vector<uint8_t>> m_data;
};

}  // namespace kyt_test

#endif
