// The list views; see kyt_lvw_g.h.
#include "kyt_lvw_g.h"

#include "classlib/archive.h"
#include "classlib/frame.h"
#include "classlib/image_list.h"
#include "classlib/menu.h"
#include "kyt_app.h"
#include "kyt_doc_m.h"
#include "kyt_frm_m.h"
#include "kyt_kinds.h"
#include "kyt_obj_strings.h"
#include "kyt_objc.h"
#include "kyt_oproj.h"
#include "kyt_resources.h"
#include "kyt_tvw_m.h"

// Shows objects as rows of a list control and turns menu, clipboard, mouse and drag events into
// operations on them. CKytLVwG does the common work: OnCreate attaches the control and its
// handlers, and the commands collect the selected or focused objects and pass them to virtual
// methods that do nothing here. CKytLVwM overrides these by setting the tree pane's current object
// and letting the tree do the work. Rows hold plain object pointers, and its rows are added or
// removed in OnUpdate according to the document's mode.
CL_IMPLEMENT_DYNAMIC(CKytLVwG, CKytVwG)
CL_IMPLEMENT_DYNCREATE(CKytLVwM, CKytLVwG)

namespace {

// The display-mode commands and the control's view bits of each mode.
constexpr unsigned kModeCommands[] = {kIdLargeIcons, kIdSmallIcons, kIdList, kIdDetails};
// Both arrays are indexed by the view mode number, so their order must match each other and the
// range kLargeIcons to kDetails.
constexpr unsigned kModeBits[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};

// A schema object's owner; empty for any other object.
CString OwnerOf(const CKytObj* pObject) {
  auto* schema = dynamic_cast<const CKytObjC*>(pObject);
  return schema ? schema->m_strOwner : CString();
}

// Without regard to case, in the C library's collation.
int CollateNoCase(CString a, CString b) {
  // The strings are passed by value, so lowering them leaves the objects' own names alone.
  a.MakeLower();
  b.MakeLower();
  return a.Collate(b);
}

bool AllSelected(const CKytLVwG& view, int (CKytObj::*test)() const) {
  CObList selected;
  view.GetSelectedObjects(selected);
  // An empty selection counts as false, which disables the command; otherwise the loop stops at
  // the first object that fails the test.
  bool all = !selected.IsEmpty();
  for (POSITION pos = selected.GetHeadPosition(); pos && all;)
    all = (static_cast<CKytObj*>(selected.GetNext(pos))->*test)() != 0;
  return all;
}

}  // namespace

// CKytLVwG

