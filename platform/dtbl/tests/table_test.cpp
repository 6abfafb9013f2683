// The grid's contents driven by messages, without a window: cell sizes by type, data copied
// exactly the column's size, rows inserted and deleted at the data cursor, the current row
// following deletions, user text cut at the size, and what the notifications carry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dtbl/dtbl_table.h"

namespace {

using namespace dtbl;

// Drives a bare Table through the messages an owner would send and checks both the replies and the
// stored cells. Build sets up columns and blank rows, SetCell and GetCell move data through raw
// buffers, and the Table accessors then read the result directly. The data cursor is state that
// the messages share: SETDATA, GETDATA, the cell attributes, INSERTROW and DELETEROW act where the
// last SETCURSOR left it, and SetCell and GetCell move it. The helpers take column before row,
// while CellText and CellBytes take row before column. GoogleTest builds a new fixture, and so a
// new Table, for each test.
class TableTest : public ::testing::Test {
 protected:
  intptr_t Send(unsigned msg, uint16_t wParam = 0, intptr_t lParam = 0) {
    unsigned changed = 0;
    return table_.Send(msg, wParam, lParam, &changed);
  }
  intptr_t SendText(unsigned msg, uint16_t wParam, const char* text) {
    return Send(msg, wParam, reinterpret_cast<intptr_t>(text));
  }
  // Columns of (type, size) and `rows` blank rows appended the way every owner fills a grid.
  void Build(std::vector<std::pair<uint16_t, int>> columns, int rows) {
    Send(DTBLM_SETCOLCOUNT, uint16_t(columns.size()));
    // The type goes in before the size, so a size of 10 asked of an integer column meets a column
    // already fixed at four bytes. Replies are not checked here, so such a refusal passes
    // silently.
    for (size_t c = 0; c < columns.size(); ++c) {
      Send(DTBLM_SETCOLTYPE, uint16_t(c), columns[c].first);
      Send(DTBLM_SETCOLSIZE, uint16_t(c), columns[c].second);
    }
    // One SETCURSOR serves the whole loop because the append position stays valid as rows are
    // added.
    Send(DTBLM_SETCURSOR, 0, DTROW_APPEND);
    for (int r = 0; r < rows; ++r) Send(DTBLM_INSERTROW);
  }
  void SetCell(int col, int row, const void* value) {
    Send(DTBLM_SETCURSOR, uint16_t(col), row);
    // `value` must point to at least the column's size in bytes, as that many are copied whatever
    // the text's length. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(Send(DTBLM_SETDATA, 0, reinterpret_cast<intptr_t>(value)), 0);
  }
  // The cell's bytes as GETDATA copies them into a buffer of `capacity` bytes filled with 0xCC.
  std::string GetCell(int col, int row, size_t capacity = 64) {
    // The filler shows which bytes GETDATA wrote; `capacity` must not be below the column's size
    // or the copy would run past the buffer.
    std::string buffer(capacity, '\xCC');
    Send(DTBLM_SETCURSOR, uint16_t(col), row);
    EXPECT_EQ(Send(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(buffer.data())), 0);
    return buffer;
  }

