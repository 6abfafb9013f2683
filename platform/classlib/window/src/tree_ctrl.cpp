// The tree control over a wx tree with a hidden root, so that any number of top items fit.
#include "classlib/tree_ctrl.h"

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "classlib/image_list.h"
#include "classlib/wx_ui.h"

// Wraps a wx tree so that callers deal in opaque item handles and callbacks instead of wx ids and
// events. Create builds the tree with a hidden root and forwards its events to the On... callbacks
// that are set. The other methods convert handles with Id and Handle and do nothing, or return an
// empty value, while there is no window. The hidden root stays inside: a null parent stands for it
// on insertion, and GetParentItem turns it back into null.
CL_IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// The value a caller ties to an item. The tree owns these objects and deletes each with its item.
class ItemData : public wxTreeItemData {
 public:
  uintptr_t value = 0;
};

wxTreeItemId Id(HTREEITEM h) { return wxTreeItemId(static_cast<void*>(h)); }
// An invalid id becomes null, so "no such item" from the toolkit reaches callers as a null handle.
HTREEITEM Handle(const wxTreeItemId& id) {
  return id.IsOk() ? static_cast<HTREEITEM>(id.GetID()) : nullptr;
}

// The cast is unchecked: it relies on Create being what attached the window, and callers test
// GetWindow first.
wxTreeCtrl* TreeOf(const CWnd* wnd) { return static_cast<wxTreeCtrl*>(wnd->GetWindow()); }

// The expand buttons as the tree's own pictures: a triangle pointing right (closed) or down
// (open) in the text's colour. The toolkit's theme would load its image loader and an icon
// file for them at the first paint.
wxImageList* ExpanderPictures(const wxColour& ink) {
  constexpr int kSide = 13;   // the triangle's base
  constexpr int kDepth = 7;   // from its base to its point
  // Centres the triangle along its depth: (13 - 7) / 2 = 3, so it fills pixels 3 to 9 and leaves
  // three free on both sides.
  constexpr int kOffset = (kSide - kDepth) / 2;
  auto triangle = [&](bool down) {
    wxImage image(kSide, kSide);
    image.SetRGB(wxRect(0, 0, kSide, kSide), ink.Red(), ink.Green(), ink.Blue());
    // The image has no alpha channel until this call, and SetAlpha below needs one.
    image.InitAlpha();
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // Rows of the triangle from its base: row r covers r..kSide-1-r across.
        int along = down ? y - kOffset : x - kOffset;
        int across = down ? x : y;
        // Each row loses a pixel at both ends: row 0 covers 0..12, row 2 covers 2..10 and row 6
        // just pixel 6, the point.
        bool inside = along >= 0 && along < kDepth && across >= along && across < kSide - along;
        // The two slanted sides get about half the opacity of the inside, which softens the steps
        // between rows.
        bool edge = inside && (across == along || across == kSide - 1 - along);
        // Seven tenths of the text's colour, as the toolkit's theme draws them.
        image.SetAlpha(x, y, !inside ? 0 : edge ? 90 : 179);
      }
    }
    return wxBitmap(image);
  };
  // No mask is asked for, since the alpha channel carries the transparency.
  auto* pictures = new wxImageList(kSide, kSide, false, 4);
  wxBitmap closed = triangle(false);
  wxBitmap open = triangle(true);
  // By wxTreeItemIcon: normal, selected, expanded, selected and expanded.
  for (const wxBitmap& picture : {closed, closed, open, open}) pictures->Add(picture);
  return pictures;
}

}  // namespace

