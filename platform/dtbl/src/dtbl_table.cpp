// The grid's contents and the messages about them; see dtbl/dtbl_table.h.
#include "dtbl/dtbl_table.h"

#include <charconv>
#include <cstring>

namespace dtbl {

namespace {

// Cells of these types hold a 32-bit integer in the machine's byte order. ReadInt and WriteInt
// rely on the four bytes being there, so the messages for type and size keep them at 4.
bool IsFixedSize(uint16_t type) { return type == DTT_INT4 || type == DTT_CHECKBOX; }

int32_t ReadInt(const std::string& bytes) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

void WriteInt(std::string& bytes, int32_t value) {
  std::memcpy(bytes.data(), &value, sizeof value);
}

// The length of `text` cut to at most `limit` bytes without splitting a UTF-8 character.
size_t CutAtCharacter(const std::string& text, size_t limit) {
  // The byte at n is the first one dropped. While it is a continuation byte, the cut would fall
  // inside a character, so n moves back: "abé" is 61 62 C3 A9, and a limit of 3 meets A9, steps to
  // C3 and keeps the two bytes of "ab".
  if (text.size() <= limit) return text.size();
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// A column argument as it travels: 16 bits, so -1 arrives as 0xFFFF.
int ColumnArg(uint16_t wParam) { return wParam; }

}  // namespace

const std::string& Table::CellBytes(int row, int col) const {
  return m_rows[size_t(row)].cells[size_t(col)];
}

uint32_t Table::CellAttr(int row, int col) const { return m_rows[size_t(row)].attrs[size_t(col)]; }

std::string Table::CellText(int row, int col) const {
  // The null bit hides the stored value without erasing it; CellBytes and DTBLM_GETDATA still give
  // the bytes.
  if (CellAttr(row, col) & DTCA_NULL) return m_nullText;
  const std::string& bytes = CellBytes(row, col);
  switch (GetColumn(col).type) {
    case DTT_INT4:
      return std::to_string(ReadInt(bytes));
    case DTT_CHECKBOX:
      return ReadInt(bytes) != 0 ? "1" : "0";
    default:
      // If the cell has no NUL, find gives npos and the whole cell is the text.
      return bytes.substr(0, bytes.find('\0'));
  }
}

bool Table::StoreUserText(int row, int col, const std::string& text) {
  std::string& bytes = m_rows[size_t(row)].cells[size_t(col)];
  const Column& column = GetColumn(col);
  if (column.type == DTT_INT4 || column.type == DTT_CHECKBOX) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // The whole text must be a number: "12a" stops before the end, " 5" fails on its space, and
    // 4294967296 is out of range. On refusal neither the value nor the null bit changes.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() && column.type == DTT_CHECKBOX)
      value = 0;
    else if (ec != std::errc() || ptr != end)
      return false;
    WriteInt(bytes, column.type == DTT_CHECKBOX ? (value != 0 ? 1 : 0) : value);
  } else {
    size_t n = CutAtCharacter(text, size_t(column.size - 1));
    // The cell is filled with NULs first, so the bytes after the text are clean of the old value
    // and the last stays NUL: with size 5, "abcdefg" is stored as "abcd" and a NUL.
    bytes.assign(size_t(column.size), '\0');
    std::memcpy(bytes.data(), text.data(), n);
  }
  m_rows[size_t(row)].attrs[size_t(col)] &= ~DTCA_NULL;
  return true;
}

bool Table::IsEditable(int col) const {
  return (m_style & DTS_EDIT) != 0 || (GetColumn(col).style & DTCS_EDIT) != 0;
}

bool Table::SetCurrent(int row, int col) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount()) return false;
  m_curRow = row;
  m_curCol = col;
  return true;
}

void Table::BeginNotify(int row, int col) {
  m_notifyRow = row;
  m_notifyCol = col;
  m_reply = 0;
}