CKytLVwG::CKytLVwG() {
  MapCommand(kIdOpen, [this] {
    if (CKytObj* object = GetFocusedObject()) object->OpenObject();
  });
  MapUpdate(kIdOpen, [](CCmdUI& ui) { ui.Enable(true); });
  MapCommand(kIdProperties, [this] {
    if (CKytObj* object = GetFocusedObject()) object->ShowProperties();
  });
  MapUpdate(kIdProperties, [this](CCmdUI& ui) {
    CObList selected;
    GetSelectedObjects(selected);
    ui.Enable(!selected.IsEmpty());
  });
  MapCommand(kIdNewObject, [this] { NewObject(-1); });
  MapUpdate(kIdNewObject, [this](CCmdUI& ui) { UpdateNewObject(ui, -1); });
  for (int mode = kLargeIcons; mode <= kDetails; ++mode) {
    MapCommand(kModeCommands[mode], [this, mode] { SetViewMode(mode); });
    MapUpdate(kModeCommands[mode], [this, mode](CCmdUI& ui) {
      ui.Enable(true);
      ui.SetCheck(m_nViewMode == mode ? 1 : 0);
    });
  }
  MapCommand(kIdDesign, [this] {
    if (auto* table = dynamic_cast<CKytOCTable*>(GetFocusedObject())) table->Design();
  });
  MapCommand(kIdRefresh, [this] {
    if (auto* snapshot = dynamic_cast<CKytOCSnapshot*>(GetFocusedObject())) snapshot->Refresh();
  });
  for (const KytKind& row : KytKinds()) {
    // Copied out so that the handlers, which outlive this loop, keep the number itself and not a
    // reference to the loop variable.
    int kind = row.kind;
    MapCommand(row.nNewCommand, [this, kind] { NewObject(kind); });
    MapUpdate(row.nNewCommand, [this, kind](CCmdUI& ui) { UpdateNewObject(ui, kind); });
  }
  MapCommand(kIdEditDelete, [this] {
    CObList selected;
    GetSelectedObjects(selected);
    DeleteObjects(selected);
  });
  MapUpdate(kIdEditDelete,
            [this](CCmdUI& ui) { ui.Enable(AllSelected(*this, &CKytObj::CanDelete)); });
  // Copy and Cut go by CanCut: what the Vistrel lists show cannot be copied from there.
  MapCommand(kIdEditCopy, [this] { CopyToClipboard(); });
  MapUpdate(kIdEditCopy, [this](CCmdUI& ui) { ui.Enable(AllSelected(*this, &CKytObj::CanCut)); });
  MapCommand(kIdEditCut, [this] {
    // The copy must come first, because the clipboard data is built from the selection and cutting
    // may take those rows away.
    CopyToClipboard();
    CObList selected;
    GetSelectedObjects(selected);
    CutObjects(selected);
  });
  MapUpdate(kIdEditCut, [this](CCmdUI& ui) { ui.Enable(AllSelected(*this, &CKytObj::CanCut)); });
  MapCommand(kIdEditPaste, [this] {
    CObList objects;
    if (ReadClipboard(objects)) PasteObjects(objects);
    // Frees what the paste left in the list. An override that keeps or deletes an object must
    // therefore take it off the list, or it would be deleted again here.
    for (POSITION pos = objects.GetHeadPosition(); pos;) delete objects.GetNext(pos);
  });
  MapUpdate(kIdEditPaste, [](CCmdUI& ui) { ui.Enable(true); });
}

// The target goes before the list control it is registered on.
CKytLVwG::~CKytLVwG() { m_dropTarget.Revoke(); }

// Writes the selected objects whose type has this format, as one archive. With two tables and a
// view selected, the table format yields the two tables. If nothing matches, it returns false and
// leaves the file untouched.
bool CKytLVwG::RenderFormat(CLIPFORMAT format, CFile* pFile) {
  CObList selected, matching;
  GetSelectedObjects(selected);
  for (POSITION pos = selected.GetHeadPosition(); pos;) {
    auto* object = static_cast<CKytObj*>(selected.GetNext(pos));
    if (KytTypeFormat(object->GetTypeName()) == format) matching.AddTail(object);
  }
  if (matching.IsEmpty()) return false;
  KytArchiveObjects(pFile, matching);
  return true;
}

// Adds one entry per selected object without removing duplicates: three objects of one type add
// the same format three times.
void CKytLVwG::GetSelectionFormats(std::vector<CLIPFORMAT>& formats) {
  CObList selected;
  GetSelectedObjects(selected);
  for (POSITION pos = selected.GetHeadPosition(); pos;)
    formats.push_back(KytTypeFormat(static_cast<CKytObj*>(selected.GetNext(pos))->GetTypeName()));
}

// Defaults for a view that cannot change its contents; 0 reports that nothing was accepted.
int CKytLVwG::PasteObjects(CObList&) { return 0; }
void CKytLVwG::DeleteObjects(CObList&) {}
void CKytLVwG::CutObjects(CObList&) {}
void CKytLVwG::NewObject(int) {}
void CKytLVwG::UpdateNewObject(CCmdUI&, int) {}

