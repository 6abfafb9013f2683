// Fuzz target over the archive reader: the first byte picks what is read, the rest is the
// archive. Every read must end in success or a CArchiveException, and free what it made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/core.h"

// The classes live outside the anonymous namespace: their archive operators are friends.

// Owns a child object unless the archive referred back to it.
class CFuzzNode : public CObject {
  CL_DECLARE_SERIAL(CFuzzNode)
 public:
  ~CFuzzNode() override {
    if (m_bOwnsChild) delete m_pChild;
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_name << m_pChild;
      return;
    }
    ar >> m_name;
    bool isReference = false;
    m_pChild = ar.ReadObject(nullptr, &isReference);
    m_bOwnsChild = !isReference;
  }
  CString m_name;
  CObject* m_pChild = nullptr;
  bool m_bOwnsChild = true;
};

class CFuzzItem : public CObject {
  CL_DECLARE_SERIAL(CFuzzItem)
 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << m_name << m_value;
    else
      ar >> m_name >> m_value;
  }
  CString m_name;
  uint32_t m_value = 0;
};

// Holds collections inline and owns the objects of its list.
class CFuzzBag : public CFuzzItem {
  CL_DECLARE_SERIAL(CFuzzBag)
 public:
  ~CFuzzBag() override {
    while (!m_items.IsEmpty()) delete m_items.RemoveHead();
  }
  void Serialize(CArchive& ar) override {
    CFuzzItem::Serialize(ar);
    m_items.Serialize(ar);
    m_words.Serialize(ar);
    m_names.Serialize(ar);
  }
  CObList m_items;
  CWordArray m_words;
  CStringList m_names;
};

CL_IMPLEMENT_SERIAL(CFuzzNode, CObject, 1)
CL_IMPLEMENT_SERIAL(CFuzzItem, CObject, 1)
CL_IMPLEMENT_SERIAL(CFuzzBag, CFuzzItem, 2)

namespace {

void ReadList(CArchive& ar) {
  CObList list;
  list.Serialize(ar);
  while (!list.IsEmpty()) delete list.RemoveHead();
}

void ReadItems(CArchive& ar) {
  CObArray array;
  array.Serialize(ar);
  for (int i = 0; i < array.GetSize(); ++i) delete array[i];
}

void ReadStrings(CArchive& ar) {
  CString version;
  ar >> version;
  CStringList names;
  names.Serialize(ar);
  CWordArray words;
  words.Serialize(ar);
}

// Reads objects until the input ends, keeping the ones it owns.
void ReadObjects(CArchive& ar) {
  std::vector<std::unique_ptr<CObject>> owned;
  while (ar.GetBytesRemaining() > 0) {
    bool isReference = false;
    CObject* pOb = ar.ReadObject(CL_RUNTIME_CLASS(CObject), &isReference);
    if (pOb && !isReference) owned.emplace_back(pOb);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CMemFile file(data + 1, size - 1);
  CArchive ar(&file, CArchive::load, 512);
  try {
    switch (data[0] % 4) {
      case 0:
        ReadList(ar);
        break;
      case 1:
        ReadItems(ar);
        break;
      case 2:
        ReadStrings(ar);
        break;
      default:
        ReadObjects(ar);
        break;
    }
  } catch (const CArchiveException&) {
    // Refused input: nothing may leak.
  }
  return 0;
}
