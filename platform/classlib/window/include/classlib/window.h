// CWnd: a command target bound to one wx window, with the window operations the program's
// classes use: geometry, showing, destruction and timers.
//
// Timers: SetTimer starts (or restarts) timer nID, whose OnTimer runs each time it elapses,
// until KillTimer. Tests do not wait for a timer: they read its interval and fire it.
#ifndef CLASSLIB_WINDOW_H
#define CLASSLIB_WINDOW_H

#include <map>
#include <memory>
#include <optional>

#include "classlib/cmd_target.h"
#include "classlib/geometry.h"

class wxDC;
class wxWindow;
class wxTimer;

class CWnd : public CCmdTarget {
  CL_DECLARE_DYNAMIC(CWnd)

 public:
  CWnd();
  ~CWnd() override;

  // The wx window, or null before creation and after destruction.
  wxWindow* GetWindow() const { return m_pWindow; }
  // Binds an existing wx window (not owned: wx's parent owns it).
  void Attach(wxWindow* pWindow);
  // The object bound to a wx window, or null.
  static CWnd* FromHandle(const wxWindow* pWindow);
  // Destroys the wx window; true when there was one.
  virtual bool DestroyWindow();

  // A window of its own with no frame or title, always on top, owned by pOwner (may be null),
  // at `rect` in screen coordinates; OnPaint draws it. False when it cannot be made.
  bool CreatePopupWindow(const CRect& rect, CWnd* pOwner);
  // Draws a window made by CreatePopupWindow.
  virtual void OnPaint(wxDC& dc);

  // The frame rectangle in screen coordinates; the client area's size.
  CRect GetWindowRect() const;
  CSize GetClientSize() const;
  // Moves and sizes the window (screen coordinates for top-level windows, else the parent's).
  void MoveWindow(const CRect& rect);
  void ShowWindow(bool bShow);
  void SetWindowText(const CString& text);
  CString GetWindowText() const;
  void SetFocus();
  // Marks the window for repainting; UpdateWindow repaints what is marked now.
  void Invalidate();
  void UpdateWindow();
  CPoint ClientToScreen(CPoint point) const;
  CPoint ScreenToClient(CPoint point) const;

  // Sends command nID to this window's route once the current event is handled, as a posted
  // command message. Without a window it goes at once.
  void PostCommand(unsigned nID);

  // Timers.
  void SetTimer(unsigned nID, unsigned nElapseMs);
  void KillTimer(unsigned nID);
  // The interval of a running timer, or empty when it is not set.
  std::optional<unsigned> GetTimerInterval(unsigned nID) const;
  // Runs OnTimer as if timer nID had elapsed. REQUIRES: the timer is set.
  void FireTimer(unsigned nID);
  virtual void OnTimer(unsigned nID);

  // Called when wx destroys the window (by a parent or by DestroyWindow).
  virtual void OnDestroy();

  // Deletes this object when its window goes (frames and views made by templates).
  bool m_bAutoDelete = false;

 private:
  class Timer;
  void Forget();
  void WindowGone();

  wxWindow* m_pWindow = nullptr;
  std::map<unsigned, std::unique_ptr<Timer>> m_timers;
};

#endif
