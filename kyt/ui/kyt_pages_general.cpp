// The page base and the general pages of folders, the root, schema objects and projects.
#include "kyt_pages.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include "classlib/image_list.h"
#include "classlib/window.h"
#include "kyt_images.h"
#include "kyt_obj.h"
#include "kyt_objc.h"

using classlib::ControlKind;

namespace {

// The kind picture each icon resource shows.
struct IconPicture {
  // The id a page puts into m_nIconID in its Fill or OnInitDialog.
  int nIconID;
  // Also the index of the picture in the image list, as ShowIcon passes it straight to GetBitmap.
  KytObjectKind kind;
};
// An icon id without an entry here is not drawn, so a page with a new icon needs a new line.
constexpr IconPicture kIconPictures[] = {
    {kIconFolder, KIND_FOLDER}, {kIconOwnerFolder, KIND_OWNER}, {kIconRoot, KIND_ROOT},
    {kIconTable, KIND_TABLE},   {kIconView, KIND_VIEW},         {kIconSnapshot, KIND_SNAPSHOT},
    {kIconTopFolder, KIND_TOPFOLDER}, {kIconProject, KIND_PROJECT}, {kIconRemoteDb, KIND_REMOTEDB},
    {kIconLocalDb, KIND_LOCALDB}, {kIconSynonym, KIND_SYNONYM}, {kIconIndex, KIND_INDEX},
    {kIconDbLink, KIND_DBLINK}, {kIconRole, KIND_ROLE}, {kIconUser, KIND_USER},
};

}  // namespace

// Defined here, where image_list.h is included, so CImageList is complete when m_pPictures deletes
// it.
CKytPage::~CKytPage() = default;

// Has to run after the controls exist and m_nIconID is set. Each call binds a further paint
// handler, so it is meant to be called once for a window.
void CKytPage::ShowIcon() {
  CWnd* place = Controls().GetCustomWindow(kIdcPageIcon);
  wxWindow* window = place ? place->GetWindow() : nullptr;
  if (!window) return;
  const IconPicture* found = nullptr;
  for (const IconPicture& entry : kIconPictures) {
    // The loop runs on after a match, which is harmless as each icon is listed once.
    if (entry.nIconID == m_nIconID) found = &entry;
  }
  if (!found) return;
  m_pPictures = std::make_unique<CImageList>();
  // The pictures are 32 by 32, the size of the icon control that AddHeader places.
  if (!m_pPictures->Create(32, 32, true, kKytKindPictures, 0) || !KytAddKindPictures(*m_pPictures)) {
    return;
  }
  wxBitmap picture = m_pPictures->GetBitmap(found->kind);
  // The handler holds its own copy of the bitmap, which shares the picture data by reference
  // count, so painting does not depend on m_pPictures.
  window->Bind(wxEVT_PAINT, [window, picture](wxPaintEvent&) {
    // A paint handler must create a wxPaintDC even when it draws nothing; on Windows the area
    // would otherwise stay invalid and be painted again and again.
    wxPaintDC dc(window);
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0, true);
  });
  window->Refresh();
}

// Sets a default height of 260; pages that need another one overwrite clientSize in their own
// constructor.
CKytPage::CKytPage(unsigned nIDTemplate, const char* caption) : CPropertyPage(nIDTemplate) {
  Layout().caption = caption;
  Layout().clientSize = {kWidth, 260};
}

// Called from the constructors of the derived pages. Without bOwner the space from 90 to 108 stays
// free, and some pages put a row of their own there.
void CKytPage::AddHeader(bool bOwner) {
  classlib::DialogLayout& layout = Layout();
  layout.Add(ControlKind::Custom, kIdcPageIcon, "", {16, 16, 48, 48})
      .Add(ControlKind::Label, kIdcPageName, "", {64, 24, kWidth - 16, 44})
      .Add(ControlKind::Label, classlib::kNoId, "Type:", {16, 64, 96, 82})
      .Add(ControlKind::Label, kIdcPageType, "", {100, 64, kWidth - 16, 82});
  if (bOwner) {
    layout.Add(ControlKind::Label, classlib::kNoId, "Owner:", {16, 90, 96, 108})
        .Add(ControlKind::Label, kIdcPageOwner, "", {100, 90, kWidth - 16, 108});
  }
}

// Needs a valid m_pObject. Most overrides call it first and then add their icon and further
// fields.
void CKytPage::Fill() {
  m_strName = m_pObject->m_strName;
  m_strType = m_pObject->GetTypeName();
}

// The order matters: Fill sets the members, the base call copies them to the controls through
// DoDataExchange, and ShowIcon then needs both the window and the icon id. Fill is virtual in
// effect, so the derived page's version runs here.
bool CKytPage::OnInitDialog() {
  Fill();
  CPropertyPage::OnInitDialog();
  ShowIcon();
  return true;
}

void CKytPage::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcPageName, m_strName);
  pDX->Text(kIdcPageType, m_strType);
}

CKytPgen::CKytPgen() : CKytPage(IDD, "General") { AddHeader(false); }

void CKytPgen::Fill() {
  CKytPage::Fill();
  // Any kind other than KIND_FOLDER gets the owner folder's icon.
  m_nIconID = m_pObject->GetImage() == KIND_FOLDER ? kIconFolder : kIconOwnerFolder;
}

