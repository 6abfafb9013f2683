// The About dialog.
#include "kyt_about_dlg.h"

#include <wx/statbmp.h>

#include "classlib/window.h"
#include "kyt_images.h"

// Builds the About box in code rather than from a stored template: the constructor places the
// texts, the default OK button and an empty custom area, and OnInitDialog puts the program's
// picture into that area.
CKytAboutDlg::CKytAboutDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  using classlib::ControlKind;
  classlib::DialogLayout& layout = Layout();
  layout.caption = "About Tarvex7 Vistrel";
  layout.clientSize = {300, 100};
  layout.Add(ControlKind::Custom, kIdcAboutIcon, "", {14, 14, 46, 46})
      .Add(ControlKind::Label, classlib::kNoId, "Tarvex7 Vistrel", {62, 16, 280, 34})
      .Add(ControlKind::Label, classlib::kNoId, "Version 7.2.0.1 (Beta)", {62, 38, 280, 56})
      .Add(ControlKind::Button, IDOK, "OK", {206, 66, 286, 92}, classlib::kDefaultButton);
}

bool CKytAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without a window for the area the box simply shows no picture. The bitmap needs no delete,
  // since its wxWidgets parent destroys it.
  if (CWnd* place = Controls().GetCustomWindow(kIdcAboutIcon); place && place->GetWindow())
    new wxStaticBitmap(place->GetWindow(), wxID_ANY, KytProgramIcon());
  PlaceOnScreen();
  return true;
}
