// Projects against the sample database: the project file byte for byte and what its reader
// refuses, the duplicate rule of pastes and removals, writes that fail or are killed part
// way, deletion from the project and the database, New in the local database, and the
// export of the members.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "classlib/archive.h"
#include "classlib/mem_file.h"
#include "kyt_app_records.h"
#include "kyt_dialog_data.h"
#include "kyt_ids.h"
#include "kyt_oproj.h"
#include "kyt_proj_export.h"
#include "kyt_window_layer.h"
#include "objects_fixture.h"

namespace kyt_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using classlib::UiCall;

Bytes Str(const std::string& text) {
  Bytes bytes{static_cast<uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}
// Low byte first, as in the archive: Word(500) gives F4 01.
Bytes Word(uint16_t w) { return {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)}; }
// The tag of a class the archive has not met yet: 0xFFFF, schema 1, the length of the name and the
// name. Later objects of the class carry only its index with the top bit set.
Bytes NewClass(const std::string& name) {
  Bytes bytes = Word(0xFFFF);
  for (const Bytes& part : {Word(1), Word(static_cast<uint16_t>(name.size()))})
    bytes.insert(bytes.end(), part.begin(), part.end());
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A file that cannot be opened gives an empty result and no error, so a missing file shows up as a
// failed comparison.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Creates the file or replaces all of it. Tests use this to lay out a project file directly,
// because the project's own writer does not create a missing one.
void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The contents a project writer gives `members`.
Bytes ProjectBytes(const char* version, const CObList& members) {
  CMemFile file;
  {
    // The inner block and the Close bring the buffered bytes into the memory file before they are
    // taken from it.
    CArchive ar(&file, CArchive::store);
    KytWriteProject(ar, version, members);
    ar.Close();
  }
  return file.GetData();
}

// A member of class Member copying a Base made with `args`, owning a copy of `record`.
template <class Member, class Base, class... Args>
Member* NewMember(const CKytOSess& record, Args... args) {
  // The new record is the last constructor argument, after a name and owner or after a name alone.
  // Making the member moves the record out of this local source, so the source's end does not
  // touch it.
  Base source(args..., new CKytOSess(record));
  return new Member(source);
}

// The application's records: the projects and the local database (SYSTEM of the sample).
class FakeRecords : public CKytAppRecords {
 public:
  // The projects in the list belong to this object, so a test may add one made with new and leave
  // it there.
  ~FakeRecords() override {
    for (POSITION pos = m_projects.GetHeadPosition(); pos;) delete m_projects.GetNext(pos);
  }
  CObList& ProjectList() override { return m_projects; }
  CObList& ConnectionList() override { return m_connections; }
  CKytOSessL* LocalConnection() override { return &m_local; }
  void NewProject() override {}
  CKytOSessR* NewConnection() override { return nullptr; }
  // Notes the path instead of opening anything, so a test can see what was asked for.
  void OpenProjectFile(const CString& path) override { opened.push_back(path.str()); }

  CObList m_projects, m_connections;
  CKytOSessL m_local;
  std::vector<std::string> opened;
};

// Formats numbered by their type names' first letters; asks for no full dialogs.
class FakeLayer : public CKytWindowLayer {
 public:
  void FillMenu(CMenu*, const KytMenu&) override {}
  void OpenDataWindow(const CKytObjC&) override {}
  // Must agree with the number for the type name "Table", so that tables have one format whichever
  // way it is asked for.
  unsigned TableClipboardFormat() override { return TypeClipboardFormat("Table"); }
  unsigned TypeClipboardFormat(const CString& typeName) override {
    // Two letters are needed to keep Synonym and Snapshot apart. For "Table" the result is 0xC000
    // + 0x54 * 256 + 0x61 = 0x11461.
    return 0xC000u + unsigned(static_cast<unsigned char>(typeName[0])) * 256u +
           unsigned(static_cast<unsigned char>(typeName[1]));
  }
  std::unique_ptr<CDialog> MakeDialog(unsigned) override { return nullptr; }
};

class ProjectTest : public ObjectsTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, because the steps below already use its database and its Bind.
    ObjectsTest::SetUp();
    char dir[] = "/tmp/kyt_project_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    env_.Set("KYT_WINDIR", dir_);  // the password key of the project files
    env_.Set("TVX_LOCAL", s_db->Directory());
    // New objects are created through this record, so it needs an account that may create users.
    Bind(records_.m_local, "SYSTEM", kSystemPassword);
    records_.m_local.m_strName = "Local Database";
    records_.m_local.m_strDatabase = "";  // the local database: TVX_LOCAL
    Bind(picker_, "PICKER", kSamplePassword);
    // Keeps the records set before, so that TearDown can put them back; the same goes for the
    // window layer.
    beforeRecords_ = KytSetAppRecords(&records_);
    beforeLayer_ = KytSetWindowLayer(&layer_);
    project_.m_strName = "harvest";
    project_.m_strPath = (dir_ + "/harvest.zpj").c_str();
    CObList none;
    // An empty project is the version and a count of zero. The file has to exist from the start,
    // since writing a project refuses a path where there is none.
    WriteBytes(project_.m_strPath.str(), ProjectBytes(kKytProjectVersion, none));
  }
  void TearDown() override {
    // Both pointers lead to members of this fixture, so they must be replaced before the fixture
    // is destroyed.
    KytSetAppRecords(beforeRecords_);
    KytSetWindowLayer(beforeLayer_);
    fs::remove_all(dir_);
    ObjectsTest::TearDown();
  }

  // The members of the project file, "OWNER.NAME" or "NAME" with the class.
  std::vector<std::string> FileMembers() {
    CObList members;
    // Reads the file anew each time, so the result is what is really on disk and not what some
    // list in memory says.
    project_.ReadProjectFile(members);
    std::vector<std::string> out;
    for (POSITION pos = members.GetHeadPosition(); pos;) {
      auto* member = static_cast<CKytObj*>(members.GetNext(pos));
      // Only schema objects have an owner. A table gives "CKytOPTable ORCHARD.TREES", a user just
      // "CKytOPUser ORCHARD".
      auto* schema = dynamic_cast<CKytObjC*>(member);
      out.push_back(std::string(member->GetRuntimeClass()->m_lpszClassName) + " " +
                    (schema ? schema->m_strOwner.str() + "." : "") + member->m_strName.str());
    }
    // The objects read belong to the caller of ReadProjectFile and have to be freed here.
    DeleteAll(members);
    return out;
  }

  // Offers schema objects as a paste does: each with a record of its own.
  int Paste(std::initializer_list<CKytObj*> objects, CObList& offered) {
    // Puts the objects into the caller's list and passes that list on. On success it holds the
    // members that were added, which the caller deletes; after a refusal it is empty and the
    // objects are gone.
    for (CKytObj* object : objects) offered.AddTail(object);
    return project_.AcceptObjects(offered);
  }

  std::string dir_;
  ScopedEnvironment env_;
  FakeRecords records_;
  FakeLayer layer_;
  // What was set before this test; null is put back just the same.
  CKytAppRecords* beforeRecords_ = nullptr;
  CKytWindowLayer* beforeLayer_ = nullptr;
  CKytOSessL picker_;
  CKytOProj project_;
};

