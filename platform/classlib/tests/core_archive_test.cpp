// The archive's byte format, written and read back, and its refusal of bad input. Expected
// bytes are spelled out here from the format, never produced by the writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/core.h"
#include "largest_allocation.h"
#include "test_classes.h"

namespace {

// Runs `write` on a storing archive over a memory file and returns the bytes.
template <class Fn>
Bytes Store(Fn write, int bufferSize = 4096) {
  // The file must outlive the archive that writes to it, so it is declared outside the inner
  // scope.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store, bufferSize);
    write(ar);
    // Close pushes the buffered bytes into the file; GetData below depends on that having
    // happened.
    ar.Close();
  }
  return file.GetData();
}

// A loading archive over a copy of `bytes`.
struct Loader {
  explicit Loader(const Bytes& bytes, int bufferSize = 4096)
      : file(bytes.data(), bytes.size()), ar(&file, CArchive::load, bufferSize) {}
  // Declared before the archive on purpose: members are built in this order and destroyed in
  // reverse, so the archive has a live file at both ends of its life.
  CMemFile file;
  CArchive ar;
};

// An initializer list of byte lists lets a test spell an archive out record by record, in the
// order in which the bytes lie in the file.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes ItemPayload(const std::string& name) {
  // One length byte, then the characters: "BC" gives 02 42 43. This is right only for names under
  // 255 bytes, since from 255 on the archive uses a longer prefix.
  Bytes out{uint8_t(name.size())};
  Append(out, name);
  return out;
}

// The list does not own its elements, so tests that load one must free them here. Each element is
// unlinked before it is deleted, and the list ends up empty.
void DeleteAll(CObList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// Runs `read` over the bytes and turns the outcome into a value that a table can hold: the cause
// of the archive exception, or `none` if the read finishes. Another kind of exception is not
// caught and fails the test. The reader is a plain function pointer, so only lambdas without
// captures fit.
CArchiveException::Cause LoadCause(const Bytes& bytes, void (*read)(CArchive&)) {
  Loader in(bytes);
  try {
    read(in.ar);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return CArchiveException::none;
}

TEST(ArchiveObjects, ListOfTwoObjectsOfOneClassUsesClassReferenceForTheSecond) {
  CObList list;
  CTestItem a("A"), b("BC");
  list.AddTail(&a);
  list.AddTail(&b);
  // The count word 2 comes first. The class then takes index 1, "A" index 2 and "BC" index 3. The
  // second object names its class by 0x8001, the class bit 0x8000 plus index 1, stored as 01 80.
  Bytes expected = Concat(
      {{0x02, 0x00}, NewClassTag("CTestItem"), ItemPayload("A"), {0x01, 0x80}, ItemPayload("BC")});
  Bytes written = Store([&](CArchive& ar) { list.Serialize(ar); });
  EXPECT_EQ(written, expected);

  // The reader is given the spelled-out bytes rather than the written ones, so a mistake shared by
  // writer and reader cannot cancel itself out.
  Loader in(expected);
  CObList read;
  read.Serialize(in.ar);
  ASSERT_EQ(read.GetCount(), 2);
  auto* first = dynamic_cast<CTestItem*>(read.GetHead());
  auto* second = dynamic_cast<CTestItem*>(read.GetTail());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->m_name, "A");
  EXPECT_EQ(second->m_name, "BC");
  EXPECT_EQ(in.ar.GetBytesRemaining(), 0u);
  DeleteAll(read);
}

TEST(ArchiveObjects, ObjectWrittenTwiceIsReferredToByItsIndexTheSecondTime) {
  CTestItem a("A");
  // Class index 1, object index 2.
  Bytes expected = Concat({NewClassTag("CTestItem"), ItemPayload("A"), {0x02, 0x00}});
  EXPECT_EQ(Store([&](CArchive& ar) { ar << &a << &a; }), expected);

  Loader in(expected);
  // Both flags start at the opposite of the value expected, so a ReadObject that left them
  // untouched would fail the checks.
  bool firstIsReference = true, secondIsReference = false;
  std::unique_ptr<CObject> first(in.ar.ReadObject(nullptr, &firstIsReference));
  // The back-reference yields the same pointer as the first read. It stays a raw pointer because
  // `first` already owns the object; a second owner would delete it twice.
  CObject* second = in.ar.ReadObject(CL_RUNTIME_CLASS(CTestItem), &secondIsReference);
  EXPECT_FALSE(firstIsReference);
  EXPECT_TRUE(secondIsReference);
  EXPECT_EQ(second, first.get());
  EXPECT_EQ(static_cast<CTestItem*>(first.get())->m_name, "A");
}

// An item that counts the living instances of its class.
struct CountedItem : CTestItem {
  // The class has no run-time class record of its own, so the archive sees the one inherited from
  // CTestItem and writes that name, as the expected bytes show.
  explicit CountedItem(const char* name) : CTestItem(name) { ++living; }
  ~CountedItem() override { --living; }
  static inline int living = 0;
};

// Copies made just to be written live exactly as long as the archive: freed earlier, the next
// could take an address the archive has seen and be written as a reference to it.
TEST(ArchiveObjects, KeptObjectsAreEachWrittenWholeAndEndWithTheArchive) {
  // Indexes run class 1, objects 2, 3 and 4. All three payloads are present in full; a
  // back-reference such as 02 00 in place of the second or third would mean that two copies had
  // been taken for one object.
  Bytes expected = Concat({NewClassTag("CTestItem"), ItemPayload("A"), {0x01, 0x80},
                           ItemPayload("A"), {0x01, 0x80}, ItemPayload("A")});
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    for (int i = 0; i < 3; ++i) ar.WriteAndKeepObject(std::make_unique<CountedItem>("A"));
    // Checked while the archive is still open: all three copies must be alive here, although the
    // loop gave up its ownership of them at once.
    EXPECT_EQ(CountedItem::living, 3);
    ar.Close();
  }
  EXPECT_EQ(CountedItem::living, 0);
  EXPECT_EQ(file.GetData(), expected);
}

