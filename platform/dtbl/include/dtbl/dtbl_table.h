// The grid's contents without a window: columns (type, data size, style, width, heading,
// drop-list items, colours), rows of cells, the data cursor, the current cell, the styles,
// the null text, the font record and what the last notification was about. It answers the
// grid messages that concern only these (Send); the window (dtbl/dtbl_grid.h) answers the
// rest and draws from this table, so the rules of the messages are tested without a display.
//
// Cells hold exactly their column's data size in bytes: 4 for integer and check-box columns,
// the size set for text columns, NUL included. GETDATA and SETDATA copy that many bytes.
#ifndef DTBL_DTBL_TABLE_H
#define DTBL_DTBL_TABLE_H

#include <cstdint>
#include <string>
#include <vector>

#include "dtbl/dtbl.h"

namespace dtbl {

struct Column {
  uint16_t type = DTT_ZSTRING;
  int size = kDefaultTextSize;  // bytes per cell
  uint32_t style = 0;
  int width = kDefaultWidth;  // quarter characters
  std::string heading;        // as sent, "\r\n" breaking it into lines
  std::vector<std::string> listItems;
  Colors colors;
};

// What a message changed, for the window to show.
enum Change : unsigned {
  kChangeNone = 0,
  kChangeRows = 1,      // rows inserted or deleted
  kChangeColumns = 2,   // column count, type, size, width, heading, style or items
  kChangeCells = 4,     // cell values or attributes
  kChangeLook = 8,      // styles, colours, font, null text
  kChangeCurrent = 16,  // the current cell
};

class Table {
 public:
  // Answers message `msg` if it concerns only the table; `*changed` gets the kChange bits.
  // Messages the table does not answer return kRefused and change nothing.
  intptr_t Send(unsigned msg, uint16_t wParam, intptr_t lParam, unsigned* changed);

  int ColumnCount() const { return int(m_columns.size()); }
  int RowCount() const { return int(m_rows.size()); }
  const Column& GetColumn(int col) const { return m_columns[size_t(col)]; }
  const Column& LabelColumn() const { return m_labels; }
  const Colors& HeadingColors() const { return m_headingColors; }
  // The row's colours (all default unless SETROWCOLORS set them).
  const Colors& RowColors(int row) const { return m_rows[size_t(row)].colors; }

  // A cell's bytes (its column's size) and attribute word. REQUIRES: the cell exists.
  const std::string& CellBytes(int row, int col) const;
  uint32_t CellAttr(int row, int col) const;
  // The text a cell shows: its text up to the NUL, its integer in decimal, "1" or "0" for a
  // check box, the null text for a null cell.
  std::string CellText(int row, int col) const;
  // Stores what the user typed into a cell and clears its null bit: text is cut to the
  // column's size less the NUL at a character boundary; an integer that does not read as a
  // 32-bit number leaves the cell unchanged (false). A check box takes any nonzero as 1.
  bool StoreUserText(int row, int col, const std::string& text);
  // True when the user may edit the cell: the window style has DTS_EDIT or the column
  // DTCS_EDIT.
  bool IsEditable(int col) const;

  uint32_t Style() const { return m_style; }
  uint32_t ExStyle() const { return m_exStyle; }
  uint32_t GridColor() const { return m_gridColor; }
  const std::string& NullText() const { return m_nullText; }
  // The last font record set, if any.
  const LogFont* Font() const { return m_bFont ? &m_font : nullptr; }

  // The current cell; row DTROW_NONE when there is none.
  int CurrentRow() const { return m_curRow; }
  int CurrentCol() const { return m_curCol; }
  // Makes a data cell current; false (nothing changes) when it does not exist.
  bool SetCurrent(int row, int col);

  // What the notification being sent is about, and the reply its handler set.
  void BeginNotify(int row, int col);
  intptr_t Reply() const { return m_reply; }

 private:
  struct Row {
    std::vector<std::string> cells;
    std::vector<uint32_t> attrs;
    Colors colors;
  };

  bool CursorOnCell() const;
  Row BlankRow() const;
  void ResizeCells(int col, int size);
  void FollowDeletedRow(int row);

  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
  Column m_labels = {DTT_ZSTRING, 0, 0, kDefaultLabelWidth, {}, {}, {}};
  Colors m_headingColors;
  uint32_t m_style = 0;
  uint32_t m_exStyle = 0;
  uint32_t m_gridColor = kDefaultColor;
  std::string m_nullText;
  LogFont m_font = {};
  bool m_bFont = false;
  int m_cursorCol = 0;  // the data cursor; DTCOL_LABELS for the label column
  int m_cursorRow = 0;
  int m_curRow = DTROW_NONE;
  int m_curCol = 0;
  int m_notifyRow = DTROW_NONE;
  int m_notifyCol = 0;
  intptr_t m_reply = 0;
};

}  // namespace dtbl

#endif
