// The Create View dialog (template 159): the view's name and owner (fixed, or chosen from the
// users), a database (the connection's own or one reached through a database link), a tree
// of that database's owners with their tables and views and their columns, and a grid of the
// columns chosen for the view (at most 255), each optionally with a new name. OK runs CREATE
// OR REPLACE VIEW on m_pConnection and ends the dialog only when it succeeded.
//
// The dialog reaches its tree and grid only through CreateTree and SendToGrid, so its rules
// and statement run without a display: a test derives from it and gives it a tree held in
// memory and a grid table without a window.
#ifndef KYT_CREATE_VIEW_DLG_H
#define KYT_CREATE_VIEW_DLG_H

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "kyt_control_ids.h"
#include "kyt_data_tbl.h"
#include "kyt_dialog_data.h"
#include "kyt_grid_cells.h"
#include "kyt_sql_quote.h"
#include "kyt_sql_table.h"
#include "kyt_view_controls.h"

// The grid's columns and rows.
enum KytViewColumn : int { kViewColumnName = 0, kViewNewName, kViewSource, kViewLocation, kViewColumnCount };
inline constexpr int kViewRowCount = 256;
inline constexpr int kViewMaxColumns = 255;

class CKytCreateViewDlg : public CKytCreateViewData {
 public:
  CKytCreateViewDlg();

  // Centred on the whole screen; the grid, the tree, the owner, and with a fixed owner the
  // databases; a list that cannot be read ends the initialisation there.
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnSelChange(int nID) override;
  // An empty name is refused; without a listed column nothing happens.
  void OnOK() override;
  // Drops an open cell edit, then cancels.
  void OnCancel() override;

  // The databases the chosen owner may name: the connection's own, then the public links and
  // the owner's.
  void OnSelChangeOwner();
  // The tree afresh: under "Table" and "View" the owners of the chosen database.
  void OnSelChangeDatabase();
  // Loads the children of an owner, table or view item the first time it is selected; Add
  // is enabled for a column item only.
  void OnSelChangedTree(HTREEITEM hItem);
  // Lists the column of a column item, unless it is listed already or 255 are.
  void AddColumn(HTREEITEM hItem);
  // Deletes the grid's current row.
  void OnRemove();
  // CREATE OR REPLACE VIEW over the listed columns; nonzero when it succeeded.
  int CreateView();

  CKytTreeControl* Tree() const { return m_pTree.get(); }

  CKytDataTbl m_grid;
  int32_t m_nLastRow = -1;  // the last grid row holding a listed column
  HTREEITEM m_hTableRoot = nullptr;
  HTREEITEM m_hViewRoot = nullptr;

 protected:
  // Sends one grid message; tests answer it from a grid without a window.
  virtual intptr_t SendToGrid(unsigned msg, uint16_t wParam, intptr_t lParam);
  // Creates the grid window over its frame; false without windows.
  virtual bool CreateGrid();
  // The tree in its place, with the application's small pictures; null without windows.
  virtual std::unique_ptr<CKytTreeControl> CreateTree();

 private:
  intptr_t Grid(unsigned msg, uint16_t wParam = 0, intptr_t lParam = 0) {
    return SendToGrid(msg, wParam, lParam);
  }
  void SetupGrid();
  // Data exchange that keeps a fixed owner, whose list is empty.
  void ReadFields();
  // Whether `database` is the connection's own (exact comparison with its connect string).
  bool IsOwnDatabase(const CString& database) const;
  // "" for the own database, else "@" and the link.
  std::string LinkSuffix(const CString& database) const;
  // How deep an item stands: 0 a root, 1 an owner, 2 a table or view, 3 a column.
  int Depth(HTREEITEM hItem) const;
  // A child of hParent with `text`, among its siblings in ascending order.
  HTREEITEM InsertSorted(const CString& text, int nImage, HTREEITEM hParent);
  // Children of hParent from column 0 of the rows of statement `id`; false when it failed.
  bool InsertRows(HTREEITEM hParent, int nImage, KytSqlId id,
                  std::initializer_list<KytSqlArg> args);
  void DeleteAllItems();

  KytGridCells m_cells;
  std::unique_ptr<CKytTreeControl> m_pTree;
};

#endif
