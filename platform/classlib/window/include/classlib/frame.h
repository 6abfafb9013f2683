// Frame windows: the top-level frame, the MDI frame (its children shown as tabs on GTK) and
// the MDI child frame. A frame shows the menu and accelerators registered under its resource
// id, routes commands (menus, accelerators, toolbar) to its active view, the view's document,
// itself and the application, and asks the same route for update-UI: a command nobody handles
// is disabled.
#ifndef CLASSLIB_FRAME_H
#define CLASSLIB_FRAME_H

#include "classlib/docview.h"
#include "classlib/menu.h"
#include "classlib/window.h"

class CStatusBar;
class CToolBar;
class CMDIChildWnd;
class wxFrame;

// What a frame's creation needs to make its views.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
};

// Command ids the frames answer or offer.
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_WINDOW_ARRANGE = 57649;
constexpr unsigned ID_WINDOW_CASCADE = 57650;
constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

class CFrameWnd : public CWnd {
  CL_DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Creates the window: title = the first line of string nIDResource (or its whole text),
  // menu and accelerators registered under nIDResource. Runs OnCreate, then OnCreateClient.
  // False, and no window, when either fails.
  virtual bool LoadFrame(unsigned nIDResource, CWnd* pParentWnd = nullptr,
                         CCreateContext* pContext = nullptr);
  // Overridables of creation: 0 or -1 (failure); true when the client area was made.
  virtual int OnCreate() { return 0; }
  virtual bool OnCreateClient(CCreateContext* pContext);  // one view of the context's class

  // Makes a view of the context's class as a child of `pParent` (this frame's client area
  // when null). The view deletes itself with its window.
  CView* CreateView(CCreateContext* pContext, wxWindow* pParent = nullptr);

  CView* GetActiveView() const { return m_pActiveView; }
  void SetActiveView(CView* pView);
  CDocument* GetActiveDocument() const;
  // The frame whose view is active: this frame, or the active MDI child.
  virtual CFrameWnd* GetActiveFrame() { return this; }
  // Views' initial update, the first view active, and the frame shown.
  void InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible);

  void SetMenu(const CMenu& menu);
  void SetAccelerators(const std::vector<CAccel>& table);
  // Lets the shell drop files on the frame; each is opened by the application.
  void DragAcceptFiles(bool bAccept = true);

  // The status bar that shows the menus' and buttons' prompts (set by CStatusBar::Create).
  CStatusBar* GetStatusBar() const { return m_pStatusBar; }
  // The command's update-UI state along the route from the top-level frame.
  CCmdUI UpdateFromTop(unsigned nID);

  // Route: the active view (then its document), this frame, the application when this is a
  // top-level frame.
  bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;
  // Closing: asks the documents, then destroys the frame (for the main frame: the program
  // ends). Returns false when a document refused.
  virtual bool OnClose();
  void OnDestroy() override;

 protected:
  // The wx window of this kind of frame.
  virtual wxFrame* CreateFrameWindow(wxWindow* pParent, const CString& title);
  // The frame at the start of command routes: the MDI frame for an MDI child.
  virtual CFrameWnd* GetTopFrame() { return this; }
  unsigned m_nIDResource = 0;

 private:
  friend class CStatusBar;
  void BindEvents(wxFrame* pFrame);
  void UpdateStatusPanes();

  CView* m_pActiveView = nullptr;
  CStatusBar* m_pStatusBar = nullptr;
};

class CMDIFrameWnd : public CFrameWnd {
  CL_DECLARE_DYNCREATE(CMDIFrameWnd)

 public:
  CMDIFrameWnd();
  // The active child frame, or null.
  CMDIChildWnd* MDIGetActive() const;
  CFrameWnd* GetActiveFrame() override;
  // The active child's route first.
  bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

 protected:
  wxFrame* CreateFrameWindow(wxWindow* pParent, const CString& title) override;
};

class CMDIChildWnd : public CFrameWnd {
  CL_DECLARE_DYNCREATE(CMDIChildWnd)

 public:
  // The MDI frame that holds this child.
  CMDIFrameWnd* GetMDIFrame() const;
  // Brings the child to the front and makes it active.
  void MDIActivate();

 protected:
  wxFrame* CreateFrameWindow(wxWindow* pParent, const CString& title) override;
  CFrameWnd* GetTopFrame() override;
};

#endif