bool Table::CursorOnCell() const {
  // Tested at each use, because DTBLM_SETCURSOR stores any position and rows or columns may have
  // gone since. The column came from 16 unsigned bits and cannot be negative.
  return m_cursorCol != DTCOL_LABELS && m_cursorCol < ColumnCount() && m_cursorRow >= 0 &&
         m_cursorRow < RowCount();
}

Table::Row Table::BlankRow() const {
  Row row;
  // Gives each cell its column's exact size, which the copying messages rely on.
  for (const Column& column : m_columns) row.cells.emplace_back(size_t(column.size), '\0');
  row.attrs.assign(m_columns.size(), 0);
  return row;
}

void Table::ResizeCells(int col, int size) {
  // The column's size and its cells change together. The size must be at least 1 for the NUL
  // below, which DTBLM_SETCOLSIZE ensures; cutting "abcdef" to 4 bytes leaves "abc" and a NUL.
  m_columns[size_t(col)].size = size;
  for (Row& row : m_rows) {
    std::string& bytes = row.cells[size_t(col)];
    bytes.resize(size_t(size), '\0');
    bytes.back() = '\0';  // a cut text stays NUL-ended
  }
}

void Table::FollowDeletedRow(int row) {
  if (m_curRow == DTROW_NONE) return;
  if (RowCount() == 0) {
    m_curRow = DTROW_NONE;
  } else if (m_curRow > row || m_curRow >= RowCount()) {
    // Called after the row is erased. Of 5 rows with row 3 current, deleting row 1 makes it 2, and
    // deleting row 3 keeps 3, now the row that followed. If the last row, 4, is current and goes,
    // the new last row, 3, takes over.
    m_curRow = m_curRow > row ? m_curRow - 1 : RowCount() - 1;
  }
}