  Table table_;
};

TEST_F(TableTest, IntegerAndCheckBoxColumnsKeepFourBytesWhateverSizeIsAsked) {
  Build({{DTT_INT4, 10}, {DTT_CHECKBOX, 8}, {DTT_ZSTRING, 10}}, 1);
  EXPECT_EQ(table_.GetColumn(0).size, 4);
  EXPECT_EQ(table_.GetColumn(1).size, 4);
  EXPECT_EQ(Send(DTBLM_SETCOLSIZE, 0, 10), kRefused);
  EXPECT_EQ(table_.GetColumn(2).size, 10);

  const int32_t value = -123456;
  SetCell(0, 0, &value);
  std::string bytes = GetCell(0, 0, 8);
  int32_t back = 0;
  std::memcpy(&back, bytes.data(), 4);
  EXPECT_EQ(back, value);
  EXPECT_EQ(bytes.substr(4), std::string(4, '\xCC'));  // four bytes copied, no more
  EXPECT_EQ(table_.CellText(0, 0), "-123456");

  const int32_t checked = 1;
  SetCell(1, 0, &checked);
  EXPECT_EQ(table_.CellText(0, 1), "1");
}

TEST_F(TableTest, AShortTextReadsBackWithZeroBytesUpToTheColumnSize) {
  Build({{DTT_ZSTRING, 10}}, 1);
  char value[10] = "abc";
  SetCell(0, 0, value);
  // The length 10 is given because a string built from the bare literal would stop at the first
  // NUL. Ten column bytes and two untouched filler bytes make up the capacity of 12.
  EXPECT_EQ(GetCell(0, 0, 12), std::string("abc\0\0\0\0\0\0\0", 10) + "\xCC\xCC");

  // A buffer without a NUL in the column's size is stored NUL-ended.
  char full[10];
  std::memset(full, 'x', sizeof full);
  SetCell(0, 0, full);
  EXPECT_EQ(table_.CellText(0, 0), "xxxxxxxxx");
}

TEST_F(TableTest, ShrinkingATextColumnCutsItsCellsAndKeepsThemNulEnded) {
  Build({{DTT_ZSTRING, 12}}, 1);
  char value[12] = "orchard row";
  SetCell(0, 0, value);
  EXPECT_EQ(Send(DTBLM_SETCOLSIZE, 0, 6), 0);
  // Of the six bytes left, five hold text and the last holds the NUL.
  EXPECT_EQ(table_.CellText(0, 0), "orcha");
  EXPECT_EQ(table_.CellBytes(0, 0).size(), 6u);
  EXPECT_EQ(Send(DTBLM_SETCOLSIZE, 0, kMaxCellSize + 1), kRefused);
  EXPECT_EQ(Send(DTBLM_SETCOLSIZE, 0, 0), kRefused);
  EXPECT_EQ(Send(DTBLM_SETCOLSIZE, 0, kMaxCellSize), 0);
}

TEST_F(TableTest, MessagesOutsideTheGridAreRefusedAndChangeNothing) {
  Build({{DTT_ZSTRING, 8}}, 2);
  char buffer[8] = "x";
  struct Case {
    const char* what;
    uint16_t col;
    int32_t row;
  };
  // 0xFFFF is what -1 becomes in the 16-bit parameter. With one column and two rows, column 1 and
  // row 2 are the first positions outside. The refusal is expected from the messages that use the
  // cursor.
  const Case cases[] = {{"column -1 as it travels", 0xFFFF, 0},
                        {"past the last column", 1, 0},
                        {"past the last row", 0, 2},
                        {"the append position", 0, DTROW_APPEND},
                        {"the heading row", 0, DTROW_HEADING},
                        {"the row labels", DTCOL_LABELS, 0}};
  for (const Case& c : cases) {
    Send(DTBLM_SETCURSOR, c.col, c.row);
    EXPECT_EQ(Send(DTBLM_SETDATA, 0, reinterpret_cast<intptr_t>(buffer)), kRefused) << c.what;
    EXPECT_EQ(Send(DTBLM_GETDATA, 0, reinterpret_cast<intptr_t>(buffer)), kRefused) << c.what;
    EXPECT_EQ(Send(DTBLM_GETCELLATTR), kRefused) << c.what;
  }
  EXPECT_EQ(Send(DTBLM_SETCOLTYPE, 0xFFFF, DTT_INT4), kRefused);
  EXPECT_EQ(Send(DTBLM_SETCOLTYPE, 0, 0x99), kRefused);  // not a type of the kit
  // The label column has no data cells, yet it takes a style and a width like a numbered column.
  EXPECT_EQ(Send(DTBLM_SETCOLSTYLE, DTCOL_LABELS, DTCS_CENTER), 0);
  EXPECT_EQ(Send(DTBLM_GETCOLSTYLE, DTCOL_LABELS), intptr_t(DTCS_CENTER));
  EXPECT_EQ(Send(DTBLM_SETCOLWIDTH, DTCOL_LABELS, 12), 0);
  EXPECT_EQ(table_.LabelColumn().width, 12);
  EXPECT_EQ(Send(WM_USER + 999), kRefused);
  EXPECT_EQ(table_.CellText(0, 0), "");
}

TEST_F(TableTest, RowsGoInAtTheCursorWithTheirDataAndTheCurrentRowFollowsDeletions) {
  Build({{DTT_ZSTRING, 4}, {DTT_INT4, 4}}, 0);
  EXPECT_EQ(Send(DTBLM_GETCURROW), DTROW_NONE);
  // Row data: each column's value at its size, in column order.
  auto row = [](const char* text, int32_t n) {
    // Four bytes of text and four of integer, so the number starts at offset 4. The text may have
    // at most three characters, or its NUL would be overwritten.
    std::string data(8, '\0');
    std::memcpy(data.data(), text, std::strlen(text));
    std::memcpy(data.data() + 4, &n, 4);
    return data;
  };
  std::string a = row("a", 1), c = row("c", 3), b = row("b", 2);
  Send(DTBLM_SETCURSOR, 0, DTROW_APPEND);
  EXPECT_EQ(Send(DTBLM_INSERTROW, 0, reinterpret_cast<intptr_t>(a.data())), 0);
  EXPECT_EQ(Send(DTBLM_INSERTROW, 0, reinterpret_cast<intptr_t>(c.data())), 1);
  Send(DTBLM_SETCURSOR, 0, 1);
  // The reply is the new row's index. Inserting at 1 pushes "c" down to row 2, which gives a, b,
  // c.
  EXPECT_EQ(Send(DTBLM_INSERTROW, 0, reinterpret_cast<intptr_t>(b.data())), 1);
  ASSERT_EQ(table_.RowCount(), 3);
  EXPECT_EQ(table_.CellText(1, 0) + table_.CellText(2, 0), "bc");
  EXPECT_EQ(table_.CellText(2, 1), "3");
  Send(DTBLM_SETCURSOR, 0, 7);
  EXPECT_EQ(Send(DTBLM_INSERTROW), kRefused);

  // Row 2 is "c". Deleting row 0 moves it to 1, and deleting row 1 then removes "c" itself,
  // leaving "b" current at 0.
  ASSERT_TRUE(table_.SetCurrent(2, 1));
  Send(DTBLM_SETCURSOR, 0, 0);
  EXPECT_EQ(Send(DTBLM_DELETEROW), 0);
  EXPECT_EQ(Send(DTBLM_GETCURROW), 1);  // the same row, one up
  Send(DTBLM_SETCURSOR, 0, 1);
  EXPECT_EQ(Send(DTBLM_DELETEROW), 0);
  EXPECT_EQ(Send(DTBLM_GETCURROW), 0);  // the last row went: the one before it
  Send(DTBLM_SETCURSOR, 0, 0);
  EXPECT_EQ(Send(DTBLM_DELETEROW), 0);
  EXPECT_EQ(Send(DTBLM_GETCURROW), DTROW_NONE);
  EXPECT_EQ(Send(DTBLM_DELETEROW), kRefused);
  EXPECT_FALSE(table_.SetCurrent(0, 0));
}

TEST_F(TableTest, WhatTheUserTypesIsCutAtTheSizeAndNeverSplitsACharacter) {
  Build({{DTT_ZSTRING, 6}, {DTT_INT4, 4}, {DTT_CHECKBOX, 4}}, 1);
  Send(DTBLM_SETCURSOR, 0, 0);
  Send(DTBLM_SETCELLATTR, 0, DTCA_NULL);
  const char* nullText = "(null)";
  SendText(DTBLM_SETNULLTEXT, 0, nullText);
  // The null text is six characters, one more than a 6-byte column can hold beside its NUL, so it
  // stands in for the cell's data.
  EXPECT_EQ(table_.CellText(0, 0), "(null)");

  EXPECT_TRUE(table_.StoreUserText(0, 0, "ab\xC3\xA9\xC3\xA9"));  // "abéé": 6 bytes
  // Cutting at five bytes would leave the first half of the second é, so the cut falls back to
  // four.
  EXPECT_EQ(table_.CellText(0, 0), "ab\xC3\xA9");                 // 5 fit; the second é does not
  EXPECT_EQ(Send(DTBLM_GETCELLATTR), 0);                          // a stored edit is no longer null

  EXPECT_TRUE(table_.StoreUserText(0, 1, "-42"));
  EXPECT_FALSE(table_.StoreUserText(0, 1, "4x"));
  // The number is beyond the 32-bit range. A refused text leaves the earlier -42 in place.
  EXPECT_FALSE(table_.StoreUserText(0, 1, "99999999999"));
  EXPECT_EQ(table_.CellText(0, 1), "-42");
  EXPECT_TRUE(table_.StoreUserText(0, 2, "7"));
  // A check box keeps 1 for the 7 typed.
  EXPECT_EQ(table_.CellText(0, 2), "1");
}

TEST_F(TableTest, ColumnsAddedToFilledRowsStartEmptyAndListItemsSplitAtTabs) {
  Build({{DTT_ZSTRING, 4}}, 2);
  EXPECT_EQ(Send(DTBLM_SETCOLCOUNT, 3), 0);
  // Row 1 existed before column 2 did, so its new cell must be filled in with zero bytes at the
  // default size.
  EXPECT_EQ(table_.CellBytes(1, 2), std::string(size_t(kDefaultTextSize), '\0'));
  EXPECT_EQ(Send(DTBLM_SETCOLCOUNT, kMaxColumns + 1), kRefused);
  EXPECT_EQ(SendText(DTBLM_SETLISTITEMS, 1, "CHAR\tDATE\tLONG RAW"), 0);
  // Only tabs separate items; the space inside "LONG RAW" stays.
  EXPECT_EQ(table_.GetColumn(1).listItems, (std::vector<std::string>{"CHAR", "DATE", "LONG RAW"}));
  EXPECT_EQ(SendText(DTBLM_SETCOLHEADING, 0, "Column\r\nName"), 0);
  EXPECT_EQ(table_.GetColumn(0).heading, "Column\r\nName");
}

TEST_F(TableTest, ANotificationRecordsItsCellAndClearsTheReply) {
  Build({{DTT_ZSTRING, 4}}, 1);
  // A reply left from before must not be taken as the answer to the next notification, so
  // BeginNotify has to reset this 1 to 0.
  Send(DTBLM_SETREPLY, 0, 1);
  table_.BeginNotify(5, 0xFFFB);
  EXPECT_EQ(table_.Reply(), 0);
  EXPECT_EQ(Send(DTBLM_GETNOTIFYROW), 5);
  // The column comes back as the unsigned 16-bit value, not as a negative number.
  EXPECT_EQ(Send(DTBLM_GETNOTIFYCOL), 0xFFFB);
  Send(DTBLM_SETREPLY, 0, 1);
  EXPECT_EQ(table_.Reply(), 1);
}

TEST_F(TableTest, ColoursGoToTheHeadingRowTheRowsAndTheLabelColumnByTheCursor) {
  Build({{DTT_ZSTRING, 4}}, 1);
  Colors black;
  black.text = 0;
  Send(DTBLM_SETCURSOR, 0, DTROW_HEADING);
  EXPECT_EQ(Send(DTBLM_SETROWCOLORS, 0, reinterpret_cast<intptr_t>(&black)), 0);
  EXPECT_EQ(table_.HeadingColors().text, 0u);
  EXPECT_EQ(table_.RowColors(0).text, kDefaultColor);
  // SETCOLCOLORS finds its column through the cursor, unlike SETCOLSTYLE and SETCOLWIDTH, which
  // take it in wParam.
  Send(DTBLM_SETCURSOR, DTCOL_LABELS, 0);
  EXPECT_EQ(Send(DTBLM_SETCOLCOLORS, 0, reinterpret_cast<intptr_t>(&black)), 0);
  EXPECT_EQ(table_.LabelColumn().colors.text, 0u);
  // Only row 0 exists, so row 3 is refused.
  Send(DTBLM_SETCURSOR, 0, 3);
  EXPECT_EQ(Send(DTBLM_SETROWCOLORS, 0, reinterpret_cast<intptr_t>(&black)), kRefused);
}

}  // namespace
