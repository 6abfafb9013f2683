// The tree pane of the Vistrel window; see kyt_tvw_m.h.
#include "kyt_tvw_m.h"

#include "classlib/archive.h"
#include "classlib/frame.h"
#include "classlib/image_list.h"
#include "classlib/menu.h"
#include "classlib/string_table.h"
#include "classlib/ui_seam.h"
#include "kyt_app.h"
#include "kyt_doc_m.h"
#include "kyt_frm_m.h"
#include "kyt_kinds.h"
#include "kyt_lvw_g.h"
#include "kyt_obj_strings.h"
#include "kyt_obj_top.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"
#include "kyt_resources.h"

CL_IMPLEMENT_DYNCREATE(CKytTVwM, CKytVwG)

namespace {

// True when the object is a T or derived from it, and false for null, so callers need not test the
// pointer first.
template <class T>
bool Is(const CKytObj* pObject) {
  return dynamic_cast<const T*>(pObject) != nullptr;
}

// The folder class that may hold new objects of `kind` besides projects and owner folders.
bool KindFolderAccepts(const CKytObj* p, int kind) {
  // A kind without a table row is not restricted. Otherwise the folder must be the one for that
  // kind, or an owner folder if the row allows it.
  const KytKind* row = KytKindOf(kind);
  if (row == nullptr) return true;
  return KytKindOfFolder(p) == row || (row->bInOwnerFolder && Is<CKytOFOwner>(p));
}

// The connection record an object stands for or is bound to, or null.
CKytOSess* ConnectionOf(CKytObj* pObject) {
  // A connection record stands for itself and other database objects give the one they are bound
  // to; projects and plain folders fall through to null.
  if (auto* session = dynamic_cast<CKytOSess*>(pObject)) return session;
  if (auto* bound = dynamic_cast<CKytObjD*>(pObject)) return bound->GetConnection();
  return nullptr;
}

}  // namespace

// Ties the commands to the current object. Handlers look it up through GetCurrentObject when they
// run, so one set of commands serves both the item a context menu was opened on and the selected
// item.
CKytTVwM::CKytTVwM() {
  MapCommand(kIdOpen, [this] {
    if (CKytObj* object = GetCurrentObject()) object->OpenObject();
    // GetCurrentObject stores the item it finds and prefers it to the selection next time. Left
    // set, it would send the next command to this item even after the user selected another.
    m_hCurrentItem = nullptr;
  });
  MapCommand(kIdProperties, [this] {
    if (CKytObj* object = GetCurrentObject()) object->ShowProperties();
    m_hCurrentItem = nullptr;
  });
  MapUpdate(kIdProperties,
            [this](CCmdUI& ui) { ui.Enable(m_pTree && m_pTree->GetSelectedItem()); });
  MapCommand(kIdNewObject, [this] { NewObjectOfKind(-1); });
  MapUpdate(kIdNewObject, [](CCmdUI& ui) { ui.Enable(true); });
  MapCommand(kIdDesign, [this] {
    // Other kinds of object fail the cast, and the command then does nothing.
    if (auto* table = dynamic_cast<CKytOCTable*>(GetCurrentObject())) table->Design();
    m_hCurrentItem = nullptr;
  });
  MapCommand(kIdExport, [this] {
    if (auto* project = dynamic_cast<CKytOProj*>(GetCurrentObject())) project->ExportObjects();
    m_hCurrentItem = nullptr;
  });
  MapUpdate(kIdExport, [this](CCmdUI& ui) { ui.Enable(Is<CKytOProj>(GetCurrentObject())); });
  MapCommand(kIdExplore, [this] { Explore(); });
  MapCommand(kIdDisconnect, [this] { Disconnect(); });
  for (const KytKind& row : KytKinds()) {
    // Copied to a local so that each pair of lambdas holds its own kind by value.
    int kind = row.kind;
    MapCommand(row.nNewCommand, [this, kind] { NewObjectOfKind(kind); });
    MapUpdate(row.nNewCommand, [this, kind](CCmdUI& ui) { UpdateNewObjectOfKind(ui, kind); });
  }
  MapUpdate(kIdNewObjectArrow, [this](CCmdUI& ui) {
    CKytObj* object = GetCurrentObject();
    ui.Enable(Is<CKytOProj>(object) || Is<CKytObjDF>(object));
  });
  MapUpdate(kIdContentsPane, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetText(ContentsText());
  });
  MapCommand(kIdEditDelete, [this] { OnDelete(); });
  MapUpdate(kIdEditDelete, [this](CCmdUI& ui) {
    CKytObj* object = GetCurrentObject();
    ui.Enable(object && object->CanDelete());
  });
  MapCommand(kIdEditCut, [this] {
    // Copying must come first, since deleting removes the object that is to be copied.
    OnCopy();
    OnDelete();
  });
  MapUpdate(kIdEditCut, [this](CCmdUI& ui) {
    CKytObj* object = GetCurrentObject();
    ui.Enable(object && object->CanCut());
  });
  MapCommand(kIdEditCopy, [this] { OnCopy(); });
  MapUpdate(kIdEditCopy, [this](CCmdUI& ui) {
    CKytObj* object = GetCurrentObject();
    ui.Enable(object && object->CanCopy());
  });
  MapCommand(kIdEditPaste, [this] { OnPaste(); });
  MapUpdate(kIdEditPaste, [this](CCmdUI& ui) { ui.Enable(CanPasteInto(GetCurrentObject())); });
}

