// Image lists over wx image lists; strips are cut into pictures here, each with its mask.
#include "classlib/image_list.h"

#include <wx/bitmap.h>
#include <wx/imaglist.h>

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

CImageList::CImageList(const CImageList& other) { *this = other; }

CImageList& CImageList::operator=(const CImageList& other) {
  if (this == &other) return *this;
  m_list.reset();
  m_size = other.m_size;
  m_bMask = other.m_bMask;
  if (other.m_list) {
    m_list = std::make_unique<wxImageList>(m_size.cx, m_size.cy, m_bMask);
    for (int i = 0; i < other.GetImageCount(); ++i) m_list->Add(other.GetBitmap(i));
  }
  return *this;
}

bool CImageList::Create(int cx, int cy, bool bMask, int nInitial, int) {
  if (cx <= 0 || cy <= 0) return false;
  m_list = std::make_unique<wxImageList>(cx, cy, bMask, nInitial);
  m_size = {cx, cy};
  m_bMask = bMask;
  return true;
}

int CImageList::Add(const wxBitmap& strip, unsigned rgbMask) {
  if (!m_list || !strip.IsOk() || strip.GetHeight() < m_size.cy || strip.GetWidth() < m_size.cx) {
    return -1;
  }
  wxColour transparent((rgbMask >> 16) & 0xFF, (rgbMask >> 8) & 0xFF, rgbMask & 0xFF);
  int first = -1;
  for (int x = 0; x + m_size.cx <= strip.GetWidth(); x += m_size.cx) {
    wxBitmap picture = strip.GetSubBitmap(wxRect(x, 0, m_size.cx, m_size.cy));
    if (m_bMask) picture.SetMask(new wxMask(picture, transparent));
    int index = m_list->Add(picture);
    if (first < 0) first = index;
  }
  return first;
}

int CImageList::Add(const wxBitmap& picture) {
  if (!m_list || !picture.IsOk()) return -1;
  return m_list->Add(picture);
}

int CImageList::GetImageCount() const { return m_list ? m_list->GetImageCount() : 0; }

wxBitmap CImageList::GetBitmap(int nImage) const {
  if (!m_list || nImage < 0 || nImage >= GetImageCount()) return wxBitmap();
  return m_list->GetBitmap(nImage);
}
