// Image lists over wx image lists; strips are cut into pictures here, each with its mask.
#include "classlib/image_list.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/toplevel.h>
#include <wx/imaglist.h>

#include "classlib/window.h"

namespace {

// The drag image on screen: a borderless popup that shows the picture. A popup needs no
// mouse capture, so the toolkit's drag and drop keeps the pointer.
class DragPopup : public wxPopupWindow {
 public:
  DragPopup(wxWindow* parent, const wxBitmap& picture) : wxPopupWindow(parent), m_picture(picture) {
    SetSize(picture.GetSize());
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      dc.DrawBitmap(m_picture, 0, 0, true);
    });
  }

 private:
  wxBitmap m_picture;
};

// The one drag image of the process.
struct DragImageState {
  wxBitmap picture;
  wxWindow* lock = nullptr;  // the window entered, whose client points DragMove takes
  wxPoint at;                // the pointer's last point, in screen coordinates
  DragPopup* popup = nullptr;  // while a window is entered; destroyed by DragLeave
  bool shown = false;
};

std::unique_ptr<DragImageState> g_drag;

// How far right of and below the pointer the picture's corner sits.
constexpr int kPointerGap = 2;

}  // namespace

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

CImageList::CImageList(const CImageList& other) { *this = other; }

CImageList& CImageList::operator=(const CImageList& other) {
  if (this == &other) return *this;
  m_list.reset();
  m_size = other.m_size;
  m_bMask = other.m_bMask;
  if (other.m_list) {
    m_list = std::make_unique<wxImageList>(m_size.cx, m_size.cy, m_bMask);
    for (int i = 0; i < other.GetImageCount(); ++i) m_list->Add(other.GetBitmap(i));
  }
  return *this;
}

bool CImageList::Create(int cx, int cy, bool bMask, int nInitial, int) {
  if (cx <= 0 || cy <= 0) return false;
  m_list = std::make_unique<wxImageList>(cx, cy, bMask, nInitial);
  m_size = {cx, cy};
  m_bMask = bMask;
  return true;
}

int CImageList::Add(const wxBitmap& strip, unsigned rgbMask) {
  if (!m_list || !strip.IsOk() || strip.GetHeight() < m_size.cy || strip.GetWidth() < m_size.cx) {
    return -1;
  }
  wxColour transparent((rgbMask >> 16) & 0xFF, (rgbMask >> 8) & 0xFF, rgbMask & 0xFF);
  int first = -1;
  for (int x = 0; x + m_size.cx <= strip.GetWidth(); x += m_size.cx) {
    wxBitmap picture = strip.GetSubBitmap(wxRect(x, 0, m_size.cx, m_size.cy));
    if (m_bMask) picture.SetMask(new wxMask(picture, transparent));
    int index = m_list->Add(picture);
    if (first < 0) first = index;
  }
  return first;
}

int CImageList::Add(const wxBitmap& picture) {
  if (!m_list || !picture.IsOk()) return -1;
  return m_list->Add(picture);
}

int CImageList::GetImageCount() const { return m_list ? m_list->GetImageCount() : 0; }

wxBitmap CImageList::GetBitmap(int nImage) const {
  if (!m_list || nImage < 0 || nImage >= GetImageCount()) return wxBitmap();
  return m_list->GetBitmap(nImage);
}

bool CImageList::BeginDrag(int nImage, CPoint) {
  if (g_drag) return false;
  wxBitmap picture = GetBitmap(nImage);
  if (!picture.IsOk()) return false;
  g_drag = std::make_unique<DragImageState>();
  g_drag->picture = picture;
  return true;
}

bool CImageList::DragEnter(CWnd* pWndLock, CPoint point) {
  if (!g_drag || !pWndLock || !pWndLock->GetWindow()) return false;
  if (g_drag->popup) DragLeave(nullptr);
  g_drag->lock = pWndLock->GetWindow();
  g_drag->popup = new DragPopup(wxGetTopLevelParent(g_drag->lock), g_drag->picture);
  DragMove(point);
  return DragShowNolock(true);
}

bool CImageList::DragMove(CPoint point) {
  if (!g_drag || !g_drag->popup) return false;
  g_drag->at = g_drag->lock->ClientToScreen(wxPoint(point.x, point.y));
  // The picture sits just below and right of the pointer, never under it: a window under the
  // pointer would be the drop's target and take the drop itself.
  g_drag->popup->Move(g_drag->at + wxPoint(kPointerGap, kPointerGap));
  return true;
}

bool CImageList::DragShowNolock(bool bShow) {
  if (!g_drag || !g_drag->popup) return false;
  g_drag->shown = bShow;
  g_drag->popup->Show(bShow);
  if (bShow) g_drag->popup->Raise();
  return true;
}

bool CImageList::DragLeave(CWnd*) {
  if (!g_drag || !g_drag->popup) return false;
  g_drag->popup->Destroy();
  g_drag->popup = nullptr;
  g_drag->lock = nullptr;
  g_drag->shown = false;
  return true;
}

void CImageList::EndDrag() {
  DragLeave(nullptr);
  g_drag.reset();
}

bool CImageList::IsDragImageShown() { return g_drag && g_drag->shown; }
