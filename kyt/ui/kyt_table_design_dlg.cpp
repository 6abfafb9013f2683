// The table designer's layout, grid, table reading and editing rules; its statements are in
// kyt_table_design_sql.cpp.
#include "kyt_table_design_dlg.h"

#include <wx/choice.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "classlib/string_table.h"
#include "classlib/window.h"
#include "dtbl/dtbl.h"
#include "kyt_obj_strings.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"
#include "kyt_sql_table.h"
#include "kyt_table_design_strings.h"

using classlib::ControlKind;
using namespace dtbl;

namespace {

// Runs the dialog that creates a table or changes an existing one through a grid with one row per
// column. SetupGrid prepares the grid and, for an existing table, ReadColumns and ReadConstraints
// fill m_columns, whose index is the grid row. While the user edits, the grid's notifications
// decide which cells are open and record what changed. OnOK closes the open cell, then either
// gathers the rows and runs a CREATE TABLE statement or calls AlterTable. m_nLastExisting divides
// the rows read from the database from those added later.
constexpr int kMaxNameChars = 30;
constexpr int kCellBuffer = 256;  // at least every text column's size

// How one grid column is set up; heading is a string id, and size is applied only to DTT_ZSTRING
// columns.
struct GridColumn {
  unsigned heading;
  uint16_t type;
  int size;
  int width;
  uint32_t style;
};

// SetupGrid uses the index here as the grid column number, so the order must match the kDesign
// column constants.
const GridColumn kGridColumns[kDesignColumnCount] = {
    {kIdsDesignHeadName, DTT_ZSTRING, 31, 40, DTCS_HEADCENTER},
    {kIdsDesignHeadType, DTT_ZSTRING, 10, 40, DTCS_HEADCENTER},
    {kIdsDesignHeadSize, DTT_INT4, 8, 20, DTCS_HEADCENTER | DTCS_RIGHT},
    {kIdsDesignHeadScale, DTT_INT4, 8, 20, DTCS_HEADCENTER | DTCS_RIGHT},
    {kIdsDesignHeadDefault, DTT_ZSTRING, 255, 32, DTCS_HEADCENTER},
    {kIdsDesignHeadNullable, DTT_CHECKBOX, 8, 24, DTCS_HEADCENTER},
    {kIdsDesignHeadUnique, DTT_CHECKBOX, 8, 24, DTCS_HEADCENTER},
    {kIdsDesignHeadKey, DTT_INT4, 8, 20, DTCS_HEADCENTER | DTCS_RIGHT},
    {kIdsDesignHeadForeignKey, DTT_ZSTRING, 255, 40, DTCS_HEADCENTER},
    {kIdsDesignHeadCheck, DTT_ZSTRING, 255, 40, DTCS_HEADCENTER},
};

// The reference points into the row, so the result set must outlive its use.
const CString& TextOf(const CKytResultRow& row, int i) { return row.GetValue(i)->m_strText; }
bool IsNull(const CKytResultRow& row, int i) { return row.GetValue(i)->m_nIndicator == -1; }
// A null number reads as 0, which is how a NUMBER without precision ends up with size 0.
int32_t IntOf(const CKytResultRow& row, int i) { return IsNull(row, i) ? 0 : row.GetValue(i)->m_nValue; }

// A stored character default ('abc', quotes doubled inside) as the user typed it.
CString UnquoteDefault(const CString& stored) {
  std::string text = stored.str();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  // Fewer than two characters cannot hold a pair of quotes, so the text is returned as it is.
  if (text.size() < 2) return text.c_str();
  std::string inner = text.substr(1, text.size() - 2), value;
  for (size_t i = 0; i < inner.size(); ++i) {
    value += inner[i];
    // Steps over the second quote of a pair. For 'it''s' the outer quotes are gone by now, and
    // it''s becomes it's.
    if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
  }
  return value.c_str();
}

}  // namespace

