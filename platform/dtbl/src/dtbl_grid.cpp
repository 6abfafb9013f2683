// The grid control's window over wxGrid; see dtbl/dtbl_grid.h.
#include "dtbl/dtbl_grid.h"

#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/generic/gridctrl.h>
#include <wx/generic/grideditors.h>

#include <algorithm>
#include <vector>

namespace dtbl {

namespace {

// One flag for the whole process, not a count: a single FreeKit undoes any number of LoadKit
// calls. Create tests it and no grid method looks at it later, so grids already made keep working
// after FreeKit.
bool g_bKitLoaded = false;

// Red sits in the low byte: 0x00FF8040 becomes red 0x40, green 0x80, blue 0xFF. kDefaultColor is a
// marker and not a colour, so callers test for it before they convert.
wxColour ToColour(uint32_t rgb) {
  return wxColour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

wxString ToWx(const std::string& bytes) {
  // FromUTF8 gives an empty string for malformed input, so an empty result from non-empty bytes is
  // the sign of a failed conversion.
  wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
  // Bytes that are not UTF-8 are shown one character each rather than not at all.
  return text.empty() && !bytes.empty() ? wxString(bytes.data(), wxConvISO8859_1, bytes.size())
                                        : text;
}

std::string FromWx(const wxString& text) {
  // The buffer must live until the std::string has copied it. Its length comes from the buffer and
  // not from a search for a NUL.
  wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

int Alignment(uint32_t style) {
  // DTCS_CENTER wins when both alignment bits are set. Cells and row labels share this rule;
  // headings have their own in Attrs::Rebuild.
  if (style & DTCS_CENTER) return wxALIGN_CENTRE;
  if (style & DTCS_RIGHT) return wxALIGN_RIGHT;
  return wxALIGN_LEFT;
}

// The colour of one field: the row's when set, else the column's, else none.
uint32_t Pick(uint32_t row, uint32_t column) { return row != kDefaultColor ? row : column; }

// A font for the record. Faces that are not installed give their family; like the bitmap
// faces such records name, sizes below 8 points snap to 8 and weights to regular or bold.
wxFont FontOf(const LogFont& lf) {
  // A height of zero asks for no particular size. The invalid font returned makes ApplyLook keep
  // the fonts the grid has.
  if (lf.lfHeight == 0) return wxNullFont;
  // A negative height is the character height itself, a positive one includes the line's spacing
  // and is cut to three quarters. So -16 gives 16 pixels and 12 points, 16 gives 12 pixels and 9
  // points, and -9 gives 6 points, raised to 8.
  int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight * 3 / 4;
  int points = std::max(8, pixels * 72 / 96);
  wxFontFamily family = wxFONTFAMILY_DEFAULT;
  // The family is in the high four bits; the mask drops the low four, which would otherwise keep
  // the cases from matching.
  switch (lf.lfPitchAndFamily & 0xF0) {
    case 0x10:
      family = wxFONTFAMILY_ROMAN;
      break;
    case 0x20:
      family = wxFONTFAMILY_SWISS;
      break;
    case 0x30:
      family = wxFONTFAMILY_TELETYPE;
      break;
    case 0x40:
      family = wxFONTFAMILY_SCRIPT;
      break;
    case 0x50:
      family = wxFONTFAMILY_DECORATIVE;
      break;
    default:
      break;
  }
  wxFontInfo info(points);
  info.Family(family)
      .Bold(lf.lfWeight >= 600)
      .Italic(lf.lfItalic != 0)
      .Underlined(lf.lfUnderline != 0)
      .Strikethrough(lf.lfStrikeOut != 0);
  wxString face = wxString::FromUTF8(lf.lfFaceName);
  // Without the test wxWidgets would be handed a face it cannot find; leaving the name out lets
  // the family set above choose the font.
  if (!face.empty() && wxFontEnumerator::IsValidFacename(face)) info.FaceName(face);
  return wxFont(info);
}

wxString LettersOf(int col) {
  wxString text;
  // Letters count from 1 with no zero digit, hence the n - 1 in both places. Column 0 gives A and
  // 25 gives Z; column 26 starts with n = 27, prepends A, goes on with n = 1 and prepends another,
  // giving AA.
  for (int n = col + 1; n > 0; n = (n - 1) / 26) text.Prepend(wxUniChar('A' + (n - 1) % 26));
  return text;
}

// Draws a cell as Base does, in the selected colours of the cell's row or column when the
// cell is selected and they are set.
template <class Base>
class Renderer : public Base {
 public:
  explicit Renderer(const Table& table) : m_table(table) {}
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override {
    // The wxGrid may still draw cells that the table has already dropped, because row and column
    // counts reach it later. Such cells go straight to Base.
    if (isSelected && row < m_table.RowCount() && col < m_table.ColumnCount()) {
      const Colors& r = m_table.RowColors(row);
      const Colors& c = m_table.GetColumn(col).colors;
      uint32_t back = Pick(r.selectedBackground, c.selectedBackground);
      uint32_t text = Pick(r.selectedText, c.selectedText);
      if (back != kDefaultColor || text != kDefaultColor) {
        // The attribute is shared by the column's cells, so the colours go into a copy, which the
        // smart pointer releases.
        wxGridCellAttrPtr own(attr.Clone());
        // When just one of the two colours is set, the other comes from the grid's normal
        // selection, so the cell still looks selected.
        own->SetBackgroundColour(back != kDefaultColor ? ToColour(back)
                                                       : grid.GetSelectionBackground());
        own->SetTextColour(text != kDefaultColor ? ToColour(text) : grid.GetSelectionForeground());
        // Passing false for the selection makes Base paint with the attribute's colours; with true
        // it would use the grid's selection colours and ignore the copy.
        Base::Draw(grid, *own, dc, rect, row, col, false);
        return;
      }
    }
    Base::Draw(grid, attr, dc, rect, row, col, isSelected);
  }
  wxGridCellRenderer* Clone() const override { return new Renderer(m_table); }

 private:
  const Table& m_table;
};

// A heading or row label in its own colours and alignment, raised like a button or flat.
template <class Base>
class LabelRenderer : public Base {
 public:
  Colors colors;
  int align = wxALIGN_CENTRE;
  bool raised = true;

  void DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const override {
    // The fill comes before the border, which would otherwise be painted over.
    if (colors.background != kDefaultColor) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(ToColour(colors.background)));
      dc.DrawRectangle(rect);
    }
    if (raised) {
      Base::DrawBorder(grid, dc, rect);
    } else {
      dc.SetPen(wxPen(grid.GetGridLineColour()));
      // DrawLine leaves out its end point, so one is added to reach the last pixel of the
      // rectangle.
      dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
      dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom() + 1);
    }
  }
  // The unnamed parameter is the horizontal alignment wxGrid passes for all labels; the member
  // align is used in its place so that columns can differ.
  void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int,
                 int vertAlign, int textOrientation) const override {
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(colors.text != kDefaultColor ? ToColour(colors.text)
                                                      : grid.GetLabelTextColour());
    dc.SetFont(grid.GetLabelFont());
    wxRect inner = rect;
    inner.Deflate(2, 0);
    grid.DrawTextRectangle(dc, value, inner, align, vertAlign, textOrientation);
  }
};

}  // namespace

