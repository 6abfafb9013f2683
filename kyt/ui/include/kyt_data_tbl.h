// The windows through which the program makes its grids: CDataTbl, a child window of the
// grid control's class "DataTbl" (dtbl/dtbl_grid.h), and CKytDataTbl, the same with the
// program's look (grid-line colour, black headings and row labels, the program's font) and
// optional row labels. Every grid of the program has control id kKytGridId.
//
// Grids are driven by the messages of dtbl/dtbl.h through SendGridMessage; their owner hears
// the notifications through the handler it sets. Without a window every message is skipped.
#ifndef KYT_DATA_TBL_H
#define KYT_DATA_TBL_H

#include <cstdint>
#include <functional>

#include "classlib/geometry.h"
#include "classlib/window.h"
#include "dtbl/dtbl.h"
#include "kyt_ids.h"

// The window styles of the program's grids, with and without the row-label column.
inline constexpr uint32_t kKytGridStyle = 0x50B000FC;
inline constexpr uint32_t kKytGridStyleRowLabels = 0x50B040FC;

class CDataTbl : public CWnd {
  CL_DECLARE_DYNCREATE(CDataTbl)
 public:
  CDataTbl();
  ~CDataTbl() override;

  // Creates the grid window with no text, `style`, `rect` in the parent's client coordinates
  // and control id nID, then runs OnCreate; false (and no window) when the grid class is not
  // registered, the parent has no window, or OnCreate fails.
  bool Create(uint32_t style, const CRect& rect, CWnd* pParentWnd, unsigned nID);
  // What a grid of this class does once its window exists: 0, or -1 to fail the creation.
  virtual int OnCreate() { return 0; }

  // The message's result, or -2 when there is no window. The column travels as 16 bits.
  intptr_t SendGridMessage(unsigned msg, uint16_t wParam = 0, intptr_t lParam = 0);
  template <class T>
  intptr_t SendGridMessage(unsigned msg, uint16_t wParam, const T* lParam) {
    return SendGridMessage(msg, wParam, reinterpret_cast<intptr_t>(lParam));
  }
  // The owner's handler of the grid's notifications (the DTBLN_ codes); an empty one drops them.
  void SetNotifyHandler(std::function<void(unsigned code)> handler);

 private:
  std::function<void(unsigned code)> m_onNotify;
};

class CKytDataTbl : public CDataTbl {
  CL_DECLARE_DYNCREATE(CKytDataTbl)
 public:
  // Remembers bRowLabels and creates the grid with the program's style, the row-label
  // column only with bRowLabels.
  bool Create(bool bRowLabels, const CRect& rect, CWnd* pParentWnd, unsigned nID = kKytGridId);
  // The program's look: extended style bits 0x12F added, grid lines in the button-shadow
  // colour, black heading texts, the program's font; with row labels, black centred labels
  // three characters wide.
  int OnCreate() override;

  int32_t m_bRowLabels = 0;
};

#endif
