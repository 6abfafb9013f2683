// CMainFrame: creation, the toolbar's drop-downs, the help commands and the splash timer.
#include "kyt_main_frame.h"

#include <span>
#include <vector>

#include "classlib/app.h"
#include "classlib/menu.h"
#include "classlib/ui_seam.h"
#include "kyt_doc_m.h"
#include "kyt_frm_m.h"
#include "kyt_images.h"
#include "kyt_kinds.h"
#include "kyt_obj_strings.h"
#include "kyt_resources.h"
#include "kyt_tvw_m.h"
#include "winsys/help.h"

namespace {

// The toolbar's slots; each button gets the next picture of the strip.
const unsigned kToolbarSlots[kKytToolbarSlots] = {
    kIdNewProject, ID_SEPARATOR, ID_SEPARATOR, ID_FILE_OPEN, ID_SEPARATOR,  kIdShowVistrel,
    ID_SEPARATOR,  kIdEditCut,   kIdEditCopy,  kIdEditPaste, ID_SEPARATOR,  kIdEditDelete,
    kIdProperties, ID_SEPARATOR, kIdFilePrint, ID_SEPARATOR, kIdLargeIcons, kIdSmallIcons,
    kIdList,       kIdDetails,   ID_SEPARATOR, kIdNewTable,  ID_SEPARATOR,
};

constexpr int kArrowWidth = 12;
// The drop-down menu starts this far left of its arrow, under the button.
constexpr int kMenuLeftOfArrow = 22;

const unsigned kStatusPanes[] = {ID_SEPARATOR, kIdContentsPane};
constexpr int kContentsPaneWidth = 180;

// A drop-down item: its command, the string after "New ", and the picture it gives the button.
struct DropDownItem {
  unsigned nID;
  unsigned nString;
  int iImage;
};

const DropDownItem kNewRecordItems[] = {
    {kIdNewProject, kIdsNewProject, 0},
    {kIdNewConnection, kIdsNewConnection, 21},
};

// The New Object drop-down: the New command of every kind, in the kinds' order.
std::vector<DropDownItem> NewObjectItems() {
  std::vector<DropDownItem> items;
  for (const KytKind& kind : KytKinds()) {
    items.push_back({kind.nNewCommand, kind.nNewText, kind.iNewPicture});
  }
  return items;
}

CMenu DropDownMenu(std::span<const DropDownItem> items) {
  CMenu menu;
  CString prefix = KytLoadString(kIdsMenuNew) + " ";
  for (const DropDownItem& item : items) menu.Item(item.nID, prefix + KytLoadString(item.nString));
  return menu;
}

}  // namespace

CMainFrame::CMainFrame() {
  MapCommand(kIdNewRecordArrow, [this] { OnNewRecordArrow(); });
  MapCommand(kIdNewObjectArrow, [this] { OnNewObjectArrow(); });
  MapCommand(kIdShowVistrel, [this] { OnShowVistrel(); });
  // The views that offer New Object enable its arrow when they are active.
  MapUpdate(kIdNewObjectArrow, [](CCmdUI& ui) { ui.Enable(false); });
  MapCommand(kIdHelpTopics, [this] { OnHelp("kyt.hlp", winsys::kHelpFinder); });
  MapCommand(kIdCustomerSupport, [this] { OnHelp("tvcspt.hlp", winsys::kHelpFinder); });
  MapCommand(ID_HELP_USING, [this] { OnHelp("kyt.hlp", winsys::kHelpHelpOnHelp); });
  MapCommand(kIdHelpIndex, [this] { OnHelp("kyt.hlp", winsys::kHelpFinder); });
}

CMainFrame::~CMainFrame() { delete m_pVistrelTemplate; }

