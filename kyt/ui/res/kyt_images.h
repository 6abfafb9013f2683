// The program's pictures, drawn in code: the object kinds' pictures of the image lists (one
// per KytObjectKind index, 20 in all), the 22 toolbar pictures, the program icon and the
// splash picture. Transparent parts are the colour kKytMaskColour.
// REQUIRES for every function: the wx application runs.
#ifndef KYT_IMAGES_H
#define KYT_IMAGES_H

#include <wx/bitmap.h>

#include "classlib/image_list.h"

inline constexpr unsigned kKytMaskColour = 0xFF00FF;
inline constexpr int kKytKindPictures = 20;
inline constexpr int kKytToolbarPictures = 22;
inline constexpr int kKytSplashWidth = 445;
inline constexpr int kKytSplashHeight = 300;

// Adds the 20 kind pictures, in the list's picture size, to a created list; false when the
// list refused them.
bool KytAddKindPictures(CImageList& list);
// The toolbar's strip: 22 pictures of 16 x 15 side by side, on the mask colour.
wxBitmap KytToolbarStrip();
// The program icon, 32 x 32.
wxBitmap KytProgramIcon();
// The splash picture, 445 x 300.
wxBitmap KytSplashBitmap();

#endif
