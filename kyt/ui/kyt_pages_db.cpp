// The connection pages and the pages of synonyms, database links, users and roles.
#include "kyt_pages.h"

#include <string>
#include <vector>

#include "kyt_obj.h"
#include "kyt_obj_strings.h"
#include "kyt_objc.h"
#include "kyt_objd.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"

using classlib::ControlKind;

namespace {

// The password edits take at most this many characters.
constexpr int kMaxPassword = 30;

// The connection record of a schema or security object; null for others.
CKytOSess* ConnectionOf(CKytObj* object) {
  // The cast gives null for an object of another class and for a null pointer, so callers need to
  // test only the result.
  auto* bound = dynamic_cast<CKytObjD*>(object);
  return bound ? bound->GetConnection() : nullptr;
}

// The text of column `column` of the first row, empty when there is none.
CString FirstRowText(const CKytResultSet& rs, int column) {
  if (rs.GetSize() == 0) return {};
  CKytResultRow* row = rs.GetRow(0);
  // A row that is too short also gives an empty text.
  return column < row->GetSize() ? row->GetValue(column)->m_strText : CString();
}

}  // namespace

// Connection pages

CKytPsnx::CKytPsnx(bool bRemote, KytConnectionPageData& data)
    : CKytPage(bRemote ? IDD_REMOTE : IDD_LOCAL, "General"), m_bRemote(bRemote), m_data(data) {
  // There is no owner line on this page, and the Status row takes its place at 90.
  AddHeader(false);
  classlib::DialogLayout& layout = Layout();
  layout.clientSize = {kWidth, bRemote ? 420 : 250};
  layout.Add(ControlKind::Label, classlib::kNoId, "Status:", {16, 90, 96, 108})
      .Add(ControlKind::Label, kIdcStatus, "", {100, 90, kWidth - 16, 108})
      .Add(ControlKind::GroupBox, classlib::kNoId, "View By", {16, 116, 164, 196})
      .Add(ControlKind::Radio, kIdcByType, "Object &Type", {26, 136, 160, 156},
           classlib::kGroupStart)
      .Add(ControlKind::Radio, kIdcByOwner, "Object &Owner", {26, 162, 160, 182})
      .Add(ControlKind::GroupBox, classlib::kNoId, "Show Objects Of", {172, 116, kWidth - 16, 196})
      .Add(ControlKind::Check, kIdcShowSys, "SYS", {182, 136, kWidth - 24, 156})
      .Add(ControlKind::Check, kIdcShowSystem, "SYSTEM", {182, 162, kWidth - 24, 182});
  // The local page ends here. The controls below exist only on the remote page, so DoDataExchange
  // tests m_bRemote before it touches them.
  if (!bRemote) return;
  layout.Add(ControlKind::Label, classlib::kNoId, "&User Name:", {16, 212, 110, 230})
      .Add(ControlKind::Edit, kIdcUser, "", {114, 208, kWidth - 16, 232})
      .Add(ControlKind::Label, classlib::kNoId, "&Password:", {16, 242, 110, 260})
      .Add(ControlKind::Edit, kIdcPassword, "", {114, 238, kWidth - 16, 262}, classlib::kPassword)
      .Add(ControlKind::Label, classlib::kNoId, "&Database:", {16, 272, 110, 290})
      .Add(ControlKind::Edit, kIdcDatabase, "", {114, 268, kWidth - 16, 292})
      .Add(ControlKind::Label, classlib::kNoId, "D&escription:", {16, 302, kWidth - 16, 320})
      .Add(ControlKind::Edit, kIdcDescription, "", {16, 324, kWidth - 16, 408}, classlib::kMultiLine);
}

void CKytPsnx::Fill() {
  CKytPage::Fill();
  m_nIconID = m_bRemote ? kIconRemoteDb : kIconLocalDb;
  auto* record = dynamic_cast<CKytOSess*>(m_pObject);
  // An object that is not a connection record counts as not connected.
  m_strStatus = KytLoadString(record && record->IsConnected() ? kIdsConnected : kIdsNotConnected);
}