void CKytLVwG::SetColumns(const CStringList& headings) {
  int count = headings.GetCount();
  // Also guards the division below. A client width of 600 with four headings gives columns of 150.
  if (count == 0) return;
  int width = m_pList->GetClientWidth() / count;
  int column = 0;
  for (POSITION pos = headings.GetHeadPosition(); pos; ++column) {
    const CString& heading = headings.GetNext(pos);
    m_pList->InsertColumn(column, heading, width);
    // Kept in column order, since FillRow and SortByColumn find out what a column shows from its
    // heading. Headings are appended, so an old set must be removed with ClearColumns first.
    m_headings.push_back(heading);
  }
}

void CKytLVwG::ClearColumns() {
  // From the last to the first, so that a deletion does not shift the columns still to be deleted.
  for (int column = m_pList->GetColumnCount() - 1; column >= 0; --column)
    m_pList->DeleteColumn(column);
  m_headings.clear();
}

// Appends in row order and does not empty the list first. The pointers still belong to whoever
// owned them before.
void CKytLVwG::GetSelectedObjects(CObList& objects) const {
  if (!m_pList) return;
  for (int item = 0; item < m_pList->GetItemCount(); ++item) {
    if (m_pList->IsSelected(item)) objects.AddTail(m_pList->GetItemObject(item));
  }
}

CKytObj* CKytLVwG::GetFocusedObject() const {
  int item = m_pList ? m_pList->GetFocusedItem() : -1;
  return item >= 0 ? m_pList->GetItemObject(item) : nullptr;
}

// Column 0 sorts by name, column 1 by type or owner depending on its heading, and column 2 by
// owner. With Name, Owner as headings, column 1 compares owners; with Name, Type, Owner it
// compares types. Any other column compares all rows as equal.
void CKytLVwG::SortByColumn(int nColumn) {
  const CString typeHeading = KytLoadString(kIdsHeadingType);
  const CString ownerHeading = KytLoadString(kIdsHeadingOwner);
  const CString heading =
      nColumn >= 0 && size_t(nColumn) < m_headings.size() ? m_headings[nColumn] : CString();
  m_pList->SortItems([&](CKytObj* a, CKytObj* b) {
    if (nColumn == 0) return CollateNoCase(a->m_strName, b->m_strName);
    if (nColumn == 1 && heading == typeHeading)
      return CollateNoCase(a->GetTypeName(), b->GetTypeName());
    if ((nColumn == 1 && heading == ownerHeading) || nColumn == 2)
      return CollateNoCase(OwnerOf(a), OwnerOf(b));
    return 0;
  });
}

void CKytLVwG::SetViewMode(int nMode) {
  if (nMode < kLargeIcons || nMode > kDetails) return;
  // Remembered even before the list control exists, so the menu's check mark follows the choice.
  m_nViewMode = nMode;
  if (m_pList && m_pList->GetViewMode() != kModeBits[nMode]) m_pList->SetViewMode(kModeBits[nMode]);
}

void CKytLVwG::ShowContextMenu(int nItem, CPoint screenPoint) {
  // A click beside the rows has no object to build a menu from.
  if (nItem < 0) return;
  // The menu's commands go to the active view, which must be the one of the row clicked.
  if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
  CMenu menu;
  m_pList->GetItemObject(nItem)->BuildContextMenu(&menu);
  // The frame owns the menu so that the chosen command arrives there and is routed to the active
  // view; the view itself stands in if there is no frame.
  CWnd* owner = GetParentFrame();
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y,
                      owner ? owner : static_cast<CWnd*>(this));
}

void CKytLVwG::FillRow(int nItem, CKytObj* pObject) {
  const CString typeHeading = KytLoadString(kIdsHeadingType);
  const CString ownerHeading = KytLoadString(kIdsHeadingOwner);
  // Starts at 1 because AppendItem has already put the name in column 0. Columns with any other
  // heading are left blank, and objects without an owner get an empty text.
  for (size_t column = 1; column < m_headings.size(); ++column) {
    if (m_headings[column] == typeHeading) {
      m_pList->SetItemText(nItem, int(column), pObject->GetTypeName());
    } else if (m_headings[column] == ownerHeading) {
      m_pList->SetItemText(nItem, int(column), OwnerOf(pObject));
    }
  }
}

