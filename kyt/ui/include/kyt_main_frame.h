// CMainFrame, the program's main window: an MDI frame with the 23-slot toolbar whose New and
// New Object buttons have drop-down menus that remember the command picked, a status bar with
// the 180-pixel contents pane, the help commands, the splash window for the first 3 seconds,
// and the one Vistrel window, made from a template of its own.
#ifndef KYT_MAIN_FRAME_H
#define KYT_MAIN_FRAME_H

#include "classlib/bars.h"
#include "classlib/docview.h"
#include "classlib/frame.h"
#include "classlib/image_list.h"
#include "kyt_splash_wnd.h"

// The toolbar's slots of the two drop-down buttons, and of the arrows beside them.
inline constexpr int kKytNewRecordSlot = 0;
inline constexpr int kKytNewRecordArrowSlot = 1;
inline constexpr int kKytNewObjectSlot = 21;
inline constexpr int kKytNewObjectArrowSlot = 22;
inline constexpr int kKytToolbarSlots = 23;
// The splash window's timer.
inline constexpr unsigned kKytSplashTimer = 1;
inline constexpr unsigned kKytSplashMs = 3000;

class CKytDocM;
class CKytObj;

class CMainFrame : public CMDIFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Splash window and its timer, size and place (9/10 of the screen, centred), toolbar,
  // status bar; -1 when a bar cannot be made.
  int OnCreate() override;
  // Any timer: the splash window goes, and the timer that fired stops.
  void OnTimer(unsigned nID) override;

  // The drop-downs: show the menu at the arrow's bottom edge, 22 pixels left of the arrow,
  // make the chosen command the button's and post it; dismissing the menu does nothing.
  void OnNewRecordArrow();
  void OnNewObjectArrow();

  // Opens the Vistrel window (a CKytDocM in a CKytFrmM) and keeps its document.
  void ShowMainWindow();
  // Hands a new project or remote connection record of the application to the Vistrel
  // window's tree; nothing when the window is not open.
  void AddToVistrel(CKytObj* pRecord);
  // kIdShowVistrel: opens the Vistrel window, or brings the open one to the front.
  void OnShowVistrel();
  // The Vistrel document tells the frame it closes.
  void VistrelClosed(CKytDocM* pDoc);

  CMultiDocTemplate* m_pVistrelTemplate = nullptr;  // owned
  CKytDocM* m_pVistrelDoc = nullptr;                // the open Vistrel document, or null

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
  CKytSplashWnd m_wndSplash;

 private:
  // Tracks `menu` below the arrow in slot nArrowSlot; the command chosen, or 0.
  unsigned TrackArrowMenu(int nArrowSlot, const CMenu& menu);
  void OnHelp(const char* helpFile, unsigned command);

  CImageList m_toolImages;
};

#endif
