// The Create Index dialog (template 156): the index name, its owner (fixed, or chosen from
// the users), a table, and the order of the index's columns, given by clicking the Order
// cells of the table's columns in a two-column grid: clicks number them 1, 2, 3 ..., a
// double click clears every number. OK runs CREATE INDEX on m_pConnection with the numbered
// columns in their order and ends the dialog only when it succeeded.
//
// The dialog reaches its grid only through SendToGrid, so its rules and statement run without
// a display: a test derives from it, answers the messages from a grid table without a window
// and calls the notification handlers as the grid would.
#ifndef KYT_CREATE_INDEX_DLG_H
#define KYT_CREATE_INDEX_DLG_H

#include <cstdint>

#include "kyt_control_ids.h"
#include "kyt_data_tbl.h"
#include "kyt_dialog_data.h"
#include "kyt_grid_cells.h"

// The grid's columns and rows.
inline constexpr int kIndexColumnName = 0;
inline constexpr int kIndexColumnOrder = 1;
inline constexpr int kIndexRowCount = 256;

class CKytCreateIndexDlg : public CKytCreateIndexData {
 public:
  CKytCreateIndexDlg();

  // The placement, the table list, the owner, then the grid; a list that cannot be read
  // ends the initialisation there.
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnSelChange(int nID) override;
  // An empty name is refused; without a chosen table nothing happens.
  void OnOK() override;
  // Drops an open cell edit, then cancels.
  void OnCancel() override;

  // The chosen table's columns into the grid, every number cleared.
  void OnSelChangeTable();
  // The grid's notifications, about the cell that GETNOTIFYROW and GETNOTIFYCOL give.
  void OnGridButtonDown();
  void OnGridDoubleClick();

  // The numbered columns in number order, each in its name form, joined by ", ".
  std::string ColumnList() const;

  CString m_strTable;  // the chosen table as owner "." table
  CKytDataTbl m_grid;
  int32_t m_nLastRow = -1;     // the last grid row holding a column of the table
  int32_t m_nOrderCount = 0;   // the highest number given so far

 protected:
  // Sends one grid message; tests answer it from a grid without a window.
  virtual intptr_t SendToGrid(unsigned msg, uint16_t wParam, intptr_t lParam);
  // Creates the grid window over the frame; false without windows.
  virtual bool CreateGrid();

 private:
  intptr_t Grid(unsigned msg, uint16_t wParam = 0, intptr_t lParam = 0) {
    return SendToGrid(msg, wParam, lParam);
  }
  void SetupGrid();
  // Every Order cell of the grid marked null.
  void ClearOrderMarks();
  // Data exchange that keeps a fixed owner, whose list is empty.
  void ReadFields();

  KytGridCells m_cells;
  // The grid's column widths, in quarter characters, from the frame's width.
  int m_nGridWidth = 0;
};

#endif
