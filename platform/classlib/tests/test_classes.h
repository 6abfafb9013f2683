// Small archivable classes shared by the class-library tests.
#ifndef CLASSLIB_TESTS_TEST_CLASSES_H
#define CLASSLIB_TESTS_TEST_CLASSES_H

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/core.h"

// A named item: writes its name (string).
class CTestItem : public CObject {
  CL_DECLARE_SERIAL(CTestItem)
 public:
  CTestItem() = default;
  explicit CTestItem(const char* name) : m_name(name) {}
  void Serialize(CArchive& ar) override;
  CString m_name;
};

// Another class with the same layout, for wrong-class cases.
class CTestOther : public CObject {
  CL_DECLARE_SERIAL(CTestOther)
 public:
  CTestOther() = default;
  explicit CTestOther(const char* name) : m_name(name) {}
  void Serialize(CArchive& ar) override;
  CString m_name;
};

// A class derived from CTestItem, accepted wherever a CTestItem is expected.
class CTestDerived : public CTestItem {
  CL_DECLARE_SERIAL(CTestDerived)
 public:
  CTestDerived() = default;
};

// Owns one child object of any class (read with CObject as base); a back-referenced child
// is not owned. Chains of holders give nested objects.
class CTestHolder : public CObject {
  CL_DECLARE_SERIAL(CTestHolder)
 public:
  CTestHolder() = default;
  ~CTestHolder() override;
  void Serialize(CArchive& ar) override;
  CObject* m_pChild = nullptr;
  bool m_bOwnsChild = true;
};

// Owns a child that must be a CTestItem (or derived).
class CTestItemHolder : public CObject {
  CL_DECLARE_SERIAL(CTestItemHolder)
 public:
  CTestItemHolder() = default;
  ~CTestItemHolder() override { delete m_pItem; }
  void Serialize(CArchive& ar) override;
  CTestItem* m_pItem = nullptr;
};

// Has a run-time class but cannot be archived or created by name.
class CTestDynamic : public CObject {
  CL_DECLARE_DYNAMIC(CTestDynamic)
 public:
  CTestDynamic() = default;
};

// Bytes as a vector, for comparisons.
using Bytes = std::vector<uint8_t>;
// Appends the bytes of a text (without NUL), of a little-endian word or dword.
void Append(Bytes& out, const std::string& text);
void AppendWord(Bytes& out, uint16_t w);
void AppendDword(Bytes& out, uint32_t dw);
// The bytes of a new-class tag for `name` with schema 1.
Bytes NewClassTag(const std::string& name, uint16_t schema = 1);

#endif
