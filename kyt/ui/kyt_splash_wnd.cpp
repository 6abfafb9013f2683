// The splash window.
#include "kyt_splash_wnd.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "classlib/app.h"
#include "kyt_images.h"

// Shows a bitmap in a popup window centred on the screen, created by Create and drawn by OnPaint.
CKytSplashWnd::CKytSplashWnd() = default;
CKytSplashWnd::~CKytSplashWnd() = default;

bool CKytSplashWnd::Create(CWnd* pOwner) {
  CSize screen = classlib::GetScreenSize();
  int left = (screen.cx - kKytSplashWidth) / 2;
  int top = (screen.cy - kKytSplashHeight) / 2;
  if (!CreatePopupWindow({left, top, left + kKytSplashWidth, top + kKytSplashHeight}, pOwner))
    return false;
  // Loaded before the window is shown, so the first paint already has a picture.
  m_pBitmap = std::make_unique<wxBitmap>(KytSplashBitmap());
  ShowWindow(true);
  UpdateWindow();
  return true;
}

void CKytSplashWnd::OnPaint(wxDC& dc) {
  if (m_pBitmap) dc.DrawBitmap(*m_pBitmap, 0, 0);
}