void LoadKit() { g_bKitLoaded = true; }
void FreeKit() { g_bKitLoaded = false; }
bool IsKitLoaded() { return g_bKitLoaded; }

// The wxGrid's view of the table: the row and column counts the wxGrid has been told, and
// the cells' texts.
class Grid::Model : public wxGridTableBase {
 public:
  explicit Model(Table& table) : m_table(table) {}

  // These are the counts last told to the wxGrid, not the table's. Between a message and the next
  // Sync the two can differ, which is why the methods below test indexes against the table itself.
  int GetNumberRows() override { return m_nRows; }
  int GetNumberCols() override { return m_nCols; }
  wxString GetValue(int row, int col) override {
    if (row >= m_table.RowCount() || col >= m_table.ColumnCount()) return wxString();
    return ToWx(m_table.CellText(row, col));
  }
  // Edits arrive here when wxGrid saves an editor's value. A text that StoreUserText refuses, such
  // as letters for an integer column, leaves the old value in the cell.
  void SetValue(int row, int col, const wxString& value) override {
    if (row < m_table.RowCount() && col < m_table.ColumnCount())
      m_table.StoreUserText(row, col, FromWx(value));
  }
  wxString GetRowLabelValue(int row) override { return wxString::Format("%d", row + 1); }
  wxString GetColLabelValue(int col) override {
    if (col >= m_table.ColumnCount()) return wxString();
    // DTS_OWNERDEF is the mask of the heading field as well as one of its values, so the masked
    // value is compared as a whole. Testing single bits would confuse the kinds of heading.
    switch (m_table.Style() & DTS_OWNERDEF) {
      case DTS_OWNERDEF: {
        wxString heading = ToWx(m_table.GetColumn(col).heading);
        heading.Replace("\r\n", "\n");
        return heading;
      }
      case DTS_NUMBERS:
        return wxString::Format("%d", col + 1);
      case DTS_LETTERS:
        return LettersOf(col);
      default:
        return wxString();
    }
  }