void CKytLVwG::OnDoubleClick() {}

void CKytLVwG::OnBeginDrag(int nItem, CPoint point) {
  CPoint upperLeft;
  std::unique_ptr<CImageList> image = m_list.CreateDragImage(nItem, &upperLeft);
  // The hot spot is the pointer's offset inside the drag image: a press at (52, 108) on an image
  // whose corner is (40, 100) gives (12, 8).
  FinishDrag(RunDrag(&m_list.Ctrl(), image.get(), {point.x - upperLeft.x, point.y - upperLeft.y}));
}

// A move is completed by deleting the originals, while a copy or a cancelled drag leaves them. The
// objects are taken from the selection as it stands once the drag has ended.
void CKytLVwG::FinishDrag(DROPEFFECT effect) {
  if (effect != DROPEFFECT_MOVE) return;
  CObList selected;
  GetSelectedObjects(selected);
  DeleteObjects(selected);
}

int CKytLVwG::OnCreate() {
  CKytApp* app = KytGetApp();
  // Only the view type bits of the style are passed on. The image lists belong to the application
  // and are left out when there is none.
  if (!m_list.Create(kKytListStyle & LVS_TYPEMASK, this, kKytListId,
                     app ? &app->m_largeImages : nullptr, app ? &app->m_smallImages : nullptr))
    return -1;
  UseListControl(&m_list);
  CListCtrl& ctrl = m_list.Ctrl();
  ctrl.OnColumnClick = [this](int nColumn) { SortByColumn(nColumn); };
  ctrl.OnRightClick = [this](int nItem, CPoint at) { ShowContextMenu(nItem, at); };
  ctrl.OnBeginDrag = [this](int nItem, CPoint point) { OnBeginDrag(nItem, point); };
  ctrl.OnDoubleClick = [this](int) { OnDoubleClick(); };
  // Registered last, as the drop target needs a control that has already been created.
  m_dropTarget.Register(&ctrl);
  return 0;
}

void CKytLVwG::OnSize(int cx, int cy) {
  // Only a real change: a control moved to its own size would ask for a new layout again.
  CWnd& ctrl = m_list.Ctrl();
  if (ctrl.GetWindow() && ctrl.GetWindowRect().Size() != CSize{cx, cy}) ctrl.MoveWindow({0, 0, cx, cy});
}

void CKytLVwG::OnSetFocus() {
  // Passes the focus on to the control, so that the keyboard works on the rows.
  if (m_list.Ctrl().GetWindow()) m_list.Ctrl().SetFocus();
}

// CKytLVwM

CKytLVwM::CKytLVwM() {
  MapCommand(kIdExport, [this] {
    if (auto* project = dynamic_cast<CKytOProj*>(GetFocusedObject())) project->ExportObjects();
  });
  MapUpdate(kIdExport, [this](CCmdUI& ui) {
    ui.Enable(dynamic_cast<CKytOProj*>(GetFocusedObject()) != nullptr);
  });
  MapCommand(kIdExplore, [this] {
    if (!m_pTreePane) return;
    // The tree acts on its own current object, so the focused row's object has to be set before
    // the call.
    m_pTreePane->SetCurrentObject(GetFocusedObject());
    m_pTreePane->Explore();
  });
  MapCommand(kIdDisconnect, [this] {
    if (!m_pTreePane) return;
    m_pTreePane->SetCurrentObject(GetFocusedObject());
    m_pTreePane->Disconnect();
  });
  MapUpdate(kIdNewObjectArrow, [this](CCmdUI& ui) {
    if (m_pTreePane) m_pTreePane->SetCurrentObject(GetFocusedObject());
    ui.Enable(true);
    if (m_pTreePane) m_pTreePane->SetCurrentObject(nullptr);
  });
  // Replaces the base class's rule, which enables Paste at all times: here the tree's current
  // object has to be able to take the clipboard's contents.
  MapUpdate(kIdEditPaste, [this](CCmdUI& ui) {
    ui.Enable(m_pTreePane && CanPasteInto(m_pTreePane->GetCurrentObject()));
  });
}

