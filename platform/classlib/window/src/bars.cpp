// Toolbar and status bar on the frame's wx bars.
#include "classlib/bars.h"

#include <gtk/gtk.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <functional>

#include "classlib/frame.h"
#include "classlib/menu.h"
#include "classlib/wx_ui.h"

CL_IMPLEMENT_DYNAMIC(CToolBar, CWnd)
CL_IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

namespace {

constexpr int kArrowWidth = 12;

// wx gives no tool rectangles on GTK, but the toolkit's toolbar items know theirs. The
// toolbar's n-th item is slot n, since every slot is one item.
GtkToolbar* ToolkitToolbar(wxToolBar* bar) {
  // wx may wrap the toolkit's toolbar in a box of its own.
  auto* widget = static_cast<GtkWidget*>(bar->GetHandle());
  for (int depth = 0; widget && depth < 3; ++depth) {
    if (GTK_IS_TOOLBAR(widget)) return GTK_TOOLBAR(widget);
    widget = GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
  }
  return nullptr;
}

// The toolkit's status bar, telling how wide its size grip is: the grip sits inside the last
// pane, and the toolkit cuts that pane's text short of it.
class GripStatusBar : public wxStatusBar {
 public:
  GripStatusBar(wxWindow* parent, wxWindowID id) : wxStatusBar(parent, id, wxSTB_DEFAULT_STYLE) {}
  int GripWidth() const { return HasFlag(wxSTB_SIZEGRIP) ? GetSizeGripRect().width : 0; }
};

// The drop-down arrow that covers a separator: a downward triangle, grey when disabled, that
// runs `press` on a click.
class DropDownArrow : public wxControl {
 public:
  DropDownArrow(wxToolBar* bar, int id, int width, std::function<void()> press)
      : wxControl(bar, id, wxDefaultPosition, wxSize(width, bar->GetToolSize().y),
                  wxBORDER_NONE),
        m_press(std::move(press)) {
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
      if (Usable()) m_press();
    });
  }

 private:
  // Update-UI enables the toolbar's tool; the port may leave the window itself as it was.
  bool Usable() const {
    auto* bar = static_cast<wxToolBar*>(GetParent());
    return IsEnabled() && bar->GetToolEnabled(GetId());
  }

  void Paint() {
    wxPaintDC dc(this);
    wxSize size = GetClientSize();
    wxColour ink = Usable() ? GetForegroundColour() : wxColour(128, 128, 128);
    dc.SetPen(wxPen(ink));
    dc.SetBrush(wxBrush(ink));
    const int half = 3;
    int cx = size.x / 2;
    int cy = size.y / 2 - 1;
    wxPoint triangle[] = {{cx - half, cy}, {cx + half, cy}, {cx, cy + half}};
    dc.DrawPolygon(3, triangle);
  }

  std::function<void()> m_press;
};

}  // namespace

// Toolbar

bool CToolBar::Create(CFrameWnd* pFrame, unsigned nID) {
  auto* frame = pFrame ? dynamic_cast<wxFrame*>(pFrame->GetWindow()) : nullptr;
  if (!frame) return false;
  wxToolBar* bar = frame->CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, classlib::WxCommandId(nID));
  if (!bar) return false;
  m_pFrame = pFrame;
  Attach(bar);
  Rebuild();
  return true;
}

void CToolBar::SetImages(const CImageList& images) {
  m_images = images;
  Rebuild();
}

bool CToolBar::SetButtons(const unsigned* lpIDArray, int nIDCount) {
  m_slots.clear();
  int picture = 0;
  for (int i = 0; i < nIDCount; ++i) {
    if (lpIDArray[i] == ID_SEPARATOR) {
      m_slots.push_back({ID_SEPARATOR, TBBS_SEPARATOR, 0});
    } else {
      m_slots.push_back({lpIDArray[i], TBBS_BUTTON, picture++});
    }
  }
  Rebuild();
  return true;
}

