// kyt's start as a user sees it: the program's own start-up, then the local database
// selected and expanded in the Vistrel window (which logs on and lists its folders); the
// probe ends at the first idle time after that, with the window on the screen.
#include <wx/app.h>
#include <wx/treectrl.h>

#include "classlib/app.h"
#include "kyt_app.h"
#include "kyt_doc_m.h"
#include "kyt_frm_m.h"
#include "kyt_main_frame.h"
#include "kyt_osess.h"
#include "kyt_tvw_m.h"

namespace {

class ProbeApp : public CKytApp {
 public:
  bool InitInstance() override {
    if (!CKytApp::InitInstance()) return false;
    wxTheApp->Bind(wxEVT_IDLE, [this](wxIdleEvent&) { OnIdle(); });
    return true;
  }

 private:
  void OnIdle() {
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame || !frame->m_pVistrelDoc || !frame->GetWindow()->IsShownOnScreen()) return;
    if (m_bExpanded) {
      frame->GetWindow()->Close(true);
      return;
    }
    auto* vistrel = dynamic_cast<CKytFrmM*>(frame->m_pVistrelDoc->GetViews().front()->GetParentFrame());
    CKytTVwM* tree = vistrel ? vistrel->m_pTreePane : nullptr;
    if (!tree) return;
    CKytTreeControl* control = tree->TreeControl();
    for (HTREEITEM h = control->GetChildItem(tree->RootItem()); h;
         h = control->GetNextSiblingItem(h)) {
      if (!dynamic_cast<CKytOSessL*>(control->GetItemObject(h))) continue;
      control->SelectItem(h);  // logs on and lists the folders
      control->Expand(h);
    }
    m_bExpanded = true;
  }

  bool m_bExpanded = false;
};

}  // namespace

int main(int argc, char** argv) {
  ProbeApp app;
  return classlib::RunApplication(app, argc, argv);
}
