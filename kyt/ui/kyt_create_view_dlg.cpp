// The Create View dialog's layout, tree, grid of chosen columns and statement.
#include "kyt_create_view_dlg.h"

#include <algorithm>
#include <vector>

#include "classlib/ui_seam.h"
#include "dtbl/dtbl.h"
#include "kyt_app.h"
#include "kyt_creation_strings.h"
#include "kyt_dialog_lists.h"
#include "kyt_help_ids.h"
#include "kyt_obj.h"
#include "kyt_obj_strings.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"

using classlib::ControlKind;
using namespace dtbl;

namespace {

// The pictures of the tree's items in the application's small image list.
constexpr int kImageTable = KIND_TABLE;
constexpr int kImageView = KIND_VIEW;
constexpr int kImageColumn = 15;
constexpr int kImageRoot = 16;
constexpr int kImageOwner = 18;

// Storage size given to each of the four grid columns, apart from the width at which they are
// shown.
constexpr int kCellSize = 200;

// owner and name of "owner.name", each in its name form.
KytSqlArg SourceName(const std::string& source) {
  // Only the first point separates: "SCOTT.EMP" has it at index 5, giving owner SCOTT and name
  // EMP, and a later point would stay in the name. Text without a point is taken as a bare name.
  const size_t point = source.find('.');
  if (point == std::string::npos) return KytSqlArg::Name(source, KytNameSource::kDictionary);
  return KytSqlArg::QualifiedName(source.substr(0, point), source.substr(point + 1),
                                  KytNameSource::kDictionary);
}

std::string JoinedBy(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  // The separator goes before a part and only once there is text, so {"A", "B"} with ", " becomes
  // "A, B" and an empty list gives an empty string.
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

}  // namespace

// The cells reach the grid through a callback that goes to m_grid at call time, because the grid
// has no window until CreateGrid runs in OnInitDialog.
CKytCreateViewDlg::CKytCreateViewDlg()
    : m_cells([this](unsigned msg, uint16_t wParam, intptr_t lParam) {
        return SendToGrid(msg, wParam, lParam);
      }) {
  SetHelpTable(kKytHelpFile, KytHelpIdTable(kTemplate));
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Create View";
  layout.clientSize = {560, 470};
  constexpr unsigned kList = classlib::kDropDown | classlib::kSorted;
  // The owner's list and the owner's text lie over each other, since KytShowOwner hides one of the
  // two. The Custom controls are empty places into which CreateTree and CreateGrid put their
  // windows.
  layout.Add(ControlKind::Label, classlib::kNoId, "&View:", {12, 16, 84, 36})
      .Add(ControlKind::Edit, kIdcViewName, "", {88, 12, 268, 36})
      .Add(ControlKind::Label, classlib::kNoId, "&Owner:", {12, 50, 84, 70})
      .Add(ControlKind::List, kIdcOwnerList, "", {88, 46, 268, 72}, kList)
      .Add(ControlKind::Label, kIdcOwnerText, "", {88, 50, 268, 70})
      .Add(ControlKind::Label, classlib::kNoId, "&Database:", {12, 86, 84, 106})
      .Add(ControlKind::List, kIdcDatabaseList, "", {88, 82, 268, 108}, kList)
      .Add(ControlKind::Label, classlib::kNoId, "&Select Tables and Columns:", {288, 12, 548, 32})
      .Add(ControlKind::Custom, kIdcViewTree, "", {288, 34, 548, 204})
      .Add(ControlKind::Button, kIdcViewAdd, "&Add", {468, 212, 548, 238})
      .Add(ControlKind::Label, classlib::kNoId, "Selec&ted Columns:", {12, 222, 300, 242})
      .Add(ControlKind::Custom, kIdcGridFrame, "", {12, 246, 548, 424})
      .Add(ControlKind::Button, kIdcViewRemove, "&Remove", {12, 436, 92, 462})
      .Add(ControlKind::Button, IDOK, "OK", {380, 436, 460, 462}, classlib::kDefaultButton)
      .Add(ControlKind::Button, IDCANCEL, "&Cancel", {468, 436, 548, 462});
  // AddColumn itself refuses a null item or one that is not a column, so the selection can be
  // passed on unchecked.
  MapCommand(kIdcViewAdd, [this] {
    if (m_pTree) AddColumn(m_pTree->GetSelectedItem());
  });
  MapCommand(kIdcViewRemove, [this] { OnRemove(); });
}

intptr_t CKytCreateViewDlg::SendToGrid(unsigned msg, uint16_t wParam, intptr_t lParam) {
  return m_grid.SendGridMessage(msg, wParam, lParam);
}

bool CKytCreateViewDlg::CreateGrid() {
  CWnd* frame = Controls().GetCustomWindow(kIdcGridFrame);
  if (frame == nullptr) return false;
  CSize area = frame->GetClientSize();
  if (!m_grid.Create(true, CRect{0, 0, area.cx, area.cy}, frame)) return false;
  // A New Name cell still open when the grid goes away is cancelled rather than stored.
  m_grid.SetNotifyHandler([this](unsigned code) {
    if (code == DTBLN_DESTROY) Grid(DTBLM_EDIT, DTEDIT_CANCEL);
  });
  return true;
}

// Returns null when the place is missing or the tree cannot be made. The dialog then works on
// without a tree, so handlers test m_pTree before they use it; Depth, InsertSorted and InsertRows
// leave that test to their callers.
std::unique_ptr<CKytTreeControl> CKytCreateViewDlg::CreateTree() {
  CWnd* place = Controls().GetCustomWindow(kIdcViewTree);
  if (place == nullptr) return nullptr;
  CKytApp* app = KytGetApp();
  auto tree = std::make_unique<CKytWxTree>();
  if (!tree->Create(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, place, kIdcViewTree,
                    app ? &app->m_smallImages : nullptr))
    return nullptr;
  CSize area = place->GetClientSize();
  tree->Ctrl().MoveWindow(CRect{0, 0, area.cx, area.cy});
  tree->Ctrl().OnDoubleClick = [this](HTREEITEM hItem) { AddColumn(hItem); };
  return tree;
}

bool CKytCreateViewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CentreOnScreen();
  CreateGrid();
  SetupGrid();
  m_pTree = CreateTree();
  // Connected only after m_pTree is set, because the handler works through that member and not
  // through a pointer of its own.
  if (m_pTree) m_pTree->OnSelChanged = [this](HTREEITEM hItem) { OnSelChangedTree(hItem); };
  // Nothing is selected yet; OnSelChangedTree enables the button when a column is.
  Controls().Enable(kIdcViewAdd, false);
  if (!KytShowOwner(*this, m_bFixedOwner, m_strOwner, *m_pConnection, kIdcOwnerList, kIdcOwnerText))
    return true;
  // With a fixed owner the owner list is hidden and no selection in it can fill the database list,
  // so that is done here. The links' names are taken from value 1 of each row, the second one.
  if (m_bFixedOwner) {
    Controls().AddString(kIdcDatabaseList, m_pConnection->m_strDatabase);
    KytFillList(*this, kIdcDatabaseList, *m_pConnection, SQLID_DBLINKS, {}, 1);
  }
  // Has to follow the filling of the owner list: the exchange can select m_strOwner only if its
  // entry is already there.
  UpdateData(false);
  return true;
}