TEST(ArchiveObjects, NullObjectIsTagZero) {
  Bytes expected{0x00, 0x00};
  // A null pointer has neither class nor payload, so the two-byte tag is the whole record.
  EXPECT_EQ(Store([](CArchive& ar) { ar.WriteObject(nullptr); }), expected);
  Loader in(expected);
  // Starts as true to prove that reading a null sets the flag to false.
  bool isReference = true;
  EXPECT_EQ(in.ar.ReadObject(CL_RUNTIME_CLASS(CTestItem), &isReference), nullptr);
  EXPECT_FALSE(isReference);
}

TEST(ArchiveObjects, SelfReferenceWritesBackReferenceToTheObjectBeingWritten) {
  CTestHolder holder;
  holder.m_pChild = &holder;
  // The holder points at itself, so an owning holder would delete itself again from its own
  // destructor.
  holder.m_bOwnsChild = false;
  // The class is index 1 and the holder index 2. The holder's payload is just its child's tag,
  // here 02 00. The writer must therefore enter the holder in its map before serializing the
  // contents; otherwise it would start on the same object again without end.
  Bytes expected = Concat({NewClassTag("CTestHolder"), {0x02, 0x00}});
  EXPECT_EQ(Store([&](CArchive& ar) { ar << &holder; }), expected);

  Loader in(expected);
  std::unique_ptr<CObject> read(in.ar.ReadObject(nullptr));
  auto* h = static_cast<CTestHolder*>(read.get());
  // The reader needs the same order: the new holder has to be in the index map before its contents
  // are read, or index 2 would not be known yet. A child that arrives as a back-reference is left
  // unowned, so deleting `read` frees the holder once.
  EXPECT_EQ(h->m_pChild, h);
  EXPECT_FALSE(h->m_bOwnsChild);
}

