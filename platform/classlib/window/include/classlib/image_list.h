// Image lists: pictures of one size, addressed by index, for toolbars, trees and lists.
// REQUIRES for Create and Add: the wx application runs.
#ifndef CLASSLIB_IMAGE_LIST_H
#define CLASSLIB_IMAGE_LIST_H

#include <memory>

#include "classlib/geometry.h"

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

  // The wx list (owned by this object), or null before Create.
  wxImageList* GetWxImageList() const { return m_list.get(); }

 private:
  std::unique_ptr<wxImageList> m_list;
  CSize m_size;
  bool m_bMask = false;
};

#endif
