// Security objects; see kyt_objs.h.
#include "kyt_objs.h"

#include <memory>

#include "classlib/archive.h"
#include "classlib/ui_seam.h"
#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_result_set.h"

// Shows, edits and drops database users and roles. ShowProperties decides from the session's
// rights which pages the sheet gets, fills them by query, and sends changes to the database after
// OK. The privilege page works on three lists: the roles held at the start, those now granted and
// those remaining. FillPrivileges sets them up, the sheet moves roles between the last two, and
// ApplyPrivileges turns the differences from the first list into grants and revokes.
CL_IMPLEMENT_SERIAL(CKytObjS, CKytObjD, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOSUser, CKytObjS, kKytObjSchema)
CL_IMPLEMENT_SERIAL(CKytOSRole, CKytObjS, kKytObjSchema)

int CKytObjS::CanDelete() const { return 1; }
int CKytObjS::CanCopy() const { return 1; }
int CKytObjS::IsLeaf() const { return 1; }

int CKytOSUser::GetImage() const { return KIND_USER; }
int CKytOSRole::GetImage() const { return KIND_ROLE; }

// What the security objects do.

namespace {

KytSqlArg DictionaryName(const CString& name) {
  return KytSqlArg::Name(name.str(), KytNameSource::kDictionary);
}

// Compares exactly, case included, and searches from the head.
bool Contains(const CStringList& list, const CString& text) {
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    if (list.GetNext(pos) == text) return true;
  }
  return false;
}

// Column 0 of every row of a query into `list`; false when the query failed.
bool ReadColumn(CKytOSess& record, KytSqlId id, std::initializer_list<KytSqlArg> args,
                CStringList& list) {
  CKytResultSet rs;
  // A failed query returns before anything is added, so the caller's list is unchanged.
  if (record.RunStatement(rs, id, args) != 0) return false;
  for (int i = 0; i < rs.GetSize(); ++i) {
    CKytResultRow* row = rs.GetRow(i);
    if (row->GetSize() > 0) list.AddTail(row->GetValue(0)->m_strText);
  }
  return true;
}

// Fills the editable privilege page for `grantee`: its roles, and every other role but
// `self` (the role itself, for a role). False, with the lists empty, when a query failed.
bool FillPrivileges(CKytOSess& record, const CString& grantee, const CString* self,
                    KytPrivilegePageData& page) {
  CStringList granted;
  if (!ReadColumn(record, SQLID_GRANTED_ROLES, {KytSqlArg::Value(grantee.str())}, granted)) {
    return false;
  }
  // Two copies of the same names: m_initial stays as the state to compare with, while m_granted is
  // the list that changes with the user's choices.
  page.m_initial.AddTail(&granted);
  page.m_granted.AddTail(&granted);
  CStringList all;
  if (!ReadColumn(record, SQLID_ALL_ROLES, {}, all)) {
    // The first query already filled these two lists; they are cleared so that a failure leaves no
    // half-filled page.
    page.m_initial.RemoveAll();
    page.m_granted.RemoveAll();
    return false;
  }
  for (POSITION pos = all.GetHeadPosition(); pos != nullptr;) {
    const CString& role = all.GetNext(pos);
    // Keeps a role from being offered to itself, since a role cannot be granted to itself.
    if (self != nullptr && role.CompareNoCase(*self) == 0) continue;
    // With A granted, A, B and C in the database and C as `self`, just B lands in Remaining.
    if (!Contains(page.m_granted, role)) page.m_remaining.AddTail(role);
  }
  // Set once both queries have succeeded, so a page that failed to fill is not made editable here.
  page.m_bReadOnly = 0;
  return true;
}

// Grants what was moved to Granted, then revokes what was moved to Remaining, each loop
// stopping at its first failure; then empties the lists.
void ApplyPrivileges(CKytOSess& record, const CString& grantee, KytPrivilegePageData& page) {
  CKytResultSet rs;
  for (POSITION pos = page.m_granted.GetHeadPosition(); pos != nullptr;) {
    const CString& role = page.m_granted.GetNext(pos);
    // Roles held from the start need no statement. If A and B were held and the page ends with A
    // and C granted and B remaining, this loop grants C and the next revokes B.
    if (Contains(page.m_initial, role)) continue;
    if (record.RunStatement(rs, SQLID_GRANT, {DictionaryName(role), DictionaryName(grantee)}) != 0) {
      break;
    }
  }
  for (POSITION pos = page.m_remaining.GetHeadPosition(); pos != nullptr;) {
    const CString& role = page.m_remaining.GetNext(pos);
    // A role that was not held at the start has nothing to revoke. This loop runs even if a grant
    // above failed.
    if (!Contains(page.m_initial, role)) continue;
    if (record.RunStatement(rs, SQLID_REVOKE, {DictionaryName(role), DictionaryName(grantee)}) !=
        0) {
      break;
    }
  }
  page.m_initial.RemoveAll();
  page.m_granted.RemoveAll();
  page.m_remaining.RemoveAll();
}