CKytTableDesignDlg::CKytTableDesignDlg(int bCreate) {
  m_bCreate = bCreate ? 1 : 0;
  classlib::DialogLayout& layout = Layout();
  // The leading space separates this from the string that OnInitDialog puts in front.
  layout.caption = " Table";
  layout.clientSize = {640, 420};
  // The edit and the label for the table name share one place, as do the owner list and the owner
  // label; OnInitDialog hides one of each pair.
  layout.Add(ControlKind::Label, classlib::kNoId, "&Table:", {12, 14, 70, 34})
      .Add(ControlKind::Edit, kIdcDesignTableName, "", {74, 10, 300, 34})
      .Add(ControlKind::Label, kIdcDesignTableText, "", {74, 14, 300, 34})
      .Add(ControlKind::Label, classlib::kNoId, "&Owner:", {320, 14, 380, 34})
      .Add(ControlKind::Custom, kIdcOwnerList, "", {384, 10, 628, 34})
      .Add(ControlKind::Label, kIdcOwnerText, "", {384, 14, 628, 34})
      .Add(ControlKind::Custom, kIdcGridFrame, "", {12, 44, 628, 370})
      .Add(ControlKind::Button, IDOK, "OK", {460, 382, 540, 408}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "Cancel", {548, 382, 628, 408});
}

CKytTableDesignDlg::~CKytTableDesignDlg() {
  // The dialog owns the definitions. Slots may be null after ReadRows has cleared them, which
  // delete accepts.
  for (int i = 0; i < m_columns.GetSize(); ++i) delete m_columns.GetAt(i);
}

CKytColumnDef* CKytTableDesignDlg::ColumnAt(int row) const {
  // Null means either a row out of range or an empty slot, so callers working on rows the user may
  // have left blank must test for it.
  if (row < 0 || row >= m_columns.GetSize()) return nullptr;
  return static_cast<CKytColumnDef*>(m_columns.GetAt(row));
}

intptr_t CKytTableDesignDlg::SendToGrid(unsigned msg, uint16_t wParam, intptr_t lParam) {
  return m_grid.SendGridMessage(msg, wParam, lParam);
}

bool CKytTableDesignDlg::CreateGrid() {
  CWnd* frame = Controls().GetCustomWindow(kIdcGridFrame);
  if (frame == nullptr) return false;
  CSize area = frame->GetClientSize();
  if (!m_grid.Create(true, CRect{0, 0, area.cx, area.cy}, frame)) return false;
  // Each notification carries only a code; the handlers ask the grid for the row and column
  // themselves.
  m_grid.SetNotifyHandler([this](unsigned code) {
    switch (code) {
      case DTBLN_EDITBEGIN: OnGridEditBegin(); break;
      case DTBLN_CELLCHANGED: OnGridCellChanged(); break;
      case DTBLN_BUTTONDOWN: OnGridButtonDown(); break;
      case DTBLN_DBLCLK: OnGridDoubleClick(); break;
      // An edit still open when the grid goes away is dropped, not stored.
      case DTBLN_DESTROY: Grid(DTBLM_EDIT, DTEDIT_CANCEL); break;
      default: break;
    }
  });
  return true;
}

bool CKytTableDesignDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceOnScreen();
  SetWindowText(KytLoadString(m_bCreate ? kIdsDesignCreate : kIdsDesignDesign) + GetLayout().caption);
  Controls().Show(m_bCreate ? kIdcDesignTableText : kIdcDesignTableName, false);
  // The grid must exist before SetupGrid sends it any messages.
  CreateGrid();
  SetupGrid();
  if (m_bFixedOwner) {
    Controls().Show(kIdcOwnerList, false);
  } else {
    Controls().Show(kIdcOwnerText, false);
    FillOwnerList();
  }
  return true;
}

void CKytTableDesignDlg::FillOwnerList() {
  CKytResultSet rs;
  // Without a list m_pOwnerChoice is not set here, and DoDataExchange then leaves m_strOwner as it
  // was.
  if (m_pConnection == nullptr || m_pConnection->RunStatement(rs, SQLID_ALL_USERS) != 0) return;
  for (int i = 0; i < rs.GetSize(); ++i) m_owners.push_back(TextOf(*rs.GetRow(i), 0));
  std::sort(m_owners.begin(), m_owners.end(),
            [](const CString& a, const CString& b) { return a.str() < b.str(); });
  CWnd* place = Controls().GetCustomWindow(kIdcOwnerList);
  if (place == nullptr) return;
  wxWindow* parent = place->GetWindow();
  // The parent window owns the choice and deletes it, so no delete belongs in this class.
  auto* choice = new wxChoice(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize());
  for (const CString& owner : m_owners) choice->Append(wxString::FromUTF8(owner.str()));
  int at = choice->FindString(wxString::FromUTF8(m_strOwner.str()));
  // An owner missing from the list leaves nothing selected, and DoDataExchange then keeps the
  // current m_strOwner.
  if (at != wxNOT_FOUND) choice->SetSelection(at);
  m_pOwnerChoice = choice;
}

