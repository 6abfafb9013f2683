// Points, sizes and rectangles in pixels, as the window classes and the dialog placement use
// them. A rectangle holds its left and top edges and the edges just past its right and bottom.
#ifndef CLASSLIB_GEOMETRY_H
#define CLASSLIB_GEOMETRY_H

struct CPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  friend bool operator==(const CRect&, const CRect&) = default;
};

#endif
