// The archive layouts of the object classes: exact bytes of project members with their
// connection records, records always written whole and never shared after reading, a round
// trip of every class, and passwords that never appear in clear.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "kyt_obj_top.h"
#include "kyt_oproj.h"
#include "winsys/env.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Bytes of a string as the archive writes one shorter than 255.
Bytes Str(const std::string& text) {
  // The length goes into a single byte, so an empty text becomes the one byte 0 and "Sales"
  // becomes 5 followed by its five letters. The cast drops higher bits without a warning, so keep
  // expected texts below 255 characters.
  Bytes bytes{static_cast<uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}
// Low byte first: Word(0x8003) gives the bytes 03 80.
Bytes Word(uint16_t w) { return {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)}; }
// Builds the tag that stands before an object whose class has not yet occurred in the archive: the
// word 0xFFFF, the schema number 1, the length of the name as a word, and the name without a
// terminator. For "CKytOSess" that is FF FF 01 00 09 00 and nine letters.
Bytes NewClass(const std::string& name) {
  Bytes bytes = Word(0xFFFF);
  for (const Bytes& part : {Word(1), Word(static_cast<uint16_t>(name.size()))}) {
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}
// Joins the parts in the order given, so an expected archive can be read from left to right in the
// order its fields are written.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Serializes the list itself, so the result starts with the count as a word and then holds each
// object with its class tag. The list and its objects stay the caller's, which lets tests put
// stack objects into it.
Bytes StoreList(CObList& list) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    list.Serialize(ar);
    // The archive buffers what it is given; closing it brings the last bytes into the file before
    // GetData looks at them.
    ar.Close();
  }
  return file.GetData();
}

// Reads a list; the objects read belong to the list's deleter.
struct OwnedList : CObList {
  // Frees the objects, while the base destructor frees only the list's nodes. For that reason
  // nothing on the stack may be added to such a list.
  ~OwnedList() override {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) delete GetNext(pos);
  }
};

// Appends what the bytes hold to the list. An archive exception passes through to the caller,
// which the test of the wrong record class relies on.
void LoadList(const Bytes& bytes, OwnedList& list) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  list.Serialize(ar);
}

// Looks for the text as one unbroken run of raw bytes. An empty text is found in any non-empty
// archive, so the question only makes sense for a text with characters in it.
bool Contains(const Bytes& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class ObjArchiveTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Reading an object looks its class up by name, so the classes must be registered before any
    // test of the suite loads an archive.
    KytRegisterObjects();
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/kyt_objarc_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    s_windir = new std::string(dir);
    winsys::env_set("KYT_WINDIR", *s_windir);  // the password key is made here
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*s_windir);
    delete s_windir;
  }

  // Leaves the password empty, so the record's stored password is the single byte 0 and the
  // expected archives can be written out by hand. Tests that need a password set it themselves, on
  // a record made anew for each test.
  void SetUp() override {
    record_.m_strName = "Sales";
    record_.m_strUser = "grafter";
    record_.m_strDatabase = "sales_db";
  }

  // One directory serves the whole suite. A test that points KYT_WINDIR elsewhere must set it back
  // to this one before it ends.
  static std::string* s_windir;
  // Deliberately of a derived record class: the archives below must name CKytOSess instead.
  // Members only borrow it, so it must outlive them.
  CKytOSessR record_;
};

std::string* ObjArchiveTest::s_windir = nullptr;

// Pins the field order: the table's name, then the whole record under its plain class, then the
// owner. The description set on the record has no place in the expected bytes, so writing it would
// make the comparison fail.
TEST_F(ObjArchiveTest, AProjectTableIsWrittenWithAPlainCopyOfItsRecord) {
  record_.m_strDescription = "never archived";
  CKytOPTable member;
  member.m_strName = "SAPLINGS";
  member.m_strOwner = "GRAFTER";
  // Without a second argument the member borrows the record and does not delete it.
  member.SetConnection(&record_);
  CObList list;
  list.AddTail(&member);

  const Bytes expected = Cat({Word(1), NewClass("CKytOPTable"), Str("SAPLINGS"), NewClass("CKytOSess"),
                              Str("Sales"), Str("grafter"), Str(""), Str("sales_db"), Str("GRAFTER")});
  EXPECT_EQ(StoreList(list), expected);
}

