// Toolbar and status bar on the frame's wx bars.
#include "classlib/bars.h"

#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "classlib/frame.h"
#include "classlib/menu.h"
#include "classlib/wx_ui.h"

CL_IMPLEMENT_DYNAMIC(CToolBar, CWnd)
CL_IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

// Toolbar

bool CToolBar::Create(CFrameWnd* pFrame, unsigned nID) {
  auto* frame = pFrame ? dynamic_cast<wxFrame*>(pFrame->GetWindow()) : nullptr;
  if (!frame) return false;
  wxToolBar* bar = frame->CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, classlib::WxCommandId(nID));
  if (!bar) return false;
  m_pFrame = pFrame;
  Attach(bar);
  bar->Bind(wxEVT_TOOL_DROPDOWN, [this](wxCommandEvent& event) {
    for (const Slot& slot : m_slots) {
      if (slot.nID == classlib::CommandFromWx(event.GetId()) && slot.nArrowID) {
        m_pFrame->DoCommand(slot.nArrowID);
        return;
      }
    }
    event.Skip();
  });
  Rebuild();
  return true;
}

void CToolBar::SetImages(const CImageList& images) {
  m_images = images;
  Rebuild();
}

bool CToolBar::SetButtons(const unsigned* lpIDArray, int nIDCount) {
  m_slots.clear();
  int picture = 0;
  for (int i = 0; i < nIDCount; ++i) {
    if (lpIDArray[i] == ID_SEPARATOR) {
      m_slots.push_back({ID_SEPARATOR, TBBS_SEPARATOR, -1});
    } else {
      m_slots.push_back({lpIDArray[i], TBBS_BUTTON, picture++});
    }
  }
  Rebuild();
  return true;
}

void CToolBar::SetButtonInfo(int nIndex, unsigned nID, unsigned nStyle, int iImage) {
  Slot& slot = m_slots.at(size_t(nIndex));
  slot.nID = nID;
  slot.nStyle = nStyle;
  slot.iImage = (nStyle & TBBS_SEPARATOR) ? -1 : iImage;
  Rebuild();
}

void CToolBar::GetButtonInfo(int nIndex, unsigned& nID, unsigned& nStyle, int& iImage) const {
  const Slot& slot = m_slots.at(size_t(nIndex));
  nID = slot.nID;
  nStyle = slot.nStyle;
  iImage = slot.iImage;
}

void CToolBar::SetDropDownArrow(int nIndex, unsigned nArrowID) {
  m_slots.at(size_t(nIndex)).nArrowID = nArrowID;
  Rebuild();
}

void CToolBar::Rebuild() {
  auto* bar = dynamic_cast<wxToolBar*>(GetWindow());
  if (!bar) return;
  bar->ClearTools();
  if (m_images.IsCreated()) {
    CSize size = m_images.GetImageSize();
    bar->SetToolBitmapSize(wxSize(size.cx, size.cy));
  }
  for (const Slot& slot : m_slots) {
    if (slot.nStyle & TBBS_SEPARATOR) {
      bar->AddSeparator();
      continue;
    }
    CString prompt, tip;
    if (prompt.LoadString(slot.nID)) {
      int cut = prompt.Find('\n');
      tip = cut < 0 ? prompt : prompt.Mid(cut + 1);
      prompt = cut < 0 ? prompt : prompt.Left(cut);
    }
    wxBitmap picture = m_images.GetBitmap(slot.iImage);
    if (!picture.IsOk()) {
      CSize size = m_images.IsCreated() ? m_images.GetImageSize() : CSize{16, 15};
      picture = wxBitmap(size.cx, size.cy);
    }
    int id = classlib::WxCommandId(slot.nID);
    bar->AddTool(id, wxEmptyString, picture, classlib::ToWx(tip),
                 slot.nArrowID ? wxITEM_DROPDOWN : wxITEM_NORMAL);
    bar->SetToolLongHelp(id, classlib::ToWx(prompt));
  }
  bar->Realize();
}

// Status bar

bool CStatusBar::Create(CFrameWnd* pFrame, unsigned nID) {
  auto* frame = pFrame ? dynamic_cast<wxFrame*>(pFrame->GetWindow()) : nullptr;
  if (!frame) return false;
  wxStatusBar* bar = frame->CreateStatusBar(1, wxSTB_DEFAULT_STYLE, classlib::WxCommandId(nID));
  if (!bar) return false;
  Attach(bar);
  frame->SetStatusBarPane(0);
  pFrame->m_pStatusBar = this;
  Apply();
  return true;
}

bool CStatusBar::SetIndicators(const unsigned* lpIDArray, int nIDCount) {
  m_panes.clear();
  for (int i = 0; i < nIDCount; ++i) {
    m_panes.push_back({lpIDArray[i], lpIDArray[i] == ID_SEPARATOR ? -1 : 100, CString()});
  }
  Apply();
  return true;
}

void CStatusBar::SetPaneInfo(int nIndex, unsigned nID, unsigned, int cxWidth) {
  Pane& pane = m_panes.at(size_t(nIndex));
  pane.nID = nID;
  pane.cx = nIndex == 0 ? -1 : cxWidth;
  Apply();
}

int CStatusBar::CommandToIndex(unsigned nID) const {
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if (m_panes[i].nID == nID) return int(i);
  }
  return -1;
}

bool CStatusBar::SetPaneText(int nIndex, const CString& text) {
  if (nIndex < 0 || nIndex >= GetCount()) return false;
  m_panes[size_t(nIndex)].text = text;
  if (auto* bar = dynamic_cast<wxStatusBar*>(GetWindow())) {
    bar->SetStatusText(classlib::ToWx(text), nIndex);
  }
  return true;
}

CString CStatusBar::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return CString();
  if (auto* bar = dynamic_cast<wxStatusBar*>(GetWindow())) {
    return classlib::FromWx(bar->GetStatusText(nIndex));
  }
  return m_panes[size_t(nIndex)].text;
}

void CStatusBar::Apply() {
  auto* bar = dynamic_cast<wxStatusBar*>(GetWindow());
  if (!bar || m_panes.empty()) return;
  std::vector<int> widths;
  for (const Pane& pane : m_panes) widths.push_back(pane.cx);
  bar->SetFieldsCount(int(widths.size()), widths.data());
  for (size_t i = 0; i < m_panes.size(); ++i) {
    bar->SetStatusText(classlib::ToWx(m_panes[i].text), int(i));
  }
}
