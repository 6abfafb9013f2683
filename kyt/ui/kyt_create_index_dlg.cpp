// The Create Index dialog's layout, grid, numbering and statement.
#include "kyt_create_index_dlg.h"

#include <wx/settings.h>
#include <wx/window.h>

#include <vector>

#include "classlib/ui_seam.h"
#include "dtbl/dtbl.h"
#include "kyt_creation_strings.h"
#include "kyt_dialog_lists.h"
#include "kyt_help_ids.h"
#include "kyt_obj_strings.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"

using classlib::ControlKind;
using namespace dtbl;

namespace {

// Lets the user pick a table, number its columns by clicking in a grid, and create an index over
// them in that order. Choosing a table loads its columns into a fixed set of rows; clicks then
// hand out 1, 2, 3 and so on, and a double click takes the numbers back. m_nLastRow is the last
// filled row, -1 for none, and m_nOrderCount the last number given. OnOK turns the numbers into a
// column list and runs the statement, closing the dialog on success.
constexpr int kNameCellSize = 31;

}  // namespace

CKytCreateIndexDlg::CKytCreateIndexDlg()
    : m_cells([this](unsigned msg, uint16_t wParam, intptr_t lParam) {
        return SendToGrid(msg, wParam, lParam);
      }) {
  SetHelpTable(kKytHelpFile, KytHelpIdTable(kTemplate));
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Create Index";
  layout.clientSize = {340, 360};
  // The owner text and the owner list share one place in the layout; KytShowOwner is told through
  // m_bFixedOwner which case applies.
  layout.Add(ControlKind::Label, classlib::kNoId, "&Index:", {12, 16, 72, 36})
      .Add(ControlKind::Edit, kIdcIndexName, "", {76, 12, 328, 36})
      .Add(ControlKind::Label, classlib::kNoId, "&Owner:", {12, 50, 72, 70})
      .Add(ControlKind::Label, kIdcOwnerText, "", {76, 50, 328, 70})
      .Add(ControlKind::List, kIdcOwnerList, "", {76, 46, 328, 72},
           classlib::kDropDown | classlib::kSorted)
      .Add(ControlKind::Label, classlib::kNoId, "&Table:", {12, 86, 72, 106})
      .Add(ControlKind::List, kIdcTableList, "", {76, 82, 328, 108},
           classlib::kDropDown | classlib::kSorted)
      .Add(ControlKind::Custom, kIdcGridFrame, "", {12, 118, 328, 318})
      .Add(ControlKind::Button, IDOK, "&OK", {160, 328, 240, 354}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "&Cancel", {248, 328, 328, 354});
}

intptr_t CKytCreateIndexDlg::SendToGrid(unsigned msg, uint16_t wParam, intptr_t lParam) {
  return m_grid.SendGridMessage(msg, wParam, lParam);
}

bool CKytCreateIndexDlg::CreateGrid() {
  CWnd* frame = Controls().GetCustomWindow(kIdcGridFrame);
  if (frame == nullptr) return false;
  CSize area = frame->GetClientSize();
  if (!m_grid.Create(false, CRect{0, 0, area.cx, area.cy}, frame)) return false;
  // The columns share the frame less a vertical scroll bar, in quarters of a character.
  const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, frame->GetWindow());
  const unsigned baseUnit = unsigned(frame->GetWindow()->GetCharWidth());
  // A frame no wider than the scroll bar leaves m_nGridWidth as it was and avoids a negative width
  // wrapping round as unsigned. With 316 pixels, a 16-pixel bar and 8-pixel characters the width
  // is (300 * 4 - 8) / 8 = 149.
  if (baseUnit > 0 && area.cx > scrollBar)
    m_nGridWidth = int((unsigned(area.cx - scrollBar) * 4 - 8) / baseUnit);
  m_grid.SetNotifyHandler([this](unsigned code) {
    switch (code) {
      case DTBLN_BUTTONDOWN: OnGridButtonDown(); break;
      case DTBLN_DBLCLK: OnGridDoubleClick(); break;
      default: break;
    }
  });
  return true;
}

bool CKytCreateIndexDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  // Produces "OWNER.TABLE", the form that OnSelChangeTable and OnOK split again at the first dot.
  auto entry = [](const CKytResultRow& row) {
    return row.GetValue(0)->m_strText + "." + row.GetValue(1)->m_strText;
  };
  if (!KytFillList(*this, kIdcTableList, *m_pConnection, SQLID_TABLES, {KytSqlArg::Clause("")},
                   entry))
    return true;
  if (!KytShowOwner(*this, m_bFixedOwner, m_strOwner, *m_pConnection, kIdcOwnerList, kIdcOwnerText))
    return true;
  UpdateData(false);
  CreateGrid();
  SetupGrid();
  return true;
}