void CKytLVwM::OnInitialUpdate() {
  // Looked up before the base class's update, so the tree is available while that runs. A pointer
  // already set is kept.
  if (!m_pTreePane) {
    if (auto* frame = dynamic_cast<CKytFrmM*>(GetParentFrame())) m_pTreePane = frame->m_pTreePane;
  }
  CKytLVwG::OnInitialUpdate();
}

// Handles only updates this view sends itself. With an object as hint, the document's mode
// decides: kRemoving deletes its row, kAdding appends one, and any other mode changes nothing.
// Without an object the base class takes over.
void CKytLVwM::OnUpdate(CView* pSender, long lHint, CObject* pHint) {
  if (pSender != this) return;
  auto* object = dynamic_cast<CKytObj*>(pHint);
  auto* doc = dynamic_cast<CKytDocM*>(GetDocument());
  if (!object) {
    CKytLVwG::OnUpdate(pSender, lHint, pHint);
    return;
  }
  int32_t mode = doc ? doc->m_nMode : CKytDocM::kIdle;
  if (mode == CKytDocM::kRemoving) {
    for (int item = 0; item < m_pList->GetItemCount(); ++item) {
      if (m_pList->GetItemObject(item) == object) {
        m_pList->DeleteItem(item);
        // Stops here because the deletion has shifted the rows after this one.
        break;
      }
    }
  } else if (mode == CKytDocM::kAdding) {
    int item = m_pList->AppendItem(object->m_strName, object->GetImage(), object);
    if (item >= 0) FillRow(item, object);
  }
}

// Sets the mode around a direct call to OnUpdate. Without a document the mode counts as idle, so
// no row is added.
void CKytLVwM::AddObjectRow(CKytObj* pObject) {
  auto* doc = dynamic_cast<CKytDocM*>(GetDocument());
  int32_t before = doc ? doc->m_nMode : 0;
  if (doc) doc->m_nMode = CKytDocM::kAdding;
  OnUpdate(this, 0, pObject);
  // A removal under way goes on afterwards, so kRemoving is restored; any other earlier mode, even
  // kAdding, ends as kIdle.
  if (doc) doc->m_nMode = before == CKytDocM::kRemoving ? before : CKytDocM::kIdle;
}

// Mirrors AddObjectRow. The row is removed, but the object is not deleted here.
void CKytLVwM::RemoveObjectRow(CKytObj* pObject) {
  auto* doc = dynamic_cast<CKytDocM*>(GetDocument());
  int32_t before = doc ? doc->m_nMode : 0;
  if (doc) doc->m_nMode = CKytDocM::kRemoving;
  OnUpdate(this, 0, pObject);
  if (doc) doc->m_nMode = before == CKytDocM::kRemoving ? before : CKytDocM::kIdle;
}

void CKytLVwM::ClearRows() {
  if (m_pList) m_pList->DeleteAllItems();
}

void CKytLVwM::Clear() {
  if (!m_pList) return;
  ClearRows();
  ClearColumns();
}

// The highlighted row's object receives the drop; with no highlight, the tree's current object
// does. It is read before the current object is replaced, and the replacement is cleared after the
// paste.
bool CKytLVwM::DropObjects(CObList& objects) {
  if (!m_pTreePane) return false;
  int highlighted = m_pList->GetDropHilightItem();
  CKytObj* target = highlighted >= 0 ? m_pList->GetItemObject(highlighted)
                                     : m_pTreePane->GetCurrentObject();
  m_pTreePane->SetCurrentObject(target);
  bool accepted = m_pTreePane->PasteObjects(objects) != 0;
  m_pTreePane->SetCurrentObject(nullptr);
  return accepted;
}