TEST(ArchiveObjects, IndexesPastTheShortFormUseTheBigForm) {
  // Class CTestItem takes index 1, the items 2 .. 0x8000; CTestOther then takes 0x8001 and
  // its two objects 0x8002 and 0x8003.
  constexpr int kItems = 0x7FFF;
  // The item at position i gets archive index i + 2, because index 0 stands for null and index 1
  // is the class. The last item, at 0x7FFE, therefore gets 0x8000.
  std::vector<std::unique_ptr<CTestItem>> items;
  for (int i = 0; i < kItems; ++i) items.push_back(std::make_unique<CTestItem>(""));
  CTestOther other1("x"), other2("y");

  Bytes expected = Concat({NewClassTag("CTestItem"), {0x00}});
  // Each further item takes three bytes: class reference 0x8001 and a zero length for its empty
  // name.
  for (int i = 1; i < kItems; ++i) expected.insert(expected.end(), {0x01, 0x80, 0x00});
  expected = Concat({expected, NewClassTag("CTestOther"), ItemPayload("x")});
  // The second CTestOther needs class index 0x8001, too large for the short form. The mark 0x7FFF
  // is followed by a 32-bit value with the class bit on top, 0x80008001, stored as 01 80 00 80.
  // Object references in the big form have the same shape without that bit.
  expected = Concat({expected, {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80}, ItemPayload("y")});
  expected = Concat({expected,
                     {0xFE, 0x7F},                            // item with index 0x7FFE
                     {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},    // item with index 0x7FFF
                     {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00},    // last item, index 0x8000
                     {0x02, 0x00},                            // first item
                     {0xFF, 0x7F, 0x03, 0x80, 0x00, 0x00}});  // other2, index 0x8003

  Bytes written = Store([&](CArchive& ar) {
    for (auto& item : items) ar << item.get();
    ar << &other1 << &other2;
    // These five references straddle the limit. 0x7FFE is the last index the short form can carry;
    // 0x7FFF would read as the mark itself, so it already needs the big form.
    ar << items[0x7FFC].get() << items[0x7FFD].get() << items[kItems - 1].get() << items[0].get()
       << &other2;
  });
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_EQ(written, expected);

  // The stream is about 98,000 bytes long, so a 512-byte buffer has to be refilled many times in
  // the middle of the objects.
  Loader in(expected, 512);
  std::vector<std::unique_ptr<CObject>> read;
  // The first kItems + 2 records are whole objects, and `read` takes ownership of them. Positions
  // match those in `items`, with the two CTestOther objects at kItems and kItems + 1.
  for (int i = 0; i < kItems + 2; ++i) {
    bool isReference = true;
    read.emplace_back(in.ar.ReadObject(nullptr, &isReference));
    ASSERT_FALSE(isReference) << i;
  }
  EXPECT_TRUE(read[kItems]->IsKindOf(CL_RUNTIME_CLASS(CTestOther)));
  EXPECT_EQ(static_cast<CTestOther*>(read[kItems + 1].get())->m_name, "y");
  // Same order as the five references were written. The pointers are only compared, since the
  // vector already owns the objects.
  for (CObject* want : {read[0x7FFC].get(), read[0x7FFD].get(), read[kItems - 1].get(),
                        read[0].get(), read[kItems + 1].get()}) {
    bool isReference = false;
    EXPECT_EQ(in.ar.ReadObject(nullptr, &isReference), want);
    EXPECT_TRUE(isReference);
  }
  EXPECT_EQ(in.ar.GetBytesRemaining(), 0u);
}

TEST(ArchiveStrings, LengthPrefixTakesOneThreeOrSevenBytes) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  // The lengths sit on both sides of each limit. A byte up to 0xFE is the length itself; 0xFF says
  // a 16-bit length follows, and 0xFFFF there says a 32-bit one follows. So 254 takes one byte,
  // 255 three and 65535 seven. 70000 is 0x11170, stored as 70 11 01 00.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65534, {0xFF, 0xFE, 0xFF}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    std::string text(c.length, 'q');
    // A different last character shows up an end that was lost or shifted. The empty string is
    // left out because length - 1 would wrap around.
    if (c.length > 0) text[c.length - 1] = 'z';
    Bytes expected = c.prefix;
    Append(expected, text);
    // A small buffer makes the long strings cross it.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << CString(text); }, 64), expected) << c.length;

    Loader in(expected, 64);
    CString read;
    in.ar >> read;
    EXPECT_EQ(read.str(), text) << c.length;
    EXPECT_EQ(in.ar.GetBytesRemaining(), 0u);
  }
}

TEST(ArchiveStrings, BytesAfterANulSurvive) {
  // The explicit length of 3 is needed; built from the bare literal, the string would stop at the
  // NUL.
  std::string text("a\0b", 3);
  Bytes expected{0x03, 'a', 0x00, 'b'};
  EXPECT_EQ(Store([&](CArchive& ar) { ar << CString(text); }), expected);
  Loader in(expected);
  CString read;
  in.ar >> read;
  EXPECT_EQ(read.str(), text);
}

