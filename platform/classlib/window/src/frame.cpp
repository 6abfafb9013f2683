// Frames: creation from a resource id, the command route and update-UI for menus, toolbar
// and status panes, closing, and the MDI frame and child.
#include "classlib/frame.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>

#include "classlib/app.h"
#include "classlib/bars.h"
#include "classlib/wx_ui.h"

CL_IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
CL_IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
CL_IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// The first window id of a frame's views, as the class library numbers panes.
constexpr unsigned kFirstPaneId = 59648;

int WxKey(unsigned key) {
  if (key >= VK_F1 && key < VK_F1 + 12) return WXK_F1 + int(key - VK_F1);
  switch (key) {
    case VK_BACK:
      return WXK_BACK;
    case VK_INSERT:
      return WXK_INSERT;
    case VK_DELETE:
      return WXK_DELETE;
    default:
      return int(key);
  }
}

// The menu item or toolbar tool that an update-UI event asks about, if it is one: controls
// ask about their own ids too, and those are no commands.
bool AsksForCommand(const wxUpdateUIEvent& event, bool* pCheckable) {
  if (auto* menu = dynamic_cast<wxMenu*>(event.GetEventObject())) {
    wxMenuItem* item = menu->FindItem(event.GetId());
    *pCheckable = item && item->IsCheckable();
    // A submenu is no command: it stays open to its items, which decide for themselves.
    return item != nullptr && !item->IsSubMenu();
  }
  if (auto* bar = dynamic_cast<wxToolBar*>(event.GetEventObject())) {
    wxToolBarToolBase* tool = bar->FindById(event.GetId());
    *pCheckable = tool && tool->CanBeToggled();
    return tool != nullptr;
  }
  return false;
}

// Applies update-UI's decision to the menu item or tool that asked.
void Apply(wxUpdateUIEvent& event, const CCmdUI& ui, bool bCheckable) {
  event.Enable(ui.m_bEnabled);
  if (ui.m_text) event.SetText(classlib::ToWx(*ui.m_text));
  if (ui.m_bCheckSet && bCheckable) event.Check(ui.m_nCheck != 0);
}

// Puts the recent files in the place of the File menu's first recent-file item.
void ShowRecentFiles(wxMenuBar* bar) {
  CWinApp* app = GetApp();
  if (!bar || !app || !app->GetRecentFileList()) return;
  wxMenu* menu = nullptr;
  const int first = classlib::WxCommandId(ID_FILE_MRU_FIRST);
  if (!bar->FindItem(first, &menu) || !menu) return;
  const CRecentFileList& list = *app->GetRecentFileList();
  size_t pos = 0;
  menu->FindChildItem(first, &pos);
  for (int i = 0; i < list.GetSize(); ++i) {
    int id = classlib::WxCommandId(ID_FILE_MRU_FIRST + unsigned(i));
    if (wxMenuItem* old = menu->FindChildItem(id)) menu->Destroy(old);
  }
  if (list.GetCount() == 0) {
    menu->Insert(pos, first, "Recent File")->Enable(false);
    return;
  }
  for (int i = 0; i < list.GetCount(); ++i) {
    menu->Insert(pos + size_t(i), classlib::WxCommandId(ID_FILE_MRU_FIRST + unsigned(i)),
                 classlib::ToWx(list.GetMenuText(i)), classlib::ToWx(list[i]));
  }
}

}  // namespace

CFrameWnd::CFrameWnd() {
  // View > Toolbar and View > Status Bar show and hide the bars of the top frame: an MDI
  // child, which has none, answers for its MDI frame's, since its route comes first.
  auto bar = [this](unsigned nID) -> wxWindow* {
    auto* frame = dynamic_cast<wxFrame*>(GetTopFrame()->GetWindow());
    if (!frame) return nullptr;
    return nID == ID_VIEW_TOOLBAR ? static_cast<wxWindow*>(frame->GetToolBar())
                                  : static_cast<wxWindow*>(frame->GetStatusBar());
  };
  for (unsigned nID : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
    MapCommand(nID, [this, bar, nID] {
      if (wxWindow* window = bar(nID)) {
        window->Show(!window->IsShown());
        GetTopFrame()->GetWindow()->SendSizeEvent();
      }
    });
    MapUpdate(nID, [bar, nID](CCmdUI& ui) {
      wxWindow* window = bar(nID);
      ui.Enable(window != nullptr);
      ui.SetCheck(window && window->IsShown() ? 1 : 0);
    });
  }
}
CFrameWnd::~CFrameWnd() = default;