void CKytCreateIndexDlg::SetupGrid() {
  Grid(WM_SETREDRAW, 0);
  // Cell editing is switched off, so the order numbers change through clicks and not through
  // typing.
  Grid(DTBLM_SETSTYLE, 0, Grid(DTBLM_GETSTYLE) & ~intptr_t(DTS_EDIT | DTS_ROWBUTTONS));
  Grid(DTBLM_SETCOLCOUNT, 2);
  // The order column takes what is left, so no width is lost to rounding: 149 splits into 104 and
  // 45.
  const int nameWidth = m_nGridWidth * 7 / 10;
  struct Column {
    unsigned heading;
    uint16_t type;
    int size;  // text columns only
    int width;
    uint32_t style;
  };
  const Column columns[] = {
      {kIdsIndexHeadColumn, DTT_ZSTRING, kNameCellSize, nameWidth, DTCS_HEADCENTER},
      {kIdsIndexHeadOrder, DTT_INT4, 0, m_nGridWidth - nameWidth, DTCS_HEADCENTER | DTCS_CENTER},
  };
  for (uint16_t col = 0; col < 2; ++col) {
    const Column& c = columns[col];
    // Held in a local because the message below passes a bare pointer to its text.
    CString heading = KytLoadString(c.heading);
    Grid(DTBLM_SETCOLTYPE, col, c.type);
    if (c.type == DTT_ZSTRING) Grid(DTBLM_SETCOLSIZE, col, c.size);
    // A zero width means the frame was never measured, and the column then keeps the grid's own
    // width.
    if (c.width > 0) Grid(DTBLM_SETCOLWIDTH, col, c.width);
    Grid(DTBLM_SETCOLHEADING, col, reinterpret_cast<intptr_t>(heading.str().c_str()));
    Grid(DTBLM_SETCOLSTYLE, col, c.style);
  }
  Grid(DTBLM_SETNULLTEXT, 0, reinterpret_cast<intptr_t>(" "));
  Grid(DTBLM_SETCURSOR, 0, DTROW_APPEND);
  // The rows are made once; a change of table refills them and inserts none.
  for (int row = 0; row < kIndexRowCount; ++row) Grid(DTBLM_INSERTROW);
  ClearOrderMarks();
  Grid(WM_SETREDRAW, 1);
}

void CKytCreateIndexDlg::ClearOrderMarks() {
  // Covers the unused rows too, so that they show a blank and not a number.
  for (int row = 0; row < kIndexRowCount; ++row) m_cells.SetNull(row, kIndexColumnOrder, true);
}

void CKytCreateIndexDlg::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcIndexName, m_strName);
  if (!m_bFixedOwner) KytExchangeList(pDX, kIdcOwnerList, m_strOwner);
  KytExchangeList(pDX, kIdcTableList, m_strTable);
}

// A fixed owner was set by the caller and has no choice in the list, so it is put back after the
// exchange.
void CKytCreateIndexDlg::ReadFields() {
  const CString owner = m_strOwner;
  UpdateData(true);
  if (m_bFixedOwner) m_strOwner = owner;
}

void CKytCreateIndexDlg::OnSelChange(int nID) {
  if (nID == kIdcTableList) OnSelChangeTable();
}

void CKytCreateIndexDlg::OnSelChangeTable() {
  // Old names and numbers go first, and m_nLastRow drops to -1 before anything can fail. Each
  // early return below thus leaves a grid in which clicks are ignored and OK does nothing.
  for (int row = 0; row <= m_nLastRow; ++row) {
    m_cells.SetText(row, kIndexColumnName, "");
    m_cells.SetInt(row, kIndexColumnOrder, 0);
  }
  m_nLastRow = -1;
  ReadFields();
  if (m_strTable.IsEmpty()) return;
  const std::string table = m_strTable.str();
  // "SCOTT.EMP" gives owner "SCOTT" and name "EMP"; without a dot the whole text is the owner and
  // the name is empty.
  const size_t point = table.find('.');
  const std::string owner = table.substr(0, point);
  const std::string name = point == std::string::npos ? "" : table.substr(point + 1);
  CKytResultSet rs;
  if (m_pConnection->RunStatement(rs, SQLID_TABLE_COLUMNS,
                                  {KytSqlArg::Clause(""), KytSqlArg::Value(owner),
                                   KytSqlArg::Value(name)}) != 0)
    return;
  // Stops at kIndexRowCount, so further columns of a very wide table are not offered.
  for (int i = 0; i < rs.GetSize() && m_nLastRow + 1 < kIndexRowCount; ++i)
    m_cells.SetText(++m_nLastRow, kIndexColumnName, rs.GetRow(i)->GetValue(0)->m_strText.str());
  // Numbering starts afresh: the marks become blank and the next click gives 1.
  ClearOrderMarks();
  m_nOrderCount = 0;
}