void CKytTableDesignDlg::DoDataExchange(CDataExchange* pDX) {
  if (m_bFixedOwner) {
    pDX->Text(kIdcOwnerText, m_strOwner);
  } else if (auto* choice = dynamic_cast<wxChoice*>(m_pOwnerChoice)) {
    // The list is only read, and only when something is selected; the initial selection was made
    // by FillOwnerList.
    if (pDX->m_bSaveAndValidate && choice->GetSelection() != wxNOT_FOUND)
      m_strOwner = choice->GetStringSelection().utf8_str().data();
  }
  pDX->MaxChars(m_strOwner, kMaxNameChars);
  if (m_bCreate) {
    pDX->Text(kIdcDesignTableName, m_strTable);
    pDX->MaxChars(m_strTable, kMaxNameChars);
  } else {
    pDX->Text(kIdcDesignTableText, m_strTable);
  }
}

// Cells.

std::string CKytTableDesignDlg::CellText(int row, int col) {
  char buffer[kCellBuffer] = {};
  // Reading addresses a cell by moving the grid's cursor there first, so every cell access has
  // that side effect. MoveTo uses a different message, the one for the current cell.
  Grid(DTBLM_SETCURSOR, uint16_t(col), row);
  Grid(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(buffer));
  // Ends the text within the buffer whatever the grid has written. The buffer must hold the widest
  // text column, since no size is passed along.
  buffer[kCellBuffer - 1] = '\0';
  return buffer;
}

int32_t CKytTableDesignDlg::CellInt(int row, int col) {
  // Stays 0 if the grid writes nothing. Number and check box columns are both read this way.
  int32_t value = 0;
  Grid(DTBLM_SETCURSOR, uint16_t(col), row);
  Grid(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(&value));
  return value;
}

void CKytTableDesignDlg::SetCellText(int row, int col, const std::string& text) {
  char buffer[kCellBuffer] = {};
  // Text beyond 255 characters is cut; the zeroed buffer guarantees the terminator that strncpy
  // may omit.
  std::strncpy(buffer, text.c_str(), kCellBuffer - 1);
  Grid(DTBLM_SETCURSOR, uint16_t(col), row);
  Grid(DTBLM_SETDATA, 0, reinterpret_cast<intptr_t>(buffer));
}

void CKytTableDesignDlg::SetCellInt(int row, int col, int32_t value) {
  Grid(DTBLM_SETCURSOR, uint16_t(col), row);
  Grid(DTBLM_SETDATA, 0, reinterpret_cast<intptr_t>(&value));
}

void CKytTableDesignDlg::MoveTo(int row, int col) { Grid(DTBLM_SETCURCELL, uint16_t(col), row); }

void CKytTableDesignDlg::SetEditable(bool bEditable) {
  intptr_t style = Grid(DTBLM_GETSTYLE);
  // Leaves the style alone when it already fits, which spares the grid a needless change.
  if (((style & DTS_EDIT) != 0) == bEditable) return;
  // Widening DTS_EDIT before the complement keeps the upper bits of the style.
  Grid(DTBLM_SETSTYLE, 0, bEditable ? (style | DTS_EDIT) : (style & ~intptr_t(DTS_EDIT)));
}

// The grid and the table's reading.