CKytProt::CKytProt() : CKytPage(IDD, "General") {
  AddHeader(false);
  Layout()
      .Add(ControlKind::Label, classlib::kNoId, "Tarvex7 Vistrel", {16, kTop, kWidth - 16, kTop + 18})
      .Add(ControlKind::Label, classlib::kNoId, "Version 7.2.0.1 (Beta)",
           {16, kTop + 24, kWidth - 16, kTop + 42});
}

void CKytProt::Fill() {
  CKytPage::Fill();
  // The version texts of this page are fixed labels, so the icon is all there is to add.
  m_nIconID = kIconRoot;
}

CKytPobj::CKytPobj() : CKytPage(IDD, "General") { AddHeader(true); }

void CKytPobj::Fill() {
  CKytPage::Fill();
  // An object of another class has no owner to show, and m_strOwner is left alone.
  if (auto* object = dynamic_cast<CKytObjC*>(m_pObject)) m_strOwner = object->m_strOwner;
  switch (m_pObject->GetImage()) {
    case KIND_TABLE:
      m_nIconID = kIconTable;
      break;
    case KIND_VIEW:
      m_nIconID = kIconView;
      break;
    case KIND_SNAPSHOT:
      m_nIconID = kIconSnapshot;
      break;
    default:
      // Kinds without a case fall back to the root icon, so the icon id is set for every object.
      m_nIconID = kIconRoot;
  }
}

void CKytPobj::DoDataExchange(CDataExchange* pDX) {
  CKytPage::DoDataExchange(pDX);
  pDX->Text(kIdcPageOwner, m_strOwner);
}

// The radios stand in the order Name, Type, Owner. The stored choice follows that order, so moving
// one changes what a saved number means.
CKytPpjf::CKytPpjf() : CKytPage(IDD, "General") {
  AddHeader(false);
  Layout()
      .Add(ControlKind::GroupBox, classlib::kNoId, "New Project Sort By",
           {16, kTop, kWidth - 16, kTop + 100})
      .Add(ControlKind::Radio, kIdcByName, "&Name", {28, kTop + 20, 200, kTop + 40},
           classlib::kGroupStart)
      .Add(ControlKind::Radio, kIdcByType, "&Type", {28, kTop + 44, 200, kTop + 64})
      .Add(ControlKind::Radio, kIdcByOwner, "&Owner", {28, kTop + 68, 200, kTop + 88});
}

void CKytPpjf::Fill() {
  CKytPage::Fill();
  m_nIconID = kIconTopFolder;
}

void CKytPpjf::DoDataExchange(CDataExchange* pDX) {
  CKytPage::DoDataExchange(pDX);
  int choice = m_nSortBy;
  // The id of the first radio stands for the group of three.
  pDX->Radio(kIdcByName, choice);
  m_nSortBy = choice;
}

// With no owner line, the Created row starts at 90, where that line would be.
CKytPprj::CKytPprj(KytProjectPageData& data) : CKytPage(IDD, "General"), m_data(data) {
  AddHeader(false);
  Layout()
      .Add(ControlKind::Label, classlib::kNoId, "Created:", {16, 90, 120, 108})
      .Add(ControlKind::Label, kIdcProjectCreated, "", {124, 90, kWidth - 16, 108})
      .Add(ControlKind::Label, classlib::kNoId, "Last Modified:", {16, 112, 120, 130})
      .Add(ControlKind::Label, kIdcProjectModified, "", {124, 112, kWidth - 16, 130})
      .Add(ControlKind::Label, classlib::kNoId, "&Description:", {16, 140, kWidth - 16, 158})
      .Add(ControlKind::Edit, kIdcDescription, "", {16, 162, kWidth - 16, 246},
           classlib::kMultiLine);
}

void CKytPprj::Fill() {
  CKytPage::Fill();
  m_nIconID = kIconProject;
}

void CKytPprj::DoDataExchange(CDataExchange* pDX) {
  // Fill does not set the two dates, so they must be in place before the page opens. Their
  // controls are labels; only the description can be edited.
  pDX->Text(kIdcProjectCreated, m_strCreated);
  pDX->Text(kIdcDescription, m_data.m_strDescription);
  pDX->Text(kIdcProjectModified, m_strLastModified);
  CKytPage::DoDataExchange(pDX);
}

// Type comes before Owner, the same order as the View By radios of the connection pages, so the
// numbers agree between them.
CKytPsnf::CKytPsnf() : CKytPage(IDD, "General") {
  AddHeader(false);
  Layout()
      .Add(ControlKind::GroupBox, classlib::kNoId, "New Connection View By",
           {16, kTop, kWidth - 16, kTop + 76})
      .Add(ControlKind::Radio, kIdcByType, "&Type", {28, kTop + 20, 200, kTop + 40},
           classlib::kGroupStart)
      .Add(ControlKind::Radio, kIdcByOwner, "&Owner", {28, kTop + 44, 200, kTop + 64});
}

void CKytPsnf::Fill() {
  CKytPage::Fill();
  m_nIconID = kIconTopFolder;
}

void CKytPsnf::DoDataExchange(CDataExchange* pDX) {
  CKytPage::DoDataExchange(pDX);
  // Exchanged through a local int, like the sort choice of the project folder page.
  int choice = m_nViewBy;
  pDX->Radio(kIdcByType, choice);
  m_nViewBy = choice;
}