bool CTreeCtrl::Create(unsigned dwStyle, const CRect& rect, CWnd* pParentWnd, unsigned nID) {
  if (!pParentWnd || !pParentWnd->GetWindow()) return false;
  long style = wxTR_HIDE_ROOT | wxTR_SINGLE |
               ((dwStyle & TVS_HASBUTTONS) ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS) |
               ((dwStyle & TVS_HASLINES) ? 0 : wxTR_NO_LINES) | wxTR_LINES_AT_ROOT;
  auto* tree = new wxTreeCtrl(pParentWnd->GetWindow(), int(nID), wxPoint(rect.left, rect.top),
                              wxSize(rect.Width(), rect.Height()), style);
  // Assign, unlike Set, hands the list to the tree, which deletes it.
  if (dwStyle & TVS_HASBUTTONS) tree->AssignButtonsImageList(ExpanderPictures(tree->GetForegroundColour()));
  // InsertItem and DeleteAllItems rely on this root being there, so it is added before the tree is
  // attached.
  tree->AddRoot(wxEmptyString);
  Attach(tree);
  tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
    if (OnSelChanged) OnSelChanged(Handle(event.GetOldItem()), Handle(event.GetItem()));
  });
  // A callback that returns false keeps the item closed; without a callback the item opens.
  tree->Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& event) {
    if (OnItemExpanding && !OnItemExpanding(Handle(event.GetItem()))) event.Veto();
  });
  // The event is not allowed here, so the toolkit starts no drag of its own; the callback receives
  // the item and the point in client coordinates.
  tree->Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& event) {
    if (OnBeginDrag) OnBeginDrag(Handle(event.GetItem()), {event.GetPoint().x, event.GetPoint().y});
  });
  // The right button is taken before the toolkit sees it, which would select the item
  // first: the menu of an item acts on it while the selection stays where it was.
  tree->Bind(wxEVT_RIGHT_DOWN, [this, tree](wxMouseEvent& event) {
    tree->SetFocus();
    int flags = 0;
    wxTreeItemId item = tree->HitTest(event.GetPosition(), flags);
    wxPoint at = tree->ClientToScreen(event.GetPosition());
    // The flag covers an item's picture and its label. A click on empty space or on an expand
    // button calls nothing. The callback gets screen coordinates, which a popup menu needs.
    if (OnRightClick && (flags & wxTREE_HITTEST_ONITEM)) OnRightClick(Handle(item), {at.x, at.y});
  });
  // With a callback set the event ends here; otherwise Skip leaves it to the tree's own handling.
  tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) {
    if (OnDoubleClick) {
      OnDoubleClick(Handle(event.GetItem()));
    } else {
      event.Skip();
    }
  });
  // The hidden root is filtered out, as callers have no handle for it and would not recognise it.
  tree->Bind(wxEVT_TREE_DELETE_ITEM, [this, tree](wxTreeEvent& event) {
    if (OnDeleteItem && event.GetItem() != tree->GetRootItem())
      OnDeleteItem(Handle(event.GetItem()));
  });
  return true;
}

// The tree does not take this list over, so the caller must keep it alive while the tree uses it.
// Null removes the pictures.
void CTreeCtrl::SetImageList(CImageList* pImageList) {
  if (GetWindow()) TreeOf(this)->SetImageList(pImageList ? pImageList->GetWxImageList() : nullptr);
}

HTREEITEM CTreeCtrl::InsertItem(const CString& text, int nImage, int nSelectedImage,
                                HTREEITEM hParent, HTREEITEM hInsertAfter) {
  if (!GetWindow()) return nullptr;
  wxTreeCtrl* tree = TreeOf(this);
  wxTreeItemId parent = hParent ? Id(hParent) : tree->GetRootItem();
  // Every inserted item carries a data object from the start, with value 0 until SetItemData
  // changes it.
  auto* data = new ItemData;
  wxTreeItemId item;
  // TVI_LAST and TVI_FIRST are markers, not items, so they must be sorted out before hInsertAfter
  // is turned into an id.
  if (hInsertAfter == TVI_LAST) {
    item = tree->AppendItem(parent, classlib::ToWx(text), nImage, nSelectedImage, data);
  } else if (hInsertAfter == TVI_FIRST) {
    item = tree->PrependItem(parent, classlib::ToWx(text), nImage, nSelectedImage, data);
  } else {
    item = tree->InsertItem(parent, Id(hInsertAfter), classlib::ToWx(text), nImage, nSelectedImage,
                            data);
  }
  return Handle(item);
}

bool CTreeCtrl::DeleteItem(HTREEITEM hItem) {
  if (!GetWindow() || !hItem) return false;
  // The item's whole subtree goes with it, and OnDeleteItem hears of the items as they go.
  TreeOf(this)->Delete(Id(hItem));
  return true;
}

void CTreeCtrl::DeleteAllItems() {
  // Deleting the children and not the root keeps the tree ready for the next InsertItem.
  if (GetWindow()) TreeOf(this)->DeleteChildren(TreeOf(this)->GetRootItem());
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  return hItem && GetWindow() ? classlib::FromWx(TreeOf(this)->GetItemText(Id(hItem))) : CString();
}

void CTreeCtrl::SetItemText(HTREEITEM hItem, const CString& text) {
  if (hItem && GetWindow()) TreeOf(this)->SetItemText(Id(hItem), classlib::ToWx(text));
}

uintptr_t CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  if (!hItem || !GetWindow()) return 0;
  // The unchecked cast holds because InsertItem and SetItemData attach ItemData and nothing else.
  auto* data = static_cast<ItemData*>(TreeOf(this)->GetItemData(Id(hItem)));
  return data ? data->value : 0;
}

void CTreeCtrl::SetItemData(HTREEITEM hItem, uintptr_t value) {
  if (!hItem || !GetWindow()) return;
  auto* data = static_cast<ItemData*>(TreeOf(this)->GetItemData(Id(hItem)));
  if (!data) {
    data = new ItemData;
    // The tree takes ownership here, so the object must not be deleted by this class.
    TreeOf(this)->SetItemData(Id(hItem), data);
  }
  data->value = value;
}

