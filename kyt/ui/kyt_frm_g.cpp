// The data-browsing window; see kyt_frm_g.h.
#include "kyt_frm_g.h"

#include <wx/frame.h>
#include <wx/icon.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "classlib/app.h"
#include "classlib/menu.h"
#include "classlib/ui_seam.h"
#include "kyt_app.h"
#include "kyt_obj_strings.h"
#include "kyt_objc.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"

CL_IMPLEMENT_DYNCREATE(CKytFrmG, CMDIChildWnd)

namespace {

using namespace dtbl;

// A resource id under which nothing is registered.
constexpr unsigned kNoResource = 0;

// A LONG value can be longer than any cell; such columns are shown this many characters wide.
constexpr int kLongWidthChars = 64;

// Where the window finds the object: owner.name, each in its name form.
std::string QualifiedName(const CString& owner, const CString& name) {
  return KytSqlQuoteName(owner.str(), KytNameSource::kDictionary) + "." +
         KytSqlQuoteName(name.str(), KytNameSource::kDictionary);
}

// The picture of the object's kind in the application's large list (icons 138, 139, 147,
// else the program's 128).
int PictureOf(const CKytObjC& object) {
  if (object.IsKindOf(CL_RUNTIME_CLASS(CKytOCTable))) return KIND_TABLE;
  if (object.IsKindOf(CL_RUNTIME_CLASS(CKytOCView))) return KIND_VIEW;
  if (object.IsKindOf(CL_RUNTIME_CLASS(CKytOCSnapshot))) return KIND_SNAPSHOT;
  return KIND_ROOT;
}

// A float in at most `room` characters, with as many digits as fit.
std::string FloatText(float value, int room) {
  char text[32];
  for (int digits = 7; digits > 0; --digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, double(value));
    if (int(std::strlen(text)) <= room) break;
  }
  return text;
}

// The text of `text` cut to `room` bytes without splitting a UTF-8 character.
size_t CutLength(const std::string& text, size_t room) {
  if (text.size() <= room) return text.size();
  size_t n = room;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

KytBrowseColumn KytBrowseColumnFor(const CString& name, bool bTyped, const CString& type,
                                   int length, int precision, int scale) {
  KytBrowseColumn column;
  if (!bTyped) return column;
  int widthCap = 0;
  if (type.CompareNoCase("NUMBER") == 0) {
    // Numbers with a scale, or without a precision, arrive as floats: they are shown as text.
    column.type = precision != 0 && scale == 0 ? DTT_INT4 : DTT_ZSTRING;
    column.size = 10;
  } else {
    column.type = DTT_ZSTRING;
    column.size = length + 1;
    // The dictionary's lengths of these are not the lengths of their texts.
    if (type.CompareNoCase("DATE") == 0) column.size = std::max(column.size, 10);
    if (type.CompareNoCase("ROWID") == 0) column.size = std::max(column.size, 19);
    if (type.CompareNoCase("RAW") == 0) column.size = 2 * length + 1;  // two hex digits a byte
    if (type.CompareNoCase("LONG") == 0 || type.CompareNoCase("LONG RAW") == 0) {
      column.size = kMaxCellSize;
      widthCap = kLongWidthChars;
    }
  }
  column.size = std::clamp(std::max(column.size, name.GetLength() + 1), 1, kMaxCellSize);
  int chars =
      widthCap ? std::min(column.size, std::max(widthCap, name.GetLength() + 1)) : column.size;
  column.width = chars * 4;
  return column;
}

bool CKytFrmG::Create(const CKytObjC& object, uint32_t, const CRect&, CMDIFrameWnd* pParent) {
  m_pConnection = object.GetConnection();
  m_strOwner = object.m_strOwner;
  m_strName = object.m_strName;
  // The rows are read before the window is made, so a refused or failed read leaves none.
  int read = ReadRows();
  m_pConnection = nullptr;  // not used once the rows are read
  if (read != 0) return false;
  // The menu joins once the window is filled: a child that fails its fill and goes at once
  // must leave no menu bar behind in the MDI frame.
  if (!LoadFrame(kNoResource, pParent)) return false;
  if (std::optional<CMenu> menu = classlib::LoadMenu(kIdrVistrelType)) SetMenu(*menu);
  SetAccelerators(classlib::LoadAccelerators(kIdrVistrelType));
  SetWindowText(m_strName);
  if (auto* frame = dynamic_cast<wxFrame*>(GetWindow())) {
    CKytApp* app = KytGetApp();
    wxBitmap picture = app ? app->m_largeImages.GetBitmap(PictureOf(object)) : wxBitmap();
    if (picture.IsOk()) {
      wxIcon icon;
      icon.CopyFromBitmap(picture);
      frame->SetIcon(icon);
    }
  }
  InitialUpdateFrame(nullptr, true);
  return GetWindow() != nullptr;
}

int CKytFrmG::OnCreate() {
  CSize client = GetClientSize();
  m_grid.Create(true, {0, 0, client.cx, client.cy}, this, kKytGridId);
  // The rows are read once and never written back: the cells take no typing.
  if (m_grid.GetWindow()) {
    intptr_t style = m_grid.SendGridMessage(DTBLM_GETSTYLE);
    m_grid.SendGridMessage(DTBLM_SETSTYLE, 0, style & ~intptr_t(DTS_EDIT));
  }
  wxWindow* window = GetWindow();
  window->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    CSize size = GetClientSize();
    if (m_grid.GetWindow()) m_grid.MoveWindow({0, 0, size.cx, size.cy});
  });
  window->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    if (m_grid.GetWindow()) m_grid.SetFocus();
  });
  FillGrid();
  return 0;
}

