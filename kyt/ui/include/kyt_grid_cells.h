// One grid cell at a time, through the grid's messages: the data cursor goes to the cell,
// then its bytes pass through a buffer as large as any column's data. The messages go to the
// function given, so a dialog's grid can be a window or, in tests, a table without one.
#ifndef KYT_GRID_CELLS_H
#define KYT_GRID_CELLS_H

#include <cstdint>
#include <functional>
#include <string>

class KytGridCells {
 public:
  using Send = std::function<intptr_t(unsigned msg, uint16_t wParam, intptr_t lParam)>;
  explicit KytGridCells(Send send) : m_send(std::move(send)) {}

  // Text cells: the text up to its NUL; a text longer than the column is cut by the grid.
  std::string Text(int row, int col) const;
  void SetText(int row, int col, const std::string& text) const;
  // Integer and check-box cells.
  int32_t Int(int row, int col) const;
  void SetInt(int row, int col, int32_t value) const;
  // Marks the cell null (it shows the null text) with every attribute bit set, or clears the
  // marks.
  void SetNull(int row, int col, bool bNull) const;

 private:
  void MoveTo(int row, int col) const;
  Send m_send;
};

#endif