void CKytCreateViewDlg::SetupGrid() {
  static const unsigned kHeadings[kViewColumnCount] = {kIdsViewHeadColumn, kIdsViewHeadNewName,
                                                       kIdsViewHeadSource, kIdsViewHeadLocation};
  Grid(WM_SETREDRAW, 0);
  // Typing is turned off for the grid as a whole and whole rows are selected; the New Name column
  // alone gets DTCS_EDIT back below.
  Grid(DTBLM_SETSTYLE, 0, (Grid(DTBLM_GETSTYLE) & ~intptr_t(DTS_EDIT)) | intptr_t(DTS_ROWSELECT));
  Grid(DTBLM_SETCOLCOUNT, kViewColumnCount);
  for (uint16_t col = 0; col < kViewColumnCount; ++col) {
    CString heading = KytLoadString(kHeadings[col]);
    Grid(DTBLM_SETCOLHEADING, col, reinterpret_cast<intptr_t>(heading.str().c_str()));
    Grid(DTBLM_SETCOLSTYLE, col, DTCS_HEADCENTER | (col == kViewNewName ? DTCS_EDIT : 0));
    Grid(DTBLM_SETCOLTYPE, col, DTT_ZSTRING);
    Grid(DTBLM_SETCOLSIZE, col, kCellSize);
    Grid(DTBLM_SETCOLWIDTH, col, 40);
  }
  // Empty rows are made in advance, and AddColumn writes into them from the top. The number of
  // grid rows therefore says nothing about how many columns are chosen; m_nLastRow does.
  Grid(DTBLM_SETCURSOR, 0, DTROW_APPEND);
  for (int row = 0; row < kViewRowCount; ++row) Grid(DTBLM_INSERTROW);
  Grid(WM_SETREDRAW, 1);
}