int CKytFrmG::ReadRows() {
  if (m_pConnection == nullptr) return -1;
  const std::string object = QualifiedName(m_strOwner, m_strName);

  CKytResultSet count;
  if (m_pConnection->RunStatement(count, SQLID_TEXT,
                                  {KytSqlArg::Clause("SELECT COUNT(*) FROM " + object)}) != 0)
    return -1;
  const int rowCount = count.GetSize() > 0 && count.GetRow(0)->GetSize() > 0
                           ? count.GetRow(0)->GetValue(0)->m_nValue
                           : 0;
  if (rowCount > kKytMaxBrowseRows) {
    classlib::AppMessageBox(KytLoadString(kIdsQueryRowLimit), MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  if (m_pConnection->RunStatement(m_columns, SQLID_TABLE_COLUMNS,
                                  {KytSqlArg::Clause(""), KytSqlArg::Value(m_strOwner.str()),
                                   KytSqlArg::Value(m_strName.str())}) != 0)
    return -1;
  if (m_pConnection->RunStatement(m_rows, SQLID_TEXT,
                                  {KytSqlArg::Clause("select * from " + object)}) != 0)
    return -1;
  return 0;
}

void CKytFrmG::FillGrid() {
  CKytResultSet& columns = m_columns;
  m_grid.SendGridMessage(DTBLM_SETCOLCOUNT, uint16_t(columns.GetSize()));
  m_grid.SendGridMessage(DTBLM_SETCOLSTYLE, DTCOL_LABELS, intptr_t(DTCS_CENTER));
  m_grid.SendGridMessage(DTBLM_SETNULLTEXT, 0, kKytNotShown);
  std::vector<KytBrowseColumn> layout;
  for (int i = 0; i < columns.GetSize(); ++i) {
    const CKytResultRow& row = *columns.GetRow(i);
    const CString& name = row.GetValue(0)->m_strText;
    const CKytColumnValue& type = *row.GetValue(1);
    const uint16_t col = uint16_t(i);
    m_grid.SendGridMessage(DTBLM_SETCOLHEADING, col, name.str().c_str());
    KytBrowseColumn column =
        KytBrowseColumnFor(name, type.m_nIndicator != -1, type.m_strText, row.GetValue(2)->m_nValue,
                           row.GetValue(3)->m_nValue, row.GetValue(4)->m_nValue);
    layout.push_back(column);
    if (column.type == 0) continue;
    m_grid.SendGridMessage(DTBLM_SETCOLTYPE, col, column.type);
    m_grid.SendGridMessage(DTBLM_SETCOLSIZE, col, column.size);
    m_grid.SendGridMessage(DTBLM_SETCOLWIDTH, col, column.width);
  }

  const CKytResultSet& rows = m_rows;
  const int values = rows.GetSize() > 0 ? rows.GetRow(0)->GetSize() : 0;
  std::string buffer;
  for (int r = 0; r < rows.GetSize(); ++r) {
    const CKytResultRow& row = *rows.GetRow(r);
    m_grid.SendGridMessage(DTBLM_SETCURSOR, 0, DTROW_APPEND);
    m_grid.SendGridMessage(DTBLM_INSERTROW);
    for (int j = 0; j < std::min({values, row.GetSize(), int(layout.size())}); ++j) {
      const CKytColumnValue& value = *row.GetValue(j);
      const KytBrowseColumn& column = layout[size_t(j)];
      // A column of unknown type keeps the grid's own text cells.
      const uint16_t cellType = column.type ? column.type : DTT_ZSTRING;
      const int size = column.type ? column.size : kDefaultTextSize;
      m_grid.SendGridMessage(DTBLM_SETCURSOR, uint16_t(j), r);
      if (cellType == DTT_INT4) {
        if (value.m_nType == 3 || value.m_nIndicator == -1) {
          int32_t n = value.m_nIndicator == -1 ? 0 : value.m_nValue;
          m_grid.SendGridMessage(DTBLM_SETDATA, 0, &n);
        } else {
          m_grid.SendGridMessage(DTBLM_SETCELLATTR, 0, intptr_t(DTCA_NULL));
        }
        continue;
      }
      std::string text = value.m_nType == 4   ? FloatText(value.m_fValue, size - 1)
                         : value.m_nType == 3 ? std::to_string(value.m_nValue)
                                              : value.m_strText.str();
      if (value.m_nIndicator == -1) text.clear();
      // The buffer holds at least the cell's size: the text, cut to fit, and zeros.
      buffer.assign(size_t(size), '\0');
      std::memcpy(buffer.data(), text.data(), CutLength(text, size_t(size - 1)));
      m_grid.SendGridMessage(DTBLM_SETDATA, 0, buffer.data());
    }
  }
  if (rows.GetSize() > 0) {
    m_grid.SendGridMessage(DTBLM_SETTOPROW, 0, 0);
    m_grid.SendGridMessage(DTBLM_SETCURCELL, 0, 0);
  }
  m_grid.SendGridMessage(WM_SETREDRAW, 1);
  m_grid.Invalidate();
  m_grid.UpdateWindow();
  m_columns.RemoveAll();
  m_rows.RemoveAll();
}