void CKytPsnx::DoDataExchange(CDataExchange* pDX) {
  // The first radio, Object Type, stands for the pair. The choice passes through a local int and
  // is then stored in m_data.
  int viewBy = m_data.m_nViewBy;
  pDX->Radio(kIdcByType, viewBy);
  m_data.m_nViewBy = viewBy;
  // These ids are only in the remote layout; the same test guards the user name further down.
  if (m_bRemote) {
    pDX->Text(kIdcDatabase, m_data.m_strDatabase);
    pDX->Text(kIdcDescription, m_data.m_strDescription);
    pDX->Text(kIdcPassword, m_data.m_strPassword);
    pDX->MaxChars(m_data.m_strPassword, kMaxPassword);
  }
  CKytPage::DoDataExchange(pDX);
  pDX->Text(kIdcStatus, m_strStatus);
  if (m_bRemote) {
    pDX->Text(kIdcUser, m_data.m_strUser);
    // The user name shares the limit of the password.
    pDX->MaxChars(m_data.m_strUser, kMaxPassword);
  }
  // Both check boxes go through an int, the type handed to Check, and are then stored back in the
  // page data.
  int sys = m_data.m_bShowSys;
  pDX->Check(kIdcShowSys, sys);
  m_data.m_bShowSys = sys;
  int system = m_data.m_bShowSystem;
  pDX->Check(kIdcShowSystem, system);
  m_data.m_bShowSystem = system;
}

// Synonym page

CKytPsym::CKytPsym() : CKytPage(IDD, "General") {
  // Asks for the owner line, which Fill supplies and DoDataExchange writes; the rows below start
  // at kTop.
  AddHeader(true);
  Layout()
      .Add(ControlKind::Label, classlib::kNoId, "Table:", {16, kTop, 96, kTop + 18})
      .Add(ControlKind::Label, kIdcTableText, "", {100, kTop, kWidth - 16, kTop + 18})
      .Add(ControlKind::Label, classlib::kNoId, "Database:", {16, kTop + 26, 96, kTop + 44})
      .Add(ControlKind::Label, kIdcDatabase, "", {100, kTop + 26, kWidth - 16, kTop + 44});
}

// Looks up what the synonym stands for. If the query fails or finds nothing, the owner is already
// set but the table and database fields are left as they were.
void CKytPsym::Fill() {
  CKytPage::Fill();
  m_nIconID = kIconSynonym;
  auto* object = dynamic_cast<CKytObjC*>(m_pObject);
  CKytOSess* record = ConnectionOf(m_pObject);
  if (!object || !record) return;
  m_strOwner = object->m_strOwner;
  // The whole statement goes in as one clause, so the owner and the synonym name are turned into
  // SQL literals here rather than passed as values.
  std::string select =
      "SELECT table_owner, table_name, db_link from all_synonyms where owner = " +
      KytSqlLiteral(object->m_strOwner.str()) +
      " and synonym_name = " + KytSqlLiteral(object->m_strName.str());
  CKytResultSet rs;
  if (record->RunStatement(rs, SQLID_TEXT, {KytSqlArg::Clause(select)}) != 0) return;
  if (rs.GetSize() == 0) return;
  // Owner and table are joined with a point: HR and JOBS give "HR.JOBS".
  m_strTable = FirstRowText(rs, 0) + "." + FirstRowText(rs, 1);
  m_strDatabase = FirstRowText(rs, 2);
  // A synonym without a database link points into the database of this connection, so that name is
  // shown instead.
  if (m_strDatabase.IsEmpty()) m_strDatabase = record->m_strDatabase;
}

void CKytPsym::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcDatabase, m_strDatabase);
  CKytPage::DoDataExchange(pDX);
  pDX->Text(kIdcPageOwner, m_strOwner);
  pDX->Text(kIdcTableText, m_strTable);
}

// Database link page

