// CWnd over a wx window: geometry, destruction notice and timers.
#include "classlib/window.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <stdexcept>

#include "classlib/wx_ui.h"

// Ties a CWnd object to a wx window and keeps their lifetimes in step. Attach enters the pair in a
// shared map, and late callbacks look the object up there through FromHandle because it may be
// gone. However the window goes, WindowGone or the destructor first calls Forget, which removes
// the entry and stops the timers, so the end is handled once. Geometry and text calls pass
// straight to the window and do nothing without one.
CL_IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

class CWnd::Timer : public wxTimer {
 public:
  Timer(CWnd& owner, unsigned nID) : m_owner(owner), m_nID(nID) {}
  void Notify() override { m_owner.OnTimer(m_nID); }

 private:
  CWnd& m_owner;
  unsigned m_nID;
};

namespace {

// A local static is built at first use, so the map is ready even for a lookup made while other
// statics are being initialised.
std::map<const wxWindow*, CWnd*>& Bound() {
  static std::map<const wxWindow*, CWnd*> bound;
  return bound;
}

}  // namespace

CWnd* CWnd::FromHandle(const wxWindow* pWindow) {
  auto it = Bound().find(pWindow);
  return it == Bound().end() ? nullptr : it->second;
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
  m_timers.clear();
  if (m_pWindow) {
    wxWindow* window = m_pWindow;
    // Forgetting before Destroy makes the destroy handler find no object, so it neither calls
    // OnDestroy nor deletes this one a second time.
    Forget();
    window->Destroy();
  }
}

void CWnd::Attach(wxWindow* pWindow) {
  // Attaching again releases the old window without destroying it.
  if (m_pWindow) Forget();
  m_pWindow = pWindow;
  if (!pWindow) return;
  Bound()[pWindow] = this;
  // Destroy events of child windows travel up to this handler as well, hence the check of the
  // event's object.
  pWindow->Bind(wxEVT_DESTROY, [this, pWindow](wxWindowDestroyEvent& event) {
    event.Skip();
    // Through the map only: the object may be gone already (DestroyWindow deleted it).
    if (event.GetEventObject() == pWindow && FromHandle(pWindow) == this) WindowGone();
  });
}

void CWnd::Forget() {
  m_timers.clear();
  if (m_pWindow) Bound().erase(m_pWindow);
  m_pWindow = nullptr;
}

void CWnd::WindowGone() {
  Forget();
  OnDestroy();
  // This must stay the last step, as no member may be touched after it. OnDestroy has already run,
  // with no window attached any more.
  if (m_bAutoDelete) delete this;
}

bool CWnd::DestroyWindow() {
  if (!m_pWindow) return false;
  // Kept in a local because WindowGone may delete this object before the window itself is
  // destroyed.
  wxWindow* window = m_pWindow;
  // Children first, so their objects still find this one while they go.
  window->DestroyChildren();
  WindowGone();
  window->Destroy();
  return true;
}

void CWnd::OnDestroy() {}

bool CWnd::CreatePopupWindow(const CRect& rect, CWnd* pOwner) {
  // An object that already has a window keeps it.
  if (m_pWindow) return false;
  auto* window = new wxFrame(pOwner ? pOwner->GetWindow() : nullptr, wxID_ANY, wxEmptyString,
                             wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
                             wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_SIMPLE |
                                 (pOwner ? wxFRAME_FLOAT_ON_PARENT : 0));
  // The toolkit then leaves the background alone, so OnPaint has to cover the whole area.
  window->SetBackgroundStyle(wxBG_STYLE_PAINT);
  Attach(window);
  window->Bind(wxEVT_PAINT, [this, window](wxPaintEvent&) {
    // The paint DC must be made even if OnPaint draws nothing, or the system may keep asking for a
    // repaint.
    wxPaintDC dc(window);
    OnPaint(dc);
  });
  return true;
}

void CWnd::OnPaint(wxDC&) {}

CRect CWnd::GetWindowRect() const {
  if (!m_pWindow) return {};
  wxRect r = m_pWindow->GetScreenRect();
  // Right and bottom lie just past the window: x 10 and width 100 give right 110.
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

CSize CWnd::GetClientSize() const {
  if (!m_pWindow) return {};
  wxSize s = m_pWindow->GetClientSize();
  return {s.x, s.y};
}

void CWnd::MoveWindow(const CRect& rect) {
  if (m_pWindow) m_pWindow->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
}

void CWnd::ShowWindow(bool bShow) {
  if (m_pWindow) m_pWindow->Show(bShow);
}

void CWnd::SetWindowText(const CString& text) {
  if (m_pWindow) m_pWindow->SetLabel(classlib::ToWx(text));
}

CString CWnd::GetWindowText() const {
  return m_pWindow ? classlib::FromWx(m_pWindow->GetLabel()) : CString();
}

void CWnd::SetFocus() {
  if (m_pWindow) m_pWindow->SetFocus();
}

void CWnd::Invalidate() {
  if (m_pWindow) m_pWindow->Refresh();
}

void CWnd::UpdateWindow() {
  if (m_pWindow) m_pWindow->Update();
}

CPoint CWnd::ClientToScreen(CPoint point) const {
  if (!m_pWindow) return point;
  wxPoint p = m_pWindow->ClientToScreen(wxPoint(point.x, point.y));
  return {p.x, p.y};
}

CPoint CWnd::ScreenToClient(CPoint point) const {
  if (!m_pWindow) return point;
  wxPoint p = m_pWindow->ScreenToClient(wxPoint(point.x, point.y));
  return {p.x, p.y};
}

void CWnd::PostCommand(unsigned nID) {
  if (!m_pWindow) {
    // Without a window there is no queue to post to, so the command runs at once, inside this
    // call.
    DoCommand(nID);
    return;
  }
  // Through the window, so a command posted to a window that goes before it runs is dropped.
  wxWindow* window = m_pWindow;
  window->CallAfter([window, nID] {
    if (CWnd* wnd = FromHandle(window)) wnd->DoCommand(nID);
  });
}

void CWnd::SetTimer(unsigned nID, unsigned nElapseMs) {
  auto& timer = m_timers[nID];
  // Setting an id that is already in use restarts its timer with the new interval.
  if (!timer) timer = std::make_unique<Timer>(*this, nID);
  timer->Start(static_cast<int>(nElapseMs));
}

void CWnd::KillTimer(unsigned nID) { m_timers.erase(nID); }

std::optional<unsigned> CWnd::GetTimerInterval(unsigned nID) const {
  auto it = m_timers.find(nID);
  if (it == m_timers.end() || !it->second->IsRunning()) return std::nullopt;
  return static_cast<unsigned>(it->second->GetInterval());
}

// Runs the handler at once without waiting for the interval; the timer keeps its own schedule.
void CWnd::FireTimer(unsigned nID) {
  if (!m_timers.count(nID)) throw std::logic_error("the timer is not set");
  OnTimer(nID);
}

void CWnd::OnTimer(unsigned) {}
