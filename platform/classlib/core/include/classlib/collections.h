// The class library's collections: CObList and CStringList (lists walked with POSITION),
// CObArray and CWordArray (arrays indexed from 0), each with its archive form: a 16-bit
// count, then the items (objects as in CArchive::WriteObject, strings, words).
//
// The object collections hold pointers and own nothing: whoever fills them deletes the
// objects. A list or array read from an archive holds new objects only, each once and never
// null (a null or a back-reference element is an archive exception), so its reader owns
// every element and can delete them all; if the read fails, the elements it read are deleted
// again. The collections have run-time classes but are not themselves objects of an archive.
#ifndef CLASSLIB_COLLECTIONS_H
#define CLASSLIB_COLLECTIONS_H

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "classlib/cstring.h"
#include "classlib/object.h"

// A place in a list: null before the first and after the last element.
struct CListPositionTag;
using POSITION = CListPositionTag*;

namespace classlib::detail {

// A doubly linked list of values, the common part of CObList and CStringList.
template <class T>
class PositionList {
 public:
  PositionList() = default;
  ~PositionList() { RemoveAll(); }
  PositionList(const PositionList&) = delete;
  PositionList& operator=(const PositionList&) = delete;

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }

  // REQUIRES for GetHead/GetTail/RemoveHead/RemoveTail: the list is not empty.
  T& GetHead() { return m_pHead->data; }
  const T& GetHead() const { return m_pHead->data; }
  T& GetTail() { return m_pTail->data; }
  const T& GetTail() const { return m_pTail->data; }
  T RemoveHead() {
    T value = m_pHead->data;
    RemoveAt(ToPos(m_pHead));
    return value;
  }
  T RemoveTail() {
    T value = m_pTail->data;
    RemoveAt(ToPos(m_pTail));
    return value;
  }
  POSITION AddHead(const T& value) { return InsertBefore(ToPos(m_pHead), value); }
  POSITION AddTail(const T& value) { return InsertAfter(ToPos(m_pTail), value); }
  void RemoveAll() {
    while (m_pHead) RemoveAt(ToPos(m_pHead));
  }

  POSITION GetHeadPosition() const { return ToPos(m_pHead); }
  POSITION GetTailPosition() const { return ToPos(m_pTail); }
  // The element at rPosition; rPosition moves to the next (or previous) one.
  // REQUIRES: rPosition is a valid position of this list.
  T& GetNext(POSITION& rPosition) {
    Node* n = ToNode(rPosition);
    rPosition = ToPos(n->next);
    return n->data;
  }
  const T& GetNext(POSITION& rPosition) const {
    Node* n = ToNode(rPosition);
    rPosition = ToPos(n->next);
    return n->data;
  }
  T& GetPrev(POSITION& rPosition) {
    Node* n = ToNode(rPosition);
    rPosition = ToPos(n->prev);
    return n->data;
  }
  const T& GetPrev(POSITION& rPosition) const {
    Node* n = ToNode(rPosition);
    rPosition = ToPos(n->prev);
    return n->data;
  }
  T& GetAt(POSITION position) { return ToNode(position)->data; }
  const T& GetAt(POSITION position) const { return ToNode(position)->data; }
  void SetAt(POSITION position, const T& value) { ToNode(position)->data = value; }
  void RemoveAt(POSITION position) {
    Node* n = ToNode(position);
    (n->prev ? n->prev->next : m_pHead) = n->next;
    (n->next ? n->next->prev : m_pTail) = n->prev;
    delete n;
    --m_nCount;
  }
  // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, const T& value) {
    Node* next = position ? ToNode(position) : m_pHead;
    return Link(next ? next->prev : nullptr, next, value);
  }
  POSITION InsertAfter(POSITION position, const T& value) {
    Node* prev = position ? ToNode(position) : m_pTail;
    return Link(prev, prev ? prev->next : nullptr, value);
  }

  // The first element equal to `value` after startAfter (null: from the head), or null.
  POSITION Find(const T& value, POSITION startAfter = nullptr) const {
    for (Node* n = startAfter ? ToNode(startAfter)->next : m_pHead; n; n = n->next)
      if (n->data == value) return ToPos(n);
    return nullptr;
  }
  // The position of the nIndex-th element (from 0), or null.
  POSITION FindIndex(int nIndex) const {
    if (nIndex < 0) return nullptr;
    Node* n = m_pHead;
    while (n && nIndex-- > 0) n = n->next;
    return ToPos(n);
  }

 protected:
  // Appends copies of the other list's elements.
  void AppendList(const PositionList& other) {
    for (Node* n = other.m_pHead; n; n = n->next) AddTail(n->data);
  }

 private:
  struct Node {
    Node* prev;
    Node* next;
    T data;
  };
  static POSITION ToPos(Node* n) { return reinterpret_cast<POSITION>(n); }
  static Node* ToNode(POSITION p) { return reinterpret_cast<Node*>(p); }
  POSITION Link(Node* prev, Node* next, const T& value) {
    Node* n = new Node{prev, next, value};
    (prev ? prev->next : m_pHead) = n;
    (next ? next->prev : m_pTail) = n;
    ++m_nCount;
    return ToPos(n);
  }

  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  int m_nCount = 0;
};

