// CKytFrmG, the data-browsing window: an MDI child that shows the rows of one table, view or
// snapshot in a grid over its whole client area. It reads them once, as it is created, and
// offers no editing; each Open makes a new window.
//
// The fill: the row count first, and no window when it exceeds kKytMaxBrowseRows (string
// kIdsQueryRowLimit is shown); then one grid column per column of the object, sized by its
// type and name; then the rows, at most 12 values each as the database context delivers them.
#ifndef KYT_FRM_G_H
#define KYT_FRM_G_H

#include <cstdint>

#include "classlib/cstring.h"
#include "classlib/frame.h"
#include "kyt_data_tbl.h"
#include "kyt_result_set.h"

class CKytObjC;
class CKytOSess;

inline constexpr int kKytMaxBrowseRows = 1000;
inline constexpr unsigned kIdsQueryRowLimit = 61576;  // "This Beta release only support ..."
// The style callers create the window with (child, visible, overlapped window).
inline constexpr uint32_t kKytDataWindowStyle = 0x50CF0000;
// The text of a value that the window cannot show in its cell.
inline constexpr const char* kKytNotShown = "N/A";

// A grid column as the fill sets it up from one row of the column query.
struct KytBrowseColumn {
  uint16_t type = 0;  // the cell type; 0 when the data type is null (heading only)
  int size = 0;       // the cell size, NUL included
  int width = 0;      // in quarter characters
};
// The set-up of a column named `name` of data type `type` (null: empty), data length
// `length`, precision and scale (null: 0), whose type is known (bTyped).
KytBrowseColumn KytBrowseColumnFor(const CString& name, bool bTyped, const CString& type,
                                   int length, int precision, int scale);

class CKytFrmG : public CMDIChildWnd {
  CL_DECLARE_DYNCREATE(CKytFrmG)
 public:
  // Copies the object's connection record, owner and name and reads its rows (ReadRows);
  // then creates the child of `pParent` with the shared data-window menu, the picture of the
  // object's kind as its icon and the name as its title, fills it (OnCreate) and shows it.
  // False when no window exists: the read failed or was refused, or the window could not be
  // made; the caller then deletes the object. `style` and `rect` are the callers'
  // (kKytDataWindowStyle, the default place): an MDI child always fills its tab.
  bool Create(const CKytObjC& object, uint32_t style, const CRect& rect, CMDIFrameWnd* pParent);
  // The grid, with row labels and no editing, over the client area, then FillGrid.
  int OnCreate() override;
  // The row count, the columns and the rows, through the connection record. 0, or -1 when
  // a statement failed (the runner has shown it) or there are too many rows (the message
  // has been shown); after a count over the limit nothing more runs.
  int ReadRows();
  // What ReadRows read into the grid, then let go of. Without a grid window the messages
  // are skipped.
  void FillGrid();

  CKytDataTbl m_grid;
  CKytOSess* m_pConnection = nullptr;  // borrowed, used only while the window is made
  CString m_strOwner;
  CString m_strName;

 private:
  CKytResultSet m_columns;  // read by ReadRows for FillGrid
  CKytResultSet m_rows;
};

#endif