void CToolBar::SetButtonInfo(int nIndex, unsigned nID, unsigned nStyle, int iImage) {
  Slot& slot = m_slots.at(size_t(nIndex));
  slot.nID = nID;
  slot.nStyle = nStyle;
  slot.iImage = iImage;
  ReplaceSlot(size_t(nIndex));
}

void CToolBar::GetButtonInfo(int nIndex, unsigned& nID, unsigned& nStyle, int& iImage) const {
  const Slot& slot = m_slots.at(size_t(nIndex));
  nID = slot.nID;
  nStyle = slot.nStyle;
  iImage = slot.iImage;
}

void CToolBar::SetDropDownArrow(int nIndex, unsigned nArrowID) {
  m_slots.at(size_t(nIndex)).nArrowID = nArrowID;
  ReplaceSlot(size_t(nIndex));
}

void CToolBar::GetItemRect(int nIndex, CRect* lpRect) const {
  m_slots.at(size_t(nIndex));
  *lpRect = CRect{};
  auto* bar = dynamic_cast<wxToolBar*>(GetWindow());
  GtkToolbar* toolbar = bar ? ToolkitToolbar(bar) : nullptr;
  GtkToolItem* item = toolbar ? gtk_toolbar_get_nth_item(toolbar, nIndex) : nullptr;
  if (!item) return;
  GtkAllocation at{-1, -1, 0, 0};
  gtk_widget_get_allocation(GTK_WIDGET(item), &at);
  if (at.x < 0 || at.width <= 1) return;  // not laid out yet
  // A toolbar without a window of its own places its items in its parent's coordinates.
  if (!gtk_widget_get_has_window(GTK_WIDGET(toolbar))) {
    GtkAllocation origin{0, 0, 0, 0};
    gtk_widget_get_allocation(GTK_WIDGET(toolbar), &origin);
    at.x -= origin.x;
    at.y -= origin.y;
  }
  *lpRect = CRect{at.x, at.y, at.x + at.width, at.y + at.height};
}

void CToolBar::Rebuild() {
  auto* bar = dynamic_cast<wxToolBar*>(GetWindow());
  if (!bar) return;
  bar->ClearTools();
  if (m_images.IsCreated()) {
    CSize size = m_images.GetImageSize();
    bar->SetToolBitmapSize(wxSize(size.cx, size.cy));
  }
  for (size_t index = 0; index < m_slots.size(); ++index) InsertSlot(index);
  bar->Realize();
}

void CToolBar::ReplaceSlot(size_t index) {
  auto* bar = dynamic_cast<wxToolBar*>(GetWindow());
  if (!bar) return;
  // Before the toolbar shows, only the one item is made anew: the toolkit styles every item
  // it makes, which is slow, and the frame's creation changes slots one by one. A toolbar on
  // the screen is made anew whole: there, an arrow beside a tool replaced alone no longer got
  // the pointer's clicks.
  if (bar->IsShownOnScreen()) {
    Rebuild();
    return;
  }
  bar->DeleteToolByPos(index);
  InsertSlot(index);
  bar->Realize();
}

void CToolBar::InsertSlot(size_t index) {
  auto* bar = static_cast<wxToolBar*>(GetWindow());
  const Slot& slot = m_slots[index];
  if (slot.nStyle & TBBS_SEPARATOR) {
    // The toolkit's separators have the theme's width: one given a width, or covered by an
    // arrow, is a control of that width in the row.
    if (slot.nArrowID) {
      unsigned arrowID = slot.nArrowID;
      int width = slot.iImage > 0 ? slot.iImage : kArrowWidth;
      bar->InsertControl(index, new DropDownArrow(bar, classlib::WxCommandId(arrowID), width,
                                                  [this, arrowID] { m_pFrame->DoCommand(arrowID); }));
    } else if (slot.iImage > 0) {
      bar->InsertControl(index, new wxControl(bar, wxID_ANY, wxDefaultPosition,
                                              wxSize(slot.iImage, bar->GetToolSize().y),
                                              wxBORDER_NONE));
    } else {
      bar->InsertSeparator(index);
    }
    return;
  }
  CString prompt, tip;
  if (prompt.LoadString(slot.nID)) {
    int cut = prompt.Find('\n');
    tip = cut < 0 ? prompt : prompt.Mid(cut + 1);
    prompt = cut < 0 ? prompt : prompt.Left(cut);
  }
  wxBitmap picture = m_images.GetBitmap(slot.iImage);
  if (!picture.IsOk()) {
    CSize size = m_images.IsCreated() ? m_images.GetImageSize() : CSize{16, 15};
    picture = wxBitmap(size.cx, size.cy);
  }
  int id = classlib::WxCommandId(slot.nID);
  bar->InsertTool(index, id, wxEmptyString, picture, wxNullBitmap, wxITEM_NORMAL,
                  classlib::ToWx(tip));
  bar->SetToolLongHelp(id, classlib::ToWx(prompt));
}