// A growable array of values, the common part of CObArray and CWordArray. Indexes are
// checked (std::out_of_range).
template <class T>
class IndexedArray {
 public:
  int GetSize() const { return static_cast<int>(m_data.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_data.empty(); }
  // New elements are zero.
  void SetSize(int nNewSize) { m_data.resize(nNewSize > 0 ? size_t(nNewSize) : 0); }
  void RemoveAll() { m_data.clear(); }

  T GetAt(int nIndex) const { return m_data.at(Index(nIndex)); }
  void SetAt(int nIndex, T value) { m_data.at(Index(nIndex)) = value; }
  T& ElementAt(int nIndex) { return m_data.at(Index(nIndex)); }
  T operator[](int nIndex) const { return GetAt(nIndex); }
  T& operator[](int nIndex) { return ElementAt(nIndex); }
  const T* GetData() const { return m_data.data(); }
  T* GetData() { return m_data.data(); }

  // Sets element nIndex, growing the array (with zeros) when needed. REQUIRES: nIndex >= 0.
  void SetAtGrow(int nIndex, T value) {
    if (nIndex >= GetSize()) SetSize(nIndex + 1);
    SetAt(nIndex, value);
  }
  // Appends; returns the new element's index.
  int Add(T value) {
    m_data.push_back(value);
    return GetUpperBound();
  }
  // Inserts nCount copies before nIndex (nIndex == GetSize() appends).
  void InsertAt(int nIndex, T value, int nCount = 1) {
    if (nIndex < 0 || nIndex > GetSize()) throw std::out_of_range("IndexedArray::InsertAt");
    m_data.insert(m_data.begin() + nIndex, size_t(nCount > 0 ? nCount : 0), value);
  }
  // Removes nCount elements from nIndex on. REQUIRES: they exist.
  void RemoveAt(int nIndex, int nCount = 1) {
    if (nCount < 0 || nIndex < 0 || nIndex > GetSize() - nCount)
      throw std::out_of_range("IndexedArray::RemoveAt");
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
  }

 protected:
  static size_t Index(int nIndex) {
    if (nIndex < 0) throw std::out_of_range("IndexedArray index");
    return size_t(nIndex);
  }

  std::vector<T> m_data;
};

}  // namespace classlib::detail

class CObList : public CObject, public classlib::detail::PositionList<CObject*> {
  CL_DECLARE_DYNAMIC(CObList)
 public:
  CObList() = default;
  using PositionList::AddHead;
  using PositionList::AddTail;
  // Puts the other list's objects after (AddTail) or before (AddHead) this list's, in their
  // order. REQUIRES: pNewList is another list.
  void AddTail(const CObList* pNewList) { AppendList(*pNewList); }
  void AddHead(const CObList* pNewList) {
    for (POSITION pos = pNewList->GetTailPosition(); pos;) AddHead(pNewList->GetPrev(pos));
  }
  void Serialize(CArchive& ar) override;
};

class CStringList : public CObject, public classlib::detail::PositionList<CString> {
  CL_DECLARE_DYNAMIC(CStringList)
 public:
  CStringList() = default;
  using PositionList::AddHead;
  using PositionList::AddTail;
  void AddTail(const CStringList* pNewList) { AppendList(*pNewList); }
  void Serialize(CArchive& ar) override;
};

class CObArray : public CObject, public classlib::detail::IndexedArray<CObject*> {
  CL_DECLARE_DYNAMIC(CObArray)
 public:
  CObArray() = default;
  void Serialize(CArchive& ar) override;
};

class CWordArray : public CObject, public classlib::detail::IndexedArray<uint16_t> {
  CL_DECLARE_DYNAMIC(CWordArray)
 public:
  CWordArray() = default;
  void Serialize(CArchive& ar) override;
};

#endif
