// The collections' own operations and their archive forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classlib/core.h"
#include "test_classes.h"

namespace {

std::string Names(const CObList& list) {
  std::string out;
  // GetNext returns the element at `pos` and moves `pos` on, to null after the last one. The cast
  // is unchecked, so the list must hold nothing but CTestItem objects.
  for (POSITION pos = list.GetHeadPosition(); pos;)
    out += static_cast<const CTestItem*>(list.GetNext(pos))->m_name.str();
  return out;
}

std::string Names(const CStringList& list) {
  std::string out;
  // A comma follows every string, the last included, so that an empty string still shows in the
  // result.
  for (POSITION pos = list.GetHeadPosition(); pos;) out += list.GetNext(pos).str() + ",";
  return out;
}

TEST(CObList, InsertsFindsAndRemovesAtPositions) {
  CTestItem a("a"), b("b"), c("c"), d("d");
  CObList list;
  list.AddTail(&b);
  list.AddHead(&a);
  POSITION pb = list.Find(&b);
  // The list is "ab" here. Inserting d after b gives "abd", and c before d gives "abcd". The
  // position of b stays valid while its neighbours change.
  list.InsertAfter(pb, &d);
  list.InsertBefore(list.Find(&d), &c);
  EXPECT_EQ(Names(list), "abcd");
  EXPECT_EQ(list.FindIndex(2), list.Find(&c));
  EXPECT_EQ(list.FindIndex(4), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
  // With a start position the search begins after it, so a is not found again at its own place.
  EXPECT_EQ(list.Find(&a, list.Find(&a)), nullptr);

  list.RemoveAt(list.Find(&b));
  EXPECT_EQ(Names(list), "acd");
  EXPECT_EQ(list.RemoveHead(), &a);
  EXPECT_EQ(list.RemoveTail(), &d);
  EXPECT_EQ(Names(list), "c");
  list.RemoveAt(list.GetHeadPosition());
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);

  // Walking backwards and appending whole lists.
  CObList other;
  other.AddTail(&c);
  other.AddTail(&d);
  list.AddTail(&b);
  list.AddTail(&other);
  // From the empty list: b, then "bcd" with `other` at the tail, then "cdbcd" with `other` at the
  // head in its own order. `other` keeps its elements, and the same object may stand in a list
  // twice.
  list.AddHead(&other);
  EXPECT_EQ(Names(list), "cdbcd");
  std::string backwards;
  for (POSITION pos = list.GetTailPosition(); pos;)
    backwards += static_cast<CTestItem*>(list.GetPrev(pos))->m_name.str();
  EXPECT_EQ(backwards, "dcbdc");
  EXPECT_EQ(list.GetCount(), 5);
}

TEST(CObList, FailedReadDeletesOnlyTheElementsItAdded) {
  // The list already holds an object of the caller's; the archive has one good element and
  // then a bad reference.
  Bytes bytes{0x02, 0x00};
  for (uint8_t byte : NewClassTag("CTestItem")) bytes.push_back(byte);
  // The good element is an item named "x", with class index 1 and object index 2. The tag 07 00
  // then refers to an index not yet given out.
  bytes.insert(bytes.end(), {0x01, 'x', 0x07, 0x00});
  CTestItem kept("k");
  CObList list;
  list.AddTail(&kept);
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  try {
    list.Serialize(ar);
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
  // Only x is gone. Deleting k as well would be an error, since it lives on the stack of this
  // test.
  EXPECT_EQ(Names(list), "k");
}

TEST(CStringList, ArchivesCountThenStrings) {
  CStringList list;
  list.AddTail("Name");
  list.AddTail(CString());
  list.AddHead("Owner");
  // The empty string still takes a byte, its zero length, so the count of 3 matches three records.
  Bytes expected{0x03, 0x00, 0x05, 'O', 'w', 'n', 'e', 'r', 0x04, 'N', 'a', 'm', 'e', 0x00};
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    list.Serialize(ar);
  }
  EXPECT_EQ(file.GetData(), expected);

  CMemFile in(expected.data(), expected.size());
  CArchive ar(&in, CArchive::load);
  CStringList read;
  // Loading appends to a string list, so "kept" stays in front. The word array below replaces its
  // contents instead.
  read.AddTail("kept");
  read.Serialize(ar);
  EXPECT_EQ(Names(read), "kept,Owner,Name,,");
}

TEST(CWordArray, ArchivesCountThenWordsAndReplacesContents) {
  CWordArray words;
  words.Add(1);
  words.Add(0xC0DE);
  // Setting index 3 in an array of two elements grows it to four; the skipped index 2 is filled
  // with 0.
  words.SetAtGrow(3, 7);
  EXPECT_EQ(words.GetSize(), 4);
  EXPECT_EQ(words[2], 0);
  Bytes expected{0x04, 0x00, 0x01, 0x00, 0xDE, 0xC0, 0x00, 0x00, 0x07, 0x00};
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    words.Serialize(ar);
  }
  EXPECT_EQ(file.GetData(), expected);

  CMemFile in(expected.data(), expected.size());
  CArchive ar(&in, CArchive::load);
  CWordArray read;
  // This element must be gone after loading: the size becomes 4, not 5.
  read.Add(99);
  read.Serialize(ar);
  ASSERT_EQ(read.GetSize(), 4);
  EXPECT_EQ(read[1], 0xC0DE);
  EXPECT_EQ(read[3], 7);
}

TEST(CObArray, IndexedEditsAreCheckedAndArchiveRoundTrips) {
  CTestItem a("a"), b("b"), c("c");
  CObArray array;
  array.Add(&a);
  array.Add(&c);
  // Inserting at 1 moves c up to index 2.
  array.InsertAt(1, &b);
  EXPECT_EQ(array.GetUpperBound(), 2);
  EXPECT_EQ(array[1], &b);
  EXPECT_THROW(array.GetAt(3), std::out_of_range);
  // The array has three elements, so index 5 would leave a gap, and removing two from index 2
  // would run past the end. Both must throw and leave the array as it was, which the checks that
  // follow rely on.
  EXPECT_THROW(array.InsertAt(5, &a), std::out_of_range);
  EXPECT_THROW(array.RemoveAt(2, 2), std::out_of_range);
  array.RemoveAt(0);
  EXPECT_EQ(array[0], &b);

  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    array.Serialize(ar);
  }
  Bytes expected{0x02, 0x00};
  for (uint8_t byte : NewClassTag("CTestItem")) expected.push_back(byte);
  expected.insert(expected.end(), {0x01, 'b', 0x01, 0x80, 0x01, 'c'});
  EXPECT_EQ(file.GetData(), expected);

  // Storing left the file position at the end, so it must go back to the start before the same
  // file is loaded.
  file.Seek(0, CFile::begin);
  CArchive ar(&file, CArchive::load);
  CObArray read;
  read.Serialize(ar);
  ASSERT_EQ(read.GetSize(), 2);
  EXPECT_EQ(static_cast<CTestItem*>(read[0])->m_name, "b");
  EXPECT_EQ(static_cast<CTestItem*>(read[1])->m_name, "c");
  // The array does not own its elements, so the loaded objects are freed here.
  for (int i = 0; i < read.GetSize(); ++i) delete read[i];
}

}  // namespace
