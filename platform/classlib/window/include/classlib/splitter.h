// The static splitter: one row of one or two panes side by side, each holding a view, with
// the width of the first column set by the program.
#ifndef CLASSLIB_SPLITTER_H
#define CLASSLIB_SPLITTER_H

#include "classlib/geometry.h"
#include "classlib/window.h"

class CView;
struct CCreateContext;

class CSplitterWnd : public CWnd {
  CL_DECLARE_DYNAMIC(CSplitterWnd)

 public:
  // Creates the splitter as a child of pParent (for a frame: its client area). REQUIRES:
  // nRows == 1 and nCols is 1 or 2 (false otherwise).
  bool CreateStatic(CWnd* pParent, int nRows, int nCols, unsigned nID = 59648);
  // Creates the view of a pane from its class; the view joins the context's document and
  // deletes itself with its window. False when the class is no view or creation failed.
  bool CreateView(int row, int col, const CRuntimeClass* pViewClass, CSize sizeInit,
                  CCreateContext* pContext);
  // The view in a pane, or null.
  CView* GetPane(int row, int col) const;
  int GetColumnCount() const { return m_nCols; }

  // The width the first column should have, and its least width.
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  // Puts the panes in place: the first column at its ideal width.
  void RecalcLayout();
  // The first column's width as shown.
  int GetColumnWidth() const;

 private:
  int m_nCols = 0;
  CView* m_panes[2] = {nullptr, nullptr};
  int m_cxIdeal = -1;
};

#endif