void CKytCreateViewDlg::DoDataExchange(CDataExchange* pDX) {
  pDX->Text(kIdcViewName, m_strName);
  // A fixed owner is shown as text, and reading the hidden list would replace it with an empty
  // choice.
  if (!m_bFixedOwner) KytExchangeList(pDX, kIdcOwnerList, m_strOwner);
}

// Brings the controls' contents into the members while making sure that a fixed owner comes out
// unchanged.
void CKytCreateViewDlg::ReadFields() {
  const CString owner = m_strOwner;
  UpdateData(true);
  if (m_bFixedOwner) m_strOwner = owner;
}

void CKytCreateViewDlg::OnSelChange(int nID) {
  if (nID == kIdcOwnerList) OnSelChangeOwner();
  if (nID == kIdcDatabaseList) OnSelChangeDatabase();
}

// The comparison is exact, which works because the list's entry for the own database is added from
// this same member.
bool CKytCreateViewDlg::IsOwnDatabase(const CString& database) const {
  return database == m_pConnection->m_strDatabase;
}

// Gives an empty string for the own database and "@" with the link's name otherwise. The result is
// appended to names in the view's statement and handed as a clause to the dictionary queries, so
// both address the same database.
std::string CKytCreateViewDlg::LinkSuffix(const CString& database) const {
  if (IsOwnDatabase(database)) return "";
  return "@" + KytSqlArg::LinkName(database.str(), KytNameSource::kDictionary).text();
}

void CKytCreateViewDlg::OnSelChangeOwner() {
  ReadFields();
  // Without a chosen owner the database list is left as it was.
  if (m_strOwner.IsEmpty()) return;
  // The list is rebuilt in steps: the own database, the links of PUBLIC, then those of the chosen
  // owner. If the second step fails the third is not tried, and the entries added so far remain.
  Controls().ResetContent(kIdcDatabaseList);
  Controls().AddString(kIdcDatabaseList, m_pConnection->m_strDatabase);
  if (!KytFillList(*this, kIdcDatabaseList, *m_pConnection, SQLID_OWNER_DBLINKS,
                   {KytSqlArg::Value("PUBLIC")}))
    return;
  KytFillList(*this, kIdcDatabaseList, *m_pConnection, SQLID_USER_DBLINKS,
              {KytSqlArg::Value(m_strOwner.str())});
}