void CKytCreateIndexDlg::OnGridButtonDown() {
  const int row = int(Grid(DTBLM_GETNOTIFYROW)), col = int(Grid(DTBLM_GETNOTIFYCOL));
  if (col != kIndexColumnOrder || row < 0 || row > m_nLastRow) return;
  // A column that has its number keeps it, and no more numbers are given than there are columns:
  // with three columns m_nLastRow is 2, and a count of 3 ends the numbering.
  if (m_cells.Int(row, col) > 0 || m_nOrderCount > m_nLastRow) return;
  ++m_nOrderCount;
  m_cells.SetNull(row, col, false);
  m_cells.SetInt(row, col, m_nOrderCount);
}

// Clears every number and not just the one clicked, which keeps the sequence free of gaps.
void CKytCreateIndexDlg::OnGridDoubleClick() {
  const int row = int(Grid(DTBLM_GETNOTIFYROW)), col = int(Grid(DTBLM_GETNOTIFYCOL));
  if (col != kIndexColumnOrder || row < 0 || row > m_nLastRow) return;
  for (int r = 0; r <= m_nLastRow; ++r) {
    m_cells.SetNull(r, kIndexColumnOrder, true);
    m_cells.SetInt(r, kIndexColumnOrder, 0);
  }
  m_nOrderCount = 0;
}

std::string CKytCreateIndexDlg::ColumnList() const {
  // Indexed by order number, so slot 0 stays unused. With columns A, B, C numbered 2, none, 1
  // there are four slots; slot 1 holds C, slot 2 holds A, slot 3 is skipped as empty, and the list
  // names C before A.
  std::vector<std::string> byOrder(size_t(m_nLastRow) + 2);
  for (int row = 0; row <= m_nLastRow; ++row) {
    const int32_t order = m_cells.Int(row, kIndexColumnOrder);
    if (order > 0 && order <= m_nLastRow + 1)
      byOrder[size_t(order)] = m_cells.Text(row, kIndexColumnName);
  }
  std::string list;
  for (size_t i = 1; i < byOrder.size(); ++i) {
    if (byOrder[i].empty()) continue;
    if (!list.empty()) list += ", ";
    // The names came from the server's dictionary, so they are quoted as such and not as typed
    // text.
    list += KytSqlQuoteName(byOrder[i], KytNameSource::kDictionary);
  }
  return list;
}

void CKytCreateIndexDlg::OnCancel() {
  Grid(DTBLM_EDIT, DTEDIT_CANCEL);
  CDialog::OnCancel();
}

void CKytCreateIndexDlg::OnOK() {
  Grid(DTBLM_EDIT, DTEDIT_CANCEL);
  ReadFields();
  if (m_strName.IsEmpty()) {
    classlib::AppMessageBox(KytLoadString(kIdsNameEmpty), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(kIdcIndexName);
    return;
  }
  // Without loaded columns there is nothing to index, and the dialog simply stays open.
  if (m_nLastRow < 0) return;
  const std::string table = m_strTable.str();
  const size_t point = table.find('.');
  CKytResultSet rs;
  // Owner and table are dictionary names, while the index name is what the user typed; the two
  // sources are marked so that each is quoted by its own rule.
  if (m_pConnection->RunStatement(
          rs, SQLID_CREATE_INDEX,
          {KytSqlArg::Name(m_strOwner.str(), KytNameSource::kDictionary),
           KytSqlArg::Name(m_strName.str(), KytNameSource::kTyped),
           KytSqlArg::QualifiedName(table.substr(0, point), table.substr(point + 1),
                                    KytNameSource::kDictionary),
           KytSqlArg::Clause(ColumnList())}) == 0)
    EndDialog(IDOK);
}