bool CFrameWnd::LoadFrame(unsigned nIDResource, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDResource = nIDResource;
  CString title;
  if (title.LoadString(nIDResource) && title.Find('\n') >= 0) title = title.Left(title.Find('\n'));
  wxFrame* frame = CreateFrameWindow(pParentWnd ? pParentWnd->GetWindow() : nullptr, title);
  if (!frame) return false;
  Attach(frame);
  BindEvents(frame);
  if (std::optional<CMenu> menu = classlib::LoadMenu(nIDResource)) SetMenu(*menu);
  SetAccelerators(classlib::LoadAccelerators(nIDResource));

  if (OnCreate() != 0 || !OnCreateClient(pContext)) {
    bool autoDelete = m_bAutoDelete;
    m_bAutoDelete = false;  // the caller deletes the object of a failed creation
    DestroyWindow();
    m_bAutoDelete = autoDelete;
    return false;
  }
  return true;
}

wxFrame* CFrameWnd::CreateFrameWindow(wxWindow* pParent, const CString& title) {
  return new wxFrame(pParent, wxID_ANY, classlib::ToWx(title));
}

void CFrameWnd::BindEvents(wxFrame* pFrame) {
  pFrame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
    if (!GetTopFrame()->DoCommand(classlib::CommandFromWx(event.GetId()))) event.Skip();
  });
  pFrame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
    bool checkable = false;
    if (!AsksForCommand(event, &checkable)) {
      event.Skip();
      return;
    }
    Apply(event, UpdateFromTop(classlib::CommandFromWx(event.GetId())), checkable);
  });
  pFrame->Bind(wxEVT_MENU_OPEN, [pFrame](wxMenuEvent& event) {
    event.Skip();
    ShowRecentFiles(pFrame->GetMenuBar());
  });
  pFrame->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    event.Skip();
    UpdateStatusPanes();
  });
  pFrame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (!OnClose() && event.CanVeto()) event.Veto();
  });
  pFrame->Bind(wxEVT_DROP_FILES, [](wxDropFilesEvent& event) {
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
      if (CWinApp* app = GetApp()) app->OpenDocumentFile(classlib::FromWx(event.GetFiles()[i]));
    }
  });
}

bool CFrameWnd::OnCreateClient(CCreateContext* pContext) {
  if (!pContext || !pContext->m_pNewViewClass) return true;
  return CreateView(pContext) != nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, wxWindow* pParent) {
  if (!pContext || !pContext->m_pNewViewClass || !GetWindow()) return nullptr;
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CView*>(object);
  if (!view) {
    delete object;
    return nullptr;
  }
  if (!view->Create(pParent ? pParent : GetWindow(), kFirstPaneId, pContext)) {
    delete view;
    return nullptr;
  }
  view->m_bAutoDelete = true;
  return view;
}

void CFrameWnd::SetActiveView(CView* pView) {
  CView* old = m_pActiveView;
  if (old == pView) return;
  m_pActiveView = pView;
  if (old) old->OnActivateView(false, pView, old);
  if (pView) pView->OnActivateView(true, pView, old);
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible) {
  if (pDoc) {
    std::vector<CView*> views = pDoc->GetViews();
    for (CView* view : views) {
      if (view->GetParentFrame() != this) continue;
      if (!m_pActiveView) SetActiveView(view);
      view->OnInitialUpdate();
    }
    if (GetWindow() && GetWindow()->GetLabel().empty()) {
      GetWindow()->SetLabel(classlib::ToWx(pDoc->GetTitle()));
    }
  }
  if (bMakeVisible && GetWindow()) {
    GetWindow()->Show();
    if (auto* child = dynamic_cast<CMDIChildWnd*>(this)) child->MDIActivate();
  }
}

void CFrameWnd::SetMenu(const CMenu& menu) {
  if (auto* frame = dynamic_cast<wxFrame*>(GetWindow())) {
    wxMenuBar* old = frame->GetMenuBar();
    frame->SetMenuBar(menu.CreateWxMenuBar());
    delete old;
  }
}

void CFrameWnd::SetAccelerators(const std::vector<CAccel>& table) {
  if (!GetWindow()) return;
  std::vector<wxAcceleratorEntry> entries;
  for (const CAccel& a : table) {
    int flags = ((a.fVirt & FCONTROL) ? wxACCEL_CTRL : 0) |
                ((a.fVirt & FSHIFT) ? wxACCEL_SHIFT : 0) | ((a.fVirt & FALT) ? wxACCEL_ALT : 0);
    entries.emplace_back(flags, WxKey(a.key), classlib::WxCommandId(a.cmd));
  }
  GetWindow()->SetAcceleratorTable(entries.empty()
                                       ? wxNullAcceleratorTable
                                       : wxAcceleratorTable(int(entries.size()), entries.data()));
}

void CFrameWnd::DragAcceptFiles(bool bAccept) {
  if (GetWindow()) GetWindow()->DragAcceptFiles(bAccept);
}

CCmdUI CFrameWnd::UpdateFromTop(unsigned nID) { return GetTopFrame()->UpdateCommand(nID); }

