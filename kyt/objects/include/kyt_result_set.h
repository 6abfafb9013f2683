// The rows of a query: a CKytResultSet holds CKytResultRow objects in fetch order, each
// holding one CKytColumnValue per select-list item. The caller creates the set empty, the
// database context fills it, and the set deletes its rows and their values.
#ifndef KYT_RESULT_SET_H
#define KYT_RESULT_SET_H

#include <cstdint>

#include "classlib/collections.h"
#include "classlib/cstring.h"

// One fetched value. The database context sets the fields that apply to the item's type;
// the others keep their initial empty text and zeros.
class CKytColumnValue : public CObject {
 public:
  CKytColumnValue() = default;
  CKytColumnValue(int16_t indicator, int32_t size, int16_t type)
      : m_nIndicator(indicator), m_nSize(size), m_nType(type) {}

  CString m_strText;         // text, date, rowid or LONG items; empty for null and numbers
  float m_fValue = 0;        // float items; 0 for null
  int32_t m_nValue = 0;      // integer items, and float items truncated toward zero
  int16_t m_nIndicator = 0;  // -1 when the value is null
  int32_t m_nSize = 0;       // 8 numbers, 9 dates, 18 rowids, else the described size
  int16_t m_nType = 0;       // 3 integer, 4 float, 8 LONG, 12 DATE, 11 ROWID, or the text type
};

// One row: its values in select-list order. The row does not delete its values; the result
// set that holds the row does.
class CKytResultRow : public CObArray {
 public:
  CKytResultRow() = default;

  // Appends `value` and returns its index.
  virtual int AddValue(CKytColumnValue* value);
  // REQUIRES: 0 <= index < GetSize() (checked: std::out_of_range).
  virtual CKytColumnValue* GetValue(int index) const;
};

// The rows of one query, owned with their values.
class CKytResultSet : public CObArray {
 public:
  CKytResultSet() = default;
  ~CKytResultSet() override;

  // Deletes every row and its values and leaves the set empty.
  void RemoveAll();
  // Appends `row` (which the set then owns) and returns its index.
  virtual int AddRow(CKytResultRow* row);
  // REQUIRES: 0 <= index < GetSize() (checked: std::out_of_range).
  virtual CKytResultRow* GetRow(int index) const;
};

#endif