CKytTVwM::~CKytTVwM() {
  // The order matters: m_bLive is cleared before items go, so that selection changes caused by the
  // deletions are ignored. After OnDestroy m_pTree is null and the listed objects are gone, so
  // little is left to do here.
  m_dropTarget.Revoke();  // before the tree control it is registered on
  m_bLive = 0;
  DeleteListedObjects();
  if (m_pTree) DeleteChildItems(nullptr, true);
}

void CKytTVwM::UseTreeControl(CKytTreeControl* pTree) {
  m_pTree = pTree;
  // Selecting an item from code thus reaches OnSelChanged as well as a click does; code that must
  // not cause a listing clears m_bLive first.
  m_pTree->OnSelChanged = [this](HTREEITEM hNew) { OnSelChanged(hNew); };
}

CKytDocM* CKytTVwM::Doc() const { return dynamic_cast<CKytDocM*>(GetDocument()); }

CKytObj* CKytTVwM::ObjectOf(HTREEITEM hItem) const {
  return hItem ? m_pTree->GetItemObject(hItem) : nullptr;
}

// Unlike GetCurrentObject this does not store the item it falls back to, so rendering for the
// clipboard or a drag leaves m_hCurrentItem alone.
CKytObj* CKytTVwM::CurrentOrSelectedObject() const {
  return ObjectOf(m_hCurrentItem ? m_hCurrentItem : m_pTree->GetSelectedItem());
}

HTREEITEM CKytTVwM::FindChild(HTREEITEM hParent, const CKytObj* pObject) const {
  // Looks at direct children and compares pointers, so objects with equal names are told apart and
  // a copy of an object is not found.
  for (HTREEITEM h = m_pTree->GetChildItem(hParent); h; h = m_pTree->GetNextSiblingItem(h)) {
    if (ObjectOf(h) == pObject) return h;
  }
  return nullptr;
}

bool CKytTVwM::IsInSubtree(HTREEITEM hItem, HTREEITEM hTop) const {
  // Walks up from hItem, so an item counts as part of its own subtree. A null hItem gives false.
  for (HTREEITEM h = hItem; h; h = m_pTree->GetParentItem(h)) {
    if (h == hTop) return true;
  }
  return false;
}

void CKytTVwM::DeleteChildItems(HTREEITEM hItem, bool bObjects) {
  // Asks for the first child again on each pass, because the previous one has just been deleted
  // and its handle cannot lead to a sibling.
  while (HTREEITEM hChild = m_pTree->GetChildItem(hItem)) {
    DeleteChildItems(hChild, bObjects);
    // The object is fetched while the item still exists and deleted after it, so the tree does not
    // hold an item whose object is gone.
    CKytObj* object = ObjectOf(hChild);
    m_pTree->DeleteItem(hChild);
    if (bObjects) delete object;
  }
}