void CKytTableDesignDlg::SetupGrid() {
  // Redrawing is off until the end of this method, so the many changes below appear at once.
  Grid(WM_SETREDRAW, 0);
  Grid(DTBLM_SETCOLCOUNT, kDesignColumnCount);
  for (int col = 0; col < kDesignColumnCount; ++col) {
    const GridColumn& c = kGridColumns[col];
    CString heading = KytLoadString(c.heading);
    Grid(DTBLM_SETCOLHEADING, uint16_t(col), reinterpret_cast<intptr_t>(heading.str().c_str()));
    Grid(DTBLM_SETCOLSTYLE, uint16_t(col), c.style);
    Grid(DTBLM_SETCOLTYPE, uint16_t(col), c.type);
    Grid(DTBLM_SETCOLWIDTH, uint16_t(col), c.width);
    if (c.type == DTT_ZSTRING) Grid(DTBLM_SETCOLSIZE, uint16_t(col), c.size);
  }
  std::string items;
  // The type names are joined by tabs into one list, so their string ids must be consecutive.
  for (unsigned id = kIdsDesignTypeFirst; id <= kIdsDesignTypeLast; ++id)
    items += (items.empty() ? "" : "\t") + KytLoadString(id).str();
  Grid(DTBLM_SETLISTITEMS, kDesignType, reinterpret_cast<intptr_t>(items.c_str()));
  Grid(DTBLM_SETCURSOR, 0, DTROW_APPEND);
  // All rows are inserted up front, and ReadColumns then writes into rows that exist. Adding a
  // column later only claims the next blank row.
  for (int row = 0; row < kDesignRowCount; ++row) Grid(DTBLM_INSERTROW);
  if (!m_bCreate) ReadColumns();
  // Rows up to here belong to the database's table. The editing rules lock their names, and
  // ReadRows starts after them.
  m_nLastExisting = m_nLastRow;
  Grid(WM_SETREDRAW, 1);
}

void CKytTableDesignDlg::ReadColumns() {
  std::memset(m_rowChanged, 0, sizeof m_rowChanged);
  CKytResultSet rs;
  if (m_pConnection != nullptr &&
      m_pConnection->RunStatement(rs, SQLID_TABLE_COLUMNS,
                                  {KytSqlArg::Clause(""), KytSqlArg::Value(m_strOwner.str()),
                                   KytSqlArg::Value(m_strTable.str())}) == 0) {
    // Reading stops when the grid has no row left for another column.
    for (int i = 0; i < rs.GetSize() && m_nLastRow + 1 < kDesignRowCount; ++i) {
      const CKytResultRow& row = *rs.GetRow(i);
      auto* def = new CKytColumnDef;
      def->m_bFromDictionary = 1;
      def->m_strName = TextOf(row, 0);
      if (!IsNull(row, 1)) def->m_strType = TextOf(row, 1);
      // NUMBER takes precision and scale, types with a length take that length, and for the rest
      // size and scale are not set here.
      if (def->m_strType.CompareNoCase("NUMBER") == 0) {
        def->m_nSize = IntOf(row, 3);
        def->m_nScale = IntOf(row, 4);
      } else if (KytDesignTakesLength(def->m_strType)) {
        def->m_nSize = IntOf(row, 2);
      }
      def->m_strDefault = TextOf(row, 6);
      // Only types with a length hold quoted character defaults; a numeric default stays as
      // stored.
      if (KytDesignTakesLength(def->m_strType) && !def->m_strDefault.IsEmpty())
        def->m_strDefault = UnquoteDefault(def->m_strDefault);
      // Old and new values start out equal. ReadGridRow later overwrites only the new ones for an
      // existing column, so the two can be compared.
      def->m_strNewType = def->m_strType;
      def->m_strNewDefault = def->m_strDefault;
      def->m_nNewSize = def->m_nSize;
      def->m_nNewScale = def->m_nScale;
      // Growing the array and m_nLastRow together keeps the array index equal to the grid row.
      m_columns.SetAtGrow(++m_nLastRow, def);
    }
  }
  // Must come before the rows are written, because the key, unique, foreign key and check cells
  // are filled from constraints.
  ReadConstraints();
  for (int row = 0; row <= m_nLastRow; ++row) WriteGridRow(*ColumnAt(row), row);
}

