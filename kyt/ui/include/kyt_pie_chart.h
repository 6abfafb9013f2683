// CKytPieChart: the tablespace page's three-dimensional pie of free and used space. The
// geometry (KytPieLayout) is computed apart from the drawing so it can be checked as numbers.
//
// The chart fills its client rectangle less 2 pixels on each side; the top ellipse leaves the
// lowest fifth (depth d) for the front band, which is the ring between the top ellipse's lower
// arc and the same arc d pixels lower, lifted 1 pixel. The band's part left of the split x
// shows the free colour darkened, the rest the used colour darkened; on top the free wedge
// runs counterclockwise from 3 o'clock to the angle f x 360 degrees, f the free share.
#ifndef KYT_PIE_CHART_H
#define KYT_PIE_CHART_H

#include <cstdint>

#include "classlib/cstring.h"
#include "classlib/geometry.h"

class CWnd;
class wxDC;

// Colours as 0x00BBGGRR.
using COLORREF = uint32_t;
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
// Each of red, green and blue times 3, divided by 4.
COLORREF KytDarken(COLORREF colour);

inline constexpr COLORREF kKytFreeColour = RGB(255, 0, 255);
inline constexpr COLORREF kKytUsedColour = RGB(0, 0, 255);

struct KytPieGeometry {
  CRect area;        // the client rectangle less 2 pixels on each side
  int depth = 0;     // area height / 5
  CRect top;         // the top ellipse's rectangle
  int cx = 0, cy = 0, rx = 0, ry = 0;
  double freeShare = 0;   // free / (free + used); 0 when both are 0
  double splitAngle = 0;  // degrees: f x 360 when f > 0.5, else 180
  int splitX = 0;         // cx + rx cos(split angle), cut toward zero
  // The top: one full ellipse in one colour, or the free wedge then the used one.
  enum class Top { kUsedFull, kFreeFull, kWedges } topFill = Top::kUsedFull;
  CPoint wedgeEnd;  // where the free wedge ends (at f x 2 pi)

  // The band's rows at column x, [first, last), lifted 1 pixel; empty outside the ellipse.
  int BandTop(int x) const;
  int BandBottom(int x) const;
};

KytPieGeometry KytPieLayout(CRect client, double free, double used);

class CKytPieChart {
 public:
  enum Which { kFree, kUsed };

  // Stores the decimal number that `text` starts with (0 when none).
  void SetValue(const CString& text, Which which);
  double GetValue(Which which) const { return which == kFree ? m_free : m_used; }

  // Draws the chart on `dc` in a client area of `size`.
  void Draw(wxDC& dc, CSize size) const;
  // Takes over the painting of `pWnd`'s window (the page's placeholder); null changes nothing.
  void Subclass(CWnd* pWnd);

  COLORREF m_freeColour = kKytFreeColour;
  COLORREF m_usedColour = kKytUsedColour;

 private:
  double m_free = 0;
  double m_used = 0;
};

// Takes over the painting of a legend square's window: filled with `colour` inside a sunken
// two-pixel border in the system colours. Null changes nothing.
void KytSubclassLegend(CWnd* pWnd, COLORREF colour);

#endif