// A schema object as it comes off the clipboard: owning a copy of `record`.
template <class T>
T* Offered(const CKytOSess& record, const char* name, const char* owner) {
  // Made without a record and then given a copy that it owns (the true), so that no two offered
  // objects share one and the caller's record stays untouched.
  auto* object = new T(name, owner, nullptr);
  object->SetConnection(new CKytOSess(record), true);
  return object;
}
template <class T>
T* OfferedByName(const CKytOSess& record, const char* name) {
  // For users and roles, whose constructors take no owner.
  auto* object = new T(name, nullptr);
  object->SetConnection(new CKytOSess(record), true);
  return object;
}

// The project's own writer and the window's differ only in the version they put in front; the
// member list behind it is byte for byte the same, and the reader takes both.
TEST_F(ProjectTest, BothWritersGiveTheExactBytesAndReadEachOther) {
  CKytOSess record;
  record.m_strName = "Orchard";
  record.m_strUser = "ORCHARD";
  record.m_strDatabase = "orchard_db";  // no password: the bytes are fixed
  CObList members;
  members.AddTail(NewMember<CKytOPTable, CKytOCTable>(record, "TREES", "ORCHARD"));
  members.AddTail(NewMember<CKytOPUser, CKytOSUser>(record, "PICKER"));
  const Bytes rec = Cat({Str("Orchard"), Str("ORCHARD"), Str(""), Str("orchard_db")});
  // Indexes: 1 class CKytOPTable, 2 TREES, 3 class CKytOSess, 4 its record, 5 class
  // CKytOPUser, 6 PICKER, 7 its record (class 3).
  const Bytes list = Cat({Word(2), NewClass("CKytOPTable"), Str("TREES"), NewClass("CKytOSess"), rec,
                          Str("ORCHARD"), NewClass("CKytOPUser"), Str("PICKER"), Word(0x8003), rec});

  project_.WriteProjectFile(members);
  // The file holds nothing but the version string and the list: no padding and no trailer.
  EXPECT_EQ(ReadBytes(project_.m_strPath.str()), Cat({Str("7.2.0.1"), list}));
  EXPECT_EQ(ProjectBytes(kKytProjectWindowVersion, members), Cat({Str("1.0.0.1"), list}));

  // What either writer wrote reads back as the same members.
  for (const char* version : {kKytProjectVersion, kKytProjectWindowVersion}) {
    SCOPED_TRACE(version);
    WriteBytes(project_.m_strPath.str(), ProjectBytes(version, members));
    CObList read;
    project_.ReadProjectFile(read);
    ASSERT_EQ(read.GetCount(), 2);
    auto* table = dynamic_cast<CKytOPTable*>(read.GetHead());
    auto* user = dynamic_cast<CKytOPUser*>(read.GetTail());
    ASSERT_TRUE(table && user);
    EXPECT_EQ(table->m_strOwner, "ORCHARD");
    EXPECT_TRUE(table->OwnsConnection() && user->OwnsConnection());
    EXPECT_EQ(user->GetConnection()->m_strDatabase, "orchard_db");
    // Writing what was read gives the same list again, whichever version it came from, so a
    // project keeps its contents when it is saved by the other writer.
    EXPECT_EQ(ProjectBytes(kKytProjectVersion, read), Cat({Str("7.2.0.1"), list}));
    DeleteAll(read);
  }
  DeleteAll(members);
}