  // Tells the wxGrid of rows and columns added or removed since it last heard.
  void Sync(wxGrid& grid) {
    // Differences are always told as a change at the end: from 5 to 8 rows is 3 appended, from 8
    // to 5 is 3 deleted from position 5. That is enough even for a row inserted in the middle,
    // since the texts are read afresh when Flush repaints.
    auto tell = [&](int& known, int now, int appended, int deleted) {
      if (now == known) return;
      int old = known;
      // The count changes before the message goes out, because wxGrid may ask the model for its
      // size while it handles the message.
      known = now;
      // Appended: how many; deleted: from where, how many.
      wxGridTableMessage msg = now > old ? wxGridTableMessage(this, appended, now - old)
                                         : wxGridTableMessage(this, deleted, now, old - now);
      grid.ProcessTableMessage(msg);
    };
    tell(m_nCols, m_table.ColumnCount(), wxGRIDTABLE_NOTIFY_COLS_APPENDED,
         wxGRIDTABLE_NOTIFY_COLS_DELETED);
    tell(m_nRows, m_table.RowCount(), wxGRIDTABLE_NOTIFY_ROWS_APPENDED,
         wxGRIDTABLE_NOTIFY_ROWS_DELETED);
  }

 private:
  Table& m_table;
  int m_nRows = 0;
  int m_nCols = 0;
};

// Attributes per column, made once per change of the columns; a row with colours of its
// own gets a copy in those colours.
class Grid::Attrs : public wxGridCellAttrProvider {
 public:
  explicit Attrs(const Table& table) : m_table(table) {}
  ~Attrs() override { Clear(); }