void CKytCreateViewDlg::DeleteAllItems() {
  if (!m_pTree) return;
  while (HTREEITEM hItem = m_pTree->GetChildItem(nullptr)) m_pTree->DeleteItem(hItem);
  // The handles died with their items; OnSelChangedTree compares against m_hTableRoot to tell
  // tables from views.
  m_hTableRoot = m_hViewRoot = nullptr;
}

// Inserts behind the last sibling that does not sort after the text. With BONUS and EMP present,
// DEPT passes BONUS, stops at EMP and lands between them; a text smaller than the first sibling
// keeps TVI_FIRST. The order is by character code, so capitals come before small letters.
HTREEITEM CKytCreateViewDlg::InsertSorted(const CString& text, int nImage, HTREEITEM hParent) {
  HTREEITEM after = TVI_FIRST;
  for (HTREEITEM h = m_pTree->GetChildItem(hParent); h; h = m_pTree->GetNextSiblingItem(h)) {
    if (text.str() < m_pTree->GetItemText(h).str()) break;
    after = h;
  }
  return m_pTree->InsertItem(text, nImage, nullptr, hParent, after);
}

// Adds one child for each row of the query, named by its first value. A failed statement returns
// false and adds nothing, while an empty result counts as success.
bool CKytCreateViewDlg::InsertRows(HTREEITEM hParent, int nImage, KytSqlId id,
                                   std::initializer_list<KytSqlArg> args) {
  CKytResultSet rs;
  if (m_pConnection->RunStatement(rs, id, args) != 0) return false;
  for (int i = 0; i < rs.GetSize(); ++i)
    InsertSorted(rs.GetRow(i)->GetValue(0)->m_strText, nImage, hParent);
  return true;
}

void CKytCreateViewDlg::OnSelChangeDatabase() {
  ReadFields();
  // The tree is emptied before the choice is checked, so items of the previous database never stay
  // beside a new selection.
  DeleteAllItems();
  if (!m_pTree || !KytHasChoice(*this, kIdcDatabaseList)) return;
  const CString database = KytChosenText(*this, kIdcDatabaseList);
  CKytResultSet tableOwners, viewOwners;
  const bool own = IsOwnDatabase(database);
  // The own database is asked for the owners whose objects are granted to m_strOwner, a linked one
  // for its table and view owners through the link. The second query runs only if the first
  // succeeded.
  const int failed =
      own ? (m_pConnection->RunStatement(tableOwners, SQLID_GRANTED_TABLE_OWNERS,
                                         {KytSqlArg::Value(m_strOwner.str())}) ||
             m_pConnection->RunStatement(viewOwners, SQLID_GRANTED_VIEW_OWNERS,
                                         {KytSqlArg::Value(m_strOwner.str())}))
          : (m_pConnection->RunStatement(tableOwners, SQLID_TABLE_OWNERS,
                                         {KytSqlArg::Clause(LinkSuffix(database))}) ||
             m_pConnection->RunStatement(viewOwners, SQLID_VIEW_OWNERS,
                                         {KytSqlArg::Clause(LinkSuffix(database))}));
  // Both results are needed before the roots go in, so a failure leaves the tree empty rather than
  // half filled.
  if (failed) return;
  m_hTableRoot = m_pTree->InsertItem(KytLoadString(kIdsTypeTable), kImageRoot, nullptr, nullptr, TVI_LAST);
  m_hViewRoot = m_pTree->InsertItem(KytLoadString(kIdsTypeView), kImageRoot, nullptr, nullptr, TVI_LAST);
  for (auto [root, owners] : {std::pair{m_hTableRoot, &tableOwners}, std::pair{m_hViewRoot, &viewOwners}}) {
    std::vector<CString> names;
    for (int i = 0; i < owners->GetSize(); ++i) names.push_back(owners->GetRow(i)->GetValue(0)->m_strText);
    // The dialog's owner may name its own tables and views; listed once.
    if (own && std::find(names.begin(), names.end(), m_strOwner) == names.end())
      names.push_back(m_strOwner);
    for (const CString& name : names) InsertSorted(name, kImageOwner, root);
  }
}