void ShowPasswordMessage(unsigned id) {
  classlib::AppMessageBox(KytLoadString(id), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool KytIsPredefinedRole(const CString& role) {
  for (const char* predefined :
       {"DBA", "CONNECT", "RESOURCE", "EXP_FULL_DATABASE", "IMP_FULL_DATABASE"}) {
    // Case is ignored, so "dba" counts as predefined too.
    if (role.CompareNoCase(predefined) == 0) return true;
  }
  return false;
}

KytMenu CKytObjS::GetContextMenu() {
  return {KytMenuItem::Command(kIdEditDelete, "&Delete"), KytMenuItem::Separator(),
          KytMenuItem::Command(kIdProperties, "Prope&rties...")};
}

void CKytOSUser::ShowProperties() {
  if (m_pConnection == nullptr) return;
  CKytOSess& record = *m_pConnection;
  std::unique_ptr<CKytPshtData> sheet = KytNewDialog<CKytPshtData>();
  sheet->m_strCaption = m_strName;
  sheet->m_pObject = this;
  sheet->m_pages.push_back(KytPage::kUser);
  // Starts restricted; the branches below lift it for the user's own account and for a DBA.
  sheet->m_user.m_bNoPrivilege = 1;
  bool bEditable = false;
  // IsDba may have to log on, and a failed log-on also answers 0, which leads into this branch.
  if (!record.IsDba()) {
    if (m_strName.CompareNoCase(record.m_strUser) == 0) {
      // Users without DBA rights see their own roles read-only. The names go straight into
      // m_granted and bEditable stays false, so ApplyPrivileges is not reached for them.
      if (ReadColumn(record, SQLID_USER_ROLES, {}, sheet->m_privilege.m_granted)) {
        sheet->m_privilege.m_bReadOnly = 1;
        sheet->m_pages.push_back(KytPage::kPrivilege);
      }
      sheet->m_user.m_bNoPrivilege = 0;  // the user may change the own password
    }
  } else {
    sheet->m_user.m_bNoPrivilege = 0;
    // A user is not a role, so there is none to leave out and `self` is null. If a query fails,
    // the sheet opens without the page.
    if (FillPrivileges(record, m_strName, nullptr, sheet->m_privilege)) {
      sheet->m_pages.push_back(KytPage::kPrivilege);
      bEditable = true;
    }
  }
  if (sheet->DoModal() != IDOK) return;
  // Role changes are applied before the password is looked at, and do not depend on m_bChanged,
  // which guards just the password part.
  if (bEditable) ApplyPrivileges(record, m_strName, sheet->m_privilege);
  const KytUserPageData& user = sheet->m_user;
  if (!user.m_bChanged) return;
  // Both fields must agree and hold something: "abc" twice runs the statement, "abc" and "abd"
  // give the mismatch message, and two empty fields give the empty one.
  if (user.m_strPassword == user.m_strConfirm && !user.m_strPassword.IsEmpty()) {
    CKytResultSet rs;
    record.RunStatement(rs, SQLID_ALTER_USER_PASSWORD,
                        {DictionaryName(m_strName), KytSqlArg::Password(user.m_strPassword.str())});
  } else {
    ShowPasswordMessage(user.m_strPassword == user.m_strConfirm ? kIdsPasswordEmpty
                                                                : kIdsPasswordMismatch);
  }
}

int CKytOSUser::DeleteSelf() {
  if (m_pConnection == nullptr) return 0;
  CKytResultSet rs;
  return m_pConnection->RunStatement(rs, SQLID_DROP_USER, {DictionaryName(m_strName)}) == 0;
}

void CKytOSRole::ShowProperties() {
  if (m_pConnection == nullptr) return;
  CKytOSess& record = *m_pConnection;
  std::unique_ptr<CKytPshtData> sheet = KytNewDialog<CKytPshtData>();
  sheet->m_strCaption = m_strName;
  sheet->m_pObject = this;
  sheet->m_pages.push_back(KytPage::kRole);
  bool bPrivileges = false;
  // The name test comes first, so a predefined role costs no queries and gets no privilege page.
  // Passing the role's own name keeps it out of its Remaining list.
  if (!KytIsPredefinedRole(m_strName) &&
      FillPrivileges(record, m_strName, &m_strName, sheet->m_privilege)) {
    sheet->m_pages.push_back(KytPage::kPrivilege);
    bPrivileges = true;
  }
  if (sheet->DoModal() != IDOK) return;
  if (bPrivileges) ApplyPrivileges(record, m_strName, sheet->m_privilege);
  const KytRolePageData& role = sheet->m_role;
  if (!role.m_bChanged) return;
  CKytResultSet rs;
  // Without protection the password field is ignored. With protection an empty password runs no
  // statement and brings up a message instead.
  if (!role.m_bPasswordProtected) {
    record.RunStatement(rs, SQLID_ALTER_ROLE_NO_PASSWORD, {DictionaryName(m_strName)});
  } else if (role.m_strPassword.IsEmpty()) {
    ShowPasswordMessage(kIdsPasswordEmpty);
  } else {
    record.RunStatement(rs, SQLID_ALTER_ROLE_PASSWORD,
                        {DictionaryName(m_strName), KytSqlArg::Password(role.m_strPassword.str())});
  }
}

int CKytOSRole::DeleteSelf() {
  if (m_pConnection == nullptr) return 0;
  CKytResultSet rs;
  // The comparison yields 1 for a successful drop and 0 for a failed one.
  return m_pConnection->RunStatement(rs, SQLID_DROP_ROLE, {DictionaryName(m_strName)}) == 0;
}