bool CFrameWnd::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) {
  if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, pCmdUI)) return true;
  if (OwnCmdMsg(nID, pCmdUI)) return true;
  // A child frame's route goes on to its top frame's own handlers (a context menu owned by
  // the child reaches the commands of the main window too), then to the application.
  CFrameWnd* top = GetTopFrame();
  if (top != this && top->OwnCmdMsg(nID, pCmdUI)) return true;
  return GetApp() && GetApp()->OnCmdMsg(nID, pCmdUI);
}

void CFrameWnd::UpdateStatusPanes() {
  if (!m_pStatusBar) return;
  for (int i = 1; i < m_pStatusBar->GetCount(); ++i) {
    CCmdUI ui = UpdateFromTop(m_pStatusBar->GetItemID(i));
    CString text = ui.m_bEnabled && ui.m_text ? *ui.m_text : CString();
    if (m_pStatusBar->GetPaneText(i) != text) m_pStatusBar->SetPaneText(i, text);
  }
}

bool CFrameWnd::OnClose() {
  CWinApp* app = GetApp();
  if (app && app->m_pMainWnd == this) {
    for (const auto& tmpl : app->GetDocTemplates()) {
      for (CDocument* doc : tmpl->GetDocuments()) {
        if (!doc->SaveModified()) return false;
      }
    }
    DestroyWindow();
    return true;
  }
  CDocument* doc = GetActiveDocument();
  if (doc) {
    if (!doc->CanCloseFrame(this)) return false;
    bool onlyFrame = std::all_of(doc->GetViews().begin(), doc->GetViews().end(),
                                 [this](CView* v) { return v->GetParentFrame() == this; });
    if (onlyFrame) {
      doc->OnCloseDocument();  // destroys this frame
      return true;
    }
  }
  DestroyWindow();
  return true;
}

void CFrameWnd::OnDestroy() {
  m_pActiveView = nullptr;
  m_pStatusBar = nullptr;
  if (CWinApp* app = GetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

// MDI frame

CMDIFrameWnd::CMDIFrameWnd() {
  auto parent = [this] { return dynamic_cast<wxMDIParentFrame*>(GetWindow()); };
  MapCommand(ID_WINDOW_CASCADE, [parent] {
    if (auto* f = parent()) f->Cascade();
  });
  MapCommand(ID_WINDOW_TILE_HORZ, [parent] {
    if (auto* f = parent()) f->Tile(wxHORIZONTAL);
  });
  MapCommand(ID_WINDOW_ARRANGE, [parent] {
    if (auto* f = parent()) f->ArrangeIcons();
  });
  // Child windows shown as tabs (GTK) cannot be cascaded, tiled or arranged.
#ifdef __WXGTK__
  MapUpdateRange(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_HORZ, [](CCmdUI& ui) { ui.Enable(false); });
#endif
}

wxFrame* CMDIFrameWnd::CreateFrameWindow(wxWindow* pParent, const CString& title) {
  return new wxMDIParentFrame(pParent, wxID_ANY, classlib::ToWx(title), wxDefaultPosition,
                              wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
  auto* frame = dynamic_cast<wxMDIParentFrame*>(GetWindow());
  return frame ? dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(frame->GetActiveChild())) : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

bool CMDIFrameWnd::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) {
  if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, pCmdUI)) return true;
  return CFrameWnd::OnCmdMsg(nID, pCmdUI);
}

// MDI child

wxFrame* CMDIChildWnd::CreateFrameWindow(wxWindow* pParent, const CString& title) {
  auto* parent = dynamic_cast<wxMDIParentFrame*>(pParent);
  if (!parent) return nullptr;
  auto* child = new wxMDIChildFrame(parent, wxID_ANY, classlib::ToWx(title));
#ifdef __WXGTK__
  // At its first idle step after a child joins, the tabbed parent attaches the active child's
  // menu bar without asking whether it is attached already. A child stays hidden until its
  // document is made, and a modal prompt of that document lets the parent idle meanwhile: the
  // active child is then an older one whose bar is attached, and the toolkit asserts. Its
  // other idle steps hand the bars from child to child soundly, and a child is activated
  // when it is shown, so that first step is not needed.
  parent->m_justInserted = false;
#endif
  // The child takes the client area at once, so its client code sees its working size.
  if (wxWindow* client = parent->GetClientWindow()) child->SetSize(client->GetClientSize());
  return child;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  auto* child = dynamic_cast<wxMDIChildFrame*>(GetWindow());
  return child ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(child->GetMDIParent())) : nullptr;
}

void CMDIChildWnd::MDIActivate() {
  if (auto* child = dynamic_cast<wxMDIChildFrame*>(GetWindow())) child->Activate();
}

CFrameWnd* CMDIChildWnd::GetTopFrame() {
  CMDIFrameWnd* frame = GetMDIFrame();
  return frame ? static_cast<CFrameWnd*>(frame) : this;
}