// Counts the ancestors, which tells what an item is: 0 is a root, 1 an owner, 2 a table or view, 3
// a column. ENAME under EMP under SCOTT under the table root gives 3.
int CKytCreateViewDlg::Depth(HTREEITEM hItem) const {
  int depth = 0;
  for (HTREEITEM h = m_pTree->GetParentItem(hItem); h; h = m_pTree->GetParentItem(h)) ++depth;
  return depth;
}

// Fills the tree one level at a time: selecting an owner reads its tables or views, and selecting
// one of those reads its columns.
void CKytCreateViewDlg::OnSelChangedTree(HTREEITEM hItem) {
  if (hItem == nullptr || !m_pTree) return;
  const int depth = Depth(hItem);
  Controls().Enable(kIdcViewAdd, depth == 3);
  if (depth == 0 || depth == 3 || !KytHasChoice(*this, kIdcDatabaseList)) return;
  // Children already present are not read again. An item whose query failed or found nothing has
  // none, so selecting it once more repeats the query.
  if (m_pTree->GetChildItem(hItem) != nullptr) return;
  const KytSqlArg suffix = KytSqlArg::Clause(LinkSuffix(KytChosenText(*this, kIdcDatabaseList)));
  const CString text = m_pTree->GetItemText(hItem);
  bool filled;
  if (depth == 1) {
    // Owners stand under both roots, so the parent decides whether tables or views are listed.
    const bool tables = m_pTree->GetParentItem(hItem) == m_hTableRoot;
    filled = InsertRows(hItem, tables ? kImageTable : kImageView,
                        tables ? SQLID_OWNER_TABLES : SQLID_OWNER_VIEWS,
                        {suffix, KytSqlArg::Value(text.str())});
  } else {
    const CString owner = m_pTree->GetItemText(m_pTree->GetParentItem(hItem));
    filled = InsertRows(hItem, kImageColumn, SQLID_TABLE_COLUMNS,
                        {suffix, KytSqlArg::Value(owner.str()), KytSqlArg::Value(text.str())});
  }
  if (filled) m_pTree->Expand(hItem);
}

// Takes a column into the first free row, from the button or a double click. The New Name cell is
// not written; when it is empty, CreateView uses the column's own name.
void CKytCreateViewDlg::AddColumn(HTREEITEM hItem) {
  if (hItem == nullptr || !m_pTree || Depth(hItem) != 3) return;
  const HTREEITEM hObject = m_pTree->GetParentItem(hItem);
  const CString column = m_pTree->GetItemText(hItem);
  const CString source =
      m_pTree->GetItemText(m_pTree->GetParentItem(hObject)) + "." + m_pTree->GetItemText(hObject);
  const CString location = KytChosenText(*this, kIdcDatabaseList);
  // A column counts as chosen when name, source and location all match, ignoring case. The new
  // name is not compared, so the same column cannot be added twice under two names.
  for (int row = 0; row <= m_nLastRow; ++row) {
    if (column.CompareNoCase(m_cells.Text(row, kViewColumnName).c_str()) == 0 &&
        source.CompareNoCase(m_cells.Text(row, kViewSource).c_str()) == 0 &&
        location.CompareNoCase(m_cells.Text(row, kViewLocation).c_str()) == 0)
      return;
  }
  // m_nLastRow is an index, so m_nLastRow + 1 is both the number of chosen columns and the next
  // free row.
  if (m_nLastRow + 1 >= kViewMaxColumns) return;
  ++m_nLastRow;
  m_cells.SetText(m_nLastRow, kViewColumnName, column.str());
  m_cells.SetText(m_nLastRow, kViewSource, source.str());
  m_cells.SetText(m_nLastRow, kViewLocation, location.str());
}

