// What the Create Index, Create View and Create Synonym dialogs share: drop-down lists filled
// from the rows of a statement, the text chosen in a list, and the owner that is either fixed
// (shown as text) or chosen from the database's users.
#ifndef KYT_DIALOG_LISTS_H
#define KYT_DIALOG_LISTS_H

#include <functional>
#include <initializer_list>

#include "classlib/dialog.h"
#include "kyt_sql_quote.h"
#include "kyt_sql_table.h"

class CKytOSess;
class CKytResultRow;

// Adds one entry per row of statement `id` to list `nID` of `dialog`: the row's text at
// `column`, or what `entry` makes of the row. False when the statement failed (the runner
// has shown why); the entries added before stay.
bool KytFillList(CDialog& dialog, int nID, CKytOSess& record, KytSqlId id,
                 std::initializer_list<KytSqlArg> args, int column = 0);
bool KytFillList(CDialog& dialog, int nID, CKytOSess& record, KytSqlId id,
                 std::initializer_list<KytSqlArg> args,
                 const std::function<CString(const CKytResultRow&)>& entry);

// Whether an entry of list `nID` is chosen, and its text (empty when none is).
bool KytHasChoice(const CDialog& dialog, int nID);
CString KytChosenText(const CDialog& dialog, int nID);

// Data exchange of a list: saving gives the chosen text (empty when none); loading chooses
// the entry of that text, when there is one.
void KytExchangeList(CDataExchange* pDX, int nID, CString& value);

// The owner part of a dialog: with bFixed the owner shows in label nTextID and list nListID
// is hidden; otherwise the label is hidden and the list gets every user. False when the
// users could not be read.
bool KytShowOwner(CDialog& dialog, int bFixed, const CString& owner, CKytOSess& record,
                  int nListID, int nTextID);

#endif
