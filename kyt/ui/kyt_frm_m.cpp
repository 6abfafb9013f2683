// The Vistrel window; see kyt_frm_m.h.
#include "kyt_frm_m.h"

#include "classlib/app.h"
#include "kyt_lvw_g.h"
#include "kyt_resources.h"
#include "kyt_tvw_m.h"

// Splits a child window into a tree on the left and a list on the right and steers commands
// between them. OnCreateClient fills the two pane pointers, and OnCmdMsg then offers certain
// commands to a fixed pane before the base class routes the rest.
CL_IMPLEMENT_DYNCREATE(CKytFrmM, CMDIChildWnd)

CKytFrmM::CKytFrmM() {
  // With two panes, the next and the previous pane are the same: the other one.
  for (unsigned nID : {kIdNextPane, kIdPreviousPane}) {
    MapCommand(nID, [this] {
      CView* other = GetActiveView() == m_pTreePane ? static_cast<CView*>(m_pListPane)
                                                    : static_cast<CView*>(m_pTreePane);
      if (!other) return;
      SetActiveView(other);
      if (other->GetWindow()) other->SetFocus();
    });
  }
}

bool CKytFrmM::OnCreateClient(CCreateContext* pContext) {
  if (!m_wndSplitter.CreateStatic(this, 1, 2)) return false;
  if (!m_wndSplitter.CreateView(0, 0, pContext->m_pNewViewClass, {0, 0}, pContext) ||
      !m_wndSplitter.CreateView(0, 1, CL_RUNTIME_CLASS(CKytLVwM), {0, 0}, pContext))
    return false;
  m_pTreePane = dynamic_cast<CKytTVwM*>(m_wndSplitter.GetPane(0, 0));
  m_pListPane = dynamic_cast<CKytLVwM*>(m_wndSplitter.GetPane(0, 1));
  if (!m_pTreePane || !m_pListPane) return false;

  CWinApp* app = GetApp();
  // Without a main window the size falls back to 800 by 600: the frame becomes 800 by 400 and the
  // tree column 800 * 5 / 12 = 333.
  CSize client = app && app->m_pMainWnd ? app->m_pMainWnd->GetClientSize() : CSize{800, 600};
  MoveWindow({0, 0, client.cx, client.cy * 2 / 3});
  m_wndSplitter.SetColumnInfo(0, client.cx * 5 / 12, 0);
  m_wndSplitter.RecalcLayout();
  SetActiveView(m_pTreePane);
  return true;
}

bool CKytFrmM::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) {
  // The list gets these commands even while the tree is active. The range test sends it any id
  // lying between the two ends.
  if (nID >= kIdLargeIcons && nID <= kIdDetails && m_pListPane)
    return m_pListPane->OnCmdMsg(nID, pCmdUI);
  if (nID == kIdContentsPane && m_pTreePane) return m_pTreePane->OnCmdMsg(nID, pCmdUI);
  return CMDIChildWnd::OnCmdMsg(nID, pCmdUI);
}