// The row under the pointer has first say. If it accepts no format, the drop is meant for the
// container shown, and m_bDropOnRow stays 0. NeedsHighlightChange relies on that flag, so it must
// be refreshed for the current point first.
void CKytLVwM::GetDropFormats(CPoint point, CWordArray& formats) {
  formats.RemoveAll();
  m_bDropOnRow = 0;
  int item = m_pList->HitTest(point);
  if (item >= 0) {
    m_pList->GetItemObject(item)->GetAcceptedFormats(formats);
    if (formats.GetSize() > 0) {
      m_bDropOnRow = 1;
      return;
    }
  }
  if (m_pTreePane) {
    if (CKytObj* container = m_pTreePane->GetCurrentObject()) container->GetAcceptedFormats(formats);
  }
}

bool CKytLVwM::NeedsHighlightChange(const CPoint* pPoint, bool) {
  int highlighted = m_pList->GetDropHilightItem();
  // No point means no row can be the target, so a change is needed only if a highlight is left to
  // remove. With row 3 highlighted and row drops allowed, a point on row 5 asks for a change and
  // one on row 3 does not.
  if (!pPoint) return highlighted >= 0;
  return m_bDropOnRow && (highlighted < 0 || highlighted != m_pList->HitTest(*pPoint));
}

void CKytLVwM::SetDropHighlight(const CPoint* pPoint, bool bAccept) {
  // An item of -1 removes the highlight.
  m_pList->SetDropHilightItem(bAccept && pPoint ? m_pList->HitTest(*pPoint) : -1);
}

// Pastes into the tree's current object, not into the row that has the focus.
int CKytLVwM::PasteObjects(CObList& objects) {
  if (!m_pTreePane) return 0;
  m_pTreePane->SetCurrentObject(m_pTreePane->GetCurrentObject());
  int accepted = m_pTreePane->PasteObjects(objects);
  m_pTreePane->SetCurrentObject(nullptr);
  return accepted;
}

void CKytLVwM::DeleteObjects(CObList& objects) {
  if (!m_pTreePane || objects.IsEmpty()) return;
  // The first object alone becomes the tree's current one, but the whole list is passed on.
  m_pTreePane->SetCurrentObject(static_cast<CKytObj*>(objects.GetHead()));
  m_pTreePane->DeleteFromParent(objects);
}

void CKytLVwM::CutObjects(CObList& objects) {
  if (!m_pTreePane || objects.IsEmpty()) return;
  m_pTreePane->SetCurrentObject(static_cast<CKytObj*>(objects.GetHead()));
  // Differs from DeleteObjects in this call: the objects are removed from their parent, not
  // deleted from it.
  m_pTreePane->RemoveFromParent(objects);
}

void CKytLVwM::NewObject(int kind) {
  if (!m_pTreePane) return;
  m_pTreePane->SetCurrentObject(GetFocusedObject());
  m_pTreePane->NewObjectOfKind(kind);
}

void CKytLVwM::UpdateNewObject(CCmdUI& ui, int kind) {
  if (!m_pTreePane) return;
  m_pTreePane->SetCurrentObject(GetFocusedObject());
  m_pTreePane->UpdateNewObjectOfKind(ui, kind);
  // Cleared again because this runs just to update a menu item and should not leave the focused
  // row as the tree's current object.
  m_pTreePane->SetCurrentObject(nullptr);
}

void CKytLVwM::OnDoubleClick() {
  int item = m_pList->GetFocusedItem();
  if (item < 0) return;
  // Through the commands, so a command whose window is not built yet does nothing here too.
  int image = m_pList->GetItemImage(item);
  if (const KytKind* kind = KytKindOf(image)) {
    DoCommand(kind->nDefaultCommand);
  } else if ((image >= 10 && image <= 14) || (image >= 16 && image <= 19)) {
    // Reached only for images that KytKindOf does not know. Among these, 12 explores, while 15
    // falls between the two ranges and does nothing.
    DoCommand(kIdExplore);
  }
}