// A refused file must leave the caller's list as it was and free whatever had been read before the
// error. Each case fails at a different point of the reading.
TEST_F(ProjectTest, TheReaderTakesOnlyTheEightMemberClasses) {
  // Starts with the full class tag, so it can be used only where CKytOSess has not yet occurred in
  // the archive.
  const Bytes rec = Cat({NewClass("CKytOSess"), Str("L"), Str("U"), Str(""), Str("")});
  const Bytes member = Cat({NewClass("CKytOPTable"), Str("TREES"), rec, Str("ORCHARD")});
  // In the case of one member named twice, the class is index 1 and TREES index 2, so the second
  // Word(2) refers to the member just read. Taking it would put one object into the list twice,
  // and freeing the list would delete it twice. The count of 500 is followed by a single member,
  // so the reader runs out of bytes at the second.
  const struct {
    const char* what;
    Bytes bytes;
    CArchiveException::Cause cause;
  } cases[] = {
      {"a table that is no member",
       Cat({Str("7.2.0.1"), Word(1), NewClass("CKytOCTable"), Str("TREES"), rec, Str("ORCHARD")}),
       CArchiveException::badClass},
      {"a project record among the members",
       Cat({Str("7.2.0.1"), Word(1), NewClass("CKytOProj"), Str("P"), Str("/p.zpj"), Str("")}),
       CArchiveException::badClass},
      {"a null member", Cat({Str("7.2.0.1"), Word(1), Word(0)}), CArchiveException::badIndex},
      {"one member named twice", Cat({Str("7.2.0.1"), Word(2), member, Word(2)}),
       CArchiveException::badIndex},
      {"a count beyond the bytes", Cat({Str("7.2.0.1"), Word(500), member}),
       CArchiveException::endOfFile},
      {"a version longer than the file", Cat({Bytes{200}, Str("7.2")}), CArchiveException::endOfFile},
      {"a member cut short", Cat({Str("7.2.0.1"), Word(1), NewClass("CKytOPTable"), Str("TR")}),
       CArchiveException::endOfFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(project_.m_strPath.str(), c.bytes);
    CObList read;
    auto* before = new CKytOPRole;  // what the list held stays, alone
    read.AddTail(before);
    try {
      project_.ReadProjectFile(read);
      // Notes the failure but does not leave the test, so the list is still checked and freed
      // below.
      ADD_FAILURE() << "read";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
    }
    // One entry means that even members read completely before the error were taken out again.
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetHead(), before);
    DeleteAll(read);
  }
}

// Two objects are the same only when class, name and owner all agree, with upper and lower case
// told apart. A duplicate is dropped without making the paste fail.
TEST_F(ProjectTest, PastesFollowTheDuplicateRule) {
  CObList first;
  ASSERT_EQ(Paste({Offered<CKytOCTable>(system_, "TREES", "ORCHARD"),
                   OfferedByName<CKytOSUser>(system_, "ORCHARD"),
                   OfferedByName<CKytOSRole>(system_, "ORCHARD")},
                  first),
            1);
  // The offered objects became members, the caller's; a user and a role of one name are two.
  ASSERT_EQ(first.GetCount(), 3);
  // The list now holds objects of the member classes in place of the clipboard objects that were
  // put into it.
  EXPECT_TRUE(KytIsProjectMember(first.GetHead()));
  EXPECT_TRUE(static_cast<CKytObjD*>(first.GetHead())->OwnsConnection());
  DeleteAll(first);

  CObList second;
  // Of seven objects four are added. The rule looks at the file and also at what the same paste
  // has added so far, which is why the second HARVESTS goes. The folder is dropped too, and the
  // paste still answers 1.
  ASSERT_EQ(Paste({Offered<CKytOCTable>(system_, "TREES", "ORCHARD"),   // already there
                   Offered<CKytOCTable>(system_, "TREES", "PICKER"),    // another owner
                   Offered<CKytOCTable>(system_, "trees", "ORCHARD"),   // case counts
                   Offered<CKytOCView>(system_, "TREES", "ORCHARD"),    // another class
                   Offered<CKytOCTable>(system_, "HARVESTS", "ORCHARD"),
                   Offered<CKytOCTable>(system_, "HARVESTS", "ORCHARD"),  // twice in one paste
                   new CKytOFTable("Table", nullptr)},                  // no schema object
                  second),
            1);
  // The first TREES is PICKER's table and the second is the view; the names alone do not tell them
  // apart, so the file is checked below as well.
  EXPECT_EQ(Names(second), (std::vector<std::string>{"TREES", "trees", "TREES", "HARVESTS"}));
  DeleteAll(second);
  // New members follow the three of the first paste, in the order they were offered.
  EXPECT_EQ(FileMembers(),
            (std::vector<std::string>{"CKytOPTable ORCHARD.TREES", "CKytOPUser ORCHARD",
                                      "CKytOPRole ORCHARD", "CKytOPTable PICKER.TREES",
                                      "CKytOPTable ORCHARD.trees", "CKytOPView ORCHARD.TREES",
                                      "CKytOPTable ORCHARD.HARVESTS"}));
}

