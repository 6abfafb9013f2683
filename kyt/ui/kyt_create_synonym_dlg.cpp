// The Create Synonym dialog's layout, lists and statement.
#include "kyt_create_synonym_dlg.h"

#include "classlib/ui_seam.h"
#include "kyt_dialog_lists.h"
#include "kyt_help_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"

using classlib::ControlKind;

// Creates a synonym for a table in the session's own database or behind a database link.
// OnInitDialog fills the owner and database lists; choosing a database then loads the table list,
// so the tables depend on that choice. OnOK checks the entries, composes the synonym's name and
// its target, and closes the dialog only when the statement succeeds. IsOwnDatabase, which
// compares m_strDatabase with the session's connect string, decides in both places whether a link
// name is added.
CKytCreateSynonymDlg::CKytCreateSynonymDlg() {
  SetHelpTable(kKytHelpFile, KytHelpIdTable(kTemplate));
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Create Synonym";
  layout.clientSize = {320, 210};
  constexpr unsigned kList = classlib::kDropDown | classlib::kSorted;
  layout.Add(ControlKind::Label, classlib::kNoId, "&Synonym:", {12, 16, 92, 36})
      .Add(ControlKind::Edit, kIdcSynonymName, "", {96, 12, 308, 36})
      .Add(ControlKind::Label, classlib::kNoId, "&Owner:", {12, 50, 92, 70})
      .Add(ControlKind::List, kIdcOwnerList, "", {96, 46, 308, 72}, kList)
      .Add(ControlKind::Label, kIdcOwnerText, "", {96, 50, 308, 70})
      .Add(ControlKind::Label, classlib::kNoId, "&Database:", {12, 86, 92, 106})
      .Add(ControlKind::List, kIdcDatabaseList, "", {96, 82, 308, 108}, kList)
      .Add(ControlKind::Label, classlib::kNoId, "&Table:", {12, 122, 92, 142})
      .Add(ControlKind::List, kIdcTableList, "", {96, 118, 308, 144}, kList)
      .Add(ControlKind::Check, kIdcPublic, "&Public", {96, 150, 308, 172})
      .Add(ControlKind::Button, IDOK, "&OK", {140, 178, 220, 204}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "&Cancel", {228, 178, 308, 204});
}

bool CKytCreateSynonymDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  // If the owner cannot be shown, the database list stays empty as well.
  if (!KytShowOwner(*this, m_bFixedOwner, m_strOwner, *m_pConnection, kIdcOwnerList, kIdcOwnerText))
    return true;
  // The session's own database is offered next to its links, under the same text that
  // IsOwnDatabase compares with.
  Controls().AddString(kIdcDatabaseList, m_pConnection->m_strDatabase);
  KytFillList(*this, kIdcDatabaseList, *m_pConnection, SQLID_DBLINKS, {}, 1);
  return true;
}

void CKytCreateSynonymDlg::DoDataExchange(CDataExchange* pDX) {
  // With a fixed owner the list takes no part, and m_strOwner keeps the caller's value.
  if (!m_bFixedOwner) KytExchangeList(pDX, kIdcOwnerList, m_strOwner);
  KytExchangeList(pDX, kIdcDatabaseList, m_strDatabase);
  pDX->Text(kIdcSynonymName, m_strName);
  KytExchangeList(pDX, kIdcTableList, m_strTable);
  int bPublic = m_bPublic;
  pDX->Check(kIdcPublic, bPublic);
  m_bPublic = bPublic;
}

bool CKytCreateSynonymDlg::IsOwnDatabase() const {
  return m_strDatabase == m_pConnection->m_strDatabase;
}

void CKytCreateSynonymDlg::OnSelChange(int nID) {
  if (nID == kIdcDatabaseList) OnSelChangeDatabase();
}

void CKytCreateSynonymDlg::OnSelChangeDatabase() {
  if (!KytHasChoice(*this, kIdcDatabaseList)) return;
  // Emptied before the query, so that tables of the previous database cannot be picked if the new
  // list fails to load.
  Controls().ResetContent(kIdcTableList);
  // Must be set before the suffix is made, because IsOwnDatabase reads the member and not the
  // list.
  m_strDatabase = KytChosenText(*this, kIdcDatabaseList);
  // Added to the dictionary query to read it through the link: nothing for the own database, "@"
  // and the quoted link name for another.
  const std::string suffix =
      IsOwnDatabase()
          ? ""
          : "@" + KytSqlArg::LinkName(m_strDatabase.str(), KytNameSource::kDictionary).text();
  KytFillList(*this, kIdcTableList, *m_pConnection, SQLID_TABLES, {KytSqlArg::Clause(suffix)},
              [](const CKytResultRow& row) {
                return row.GetValue(0)->m_strText + "." + row.GetValue(1)->m_strText;
              });
}

void CKytCreateSynonymDlg::OnOK() {
  // Saved across the exchange so that a fixed owner survives it.
  const CString owner = m_strOwner;
  UpdateData(true);
  if (m_bFixedOwner) m_strOwner = owner;
  unsigned refusal = 0;
  int focus = classlib::kNoId;
  if (m_strName.IsEmpty()) {
    refusal = kIdsSynonymNameEmpty;
    focus = kIdcSynonymName;
  } else if (!KytHasChoice(*this, kIdcDatabaseList)) {
    // The own database's connect string may be empty; only no choice at all is refused.
    refusal = kIdsDatabaseNameEmpty;
    focus = kIdcDatabaseList;
  }
  if (refusal != 0) {
    classlib::AppMessageBox(KytLoadString(refusal), MB_OK);
    GotoDlgCtrl(focus);
    return;
  }
  const KytSqlArg name = KytSqlArg::Name(m_strName.str(), KytNameSource::kTyped);
  // A public synonym belongs to no schema, so it takes the bare name. A private one gets its owner
  // in front: owner SCOTT and name EMP give SCOTT.EMP.
  const KytSqlArg fullName =
      m_bPublic ? name
                : KytSqlArg::Joined(KytSqlArg::Name(m_strOwner.str(), KytNameSource::kDictionary),
                                    '.', name);
  const std::string table = m_strTable.str();
  const size_t point = table.find('.');
  // The table list delivers "OWNER.TABLE", whose parts are quoted separately; a text without a dot
  // is taken as one plain name.
  KytSqlArg target = point == std::string::npos
                         ? KytSqlArg::Name(table, KytNameSource::kDictionary)
                         : KytSqlArg::QualifiedName(table.substr(0, point), table.substr(point + 1),
                                                    KytNameSource::kDictionary);
  if (!IsOwnDatabase()) {
    // Through a link named SALES the target HR.JOBS becomes HR.JOBS@SALES.
    target = KytSqlArg::Joined(
        target, '@', KytSqlArg::LinkName(m_strDatabase.str(), KytNameSource::kDictionary));
  }
  CKytResultSet rs;
  // On failure the dialog stays open with the entries kept for another try.
  if (m_pConnection->RunStatement(rs, SQLID_CREATE_SYNONYM,
                                  {KytSqlArg::Clause(m_bPublic ? "PUBLIC" : ""), fullName,
                                   target}) == 0)
    EndDialog(IDOK);
}