  // Must run again after a change to a column, the style or the heading colours, since those are
  // copied into the attributes and label renderers here. Row colours are not copied; GetAttr reads
  // them on each call.
  void Rebuild() {
    Clear();
    const uint32_t style = m_table.Style();
    for (int col = 0; col < m_table.ColumnCount(); ++col) {
      const Column& column = m_table.GetColumn(col);
      // A new attribute starts with one reference, which m_columns holds until Clear. The
      // attribute takes over the renderer and editor given to it.
      auto* attr = new wxGridCellAttr;
      attr->SetAlignment(Alignment(column.style), wxALIGN_CENTRE);
      if (column.colors.background != kDefaultColor)
        attr->SetBackgroundColour(ToColour(column.colors.background));
      if (column.colors.text != kDefaultColor) attr->SetTextColour(ToColour(column.colors.text));
      // Check boxes are toggled by the grid itself, so wxGrid never edits them.
      attr->SetReadOnly(column.type == DTT_CHECKBOX || !m_table.IsEditable(col));
      if (column.type == DTT_CHECKBOX) {
        attr->SetRenderer(new Renderer<wxGridCellBoolRenderer>(m_table));
      } else if (column.type == DTT_INT4) {
        attr->SetRenderer(new Renderer<wxGridCellNumberRenderer>(m_table));
        attr->SetEditor(new wxGridCellNumberEditor);
      } else {
        attr->SetRenderer(new Renderer<wxGridCellStringRenderer>(m_table));
        if (column.listItems.empty()) {
          // One byte is kept for the NUL. The editor's limit counts characters while StoreUserText
          // cuts by bytes, so a text with multi-byte characters can pass here and still be
          // shortened when stored.
          attr->SetEditor(new wxGridCellTextEditor(size_t(column.size - 1)));
        } else {
          wxArrayString items;
          for (const std::string& item : column.listItems) items.Add(ToWx(item));
          // The false forbids values outside the list; the choice is stored as ordinary text of
          // the column.
          attr->SetEditor(new wxGridCellChoiceEditor(items, false));
        }
      }
      m_columns.push_back(attr);
      LabelRenderer<wxGridColumnHeaderRendererDefault> heading;
      heading.colors = m_table.HeadingColors();
      heading.align = (column.style & DTCS_HEADCENTER) ? wxALIGN_CENTRE : wxALIGN_LEFT;
      m_headings.push_back(heading);
    }
    m_labels.colors = m_table.LabelColumn().colors;
    m_labels.align = Alignment(m_table.LabelColumn().style);
    m_labels.raised = (style & DTS_ROWBUTTONS) != 0;
  }

  // The caller receives a reference it must release. A copy is returned with its first reference,
  // the shared attribute with one added; without IncRef the caller's release would destroy the
  // attribute m_columns still uses.
  wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) const override {
    if (col < 0 || size_t(col) >= m_columns.size()) return nullptr;
    wxGridCellAttr* attr = m_columns[size_t(col)];
    if (row >= 0 && row < m_table.RowCount()) {
      const Colors& colors = m_table.RowColors(row);
      if (colors.background != kDefaultColor || colors.text != kDefaultColor) {
        wxGridCellAttr* own = attr->Clone();
        // Only the fields the row sets are replaced: a row with just a text colour keeps the
        // column's background, alignment, renderer and editor.
        if (colors.background != kDefaultColor)
          own->SetBackgroundColour(ToColour(colors.background));
        if (colors.text != kDefaultColor) own->SetTextColour(ToColour(colors.text));
        return own;
      }
    }
    attr->IncRef();
    return attr;
  }
  const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int col) override {
    // The reference stays valid until the next Rebuild. A column not built yet gets wxGrid's
    // standard heading.
    if (col >= 0 && size_t(col) < m_headings.size()) return m_headings[size_t(col)];
    return wxGridCellAttrProvider::GetColumnHeaderRenderer(col);
  }
  const wxGridRowHeaderRenderer& GetRowHeaderRenderer(int) override { return m_labels; }

 private:
  void Clear() {
    for (wxGridCellAttr* attr : m_columns) attr->DecRef();
    m_columns.clear();
    m_headings.clear();
  }

  const Table& m_table;
  std::vector<wxGridCellAttr*> m_columns;
  std::vector<LabelRenderer<wxGridColumnHeaderRendererDefault>> m_headings;
  LabelRenderer<wxGridRowHeaderRendererDefault> m_labels;
};

Grid* Grid::Create(wxWindow* parent, uint32_t style, const wxRect& rect, int nID) {
  if (!g_bKitLoaded || parent == nullptr) return nullptr;
  // As a child window the grid belongs to its parent, which destroys it; the caller must not
  // delete the pointer.
  return new Grid(parent, style, rect, nID);
}