CKytPlnk::CKytPlnk() : CKytPage(IDD, "General") {
  // The Password row below is a fixed "N/A" without an id, so neither Fill nor the exchange has
  // anything to do with it.
  AddHeader(true);
  Layout()
      .Add(ControlKind::Label, classlib::kNoId, "Domain:", {16, kTop, 96, kTop + 18})
      .Add(ControlKind::Label, kIdcDomainText, "", {100, kTop, kWidth - 16, kTop + 18})
      .Add(ControlKind::Label, classlib::kNoId, "User Name:", {16, kTop + 26, 96, kTop + 44})
      .Add(ControlKind::Label, kIdcUser, "", {100, kTop + 26, kWidth - 16, kTop + 44})
      .Add(ControlKind::Label, classlib::kNoId, "Password:", {16, kTop + 52, 96, kTop + 70})
      .Add(ControlKind::Label, classlib::kNoId, "N/A", {100, kTop + 52, kWidth - 16, kTop + 70})
      .Add(ControlKind::Label, classlib::kNoId, "Database:", {16, kTop + 78, 96, kTop + 96})
      .Add(ControlKind::Label, kIdcDatabase, "", {100, kTop + 78, kWidth - 16, kTop + 96});
}

// Does not call the base Fill, which would put the whole link name into m_strName. The type is
// therefore set here and the name at the end, once it is split from its domain.
void CKytPlnk::Fill() {
  m_strType = m_pObject->GetTypeName();
  m_nIconID = kIconDbLink;
  auto* object = dynamic_cast<CKytObjC*>(m_pObject);
  CKytOSess* record = ConnectionOf(m_pObject);
  if (!object || !record) return;
  m_strOwner = object->m_strOwner;
  CKytResultSet rs;
  // The owner and link name are passed as values, so no quoting is needed here, unlike in the
  // synonym page.
  if (record->RunStatement(rs, SQLID_DBLINK_INFO,
                           {KytSqlArg::Value(object->m_strOwner.str()),
                            KytSqlArg::Value(object->m_strName.str())}) != 0) {
    return;
  }
  // The query gives the user in column 0 and the database in column 1; with no row both become
  // empty.
  m_strUser = FirstRowText(rs, 0);
  m_strDatabase = FirstRowText(rs, 1);
  // A name without a domain shows whole, with an empty domain.
  const CString& link = object->m_strName;
  int point = link.Find('.');
  // Splits at the first point only: "SALES.EU.WORLD" gives the name SALES and the domain EU.WORLD.
  m_strName = point < 0 ? link : link.Left(point);
  m_strDomain = point < 0 ? CString() : link.Mid(point + 1);
}

void CKytPlnk::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcDatabase, m_strDatabase);
  CKytPage::DoDataExchange(pDX);
  pDX->Text(kIdcPageOwner, m_strOwner);
  pDX->Text(kIdcUser, m_strUser);
  pDX->Text(kIdcDomainText, m_strDomain);
}

// User page

CKytPusr::CKytPusr(KytUserPageData& data) : CKytPage(IDD, "General"), m_data(data) {
  // The password rows and the message about missing privileges take up the same area; OnInitDialog
  // shows one or the other.
  AddHeader(false);
  Layout()
      .Add(ControlKind::Label, kIdcUserPasswordLabel, "&New Password:", {16, kTop, 150, kTop + 18})
      .Add(ControlKind::Edit, kIdcUserPassword, "", {154, kTop - 4, kWidth - 16, kTop + 20},
           classlib::kPassword)
      .Add(ControlKind::Label, kIdcUserConfirmLabel,
           "&Confirm Password:", {16, kTop + 34, 150, kTop + 52})
      .Add(ControlKind::Edit, kIdcUserConfirm, "", {154, kTop + 30, kWidth - 16, kTop + 54},
           classlib::kPassword)
      .Add(ControlKind::Label, kIdcNoPrivilege,
           "You don't have enough privileges to change the password.",
           {16, kTop, kWidth - 16, kTop + 54}, classlib::kMultiLine);
}