void CKytTVwM::DeleteListedObjects() {
  // The view owns these leaf objects, which have no tree item. GetNext moves pos on before the
  // delete.
  for (POSITION pos = m_listedObjects.GetHeadPosition(); pos;) delete m_listedObjects.GetNext(pos);
  m_listedObjects.RemoveAll();
}

void CKytTVwM::ClearListPane() {
  // The rows show the listed objects, so they go before the objects are deleted.
  if (m_pListPane) m_pListPane->Clear();
  DeleteListedObjects();
}

// View operations.

bool CKytTVwM::RenderFormat(CLIPFORMAT format, CFile* pFile) {
  CKytObj* object = CurrentOrSelectedObject();
  // Offers the object in one format, the one made from its type name, and refuses others.
  // GetSelectionFormats announces the same one.
  if (!object || format != KytTypeFormat(object->GetTypeName())) return false;
  CObList one;
  one.AddTail(object);
  KytArchiveObjects(pFile, one);
  return true;
}

bool CKytTVwM::DropObjects(CObList& objects) {
  // The item under the drag becomes the current one for the length of the drop, so PasteObjects
  // offers the objects to it and not to the selected item.
  m_hCurrentItem = m_pTree->GetDropHilightItem();
  bool accepted = m_hCurrentItem && PasteObjects(objects) != 0;
  m_hCurrentItem = nullptr;
  return accepted;
}

bool CKytTVwM::NeedsHighlightChange(const CPoint* pPoint, bool) {
  // A null point means the drag has left, so a change is needed if something is still highlighted.
  if (!pPoint) return m_pTree->GetDropHilightItem() != nullptr;
  return m_pTree->GetDropHilightItem() != m_pTree->HitTest(*pPoint);
}

void CKytTVwM::SetDropHighlight(const CPoint* pPoint, bool) {
  m_pTree->SelectDropTarget(pPoint ? m_pTree->HitTest(*pPoint) : nullptr);
}

void CKytTVwM::GetSelectionFormats(std::vector<CLIPFORMAT>& formats) {
  if (CKytObj* object = CurrentOrSelectedObject())
    formats.push_back(KytTypeFormat(object->GetTypeName()));
}

void CKytTVwM::GetDropFormats(CPoint point, CWordArray& formats) {
  formats.RemoveAll();
  if (CKytObj* object = ObjectOf(m_pTree->HitTest(point))) object->GetAcceptedFormats(formats);
}

int CKytTVwM::PasteObjects(CObList& objects) {
  CKytObj* target = GetCurrentObject();
  // The target decides whether to take the objects. When it does, TakeNewObject places each one in
  // the tree or the list.
  int accepted = target ? target->AcceptObjects(objects) : 0;
  if (accepted) {
    for (POSITION pos = objects.GetHeadPosition(); pos;)
      TakeNewObject(static_cast<CKytObj*>(objects.GetNext(pos)));
  }
  objects.RemoveAll();
  return accepted;
}

// Takes ownership of the object: it goes to the listed objects or the document, or is deleted when
// neither can use it. Callers must not touch the pointer afterwards.
void CKytTVwM::TakeNewObject(CKytObj* pObject) {
  if (pObject->IsLeaf()) {
    // Leaves have no tree item and are shown in the list pane, which belongs to the selected item.
    // A leaf made under another item has nowhere to appear; it is deleted here and read again when
    // that item is listed.
    if (m_hCurrentItem && m_hCurrentItem == m_pTree->GetSelectedItem()) {
      AddListedObject(pObject);
    } else {
      delete pObject;
    }
  } else if (CKytDocM* doc = Doc()) {
    // The document then notifies its views; OnUpdate, in adding mode, inserts the item below
    // m_hCurrentItem, which must therefore still be set.
    doc->AddObject(pObject);
  } else {
    delete pObject;
  }
}

// Life cycle.

int CKytTVwM::OnCreate() {
  CKytApp* app = KytGetApp();
  if (!m_tree.Create(kKytTreeStyle, this, kKytTreeId, app ? &app->m_smallImages : nullptr))
    return -1;
  UseTreeControl(&m_tree);
  m_tree.Ctrl().OnRightClick = [this](HTREEITEM hItem, CPoint at) { OnRightClick(hItem, at); };
  m_tree.Ctrl().OnBeginDrag = [this](HTREEITEM hItem, CPoint) { OnBeginDrag(hItem); };
  m_dropTarget.Register(&m_tree.Ctrl());
  return 0;
}