Grid::Grid(wxWindow* parent, uint32_t style, const wxRect& rect, int nID)
    : wxGrid(parent, nID, rect.GetPosition(), rect.GetSize(),
             wxWANTS_CHARS | ((style & WS_BORDER) ? wxBORDER_SIMPLE : wxBORDER_NONE)),
      m_nID(nID) {
  m_pModel = new Model(m_table);
  m_pAttrs = new Attrs(m_table);
  // The provider has to be in place before SetTable, after which wxGrid may ask for attributes. It
  // is still empty then, so wxGrid uses its defaults until ApplyColumns fills it.
  m_pModel->SetAttrProvider(m_pAttrs);
  // The true hands the model to the wxGrid, which deletes it, and the model in turn deletes the
  // provider.
  SetTable(m_pModel, true, wxGridSelectCells);
  unsigned changed = 0;
  // The style goes through the table's own message so it is held in one place. The reported
  // changes are not needed, as both Apply steps follow at once.
  m_table.Send(DTBLM_SETSTYLE, 0, intptr_t(style), &changed);
  ApplyLook();
  ApplyColumns();
  // Border, scroll bars and visibility are taken from the style just here; a later DTBLM_SETSTYLE
  // changes the grid's own bits but not these.
  ShowScrollbars((style & WS_HSCROLL) ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER,
                 (style & WS_VSCROLL) ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER);
  Show((style & WS_VISIBLE) != 0);

  // Handlers are bound last, so events raised while the grid is being set up do not reach them.
  Bind(wxEVT_GRID_CELL_LEFT_CLICK, &Grid::OnCellLeftClick, this);
  Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &Grid::OnCellDoubleClick, this);
  Bind(wxEVT_GRID_SELECT_CELL, &Grid::OnSelectCell, this);
  Bind(wxEVT_GRID_EDITOR_SHOWN, &Grid::OnEditorShown, this);
  Bind(wxEVT_KEY_DOWN, &Grid::OnKeyDown, this);
  Bind(wxEVT_DESTROY, &Grid::OnDestroyWindow, this);
}

Grid::~Grid() = default;

intptr_t Grid::Notify(unsigned code, int row, int col) {
  // This clears the old reply, so without a sink, or with a handler that sets none, the result is
  // 0. The handler may send messages that change rows, columns or styles; callers must check again
  // what they use afterwards.
  m_table.BeginNotify(row, col);
  if (m_sink) m_sink(m_nID, code);
  return m_table.Reply();
}

// A character is the average width of the capitals in the cell font: headings are mostly
// capitals, and a column as wide as its heading plus one character must show it whole.
int Grid::QuarterCharsToPixels(int quarters) const {
  static const wxString kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  wxClientDC dc(const_cast<Grid*>(this));
  dc.SetFont(GetDefaultCellFont());
  const int width = dc.GetTextExtent(kLetters).GetWidth();
  // Rounds up, so that a column is not a pixel too narrow. If the 26 capitals take 200 pixels, 10
  // quarters (2.5 characters, 19.23 pixels) give (2000 + 103) / 104 = 20.
  return (quarters * width + 4 * int(kLetters.length()) - 1) / (4 * int(kLetters.length()));
}

// Runs before ApplyColumns, which measures column widths in the cell font set here.
void Grid::ApplyLook() {
  const uint32_t style = m_table.Style();
  if (const LogFont* lf = m_table.Font()) {
    wxFont font = FontOf(*lf);
    if (font.IsOk()) {
      SetDefaultCellFont(font);
      SetLabelFont(font);
    }
  }
  wxClientDC dc(this);
  dc.SetFont(GetDefaultCellFont());
  // The true applies the height to rows that exist already, not just to new ones.
  SetDefaultRowSize(dc.GetCharHeight() + 6, true);
  if (m_table.GridColor() != kDefaultColor) SetGridLineColour(ToColour(m_table.GridColor()));
  // Either direction turns the lines on for the whole grid; the two pen methods then hide the
  // direction that is not wanted.
  EnableGridLines((style & (DTS_HGRID | DTS_VGRID)) != 0);
  EnableDragColSize((style & DTS_RESIZE) != 0);
  EnableDragRowSize(false);
  wxGridSelectionModes mode = (style & DTS_ROWSELECT) ? wxGridSelectRows : wxGridSelectCells;
  if (GetSelectionMode() != mode) SetSelectionMode(mode);
  if ((style & DTS_ROWSELECT) && m_table.CurrentRow() >= 0) SelectRow(m_table.CurrentRow());
  const Colors& labels = m_table.LabelColumn().colors;
  if (labels.background != kDefaultColor) SetLabelBackgroundColour(ToColour(labels.background));
}