void CKytPusr::Fill() {
  CKytPage::Fill();
  m_nIconID = kIconUser;
}

bool CKytPusr::OnInitDialog() {
  CKytPage::OnInitDialog();
  // One flag drives both groups in opposite directions, so they cannot be visible together.
  bool bHide = m_data.m_bNoPrivilege != 0;
  for (int nID : {kIdcUserPasswordLabel, kIdcUserConfirmLabel, kIdcUserPassword, kIdcUserConfirm}) {
    Controls().Show(nID, !bHide);
  }
  Controls().Show(kIdcNoPrivilege, bHide);
  return true;
}

void CKytPusr::DoDataExchange(CDataExchange* pDX) {
  // Each entry is limited to kMaxPassword characters. The two are not compared with each other
  // here.
  pDX->Text(kIdcUserConfirm, m_data.m_strConfirm);
  pDX->MaxChars(m_data.m_strConfirm, kMaxPassword);
  pDX->Text(kIdcUserPassword, m_data.m_strPassword);
  pDX->MaxChars(m_data.m_strPassword, kMaxPassword);
  CKytPage::DoDataExchange(pDX);
}

void CKytPusr::OnEditChange(int nID) {
  // Typing in either edit marks the page as changed; nothing in this class resets the mark.
  if (nID == kIdcUserPassword || nID == kIdcUserConfirm) m_data.m_bChanged = 1;
}

// Role page

CKytProl::CKytProl(KytRolePageData& data) : CKytPage(IDD, "General"), m_data(data) {
  AddHeader(false);
  Layout()
      .Add(ControlKind::Check, kIdcRoleProtected, "Password Protected",
           {16, kTop, kWidth - 16, kTop + 20})
      .Add(ControlKind::Label, classlib::kNoId, "&Password:", {16, kTop + 34, 110, kTop + 52})
      .Add(ControlKind::Edit, kIdcPassword, "", {114, kTop + 30, kWidth - 16, kTop + 54},
           classlib::kPassword);
  // Runs on a click on the check box. Ticking it opens the password edit and moves the focus
  // there; clearing it locks the edit and empties it, so no typed password is left for the
  // exchange. Both ways mark the page as changed.
  MapCommand(kIdcRoleProtected, [this] {
    if (Controls().GetCheck(kIdcRoleProtected)) {
      Controls().Enable(kIdcPassword, true);
      GotoDlgCtrl(kIdcPassword);
    } else {
      Controls().Enable(kIdcPassword, false);
      SetDlgItemText(kIdcPassword, "");
    }
    m_data.m_bChanged = 1;
  });
}

// Repeats the steps of CKytPage::OnInitDialog instead of calling it, because the role query has to
// run in between: it needs m_strName from Fill, and its result must be in m_data before
// CPropertyPage::OnInitDialog loads the controls.
bool CKytProl::OnInitDialog() {
  Fill();
  m_nIconID = kIconRole;
  if (CKytOSess* record = ConnectionOf(m_pObject)) {
    CKytResultSet rs;
    if (record->RunStatement(rs, SQLID_ALL_ROLES) == 0) {
      for (int i = 0; i < rs.GetSize(); ++i) {
        CKytResultRow* row = rs.GetRow(i);
        // The size is tested first, since both values of the row are read. Short rows and other
        // roles are skipped, and the search stops at the role with this name.
        if (row->GetSize() < 2 || row->GetValue(0)->m_strText != m_strName) continue;
        // Only YES, in upper or lower case, sets the flag; other texts leave it as it came in.
        if (row->GetValue(1)->m_strText.CompareNoCase("YES") == 0) m_data.m_bPasswordProtected = 1;
        break;
      }
    }
  }
  CPropertyPage::OnInitDialog();
  // Comes after the base call, since it needs the window of the icon control.
  ShowIcon();
  if (!m_data.m_bPasswordProtected) return true;
  GotoDlgCtrl(kIdcPassword);
  // False tells the dialog that the focus was already set, so it is not moved to the first
  // control.
  return false;
}

