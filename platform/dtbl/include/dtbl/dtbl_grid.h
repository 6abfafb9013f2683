// The grid control as a window: a wxGrid over a dtbl::Table that answers the messages of
// dtbl/dtbl.h and tells its owner what the user does through notifications.
//
// The window class "DataTbl" exists while the kit is loaded (LoadKit to FreeKit); Create
// fails without it. Rows are virtual: the wxGrid reads cells from the table when it draws,
// attributes come per column, so a grid of many rows costs no window objects per cell.
// Rows and cells that messages change reach the wxGrid together once the current event is
// handled, or at once for a message that needs them (moves, edits, WM_SETREDRAW with TRUE).
//
// Notifications, in the order the owner relies on:
// - DTBLN_BUTTONDOWN when the mouse goes down on a cell, before the grid acts; a reply of 1
//   (DTBLM_SETREPLY) makes the grid skip the click (no move, no edit, no drop list).
// - DTBLN_CELLCHANGED after another cell became current by the user's doing, and after an
//   edit open in the cell left was stored, so the handler reads the stored value.
// - DTBLN_EDITBEGIN before the user's edit of the current cell begins, check boxes
//   included (a click or the space bar on an editable check box begins and ends an edit that
//   toggles it).
// - DTBLN_DBLCLK after a double click on a cell; DTBLN_DESTROY as the window goes.
// Moves and edits made by messages send none. Before each notification the grid records the
// cell it is about (GETNOTIFYROW, GETNOTIFYCOL) and clears the reply.
//
// REQUIRES for every call: the wx application runs.
#ifndef DTBL_DTBL_GRID_H
#define DTBL_DTBL_GRID_H

#include <wx/grid.h>

#include <functional>

#include "dtbl/dtbl.h"
#include "dtbl/dtbl_table.h"

namespace dtbl {

// Registers and unregisters the "DataTbl" window class; IsKitLoaded tells which holds.
void LoadKit();
void FreeKit();
bool IsKitLoaded();

// Receives a grid's notifications: its control id and the notification code.
using NotifySink = std::function<void(int nID, unsigned code)>;

class Grid : public wxGrid {
 public:
  // A child of `parent` with window style `style`, at `rect` in the parent's client
  // coordinates, with control id `nID`; null when the class is not registered.
  static Grid* Create(wxWindow* parent, uint32_t style, const wxRect& rect, int nID);
  ~Grid() override;

  // Answers one message (dtbl/dtbl.h): its result, kRefused for one it does not know.
  intptr_t SendMessage(unsigned msg, uint16_t wParam, intptr_t lParam);
  void SetNotifySink(NotifySink sink) { m_sink = std::move(sink); }

  const Table& GetDataTable() const { return m_table; }
  int GetControlId() const { return m_nID; }

  // Grid lines by the style's DTS_HGRID and DTS_VGRID.
  wxPen GetRowGridLinePen(int row) override;
  wxPen GetColGridLinePen(int col) override;

 private:
  class Model;
  class Attrs;

  Grid(wxWindow* parent, uint32_t style, const wxRect& rect, int nID);

  // Sends notification `code` about (row, col); the reply.
  intptr_t Notify(unsigned code, int row, int col);
  // Brings the wxGrid up to the table after `changed` (kChange bits), at once or queued.
  void Apply(unsigned changed);
  // What is queued, now (when painting is allowed).
  void Flush();
  void ApplyLook();
  void ApplyColumns();
  void SyncRowCount();
  // A user's move: stores an open edit, moves, notifies.
  void MoveByUser(int row, int col);
  // Ends an open edit: storing what was typed, or dropping it.
  void EndEdit(bool bStore);
  bool ToggleCheckBox(int row, int col);
  int QuarterCharsToPixels(int quarters) const;

  void OnCellLeftClick(wxGridEvent& event);
  void OnCellDoubleClick(wxGridEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnEditorShown(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnDestroyWindow(wxWindowDestroyEvent& event);

  Table m_table;
  Model* m_pModel = nullptr;  // owned by the wxGrid
  Attrs* m_pAttrs = nullptr;  // owned by the model
  NotifySink m_sink;
  int m_nID;
  bool m_bRedraw = true;          // WM_SETREDRAW: painting allowed
  unsigned m_pendingChanges = 0;  // kChange bits not yet shown
  bool m_bFlushQueued = false;
  bool m_bInternalMove = false;
};

}  // namespace dtbl

#endif
