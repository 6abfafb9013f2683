// The tree and list controls as the Vistrel views use them. The views hold their decisions
// (which items exist, what is selected, what a drop would do) and drive a control only
// through these interfaces, so that the same logic runs on the window's controls
// (CKytWxTree, CKytWxList, over the class library's controls) and, in tests, on controls
// held in memory. Items and rows carry the Vistrel object they show; the controls never own
// those objects.
#ifndef KYT_VIEW_CONTROLS_H
#define KYT_VIEW_CONTROLS_H

#include <functional>
#include <memory>

#include "classlib/cstring.h"
#include "classlib/geometry.h"
#include "classlib/image_list.h"
#include "classlib/list_ctrl.h"
#include "classlib/tree_ctrl.h"

class CKytObj;
class CWnd;

class CKytTreeControl {
 public:
  virtual ~CKytTreeControl() = default;

  // Inserts an item under hParent (null: at the top) after hInsertAfter (TVI_FIRST,
  // TVI_LAST or a sibling); its picture is nImage also when selected.
  virtual HTREEITEM InsertItem(const CString& text, int nImage, CKytObj* pObject,
                               HTREEITEM hParent, HTREEITEM hInsertAfter) = 0;
  // Deletes the item and its children; their objects are left alone.
  virtual void DeleteItem(HTREEITEM hItem) = 0;
  virtual CKytObj* GetItemObject(HTREEITEM hItem) const = 0;
  virtual CString GetItemText(HTREEITEM hItem) const = 0;
  // Navigation: GetChildItem(null) is the first top item; null when there is none.
  virtual HTREEITEM GetChildItem(HTREEITEM hItem) const = 0;
  virtual HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const = 0;
  virtual HTREEITEM GetParentItem(HTREEITEM hItem) const = 0;
  virtual HTREEITEM GetSelectedItem() const = 0;
  // Selects the item; a change of the selection runs OnSelChanged before this returns.
  virtual void SelectItem(HTREEITEM hItem) = 0;
  virtual void Expand(HTREEITEM hItem) = 0;
  virtual bool IsExpanded(HTREEITEM hItem) const = 0;
  // The item at a client point, or null.
  virtual HTREEITEM HitTest(CPoint point) const = 0;
  // The drop-highlighted item (null: none), and its change.
  virtual HTREEITEM GetDropHilightItem() const = 0;
  virtual void SelectDropTarget(HTREEITEM hItem) = 0;
  // A new image list with the item's picture to drag it by; null when there is none.
  virtual std::unique_ptr<CImageList> CreateDragImage(HTREEITEM hItem) = 0;

  std::function<void(HTREEITEM hNew)> OnSelChanged;
};

class CKytListControl {
 public:
  virtual ~CKytListControl() = default;

  virtual int GetClientWidth() const = 0;
  // The display mode: LVS_ICON, LVS_SMALLICON, LVS_LIST or LVS_REPORT.
  virtual unsigned GetViewMode() const = 0;
  virtual void SetViewMode(unsigned nMode) = 0;

  virtual void InsertColumn(int nCol, const CString& heading, int nWidth) = 0;
  virtual void DeleteColumn(int nCol) = 0;
  virtual int GetColumnCount() const = 0;
  virtual int GetColumnWidth(int nCol) const = 0;

  // Appends a row; returns its index.
  virtual int AppendItem(const CString& text, int nImage, CKytObj* pObject) = 0;
  virtual void SetItemText(int nItem, int nSubItem, const CString& text) = 0;
  virtual CString GetItemText(int nItem, int nSubItem) const = 0;
  virtual CKytObj* GetItemObject(int nItem) const = 0;
  virtual int GetItemImage(int nItem) const = 0;
  virtual void DeleteItem(int nItem) = 0;
  virtual void DeleteAllItems() = 0;
  virtual int GetItemCount() const = 0;
  virtual bool IsSelected(int nItem) const = 0;
  // The focused row, or -1.
  virtual int GetFocusedItem() const = 0;
  // The row at a client point, or -1.
  virtual int HitTest(CPoint point) const = 0;
  // Orders the rows by compare(object a, object b) < 0, stable.
  virtual void SortItems(const std::function<int(CKytObj*, CKytObj*)>& compare) = 0;
  // The drop-highlighted row (-1: none), and its change.
  virtual int GetDropHilightItem() const = 0;
  virtual void SetDropHilightItem(int nItem) = 0;
  // A new image list with the row's picture to drag it by, and in *pUpperLeft where the
  // picture sits (client coordinates); null when there is none.
  virtual std::unique_ptr<CImageList> CreateDragImage(int nItem, CPoint* pUpperLeft) = 0;
};

// The window's tree: a CTreeCtrl created by Create.
class CKytWxTree : public CKytTreeControl {
 public:
  // Creates the control as a child of pParent with the given style, id and pictures.
  bool Create(unsigned dwStyle, CWnd* pParent, unsigned nID, CImageList* pImages);
  CTreeCtrl& Ctrl() { return m_ctrl; }

  HTREEITEM InsertItem(const CString& text, int nImage, CKytObj* pObject, HTREEITEM hParent,
                       HTREEITEM hInsertAfter) override;
  void DeleteItem(HTREEITEM hItem) override;
  CKytObj* GetItemObject(HTREEITEM hItem) const override;
  CString GetItemText(HTREEITEM hItem) const override;
  HTREEITEM GetChildItem(HTREEITEM hItem) const override;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const override;
  HTREEITEM GetParentItem(HTREEITEM hItem) const override;
  HTREEITEM GetSelectedItem() const override;
  void SelectItem(HTREEITEM hItem) override;
  void Expand(HTREEITEM hItem) override;
  bool IsExpanded(HTREEITEM hItem) const override;
  HTREEITEM HitTest(CPoint point) const override;
  HTREEITEM GetDropHilightItem() const override { return m_hDropHilight; }
  void SelectDropTarget(HTREEITEM hItem) override;
  std::unique_ptr<CImageList> CreateDragImage(HTREEITEM hItem) override;

 private:
  CTreeCtrl m_ctrl;
  HTREEITEM m_hDropHilight = nullptr;
};

// The window's list: a CListCtrl created by Create.
class CKytWxList : public CKytListControl {
 public:
  bool Create(unsigned dwStyle, CWnd* pParent, unsigned nID, CImageList* pLarge,
              CImageList* pSmall);
  CListCtrl& Ctrl() { return m_ctrl; }

  int GetClientWidth() const override;
  unsigned GetViewMode() const override;
  void SetViewMode(unsigned nMode) override;
  void InsertColumn(int nCol, const CString& heading, int nWidth) override;
  void DeleteColumn(int nCol) override;
  int GetColumnCount() const override;
  int GetColumnWidth(int nCol) const override;
  int AppendItem(const CString& text, int nImage, CKytObj* pObject) override;
  void SetItemText(int nItem, int nSubItem, const CString& text) override;
  CString GetItemText(int nItem, int nSubItem) const override;
  CKytObj* GetItemObject(int nItem) const override;
  int GetItemImage(int nItem) const override;
  void DeleteItem(int nItem) override;
  void DeleteAllItems() override;
  int GetItemCount() const override;
  bool IsSelected(int nItem) const override;
  int GetFocusedItem() const override;
  int HitTest(CPoint point) const override;
  void SortItems(const std::function<int(CKytObj*, CKytObj*)>& compare) override;
  int GetDropHilightItem() const override;
  void SetDropHilightItem(int nItem) override;
  std::unique_ptr<CImageList> CreateDragImage(int nItem, CPoint* pUpperLeft) override;

 private:
  CListCtrl m_ctrl;
};

#endif
