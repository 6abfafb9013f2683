// The static splitter over a wx splitter window.
#include "classlib/splitter.h"

#include <wx/splitter.h>

#include "classlib/docview.h"
#include "classlib/frame.h"
#include "classlib/menu.h"

// Shows one or two views side by side in a wx splitter window. CreateStatic makes the window and
// fixes the number of columns, CreateView then fills one column per call, and RecalcLayout puts
// the panes on show, splitting once the second one is there. The pane slots are the shared state:
// CreateView refuses a column whose slot is taken, and the view's destroy event empties the slot
// again.
CL_IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

bool CSplitterWnd::CreateStatic(CWnd* pParent, int nRows, int nCols, unsigned nID) {
  if (!pParent || !pParent->GetWindow() || nRows != 1 || nCols < 1 || nCols > 2) return false;
  auto* splitter =
      new wxSplitterWindow(pParent->GetWindow(), classlib::WxCommandId(nID), wxDefaultPosition,
                           wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH);
  // Zero lets the user drag the sash right to the edge; SetColumnInfo can set a larger minimum
  // later.
  splitter->SetMinimumPaneSize(0);
  Attach(splitter);
  m_nCols = nCols;
  return true;
}

bool CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, CSize,
                              CCreateContext* pContext) {
  if (!GetWindow() || row != 0 || col < 0 || col >= m_nCols || m_panes[col] || !pViewClass) {
    return false;
  }
  CObject* object = pViewClass->CreateObject();
  // The cast gives null both for a failed creation and for an object that is no view, so one
  // branch handles the two.
  auto* view = dynamic_cast<CView*>(object);
  if (!view) {
    delete object;
    return false;
  }
  // The child id follows from the column: column 1 gets 59649.
  if (!view->Create(GetWindow(), 59648 + unsigned(col), pContext)) {
    delete view;
    return false;
  }
  // The view deletes itself with its window, so the slot refers to it without owning it.
  view->m_bAutoDelete = true;
  m_panes[col] = view;
  // Through the window map: the splitter object may be going already (its window then takes
  // the panes with it from the window-object base's destructor).
  wxWindow* splitter = GetWindow();
  view->GetWindow()->Bind(wxEVT_DESTROY, [splitter, col, view](wxWindowDestroyEvent& event) {
    event.Skip();
    auto* self = dynamic_cast<CSplitterWnd*>(CWnd::FromHandle(splitter));
    if (self && self->m_panes[col] == view) self->m_panes[col] = nullptr;
  });
  return true;
}

CView* CSplitterWnd::GetPane(int row, int col) const {
  if (row != 0 || col < 0 || col >= m_nCols) return nullptr;
  return m_panes[col];
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  auto* splitter = dynamic_cast<wxSplitterWindow*>(GetWindow());
  if (col != 0 || !splitter) return;
  m_cxIdeal = cxIdeal;
  splitter->SetMinimumPaneSize(cxMin);
}

void CSplitterWnd::RecalcLayout() {
  auto* splitter = dynamic_cast<wxSplitterWindow*>(GetWindow());
  if (!splitter || !m_panes[0]) return;
  if (m_nCols == 2 && m_panes[1]) {
    if (splitter->IsSplit()) {
      splitter->SetSashPosition(m_cxIdeal);
    } else {
      splitter->SplitVertically(m_panes[0]->GetWindow(), m_panes[1]->GetWindow(), m_cxIdeal);
    }
  } else if (!splitter->IsSplit()) {
    splitter->Initialize(m_panes[0]->GetWindow());
  }
}

int CSplitterWnd::GetColumnWidth() const {
  auto* splitter = dynamic_cast<wxSplitterWindow*>(GetWindow());
  if (!splitter) return 0;
  // While unsplit, the one pane has the whole client width.
  return splitter->IsSplit() ? splitter->GetSashPosition() : splitter->GetClientSize().x;
}