TEST_F(ProjectTest, RemovingMembersLeavesAFileExactlyAsLongAsItsContents) {
  CKytOSess plain(system_);
  plain.m_strPassword.Empty();  // a protected password differs at each write
  CObList pasted;
  ASSERT_EQ(Paste({Offered<CKytOCTable>(plain, "TREES", "ORCHARD"),
                   Offered<CKytOCIndex>(plain, "I_TREES_VARIETY", "ORCHARD"),
                   OfferedByName<CKytOSUser>(plain, "PICKER")},
                  pasted),
            1);
  // Holds the same pointers as the pasted list and owns none of them; only the pasted list is
  // deleted at the end.
  CObList cut;  // the first and the last, as a cut from a window would offer them
  cut.AddTail(pasted.GetHead());
  cut.AddTail(pasted.GetTail());
  CKytOPTable stranger;  // no member of the file: nothing to remove
  stranger.m_strName = "NOSUCH";
  cut.AddTail(&stranger);
  // The removal matches cut objects against the members in the file, and one without a match does
  // not turn the result into a failure.
  ASSERT_EQ(project_.RemoveObjects(cut), 1);
  EXPECT_EQ(cut.GetCount(), 3);  // the caller's still

  CObList rest;
  // The index counts from 0, so this is the middle one, the only member that was not cut.
  rest.AddTail(pasted.GetAt(pasted.FindIndex(1)));
  // The new contents are shorter than the old. Comparing the whole file shows that no bytes of the
  // longer version are left behind the new end.
  EXPECT_EQ(ReadBytes(project_.m_strPath.str()), ProjectBytes(kKytProjectVersion, rest));
  EXPECT_EQ(FileMembers(), (std::vector<std::string>{"CKytOPIndex ORCHARD.I_TREES_VARIETY"}));
  DeleteAll(pasted);
}

// The write of a larger project runs out of file size at byte k, for k over the whole new
// contents: with the signal ignored the write fails, with its default action the process is
// killed in the middle of the write. Either way the old file is whole.
TEST_F(ProjectTest, AFailingOrKilledWriteLeavesThePreviousFileWhole) {
  CObList members;
  for (int i = 0; i < 150; ++i) {
    std::string name = "BIN_" + std::to_string(i);
    members.AddTail(NewMember<CKytOPTable, CKytOCTable>(picker_, name.c_str(), "ORCHARD"));
  }
  CObList old;
  // A single member makes the old file much shorter than the new contents, so a mixture of both
  // would be noticed.
  old.AddTail(NewMember<CKytOPUser, CKytOSUser>(picker_, "GLEANER"));
  project_.WriteProjectFile(old);
  const Bytes before = ReadBytes(project_.m_strPath.str());
  // Only the length can be used later: each member's record has a password, and its protected form
  // differs from one write to the next while its length stays the same.
  const size_t newSize = ProjectBytes(kKytProjectVersion, members).size();
  ASSERT_GT(newSize, 3 * 4096u);  // several writes of the archive's buffer

  // Runs the write in a child process, because the size limit, the signal setting and the death of
  // the process must not touch the test itself. The child works on its own copy of the members.
  auto writeWithLimit = [&](rlim_t limit, bool bKilled) {
    pid_t child = fork();
    if (child == 0) {
      struct rlimit core = {0, 0}, size = {limit, limit};
      // A killed child should not leave a core file behind.
      setrlimit(RLIMIT_CORE, &core);
      // Going past the size limit raises this signal. When it is ignored, the write call returns
      // an error, which reaches the handler below as a file exception; with the default action the
      // process ends on the spot.
      signal(SIGXFSZ, bKilled ? SIG_DFL : SIG_IGN);
      setrlimit(RLIMIT_FSIZE, &size);
      try {
        project_.WriteProjectFile(members);
      } catch (const CFileException&) {
        // _exit leaves without running the destructors and exit handlers inherited from the test
        // program. The 3 tells a reported failure from success and from a signal.
        _exit(3);
      }
      _exit(0);
    }
    int status = 0;
    // Fills in the raw wait status, which the callers take apart with the WIF macros. A plain 0
    // means that the child ended normally with exit code 0.
    waitpid(child, &status, 0);
    return status;
  };
  // Close steps over the first stretch and wide ones after it: 0, 211 and so on to 4009 and 4220,
  // then 5719, 7218 and onwards. Each limit costs two child processes, so trying every byte would
  // take far too long.
  for (size_t k = 0; k < newSize; k += (k < 4200 ? 211 : 1499)) {
    SCOPED_TRACE(k);
    int failed = writeWithLimit(rlim_t(k), false);
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 3) << failed;
    // Compared after both kinds of failure, as only one of them gives the writer a chance to clean
    // up.
    EXPECT_EQ(ReadBytes(project_.m_strPath.str()), before);
    int killed = writeWithLimit(rlim_t(k), true);
    EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGXFSZ) << killed;
    EXPECT_EQ(ReadBytes(project_.m_strPath.str()), before);
  }
  // Enough room: the new contents replace the old at once.
  EXPECT_EQ(writeWithLimit(rlim_t(newSize + 64), true), 0);
  // The contents cannot be compared, as the protected passwords differ from those of the earlier
  // write; the length can.
  EXPECT_EQ(ReadBytes(project_.m_strPath.str()).size(), newSize);

  // A project file that is not there is not made by a write.
  project_.m_strPath = (dir_ + "/gone.zpj").c_str();
  // Writing replaces a project that exists. A path without a file is an error, and the attempt
  // must not leave a new file behind.
  EXPECT_THROW(project_.WriteProjectFile(members), CFileException);
  EXPECT_FALSE(fs::exists(project_.m_strPath.str()));
  DeleteAll(members);
  DeleteAll(old);
}