int CTreeCtrl::GetItemImage(HTREEITEM hItem) const {
  return hItem && GetWindow() ? TreeOf(this)->GetItemImage(Id(hItem)) : -1;
}

// Gives the first top item, not the hidden root; null for an empty tree.
HTREEITEM CTreeCtrl::GetRootItem() const {
  if (!GetWindow()) return nullptr;
  // The toolkit's child iteration needs a cookie even when just the first child is wanted.
  wxTreeItemIdValue cookie;
  return Handle(TreeOf(this)->GetFirstChild(TreeOf(this)->GetRootItem(), cookie));
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
  if (!hItem || !GetWindow()) return nullptr;
  wxTreeItemIdValue cookie;
  return Handle(TreeOf(this)->GetFirstChild(Id(hItem), cookie));
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
  return hItem && GetWindow() ? Handle(TreeOf(this)->GetNextSibling(Id(hItem))) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
  if (!hItem || !GetWindow()) return nullptr;
  wxTreeItemId parent = TreeOf(this)->GetItemParent(Id(hItem));
  // A top item answers null, the same value that InsertItem takes as the parent of a top item.
  return parent == TreeOf(this)->GetRootItem() ? nullptr : Handle(parent);
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  return GetWindow() ? Handle(TreeOf(this)->GetSelection()) : nullptr;
}

int CTreeCtrl::GetCount() const {
  return GetWindow() ? int(TreeOf(this)->GetCount()) : 0;  // the hidden root is not counted
}

// Null clears the selection. The result tells just that there is a window.
bool CTreeCtrl::SelectItem(HTREEITEM hItem) {
  if (!GetWindow()) return false;
  if (hItem) {
    TreeOf(this)->SelectItem(Id(hItem));
  } else {
    TreeOf(this)->UnselectAll();
  }
  return true;
}

// Codes other than TVE_EXPAND and TVE_COLLAPSE change nothing and return false.
bool CTreeCtrl::Expand(HTREEITEM hItem, unsigned nCode) {
  if (!hItem || !GetWindow()) return false;
  if (nCode == TVE_EXPAND) {
    TreeOf(this)->Expand(Id(hItem));
  } else if (nCode == TVE_COLLAPSE) {
    TreeOf(this)->Collapse(Id(hItem));
  } else {
    return false;
  }
  return true;
}

bool CTreeCtrl::IsExpanded(HTREEITEM hItem) const {
  return hItem && GetWindow() && TreeOf(this)->IsExpanded(Id(hItem));
}

// Lets an item show its expand button before it has children, so that OnItemExpanding can add them
// when it is first opened.
void CTreeCtrl::SetItemHasChildren(HTREEITEM hItem, bool bHas) {
  if (hItem && GetWindow()) TreeOf(this)->SetItemHasChildren(Id(hItem), bHas);
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  return hItem && GetWindow() && TreeOf(this)->ItemHasChildren(Id(hItem));
}

HTREEITEM CTreeCtrl::HitTest(CPoint point) const {
  if (!GetWindow()) return nullptr;
  int flags = 0;
  wxTreeItemId id = TreeOf(this)->HitTest(wxPoint(point.x, point.y), flags);
  // The point is in client coordinates; a hit beside the picture and label, on the expand button
  // for instance, gives null.
  return (flags & (wxTREE_HITTEST_ONITEM)) ? Handle(id) : nullptr;
}

void CTreeCtrl::SetItemDropHighlight(HTREEITEM hItem, bool bHighlight) {
  if (hItem && GetWindow()) TreeOf(this)->SetItemDropHighlight(Id(hItem), bHighlight);
}

// Copies the item's normal picture into a new list that the caller owns. Null means there is
// nothing to drag with: no image list, no valid picture, or a failed copy.
std::unique_ptr<CImageList> CTreeCtrl::CreateDragImage(HTREEITEM hItem) const {
  if (!hItem || !GetWindow()) return nullptr;
  wxTreeCtrl* tree = TreeOf(this);
  wxImageList* pictures = tree->GetImageList();
  int nImage = tree->GetItemImage(Id(hItem));
  // An item without a picture has index -1; an index past the end of the list is turned away too.
  if (!pictures || nImage < 0 || nImage >= pictures->GetImageCount()) return nullptr;
  wxBitmap picture = pictures->GetBitmap(nImage);
  auto image = std::make_unique<CImageList>();
  if (!image->Create(picture.GetWidth(), picture.GetHeight(), true, 1, 0) ||
      image->Add(picture) < 0)
    return nullptr;
  return image;
}
