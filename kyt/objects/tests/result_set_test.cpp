// A result set owns its rows and their values and deletes each exactly once.
#include <gtest/gtest.h>

#include "kyt_result_set.h"

namespace {

// Counts destructor runs through two derived types, so a test can compare how many rows and values
// went into a set with how many were deleted. The counters are global, and the fixture zeroes them
// before each test.
int g_valuesDeleted = 0;
int g_rowsDeleted = 0;

struct CountedValue : CKytColumnValue {
  ~CountedValue() override { ++g_valuesDeleted; }
};
struct CountedRow : CKytResultRow {
  ~CountedRow() override { ++g_rowsDeleted; }
};

// Fills `set` with `rows` rows of `values` values each.
void Fill(CKytResultSet& set, int rows, int values) {
  for (int r = 0; r < rows; ++r) {
    auto* row = new CountedRow;
    for (int v = 0; v < values; ++v) EXPECT_EQ(row->AddValue(new CountedValue), v);
    // The size is read before the add, because a new row's index equals the old size.
    const int index = set.GetSize();
    EXPECT_EQ(set.AddRow(row), index);
  }
}

class ResultSetTest : public ::testing::Test {
 protected:
  void SetUp() override { g_valuesDeleted = g_rowsDeleted = 0; }
};

TEST_F(ResultSetTest, DestroyingASetDeletesEveryRowAndValueOnce) {
  {
    // The inner block ends the set's life before the counts are read: 4 rows and 4 * 3 = 12
    // values.
    CKytResultSet set;
    Fill(set, 4, 3);
  }
  EXPECT_EQ(g_rowsDeleted, 4);
  EXPECT_EQ(g_valuesDeleted, 12);
}

TEST_F(ResultSetTest, AddRowAppendsAndReturnsTheNewIndex) {
  CKytResultSet set;
  Fill(set, 5, 0);
  auto* sixth = new CKytResultRow;
  EXPECT_EQ(set.AddRow(sixth), 5);
  EXPECT_EQ(set.GetRow(5), sixth);
  EXPECT_THROW(set.GetRow(6), std::out_of_range);
  EXPECT_THROW(sixth->GetValue(0), std::out_of_range);
}

TEST_F(ResultSetTest, ASetReusedHoldsOnlyTheSecondFillsRows) {
  CKytResultSet set;
  Fill(set, 3, 2);
  set.RemoveAll();
  EXPECT_EQ(set.GetSize(), 0);
  EXPECT_EQ(g_rowsDeleted, 3);
  EXPECT_EQ(g_valuesDeleted, 6);
  Fill(set, 1, 3);
  ASSERT_EQ(set.GetSize(), 1);
  EXPECT_EQ(set.GetRow(0)->GetSize(), 3);
}

}  // namespace