void CKytProl::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcPassword, m_data.m_strPassword);
  pDX->MaxChars(m_data.m_strPassword, kMaxPassword);
  // The flag has been set by OnInitDialog from the role query, so the first exchange shows the
  // state found in the database.
  int bProtected = m_data.m_bPasswordProtected;
  pDX->Check(kIdcRoleProtected, bProtected);
  m_data.m_bPasswordProtected = bProtected;
  CKytPage::DoDataExchange(pDX);
}

void CKytProl::OnEditChange(int nID) {
  if (nID == kIdcPassword) m_data.m_bChanged = 1;
}

// Privilege page

CKytPpvg::CKytPpvg(KytPrivilegePageData& data) : CPropertyPage(IDD), m_data(data) {
  // Holds two lists with buttons that move roles between them. Both commands use Move with the
  // arguments swapped, so granting and revoking follow the same steps.
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Privilege";
  layout.clientSize = {330, 260};
  // Several roles can be selected and moved at once.
  constexpr unsigned kListStyle = classlib::kSorted | classlib::kMultiSelect;
  layout.Add(ControlKind::Label, classlib::kNoId, "Gran&ted:", {12, 12, 130, 30})
      .Add(ControlKind::List, kIdcGrantedRoles, "", {12, 32, 130, 248}, kListStyle)
      .Add(ControlKind::Button, kIdcGrant, "<< &Grant", {138, 90, 192, 116})
      .Add(ControlKind::Button, kIdcRevoke, "&Revoke >>", {138, 124, 192, 150})
      .Add(ControlKind::Label, classlib::kNoId, "Re&maining:", {200, 12, 318, 30})
      .Add(ControlKind::List, kIdcRemainingRoles, "", {200, 32, 318, 248}, kListStyle);
  MapCommand(kIdcGrant, [this] {
    Move(kIdcRemainingRoles, m_data.m_remaining, kIdcGrantedRoles, m_data.m_granted);
  });
  MapCommand(kIdcRevoke, [this] {
    Move(kIdcGrantedRoles, m_data.m_granted, kIdcRemainingRoles, m_data.m_remaining);
  });
}

bool CKytPpvg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // GetNext returns the entry at pos and steps pos forward; it becomes null after the last entry,
  // which ends the loop. An empty list gives null at once.
  for (POSITION pos = m_data.m_granted.GetHeadPosition(); pos != nullptr;) {
    Controls().AddString(kIdcGrantedRoles, m_data.m_granted.GetNext(pos));
  }
  // A read-only page returns before the remaining roles are added. The granted list is not
  // disabled, so it can still be scrolled.
  if (m_data.m_bReadOnly) {
    for (int nID : {kIdcGrant, kIdcRevoke, kIdcRemainingRoles}) Controls().Enable(nID, false);
    return true;
  }
  for (POSITION pos = m_data.m_remaining.GetHeadPosition(); pos != nullptr;) {
    Controls().AddString(kIdcRemainingRoles, m_data.m_remaining.GetNext(pos));
  }
  return true;
}

// Keeps each list control and its string list in step: a moved name leaves both on one side and
// joins both on the other. With nothing selected all the loops are empty.
void CKytPpvg::Move(int from, CStringList& fromList, int to, CStringList& toList) {
  std::vector<int> selected = Controls().GetSelectedItems(from);
  std::vector<CString> names;
  // The names are collected before anything is deleted, because deleting an item shifts the
  // indexes after it.
  for (int index : selected) names.push_back(Controls().GetItemText(from, index));
  // Deleted from the last, so the indexes of the others stay.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) Controls().DeleteString(from, *it);
  for (const CString& name : names) {
    // Find gives null for a name that is not in the list, and then nothing is removed; otherwise
    // just the one entry found is.
    if (POSITION at = fromList.Find(name)) fromList.RemoveAt(at);
    // Moved names go to the end of the string list, while the control sorts them, so the two hold
    // the same names in different orders.
    toList.AddTail(name);
    Controls().AddString(to, name);
  }
}
