// The pie chart's geometry and drawing; see kyt_pie_chart.h.
#include "kyt_pie_chart.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "classlib/window.h"

namespace {

// Draws a two-part pie chart with a raised front edge, and the bevelled colour boxes of its
// legend. SetValue stores the two amounts, and Draw passes them with the window size to
// KytPieLayout, which works out the whole geometry before anything is painted. Draw then paints
// the front band column by column in darkened colours and lays the top ellipse over it. Subclass
// and KytSubclassLegend attach this painting to existing windows through their paint events.
wxColour ToWx(COLORREF colour) {
  return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The lower arc of an ellipse centred (cx, cy) with radii rx, ry at column x, or -1 outside.
double LowerArc(int x, int cx, int cy, int rx, int ry) {
  if (rx <= 0) return -1;
  // The half samples the pixel's centre. With cx = 10 and rx = 10, column 19 gives u = 0.95 and is
  // inside, while column 20 gives 1.05 and is not.
  double u = (x + 0.5 - cx) / rx;
  if (u <= -1 || u >= 1) return -1;
  return cy + ry * std::sqrt(1 - u * u);
}

}  // namespace

COLORREF KytDarken(COLORREF colour) {
  unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // Multiplying before dividing keeps the precision of integer arithmetic: 255 becomes 191 and 128
  // becomes 96.
  return RGB(r * 3 / 4, g * 3 / 4, b * 3 / 4);
}

int KytPieGeometry::BandTop(int x) const {
  double arc = LowerArc(x, cx, cy, rx, ry);
  // Outside the ellipse both band functions return 0, so Draw sees an empty column and skips it.
  // With cy = 40, ry = 30 and depth = 15, a column near the middle has its arc at 69.96, hence a
  // band from 68 to 83.
  return arc < 0 ? 0 : static_cast<int>(arc) - 1;
}

int KytPieGeometry::BandBottom(int x) const {
  double arc = LowerArc(x, cx, cy, rx, ry);
  return arc < 0 ? 0 : static_cast<int>(arc) + depth - 1;
}

KytPieGeometry KytPieLayout(CRect client, double free, double used) {
  KytPieGeometry g;
  g.area = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  g.depth = g.area.Height() / 5;
  g.top = {g.area.left, g.area.top, g.area.right, g.area.bottom - g.depth};
  g.rx = g.top.Width() / 2;
  g.ry = g.top.Height() / 2;
  g.cx = g.top.left + g.rx;
  g.cy = g.top.top + g.ry;
  double total = free + used;
  // An empty chart has no total to divide by; its share becomes 0 and the test below shows it as
  // fully used.
  g.freeShare = total > 0 ? free / total : 0;
  // Angles run counterclockwise from the right, so the front edge covers 180 to 360 degrees. Free
  // space reaches it only above one half: a share of 0.75 ends at 270 degrees, near the middle
  // column, while 0.4 is held at 180, the left edge, and leaves the front all used.
  g.splitAngle = g.freeShare > 0.5 ? g.freeShare * 360 : 180;
  g.splitX = static_cast<int>(g.cx + g.rx * std::cos(g.splitAngle * std::numbers::pi / 180));
  if (free == 0) {
    g.topFill = KytPieGeometry::Top::kUsedFull;
  } else if (used == 0) {
    g.topFill = KytPieGeometry::Top::kFreeFull;
  } else {
    g.topFill = KytPieGeometry::Top::kWedges;
  }
  double end = g.freeShare * 2 * std::numbers::pi;
  // The sine is subtracted because window rows grow downwards; a share of 0.25 ends at the top of
  // the ellipse.
  g.wedgeEnd = {static_cast<int>(g.cx + g.rx * std::cos(end)),
                static_cast<int>(g.cy - g.ry * std::sin(end))};
  return g;
}

void CKytPieChart::SetValue(const CString& text, Which which) {
  double value = std::strtod(text, nullptr);
  (which == kFree ? m_free : m_used) = value;
}

void CKytPieChart::Draw(wxDC& dc, CSize size) const {
  KytPieGeometry g = KytPieLayout({0, 0, size.cx, size.cy}, m_free, m_used);
  // A window less than 6 pixels wide leaves no horizontal radius after the margins and the
  // halving.
  if (g.rx <= 0 || g.ry <= 0) return;
  // The front band, column by column: the free part left of the split, the used part from
  // the split x - 1 on, each framed in black.
  const wxColour freeDark = ToWx(KytDarken(m_freeColour));
  const wxColour usedDark = ToWx(KytDarken(m_usedColour));
  for (int x = g.top.left; x < g.top.right; ++x) {
    int first = g.BandTop(x), last = g.BandBottom(x);
    if (last <= first) continue;
    dc.SetPen(wxPen(x < g.splitX ? freeDark : usedDark));
    // DrawLine leaves out its end point, so the black point below supplies the pixel at last and
    // forms the lower outline.
    dc.DrawLine(x, first, x, last);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawPoint(x, last);
  }
  dc.SetPen(*wxBLACK_PEN);
  int leftX = g.top.left, rightX = g.top.right - 1;
  dc.DrawLine(leftX, g.cy - 1, leftX, g.cy + g.depth - 1);
  dc.DrawLine(rightX, g.cy - 1, rightX, g.cy + g.depth - 1);
  // A split at the left edge needs no dividing line.
  if (g.splitX > g.top.left && g.splitX < g.top.right) {
    dc.DrawLine(g.splitX, g.BandTop(g.splitX), g.splitX, g.BandBottom(g.splitX));
  }
  // The top, outlined with the default black pen.
  const wxBrush freeBrush(ToWx(m_freeColour)), usedBrush(ToWx(m_usedColour));
  wxRect top(g.top.left, g.top.top, g.top.Width(), g.top.Height());
  switch (g.topFill) {
    case KytPieGeometry::Top::kUsedFull:
      dc.SetBrush(usedBrush);
      dc.DrawEllipse(top);
      break;
    case KytPieGeometry::Top::kFreeFull:
      dc.SetBrush(freeBrush);
      dc.DrawEllipse(top);
      break;
    case KytPieGeometry::Top::kWedges: {
      // wxDC also counts degrees counterclockwise from the right, so the share converts directly.
      // The two arcs meet at end and together close the ellipse.
      double end = g.freeShare * 360;
      dc.SetBrush(freeBrush);
      dc.DrawEllipticArc(top.x, top.y, top.width, top.height, 0, end);
      dc.SetBrush(usedBrush);
      dc.DrawEllipticArc(top.x, top.y, top.width, top.height, end, 360);
      break;
    }
  }
}

void CKytPieChart::Subclass(CWnd* pWnd) {
  wxWindow* window = pWnd ? pWnd->GetWindow() : nullptr;
  if (!window) return;
  window->SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The handler keeps this chart's address, so the chart must live as long as the window can be
  // painted. With the paint background style nothing is erased beforehand, hence the Clear.
  window->Bind(wxEVT_PAINT, [this, window](wxPaintEvent&) {
    wxPaintDC dc(window);
    dc.SetBackground(wxBrush(window->GetBackgroundColour()));
    dc.Clear();
    wxSize size = window->GetClientSize();
    Draw(dc, {size.x, size.y});
  });
}

void KytSubclassLegend(CWnd* pWnd, COLORREF colour) {
  wxWindow* window = pWnd ? pWnd->GetWindow() : nullptr;
  if (!window) return;
  window->SetBackgroundStyle(wxBG_STYLE_PAINT);
  window->Bind(wxEVT_PAINT, [window, colour](wxPaintEvent&) {
    wxPaintDC dc(window);
    wxSize size = window->GetClientSize();
    int right = size.x - 1, bottom = size.y - 1;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWx(colour)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    auto edge = [&dc](wxSystemColour which, int x1, int y1, int x2, int y2) {
      dc.SetPen(wxPen(wxSystemSettings::GetColour(which)));
      dc.DrawLine(x1, y1, x2, y2);
    };
    // Outer line, then inner line: top and left, then bottom and right.
    edge(wxSYS_COLOUR_BTNSHADOW, 0, 0, right, 0);
    edge(wxSYS_COLOUR_BTNSHADOW, 0, 0, 0, bottom);
    // The extra column makes up for the excluded end point, so this line fills both lower corners.
    edge(wxSYS_COLOUR_BTNHIGHLIGHT, 0, bottom, right + 1, bottom);
    edge(wxSYS_COLOUR_BTNHIGHLIGHT, right, 0, right, bottom);
    edge(wxSYS_COLOUR_BTNTEXT, 1, 1, right - 1, 1);
    edge(wxSYS_COLOUR_BTNTEXT, 1, 1, 1, bottom - 1);
    edge(wxSYS_COLOUR_BTNFACE, 1, bottom - 1, right, bottom - 1);
    edge(wxSYS_COLOUR_BTNFACE, right - 1, 1, right - 1, bottom - 1);
  });
}
