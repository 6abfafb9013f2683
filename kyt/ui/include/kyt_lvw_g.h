// The list views of Vistrel objects. CKytLVwG is the list both the Vistrel window and the
// project windows use: four display modes (starting in details), one column per heading of
// the shown container, sorting by column, the object commands and their enable rules, the
// context menu of a row's object and drag and drop of the selected rows. CKytLVwM is the
// Vistrel window's list pane: it shows the children of the tree's selected item and carries
// out its commands through the tree pane, after making its focused row's object the tree's
// current object. Rows show objects they do not own.
#ifndef KYT_LVW_G_H
#define KYT_LVW_G_H

#include <cstdint>
#include <vector>

#include "kyt_ids.h"
#include "kyt_view_controls.h"
#include "kyt_vw_g.h"

class CKytObj;
class CKytTVwM;

// The list control's style (child, visible, auto-arrange, shared image lists, report).
inline constexpr unsigned kKytListStyle = 0x50000141;

class CKytLVwG : public CKytVwG {
  CL_DECLARE_DYNAMIC(CKytLVwG)
 public:
  // Display modes; m_nViewMode starts at kDetails.
  enum ViewMode : int32_t { kLargeIcons = 0, kSmallIcons = 1, kList = 2, kDetails = 3 };

  ~CKytLVwG() override;

  // The list control the view drives: the window's own after OnCreate, or one a test gives.
  // REQUIRES: set before any operation that touches rows or columns.
  void UseListControl(CKytListControl* pList) { m_pList = pList; }
  CKytListControl* ListControl() const { return m_pList; }

  // View operations of the base.
  bool RenderFormat(CLIPFORMAT format, CFile* pFile) override;
  void GetSelectionFormats(std::vector<CLIPFORMAT>& formats) override;
  // The focused row's object.
  CKytObj* CommandObject() override { return GetFocusedObject(); }

  // Its own operations, doing nothing here.
  virtual int PasteObjects(CObList& objects);
  virtual void DeleteObjects(CObList& objects);
  virtual void CutObjects(CObList& objects);
  virtual void NewObject(int kind);
  virtual void UpdateNewObject(CCmdUI& ui, int kind);

  // One left-aligned column per heading, each (client width / headings) wide.
  void SetColumns(const CStringList& headings);
  // Deletes the columns from the last to the first and forgets the headings.
  void ClearColumns();
  // Appends the objects of the selected rows in row order.
  void GetSelectedObjects(CObList& objects) const;
  // The object of the focused row, or null.
  CKytObj* GetFocusedObject() const;
  // Sorts the rows by column nColumn, ascending (Name, then Type or Owner by heading, Owner).
  void SortByColumn(int nColumn);
  // Sets the display mode; the control's view bits change only when they differ.
  void SetViewMode(int nMode);
  // The row's context menu at the screen point; nothing when no row is there.
  void ShowContextMenu(int nItem, CPoint screenPoint);
  // The row texts of `pObject` for its columns (the name first).
  void FillRow(int nItem, CKytObj* pObject);
  // The drag of the selected rows; after a move the target took, the rows' objects go to
  // DeleteObjects. The row nItem's picture follows the pointer, held where it was at point.
  // REQUIRES: the toolkit runs.
  void OnBeginDrag(int nItem, CPoint point);
  // What a drag's end does to the source: a move deletes the selected objects.
  void FinishDrag(DROPEFFECT effect);
  // A double click on a row; nothing here.
  virtual void OnDoubleClick();

  // Creates the list control, registers the drop target; -1 when it fails.
  int OnCreate() override;
  void OnSize(int cx, int cy) override;
  void OnSetFocus() override;

  int32_t m_nViewMode = kDetails;
  std::vector<CString> m_headings;  // in column order

 protected:
  CKytLVwG();

  CKytWxList m_list;
  CKytListControl* m_pList = nullptr;
};

class CKytLVwM : public CKytLVwG {
  CL_DECLARE_DYNCREATE(CKytLVwM)
 public:
  CKytLVwM();

  // The tree pane of the same frame (taken from the frame at the initial update).
  void SetTreePane(CKytTVwM* pTreePane) { m_pTreePane = pTreePane; }
  CKytTVwM* TreePane() const { return m_pTreePane; }

  void OnInitialUpdate() override;
  // Rows for added and removed objects; only updates sent by this view itself count.
  void OnUpdate(CView* pSender, long lHint, CObject* pHint) override;
  // A row for `pObject` (mode 1), or its removal (mode 2), through OnUpdate.
  void AddObjectRow(CKytObj* pObject);
  void RemoveObjectRow(CKytObj* pObject);
  // Deletes every row; the objects stay with the tree pane. Nothing without a list control.
  void ClearRows();
  // Deletes the rows, then the columns. Nothing without a list control.
  void Clear();

  bool DropObjects(CObList& objects) override;
  bool NeedsHighlightChange(const CPoint* pPoint, bool bAccept) override;
  void SetDropHighlight(const CPoint* pPoint, bool bAccept) override;
  void GetDropFormats(CPoint point, CWordArray& formats) override;

  int PasteObjects(CObList& objects) override;
  void DeleteObjects(CObList& objects) override;
  void CutObjects(CObList& objects) override;
  void NewObject(int kind) override;
  void UpdateNewObject(CCmdUI& ui, int kind) override;

  // Double click: Open, Properties or Explore by the focused row's picture. (Export, kIdExport,
  // exports the project of the focused row.)
  void OnDoubleClick() override;

  int32_t m_bDropOnRow = 0;  // a drag hovers over a row whose object accepts some format

 private:
  CKytTVwM* m_pTreePane = nullptr;
};

#endif