void Grid::ApplyColumns() {
  const uint32_t style = m_table.Style();
  // The attributes come first so that the column changes told below already find the new ones.
  m_pAttrs->Rebuild();
  // A size of 0 hides the row labels; the heading size further down works the same way.
  SetRowLabelSize((style & DTS_ROWNUMBERS) ? QuarterCharsToPixels(m_table.LabelColumn().width) : 0);
  int lines = 0;
  if (style & DTS_OWNERDEF) {
    lines = 1;
    for (int col = 0; col < m_table.ColumnCount(); ++col) {
      if (m_table.GetColumn(col).heading.find("\r\n") != std::string::npos) lines = 2;
    }
  }
  wxClientDC dc(this);
  dc.SetFont(GetLabelFont());
  // With characters 16 pixels high, one line gives 22, a heading with a break anywhere gives 38
  // for all columns, and a style without headings gives 0.
  SetColLabelSize(lines * dc.GetCharHeight() + (lines ? 6 : 0));
  // New columns must be known to the wxGrid before their widths can be set.
  SyncRowCount();
  for (int col = 0; col < m_table.ColumnCount(); ++col)
    SetColSize(col, QuarterCharsToPixels(m_table.GetColumn(col).width));
}

// A cell wxGrid makes current itself as rows come or go is no move of the user's.
void Grid::SyncRowCount() {
  // While this flag is up, OnSelectCell lets moves through without recording or notifying them,
  // and OnEditorShown does the same for edits.
  m_bInternalMove = true;
  m_pModel->Sync(*this);
  m_bInternalMove = false;
}

void Grid::Apply(unsigned changed) {
  // Bits gather here while redrawing is off, and WM_SETREDRAW with a nonzero wParam shows them in
  // one go.
  m_pendingChanges |= changed;
  if (!m_bRedraw) return;
  // Looks and columns change the attributes at once; rows, cells and the current cell reach
  // the wxGrid together once the messages of this turn are handled (or a message needs it).
  if (m_pendingChanges & (kChangeColumns | kChangeLook)) {
    Flush();
  } else if (m_pendingChanges && !m_bFlushQueued) {
    // One queued call serves all messages of the turn. If a Flush comes earlier, the queued one
    // finds no bits and does nothing.
    m_bFlushQueued = true;
    CallAfter([this] { Flush(); });
  }
}

void Grid::Flush() {
  m_bFlushQueued = false;
  if (!m_bRedraw) return;
  // The bits are taken and cleared before the work starts, so a change reported during it is kept
  // for the next Flush.
  const unsigned c = m_pendingChanges;
  m_pendingChanges = 0;
  // Attributes are made anew below, editors with them: an open edit ends first, stored.
  if (c & (kChangeColumns | kChangeLook)) EndEdit(true);
  if (c & kChangeLook) ApplyLook();
  if (c & (kChangeColumns | kChangeLook)) ApplyColumns();
  // Rows have to be told before the cursor moves, or SetGridCursor could name a row the wxGrid
  // does not know. If ApplyColumns has already told them, Sync finds no difference.
  if (c & (kChangeRows | kChangeColumns)) SyncRowCount();
  if ((c & kChangeCurrent) && m_table.CurrentRow() >= 0) {
    m_bInternalMove = true;
    // SetGridCursor raises a select event, which OnSelectCell would veto and report as the user's
    // move if the flag were down. Unlike GoToCell it does not scroll.
    SetGridCursor(m_table.CurrentRow(), m_table.CurrentCol());
    m_bInternalMove = false;
  }
  if (c) Refresh();
}