// Status bar

bool CStatusBar::Create(CFrameWnd* pFrame, unsigned nID) {
  auto* frame = pFrame ? dynamic_cast<wxFrame*>(pFrame->GetWindow()) : nullptr;
  if (!frame) return false;
  auto* bar = new GripStatusBar(frame, classlib::WxCommandId(nID));
  frame->SetStatusBar(bar);
  Attach(bar);
  frame->SetStatusBarPane(0);
  pFrame->m_pStatusBar = this;
  Apply();
  return true;
}

bool CStatusBar::SetIndicators(const unsigned* lpIDArray, int nIDCount) {
  m_panes.clear();
  for (int i = 0; i < nIDCount; ++i) {
    m_panes.push_back({lpIDArray[i], lpIDArray[i] == ID_SEPARATOR ? -1 : 100, CString()});
  }
  Apply();
  return true;
}

void CStatusBar::SetPaneInfo(int nIndex, unsigned nID, unsigned, int cxWidth) {
  Pane& pane = m_panes.at(size_t(nIndex));
  pane.nID = nID;
  pane.cx = nIndex == 0 ? -1 : cxWidth;
  Apply();
}

int CStatusBar::CommandToIndex(unsigned nID) const {
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if (m_panes[i].nID == nID) return int(i);
  }
  return -1;
}

bool CStatusBar::SetPaneText(int nIndex, const CString& text) {
  if (nIndex < 0 || nIndex >= GetCount()) return false;
  m_panes[size_t(nIndex)].text = text;
  if (auto* bar = dynamic_cast<wxStatusBar*>(GetWindow())) {
    // A pane of a given width widens for a longer text, so the text shows whole.
    if (m_panes[size_t(nIndex)].cx > 0) Apply();
    bar->SetStatusText(classlib::ToWx(text), nIndex);
  }
  return true;
}

CString CStatusBar::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return CString();
  if (auto* bar = dynamic_cast<wxStatusBar*>(GetWindow())) {
    return classlib::FromWx(bar->GetStatusText(nIndex));
  }
  return m_panes[size_t(nIndex)].text;
}

void CStatusBar::Apply() {
  auto* bar = dynamic_cast<wxStatusBar*>(GetWindow());
  if (!bar || m_panes.empty()) return;
  // Room for the pane's border and the space on either side of its text.
  constexpr int kTextMargins = 16;
  auto* grip = dynamic_cast<GripStatusBar*>(bar);
  std::vector<int> widths;
  for (const Pane& pane : m_panes) {
    int width = pane.cx;
    if (width > 0 && !pane.text.IsEmpty()) {
      int room = bar->GetTextExtent(classlib::ToWx(pane.text)).x + kTextMargins;
      if (grip && &pane == &m_panes.back()) room += grip->GripWidth();
      width = std::max(width, room);
    }
    widths.push_back(width);
  }
  bool same = bar->GetFieldsCount() == int(widths.size());
  for (size_t i = 0; i < widths.size() && same; ++i) same = bar->GetStatusWidth(int(i)) == widths[i];
  if (!same) bar->SetFieldsCount(int(widths.size()), widths.data());
  for (size_t i = 0; i < m_panes.size(); ++i) {
    bar->SetStatusText(classlib::ToWx(m_panes[i].text), int(i));
  }
}
