// Property sheets: a modal dialog of tabbed pages with OK, Cancel, Apply and Help.
//
// A page is a dialog of its own layout (CPropertyPage, a CDialog whose layout caption is the
// tab's text); the sheet (CPropertySheet) holds the pages in order and runs them through the
// UI seam like any dialog: WxUi shows the toolkit's own property-sheet dialog with one
// notebook page per page, ScriptedUi headless controls per page (DialogDriver::Page).
//
// A page is initialised (OnInitDialog) when it is first shown; the first page is shown when
// the sheet opens. OK and Apply move the controls into the members of every page that was
// shown, in page order, stopping at the first page that refuses its fields (it becomes the
// active page); OK then ends the sheet with IDOK. Pages that were never shown keep their
// members as the caller set them.
#ifndef CLASSLIB_PROPERTY_SHEET_H
#define CLASSLIB_PROPERTY_SHEET_H

#include <vector>

#include "classlib/dialog.h"

// The sheet's own buttons besides OK and Cancel.
inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int ID_HELP = 0xE145;  // 57669

class CPropertyPage : public CDialog {
  CL_DECLARE_DYNAMIC(CPropertyPage)

 public:
  explicit CPropertyPage(unsigned nIDTemplate) : CDialog(nIDTemplate) {}

  // The tab's text (the layout's caption).
  const CString& GetCaption() const { return GetLayout().caption; }
  bool WasShown() const { return m_bShown; }

  // Used by the sheet: initialises the page on its first showing.
  void Activate();

 private:
  bool m_bShown = false;
};

class CPropertySheet : public CDialog {
  CL_DECLARE_DYNAMIC(CPropertySheet)

 public:
  // A sheet captioned `caption` whose page `nSelectPage` shows first.
  explicit CPropertySheet(const CString& caption, CWnd* pParentWnd = nullptr,
                          int nSelectPage = 0);

  // Adds a page (not owned; it must outlive the modal run). REQUIRES: before DoModal.
  void AddPage(CPropertyPage* pPage) { m_pages.push_back(pPage); }
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int nPage) const { return m_pages.at(nPage); }
  int GetActiveIndex() const { return m_nActive; }
  // Shows page `nPage` (initialising it when first shown).
  void SetActivePage(int nPage);

  // True when the sheet window shows a system menu and close box (the default).
  bool HasSystemMenu() const { return m_bSystemMenu; }

  // The sheet's run: the selected page is shown; OK and Apply exchange the shown pages'
  // data; Help runs OnHelp.
  bool OnInitDialog() override;
  void OnOK() override;
  // Help button. Default: nothing.
  virtual void OnHelp() {}
  // Moves the controls of every shown page into its members; false (that page active) when
  // one refused.
  bool ApplyShownPages();

 protected:
  void RemoveSystemMenu() { m_bSystemMenu = false; }

 private:
  std::vector<CPropertyPage*> m_pages;
  int m_nActive;
  bool m_bSystemMenu = true;
};

#endif