void Grid::EndEdit(bool bStore) {
  if (!IsCellEditControlEnabled()) return;
  if (!bStore) {
    // GetCellEditor adds a reference, released below. DisableCellEditControl always saves, so
    // cancelling works by putting the old value back first, which leaves nothing changed to save.
    if (wxGridCellEditor* editor = GetCellEditor(GetGridCursorRow(), GetGridCursorCol())) {
      if (editor->IsCreated()) editor->Reset();  // back to the cell's value: nothing is stored
      editor->DecRef();
    }
  }
  DisableCellEditControl();
}

// The notification comes last, when the edit is stored and the new cell is current in both wxGrid
// and table. The handler may then change anything, so nothing may follow it here.
void Grid::MoveByUser(int row, int col) {
  EndEdit(true);
  m_bInternalMove = true;
  GoToCell(row, col);
  m_bInternalMove = false;
  m_table.SetCurrent(row, col);
  if (m_table.Style() & DTS_ROWSELECT) SelectRow(row);
  Notify(DTBLN_CELLCHANGED, row, col);
}

// False means the cell is not an editable check box and the event should take its normal course.
// True means it was dealt with, even if the handler prevented the toggle.
bool Grid::ToggleCheckBox(int row, int col) {
  if (m_table.GetColumn(col).type != DTT_CHECKBOX || !m_table.IsEditable(col)) return false;
  Notify(DTBLN_EDITBEGIN, row, col);
  // The handler of DTBLN_EDITBEGIN may have deleted rows or switched editing off, so both are
  // tested again.
  if (row < m_table.RowCount() && m_table.IsEditable(col)) {
    // A null cell yields the null text; unless that is "1" the box becomes 1. Storing also clears
    // the null bit.
    m_table.StoreUserText(row, col, m_table.CellText(row, col) == "1" ? "0" : "1");
    RefreshBlock(row, col, row, col);
  }
  return true;
}

void Grid::OnCellLeftClick(wxGridEvent& event) {
  const int row = event.GetRow(), col = event.GetCol();
  // Returning without Skip tells wxGrid that the event is handled, so it neither moves nor edits.
  if (Notify(DTBLN_BUTTONDOWN, row, col) == 1) return;  // the owner took the click
  if (col < m_table.ColumnCount() && m_table.GetColumn(col).type == DTT_CHECKBOX) {
    // The click is not passed on for check boxes, so the focus and the move that wxGrid would see
    // to are done here. The owner hears DTBLN_BUTTONDOWN, DTBLN_CELLCHANGED if the cell was not
    // current, then DTBLN_EDITBEGIN if it is editable.
    GetGridWindow()->SetFocus();
    if (row != m_table.CurrentRow() || col != m_table.CurrentCol()) MoveByUser(row, col);
    ToggleCheckBox(row, col);
    return;
  }
  event.Skip();
}

void Grid::OnCellDoubleClick(wxGridEvent& event) {
  Notify(DTBLN_DBLCLK, event.GetRow(), event.GetCol());
  event.Skip();
}

// wxGrid asks before the move, with an edit still open: the move is made here instead, after
// the edit is stored, and told afterwards.
void Grid::OnSelectCell(wxGridEvent& event) {
  if (m_bInternalMove) {
    event.Skip();
    return;
  }
  event.Veto();
  // GoToCell inside MoveByUser raises this same event again, with the flag up, and the branch
  // above lets it pass.
  MoveByUser(event.GetRow(), event.GetCol());
}

void Grid::OnEditorShown(wxGridEvent& event) {
  if (m_bInternalMove) {  // an edit begun by message
    event.Skip();
    return;
  }
  if (!m_table.IsEditable(event.GetCol())) {  // wxGrid asks before it tests read-only cells
    event.Veto();
    return;
  }
  // The reply is not looked at; a handler stops the edit by taking away the edit style, which is
  // tested next.
  Notify(DTBLN_EDITBEGIN, event.GetRow(), event.GetCol());
  // The handler may have switched editing off for this cell.
  if (!m_table.IsEditable(event.GetCol())) {
    event.Veto();
    return;
  }
  event.Skip();
}