int CMainFrame::OnCreate() {
  CWinApp* app = GetApp();
  m_wndSplash.Create(app ? app->m_pMainWnd : nullptr);
  SetTimer(kKytSplashTimer, kKytSplashMs);

  CSize screen = classlib::GetScreenSize();
  int width = screen.cx * 9 / 10;
  int height = screen.cy * 9 / 10;
  int left = (screen.cx - width) / 2;
  int top = (screen.cy - height) / 2;
  MoveWindow({left, top, left + width, top + height});

  m_toolImages.Create(16, 15, true, kKytToolbarPictures, 0);
  if (m_toolImages.Add(KytToolbarStrip(), kKytMaskColour) < 0) return -1;
  if (!m_wndToolBar.Create(this)) return -1;
  m_wndToolBar.SetImages(m_toolImages);
  if (!m_wndToolBar.SetButtons(kToolbarSlots, kKytToolbarSlots)) return -1;
  // The separator after each drop-down button narrows to its arrow, which covers it.
  for (int slot : {kKytNewRecordArrowSlot, kKytNewObjectArrowSlot}) {
    m_wndToolBar.SetButtonInfo(slot, ID_SEPARATOR, TBBS_SEPARATOR, kArrowWidth);
  }
  m_wndToolBar.SetDropDownArrow(kKytNewRecordArrowSlot, kIdNewRecordArrow);
  m_wndToolBar.SetDropDownArrow(kKytNewObjectArrowSlot, kIdNewObjectArrow);

  if (!m_wndStatusBar.Create(this)) return -1;
  if (!m_wndStatusBar.SetIndicators(kStatusPanes, 2)) return -1;
  m_wndStatusBar.SetPaneInfo(1, kIdContentsPane, 0, kContentsPaneWidth);

  // Not one of the application's templates: File New and Open never make a Vistrel window.
  m_pVistrelTemplate = new CMultiDocTemplate(kIdrVistrelType, CL_RUNTIME_CLASS(CKytDocM),
                                             CL_RUNTIME_CLASS(CKytFrmM),
                                             CL_RUNTIME_CLASS(CKytTVwM));
  return 0;
}

void CMainFrame::ShowMainWindow() {
  if (!m_pVistrelTemplate) return;
  m_pVistrelDoc = dynamic_cast<CKytDocM*>(m_pVistrelTemplate->OpenDocumentFile(nullptr, true));
  // The window is named by its document: resource 131's string is a command prompt.
  if (m_pVistrelDoc && !m_pVistrelDoc->GetViews().empty()) {
    if (CFrameWnd* frame = m_pVistrelDoc->GetViews().front()->GetParentFrame())
      frame->SetWindowText(m_pVistrelDoc->GetTitle());
  }
}

void CMainFrame::AddToVistrel(CKytObj* pRecord) {
  if (!m_pVistrelDoc || m_pVistrelDoc->GetViews().empty()) return;
  auto* frame = dynamic_cast<CKytFrmM*>(m_pVistrelDoc->GetViews().front()->GetParentFrame());
  if (frame && frame->m_pTreePane) frame->m_pTreePane->AddRecord(pRecord);
}

void CMainFrame::OnShowVistrel() {
  if (!m_pVistrelDoc) {
    ShowMainWindow();
    return;
  }
  if (m_pVistrelDoc->GetViews().empty()) return;
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(m_pVistrelDoc->GetViews().front()->GetParentFrame()))
    frame->MDIActivate();
}

void CMainFrame::VistrelClosed(CKytDocM* pDoc) {
  if (m_pVistrelDoc == pDoc) m_pVistrelDoc = nullptr;
}

void CMainFrame::OnTimer(unsigned nID) {
  m_wndSplash.DestroyWindow();
  KillTimer(nID);
}

unsigned CMainFrame::TrackArrowMenu(int nArrowSlot, const CMenu& menu) {
  CRect arrow;
  m_wndToolBar.GetItemRect(nArrowSlot, &arrow);
  CPoint at = m_wndToolBar.ClientToScreen({arrow.left - kMenuLeftOfArrow, arrow.bottom});
  return menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, at.x, at.y, this);
}

void CMainFrame::OnNewRecordArrow() {
  unsigned chosen = TrackArrowMenu(kKytNewRecordArrowSlot, DropDownMenu(kNewRecordItems));
  for (const DropDownItem& item : kNewRecordItems) {
    if (item.nID != chosen) continue;
    m_wndToolBar.SetButtonInfo(kKytNewRecordSlot, item.nID, TBBS_BUTTON, item.iImage);
    PostCommand(chosen);
  }
}

void CMainFrame::OnNewObjectArrow() {
  const std::vector<DropDownItem> items = NewObjectItems();
  unsigned chosen = TrackArrowMenu(kKytNewObjectArrowSlot, DropDownMenu(items));
  for (const DropDownItem& item : items) {
    if (item.nID != chosen) continue;
    m_wndToolBar.SetButtonInfo(kKytNewObjectSlot, item.nID, TBBS_BUTTON, item.iImage);
    PostCommand(chosen);
  }
}

void CMainFrame::OnHelp(const char* helpFile, unsigned command) {
  classlib::Ui().WinHelp(helpFile, command, 0);
}