void CKytTVwM::OnSize(int cx, int cy) {
  // Only a real change: a control moved to its own size would ask for a new layout again.
  CWnd& ctrl = m_tree.Ctrl();
  if (ctrl.GetWindow() && ctrl.GetWindowRect().Size() != CSize{cx, cy}) ctrl.MoveWindow({0, 0, cx, cy});
}

void CKytTVwM::OnSetFocus() {
  if (m_tree.Ctrl().GetWindow()) m_tree.Ctrl().SetFocus();
}

void CKytTVwM::OnDestroy() {
  // Must come while the tree's window still exists, since the drop target is registered on it.
  m_dropTarget.Revoke();
  m_bLive = 0;
  DeleteListedObjects();
  if (m_pTree) DeleteChildItems(nullptr, true);
  m_pTree = nullptr;  // the window's tree goes with the window
  CKytVwG::OnDestroy();
}

void CKytTVwM::OnInitialUpdate() {
  if (!m_pListPane) {
    // The list pane is needed before the first selection below, as listing writes its headings and
    // rows.
    if (auto* frame = dynamic_cast<CKytFrmM*>(GetParentFrame())) m_pListPane = frame->m_pListPane;
  }
  auto* root = new CKytORoot(KytLoadString(kIdsVistrelRoot));
  if (CKytDocM* doc = Doc()) {
    doc->AddObject(root);
  } else {
    delete root;
  }
  // Turned on after the root is in place and before the selections that follow. Selecting an item
  // is what reads its children, so the root's selection creates the two folders and theirs fill
  // them.
  m_bLive = 1;
  m_pTree->SelectItem(m_hRootItem);
  if (m_hProjectsItem) m_pTree->SelectItem(m_hProjectsItem);
  if (m_hConnectionsItem) m_pTree->SelectItem(m_hConnectionsItem);
  m_pTree->Expand(m_hRootItem);
  // A folder that turned out empty is not expanded.
  if (m_hProjectsItem && m_pTree->GetChildItem(m_hProjectsItem)) m_pTree->Expand(m_hProjectsItem);
  if (m_hConnectionsItem && m_pTree->GetChildItem(m_hConnectionsItem))
    m_pTree->Expand(m_hConnectionsItem);
  // The selection returns to the root, so the window opens with the root's contents listed.
  m_pTree->SelectItem(m_hRootItem);
  CKytVwG::OnInitialUpdate();
}

void CKytTVwM::OnUpdate(CView* pSender, long lHint, CObject* pHint) {
  auto* object = dynamic_cast<CKytObj*>(pHint);
  CKytDocM* doc = Doc();
  // Updates that do not carry an object, or come without this kind of document, go to the base
  // class.
  if (!object || !doc) {
    CKytVwG::OnUpdate(pSender, lHint, pHint);
    return;
  }
  if (doc->m_nMode == CKytDocM::kAdding) InsertObjectItem(object);
  if (doc->m_nMode == CKytDocM::kRemoving) RemoveObjectItem(object);
}

// Puts the item below m_hCurrentItem, so whoever adds an object must set the parent first. The
// root is the exception and has no parent.
void CKytTVwM::InsertObjectItem(CKytObj* pObject) {
  const CString text = pObject->m_strName;
  const int image = pObject->GetImage();
  if (Is<CKytORoot>(pObject)) {
    m_hRootItem = m_pTree->InsertItem(text, image, pObject, nullptr, TVI_LAST);
    return;
  }
  HTREEITEM hItem;
  // These keep the order in which they are added; the items in the other branch are sorted by
  // name.
  if (Is<CKytOFProj>(pObject) || Is<CKytOFSess>(pObject) || Is<CKytOSessL>(pObject)) {
    hItem = m_pTree->InsertItem(text, image, pObject, m_hCurrentItem, TVI_LAST);
    if (Is<CKytOFProj>(pObject)) m_hProjectsItem = hItem;
    if (Is<CKytOFSess>(pObject)) m_hConnectionsItem = hItem;
  } else {
    // In alphabetical order of the item texts.
    HTREEITEM hAfter = TVI_FIRST;
    for (HTREEITEM h = m_pTree->GetChildItem(m_hCurrentItem); h; h = m_pTree->GetNextSiblingItem(h)) {
      // Stops at the first greater text, ignoring case. Between "alpha" and "gamma", "Beta" stops
      // at "gamma" and goes after "alpha"; an equal text goes after those present, and a smallest
      // one keeps TVI_FIRST.
      if (m_pTree->GetItemText(h).CompareNoCase(text) > 0) break;
      hAfter = h;
    }
    hItem = m_pTree->InsertItem(text, image, pObject, m_hCurrentItem, hAfter);
  }
  // The list pane shows the children of the selected item, so it gets a row when the new item's
  // parent is the selected one.
  if (hItem && m_hCurrentItem && m_hCurrentItem == m_pTree->GetSelectedItem() && m_pListPane)
    m_pListPane->AddObjectRow(pObject);
}