TEST_F(ObjArchiveTest, TwoMembersSharingARecordEachWriteItWhole) {
  CKytOPTable saplings, plots;
  saplings.m_strName = "SAPLINGS";
  plots.m_strName = "PLOTS";
  saplings.m_strOwner = plots.m_strOwner = "GRAFTER";
  saplings.SetConnection(&record_);
  plots.SetConnection(&record_);
  CObList list;
  list.AddTail(&saplings);
  list.AddTail(&plots);

  // Indexes: 1 class CKytOPTable, 2 SAPLINGS, 3 class CKytOSess, 4 SAPLINGS's record, 5 PLOTS, 6 PLOTS's
  // record: the second record is a new object of class 3, not a reference to object 4.
  const Bytes record = Cat({Str("Sales"), Str("grafter"), Str(""), Str("sales_db")});
  // A class already met is written as its index with the top bit set, so 0x8001 is class 1 and
  // 0x8003 is class 3. A reference to the first record would have been the bare word 4 with no
  // fields after it.
  const Bytes expected =
      Cat({Word(2), NewClass("CKytOPTable"), Str("SAPLINGS"), NewClass("CKytOSess"), record,
           Str("GRAFTER"), Word(0x8001), Str("PLOTS"), Word(0x8003), record, Str("GRAFTER")});
  EXPECT_EQ(StoreList(list), expected);

  // The same object written again into one archive still writes its record whole.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // Calling Serialize directly writes neither a count nor a tag for the table. The first class
    // the archive meets is therefore CKytOSess, which gets index 1, and the second record starts
    // with 0x8001 where the list above had 0x8003.
    saplings.Serialize(ar);
    saplings.Serialize(ar);
    ar.Close();
  }
  const Bytes once = Cat({Str("SAPLINGS"), NewClass("CKytOSess"), record, Str("GRAFTER")});
  EXPECT_EQ(file.GetData(), Cat({once, Str("SAPLINGS"), Word(0x8001), record, Str("GRAFTER")}));
}

// Writing and reading are separate guarantees: the writer repeats a shared record, and the reader
// must also split one that arrives as a reference. Both archives have to give the same two
// independent members.
TEST_F(ObjArchiveTest, ObjectsReadBackEachOwnTheirRecord) {
  CKytOPTable saplings, plots;
  saplings.m_strName = "SAPLINGS";
  plots.m_strName = "PLOTS";
  saplings.SetConnection(&record_);
  plots.SetConnection(&record_);
  CObList list;
  list.AddTail(&saplings);
  list.AddTail(&plots);
  const Bytes written = StoreList(list);

  // The same archive with PLOTS's record made a reference to SAPLINGS's (object 4), as an
  // archive written elsewhere may hold it.
  const Bytes record = Cat({Str("Sales"), Str("grafter"), Str(""), Str("sales_db")});
  // Word(4) has no top bit, so it names object 4, the record already read, instead of a class. The
  // empty strings are the owners, which this test leaves unset.
  const Bytes referring = Cat({Word(2), NewClass("CKytOPTable"), Str("SAPLINGS"), NewClass("CKytOSess"),
                               record, Str(""), Word(0x8001), Str("PLOTS"), Word(4), Str("")});

  for (const Bytes& bytes : {written, referring}) {
    OwnedList read;
    LoadList(bytes, read);
    ASSERT_EQ(read.GetCount(), 2);
    auto* first = static_cast<CKytOPTable*>(read.GetHead());
    auto* second = static_cast<CKytOPTable*>(read.GetTail());
    ASSERT_NE(first->GetConnection(), nullptr);
    ASSERT_NE(second->GetConnection(), nullptr);
    // Both members own their record, so one record held by both would be deleted twice when the
    // list goes.
    EXPECT_NE(first->GetConnection(), second->GetConnection());
    EXPECT_TRUE(first->OwnsConnection());
    EXPECT_TRUE(second->OwnsConnection());
    for (const CKytOSess* r : {first->GetConnection(), second->GetConnection()}) {
      // The records were written from a CKytOSessR, but come back as the plain class named in the
      // archive.
      EXPECT_EQ(r->GetRuntimeClass(), CL_RUNTIME_CLASS(CKytOSess));
      EXPECT_EQ(r->m_strName, "Sales");
      EXPECT_EQ(r->m_strUser, "grafter");
      EXPECT_EQ(r->m_strDatabase, "sales_db");
      // The four flags are not in the archive, so a record just read must have them at zero; the
      // sum checks them together.
      EXPECT_EQ(r->m_bShowSys + r->m_bShowSystem + r->m_bViewByOwner + r->m_bDba, 0);
      EXPECT_EQ(r->m_pContext, nullptr);
    }
  }
}