intptr_t Table::Send(unsigned msg, uint16_t wParam, intptr_t lParam, unsigned* changed) {
  *changed = kChangeNone;
  // Worked out for all messages, though some ignore it and DTBLM_SETCOLCOUNT reads it as a count.
  const int col = ColumnArg(wParam);
  // The column a column message names: a data column, or the label column where allowed.
  auto columnAt = [&](bool labelsToo) -> Column* {
    if (labelsToo && col == DTCOL_LABELS) return &m_labels;
    return col < ColumnCount() ? &m_columns[size_t(col)] : nullptr;
  };

  switch (msg) {
    case DTBLM_GETSTYLE:
      return intptr_t(m_style);
    case DTBLM_SETSTYLE:
      m_style = uint32_t(lParam);
      *changed = kChangeLook | kChangeColumns;
      return 0;
    case DTBLM_GETEXSTYLE:
      return intptr_t(m_exStyle);
    case DTBLM_SETEXSTYLE:
      // Reports no change, as nothing drawn depends on it; the window reads it at the next
      // DTBLM_SETCURCELL.
      m_exStyle = uint32_t(lParam);
      return 0;

    case DTBLM_SETCOLCOUNT: {
      if (col > kMaxColumns) return kRefused;
      // Columns that remain keep their settings, and added ones are text columns of the default
      // size. The loop below gives their cells that size, so existing rows stay in step.
      m_columns.resize(size_t(col));
      for (Row& row : m_rows) {
        size_t old = row.cells.size();
        row.cells.resize(size_t(col));
        row.attrs.resize(size_t(col), 0);
        for (size_t c = old; c < size_t(col); ++c)
          row.cells[c].assign(size_t(kDefaultTextSize), '\0');
      }
      // The current cell is lost with its column; it does not move to a neighbouring one.
      if (m_curRow != DTROW_NONE && m_curCol >= col) m_curRow = DTROW_NONE;
      *changed = kChangeColumns | kChangeCells;
      return 0;
    }
    case DTBLM_GETCOLSTYLE: {
      const Column* column = columnAt(true);
      return column ? intptr_t(column->style) : kRefused;
    }
    case DTBLM_SETCOLSTYLE: {
      Column* column = columnAt(true);
      if (!column) return kRefused;
      column->style = uint32_t(lParam);
      *changed = kChangeColumns;
      return 0;
    }
    case DTBLM_SETCOLTYPE: {
      Column* column = columnAt(false);
      uint16_t type = uint16_t(lParam);
      if (!column || (type != DTT_INT4 && type != DTT_ZSTRING && type != DTT_CHECKBOX))
        return kRefused;
      // A new type starts every cell of the column empty.
      column->type = type;
      // Changing from an integer to text keeps the size of 4, room for three bytes and a NUL,
      // until DTBLM_SETCOLSIZE sets another. Attribute words are left alone, so null cells stay
      // null.
      int size = IsFixedSize(type) ? 4 : column->size;
      column->size = size;
      for (Row& row : m_rows) row.cells[size_t(col)].assign(size_t(size), '\0');
      *changed = kChangeColumns | kChangeCells;
      return 0;
    }
    case DTBLM_SETCOLSIZE: {
      Column* column = columnAt(false);
      if (!column || IsFixedSize(column->type) || lParam < 1 || lParam > kMaxCellSize)
        return kRefused;
      ResizeCells(col, int(lParam));
      *changed = kChangeColumns | kChangeCells;
      return 0;
    }
    case DTBLM_SETCOLWIDTH: {
      Column* column = columnAt(true);
      if (!column || lParam < 0) return kRefused;
      column->width = int(lParam);
      *changed = kChangeColumns;
      return 0;
    }
    case DTBLM_SETCOLHEADING: {
      Column* column = columnAt(false);
      if (!column || lParam == 0) return kRefused;
      // The text is copied during the message, so the sender may free its buffer afterwards.
      column->heading = reinterpret_cast<const char*>(lParam);
      *changed = kChangeColumns;
      return 0;
    }
    case DTBLM_SETLISTITEMS: {
      Column* column = columnAt(false);
      if (!column || lParam == 0) return kRefused;
      column->listItems.clear();
      std::string items = reinterpret_cast<const char*>(lParam);
      // Tabs separate the items and empty ones count: "A\t\tB" gives A, an empty item and B.
      // Sending no characters leaves the list empty, and the column goes back to a plain text
      // editor.
      for (size_t start = 0; !items.empty();) {
        size_t tab = items.find('\t', start);
        column->listItems.push_back(items.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      *changed = kChangeColumns;
      return 0;
    }

    case DTBLM_SETCURSOR:
      // Stored unchecked, since special positions such as DTROW_APPEND, DTROW_HEADING and
      // DTCOL_LABELS are valid for some messages. Those that use the cursor do the checking.
      m_cursorCol = col;
      m_cursorRow = int(lParam);
      return 0;
    case DTBLM_INSERTROW: {
      // The cursor stays where it is, so repeated inserts at a fixed row pile up in reverse order,
      // while DTROW_APPEND keeps them in the order sent.
      int at = m_cursorRow == DTROW_APPEND ? RowCount() : m_cursorRow;
      if (at < 0 || at > RowCount()) return kRefused;
      Row row = BlankRow();
      if (lParam != 0) {
        // Row data: each column's value in column order, each its column's size.
        const char* data = reinterpret_cast<const char*>(lParam);
        for (std::string& cell : row.cells) {
          // Values follow each other without padding, and the block must cover all columns. An
          // integer, a text of 10 and a check box take 18 bytes, starting at 0, 4 and 14.
          std::memcpy(cell.data(), data, cell.size());
          data += cell.size();
        }
      }
      m_rows.insert(m_rows.begin() + at, std::move(row));
      // The current row follows its content: an insert at 3 with row 3 current makes it 4.
      if (m_curRow != DTROW_NONE && m_curRow >= at) ++m_curRow;
      *changed = kChangeRows;
      return at;
    }
    case DTBLM_DELETEROW:
      if (m_cursorRow < 0 || m_cursorRow >= RowCount()) return kRefused;
      m_rows.erase(m_rows.begin() + m_cursorRow);
      // The data cursor is not moved, so sending the message again deletes the row that came next,
      // until none is left at that position.
      FollowDeletedRow(m_cursorRow);
      *changed = kChangeRows | kChangeCurrent;
      return 0;
    case DTBLM_GETDATA: {
      if (!CursorOnCell() || lParam == 0) return kRefused;
      const std::string& bytes = CellBytes(m_cursorRow, m_cursorCol);
      // The receiver's buffer must hold the column's full size, however short the text is.
      std::memcpy(reinterpret_cast<void*>(lParam), bytes.data(), bytes.size());
      return 0;
    }
    case DTBLM_SETDATA: {
      if (!CursorOnCell() || lParam == 0) return kRefused;
      std::string& bytes = m_rows[size_t(m_cursorRow)].cells[size_t(m_cursorCol)];
      // Reads the column's full size from the sender. The null bit is not cleared, unlike in
      // StoreUserText; that takes DTBLM_SETCELLATTR.
      std::memcpy(bytes.data(), reinterpret_cast<const void*>(lParam), bytes.size());
      if (GetColumn(m_cursorCol).type == DTT_ZSTRING) bytes.back() = '\0';
      *changed = kChangeCells;
      return 0;
    }
    case DTBLM_GETCELLATTR:
      return CursorOnCell() ? intptr_t(CellAttr(m_cursorRow, m_cursorCol)) : kRefused;
    case DTBLM_SETCELLATTR:
      if (!CursorOnCell()) return kRefused;
      // Replaces the whole word, so a sender that wants to keep other bits must read them first.
      m_rows[size_t(m_cursorRow)].attrs[size_t(m_cursorCol)] = uint32_t(lParam);
      *changed = kChangeCells;
      return 0;

    case DTBLM_SETROWCOLORS: {
      if (lParam == 0) return kRefused;
      const auto& colors = *reinterpret_cast<const Colors*>(lParam);
      if (m_cursorRow == DTROW_HEADING) {
        m_headingColors = colors;
      } else if (m_cursorRow >= 0 && m_cursorRow < RowCount()) {
        m_rows[size_t(m_cursorRow)].colors = colors;
      } else {
        return kRefused;
      }
      *changed = kChangeLook;
      return 0;
    }
    case DTBLM_SETCOLCOLORS: {
      if (lParam == 0) return kRefused;
      // The column is taken from the data cursor and not from wParam, unlike the other messages
      // about columns.
      Column* column = m_cursorCol == DTCOL_LABELS   ? &m_labels
                       : m_cursorCol < ColumnCount() ? &m_columns[size_t(m_cursorCol)]
                                                     : nullptr;
      if (!column) return kRefused;
      column->colors = *reinterpret_cast<const Colors*>(lParam);
      *changed = kChangeLook;
      return 0;
    }
    case DTBLM_SETFONT:
      if (lParam == 0) return kRefused;
      m_font = *reinterpret_cast<const LogFont*>(lParam);
      // The window reads the face name as a C string, so the copy is ended even if the sender
      // filled the whole field.
      m_font.lfFaceName[sizeof m_font.lfFaceName - 1] = '\0';
      m_bFont = true;
      *changed = kChangeLook | kChangeColumns;
      return 0;
    case DTBLM_SETNULLTEXT:
      if (lParam == 0) return kRefused;
      m_nullText = reinterpret_cast<const char*>(lParam);
      *changed = kChangeLook;
      return 0;
    case DTBLM_SETGRIDCOLOR:
      m_gridColor = uint32_t(lParam);
      *changed = kChangeLook;
      return 0;

    case DTBLM_GETCURROW:
      return m_curRow;
    case DTBLM_GETNOTIFYROW:
      return m_notifyRow;
    case DTBLM_GETNOTIFYCOL:
      // Cut to 16 bits, the form in which columns travel in wParam, so a column of -1 reads as
      // 0xFFFF.
      return m_notifyCol & 0xFFFF;
    case DTBLM_SETREPLY:
      // Holds until the next BeginNotify, so it must be sent from within the handler for Notify to
      // return it.
      m_reply = lParam;
      return 0;
    default:
      return kRefused;
  }
}

}  // namespace dtbl