TEST_F(ProjectTest, AFileThatCannotBeReadEndsTheCommandWithItsReport) {
  // Promises three members and holds none, so reading runs into the end of the file.
  WriteBytes(project_.m_strPath.str(), Cat({Str("7.2.0.1"), Word(3)}));
  CObList offered;
  EXPECT_EQ(Paste({Offered<CKytOCTable>(system_, "TREES", "ORCHARD")}, offered), 0);
  EXPECT_TRUE(offered.IsEmpty());  // refused: deleted
  CObList children;
  // Reports the error itself and gives back an empty list, not an exception.
  project_.GetChildren(children);
  EXPECT_TRUE(children.IsEmpty());
  // From here on the file is missing altogether, which must end the command in the same way as
  // damaged contents do.
  fs::remove(project_.m_strPath.str());
  CKytOPTable member;
  CObList cut;
  cut.AddTail(&member);
  EXPECT_EQ(project_.RemoveObjects(cut), 0);
  // One message for each of the three commands: the paste, the listing of the children and the
  // removal.
  EXPECT_EQ(MessageTexts().size(), 3u);
  for (const auto& call : ui_.CallsOf(UiCall::kMessageBox))
    EXPECT_EQ(call.type, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(ProjectTest, DeleteAsksWhereFromAndDropsOnlyWhenAskedTo) {
  // NOSUCH is left out on purpose: it becomes a member of the project without a table behind it,
  // so dropping it must fail.
  s_db->RunAsSystem("CREATE TABLE orchard.crates (id NUMBER);\nCREATE TABLE orchard.sacks (id NUMBER);");
  CObList pasted;
  ASSERT_EQ(Paste({Offered<CKytOCTable>(system_, "CRATES", "ORCHARD"),
                   Offered<CKytOCTable>(system_, "SACKS", "ORCHARD"),
                   Offered<CKytOCTable>(system_, "NOSUCH", "ORCHARD")},
                  pasted),
            1);
  // Queues one answer for the next delete dialog: a negative choice cancels it, 0 takes the
  // objects from the project only, and 1 drops them from the database as well. Every call also
  // checks the preset, so the dialog must not remember the last choice.
  auto answer = [this](int nChoice) {
    ui_.QueueDialog([nChoice](classlib::DialogDriver& d) {
      auto& dialog = d.As<CKytDeleteObjectData>();
      EXPECT_EQ(dialog.m_nDeleteFrom, 0);  // preset to the project only
      if (nChoice < 0) {
        d.Dialog().OnButton(IDCANCEL);
        return;
      }
      dialog.m_nDeleteFrom = nChoice;
      d.Dialog().OnButton(IDOK);
    });
  };
  const std::vector<std::string> all = {"CKytOPTable ORCHARD.CRATES", "CKytOPTable ORCHARD.SACKS",
                                        "CKytOPTable ORCHARD.NOSUCH"};
  // These lists share the pasted objects and do not own them. SACKS is in two of them, since it is
  // deleted once in vain and once with success.
  CObList crates, sacks, failing;
  crates.AddTail(pasted.GetAt(pasted.FindIndex(0)));
  sacks.AddTail(pasted.GetAt(pasted.FindIndex(1)));
  failing.AddTail(pasted.GetAt(pasted.FindIndex(1)));
  failing.AddTail(pasted.GetAt(pasted.FindIndex(2)));

  answer(-1);
  EXPECT_EQ(project_.DeleteObjects(crates), 0);
  EXPECT_EQ(FileMembers(), all);
  // The drop of NOSUCH fails after SACKS was dropped: the project keeps all three.
  answer(1);
  EXPECT_EQ(project_.DeleteObjects(failing), 0);
  // The project file is changed only after all drops have succeeded. A drop already done is not
  // undone, so SACKS stays a member although its table is gone.
  EXPECT_EQ(FileMembers(), all);
  EXPECT_EQ(s_db->Query("SELECT table_name FROM all_tables WHERE table_name = 'SACKS'"), "");
  answer(0);
  EXPECT_EQ(project_.DeleteObjects(crates), 1);
  // The choice 0 takes the member out of the project and leaves the table where it was.
  EXPECT_EQ(s_db->Query("SELECT table_name FROM all_tables WHERE table_name = 'CRATES'"), "CRATES");
  // The failed attempt above has dropped the table, and the last deletion needs one to drop.
  s_db->RunAsSystem("CREATE TABLE orchard.sacks (id NUMBER);");
  answer(1);
  EXPECT_EQ(project_.DeleteObjects(sacks), 1);
  EXPECT_EQ(s_db->Query("SELECT table_name FROM all_tables WHERE table_name = 'SACKS'"), "");
  EXPECT_EQ(FileMembers(), (std::vector<std::string>{"CKytOPTable ORCHARD.NOSUCH"}));
  EXPECT_TRUE(ui_.AllAnswersUsed());
  crates.RemoveAll();
  DeleteAll(pasted);
  // The one table that was never dropped through the project; it is removed here because other
  // tests use the same database.
  s_db->RunAsSystem("DROP TABLE orchard.crates;");
}

TEST_F(ProjectTest, NewCreatesInTheLocalDatabaseAndAddsTheMember) {
  // Kinds without a folder make nothing and ask nothing.
  for (int kind : {-1, 8, int(KIND_PROJECT)}) EXPECT_EQ(project_.NewObject(kind), nullptr) << kind;
  // No dialog and no message box has been shown so far.
  EXPECT_TRUE(ui_.Calls().empty());

  // Answers are used up in the order they are queued: this one goes to the new user, the cancel
  // after it to the new role.
  ui_.QueueDialog([](classlib::DialogDriver& d) {
    auto& dialog = d.As<CKytCreateUserData>();
    EXPECT_EQ(dialog.m_pConnection->m_strUser, "SYSTEM");  // a copy of the local record
    dialog.m_strUser = "sorter";
    d.Dialog().OnButton(IDOK);
  });
  ui_.QueueDialogResult(IDCANCEL);  // a cancelled Create Role
  // The object returned belongs to the caller; the project keeps its own entry in the file.
  std::unique_ptr<CKytObj> user(project_.NewObject(KIND_USER));
  EXPECT_EQ(project_.NewObject(KIND_ROLE), nullptr);
  ASSERT_NE(user, nullptr);
  auto* member = dynamic_cast<CKytOPUser*>(user.get());
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->OwnsConnection());
  // The member has a copy of the local record. If it owned the application's record itself,
  // deleting the member would delete that one too.
  EXPECT_NE(member->GetConnection(), &records_.m_local);
  EXPECT_EQ(member->GetConnection()->m_strUser, "SYSTEM");
  // The name typed in lower case is stored as SORTER, and the cancelled role has left no trace in
  // the file.
  EXPECT_EQ(FileMembers(), (std::vector<std::string>{"CKytOPUser SORTER"}));
}

TEST_F(ProjectTest, TheContextMenuPropertiesAndOpenGoToTheirPlaces) {
  std::vector<unsigned> commands;
  for (const KytMenuItem& item : project_.GetContextMenu()) {
    // Puts a popup's own entry in front of its items. In the expected list the 0 right before
    // kIdNewTable is therefore the popup itself, while the other zeros are entries without a
    // command.
    commands.push_back(item.nID);
    if (item.IsPopup()) {
      for (const KytMenuItem& kind : item.popup) commands.push_back(kind.nID);
    }
  }
  EXPECT_EQ(commands,
            (std::vector<unsigned>{kIdExplore, 0, 0, kIdNewTable, kIdNewViewObject,
                                   kIdNewIndexObject, kIdNewSynonymObject, kIdNewDbLinkObject,
                                   kIdNewSnapshotObject, kIdNewUserObject, kIdNewRoleObject, 0,
                                   kIdOpen, kIdEditDelete, 0, kIdExport, 0, kIdProperties}));
  CWordArray formats;
  project_.GetAcceptedFormats(formats);
  // As many formats as there are member classes.
  EXPECT_EQ(formats.GetSize(), 8);

  // The application's list holds a separate object for the same project, and the property sheet
  // must change that one. The list owns it, so it is not deleted here.
  auto* record = new CKytOProj(project_);
  records_.m_projects.AddTail(record);
  ui_.QueueDialog([](classlib::DialogDriver& d) {
    auto& sheet = d.As<CKytPshtData>();
    EXPECT_EQ(sheet.m_strCaption, "harvest");
    EXPECT_EQ(sheet.m_pages, std::vector<KytPage>{KytPage::kProject});
    // Edits the sheet's copy; the new text reaches the record in the list only when the dialog
    // ends with OK.
    sheet.m_project.m_strDescription = "Autumn picks";
    d.Dialog().OnButton(IDOK);
  });
  project_.ShowProperties();
  EXPECT_EQ(record->m_strDescription, "Autumn picks");
  project_.OpenObject();
  EXPECT_EQ(records_.opened, std::vector<std::string>{project_.m_strPath.str()});
  // Takes the project out of the application's list, and nothing more.
  EXPECT_EQ(project_.DeleteSelf(), 1);
  EXPECT_TRUE(records_.m_projects.IsEmpty());
  EXPECT_TRUE(fs::exists(project_.m_strPath.str()));  // the file stays
}

TEST_F(ProjectTest, TheExportBlockTakesEachMemberByKindWithoutCuttingAnyText) {
  CKytOSess record;
  record.m_strUser = "ORCHARD";
  record.m_strPassword = kSamplePassword;
  record.m_strDatabase = "orchard_db";
  CKytExportBlock block;
  ASSERT_TRUE(block.SetLogOn(&record));
  // The log-on is sent as user@database in one text, so both parts share one field and its length
  // limit.
  EXPECT_STREQ(block.Block()->uname, "ORCHARD@orchard_db");
  EXPECT_STREQ(block.Block()->psswd, kSamplePassword);
  EXPECT_EQ(block.Block()->create_log, 1);
  EXPECT_EQ(block.Block()->display_log, 0);

  CObList members;
  // The order matters for the lists checked below, as each one is built back to front.
  members.AddTail(NewMember<CKytOPRole, CKytOSRole>(record, "ORCHARD_KEEPER"));
  members.AddTail(NewMember<CKytOPTable, CKytOCTable>(record, "TREES", "ORCHARD"));
  members.AddTail(NewMember<CKytOPIndex, CKytOCIndex>(record, "I_TREES_VARIETY", "ORCHARD"));
  members.AddTail(NewMember<CKytOPSynonym, CKytOCSynonym>(record, "TREES", "PUBLIC"));
  members.AddTail(NewMember<CKytOPUser, CKytOSUser>(record, "PICKER"));
  for (POSITION pos = members.GetHeadPosition(); pos;)
    EXPECT_TRUE(block.AddMember(*static_cast<CKytObj*>(members.GetNext(pos))));
  // Follows the links until null, so a list without members, whose head is null, gives an empty
  // vector.
  auto names = [](const object_list* list) {
    std::vector<std::string> out;
    for (; list; list = list->next) out.push_back(list->name);
    return out;
  };
  // Refers to the block's own structure, so the later calls of SetLogOn and SetFiles can be
  // checked through it.
  const export_objs& b = *block.Block();
  // Each list in reverse file order; an index is exported with the tables.
  EXPECT_EQ(names(b.tables), (std::vector<std::string>{"ORCHARD.I_TREES_VARIETY", "ORCHARD.TREES"}));
  EXPECT_EQ(names(b.roles), std::vector<std::string>{"ORCHARD_KEEPER"});
  EXPECT_EQ(names(b.users), std::vector<std::string>{"PICKER"});
  // Synonyms carry their owner in front as tables do, here PUBLIC; users and roles stand by name
  // alone.
  EXPECT_EQ(names(b.synonyms), std::vector<std::string>{"PUBLIC.TREES"});
  EXPECT_EQ(b.views, nullptr);

  // Texts one past their fields are refused, and the fields keep what they held.
  record.m_strPassword = std::string(31, 'p').c_str();
  EXPECT_FALSE(block.SetLogOn(&record));
  // Back to a length that fits, so that only the database name can be the reason for the next
  // refusal. "ORCHARD@" takes 8 characters and the 85 added here make 93.
  record.m_strPassword = std::string(30, 'p').c_str();
  record.m_strDatabase = std::string(93 - 8, 'd').c_str();  // 93 with "ORCHARD@"
  EXPECT_FALSE(block.SetLogOn(&record));
  EXPECT_STREQ(b.uname, "ORCHARD@orchard_db");
  CKytOPTable longName;
  longName.m_strOwner = std::string(30, 'O').c_str();
  longName.m_strName = std::string(31, 'N').c_str();
  // The owner, the dot and the name are joined into one text of 30 + 1 + 31 = 62 characters, which
  // is one too many.
  EXPECT_FALSE(block.AddMember(longName));
  // 252 characters and the extension make 256.
  EXPECT_FALSE(block.SetFiles(CString(std::string(252, 'f').c_str()) + ".dmp"));
  EXPECT_TRUE(block.SetFiles("/tmp/out/harvest.dmp"));
  // The log file is not passed in: its path is worked out from the dump's.
  EXPECT_STREQ(b.elfname, "/tmp/out/harvest.log");
  DeleteAll(members);

  // Only a dot in the last part of the path starts an extension: "/a.d/b" gets ".log" added, while
  // "/a/b.c.dmp" loses just ".dmp". A dot at the very end counts as an empty extension, so "/a/b."
  // becomes "/a/b.log" with a single dot.
  const struct {
    const char* dump;
    const char* log;
  } logs[] = {{"/a/b.dmp", "/a/b.log"}, {"/a/b", "/a/b.log"}, {"/a.d/b", "/a.d/b.log"},
              {"/a/b.c.dmp", "/a/b.c.log"}, {"/a/b.", "/a/b.log"}};
  for (const auto& l : logs) EXPECT_EQ(KytExportLogPath(l.dump), l.log) << l.dump;
}

TEST_F(ProjectTest, AnEmptyProjectExportsNothingAndAsksNothing) {
  // The project still has the empty file from SetUp. The command ends before it asks for a dump
  // file.
  project_.ExportObjects();
  EXPECT_TRUE(ui_.Calls().empty());
}

// The first member's connection exports; members of another are named as skipped. An
// existing dump the user chose to replace is removed first. Tables are written or reported
// as the export library does today, and the result reaches the user.
TEST_F(ProjectTest, ExportWritesTheFirstConnectionsMembersAndReportsTheResult) {
  CKytOSessL bob;
  Bind(bob, "bob", kBobPassword);
  CObList members;
  members.AddTail(NewMember<CKytOPUser, CKytOSUser>(system_, "PICKER"));
  members.AddTail(NewMember<CKytOPTable, CKytOCTable>(system_, "TREES", "ORCHARD"));
  members.AddTail(NewMember<CKytOPRole, CKytOSRole>(bob, "ORCHARD_READER"));
  project_.WriteProjectFile(members);
  // The export reads the members from the project file, so these objects are no longer needed.
  DeleteAll(members);
  const std::string dump = dir_ + "/out.dmp", log = dir_ + "/out.log";
  // Stands for a dump from an earlier run at the path the user is about to choose.
  WriteBytes(dump, Bytes{'o', 'l', 'd'});

  ui_.QueueMessageBoxAnswer(IDOK);  // export only the first connection's
  ui_.QueueFile(CString(dump.c_str()));
  project_.ExportObjects();

  std::vector<UiCall> prompts = ui_.CallsOf(UiCall::kFilePrompt);
  ASSERT_EQ(prompts.size(), 1u);
  // A prompt for saving, not for opening.
  EXPECT_FALSE(prompts[0].prompt.bOpen);
  EXPECT_EQ(prompts[0].prompt.defaultExt, ".dmp");
  EXPECT_EQ(prompts[0].prompt.fileName, "harvest");
  EXPECT_TRUE(prompts[0].prompt.filter.IsEmpty());
  std::vector<std::string> texts = MessageTexts();
  ASSERT_GE(texts.size(), 1u);
  // The record of the sample account gives the database directory as the database, so that is what
  // follows the @ in the message.
  EXPECT_NE(texts[0].find("Only those of SYSTEM@" + s_db->Directory() + " are exported"),
            std::string::npos) << texts[0];
  // Each skipped member stands on a line of its own.
  EXPECT_NE(texts[0].find("\nORCHARD_READER"), std::string::npos) << texts[0];

  const Bytes bytes = ReadBytes(dump);
  const std::string body(bytes.begin(), bytes.end());
  const Bytes logBytes = ReadBytes(log);
  const std::string logText(logBytes.begin(), logBytes.end());
  // The first connection's user must be in the dump, and the role that belongs to bob must not.
  EXPECT_NE(body.find("CREATE USER \"PICKER\""), std::string::npos);
  EXPECT_EQ(body.find("CREATE ROLE \"ORCHARD_READER\""), std::string::npos);
  const bool tableReported = logText.find("ORCHARD.TREES was found but not exported") != std::string::npos;
  const bool tableWritten = body.find("CREATE TABLE \"TREES\"") != std::string::npos;
  // Either outcome is accepted, but one of them must occur: a table that is neither in the dump
  // nor named in the log would have been lost silently.
  EXPECT_TRUE(tableReported || tableWritten) << logText;
  if (tableReported) {
    // The question comes first and the warning second. Without a warning the question remains the
    // only message, as the other branch checks.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "The export ended with warnings. See the log file " + log + ".");
  } else {
    EXPECT_EQ(texts.size(), 1u);
  }
  EXPECT_TRUE(ui_.AllAnswersUsed());

  // The first member, a role, names the log-on; Cancel at the question exports nothing.
  CObList roleFirst;
  // A role as the first member has no owner to go by, so the log-on has to come from its
  // connection record.
  roleFirst.AddTail(NewMember<CKytOPRole, CKytOSRole>(picker_, "ORCHARD_READER"));
  roleFirst.AddTail(NewMember<CKytOPUser, CKytOSUser>(system_, "GLEANER"));
  project_.WriteProjectFile(roleFirst);
  DeleteAll(roleFirst);
  ui_.QueueMessageBoxAnswer(IDCANCEL);
  project_.ExportObjects();
  texts = MessageTexts();
  // The texts pile up over the whole test, so the newest message is the last one.
  EXPECT_NE(texts.back().find("Only those of PICKER@" + s_db->Directory() + " are exported"),
            std::string::npos) << texts.back();
  EXPECT_NE(texts.back().find("\nGLEANER"), std::string::npos);
  // This count also runs over the whole test: it is still the one prompt of the first export.
  EXPECT_EQ(ui_.CallsOf(UiCall::kFilePrompt).size(), 1u);  // none this time

  // A log-on the export refuses fails it, and the user is told.
  CObList wrong;
  CKytOSessL stranger;
  Bind(stranger, "PICKER", "not the password");
  wrong.AddTail(NewMember<CKytOPUser, CKytOSUser>(stranger, "PICKER"));
  project_.WriteProjectFile(wrong);
  DeleteAll(wrong);
  // No answer for a message box is queued: the only member has the only connection, so there is
  // nothing to ask before the file prompt.
  ui_.QueueFile(CString(dump.c_str()));
  project_.ExportObjects();
  texts = MessageTexts();
  EXPECT_EQ(texts.back(), "The export failed. See the log file " + log + ".");
}

}  // namespace
}  // namespace kyt_test
