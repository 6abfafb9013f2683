// The tablespace chart's geometry as numbers, for a 200 x 150 client area: the ellipse, the
// split of the front band and the end of the free wedge for the shares that matter.
#include <gtest/gtest.h>

#include "kyt_pie_chart.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;
using Top = KytPieGeometry::Top;

TEST(PieChartTest, TheEllipseLeavesAFifthOfTheShrunkAreaForTheBand) {
  KytPieGeometry g = KytPieLayout({0, 0, 200, 150}, 30 * kMB, 10 * kMB);
  EXPECT_EQ(g.area, (CRect{2, 2, 198, 148}));
  EXPECT_EQ(g.depth, 29);
  EXPECT_EQ(g.top, (CRect{2, 2, 198, 119}));
  EXPECT_EQ(g.cx, 100);
  EXPECT_EQ(g.cy, 60);
  EXPECT_EQ(g.rx, 98);
  EXPECT_EQ(g.ry, 58);
  // Under the centre the band runs from the ellipse's lowest row, lifted 1, for d rows.
  EXPECT_EQ(g.BandTop(100), 116);
  EXPECT_EQ(g.BandBottom(100), 145);
  EXPECT_EQ(g.BandBottom(100) - g.BandTop(100), g.depth);
}

TEST(PieChartTest, TheShareDecidesTheWedgeAndTheBandsSplit) {
  struct Case {
    const char* name;
    double free, used;
    double share, splitAngle;
    int splitX;
    Top top;
    CPoint wedgeEnd;
  };
  const Case cases[] = {
      // Three quarters free: the wedge ends at 6 o'clock and the free band reaches the
      // point under it (cos 270 degrees is a hair below 0, so x is cut to 99).
      {"30 MB free, 10 MB used", 30 * kMB, 10 * kMB, 0.75, 270, 99, Top::kWedges, {99, 118}},
      // A quarter free: the wedge ends at 12 o'clock; the split lies at the left edge, so
      // the whole band is in the used colour.
      {"25% free", 10 * kMB, 30 * kMB, 0.25, 180, 2, Top::kWedges, {100, 2}},
      {"no free extents", 0, 10 * kMB, 0, 180, 2, Top::kUsedFull, {198, 60}},
      {"nothing at all", 0, 0, 0, 180, 2, Top::kUsedFull, {198, 60}},
      {"all free", 10 * kMB, 0, 1, 360, 198, Top::kFreeFull, {198, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KytPieGeometry g = KytPieLayout({0, 0, 200, 150}, c.free, c.used);
    EXPECT_DOUBLE_EQ(g.freeShare, c.share);
    EXPECT_DOUBLE_EQ(g.splitAngle, c.splitAngle);
    EXPECT_EQ(g.splitX, c.splitX);
    EXPECT_EQ(g.topFill, c.top);
    EXPECT_EQ(g.wedgeEnd, c.wedgeEnd);
  }
}

TEST(PieChartTest, ValuesAreReadAsDecimalNumbersAndColoursDarkenByAQuarter) {
  CKytPieChart chart;
  EXPECT_EQ(chart.GetValue(CKytPieChart::kFree), 0);
  chart.SetValue("10393600", CKytPieChart::kFree);
  chart.SetValue("", CKytPieChart::kUsed);  // SUM over no extents is NULL
  EXPECT_EQ(chart.GetValue(CKytPieChart::kFree), 10393600);
  EXPECT_EQ(chart.GetValue(CKytPieChart::kUsed), 0);
  EXPECT_EQ(KytDarken(kKytFreeColour), RGB(191, 0, 191));
  EXPECT_EQ(KytDarken(kKytUsedColour), RGB(0, 0, 191));
  EXPECT_EQ(KytDarken(RGB(1, 2, 3)), RGB(0, 1, 2));
}

}  // namespace
