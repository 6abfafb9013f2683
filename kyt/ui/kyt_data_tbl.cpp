// The program's grid windows; see kyt_data_tbl.h.
#include "kyt_data_tbl.h"

#include <wx/settings.h>

#include <cstring>

#include "dtbl/dtbl_grid.h"

// Wraps a dtbl::Grid as a window class that can be sent messages and hands notifications to a
// replaceable handler. Creation runs from CKytDataTbl::Create, which picks the style, through
// CDataTbl::Create, which makes and attaches the grid, to OnCreate, which sets colours, font and
// row labels.
CL_IMPLEMENT_DYNCREATE(CDataTbl, CWnd)
CL_IMPLEMENT_DYNCREATE(CKytDataTbl, CDataTbl)

namespace {

// Extended style bits every grid of the program gets.
constexpr uint32_t kKytGridExStyle = 0x12F;

// Null when the window is missing or is not a grid; callers test for it.
dtbl::Grid* GridOf(const CWnd& wnd) { return dynamic_cast<dtbl::Grid*>(wnd.GetWindow()); }

}  // namespace

CDataTbl::CDataTbl() = default;

// The grid may outlive this object for a moment (a parent destroys it later): it must not
// call back into it.
CDataTbl::~CDataTbl() {
  if (dtbl::Grid* grid = GridOf(*this)) grid->SetNotifySink(nullptr);
}

bool CDataTbl::Create(uint32_t style, const CRect& rect, CWnd* pParentWnd, unsigned nID) {
  wxWindow* parent = pParentWnd ? pParentWnd->GetWindow() : nullptr;
  dtbl::Grid* grid = dtbl::Grid::Create(
      parent, style, wxRect(rect.left, rect.top, rect.Width(), rect.Height()), int(nID));
  if (!grid) return false;
  Attach(grid);
  // The handler is looked up at each notification, so it may be set or changed after creation.
  grid->SetNotifySink([this](int, unsigned code) {
    if (m_onNotify) m_onNotify(code);
  });
  if (OnCreate() != 0) {
    DestroyWindow();
    return false;
  }
  return true;
}

intptr_t CDataTbl::SendGridMessage(unsigned msg, uint16_t wParam, intptr_t lParam) {
  dtbl::Grid* grid = GridOf(*this);
  // Without a grid the answer is -2 and nothing is sent.
  return grid ? grid->SendMessage(msg, wParam, lParam) : -2;
}

void CDataTbl::SetNotifyHandler(std::function<void(unsigned code)> handler) {
  m_onNotify = std::move(handler);
}

bool CKytDataTbl::Create(bool bRowLabels, const CRect& rect, CWnd* pParentWnd, unsigned nID) {
  // Must be set before the base call, because OnCreate reads it during that call.
  m_bRowLabels = bRowLabels ? 1 : 0;
  return CDataTbl::Create(bRowLabels ? kKytGridStyleRowLabels : kKytGridStyle, rect, pParentWnd,
                          nID);
}

int CKytDataTbl::OnCreate() {
  using namespace dtbl;
  intptr_t exStyle = SendGridMessage(DTBLM_GETEXSTYLE);
  // The bits are added to those the grid already has.
  SendGridMessage(DTBLM_SETEXSTYLE, 0, exStyle | intptr_t(kKytGridExStyle));
  wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  SendGridMessage(DTBLM_SETGRIDCOLOR, 0,
                  intptr_t(Rgb(shadow.Red(), shadow.Green(), shadow.Blue())));

  Colors blackText;
  blackText.text = 0;
  // Row colours apply to the cursor's row, so the cursor goes to the heading first.
  SendGridMessage(DTBLM_SETCURSOR, 0, DTROW_HEADING);
  SendGridMessage(DTBLM_SETROWCOLORS, 0, &blackText);

  LogFont font;
  std::memset(&font, 0, sizeof font);
  // A negative height asks for the height of the characters, not of the cell.
  font.lfHeight = -8;
  font.lfWeight = 300;
  font.lfPitchAndFamily = 0x22;  // variable pitch, Swiss
  std::strcpy(font.lfFaceName, "MS Sans Serif");
  SendGridMessage(DTBLM_SETFONT, 0, &font);

  if (m_bRowLabels) {
    SendGridMessage(DTBLM_SETCURSOR, DTCOL_LABELS, 0);
    SendGridMessage(DTBLM_SETCOLCOLORS, 0, &blackText);
    SendGridMessage(DTBLM_SETCOLSTYLE, DTCOL_LABELS, intptr_t(DTCS_CENTER));
    SendGridMessage(DTBLM_SETCOLWIDTH, DTCOL_LABELS, 12);
  }
  return 0;
}
