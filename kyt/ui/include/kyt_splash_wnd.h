// The splash window: the program's picture, 445 by 300 pixels, centred on the screen above
// every other window while the program starts. The main frame destroys it when its timer
// fires.
#ifndef KYT_SPLASH_WND_H
#define KYT_SPLASH_WND_H

#include <memory>

#include "classlib/window.h"

class wxBitmap;

class CKytSplashWnd : public CWnd {
 public:
  CKytSplashWnd();
  ~CKytSplashWnd() override;

  // Makes the window, centred, owned by `pOwner` (may be null), and shows it. False when it
  // cannot be made.
  bool Create(CWnd* pOwner);
  // Copies the picture to the window, unchanged.
  void OnPaint(wxDC& dc) override;

 private:
  std::unique_ptr<wxBitmap> m_pBitmap;  // made with the window
};

#endif
