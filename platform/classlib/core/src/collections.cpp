// Run-time classes and archive forms of the collections.
#include "classlib/collections.h"

#include "classlib/archive.h"

CL_IMPLEMENT_DYNAMIC(CObList, CObject)
CL_IMPLEMENT_DYNAMIC(CStringList, CObject)
CL_IMPLEMENT_DYNAMIC(CObArray, CObject)
CL_IMPLEMENT_DYNAMIC(CWordArray, CObject)

namespace {

constexpr unsigned kMinObjectSize = 2;  // an object takes at least its tag word
constexpr unsigned kMinStringSize = 1;  // a string takes at least its length byte

// Reads one element of an object collection: a new object, which the collection's reader
// will own (a null or a back-reference would give it an object it cannot delete).
CObject* ReadElement(CArchive& ar) {
  bool isReference = false;
  CObject* pOb = ar.ReadObject(nullptr, &isReference);
  if (pOb == nullptr || isReference)
    throw CArchiveException(CArchiveException::badIndex, ar.GetFile()->GetFilePath());
  return pOb;
}

}  // namespace

void CObList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(uint32_t(GetCount()));
    for (POSITION pos = GetHeadPosition(); pos;) ar.WriteObject(GetNext(pos));
    return;
  }
  uint32_t count = ar.ReadCount(kMinObjectSize);
  POSITION last = GetTailPosition();  // the elements after it are this read's
  try {
    for (uint32_t i = 0; i < count; ++i) AddTail(ReadElement(ar));
  } catch (...) {
    POSITION pos = last;
    if (pos)
      GetNext(pos);
    else
      pos = GetHeadPosition();
    while (pos) {
      POSITION at = pos;
      delete GetNext(pos);
      RemoveAt(at);
    }
    throw;
  }
}

void CStringList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(uint32_t(GetCount()));
    for (POSITION pos = GetHeadPosition(); pos;) ar << GetNext(pos);
    return;
  }
  uint32_t count = ar.ReadCount(kMinStringSize);
  for (uint32_t i = 0; i < count; ++i) {
    CString s;
    ar >> s;
    AddTail(s);
  }
}

void CObArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(uint32_t(GetSize()));
    for (CObject* pOb : m_data) ar.WriteObject(pOb);
    return;
  }
  uint32_t count = ar.ReadCount(kMinObjectSize);
  std::vector<CObject*> read;
  read.reserve(count);
  try {
    for (uint32_t i = 0; i < count; ++i) read.push_back(ReadElement(ar));
  } catch (...) {
    for (CObject* pOb : read) delete pOb;
    throw;
  }
  m_data = std::move(read);
}

void CWordArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(uint32_t(GetSize()));
    for (uint16_t w : m_data) ar << w;
    return;
  }
  uint32_t count = ar.ReadCount(sizeof(uint16_t));
  std::vector<uint16_t> read(count);
  for (uint16_t& w : read) ar >> w;
  m_data = std::move(read);
}