void CKytTVwM::RemoveObjectItem(CKytObj* pObject) {
  // Searches below m_hCurrentItem, which TakeFromParent has set to the parent. An object without
  // an item there is ignored.
  HTREEITEM hItem = FindChild(m_hCurrentItem, pObject);
  if (!hItem) return;
  HTREEITEM hSelected = m_pTree->GetSelectedItem();
  if (m_bLive && hSelected == m_pTree->GetParentItem(hItem) && m_pListPane)
    m_pListPane->RemoveObjectRow(pObject);
  // The objects below the item go with it; what the list shows of them goes first.
  if (IsInSubtree(hSelected, hItem)) ClearListPane();
  // Deleting items can move the selection, and OnSelChanged would then list an item in the middle
  // of the removal. The old value is put back because the view may not have been live.
  int32_t live = m_bLive;
  m_bLive = 0;
  // Deletes the items and objects below, then the item itself, but not pObject.
  DeleteChildItems(hItem, true);
  m_pTree->DeleteItem(hItem);
  m_bLive = live;
  // The kept handles must not outlive their items, as AddRecord uses them as parents.
  if (hItem == m_hProjectsItem) m_hProjectsItem = nullptr;
  if (hItem == m_hConnectionsItem) m_hConnectionsItem = nullptr;
}

// Operations.

void CKytTVwM::AddRecord(CKytObj* pRecord) {
  HTREEITEM hFolder = nullptr;
  CKytObj* copy = nullptr;
  if (auto* project = dynamic_cast<CKytOProj*>(pRecord)) {
    hFolder = m_hProjectsItem;
    if (hFolder) copy = new CKytOProj(*project);
  } else if (auto* connection = dynamic_cast<CKytOSessR*>(pRecord)) {
    hFolder = m_hConnectionsItem;
    if (hFolder) copy = new CKytOSessR(*connection);
  }
  if (copy) {
    m_hCurrentItem = hFolder;
    if (CKytDocM* doc = Doc()) {
      doc->AddObject(copy);
    } else {
      delete copy;
    }
  }
  m_hCurrentItem = nullptr;
}

void CKytTVwM::SetCurrentObject(CKytObj* pObject) {
  if (!pObject) {
    m_hCurrentItem = nullptr;
    return;
  }
  HTREEITEM hSelected = m_pTree->GetSelectedItem();
  // The object may be the selected item's own or that of a direct child, as with a row in the list
  // pane. No search is made further down.
  if (ObjectOf(hSelected) == pObject) {
    m_hCurrentItem = hSelected;
    return;
  }
  if (!m_pTree->GetChildItem(hSelected)) {
    m_hCurrentItem = nullptr;
    return;
  }
  if (HTREEITEM hChild = FindChild(hSelected, pObject)) m_hCurrentItem = hChild;
}

CKytObj* CKytTVwM::GetCurrentObject() {
  if (!m_pTree) return nullptr;
  // The item is remembered, so later steps of the same operation work on it even if the selection
  // moves.
  if (!m_hCurrentItem) m_hCurrentItem = m_pTree->GetSelectedItem();
  return ObjectOf(m_hCurrentItem);
}

// The object now belongs to the view, which deletes it when the list is cleared or the row is
// removed.
void CKytTVwM::AddListedObject(CKytObj* pObject) {
  m_listedObjects.AddTail(pObject);
  if (m_pListPane) m_pListPane->AddObjectRow(pObject);
}

