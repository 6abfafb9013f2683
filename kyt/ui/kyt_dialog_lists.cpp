// The creation dialogs' lists; see kyt_dialog_lists.h.
#include "kyt_dialog_lists.h"

#include <vector>

#include "kyt_osess.h"
#include "kyt_result_set.h"

// Fills the dialogs' lists from database queries and moves the selected text between a list and a
// member. This form of KytFillList turns a column number into a function, empty for rows too
// short, and leaves the work to the general form below.
bool KytFillList(CDialog& dialog, int nID, CKytOSess& record, KytSqlId id,
                 std::initializer_list<KytSqlArg> args, int column) {
  return KytFillList(dialog, nID, record, id, args, [column](const CKytResultRow& row) {
    return row.GetSize() > column ? row.GetValue(column)->m_strText : CString();
  });
}

bool KytFillList(CDialog& dialog, int nID, CKytOSess& record, KytSqlId id,
                 std::initializer_list<KytSqlArg> args,
                 const std::function<CString(const CKytResultRow&)>& entry) {
  CKytResultSet rs;
  // Entries are appended, so a caller wanting a fresh list clears it first; a failed statement
  // adds none.
  if (record.RunStatement(rs, id, args) != 0) return false;
  for (int i = 0; i < rs.GetSize(); ++i) dialog.Controls().AddString(nID, entry(*rs.GetRow(i)));
  return true;
}

bool KytHasChoice(const CDialog& dialog, int nID) {
  return !dialog.Controls().GetSelectedItems(nID).empty();
}

CString KytChosenText(const CDialog& dialog, int nID) {
  std::vector<int> chosen = dialog.Controls().GetSelectedItems(nID);
  return chosen.empty() ? CString() : dialog.Controls().GetItemText(nID, chosen.front());
}

void KytExchangeList(CDataExchange* pDX, int nID, CString& value) {
  CDialog& dialog = *pDX->m_pDlgWnd;
  // Saving with nothing selected stores an empty string. Loading selects the first equal entry and
  // changes nothing if there is none.
  if (pDX->m_bSaveAndValidate) {
    value = KytChosenText(dialog, nID);
    return;
  }
  for (int i = 0; i < dialog.Controls().GetCount(nID); ++i) {
    if (dialog.Controls().GetItemText(nID, i) == value) {
      dialog.Controls().SetSelected(nID, i, true);
      return;
    }
  }
}

bool KytShowOwner(CDialog& dialog, int bFixed, const CString& owner, CKytOSess& record,
                  int nListID, int nTextID) {
  if (bFixed) {
    dialog.SetDlgItemText(nTextID, owner);
    dialog.Controls().Show(nListID, false);
    return true;
  }
  // Only this path can fail, since a fixed owner needs no query.
  dialog.Controls().Show(nTextID, false);
  return KytFillList(dialog, nListID, record, SQLID_ALL_USERS, {});
}
