// The program's pictures, drawn with simple shapes on a 16-unit grid that scales to any
// picture size, so the small and the large lists show the same drawings.
#include "kyt_images.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cmath>

namespace {

// Paints the program's icons, toolbar strip and splash picture in code. Table rows name a drawing,
// a colour and whether it gets a star; Strip gives each row its own Painter on a shared bitmap,
// and Draw chooses the shapes. Painter converts grid units to pixels, so the shape helpers need
// not know the picture size. Strip fills the free area with the mask colour, which its users then
// make transparent. Later shapes cover earlier ones, so the drawing order matters throughout.
enum class Glyph {
  Table,
  View,
  Synonym,
  Index,
  DbLink,
  Snapshot,
  User,
  Role,
  Computer,
  Folder,
  FolderOpen,
  Project,
  Database,
  OwnerFolder,
  Scissors,
  Copy,
  Paste,
  Delete,
  Properties,
  Print,
  LargeIcons,
  SmallIcons,
  List,
  Details
};

// Keeping the colour apart from the drawing lets one Glyph serve several entries, as Database does
// in green, blue and grey.
struct Picture {
  Glyph glyph;
  unsigned colour;  // 0xRRGGBB
  bool bNew;        // a "new" star in the corner
};

// Indexed by KytObjectKind (kyt_obj.h); the unnamed places repeat their neighbour's drawing.
const Picture kKinds[kKytKindPictures] = {
    {Glyph::Table, 0x2050C0, false},       {Glyph::View, 0x208080, false},
    {Glyph::Synonym, 0x8030A0, false},     {Glyph::Index, 0xD07010, false},
    {Glyph::DbLink, 0x806020, false},      {Glyph::Snapshot, 0x106070, false},
    {Glyph::User, 0x3060B0, false},        {Glyph::Role, 0xA03030, false},
    {Glyph::User, 0x707070, false},        {Glyph::Computer, 0x404040, false},
    {Glyph::Folder, 0xE0B020, false},      {Glyph::FolderOpen, 0xE0B020, false},
    {Glyph::Project, 0x4070D0, false},     {Glyph::Database, 0x20A040, false},
    {Glyph::Database, 0x2060C0, false},    {Glyph::Database, 0x808080, false},
    {Glyph::Folder, 0xE0C050, false},      {Glyph::FolderOpen, 0xE0C050, false},
    {Glyph::OwnerFolder, 0xE0C050, false}, {Glyph::OwnerFolder, 0xC0A040, false},
};

// The toolbar strip in its picture order.
const Picture kTools[kKytToolbarPictures] = {
    {Glyph::Project, 0x4070D0, true},     {Glyph::FolderOpen, 0xE0B020, false},
    {Glyph::Computer, 0x404040, false},   {Glyph::Scissors, 0x303030, false},
    {Glyph::Copy, 0x4060A0, false},       {Glyph::Paste, 0x906030, false},
    {Glyph::Delete, 0xD02020, false},     {Glyph::Properties, 0x505050, false},
    {Glyph::Print, 0x505050, false},      {Glyph::LargeIcons, 0x2050C0, false},
    {Glyph::SmallIcons, 0x2050C0, false}, {Glyph::List, 0x2050C0, false},
    {Glyph::Details, 0x2050C0, false},    {Glyph::Table, 0x2050C0, true},
    {Glyph::View, 0x208080, true},        {Glyph::Synonym, 0x8030A0, true},
    {Glyph::Index, 0xD07010, true},       {Glyph::DbLink, 0x806020, true},
    {Glyph::Snapshot, 0x106070, true},    {Glyph::User, 0x3060B0, true},
    {Glyph::Role, 0xA03030, true},        {Glyph::Database, 0x2060C0, true},
};

// Splits the packed colour into bytes: 0xD07010 becomes 208, 112, 16.
wxColour Rgb(unsigned c) { return wxColour((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
wxColour Lighter(unsigned c) {
  // Moves each channel two thirds of the way to 255: 48 gives (48 + 510) / 3 = 186, and 255 stays
  // 255.
  auto up = [](unsigned v) { return (v + 255 * 2) / 3; };
  return wxColour(up((c >> 16) & 0xFF), up((c >> 8) & 0xFF), up(c & 0xFF));
}

// Draws on a grid of 16 by 16 units placed at (x0, y0) and scaled to w by h pixels.
class Painter {
 public:
  Painter(wxDC& dc, int x0, int y0, int w, int h) : m_dc(dc), m_x0(x0), m_y0(y0), m_w(w), m_h(h) {}

  // Rounds each coordinate by itself, so shapes that share a grid coordinate meet on the same
  // pixel. With m_w = 15, unit 14 gives 13.125 and so pixel 13, and unit 16 gives pixel 15.
  int X(double u) const { return m_x0 + int(std::lround(u * m_w / 16.0)); }
  int Y(double u) const { return m_y0 + int(std::lround(u * m_h / 16.0)); }
  void Pen(const wxColour& c) { m_dc.SetPen(wxPen(c, m_w >= 32 ? 2 : 1)); }
  void Brush(const wxColour& c) { m_dc.SetBrush(wxBrush(c)); }
  void NoBrush() { m_dc.SetBrush(*wxTRANSPARENT_BRUSH); }
  void Rect(double x, double y, double x1, double y1) {
    // The size counts both end pixels, hence the + 1. From unit 1 to 14 at m_w = 15 the edges are
    // pixels 1 and 13, and the width is 13.
    m_dc.DrawRectangle(X(x), Y(y), X(x1) - X(x) + 1, Y(y1) - Y(y) + 1);
  }
  void Line(double x, double y, double x1, double y1) { m_dc.DrawLine(X(x), Y(y), X(x1), Y(y1)); }
  void Ellipse(double x, double y, double x1, double y1) {
    m_dc.DrawEllipse(X(x), Y(y), X(x1) - X(x) + 1, Y(y1) - Y(y) + 1);
  }
  void Polygon(std::initializer_list<std::pair<double, double>> pts) {
    std::vector<wxPoint> points;
    for (auto [x, y] : pts) points.emplace_back(X(x), Y(y));
    m_dc.DrawPolygon(int(points.size()), points.data());
  }

 private:
  wxDC& m_dc;
  int m_x0, m_y0, m_w, m_h;
};

// Draws a white sheet with a filled heading band three units high, rows three units apart and one
// dividing line in the middle. For y = 2 and y1 = 13 the band ends at 5 and the row lines fall at
// 8 and 11.
void DrawGrid(Painter& p, unsigned c, double x, double y, double x1, double y1) {
  p.Pen(Rgb(c));
  p.Brush(*wxWHITE);
  p.Rect(x, y, x1, y1);
  p.Brush(Rgb(c));
  p.Rect(x, y, x1, y + 3);
  for (double ly = y + 6; ly < y1; ly += 3) p.Line(x, ly, x1, ly);
  p.Line((x + x1) / 2, y, (x + x1) / 2, y1);
}

// Takes up 11 by 12 units from (x, y): a light head above solid shoulders.
void DrawPerson(Painter& p, unsigned c, double x, double y) {
  p.Pen(Rgb(c));
  p.Brush(Lighter(c));
  p.Ellipse(x + 3, y, x + 8, y + 5);
  p.Brush(Rgb(c));
  p.Polygon({{x, y + 12}, {x + 2, y + 7}, {x + 9, y + 7}, {x + 11, y + 12}});
}

void DrawFolder(Painter& p, unsigned c, bool bOpen) {
  p.Pen(Rgb(0x806010));
  p.Brush(Rgb(c));
  p.Polygon({{1, 4}, {6, 4}, {7, 6}, {14, 6}, {14, 14}, {1, 14}});
  if (bOpen) {
    p.Brush(Lighter(c));
    // The front flap is painted over the folder and leaves its upper edge visible as the back.
    p.Polygon({{3, 8}, {16, 8}, {14, 14}, {1, 14}});
  }
}

void DrawCylinder(Painter& p, unsigned c) {
  p.Pen(Rgb(c));
  p.Brush(Lighter(c));
  p.Rect(2, 3, 13, 13);
  p.Ellipse(2, 11, 13, 15);
  p.Pen(Lighter(c));
  // The light pen hides the upper arc of the bottom ellipse, so that only its lower curve shows.
  // The lid comes last and covers the top edge of the body.
  p.Rect(3, 5, 12, 12);
  p.Pen(Rgb(c));
  p.Brush(Rgb(c));
  p.Ellipse(2, 1, 13, 5);
}

// The sheet has its upper right corner cut off, and dx and dy shift it so that callers can stack
// two. The text lines fall at dy + 6, 8 and 10; the loop stops before 12, clear of the bottom
// edge.
void DrawDocument(Painter& p, unsigned c, double dx, double dy) {
  p.Pen(Rgb(c));
  p.Brush(*wxWHITE);
  p.Polygon({{dx + 2, dy + 1},
             {dx + 8, dy + 1},
             {dx + 11, dy + 4},
             {dx + 11, dy + 13},
             {dx + 2, dy + 13}});
  for (double y = dy + 6; y < dy + 12; y += 2) p.Line(dx + 4, y, dx + 9, y);
}

// Sits in fixed units, 8 to 16 across and 0 to 7 down, with fixed colours, so it looks alike on
// each picture marked as new.
void DrawStar(Painter& p) {
  p.Pen(Rgb(0xA08000));
  p.Brush(Rgb(0xFFE020));
  p.Polygon({{12, 0},
             {13, 2.5},
             {16, 3},
             {13.5, 4.5},
             {14.5, 7},
             {12, 5.5},
             {9.5, 7},
             {10.5, 4.5},
             {8, 3},
             {11, 2.5}});
}

void Draw(Painter& p, const Picture& pic) {
  unsigned c = pic.colour;
  switch (pic.glyph) {
    case Glyph::Table:
      DrawGrid(p, c, 1, 2, 14, 13);
      break;
    case Glyph::View:
      DrawGrid(p, c, 1, 2, 11, 11);
      p.Pen(Rgb(0x202020));
      p.Brush(Lighter(c));
      p.Ellipse(8, 8, 14, 14);
      p.Line(13, 13, 15, 15);
      break;
    case Glyph::Synonym:
      // The rear sheet goes first; the white fill of the second one then hides the part behind it.
      DrawDocument(p, c, -1, 0);
      DrawDocument(p, c, 3, 2);
      break;
    case Glyph::Index:
      p.Pen(Rgb(c));
      p.Brush(Rgb(c));
      for (int i = 0; i < 4; ++i) p.Rect(1, 2 + 3 * i, 3, 3 + 3 * i);
      // The lines get shorter going down, ending at units 14, 12, 10 and 8.
      for (int i = 0; i < 4; ++i) p.Line(5, 2.5 + 3 * i, 14 - 2 * i, 2.5 + 3 * i);
      break;
    case Glyph::DbLink:
      p.Pen(Rgb(c));
      p.Brush(Lighter(c));
      p.Ellipse(1, 5, 6, 10);
      p.Ellipse(9, 5, 14, 10);
      p.Line(6, 7.5, 9, 7.5);
      break;
    case Glyph::Snapshot:
      p.Pen(Rgb(c));
      p.Brush(Rgb(c));
      p.Rect(1, 5, 14, 13);
      p.Rect(5, 3, 10, 5);
      p.Brush(*wxWHITE);
      p.Ellipse(5, 6, 10, 11);
      break;
    case Glyph::User:
      DrawPerson(p, c, 2, 2);
      break;
    case Glyph::Role:
      // The grey figure stands behind, so it is drawn before the coloured one.
      DrawPerson(p, 0x707070, 4, 1);
      DrawPerson(p, c, 1, 3);
      break;
    case Glyph::Computer:
      p.Pen(Rgb(c));
      p.Brush(Rgb(0x2080C0));
      p.Rect(1, 1, 14, 10);
      p.Brush(Rgb(c));
      p.Rect(5, 11, 10, 12);
      p.Rect(2, 13, 13, 14);
      break;
    case Glyph::Folder:
      DrawFolder(p, c, false);
      break;
    case Glyph::FolderOpen:
      DrawFolder(p, c, true);
      break;
    case Glyph::Project:
      DrawDocument(p, c, 1, 1);
      // Only the brush changes; the pen is still the one that DrawDocument set to the same colour.
      p.Brush(Rgb(c));
      p.Rect(4, 4, 6, 5);
      break;
    case Glyph::Database:
      DrawCylinder(p, c);
      break;
    case Glyph::OwnerFolder:
      DrawFolder(p, c, false);
      // The figure keeps its own blue whatever the folder's colour is.
      DrawPerson(p, 0x3060B0, 5, 5);
      break;
    case Glyph::Scissors:
      p.Pen(Rgb(c));
      p.NoBrush();
      p.Ellipse(1, 10, 5, 14);
      p.Ellipse(10, 10, 14, 14);
      p.Line(4, 10, 11, 1);
      p.Line(11, 10, 4, 1);
      break;
    case Glyph::Copy:
      DrawDocument(p, c, -1, -1);
      DrawDocument(p, c, 4, 2);
      break;
    case Glyph::Paste:
      p.Pen(Rgb(c));
      p.Brush(Rgb(c));
      p.Rect(1, 2, 11, 14);
      p.Brush(Rgb(0xC0C0C0));
      p.Rect(4, 1, 8, 3);
      DrawDocument(p, 0x4060A0, 5, 3);
      break;
    case Glyph::Delete:
      p.Pen(wxColour(Rgb(c)));
      p.Brush(Rgb(c));
      p.Polygon({{2, 3},
                 {4, 1},
                 {8, 5},
                 {12, 1},
                 {14, 3},
                 {10, 7},
                 {14, 11},
                 {12, 13},
                 {8, 9},
                 {4, 13},
                 {2, 11},
                 {6, 7}});
      break;
    case Glyph::Properties:
      DrawDocument(p, c, 1, 1);
      // DrawDocument leaves its own pen set, so the tick needs a new one.
      p.Pen(Rgb(0xC02020));
      p.Line(4, 5, 6, 7);
      p.Line(6, 7, 10, 3);
      break;
    case Glyph::Print:
      p.Pen(Rgb(c));
      p.Brush(*wxWHITE);
      p.Rect(4, 1, 11, 6);
      p.Brush(Rgb(0xA0A0A0));
      p.Rect(1, 6, 14, 11);
      p.Brush(*wxWHITE);
      p.Rect(4, 10, 11, 14);
      break;
    case Glyph::LargeIcons:
      p.Pen(Rgb(c));
      p.Brush(Lighter(c));
      p.Rect(1, 1, 6, 6);
      p.Rect(9, 1, 14, 6);
      p.Rect(1, 9, 6, 14);
      p.Rect(9, 9, 14, 14);
      break;
    case Glyph::SmallIcons:
      p.Pen(Rgb(c));
      p.Brush(Rgb(c));
      for (int row = 0; row < 3; ++row) {
        p.Rect(1, 2 + 5 * row, 3, 4 + 5 * row);
        p.Rect(8, 2 + 5 * row, 10, 4 + 5 * row);
        p.Line(4, 3 + 5 * row, 6, 3 + 5 * row);
        p.Line(11, 3 + 5 * row, 14, 3 + 5 * row);
      }
      break;
    case Glyph::List:
      p.Pen(Rgb(c));
      p.Brush(Rgb(c));
      for (int row = 0; row < 4; ++row) {
        p.Rect(1, 1 + 4 * row, 3, 3 + 4 * row);
        p.Line(5, 2 + 4 * row, 14, 2 + 4 * row);
      }
      break;
    case Glyph::Details:
      p.Pen(Rgb(c));
      p.Brush(*wxWHITE);
      p.Rect(1, 1, 14, 14);
      // Row lines at 4.5, 8 and 11.5 divide the height of 13 units into four nearly equal rows.
      for (int row = 1; row < 4; ++row) p.Line(1, 1 + 3.5 * row, 14, 1 + 3.5 * row);
      p.Line(6, 1, 6, 14);
      break;
  }
  // Last, so that the star lies on top of the drawing.
  if (pic.bNew) DrawStar(p);
}

// A strip of pictures, each w by h, on the mask colour.
wxBitmap Strip(const Picture* pictures, int count, int w, int h) {
  wxBitmap strip(w * count, h, 24);
  wxMemoryDC dc(strip);
  // Edges drawn smooth would blend into the mask colour and keep a fringe of it once masked.
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
  dc.SetBackground(wxBrush(Rgb(kKytMaskColour)));
  dc.Clear();
  for (int i = 0; i < count; ++i) {
    // One less than the picture size, so that unit 16 lands on the last pixel of its own picture:
    // for w = 16 that is i * 16 + 15, not the first pixel of the neighbour.
    Painter p(dc, i * w, 0, w - 1, h - 1);
    Draw(p, pictures[i]);
  }
  // The bitmap must be released from the device context before it is used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return strip;
}

}  // namespace

bool KytAddKindPictures(CImageList& list) {
  // Drawn at the list's own image size, so one table serves small and large lists without
  // stretching. A negative index from Add is reported as failure.
  CSize size = list.GetImageSize();
  return list.Add(Strip(kKinds, kKytKindPictures, size.cx, size.cy), kKytMaskColour) >= 0;
}

wxBitmap KytToolbarStrip() { return Strip(kTools, kKytToolbarPictures, 16, 15); }

wxBitmap KytProgramIcon() {
  // Entry 13 is the green database; its address with a count of 1 makes a strip of one picture.
  wxBitmap icon = Strip(&kKinds[13], 1, 32, 32);
  // The bitmap takes ownership of the mask, so it is not deleted here.
  icon.SetMask(new wxMask(icon, Rgb(kKytMaskColour)));
  return icon;
}

wxBitmap KytSplashBitmap() {
  wxBitmap bitmap(kKytSplashWidth, kKytSplashHeight, 24);
  wxMemoryDC dc(bitmap);
  // The gradient covers the whole bitmap, so this picture needs no mask.
  dc.GradientFillLinear(wxRect(0, 0, kKytSplashWidth, kKytSplashHeight), Rgb(0x103070),
                        Rgb(0x3080C0), wxSOUTH);
  // The drawing gets 120 by 120 pixels from (24, 90) and so ends near x = 144, just left of the
  // text at 150.
  Painter p(dc, 24, 90, 120, 120);
  Draw(p, kKinds[13]);
  dc.SetTextForeground(*wxWHITE);
  dc.SetFont(wxFontInfo(22).Bold());
  dc.DrawText("Tarvex7 Vistrel", 150, 112);
  dc.SetFont(wxFontInfo(11));
  dc.DrawText("Version 7.2.0.1 (Beta)", 152, 156);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}