void CKytTVwM::RemoveListedObject(CKytObj* pObject) {
  // Row first, then the list entry, then the object, so nothing refers to it once it is deleted.
  if (m_pListPane) m_pListPane->RemoveObjectRow(pObject);
  if (POSITION pos = m_listedObjects.Find(pObject)) m_listedObjects.RemoveAt(pos);
  delete pObject;
}

void CKytTVwM::ListChildren(CKytObj* pObject) {
  CObList children;
  pObject->GetChildren(children);
  // TakeNewObject takes each child over, so the list is emptied afterwards without deleting
  // anything.
  for (POSITION pos = children.GetHeadPosition(); pos;)
    TakeNewObject(static_cast<CKytObj*>(children.GetNext(pos)));
  children.RemoveAll();
}

void CKytTVwM::NewObjectOfKind(int kind) {
  if (CKytObj* object = GetCurrentObject()) {
    // Null means nothing was created, and the tree stays as it was. The current item is cleared
    // after TakeNewObject, which needs it as the parent.
    if (CKytObj* created = object->NewObject(kind)) TakeNewObject(created);
  }
  m_hCurrentItem = nullptr;
}

void CKytTVwM::UpdateNewObjectOfKind(CCmdUI& ui, int kind) {
  CKytObj* object = GetCurrentObject();
  ui.Enable(Is<CKytOProj>(object) || KindFolderAccepts(object, kind));
}

void CKytTVwM::DeleteFromParent(CObList& objects) {
  TakeFromParent(objects, &CKytObj::DeleteObjects);
}

void CKytTVwM::RemoveFromParent(CObList& objects) {
  TakeFromParent(objects, &CKytObj::RemoveObjects);
}

void CKytTVwM::TakeFromParent(CObList& objects, int (CKytObj::*take)(CObList&)) {
  // With a current item the objects are that item itself, so the parent is one level up. Without
  // one they are rows of the list pane, whose parent is the selected item.
  m_hCurrentItem = m_hCurrentItem ? m_pTree->GetParentItem(m_hCurrentItem)
                                  : m_pTree->GetSelectedItem();
  CKytObj* parent = ObjectOf(m_hCurrentItem);
  // The parent carries out the deletion or removal first; if it refuses, the tree and list stay
  // unchanged.
  if (parent && (parent->*take)(objects)) {
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
      auto* object = static_cast<CKytObj*>(objects.GetNext(pos));
      // A leaf is deleted here along with its row, while another object goes through the document,
      // whose notice leads to RemoveObjectItem. Either way the pointers left in the list are not
      // to be used.
      if (object->IsLeaf()) {
        RemoveListedObject(object);
      } else if (CKytDocM* doc = Doc()) {
        doc->RemoveObject(object);
      }
    }
  }
  m_hCurrentItem = nullptr;
}

void CKytTVwM::Explore() {
  // Read before GetCurrentObject, which would fill it in from the selection. A non-null value
  // therefore means the item was set beforehand.
  HTREEITEM hRemembered = m_hCurrentItem;
  CKytObj* object = GetCurrentObject();
  if (auto* session = dynamic_cast<CKytOSess*>(object)) {
    Disconnect();
    // When the item is already selected, selecting it again brings no change to list it, so
    // headings and children are read here.
    if (hRemembered && hRemembered == m_pTree->GetSelectedItem() && m_pListPane) {
      m_pListPane->ClearColumns();
      // Disconnect has cleared it, and ListChildren needs it again as the parent of what it adds.
      m_hCurrentItem = hRemembered;
      CStringList headings;
      session->GetColumnHeadings(headings);
      m_pListPane->SetColumns(headings);
      ListChildren(session);
    }
  }
  // If another item was selected, this selection makes OnSelChanged list the connection.
  if (hRemembered) m_pTree->SelectItem(hRemembered);
  m_hCurrentItem = nullptr;
}