void CKytTableDesignDlg::ReadConstraints() {
  CKytResultSet rs;
  if (m_pConnection == nullptr ||
      m_pConnection->RunStatement(rs, SQLID_TABLE_CONSTRAINTS,
                                  {KytSqlArg::Value(m_strOwner.str()),
                                   KytSqlArg::Value(m_strTable.str())}) != 0)
    return;
  for (int i = 0; i < rs.GetSize(); ++i) {
    const CKytResultRow& constraint = *rs.GetRow(i);
    const CString& name = TextOf(constraint, 0);
    const CString& type = TextOf(constraint, 1);
    // A separate result set, since name and type above still refer into rs.
    CKytResultSet columns;
    if (m_pConnection->RunStatement(columns, SQLID_CONSTRAINT_COLUMNS,
                                    {KytSqlArg::Value(m_strOwner.str()),
                                     KytSqlArg::Value(name.str())}) != 0)
      continue;
    for (int j = 0; j < columns.GetSize(); ++j) {
      const CKytResultRow& column = *columns.GetRow(j);
      CKytColumnDef* def = nullptr;
      // Constraints are matched to columns by exact name; one on a column that was not read is
      // passed over.
      for (int row = 0; row <= m_nLastRow && def == nullptr; ++row)
        if (ColumnAt(row) && ColumnAt(row)->m_strName == TextOf(column, 0)) def = ColumnAt(row);
      if (def == nullptr) continue;
      if (type.CompareNoCase("C") == 0) {
        // For a column ID the stored form is "ID" IS NOT NULL, quotes included. That clears the
        // nullable flag and does not appear as a check.
        const CString& condition = TextOf(constraint, 2);
        // Only the form the database stores for a column's NOT NULL; any other check stays one.
        if (condition.str() == "\"" + def->m_strName.str() + "\" IS NOT NULL") {
          def->m_bNullable = 0;
          def->m_strNotNullName = name;
        } else {
          // Several checks on one column share a cell: A > 0 and A < 9 become A > 0 AND A < 9.
          if (!def->m_strCheck.IsEmpty()) def->m_strCheck += " AND ";
          def->m_strCheck += condition;
          def->m_strCheckName = name;
        }
      } else if (type.CompareNoCase("P") == 0) {
        m_strKeyName = name;
        def->m_nKeyPosition = IntOf(column, 1);
        // Ends as the highest position, so a key over two columns gives 2 and the next click in
        // the key column assigns 3.
        if (def->m_nKeyPosition > m_nKeyCount) m_nKeyCount = def->m_nKeyPosition;
      } else if (type.CompareNoCase("U") == 0) {
        def->m_strUniqueName = name;
        // The box stands for a single column's constraint, so one spanning several columns leaves
        // it clear though its name is kept.
        def->m_bUnique = columns.GetSize() == 1 ? 1 : 0;
      } else if (type.CompareNoCase("R") == 0) {
        def->m_strForeignKeyName = name;
        CKytResultSet referenced;
        const CString& owner = TextOf(constraint, 3);
        // Only a single-column reference fits the cell. For a longer one the name is recorded but
        // no text is built.
        if (columns.GetSize() == 1 &&
            m_pConnection->RunStatement(referenced, SQLID_CONSTRAINT_COLUMNS,
                                        {KytSqlArg::Value(owner.str()),
                                         KytSqlArg::Value(TextOf(constraint, 4).str())}) == 0 &&
            referenced.GetSize() > 0) {
          const CKytResultRow& to = *referenced.GetRow(0);
          // Apart from quoting, column C of table T owned by A reads A.T(C), followed by ON DELETE
          // CASCADE where that rule applies.
          std::string reference =
              KytSqlQuoteName(owner.str(), KytNameSource::kDictionary) + "." +
              KytSqlQuoteName(TextOf(to, 2).str(), KytNameSource::kDictionary) + "(" +
              KytSqlQuoteName(TextOf(to, 0).str(), KytNameSource::kDictionary) + ")";
          if (TextOf(constraint, 5).CompareNoCase("CASCADE") == 0)
            reference += " ON DELETE CASCADE";
          def->m_strForeignKey = reference.c_str();
        }
      }
      // The new flag has to follow the old one here, because the NOT NULL case above may just have
      // cleared it.
      def->m_bNewNullable = def->m_bNullable;
    }
  }
}

void CKytTableDesignDlg::WriteGridRow(const CKytColumnDef& def, int row) {
  // Each cell goes through the setter that suits its type in kGridColumns; check boxes are written
  // as integers.
  SetCellText(row, kDesignName, def.m_strName.str());
  SetCellText(row, kDesignType, def.m_strType.str());
  SetCellInt(row, kDesignSize, def.m_nSize);
  SetCellInt(row, kDesignScale, def.m_nScale);
  SetCellText(row, kDesignDefault, def.m_strDefault.str());
  SetCellInt(row, kDesignNullable, def.m_bNullable);
  SetCellInt(row, kDesignUnique, def.m_bUnique);
  SetCellInt(row, kDesignKey, def.m_nKeyPosition);
  SetCellText(row, kDesignForeignKey, def.m_strForeignKey.str());
  SetCellText(row, kDesignCheck, def.m_strCheck.str());
}

