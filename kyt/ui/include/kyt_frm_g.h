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
  // Copies the object's connection record, owner and name; creates the child of `pParent`
  // with the shared data-window menu, the picture of the object's kind as its icon and the
  // name as its title; fills it (OnCreate) and shows it. False when no window exists
  // afterwards: the caller then deletes the object. `style` and `rect` are the callers'
  // (kKytDataWindowStyle, the default place): an MDI child always fills its tab.
  bool Create(const CKytObjC& object, uint32_t style, const CRect& rect, CMDIFrameWnd* pParent);
  // The grid, with row labels, over the client area, then FillGrid; -1 fails the window.
  int OnCreate() override;
  // The rows into the grid (see above). 0, or -1 when a statement failed (the runner has
  // shown it) or there are too many rows. Runs without a grid window too: the statements
  // run and the messages to the grid are skipped.
  int FillGrid();

  CKytDataTbl m_grid;
  CKytOSess* m_pConnection = nullptr;  // borrowed, used only while the window is made
  CString m_strOwner;
  CString m_strName;
};

#endif
