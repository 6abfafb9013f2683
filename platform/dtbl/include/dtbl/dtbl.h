// The grid control's message interface: window and column styles, cell types, message and
// notification numbers, and the records that messages pass by address. The program drives a
// grid only through these (dtbl/dtbl_grid.h sends them to a window); their values are the
// kit's and cannot change without breaking the programs written against them.
#ifndef DTBL_DTBL_H
#define DTBL_DTBL_H

#include <cstdint>

namespace dtbl {

// Window styles.
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t DTS_EDIT = 0x0004;        // every column's cells may be edited
inline constexpr uint32_t DTS_RESIZE = 0x0008;      // columns may be resized by dragging
inline constexpr uint32_t DTS_NUMBERS = 0x0010;     // headings are column numbers from 1
inline constexpr uint32_t DTS_LETTERS = 0x0020;     // headings are letters A, B, ...
inline constexpr uint32_t DTS_OWNERDEF = 0x0030;    // both bits: headings set by the program
inline constexpr uint32_t DTS_HGRID = 0x0040;       // horizontal grid lines
inline constexpr uint32_t DTS_VGRID = 0x0080;       // vertical grid lines
inline constexpr uint32_t DTS_ROWSELECT = 0x0100;   // the current row shown selected whole
inline constexpr uint32_t DTS_ROWBUTTONS = 0x2000;  // row labels drawn raised, as buttons
inline constexpr uint32_t DTS_ROWNUMBERS = 0x4000;  // a row-label column at the left edge

// Extended style: SETCURCELL first ends an open edit storing its text (without the bit it
// ends it without storing). The other bits are kept and read back.
inline constexpr uint32_t DTXS_STOREONMOVE = 0x0020;

// Column styles.
inline constexpr uint32_t DTCS_EDIT = 0x0004;  // editable even without DTS_EDIT
inline constexpr uint32_t DTCS_CENTER = 0x0040;
inline constexpr uint32_t DTCS_RIGHT = 0x0080;
inline constexpr uint32_t DTCS_HEADCENTER = 0x0100;

// Cell types.
inline constexpr uint16_t DTT_INT4 = 0x83;      // 32-bit signed integer
inline constexpr uint16_t DTT_ZSTRING = 0x87;   // NUL-ended text
inline constexpr uint16_t DTT_CHECKBOX = 0x94;  // 32-bit integer, 0 or 1, as a check box

// Special rows and columns.
inline constexpr int32_t DTROW_APPEND = -2;       // after the last row
inline constexpr int32_t DTROW_NONE = -3;         // GETCURROW: no current row
inline constexpr int32_t DTROW_HEADING = -4;      // the heading row
inline constexpr uint16_t DTCOL_LABELS = 0xFFFB;  // the row-label column

// Limits and the kit's defaults for what the program leaves unset.
inline constexpr int kMaxColumns = 1000;
inline constexpr int kMaxCellSize = 1000;    // a text column's data size, NUL included
inline constexpr int kDefaultTextSize = 32;  // a new column: text, 31 characters
inline constexpr int kDefaultWidth = 40;     // quarter characters
inline constexpr int kDefaultLabelWidth = 24;

// The colour value that stands for the grid's own colour; colours are 0x00BBGGRR.
inline constexpr uint32_t kDefaultColor = 0x00676981;
constexpr uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

// The record of SETROWCOLORS and SETCOLCOLORS.
struct Colors {
  uint32_t background = kDefaultColor;
  uint32_t text = kDefaultColor;
  uint32_t selectedBackground = kDefaultColor;
  uint32_t selectedText = kDefaultColor;
};

// The font record of SETFONT, field for field as the kit reads it.
struct LogFont {
  int32_t lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: default
  int32_t lfWidth;
  int32_t lfEscapement;
  int32_t lfOrientation;
  int32_t lfWeight;  // 0 default, 400 normal, 700 bold
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;  // low bits pitch, high bits family (0x20 Swiss, 0x30 modern)
  char lfFaceName[32];
};

// Messages (WM_USER + n) and the one general window message the grid answers.
inline constexpr unsigned WM_SETREDRAW = 0x000B;  // wParam 0 holds painting, 1 shows all
inline constexpr unsigned WM_USER = 0x0400;
inline constexpr unsigned DTBLM_GETSTYLE = WM_USER + 2;
inline constexpr unsigned DTBLM_SETSTYLE = WM_USER + 3;
inline constexpr unsigned DTBLM_SETCOLCOUNT = WM_USER + 8;
inline constexpr unsigned DTBLM_GETCOLSTYLE = WM_USER + 9;
inline constexpr unsigned DTBLM_SETCOLSTYLE = WM_USER + 10;
inline constexpr unsigned DTBLM_SETCOLTYPE = WM_USER + 12;
inline constexpr unsigned DTBLM_SETCOLSIZE = WM_USER + 14;
inline constexpr unsigned DTBLM_SETCOLWIDTH = WM_USER + 16;
inline constexpr unsigned DTBLM_SETCOLHEADING = WM_USER + 20;
inline constexpr unsigned DTBLM_SETTOPROW = WM_USER + 33;
inline constexpr unsigned DTBLM_GETCURROW = WM_USER + 36;
inline constexpr unsigned DTBLM_SETCURCELL = WM_USER + 38;
inline constexpr unsigned DTBLM_SETCURSOR = WM_USER + 41;
inline constexpr unsigned DTBLM_INSERTROW = WM_USER + 44;
inline constexpr unsigned DTBLM_DELETEROW = WM_USER + 45;
inline constexpr unsigned DTBLM_GETDATA = WM_USER + 53;
inline constexpr unsigned DTBLM_SETDATA = WM_USER + 54;
inline constexpr unsigned DTBLM_GETNOTIFYROW = WM_USER + 83;
inline constexpr unsigned DTBLM_GETNOTIFYCOL = WM_USER + 84;
inline constexpr unsigned DTBLM_EDIT = WM_USER + 95;
inline constexpr unsigned DTBLM_SETROWCOLORS = WM_USER + 98;
inline constexpr unsigned DTBLM_SETCOLCOLORS = WM_USER + 99;
inline constexpr unsigned DTBLM_SETFONT = WM_USER + 121;
inline constexpr unsigned DTBLM_SETNULLTEXT = WM_USER + 133;
inline constexpr unsigned DTBLM_GETCELLATTR = WM_USER + 134;
inline constexpr unsigned DTBLM_SETCELLATTR = WM_USER + 135;
inline constexpr unsigned DTBLM_SETGRIDCOLOR = WM_USER + 150;
inline constexpr unsigned DTBLM_GETEXSTYLE = WM_USER + 151;
inline constexpr unsigned DTBLM_SETEXSTYLE = WM_USER + 152;
inline constexpr unsigned DTBLM_SETLISTITEMS = WM_USER + 154;
inline constexpr unsigned DTBLM_SETREPLY = WM_USER + 171;

// wParam of DTBLM_EDIT.
inline constexpr unsigned DTEDIT_BEGIN = 1;
inline constexpr unsigned DTEDIT_STORE = 2;
inline constexpr unsigned DTEDIT_CANCEL = 3;

// The cell attribute bit: the cell is null and shows the null text.
inline constexpr uint32_t DTCA_NULL = 0x0001;

// Notification codes, sent to the owner with the grid's control id.
inline constexpr unsigned DTBLN_DESTROY = 2;
inline constexpr unsigned DTBLN_DBLCLK = 11;
inline constexpr unsigned DTBLN_CELLCHANGED = 15;
inline constexpr unsigned DTBLN_EDITBEGIN = 16;
inline constexpr unsigned DTBLN_BUTTONDOWN = 18;

// The result of a message the grid refuses (a column or cursor out of range, a refused
// size, an unknown message).
inline constexpr intptr_t kRefused = -1;

}  // namespace dtbl

#endif