void Grid::OnKeyDown(wxKeyEvent& event) {
  const int row = m_table.CurrentRow(), col = m_table.CurrentCol();
  // The space bar must reach an open editor as text. The test for a row comes before
  // ToggleCheckBox, which looks up the column without checking it.
  if (event.GetKeyCode() == WXK_SPACE && !IsCellEditControlEnabled() && row >= 0 &&
      ToggleCheckBox(row, col))
    return;
  event.Skip();
}

void Grid::OnDestroyWindow(wxWindowDestroyEvent& event) {
  // Destroy events travel up from child windows such as an editor's control, and those must not be
  // reported as the grid's own end.
  if (event.GetEventObject() == this)
    Notify(DTBLN_DESTROY, m_table.CurrentRow(), m_table.CurrentCol());
  event.Skip();
}

wxPen Grid::GetRowGridLinePen(int row) {
  return (m_table.Style() & DTS_HGRID) ? wxGrid::GetRowGridLinePen(row) : *wxTRANSPARENT_PEN;
}

wxPen Grid::GetColGridLinePen(int col) {
  return (m_table.Style() & DTS_VGRID) ? wxGrid::GetColGridLinePen(col) : *wxTRANSPARENT_PEN;
}

intptr_t Grid::SendMessage(unsigned msg, uint16_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_SETREDRAW:
      m_bRedraw = wParam != 0;
      // With redrawing off this shows nothing and leaves the pending bits alone; with it on, all
      // that has gathered appears now.
      Flush();
      return 0;
    case DTBLM_SETTOPROW: {
      Flush();
      if (lParam < 0 || lParam >= m_table.RowCount()) return kRefused;
      int unitX = 0, unitY = 0, x = 0, y = 0;
      GetScrollPixelsPerUnit(&unitX, &unitY);
      GetViewStart(&x, &y);
      // Scroll counts in units, not pixels. With rows of 22 pixels and units of 15, row 10 starts
      // at 220 and 220 / 15 = 14 scrolls to 210, so the row lies less than one unit below the top
      // edge.
      if (unitY > 0) Scroll(x, CellToRect(int(lParam), 0).GetTop() / unitY);
      return 0;
    }
    case DTBLM_SETCURCELL: {
      const int row = int(lParam), col = wParam;
      // Refused before anything is touched, so an edit in progress survives a bad cell number. The
      // column is unsigned and needs no lower bound.
      if (row < 0 || row >= m_table.RowCount() || col >= m_table.ColumnCount()) return kRefused;
      // Must come before Flush, which stores an open edit when looks or columns are pending and
      // would defeat a move that is meant to drop it.
      EndEdit((m_table.ExStyle() & DTXS_STOREONMOVE) != 0);
      Flush();
      m_table.SetCurrent(row, col);
      m_bInternalMove = true;
      GoToCell(row, col);
      m_bInternalMove = false;
      if (m_table.Style() & DTS_ROWSELECT) SelectRow(row);
      return 0;
    }
    case DTBLM_EDIT:
      if (wParam == DTEDIT_BEGIN) {
        Flush();
        if (m_table.CurrentRow() < 0 || !m_table.IsEditable(m_table.CurrentCol())) return kRefused;
        // Keeps OnEditorShown from sending DTBLN_EDITBEGIN, since this edit is not the user's.
        m_bInternalMove = true;
        EnableCellEditControl();
        m_bInternalMove = false;
      } else if (wParam == DTEDIT_STORE || wParam == DTEDIT_CANCEL) {
        EndEdit(wParam == DTEDIT_STORE);
      } else {
        return kRefused;
      }
      return 0;
    default: {
      unsigned changed = 0;
      // The table is changed at once even if the display waits, so a query sent right after a
      // change gets the new value.
      intptr_t result = m_table.Send(msg, wParam, lParam, &changed);
      if (changed) Apply(changed);
      return result;
    }
  }
}

}  // namespace dtbl