TEST(ArchiveNumbers, AreLittleEndianOfTheirOwnWidth) {
  // In order: 7F; -2 as FE FF; 0x1234 as 34 12; -1 as four FF; 0x12345678 reversed; 1.5f, which is
  // 0x3FC00000; and 1.5, which is 0x3FF8000000000000. That makes 25 bytes with no padding between
  // values.
  Bytes expected{0x7F, 0xFE, 0xFF, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12,
                 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F};
  Bytes written = Store([](CArchive& ar) {
    ar << uint8_t(0x7F) << int16_t(-2) << uint16_t(0x1234) << int32_t(-1) << uint32_t(0x12345678)
       << 1.5f << 1.5;
  });
  EXPECT_EQ(written, expected);

  Loader in(expected);
  uint8_t by;
  int16_t s;
  uint16_t w;
  int32_t l;
  uint32_t dw;
  float f;
  double d;
  // The bytes carry no type marks, so the variables must have the same types, in the same order,
  // as the values written.
  in.ar >> by >> s >> w >> l >> dw >> f >> d;
  EXPECT_EQ(by, 0x7F);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(l, -1);
  EXPECT_EQ(dw, 0x12345678u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, 1.5);
}

TEST(ArchiveModes, WrongDirectionAndUnarchivableClassesAreRefused) {
  CMemFile file;
  CArchive store(&file, CArchive::store);
  EXPECT_TRUE(store.IsStoring());
  CString s;
  try {
    // The cause says what the archive can do, not what was tried: reading from a storing archive
    // gives writeOnly, and writing to a loading one gives readOnly.
    store >> s;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
  }
  // This class has a run-time class record but is not serializable, so the archive must refuse it
  // when writing, not only when reading.
  CTestDynamic dynamic;
  try {
    store << &dynamic;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badClass);
  }

  // Opening a loading archive over an empty file is no error in itself; only a read would run into
  // the end.
  CMemFile empty;
  CArchive load(&empty, CArchive::load);
  EXPECT_TRUE(load.IsLoading());
  try {
    load << uint16_t(1);
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
  }
}

// Every proper prefix of a good archive ends in an exception, and frees what it read.
TEST(ArchiveBadInput, EveryTruncationIsAnArchiveException) {
  // Three holders: the first owns a new item (class 3, object 4), the second holds null, the
  // third refers back to the first one's item.
  Bytes good = Concat({{0x03, 0x00},
                       NewClassTag("CTestHolder"),
                       NewClassTag("CTestItem"),
                       ItemPayload("child"),
                       {0x01, 0x80, 0x00, 0x00},
                       {0x01, 0x80, 0x04, 0x00}});
  {
    // The uncut bytes must load first, or the exceptions below could come from a mistake in the
    // bytes rather than from the cut.
    Loader in(good);
    CObList list;
    list.Serialize(in.ar);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(in.ar.GetBytesRemaining(), 0u);
    // The first and third holders share one item. This works because the third got it by
    // back-reference and does not own it; with two owners the item would be deleted twice.
    DeleteAll(list);
  }
  // Covers cuts from 0, the empty file, to one byte short of the whole, so they fall inside the
  // count, tags, class names and payloads alike.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    Bytes truncated(good.begin(), good.begin() + long(cut));
    Loader in(truncated);
    CObList list;
    EXPECT_THROW(list.Serialize(in.ar), CArchiveException) << cut;
    // A failed Serialize has to take out the elements it had already added, because the caller
    // cannot tell which of them came from the archive.
    EXPECT_TRUE(list.IsEmpty()) << cut;
  }
}