void CKytTVwM::Disconnect() {
  CKytObj* object = GetCurrentObject();
  // An object bound to a connection closes that connection; one without any just loses its child
  // items.
  if (CKytOSess* session = ConnectionOf(object)) session->Disconnect();
  HTREEITEM hSelected = m_pTree->GetSelectedItem();
  // Rows that show objects of the items about to go go first.
  const bool selectionGoes = hSelected != m_hCurrentItem && IsInSubtree(hSelected, m_hCurrentItem);
  if (selectionGoes) ClearListPane();
  // Off while the items go and the selection moves, so neither causes a listing.
  m_bLive = 0;
  DeleteChildItems(m_hCurrentItem, true);
  // The selection moves to the connection itself without listing it, which would log on
  // again; left alone, the tree would pick an item of its own later and list that.
  if (selectionGoes) m_pTree->SelectItem(m_hCurrentItem);
  m_bLive = 1;
  // With the connection itself selected, the list still has its headings but the rows showed
  // children that are now gone.
  if (m_hCurrentItem == m_pTree->GetSelectedItem() && m_pListPane) m_pListPane->ClearRows();
  m_hCurrentItem = nullptr;
}

// Events.

void CKytTVwM::OnSelChanged(HTREEITEM hNew) {
  // Selection changes during start-up, removal and destruction are ignored.
  if (!m_bLive) return;
  ClearListPane();
  // Set before listing: TakeNewObject keeps leaves only if the current item is the selected one,
  // and new tree items go below it.
  m_hCurrentItem = hNew;
  if (CKytObj* object = ObjectOf(hNew)) {
    if (m_pListPane) {
      CStringList headings;
      object->GetColumnHeadings(headings);
      m_pListPane->SetColumns(headings);
    }
    // Children already in the tree are shown again without another query. Otherwise the object is
    // asked for them, so an item that has just leaves is read each time it is selected.
    if (m_pTree->GetChildItem(hNew)) {
      for (HTREEITEM h = m_pTree->GetChildItem(hNew); h; h = m_pTree->GetNextSiblingItem(h)) {
        if (m_pListPane) m_pListPane->AddObjectRow(ObjectOf(h));
      }
    } else {
      ListChildren(object);
    }
  }
  m_hCurrentItem = nullptr;
}

void CKytTVwM::OnRightClick(HTREEITEM hItem, CPoint screenPoint) {
  if (!hItem) return;
  // The menu's commands go to the active view: this one.
  if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(this);
  // Makes the menu's commands act on the item clicked, which need not be the selected one.
  SetCurrentItem(hItem);
  CMenu menu;
  ObjectOf(hItem)->BuildContextMenu(&menu);
  CWnd* owner = GetParentFrame();
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y,
                      owner ? owner : static_cast<CWnd*>(this));
}

void CKytTVwM::OnBeginDrag(HTREEITEM hItem) {
  std::unique_ptr<CImageList> image = m_tree.CreateDragImage(hItem);
  // A move out of the tree deletes nothing.
  RunDrag(&m_tree.Ctrl(), image.get(), {0, 0});
}

void CKytTVwM::OnDelete() {
  // Must be set before DeleteFromParent, which takes the parent of the current item; left null,
  // the selected item would be taken for the parent.
  if (!m_hCurrentItem) m_hCurrentItem = m_pTree->GetSelectedItem();
  CKytObj* object = ObjectOf(m_hCurrentItem);
  if (!object) return;
  CObList one;
  one.AddTail(object);
  DeleteFromParent(one);
  // The list just borrowed the pointer, and the object may be gone by now.
  one.RemoveAll();
  m_hCurrentItem = nullptr;
}

void CKytTVwM::OnCopy() { CopyToClipboard(); }

void CKytTVwM::OnPaste() {
  // Pasting goes to the selected item, whatever item an earlier command left as current.
  m_hCurrentItem = m_pTree->GetSelectedItem();
  CObList objects;
  if (ReadClipboard(objects)) PasteObjects(objects);
  for (POSITION pos = objects.GetHeadPosition(); pos;) delete objects.GetNext(pos);
  m_hCurrentItem = nullptr;
}

CString CKytTVwM::ContentsText() const {
  CKytObj* object = m_pTree ? ObjectOf(m_pTree->GetSelectedItem()) : nullptr;
  CString text;
  // With nothing selected, or after the tree is gone, the text is formatted with an empty name.
  classlib::FormatString1(text, kIdsContentsOf, object ? object->m_strName : CString());
  return text;
}
