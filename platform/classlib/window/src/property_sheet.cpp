// The property sheet's run over its pages; the seams realise the windows.
#include "classlib/property_sheet.h"

// Runs a sheet of pages that are initialised lazily, when first made active. The sheet's
// OnInitDialog activates the starting page, and OK and Apply both transfer data only from pages
// that were shown.
CL_IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
CL_IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

void CPropertyPage::Activate() {
  // The flag is set before OnInitDialog, so a nested call cannot initialise the page twice.
  if (m_bShown) return;
  m_bShown = true;
  OnInitDialog();
}

CPropertySheet::CPropertySheet(const CString& caption, CWnd* pParentWnd, int nSelectPage)
    : CDialog(0, pParentWnd), m_nActive(nSelectPage) {
  classlib::DialogLayout& layout = Layout();
  layout.caption = caption;
  layout.Add(classlib::ControlKind::Button, IDOK, "OK", {}, classlib::kDefaultButton)
      .Add(classlib::ControlKind::Button, IDCANCEL, "Cancel", {})
      .Add(classlib::ControlKind::Button, ID_APPLY_NOW, "&Apply", {})
      .Add(classlib::ControlKind::Button, ID_HELP, "Help", {});
  MapCommand(ID_APPLY_NOW, [this] { ApplyShownPages(); });
  MapCommand(ID_HELP, [this] { OnHelp(); });
}

void CPropertySheet::SetActivePage(int nPage) {
  m_nActive = nPage;
  m_pages.at(nPage)->Activate();
}

bool CPropertySheet::OnInitDialog() {
  // A starting page out of range falls back to the first.
  if (m_nActive < 0 || m_nActive >= GetPageCount()) m_nActive = 0;
  if (!m_pages.empty()) SetActivePage(m_nActive);
  return true;
}

void CPropertySheet::OnOK() {
  if (ApplyShownPages()) EndDialog(IDOK);
}

// Stops at the first page that refuses its data and makes it the active index; pages before it
// have already been transferred. OnOK then leaves the sheet open.
bool CPropertySheet::ApplyShownPages() {
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_pages[i];
    if (page->WasShown() && !page->UpdateData(true)) {
      m_nActive = i;
      return false;
    }
  }
  return true;
}
