// Result sets, rows and values; see kyt_result_set.h.
#include "kyt_result_set.h"

// Holds query results as arrays of pointers, where a result set owns its rows and their values;
// AddValue and AddRow take over the pointer and return its index.
int CKytResultRow::AddValue(CKytColumnValue* value) { return Add(value); }

CKytColumnValue* CKytResultRow::GetValue(int index) const {
  return static_cast<CKytColumnValue*>(GetAt(index));
}

CKytResultSet::~CKytResultSet() { RemoveAll(); }

void CKytResultSet::RemoveAll() {
  for (int i = 0; i < GetSize(); ++i) {
    CKytResultRow* row = GetRow(i);
    // The values go first, as they are reached only through their row.
    for (int j = 0; j < row->GetSize(); ++j) delete row->GetValue(j);
    row->CObArray::RemoveAll();
    delete row;
  }
  CObArray::RemoveAll();
}

int CKytResultSet::AddRow(CKytResultRow* row) {
  SetAtGrow(GetSize(), row);
  return GetUpperBound();
}

CKytResultRow* CKytResultSet::GetRow(int index) const {
  return static_cast<CKytResultRow*>(GetAt(index));
}
