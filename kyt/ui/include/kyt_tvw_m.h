// CKytTVwM, the tree pane of the Vistrel window: the root, the Projects folder, the local
// database and the Database Connections folder and, as the user opens them, everything
// below. Every tree item owns the object it shows; selecting an item fills the list pane
// with its child items or, for an item without any, with the object's GetChildren (leaf
// objects then belong to this pane until the selection moves on). It carries out every object
// command of the Vistrel window, on the current item: one set by a context menu or by the
// list pane, else the selected item; the current item is cleared after each command.
#ifndef KYT_TVW_M_H
#define KYT_TVW_M_H

#include <cstdint>

#include "kyt_ids.h"
#include "kyt_view_controls.h"
#include "kyt_vw_g.h"

class CKytDocM;
class CKytLVwM;
class CKytObj;

// The tree control's style (child, visible, has buttons, has lines).
inline constexpr unsigned kKytTreeStyle = 0x50000003;
// The status pane's text.
inline constexpr unsigned kIdsContentsOf = 61572;  // "Contents of '%1'"

class CKytTVwM : public CKytVwG {
  CL_DECLARE_DYNCREATE(CKytTVwM)
 public:
  CKytTVwM();
  // Deletes the listed leaf objects and, with the tree, every item's object.
  ~CKytTVwM() override;

  // The tree control the pane drives (the window's own after OnCreate, or a test's) and the
  // list pane (taken from the frame at the initial update when not set).
  void UseTreeControl(CKytTreeControl* pTree);
  CKytTreeControl* TreeControl() const { return m_pTree; }
  void SetListPane(CKytLVwM* pListPane) { m_pListPane = pListPane; }

  // View operations of the base.
  bool RenderFormat(CLIPFORMAT format, CFile* pFile) override;
  bool DropObjects(CObList& objects) override;
  bool NeedsHighlightChange(const CPoint* pPoint, bool bAccept) override;
  void SetDropHighlight(const CPoint* pPoint, bool bAccept) override;
  void GetSelectionFormats(std::vector<CLIPFORMAT>& formats) override;
  void GetDropFormats(CPoint point, CWordArray& formats) override;
  // The current item's object, else the selected item's.
  CKytObj* CommandObject() override { return m_pTree ? CurrentOrSelectedObject() : nullptr; }

  // Offers `objects` to the current object's AcceptObjects; accepted leaves are listed (when
  // the current item is the selected one) or deleted, other objects get items. The list is
  // emptied either way. Nonzero when accepted.
  int PasteObjects(CObList& objects);

  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, long lHint, CObject* pHint) override;
  int OnCreate() override;
  void OnSize(int cx, int cy) override;
  void OnSetFocus() override;
  void OnDestroy() override;

  // Operations the list pane, the frame and the application use.
  // A copy of a project or remote connection record under its top folder.
  void AddRecord(CKytObj* pRecord);
  void SetCurrentObject(CKytObj* pObject);
  CKytObj* GetCurrentObject();
  void AddListedObject(CKytObj* pObject);
  void RemoveListedObject(CKytObj* pObject);
  void ListChildren(CKytObj* pObject);
  void NewObjectOfKind(int kind);
  void UpdateNewObjectOfKind(CCmdUI& ui, int kind);
  void DeleteFromParent(CObList& objects);
  void RemoveFromParent(CObList& objects);
  void Explore();
  void Disconnect();

  // Events of the tree control.
  void OnSelChanged(HTREEITEM hNew);
  void OnRightClick(HTREEITEM hItem, CPoint screenPoint);
  // The drag of the selected item's object, with the picture of hItem (where it began).
  void OnBeginDrag(HTREEITEM hItem);

  // The commands.
  void OnDelete();
  void OnCopy();
  void OnPaste();
  // The status pane's text for the selected item.
  CString ContentsText() const;

  // The items of the tree's top: the root, its Projects and its Connections folders (null
  // until the document added them).
  HTREEITEM RootItem() const { return m_hRootItem; }
  HTREEITEM ProjectsItem() const { return m_hProjectsItem; }
  HTREEITEM ConnectionsItem() const { return m_hConnectionsItem; }
  // The item the next command applies to, as the item's context menu sets it; null: the
  // selected item's. Commands set it back to null when they end.
  HTREEITEM CurrentItem() const { return m_hCurrentItem; }
  void SetCurrentItem(HTREEITEM hItem) { m_hCurrentItem = hItem; }
  // The number of leaf objects the list pane shows (the pane owns none of them; this view
  // does).
  int ListedObjectCount() const { return m_listedObjects.GetCount(); }

  int32_t m_bLive = 0;  // 0 before the initial update, while tearing down or disconnecting

 private:
  // The current item's parent deletes or removes `objects` (`take` is its DeleteObjects or
  // RemoveObjects); what it took leaves the panes.
  void TakeFromParent(CObList& objects, int (CKytObj::*take)(CObList&));
  CKytDocM* Doc() const;
  CKytObj* ObjectOf(HTREEITEM hItem) const;
  // The current object, else the selected item's, without making it current.
  CKytObj* CurrentOrSelectedObject() const;
  HTREEITEM FindChild(HTREEITEM hParent, const CKytObj* pObject) const;
  bool IsInSubtree(HTREEITEM hItem, HTREEITEM hTop) const;
  // Deletes hItem's child items; with bObjects their objects too, deepest first.
  void DeleteChildItems(HTREEITEM hItem, bool bObjects);
  void DeleteListedObjects();
  // Empties the list pane (rows, columns) and the listed objects.
  void ClearListPane();
  void InsertObjectItem(CKytObj* pObject);
  void RemoveObjectItem(CKytObj* pObject);
  // Keeps a new object: a leaf is listed or deleted, any other gets an item.
  void TakeNewObject(CKytObj* pObject);

  CKytWxTree m_tree;
  CKytTreeControl* m_pTree = nullptr;
  CKytLVwM* m_pListPane = nullptr;
  HTREEITEM m_hRootItem = nullptr;
  HTREEITEM m_hProjectsItem = nullptr;
  HTREEITEM m_hConnectionsItem = nullptr;
  HTREEITEM m_hCurrentItem = nullptr;
  CObList m_listedObjects;  // leaf objects the list pane shows; owned
};

#endif