TEST_F(ObjArchiveTest, ARecordOfAnotherClassIsAnArchiveError) {
  // A table where the record should be: the reader refuses it and frees what it made.
  const Bytes bytes = Cat({Word(1), NewClass("CKytOPTable"), Str("SAPLINGS"), NewClass("CKytOCTable"),
                           Str("X"), Word(0), Str("O"), Str("GRAFTER")});
  // Stays empty on failure, although the archive's count promises one object.
  OwnedList read;
  try {
    LoadList(bytes, read);
    FAIL() << "read a table as a connection record";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badClass);
  }
  EXPECT_EQ(read.GetCount(), 0);
}

// Fills every field a class archives, then checks the copy read back has them.
TEST_F(ObjArchiveTest, EveryClassRoundTrips) {
  // Includes the classes that serve as bases of others, since each of them can also be created by
  // name and archived.
  const char* names[] = {
      "CKytObj",       "CKytORoot",    "CKytObjF",       "CKytOFProj",     "CKytOFSess",
      "CKytObjD",      "CKytObjDF",    "CKytOFOwner",    "CKytObjDFC",     "CKytOFTable",
      "CKytOFView",    "CKytOFIndex",  "CKytOFDBLink",   "CKytOFSynonym",  "CKytOFSnapshot",
      "CKytObjDFS",    "CKytOFUser",   "CKytOFRole",     "CKytOProj",      "CKytOSess",
      "CKytOSessL",    "CKytOSessR",   "CKytObjC",       "CKytOCTable",    "CKytOCView",
      "CKytOCSynonym", "CKytOCIndex",  "CKytOCDBLink",   "CKytOCSnapshot", "CKytObjS",
      "CKytOSUser",    "CKytOSRole",   "CKytOPTable",    "CKytOPView",     "CKytOPSynonym",
      "CKytOPIndex",   "CKytOPDBLink", "CKytOPSnapshot", "CKytOPUser",     "CKytOPRole",
  };
  record_.m_strPassword = "blossom";
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const CRuntimeClass* cls = CRuntimeClass::FromName(name);
    ASSERT_NE(cls, nullptr);
    CObject* made = cls->CreateObject();
    auto* obj = static_cast<CKytObj*>(made);
    // Gives each object a different, non-empty name, so a name that was lost or mixed up shows in
    // the comparison.
    obj->m_strName = "N " + CString(name);
    // The casts choose the fields by family: a table passes both this test and the next, a project
    // neither. The record is only borrowed, so deleting the object later leaves the fixture's
    // record alone.
    if (auto* d = dynamic_cast<CKytObjD*>(obj)) d->SetConnection(&record_);
    if (auto* c = dynamic_cast<CKytObjC*>(obj)) c->m_strOwner = "OWNER";
    if (auto* s = dynamic_cast<CKytOSess*>(obj)) {
      s->m_strUser = "u";
      s->m_strPassword = "p w";
      s->m_strDatabase = "db";
    }
    if (auto* p = dynamic_cast<CKytOProj*>(obj)) {
      p->m_strPath = "/home/u/p.zpj";
      p->m_strDescription = "desc";
    }

    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      // Unlike a direct Serialize call, this writes the class tag first, from which ReadObject
      // knows what to create.
      ar.WriteObject(obj);
      ar.Close();
    }
    // Writing left the position at the end of the file; reading has to begin at the start.
    file.Seek(0, CFile::begin);
    CArchive in(&file, CArchive::load);
    CObject* back = in.ReadObject(CL_RUNTIME_CLASS(CKytObj));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRuntimeClass(), cls);
    // Anything left over would mean that the class writes more than it reads, and in a list the
    // next object would then start at the wrong byte.
    EXPECT_EQ(in.GetBytesRemaining(), 0u);
    auto* copy = static_cast<CKytObj*>(back);
    EXPECT_EQ(copy->m_strName, obj->m_strName);
    if (auto* d = dynamic_cast<CKytObjD*>(copy)) {
      ASSERT_NE(d->GetConnection(), nullptr);
      EXPECT_EQ(d->GetConnection()->m_strName, "Sales");
      EXPECT_EQ(d->GetConnection()->m_strPassword, "blossom");
      EXPECT_EQ(d->GetConnection()->m_strDatabase, "sales_db");
    }
    if (auto* c = dynamic_cast<CKytObjC*>(copy)) {
      EXPECT_EQ(c->m_strOwner, "OWNER");
    }
    if (auto* s = dynamic_cast<CKytOSess*>(copy)) {
      EXPECT_EQ(s->m_strUser, "u");
      EXPECT_EQ(s->m_strPassword, "p w");
      EXPECT_EQ(s->m_strDatabase, "db");
    }
    if (auto* p = dynamic_cast<CKytOProj*>(copy)) {
      EXPECT_EQ(p->m_strPath, "/home/u/p.zpj");
      EXPECT_EQ(p->m_strDescription, "desc");
    }
    delete back;
    delete made;
  }
}

