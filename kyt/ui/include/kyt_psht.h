// The property sheet of every Properties command: CKytPsht, the class library's sheet with
// the program's Help topic and no system menu, and CKytPshtDlg, the sheet data class the
// objects run (kyt_dialog_data.h) realised as a CKytPsht holding the pages it names. Each
// page is given the object; after OK the pages' fields are back in the data class.
#ifndef KYT_PSHT_H
#define KYT_PSHT_H

#include <memory>
#include <vector>

#include "classlib/property_sheet.h"
#include "kyt_dialog_data.h"

// The Help button's topic in "kyt.hlp".
inline constexpr unsigned long kKytSheetHelpContext = 1056;

class CKytPsht : public CPropertySheet {
 public:
  // A sheet captioned `caption`, without a parent window, the first page selected, without
  // system menu or close box.
  explicit CKytPsht(const CString& caption);

  // WinHelp of "kyt.hlp", HELP_CONTEXT, context 1056.
  void OnHelp() override;
};

class CKytPshtDlg : public CKytPshtData {
 public:
  // Builds the sheet with one page per entry of m_pages, each given m_pObject, and runs it;
  // on OK the pages' fields are in the data members.
  int DoModal() override;
};

// The page of `page` for `object`, with its fields in `data`.
std::unique_ptr<CPropertyPage> KytMakePage(KytPage page, CKytObj* pObject, CKytPshtData& data);

#endif
