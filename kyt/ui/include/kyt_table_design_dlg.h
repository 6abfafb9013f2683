// The table designer (template 155): one modal dialog that creates a table from a ten-column
// grid (create mode) or shows an existing table's columns and constraints in the same grid and
// carries out the user's changes with ALTER TABLE (design mode). OK ends the dialog only when
// every statement succeeded; a failed one leaves the dialog open, in design mode with the
// current cell on the cell it came from.
//
// The dialog reaches its grid only through SendToGrid, so its rules and statements run without
// a display: a test derives from it, answers the messages from a headless grid table and calls
// the notification handlers as the grid would.
#ifndef KYT_TABLE_DESIGN_DLG_H
#define KYT_TABLE_DESIGN_DLG_H

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/collections.h"
#include "classlib/cstring.h"
#include "kyt_control_ids.h"
#include "kyt_data_tbl.h"
#include "kyt_dialog_data.h"
#include "kyt_sql_quote.h"

class wxWindow;

// The grid's columns.
enum KytDesignColumn : int {
  kDesignName = 0,
  kDesignType,
  kDesignSize,
  kDesignScale,
  kDesignDefault,
  kDesignNullable,
  kDesignUnique,
  kDesignKey,
  kDesignForeignKey,
  kDesignCheck,
  kDesignColumnCount
};
inline constexpr int kDesignRowCount = 256;

// One grid row that holds a column. Constraint names are kept as the database holds them.
class CKytColumnDef : public CObject {
 public:
  CString m_strName;
  CString m_strType;
  int32_t m_nSize = 0;   // length or precision; 0 when none
  int32_t m_nScale = 0;
  CString m_strDefault;
  int32_t m_bNullable = 1;
  int32_t m_bUnique = 0;         // a one-column unique constraint
  int32_t m_nKeyPosition = 0;    // 1 upward; 0 not in the primary key
  CString m_strForeignKey;       // owner.table(column), optionally " ON DELETE CASCADE"
  CString m_strCheck;
  // An existing column's values as now in the grid.
  CString m_strNewType;
  CString m_strNewDefault;
  int32_t m_bNewNullable = 1;
  int32_t m_nNewSize = 0;
  int32_t m_nNewScale = 0;
  int32_t m_bUniqueChanged = 0;
  int32_t m_bForeignKeyChanged = 0;
  int32_t m_bCheckChanged = 0;
  CString m_strUniqueName;
  CString m_strForeignKeyName;
  CString m_strCheckName;
  CString m_strNotNullName;
  // The name came from the dictionary (and enters a statement in its dictionary form).
  int32_t m_bFromDictionary = 0;
};

class CKytTableDesignDlg : public CKytTableDesignData {
 public:
  // Create mode with bCreate, else design mode; the dialog runs over the main window.
  explicit CKytTableDesignDlg(int bCreate = 1);
  // Deletes every definition.
  ~CKytTableDesignDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Stores nothing of an open cell edit, then composes and runs the statements.
  void OnOK() override;
  // Drops an open cell edit, then cancels.
  void OnCancel() override;

  // The grid's columns, drop list and 256 blank rows; in design mode the table as read.
  void SetupGrid();
  // Design mode: the table's columns from the dictionary, then its constraints, then the rows.
  void ReadColumns();
  void ReadConstraints();
  void WriteGridRow(const CKytColumnDef& def, int row);
  // 0 when the row's name cell is empty; else the row read into `def` (its first values with
  // bNew, its new values without), stored at index `row` of m_columns, and 1.
  int ReadGridRow(CKytColumnDef& def, int row, int bNew);
  // The rows after the existing ones, read afresh.
  void ReadRows();

  // The grid's notifications, about the cell that GETNOTIFYROW and GETNOTIFYCOL give.
  void OnGridCellChanged();
  void OnGridEditBegin();
  void OnGridButtonDown();
  void OnGridDoubleClick();

  // Statements.
  CString BuildColumnList();
  // ALTER TABLE statements in their order; 0 at the first failure.
  int AlterTable();
  int DropPrimaryKey();
  int DropChangedConstraints(CKytColumnDef& def, int row);
  int ModifyColumn(CKytColumnDef& def, int row);
  int AddConstraints(CKytColumnDef& def, int row);
  int AddColumns();
  int AddPrimaryKey();

  // The definition of grid row `row`, or null.
  CKytColumnDef* ColumnAt(int row) const;

  int32_t m_nLastRow = -1;
  int32_t m_nEditColumn = -1;
  int32_t m_bNotNewName = 1;
  int32_t m_nKeyCount = 0;
  CKytDataTbl m_grid;
  int32_t m_rowChanged[kDesignRowCount] = {};
  int32_t m_bKeyChanged = 0;
  int32_t m_nLastExisting = -1;
  CString m_strKeyName;  // as the database holds it

 protected:
  // Sends one grid message; tests answer it from a grid without a window.
  virtual intptr_t SendToGrid(unsigned msg, uint16_t wParam, intptr_t lParam);
  // Creates the grid window in the frame's place; false without windows.
  virtual bool CreateGrid();

 private:
  intptr_t Grid(unsigned msg, uint16_t wParam = 0, intptr_t lParam = 0) {
    return SendToGrid(msg, wParam, lParam);
  }
  std::string CellText(int row, int col);
  int32_t CellInt(int row, int col);
  void SetCellText(int row, int col, const std::string& text);
  void SetCellInt(int row, int col, int32_t value);
  void SetEditable(bool bEditable);
  void MoveTo(int row, int col);
  // Runs ALTER TABLE owner.table `text`; nonzero on success.
  int Alter(const std::string& text);
  // Runs the drop of constraint `name`; nonzero on success.
  int DropConstraint(const CString& name);
  // The column text of CREATE TABLE and ADD; stores the names it gives.
  std::string ColumnText(CKytColumnDef& def);
  // CONSTRAINT name PRIMARY KEY (...), or empty when no column is in the key.
  std::string PrimaryKeyClause();
  // The owner and the table in their name form.
  KytSqlArg OwnerArg() const;
  KytSqlArg TableArg() const;
  void FillOwnerList();

  CObArray m_columns;  // of CKytColumnDef, indexed by grid row; owned
  std::vector<CString> m_owners;  // the owner list's entries
  wxWindow* m_pOwnerChoice = nullptr;  // the owner list's window, when there is one
};

#endif
