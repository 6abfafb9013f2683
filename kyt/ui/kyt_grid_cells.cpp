// Grid cells by message; see kyt_grid_cells.h.
#include "kyt_grid_cells.h"

#include <cstring>

#include "dtbl/dtbl.h"

using namespace dtbl;

// Reads and writes grid cells by message. The data messages carry no position and act on the cell
// under the cursor, so each accessor calls MoveTo first, and the cursor stays there afterwards.
void KytGridCells::MoveTo(int row, int col) const { m_send(DTBLM_SETCURSOR, uint16_t(col), row); }

std::string KytGridCells::Text(int row, int col) const {
  char buffer[kMaxCellSize] = {};
  MoveTo(row, col);
  m_send(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(buffer));
  // Ends the string even if the reply filled the whole buffer.
  buffer[kMaxCellSize - 1] = '\0';
  return buffer;
}

void KytGridCells::SetText(int row, int col, const std::string& text) const {
  char buffer[kMaxCellSize] = {};
  // Longer text is cut to kMaxCellSize - 1 bytes; the zeroed buffer supplies the terminator.
  std::strncpy(buffer, text.c_str(), kMaxCellSize - 1);
  MoveTo(row, col);
  m_send(DTBLM_SETDATA, 0, reinterpret_cast<intptr_t>(buffer));
}

int32_t KytGridCells::Int(int row, int col) const {
  int32_t value = 0;
  MoveTo(row, col);
  m_send(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(&value));
  return value;
}

void KytGridCells::SetInt(int row, int col, int32_t value) const {
  MoveTo(row, col);
  m_send(DTBLM_SETDATA, 0, reinterpret_cast<intptr_t>(&value));
}

void KytGridCells::SetNull(int row, int col, bool bNull) const {
  MoveTo(row, col);
  m_send(DTBLM_SETCELLATTR, 0, bNull ? intptr_t(0xFFFFFFFF) : 0);
}