void CKytCreateViewDlg::OnRemove() {
  const int row = int(Grid(DTBLM_GETCURROW));
  if (row == DTROW_NONE) return;
  // The delete message takes no row of its own and works at the cursor, which must first be put on
  // the current row.
  Grid(DTBLM_SETCURSOR, kViewColumnName, row);
  if (Grid(DTBLM_DELETEROW) == kRefused) {
    classlib::AppMessageBox("Cannot delete current row", MB_OK);
    return;
  }
  // Rows below the deleted one move up. With m_nLastRow at 3, removing row 1 makes it 2, while
  // removing the empty row 5 leaves it at 3.
  if (row <= m_nLastRow) --m_nLastRow;
  // The grid keeps its rows, so that every column the user may still add has one.
  Grid(DTBLM_SETCURSOR, 0, DTROW_APPEND);
  Grid(DTBLM_INSERTROW);
}

// Builds the statement from the chosen rows and runs it. Returns 1 on success and 0 when no column
// is chosen or the statement fails, on which OnOK keeps the dialog open.
int CKytCreateViewDlg::CreateView() {
  if (m_nLastRow < 0) return 0;
  std::vector<std::string> names, selects, froms;
  for (int row = 0; row <= m_nLastRow; ++row) {
    const std::string column = m_cells.Text(row, kViewColumnName);
    const std::string newName = m_cells.Text(row, kViewNewName);
    const std::string source = m_cells.Text(row, kViewSource);
    const CString location = m_cells.Text(row, kViewLocation).c_str();
    // A name from the dictionary and one typed by the user are quoted under different rules, hence
    // the two sources.
    names.push_back(newName.empty() ? KytSqlQuoteName(column, KytNameSource::kDictionary)
                                    : KytSqlQuoteName(newName, KytNameSource::kTyped));
    const std::string suffix = LinkSuffix(location);
    const std::string from = SourceName(source).text();
    // The link follows the column, not the table, as in SCOTT.EMP.ENAME@SALES, whereas the FROM
    // list has it after the table: SCOTT.EMP@SALES.
    selects.push_back(from + "." + KytSqlQuoteName(column, KytNameSource::kDictionary) + suffix);
    // Several columns of one table or view need it only once in the FROM list; the same name
    // behind another link is a separate entry.
    if (std::find(froms.begin(), froms.end(), from + suffix) == froms.end())
      froms.push_back(from + suffix);
  }
  // An existing view of that name is replaced without a question. No WHERE clause is built, so two
  // sources yield every combination of their rows.
  const std::string text =
      "CREATE OR REPLACE VIEW " +
      KytSqlArg::Joined(KytSqlArg::Name(m_strOwner.str(), KytNameSource::kDictionary), '.',
                        KytSqlArg::Name(m_strName.str(), KytNameSource::kTyped))
          .text() +
      " (" + JoinedBy(names, ", ") + ") AS SELECT " + JoinedBy(selects, ", ") + " FROM " +
      JoinedBy(froms, ", ");
  CKytResultSet rs;
  return m_pConnection->RunStatement(rs, SQLID_TEXT, {KytSqlArg::Clause(text)}) == 0 ? 1 : 0;
}

void CKytCreateViewDlg::OnCancel() {
  // The open cell is given up before the base class closes the dialog.
  Grid(DTBLM_EDIT, DTEDIT_CANCEL);
  CDialog::OnCancel();
}

void CKytCreateViewDlg::OnOK() {
  // What the user typed last into a New Name cell counts, though the cell is still open.
  Grid(DTBLM_EDIT, DTEDIT_STORE);
  ReadFields();
  if (m_strName.IsEmpty()) {
    classlib::AppMessageBox(KytLoadString(kIdsNameEmpty), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(kIdcViewName);
    return;
  }
  // After a failure the dialog stays with its grid as it was, so the choices can be corrected and
  // tried again.
  if (CreateView()) EndDialog(IDOK);
}