int CKytTableDesignDlg::ReadGridRow(CKytColumnDef& def, int row, int bNew) {
  std::string name = CellText(row, kDesignName);
  // A row without a name is no column. On this path def is untouched and still belongs to the
  // caller.
  if (name.empty()) return 0;
  def.m_strName = name.c_str();
  CString type = CellText(row, kDesignType).c_str();
  int32_t size = CellInt(row, kDesignSize), scale = CellInt(row, kDesignScale);
  CString defaultValue = CellText(row, kDesignDefault).c_str();
  int32_t nullable = CellInt(row, kDesignNullable);
  // A new column has only one set of values, while an existing one keeps its original values
  // beside the edited ones.
  if (bNew) {
    def.m_strType = type;
    def.m_nSize = size;
    def.m_nScale = scale;
    def.m_strDefault = defaultValue;
    def.m_bNullable = nullable;
  } else {
    def.m_strNewType = type;
    def.m_nNewSize = size;
    def.m_nNewScale = scale;
    def.m_strNewDefault = defaultValue;
    def.m_bNewNullable = nullable;
  }
  def.m_bUnique = CellInt(row, kDesignUnique);
  def.m_nKeyPosition = CellInt(row, kDesignKey);
  def.m_strForeignKey = CellText(row, kDesignForeignKey).c_str();
  def.m_strCheck = CellText(row, kDesignCheck).c_str();
  // On success m_columns takes ownership of def and the slot's previous definition is deleted. The
  // test protects a def that already sits in the slot.
  if (ColumnAt(row) != &def) {
    delete ColumnAt(row);
    m_columns.SetAtGrow(row, &def);
  }
  return 1;
}

void CKytTableDesignDlg::ReadRows() {
  // A failed statement leaves the dialog open, so this can run again; definitions from an earlier
  // run are then replaced, or cleared where the name is now blank.
  for (int row = m_nLastExisting + 1; row <= m_nLastRow; ++row) {
    auto* def = new CKytColumnDef;
    if (ReadGridRow(*def, row, 1) == 0) {
      delete def;
      if (ColumnAt(row) != nullptr) {
        delete ColumnAt(row);
        m_columns.SetAt(row, nullptr);
      }
    }
  }
}

// Editing rules.

void CKytTableDesignDlg::OnGridCellChanged() {
  int row = int(Grid(DTBLM_GETNOTIFYROW)), col = int(Grid(DTBLM_GETNOTIFYCOL));
  // With m_nLastRow = 2, rows 0 to 2 are open, row 3 accepts only a name, and row 4 nothing. For
  // an existing table the names of its own columns are locked as well.
  bool editable = !(row > m_nLastRow + 1 || (row == m_nLastRow + 1 && col != kDesignName) ||
                    (!m_bCreate && col == kDesignName && row <= m_nLastExisting));
  SetEditable(editable);
  // Runs after a new row's name was edited. A row with a name but no type gets the last type in
  // the list, size 10, and is nullable and not unique.
  if (m_nEditColumn == kDesignName && m_bNotNewName == 0) {
    if (m_nLastRow >= 0 && !CellText(m_nLastRow, kDesignName).empty() &&
        CellText(m_nLastRow, kDesignType).empty()) {
      SetCellText(m_nLastRow, kDesignType, KytLoadString(kIdsDesignTypeLast).str());
      SetCellInt(m_nLastRow, kDesignSize, 10);
      SetCellInt(m_nLastRow, kDesignNullable, 1);
      SetCellInt(m_nLastRow, kDesignUnique, 0);
    }
    // Set even when the name was left blank, so the defaults are tried once per new name.
    m_bNotNewName = 1;
  }
}

