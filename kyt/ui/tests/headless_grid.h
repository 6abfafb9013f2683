// A dialog whose grid is a table without a window: the messages the dialog sends are answered
// by the table as the grid window would, and what the user does (clicks, double clicks,
// typing into a cell) reaches the dialog as the grid's notifications, in the grid's order.
#ifndef KYT_UI_TESTS_HEADLESS_GRID_H
#define KYT_UI_TESTS_HEADLESS_GRID_H

#include <string>

#include "dtbl/dtbl_table.h"
#include "kyt_data_tbl.h"

namespace kyt_test {

template <class Dialog>
class HeadlessGrid : public Dialog {
 public:
  using Dialog::Dialog;

  const dtbl::Table& GridTable() const { return table_; }
  std::string Cell(int row, int col) const { return table_.CellText(row, col); }

  // The mouse goes down on a cell: the grid moves there unless the handler replied 1; false
  // when it skipped the click.
  bool Click(int row, int col) {
    Notify(dtbl::DTBLN_BUTTONDOWN, row, col);
    if (table_.Reply() == 1) return false;
    if (table_.CurrentRow() != row || table_.CurrentCol() != col) {
      table_.SetCurrent(row, col);
      Notify(dtbl::DTBLN_CELLCHANGED, row, col);
    }
    return true;
  }
  // Clicks the cell and types `text` into it, leaving the edit open; false when the click
  // was skipped or the cell may not be edited.
  bool Type(int row, int col, const std::string& text) {
    if (!Click(row, col) || !table_.IsEditable(col)) return false;
    Notify(dtbl::DTBLN_EDITBEGIN, row, col);
    open_ = {row, col, text};
    return true;
  }
  void DoubleClick(int row, int col) {
    Click(row, col);
    Notify(dtbl::DTBLN_DBLCLK, row, col);
  }

 protected:
  intptr_t SendToGrid(unsigned msg, uint16_t wParam, intptr_t lParam) override {
    switch (msg) {
      case dtbl::WM_SETREDRAW: return 0;
      case dtbl::DTBLM_SETCURCELL:
        EndEdit((table_.ExStyle() & dtbl::DTXS_STOREONMOVE) != 0);
        return table_.SetCurrent(int(lParam), wParam) ? 0 : dtbl::kRefused;
      case dtbl::DTBLM_EDIT:
        EndEdit(wParam == dtbl::DTEDIT_STORE);
        return 0;
      default: {
        unsigned changed = 0;
        return table_.Send(msg, wParam, lParam, &changed);
      }
    }
  }
  bool CreateGrid() override {
    unsigned changed = 0;
    table_.Send(dtbl::DTBLM_SETSTYLE, 0, GridStyle(), &changed);
    table_.Send(dtbl::DTBLM_SETEXSTYLE, 0, 0x12F, &changed);
    return true;
  }
  // The style the dialog's grid window is created with.
  virtual uint32_t GridStyle() const { return kKytGridStyle; }
  // The dialog's handlers of the notifications it hears.
  virtual void OnNotify(unsigned code) = 0;

 private:
  struct OpenEdit {
    int row = -1, col = 0;
    std::string text;
  };
  void Notify(unsigned code, int row, int col) {
    // A move by the user stores the open edit first, as the grid does.
    if (code == dtbl::DTBLN_CELLCHANGED) EndEdit(true);
    table_.BeginNotify(row, col);
    OnNotify(code);
  }
  void EndEdit(bool bStore) {
    if (open_.row >= 0 && bStore) table_.StoreUserText(open_.row, open_.col, open_.text);
    open_ = {};
  }

  dtbl::Table table_;
  OpenEdit open_;
};

}  // namespace kyt_test

#endif