// The member goes through a complete write and read with a password that is different in each run,
// so the result cannot depend on one well-chosen text.
TEST_F(ObjArchiveTest, ARandomPasswordIsNowhereInClearAndReadsBack) {
  std::mt19937 random(std::random_device{}());
  // The printable ASCII characters without the space.
  std::uniform_int_distribution<int> printable('!', '~');
  std::string password;
  while (password.size() < 24) password += static_cast<char>(printable(random));
  record_.m_strPassword = CString(password);

  CKytOPRole role;
  role.m_strName = "CLERK";
  role.SetConnection(&record_);
  CObList list;
  list.AddTail(&role);
  const Bytes bytes = StoreList(list);
  EXPECT_FALSE(Contains(bytes, password));
  // The marker at the head of a protected password shows that one was stored, so the check above
  // does not pass merely because the password was left out.
  EXPECT_TRUE(Contains(bytes, "$kyt1$"));

  OwnedList read;
  LoadList(bytes, read);
  ASSERT_EQ(read.GetCount(), 1);
  EXPECT_EQ(static_cast<CKytOPRole*>(read.GetHead())->GetConnection()->m_strPassword,
            CString(password));
}

TEST_F(ObjArchiveTest, APasswordThatCannotBeProtectedIsNeverWritten) {
  // A Windows directory that cannot be made (below a plain file): no key, so no archive.
  const std::string blocker = *s_windir + "/plain-file";
  {
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  // The test counts on the key being sought when the password is written, not kept from the
  // earlier tests of the suite.
  ASSERT_TRUE(winsys::env_set("KYT_WINDIR", blocker + "/windir"));
  record_.m_strPassword = "secret-pw";
  CKytOPUser user;
  user.m_strName = "GRAFTER";
  user.SetConnection(&record_);
  // Declared outside the try block, so that whatever reached it before the refusal can still be
  // searched afterwards.
  CMemFile file;
  bool refused = false;
  try {
    CArchive ar(&file, CArchive::store);
    user.Serialize(ar);
    ar.Close();
  } catch (const CKytPasswordProtectException& e) {
    refused = true;
    EXPECT_NE(e.GetErrorMessage().Find("password"), -1);
  }
  // The environment belongs to the whole process. It is put back before the outcome is checked, so
  // that other tests find their key again.
  ASSERT_TRUE(winsys::env_set("KYT_WINDIR", *s_windir));
  EXPECT_TRUE(refused);
  EXPECT_FALSE(Contains(file.GetData(), "secret-pw"));
}

TEST_F(ObjArchiveTest, OlderAndForeignPasswordsAreKept) {
  // A clear password of an older file is taken as it is; a protected one this key cannot
  // open reads as empty and is written back unchanged.
  const std::string foreign = "$kyt1$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  struct Case {
    std::string stored;
    const char* password;
  } cases[] = {{"blossom", "blossom"}, {foreign, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const Bytes bytes = Cat({Word(1), NewClass("CKytOPUser"), Str("GRAFTER"), NewClass("CKytOSess"),
                             Str("Sales"), Str("grafter"), Str(c.stored), Str("sales_db")});
    OwnedList read;
    LoadList(bytes, read);
    ASSERT_EQ(read.GetCount(), 1);
    CKytOSess* r = static_cast<CKytOPUser*>(read.GetHead())->GetConnection();
    EXPECT_EQ(r->m_strPassword, c.password);
    // Only the foreign password is compared byte for byte. The clear one would be written back in
    // protected form, so its archive is bound to differ from the one read.
    if (*c.password == '\0') {
      EXPECT_EQ(StoreList(read), bytes);
    }
  }
}

}  // namespace
