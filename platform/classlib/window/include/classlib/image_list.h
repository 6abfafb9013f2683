// Image lists: pictures of one size, addressed by index, for toolbars, trees and lists.
// One drag image at a time follows the pointer during a drag (BeginDrag to EndDrag); it is
// shown over the window the pointer is in (DragEnter to DragLeave). The drag calls do nothing
// when no drag image was begun, so a drop target may call them for any drag. The image is a
// borderless popup over the screen beside the pointer, never under it: it takes neither the
// mouse capture nor the drop from the drag and drop.
// REQUIRES for Create, Add and the drag calls: the wx application runs.
#ifndef CLASSLIB_IMAGE_LIST_H
#define CLASSLIB_IMAGE_LIST_H

#include <memory>

#include "classlib/geometry.h"

class CWnd;
class wxBitmap;
class wxImageList;

class CImageList {
 public:
  CImageList();
  ~CImageList();
  CImageList(const CImageList& other);  // a copy of the pictures
  CImageList& operator=(const CImageList& other);

  // An empty list of cx by cy pictures; bMask: pictures have transparent parts. The initial
  // size and growth are hints.
  bool Create(int cx, int cy, bool bMask, int nInitial, int nGrow);
  bool IsCreated() const { return m_list != nullptr; }

  // Adds a strip of pictures side by side (its width / cx of them); pixels of the colour
  // rgbMask (0xRRGGBB) become transparent. Returns the index of the first, or -1.
  int Add(const wxBitmap& strip, unsigned rgbMask);
  // Adds one picture as it stands (with its own transparency). Returns its index, or -1.
  int Add(const wxBitmap& picture);

  int GetImageCount() const;
  CSize GetImageSize() const { return m_size; }
  // Picture nImage, or an invalid bitmap.
  wxBitmap GetBitmap(int nImage) const;

  // Starts the drag image with picture nImage; ptHotSpot: the point of the picture the drag
  // holds it by (the picture itself is shown beside the pointer). False when there is no such
  // picture or a drag image runs already.
  bool BeginDrag(int nImage, CPoint ptHotSpot);
  // Shows the drag image over pWndLock with the pointer at point (client coordinates of
  // pWndLock); the moves that follow are in the same coordinates.
  static bool DragEnter(CWnd* pWndLock, CPoint point);
  static bool DragMove(CPoint point);
  // Hides or shows the drag image again where it was last moved to.
  static bool DragShowNolock(bool bShow);
  // Hides the drag image as the pointer leaves pWndLock.
  static bool DragLeave(CWnd* pWndLock);
  // Ends the drag image (hidden if still shown).
  static void EndDrag();
  static bool IsDragImageShown();

  // The wx list (owned by this object), or null before Create.
  wxImageList* GetWxImageList() const { return m_list.get(); }

 private:
  std::unique_ptr<wxImageList> m_list;
  CSize m_size;
  bool m_bMask = false;
};

#endif