TEST(ArchiveBadInput, EachFaultEndsInItsCause) {
  using C = CArchiveException;
  // The delete matters only for a read that succeeds; when ReadObject throws, nothing is returned
  // and it has to free its partial work itself.
  auto readObject = [](CArchive& ar) { delete ar.ReadObject(nullptr); };
  auto readItem = [](CArchive& ar) { delete ar.ReadObject(CL_RUNTIME_CLASS(CTestItem)); };
  auto readString = [](CArchive& ar) {
    CString s;
    ar >> s;
  };
  auto readList = [](CArchive& ar) {
    CObList list;
    list.Serialize(ar);
    DeleteAll(list);
  };
  auto readStrings = [](CArchive& ar) {
    CStringList list;
    list.Serialize(ar);
  };
  auto readWords = [](CArchive& ar) {
    CWordArray words;
    words.Serialize(ar);
  };
  // The first read fills the index map: class 1, object 2. The second then tries a reference into
  // that map and asks for a CTestItem.
  auto readTwoObjects = [](CArchive& ar) {
    std::unique_ptr<CObject> first(ar.ReadObject(nullptr));
    delete ar.ReadObject(CL_RUNTIME_CLASS(CTestItem));
  };
  auto readArray = [](CArchive& ar) {
    CObArray array;
    array.Serialize(ar);
    for (int i = 0; i < array.GetSize(); ++i) delete array[i];
  };
  // Either record takes index 1 for its class and 2 for its object. After `item`, the tag 01 00
  // therefore asks for an object where a class is, and 02 80 asks for a class where an object is.
  Bytes item = Concat({NewClassTag("CTestItem"), ItemPayload("a")});
  Bytes other = Concat({NewClassTag("CTestOther"), ItemPayload("o")});

  struct Case {
    const char* what;
    Bytes bytes;
    void (*read)(CArchive&);
    C::Cause cause;
  };
  // A length or count larger than the remaining bytes is endOfFile: a class name of 32 with one
  // byte present, for instance. A name of 64 with all its bytes present is badClass instead. The
  // name with a NUL must be compared over all 11 bytes, or it would pass as CTestItem. Collections
  // refuse null and back-referenced elements as badIndex; an object held twice would also be
  // deleted twice by the loops above.
  const Case cases[] = {
      {"empty input", {}, readObject, C::endOfFile},
      {"string length past the end",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
       readString,
       C::endOfFile},
      {"word string length past the end", {0xFF, 0x00, 0x01, 'a'}, readString, C::endOfFile},
      {"list count past the end", {0xFF, 0xFF, 0x00, 0x00}, readList, C::endOfFile},
      {"string list count past the end", {0x10, 0x00, 0x00}, readStrings, C::endOfFile},
      {"word array count past the end",
       {0x03, 0x00, 0x01, 0x00, 0x02, 0x00},
       readWords,
       C::endOfFile},
      {"class name past the end",
       {0xFF, 0xFF, 0x01, 0x00, 0x20, 0x00, 'C'},
       readObject,
       C::endOfFile},
      {"class name too long", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, Bytes(64, 'C')}),
       readObject, C::badClass},
      {"unknown class", Concat({NewClassTag("CNoSuchClass"), {0x00}}), readObject, C::badClass},
      {"class name with a NUL", Concat({NewClassTag(std::string("CTestItem\0x", 11)), {0x00}}),
       readObject, C::badClass},
      {"registered class that is not archivable", Concat({NewClassTag("CTestDynamic"), {0x00}}),
       readObject, C::badClass},
      {"collection class is not an archive object", Concat({NewClassTag("CObList"), {0x00, 0x00}}),
       readObject, C::badClass},
      {"other schema", Concat({NewClassTag("CTestItem", 2), ItemPayload("a")}), readObject,
       C::badSchema},
      {"new object of the wrong class", other, readItem, C::badClass},
      {"derived class is accepted", Concat({NewClassTag("CTestDerived"), ItemPayload("d")}),
       readItem, C::none},
      {"back-reference of the wrong class", Concat({other, {0x02, 0x00}}), readTwoObjects,
       C::badClass},
      {"child of the wrong class", Concat({NewClassTag("CTestItemHolder"), other}), readObject,
       C::badClass},
      {"object index not seen yet", {0x05, 0x00}, readObject, C::badIndex},
      {"object index that is a class", Concat({item, {0x01, 0x00}}), readTwoObjects, C::badIndex},
      {"class index not seen yet", {0x01, 0x80, 0x00}, readObject, C::badIndex},
      {"class index zero", {0x00, 0x80, 0x00}, readObject, C::badIndex},
      {"class index that is an object", Concat({item, {0x02, 0x80, 0x00}}), readTwoObjects,
       C::badIndex},
      {"big object index not seen yet",
       {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00},
       readObject,
       C::badIndex},
      {"big class index not seen yet",
       {0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80, 0x00},
       readObject,
       C::badIndex},
      {"big object index truncated", {0xFF, 0x7F, 0x02}, readObject, C::endOfFile},
      {"null list element", {0x01, 0x00, 0x00, 0x00}, readList, C::badIndex},
      {"back-reference list element", Concat({{0x02, 0x00}, item, {0x02, 0x00}}), readList,
       C::badIndex},
      {"back-reference array element", Concat({{0x02, 0x00}, item, {0x02, 0x00}}), readArray,
       C::badIndex},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadCause(c.bytes, c.read), c.cause) << c.what;
}