void CKytTableDesignDlg::OnGridEditBegin() {
  int row = int(Grid(DTBLM_GETNOTIFYROW)), col = int(Grid(DTBLM_GETNOTIFYCOL));
  m_nEditColumn = col;
  if (!m_bCreate && row >= 0 && row <= m_nLastExisting) {
    // Relies on the column order: name through nullable count as a change to the column itself,
    // while the later ones have flags of their own. Opening the cell is enough to mark it.
    if (col <= kDesignNullable) m_rowChanged[row] = 1;
    if (CKytColumnDef* def = ColumnAt(row)) {
      if (col == kDesignUnique) def->m_bUniqueChanged = 1;
      if (col == kDesignForeignKey) def->m_bForeignKeyChanged = 1;
      if (col == kDesignCheck) def->m_bCheckChanged = 1;
    }
  }
  // Starting a name in the first blank row claims that row, and the cleared flag tells
  // OnGridCellChanged to supply its defaults.
  if (col == kDesignName && row == m_nLastRow + 1) {
    m_nLastRow = row;
    m_bNotNewName = 0;
  } else {
    m_bNotNewName = 1;
  }
}

void CKytTableDesignDlg::OnGridButtonDown() {
  int row = int(Grid(DTBLM_GETNOTIFYROW)), col = int(Grid(DTBLM_GETNOTIFYCOL));
  if (col == kDesignType && row > m_nLastRow) {
    // An unused row cannot take a type, so the current cell goes back to the last used row, or to
    // row 0 when there is none.
    MoveTo(m_nLastRow < 0 ? 0 : m_nLastRow, kDesignType);
    Grid(DTBLM_SETREPLY, 0, 1);
  } else if (col == kDesignKey && row >= 0 && row <= m_nLastRow &&
             !CellText(row, kDesignName).empty() && CellInt(row, kDesignKey) <= 0) {
    // No more positions than rows: with m_nLastRow = 2 the clicks hand out 1, 2 and 3, and a
    // fourth does nothing. A row that already has a number is left alone.
    if (m_nKeyCount <= m_nLastRow) {
      SetCellInt(row, kDesignKey, ++m_nKeyCount);
      if (!m_bCreate) {
        m_bKeyChanged = 1;
        // ReadRows does not visit existing rows, so their definition must be updated here along
        // with the cell.
        if (row <= m_nLastExisting && ColumnAt(row)) ColumnAt(row)->m_nKeyPosition = m_nKeyCount;
      }
    }
  } else if (col == kDesignUnique && !m_bCreate && row >= 0 && row <= m_nLastExisting) {
    if (CKytColumnDef* def = ColumnAt(row)) def->m_bUniqueChanged = 1;
  }
}

void CKytTableDesignDlg::OnGridDoubleClick() {
  int row = int(Grid(DTBLM_GETNOTIFYROW)), col = int(Grid(DTBLM_GETNOTIFYCOL));
  if (col != kDesignKey || row < 0 || row > m_nLastRow || CellText(row, kDesignName).empty())
    return;
  // Clears the whole key, not just this row, so the user can number the columns afresh from 1.
  for (int r = 0; r <= m_nLastRow; ++r)
    if (!CellText(r, kDesignName).empty()) SetCellInt(r, kDesignKey, 0);
  m_nKeyCount = 0;
  if (!m_bCreate) {
    m_bKeyChanged = 1;
    // The definitions of existing columns must follow the cells, as in OnGridButtonDown.
    for (int r = 0; r <= m_nLastExisting; ++r)
      if (CKytColumnDef* def = ColumnAt(r)) def->m_nKeyPosition = 0;
  }
}

// The run's end.

void CKytTableDesignDlg::OnCancel() {
  // Drops the open cell's edit before the base class ends the dialog.
  Grid(DTBLM_EDIT, DTEDIT_CANCEL);
  CDialog::OnCancel();
}

void CKytTableDesignDlg::OnOK() {
  // What the user typed last counts, though the cell is still open.
  Grid(DTBLM_EDIT, DTEDIT_STORE);
  // The exchange below reads the owner back from its label, so a fixed owner is saved first and
  // restored afterwards.
  CString owner = m_strOwner;
  UpdateData(true);
  if (m_bFixedOwner) m_strOwner = owner;
  if (m_bCreate) {
    // Brings the typed rows into m_columns before the column list is built for the statement.
    ReadRows();
    CKytResultSet rs;
    if (m_pConnection != nullptr &&
        m_pConnection->RunStatement(rs, SQLID_CREATE_TABLE,
                                    {OwnerArg(), TableArg(),
                                     KytSqlArg::Clause(BuildColumnList().str())}) == 0)
      EndDialog(IDOK);
  } else if (AlterTable()) {
    EndDialog(IDOK);
  }
}
