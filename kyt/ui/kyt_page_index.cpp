// The index page; see kyt_pages.h.
#include "kyt_pages.h"

#include <string>

#include "classlib/list_ctrl.h"
#include "kyt_objc.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"

using classlib::ControlKind;

namespace {

constexpr int kIdcTable = 1038;
constexpr int kIdcColumns = 1034;

std::string Quoted(const CString& value) { return "'" + KytSqlEscapeValue(value.str()) + "'"; }

CString Text(CKytResultRow* row, int column) {
  return column < row->GetSize() ? row->GetValue(column)->m_strText : CString();
}

}  // namespace

CKytPidx::CKytPidx() : CKytPage(4004, "General") {
  AddHeader(true);
  Layout()
      .Add(ControlKind::Label, classlib::kNoId, "Table:", {16, 116, 96, 134})
      .Add(ControlKind::Label, kIdcTable, "", {100, 116, kWidth - 16, 134})
      .Add(ControlKind::Custom, kIdcColumns, "", {16, 142, kWidth - 16, 300});
  Layout().clientSize = {kWidth, 312};
}

CKytPidx::~CKytPidx() = default;

void CKytPidx::Fill() {
  CKytPage::Fill();
  m_nIconID = kIconIndex;
  auto* object = dynamic_cast<CKytObjC*>(m_pObject);
  CKytOSess* record = object ? object->GetConnection() : nullptr;
  if (!record) return;
  m_strOwner = object->m_strOwner;
  CKytResultSet table;
  std::string select = "SELECT table_owner, table_name from all_indexes where owner = " +
                       Quoted(m_strOwner) + " and index_name = " + Quoted(m_strName);
  if (record->RunStatement(table, SQLID_TEXT, {KytSqlArg::Clause(select)}) != 0 ||
      table.GetSize() == 0) {
    return;
  }
  CString tableOwner = Text(table.GetRow(0), 0), tableName = Text(table.GetRow(0), 1);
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
      Quoted(m_strOwner) + " AND index_name = " + Quoted(m_strName) +
      " AND table_owner = " + Quoted(tableOwner) + " AND table_name = " + Quoted(tableName);
  if (record->RunStatement(indexed, SQLID_TEXT, {KytSqlArg::Clause(positions)}) != 0) return;
  for (int i = 0; i < columns.GetSize(); ++i) {
    Row row{Text(columns.GetRow(i), 0)};
    for (int k = 0; k < indexed.GetSize(); ++k) {
      if (Text(indexed.GetRow(k), 0) != row.column) continue;
      CKytResultRow* match = indexed.GetRow(k);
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
  CKytPage::OnInitDialog();
  CWnd* frame = Controls().GetCustomWindow(kIdcColumns);
  if (!frame) return true;
  CSize size = frame->GetClientSize();
  m_pGrid = std::make_unique<CListCtrl>();
  if (!m_pGrid->Create(LVS_REPORT, {0, 0, size.cx, size.cy}, frame, kIdcColumns + 1)) return true;
  // Seven tenths of the width for the name, the rest for the position.
  m_pGrid->InsertColumn(0, "Column", LVCFMT_LEFT, size.cx * 7 / 10);
  m_pGrid->InsertColumn(1, "Order", LVCFMT_LEFT, size.cx - size.cx * 7 / 10 - 4);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    int item = m_pGrid->InsertItem(static_cast<int>(i), m_rows[i].column, -1);
    CString order;
    if (m_rows[i].order > 0) order.Format("%d", m_rows[i].order);
    m_pGrid->SetItemText(item, 1, order);
  }
  return true;
}

void CKytPidx::DoDataExchange(CDataExchange* pDX) {
  CKytPage::DoDataExchange(pDX);
  pDX->Text(kIdcPageOwner, m_strOwner);
  pDX->Text(kIdcTable, m_strTable);
}
