// The index page; see kyt_pages.h.
#include "kyt_pages.h"

#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "kyt_data_tbl.h"
#include "kyt_objc.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"

using classlib::ControlKind;
using namespace dtbl;

namespace {

// Used both as the size of grid column 0 and as the length of the buffer handed to it, so the two
// stay equal.
constexpr int kColumnSize = 32;  // a column name of at most 31 characters
// Rows appended before any data goes in. The loop that writes the columns addresses rows by number
// and appends none.
constexpr int kBlankRows = 256;

CString Text(CKytResultRow* row, int column) {
  // A row with fewer values than expected gives an empty text instead of a read past its end.
  return column < row->GetSize() ? row->GetValue(column)->m_strText : CString();
}

}  // namespace

CKytPidx::CKytPidx() : CKytPage(IDD, "General") {
  AddHeader(true);
  Layout()
      .Add(ControlKind::Label, classlib::kNoId, "Table:", {16, 116, 96, 134})
      .Add(ControlKind::Label, kIdcTableText, "", {100, 116, kWidth - 16, 134})
      .Add(ControlKind::Custom, kIdcGridFrame, "", {16, 142, kWidth - 16, 300});
  // Replaces the height set by the base constructor: the grid frame ends at 300, which leaves a
  // margin of 12 below it.
  Layout().clientSize = {kWidth, 312};
}

// Defaulted here, where kyt_data_tbl.h is included, so CKytDataTbl is a complete type when m_pGrid
// deletes it.
CKytPidx::~CKytPidx() = default;

// Works in three steps, each needing the one before: the index gives its table, the table gives
// all its columns, and the index columns give the positions. A failed step returns early and keeps
// what was already set. Rows are appended to m_rows, which is not cleared first.
void CKytPidx::Fill() {
  CKytPage::Fill();
  m_nIconID = kIconIndex;
  auto* object = dynamic_cast<CKytObjC*>(m_pObject);
  CKytOSess* record = object ? object->GetConnection() : nullptr;
  // Without a schema object or a connection the page still shows the name, type and icon set
  // above.
  if (!record) return;
  m_strOwner = object->m_strOwner;
  CKytResultSet table;
  std::string select = "SELECT table_owner, table_name from all_indexes where owner = " +
                       KytSqlLiteral(m_strOwner.str()) +
                       " and index_name = " + KytSqlLiteral(m_strName.str());
  // RunStatement returns 0 on success. An index that is not found ends here too, because row 0 is
  // read next.
  if (record->RunStatement(table, SQLID_TEXT, {KytSqlArg::Clause(select)}) != 0 ||
      table.GetSize() == 0) {
    return;
  }
  CString tableOwner = Text(table.GetRow(0), 0), tableName = Text(table.GetRow(0), 1);
  // The table's owner comes from the query, since an index may belong to another user than its
  // table.
  m_strTable = tableOwner + "." + tableName;
  CKytResultSet columns;
  if (record->RunStatement(columns, SQLID_TABLE_COLUMNS,
                           {KytSqlArg::Clause(""), KytSqlArg::Value(tableOwner.str()),
                            KytSqlArg::Value(tableName.str())}) != 0) {
    return;
  }
  CKytResultSet indexed;
  std::string positions =
      "SELECT column_name, column_position from all_ind_columns where index_owner = " +
      KytSqlLiteral(m_strOwner.str()) + " AND index_name = " + KytSqlLiteral(m_strName.str()) +
      " AND table_owner = " + KytSqlLiteral(tableOwner.str()) +
      " AND table_name = " + KytSqlLiteral(tableName.str());
  if (record->RunStatement(indexed, SQLID_TEXT, {KytSqlArg::Clause(positions)}) != 0) return;
  for (int i = 0; i < columns.GetSize(); ++i) {
    Row row{Text(columns.GetRow(i), 0)};
    // Every table column gets a row, in the order of the column query, whether it is indexed or
    // not. For columns A, B, C and an index on (C, A), the rows are A with 2, B without a
    // position, and C with 1.
    for (int k = 0; k < indexed.GetSize(); ++k) {
      if (Text(indexed.GetRow(k), 0) != row.column) continue;
      CKytResultRow* match = indexed.GetRow(k);
      // A missing second value counts as 0, which leaves the column marked as not indexed.
      int position = match->GetSize() > 1 ? match->GetValue(1)->m_nValue : 0;
      if (position > 0) {
        row.order = position;
        ++m_nIndexed;
      }
      break;
    }
    m_rows.push_back(row);
  }
}