TEST(ArchiveBadInput, AStringLengthPastTheEndAllocatesNothingOfItsSize) {
  // Four gigabytes announced, one byte present.
  Loader in({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'});
  // Reset after the loader is built, so that its own copies and buffer are not counted and only
  // the string read is measured.
  ResetLargestAllocation();
  CString text;
  EXPECT_THROW(in.ar >> text, CArchiveException);
  // One megabyte leaves room for small buffers and for the exception, yet is far below the
  // announced length.
  EXPECT_LT(LargestAllocation(), size_t(1) << 20);
}

TEST(ArchiveBadInput, FailedReadRemovesWhatItMadeFromTheIndexMap) {
  // A holder whose child is a bad reference fails; a later reference to the holder's index
  // must not reach the deleted object.
  Bytes bytes = Concat({NewClassTag("CTestHolder"), {0x09, 0x00}, {0x02, 0x00}});
  Loader in(bytes);
  // The holder takes index 2, then its child asks for the unknown index 9. The stream now stands
  // at the tag 02 00, which the next read takes as a reference to the holder.
  EXPECT_THROW(in.ar.ReadObject(nullptr), CArchiveException);
  try {
    in.ar.ReadObject(nullptr);
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
}

TEST(ArchiveBadInput, NestingDeeperThanTheLimitIsRefused) {
  auto chain = [](int depth) {
    Bytes bytes = NewClassTag("CTestHolder");
    // A holder's payload is its child's tag alone, so each 0x8001 opens one more holder inside the
    // last, and the final 0 gives the innermost a null child. A depth of 3 gives the class tag, 01
    // 80, 01 80, 00 00.
    for (int i = 1; i < depth; ++i) AppendWord(bytes, 0x8001);
    AppendWord(bytes, 0x0000);
    return bytes;
  };
  {
    // The limit itself is still allowed; one level more is refused below. Deleting the outermost
    // holder frees the chain, as each holder owns the new child it read.
    Loader in(chain(CArchive::kMaxNesting));
    delete in.ar.ReadObject(nullptr);
  }
  EXPECT_EQ(LoadCause(chain(CArchive::kMaxNesting + 1),
                      [](CArchive& ar) { delete ar.ReadObject(nullptr); }),
            CArchiveException::generic);
}

TEST(ArchiveFiles, CloseGivesUnreadBytesBackToTheFile) {
  Bytes bytes{0x02, 'h', 'i', 0xAA, 0xBB};
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  CString s;
  ar >> s;
  ar.Close();
  EXPECT_EQ(s, "hi");
  // The string took three bytes, its length and two characters. Close must move the file back over
  // what the archive had read ahead, so that the next reader of the file starts at 0xAA.
  EXPECT_EQ(file.GetPosition(), 3u);
}

TEST(ArchiveFiles, DestroyingAStoringArchiveWritesWhatIsBuffered) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // There is no Close here on purpose: the archive's destructor has to write the bytes out at
    // the end of the scope.
    ar << "ok";
  }
  EXPECT_EQ(file.GetData(), (Bytes{0x02, 'o', 'k'}));
}

TEST(ArchiveFiles, StoringMoreThanAWordOfElementsIsRefused) {
  CWordArray words;
  // 65536 elements, one more than the 0xFFFF that the two-byte count can express. Written anyway,
  // the count would wrap to 0.
  words.SetSize(0x10000);
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  try {
    words.Serialize(ar);
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::generic);
  }
  // An archive still open when destroyed writes out its buffer, which is not wanted after the
  // refused store.
  ar.Abort();
}

}  // namespace
