/*
 * Implements archiving for the test classes, each Serialize branching on the archive's direction,
 * and builds raw little-endian bytes by hand, with class tags assembled from the word and text
 * helpers.
 */
#include "test_classes.h"

CL_IMPLEMENT_SERIAL(CTestItem, CObject, 1)
CL_IMPLEMENT_SERIAL(CTestOther, CObject, 1)
CL_IMPLEMENT_SERIAL(CTestDerived, CTestItem, 1)
CL_IMPLEMENT_SERIAL(CTestHolder, CObject, 1)
CL_IMPLEMENT_SERIAL(CTestItemHolder, CObject, 1)
CL_IMPLEMENT_DYNAMIC(CTestDynamic, CObject)

void CTestItem::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_name;
  else
    ar >> m_name;
}

void CTestOther::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_name;
  else
    ar >> m_name;
}

CTestHolder::~CTestHolder() {
  if (m_bOwnsChild) delete m_pChild;
}

void CTestHolder::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_pChild;
    return;
  }
  bool isReference = false;
  m_pChild = ar.ReadObject(nullptr, &isReference);
  // A back reference points to an object an earlier read made, so the destructor must not delete
  // it a second time.
  m_bOwnsChild = !isReference;
}

void CTestItemHolder::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_pItem;
  else
    ar >> m_pItem;
}

void Append(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

void AppendWord(Bytes& out, uint16_t w) {
  out.push_back(uint8_t(w));
  out.push_back(uint8_t(w >> 8));
}

void AppendDword(Bytes& out, uint32_t dw) {
  // Low word first, so 0x12345678 is appended as 78 56 34 12.
  AppendWord(out, uint16_t(dw));
  AppendWord(out, uint16_t(dw >> 16));
}

// Name "AB" with schema 1 gives FF FF 01 00 02 00 41 42: marker, schema, byte length, then text.
Bytes NewClassTag(const std::string& name, uint16_t schema) {
  Bytes out;
  AppendWord(out, 0xFFFF);
  AppendWord(out, schema);
  AppendWord(out, uint16_t(name.size()));
  Append(out, name);
  return out;
}