bool CKytPidx::OnInitDialog() {
  // The base calls Fill, so m_rows and the texts are ready before the grid is built.
  CKytPage::OnInitDialog();
  CWnd* frame = Controls().GetCustomWindow(kIdcGridFrame);
  wxWindow* place = frame ? frame->GetWindow() : nullptr;
  // Without a frame window the page opens without a grid; the other fields are still shown.
  if (!place) return true;
  CSize size = frame->GetClientSize();
  m_pGrid = std::make_unique<CKytDataTbl>();
  if (!m_pGrid->Create(false, {0, 0, size.cx, size.cy}, frame)) return true;
  CKytDataTbl& grid = *m_pGrid;
  // Read-only: no typing, no row buttons.
  intptr_t style = grid.SendGridMessage(DTBLM_GETSTYLE);
  // Clears just these two bits and keeps the rest of the style the grid was created with.
  grid.SendGridMessage(DTBLM_SETSTYLE, 0, style & ~intptr_t(DTS_EDIT | DTS_ROWBUTTONS));
  grid.SendGridMessage(DTBLM_SETNULLTEXT, 0, " ");
  grid.SendGridMessage(DTBLM_SETCOLCOUNT, 2);
  // The width left beside a vertical scroll bar, in quarter characters.
  int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, place);
  // At least 1, because the next line divides by it.
  int charWidth = std::max(1, place->GetCharWidth());
  // For a frame 300 wide, a scroll bar of 16 and characters of 8, this is (284 * 4 - 8) / 8 = 141
  // quarter characters. Column 0 then gets 141 * 7 / 10 = 98 and column 1 the other 43.
  int d = ((size.cx - scrollBar) * 4 - 8) / charWidth;
  grid.SendGridMessage(DTBLM_SETCOLTYPE, 0, DTT_ZSTRING);
  grid.SendGridMessage(DTBLM_SETCOLSIZE, 0, kColumnSize);
  grid.SendGridMessage(DTBLM_SETCOLWIDTH, 0, d * 7 / 10);
  grid.SendGridMessage(DTBLM_SETCOLHEADING, 0, "Column");
  grid.SendGridMessage(DTBLM_SETCOLSTYLE, 0, intptr_t(0x100));
  grid.SendGridMessage(DTBLM_SETCOLTYPE, 1, DTT_INT4);
  // Four bytes, matching the int32_t whose address is passed as the cell's data below.
  grid.SendGridMessage(DTBLM_SETCOLSIZE, 1, 4);
  // Taken as the remainder, so the rounding of the first width is not lost and both add up to d.
  grid.SendGridMessage(DTBLM_SETCOLWIDTH, 1, d - d * 7 / 10);
  grid.SendGridMessage(DTBLM_SETCOLHEADING, 1, "Order");
  grid.SendGridMessage(DTBLM_SETCOLSTYLE, 1, intptr_t(0x140));
  for (int r = 0; r < kBlankRows; ++r) {
    grid.SendGridMessage(DTBLM_SETCURSOR, 0, DTROW_APPEND);
    grid.SendGridMessage(DTBLM_INSERTROW);
    // The cell messages act on the cell under the cursor, so the cursor moves to the Order column
    // of the new row before that cell is set to null.
    grid.SendGridMessage(DTBLM_SETCURSOR, 1, r);
    grid.SendGridMessage(DTBLM_SETCELLATTR, 0, intptr_t(DTCA_NULL));
  }
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const int r = static_cast<int>(i);
    // The cell's buffer: the name, cut to fit, and zeros.
    std::string name(kColumnSize, '\0');
    const std::string& text = m_rows[i].column.str();
    // At most 31 characters are copied, so the last byte stays zero: a name of 40 characters keeps
    // its first 31.
    std::copy_n(text.begin(), std::min(text.size(), size_t(kColumnSize - 1)), name.begin());
    grid.SendGridMessage(DTBLM_SETCURSOR, 0, r);
    grid.SendGridMessage(DTBLM_SETDATA, 0, name.data());
    // A column outside the index keeps its null Order cell, which shows the blank null text rather
    // than a number.
    if (m_rows[i].order <= 0) continue;
    int32_t order = m_rows[i].order;
    grid.SendGridMessage(DTBLM_SETCURSOR, 1, r);
    // The null attribute set on the blank row is taken off before the number is stored.
    grid.SendGridMessage(DTBLM_SETCELLATTR, 0, intptr_t(0));
    grid.SendGridMessage(DTBLM_SETDATA, 0, &order);
  }
  grid.SendGridMessage(WM_SETREDRAW, 1);
  grid.Invalidate();
  grid.UpdateWindow();
  return true;
}

void CKytPidx::DoDataExchange(CDataExchange* pDX) {
  CKytPage::DoDataExchange(pDX);
  // The base exchanges only name and type, so a page with an owner line exchanges the owner
  // itself.
  pDX->Text(kIdcPageOwner, m_strOwner);
  pDX->Text(kIdcTableText, m_strTable);
}
