// The program's property sheet; see kyt_psht.h.
#include "kyt_psht.h"

#include "kyt_pages.h"
#include "winsys/help.h"

// Builds a property sheet from a list of page kinds and runs it modally. CKytPshtDlg::DoModal asks
// KytMakePage for each page, handing over the object and itself as the shared data, and adds the
// result to the sheet in list order.
CKytPsht::CKytPsht(const CString& caption) : CPropertySheet(caption, nullptr, 0) {
  RemoveSystemMenu();
}

void CKytPsht::OnHelp() {
  classlib::Ui().WinHelp("kyt.hlp", winsys::kHelpContext, kKytSheetHelpContext);
}

int CKytPshtDlg::DoModal() {
  CKytPsht sheet(m_strCaption);
  // The sheet is given plain pointers, so this vector owns the pages and keeps them alive until
  // the modal run has returned.
  std::vector<std::unique_ptr<CPropertyPage>> pages;
  for (KytPage kind : m_pages) {
    if (std::unique_ptr<CPropertyPage> page = KytMakePage(kind, m_pObject, *this)) {
      sheet.AddPage(page.get());
      pages.push_back(std::move(page));
    }
  }
  return sheet.DoModal();
}

std::unique_ptr<CPropertyPage> KytMakePage(KytPage page, CKytObj* pObject, CKytPshtData& data) {
  std::unique_ptr<CKytPage> made;
  switch (page) {
    case KytPage::kPrivilege:
      // This page returns early and is given no object, only the privilege data.
      return std::make_unique<CKytPpvg>(data.m_privilege);
    case KytPage::kTablespace: {
      auto tablespace = std::make_unique<CKytPtsp>();
      // Held by its own type rather than as a CKytPage, this page sets the object itself.
      tablespace->m_pObject = pObject;
      return tablespace;
    }
    case KytPage::kFolder:
      made = std::make_unique<CKytPgen>();
      break;
    case KytPage::kObject:
      made = std::make_unique<CKytPobj>();
      break;
    case KytPage::kSynonym:
      made = std::make_unique<CKytPsym>();
      break;
    case KytPage::kDbLink:
      made = std::make_unique<CKytPlnk>();
      break;
    case KytPage::kUser:
      made = std::make_unique<CKytPusr>(data.m_user);
      break;
    case KytPage::kRole:
      made = std::make_unique<CKytProl>(data.m_role);
      break;
    case KytPage::kProject:
      made = std::make_unique<CKytPprj>(data.m_project);
      break;
    case KytPage::kRoot:
      made = std::make_unique<CKytProt>();
      break;
    case KytPage::kProjects:
      made = std::make_unique<CKytPpjf>();
      break;
    case KytPage::kConnections:
      made = std::make_unique<CKytPsnf>();
      break;
    case KytPage::kLocalDb:
      made = std::make_unique<CKytPsnx>(false, data.m_connection);
      break;
    case KytPage::kRemoteDb:
      made = std::make_unique<CKytPsnx>(true, data.m_connection);
      break;
    case KytPage::kIndex:
      made = std::make_unique<CKytPidx>();
      break;
  }
  // Reached by the kinds that only filled made. A new KytPage value needs its own case above,
  // because made is used here without a test.
  made->m_pObject = pObject;
  return made;
}
