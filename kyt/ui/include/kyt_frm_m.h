// CKytFrmM, the Vistrel window: an MDI child frame split into the tree pane (left, 5/12 of
// the width) and the list pane, both views of the Vistrel document.
#ifndef KYT_FRM_M_H
#define KYT_FRM_M_H

#include "classlib/frame.h"
#include "classlib/splitter.h"

class CKytLVwM;
class CKytTVwM;

class CKytFrmM : public CMDIChildWnd {
  CL_DECLARE_DYNCREATE(CKytFrmM)
 public:
  // F6 and Shift+F6 move the focus to the other pane.
  CKytFrmM();
  // The splitter with its two panes, the frame placed over the top two thirds of the main
  // window's client area; false when the splitter or a pane cannot be made.
  bool OnCreateClient(CCreateContext* pContext) override;
  // The display modes (kIdLargeIcons to kIdDetails) go to the list pane and the status pane
  // (kIdContentsPane) to the tree pane, whichever pane is active; the rest takes the usual route.
  bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

  CSplitterWnd m_wndSplitter;
  CKytTVwM* m_pTreePane = nullptr;
  CKytLVwM* m_pListPane = nullptr;
};

#endif
