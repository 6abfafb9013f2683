// The file service: file objects and their refused combinations, names and extensions,
// paths, opening by search, write-then-replace, deleting, the three kinds of streams with
// their line ends, and faults that must leave a named file either old or new.
#include "lfi.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework_fixture.h"
#include "lfiint.h"
#include "slfi.h"
#include "winsys/env_testing.h"

namespace {

// Runs the file service on real files in a temporary directory made anew for each test. put, get,
// exists and entries go to the disk without the service, so they check its work independently.
// Through the service, lfiplini makes a file object, lfipmkn a name, lfiopen joins the two, and
// lficlose ends the use; a few tests call the slfi functions beneath directly. This flag makes the
// rename defined below fail, and TearDown clears it so that one test's fault does not reach the
// next.
bool g_fail_rename = false;

}  // namespace

// The operating system's rename, failing on demand for the fault tests.
extern "C" int rename(const char* from, const char* to) {
  // A rename defined in the program is found before the C library's, so the service's calls come
  // here too. errno is set as the real call would set it on an I/O error.
  if (g_fail_rename) {
    errno = EIO;
    return -1;
  }
  // RTLD_NEXT looks past this program to the next definition, the C library's; an ordinary lookup
  // would find this function again and recurse. The static keeps the pointer after the first call.
  static auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
  return real(from, to);
}

namespace {

class FileServiceTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "lfi-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
    ctx_ = lfictxof(svc_);
    ASSERT_NE(ctx_, nullptr);
  }
  void TearDown() override {
    g_fail_rename = false;
    std::filesystem::remove_all(dir_);
    FrameworkTest::TearDown();
  }

  std::string path(const std::string& name) const { return dir_ + name; }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  size_t entries() const {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir_)) ++n;
    return n;
  }
  lfiname* name_of(const std::string& file) {
    return lfipmkn(ctx_, nullptr, path(file).c_str(), 0, 0);
  }
  // A file object opened on `file`, or null.
  lfifile* open(const std::string& file, uint16_t mode, uint16_t options = LFI_SEQ,
                uint16_t type = LFI_TEXT, uint32_t recsize = 0) {
    lfifile* f = lfiplini(ctx_, mode, options, type, recsize, 0, "TEST");
    if (f == nullptr) return nullptr;
    lfiname* n = name_of(file);
    if (n == nullptr || lfiopen(ctx_, f, n) != 0) {
      lficlose(ctx_, f);
      if (n != nullptr) lfifreenm(ctx_, n);
      return nullptr;
    }
    return f;
  }
  // Writes `text` through a text stream of `file` opened with `mode` and closes it.
  int write_text(const std::string& file, uint16_t mode, const std::string& text) {
    // LFI_CSET2 goes with writing and LFI_CSET with reading; lfiplini refuses them the other way
    // round.
    lfifile* f = open(file, mode, LFI_SEQ, LFI_TEXT | LFI_CSET2);
    if (f == nullptr) return -3;
    int32_t n = lfiwrite(ctx_, f, text.data(), text.size());
    int closed = lficlose(ctx_, f);
    // Returns -3 for a refused open, -2 for a short write, else the result of the close, which is
    // where a replacement can still fail.
    return n == static_cast<int32_t>(text.size()) ? closed : -2;
  }
  std::string read_text(const std::string& file, size_t chunk = 4096) {
    lfifile* f = open(file, LFI_READ, LFI_SEQ, LFI_TEXT | LFI_CSET);
    if (f == nullptr) return "<refused>";
    // The chunk sets how much each read asks for, so a small one cuts the text in mid-line. The
    // loop ends at any result of 0 or less and does not tell the end from a failure.
    std::string out, buf(chunk, '\0');
    int32_t n;
    while ((n = lfiread(ctx_, f, buf.data(), chunk)) > 0) out.append(buf.data(), static_cast<size_t>(n));
    lficlose(ctx_, f);
    return out;
  }

  std::string dir_;
  lfictx* ctx_ = nullptr;
};

TEST_F(FileServiceTest, FileObjectCombinations) {
  struct Case {
    uint16_t mode, options, type;
    uint32_t recsize;
    bool accepted;
    uint16_t mode_kept = 0, options_kept = 0, type_kept = 0;
    uint16_t recsize_kept = 0;
  };
  // Zeros ask for defaults: options become LFI_SEQ, type LFI_TEXT and record size 270. Sizes go up
  // to 32767. Reading drops LFI_REPLACE and LFI_TEMP from the mode but refuses LFI_DELOK, and
  // LFI_RDWR is accepted with LFI_RANDOM and refused with LFI_SEQ.
  const Case cases[] = {
      {LFI_RDWR, LFI_SEQ, LFI_BINARY, 100, false},
      {LFI_RDWR, LFI_RANDOM, LFI_BINARY, 100, true, LFI_RDWR, LFI_RANDOM, LFI_BINARY, 100},
      {LFI_READ, 0, 0, 0, true, LFI_READ, LFI_SEQ, LFI_TEXT, 270},
      {LFI_READ, 0, 0, 32767, true, LFI_READ, LFI_SEQ, LFI_TEXT, 32767},
      {LFI_READ, 0, 0, 32768, false},
      {LFI_READ, 0, LFI_BINARY | LFI_TEXT, 0, false},
      {LFI_READ, 0, LFI_STDTEXT, 0, false},
      {LFI_READ, 0, LFI_BINARY | LFI_CSET, 0, false},
      {LFI_READ, 0, LFI_TEXT | LFI_CSET | LFI_PARTIAL, 0, false},
      {LFI_WRITE, 0, LFI_TEXT | LFI_CSET2 | LFI_CSET, 0, false},
      {LFI_READ, LFI_SEQ | LFI_RANDOM, LFI_BINARY, 0, false},
      {LFI_READ, LFI_RANDOM, LFI_TEXT, 0, false},
      {0, 0, 0, 0, false},
      {LFI_APPEND | LFI_READ, 0, 0, 0, false},
      {LFI_READ | LFI_REPLACE | LFI_TEMP, 0, 0, 0, true, LFI_READ, LFI_SEQ, LFI_TEXT, 270},
      {LFI_READ | LFI_DELOK, 0, 0, 0, false},
      {LFI_READ, 0, LFI_TEXT | LFI_CSET2, 0, false},
      {LFI_WRITE | LFI_REPLACE | LFI_TEMP, 0, 0, 0, false},
      {LFI_WRITE | LFI_TEMP | LFI_DELOK, 0, 0, 0, false},
      {LFI_WRITE, 0, LFI_TEXT | LFI_CSET, 0, false},
      {LFI_WRITE | LFI_TEMP, 0, LFI_TEXT | LFI_CSET2, 0, true, LFI_WRITE | LFI_TEMP, LFI_SEQ,
       LFI_TEXT | LFI_CSET2, 270},
      {LFI_RDWR | LFI_TEMP, LFI_RANDOM, LFI_BINARY, 0, false},
      {LFI_RDWR | LFI_DELOK, LFI_RANDOM, LFI_BINARY, 0, false},
      {LFI_RDWR | LFI_REPLACE, LFI_RANDOM, LFI_BINARY, 0, true, LFI_RDWR, LFI_RANDOM, LFI_BINARY,
       270},
      {LFI_APPEND | LFI_TEMP, 0, 0, 0, false},
      {LFI_APPEND | LFI_DELOK, 0, 0, 0, false},
      {LFI_APPEND, LFI_RANDOM, LFI_BINARY, 0, false},
      {LFI_APPEND, 0, LFI_TEXT | LFI_PARTIAL, 0, false},
      {LFI_APPEND | LFI_REPLACE, 0, 0, 0, true, LFI_APPEND, LFI_SEQ, LFI_TEXT, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " options " << c.options
                                      << " type " << c.type << " size " << c.recsize);
    lfifile* f = lfiplini(ctx_, c.mode, c.options, c.type, c.recsize, 77, "ORCHARD-LABEL-LONG");
    ASSERT_EQ(f != nullptr, c.accepted);
    if (f == nullptr) continue;
    EXPECT_EQ(f->mode, c.mode_kept);
    EXPECT_EQ(f->options, c.options_kept);
    EXPECT_EQ(f->type, c.type_kept);
    EXPECT_EQ(f->recsize, c.recsize_kept);
    EXPECT_EQ(f->word, 77u);
    EXPECT_STREQ(f->label, "ORCHARD-LABEL-L");
    EXPECT_EQ(lficlose(ctx_, f), 0);
  }
}

TEST_F(FileServiceTest, ExtensionTable) {
  // Codes 0 and 1 are accepted by lfipmkn yet have no text; 198 and -1 lie outside the table.
  const std::pair<int, const char*> cases[] = {{0, nullptr}, {1, nullptr}, {2, "a"},
                                               {96, "tvx"}, {150, "sql"}, {163, "txt"},
                                               {197, "wrk"}, {198, nullptr}, {-1, nullptr}};
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    char* got = lfiext(ctx_, code);
    if (text == nullptr) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_STREQ(got, text);
      lfi::release(ctx_, got);
    }
  }
}

TEST_F(FileServiceTest, NamesTheirDirectoriesAndExtensions) {
  struct Case {
    const char* text;
    uint16_t code, rule;
    const char* dir;  // the name's own directory node, null for none
    const char* name;
    const char* ext;
    uint16_t extcode;
  };
  // Code 150 stands for sql and replaces the text's own extension; with LFI_EXT_KEEP an extension
  // in the text wins and the code is kept as 0, so file.txt stays txt. Code 0 takes the extension
  // from the text and becomes 1 when there is none. Code 1 takes the last extension away:
  // file.tar.gz becomes file.tar. A slash, a backslash or the colon of a drive ends the directory,
  // and a dot before that end, as in a.b/file, starts no extension.
  const Case cases[] = {
      {"ORCHARD/file.txt", 150, 0, "ORCHARD/", "file", "sql", 150},
      {"ORCHARD/file.txt", 150, LFI_EXT_KEEP, "ORCHARD/", "file", "txt", 0},
      {"ORCHARD/file", 150, LFI_EXT_KEEP, "ORCHARD/", "file", "sql", 150},
      {"file", 0, 0, nullptr, "file", nullptr, 1},
      {"file.txt", 0, 0, nullptr, "file", "txt", 0},
      {"file.tar.gz", 1, 0, nullptr, "file.tar", nullptr, 1},
      {"C:trees.txt", 0, 0, "C:", "trees", "txt", 0},
      {"C:\\ORCHARD\\trees.dat", 0, 0, "C:\\ORCHARD\\", "trees", "dat", 0},
      {"a.b/file", 0, 0, "a.b/", "file", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    lfiname* n = lfipmkn(ctx_, nullptr, c.text, c.code, c.rule);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->name, c.name);
    if (c.ext) {
      EXPECT_STREQ(n->ext, c.ext);
    } else {
      EXPECT_EQ(n->ext, nullptr);
    }
    EXPECT_EQ(n->extcode, c.extcode);
    if (c.dir) {
      ASSERT_NE(n->path, nullptr);
      EXPECT_STREQ(n->path->first->dir, c.dir);
    } else {
      EXPECT_EQ(n->path, nullptr);
    }
    EXPECT_EQ(lfifreenm(ctx_, n), 0);
  }
  // None of these leaves a name between directory and extension. Two records result: the empty
  // name is recorded first, the failed split above it.
  for (const char* refused : {"ORCHARD\\", "ORCHARD/.txt", "C:"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(lfipmkn(ctx_, nullptr, refused, 0, 0), nullptr);
    EXPECT_EQ(lemerrno(msg(), 1), LFI_ERR_SPLIT);
    EXPECT_EQ(lemerrno(msg(), 2), LFI_ERR_EMPTYNAME);
    lemclrall(msg());
  }
  EXPECT_EQ(lfipmkn(ctx_, nullptr, "file", 198, 0), nullptr);
}

TEST_F(FileServiceTest, FullNamesStopAt515Characters) {
  for (size_t length : {515u, 516u}) {
    SCOPED_TRACE(length);
    // The tail /abc.txt is 8 characters long, so 507 letters d make a full name of 515 and 508
    // make one of 516.
    std::string dir(length - 8, 'd');
    lfiname* n = lfipmkn(ctx_, nullptr, (dir + "/abc.txt").c_str(), 0, 0);
    ASSERT_NE(n, nullptr);
    // slfign is called here without an open, so the test picks the directory itself. The pointer
    // is borrowed from the path's first node and is cleared again before the name is opened or
    // freed.
    n->dir = n->path->first->dir;
    lfifullname* full = slfign(ctx_, n, nullptr);
    EXPECT_EQ(full != nullptr, length == 515);
    if (full != nullptr) {
      EXPECT_EQ(std::strlen(full->text), 515u);
    }
    slfifreefn(ctx_, full);
    n->dir = nullptr;
    lfifile* f = lfiplini(ctx_, LFI_WRITE, 0, 0, 0, 0, nullptr);
    if (length == 516) {
      EXPECT_EQ(lfiopen(ctx_, f, n), -2);
    }
    lficlose(ctx_, f);
    lfifreenm(ctx_, n);
  }
}

TEST_F(FileServiceTest, OpeningForReadWriteAndCreate) {
  struct Case {
    const char* what;
    bool exists;
    uint16_t mode;
    bool opens;
    const char* after;  // the file's contents after writing "new", null: absent
  };
  // LFI_WRITE alone creates a file but will not touch an existing one; LFI_REPLACE allows that.
  // LFI_TEMP and LFI_APPEND need the file to exist. The contents end in CR LF because the text
  // stream turns the written newline into that.
  const Case cases[] = {
      {"read a missing file", false, LFI_READ, false, nullptr},
      {"read and write a missing file", false, LFI_RDWR, false, nullptr},
      {"append to a missing file", false, LFI_APPEND, false, nullptr},
      {"replace a missing file", false, LFI_WRITE | LFI_TEMP, false, nullptr},
      {"write creates", false, LFI_WRITE, true, "new\r\n"},
      {"write over an existing file without leave", true, LFI_WRITE, false, "old\r\n"},
      {"write over an existing file with leave", true, LFI_WRITE | LFI_REPLACE, true, "new\r\n"},
      {"append to an existing file", true, LFI_APPEND, true, "old\r\nnew\r\n"},
      {"replace an existing file", true, LFI_WRITE | LFI_TEMP, true, "new\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path("trees.txt"));
    if (c.exists) put("trees.txt", "old\r\n");
    int r = write_text("trees.txt", c.mode, "new\n");
    EXPECT_EQ(r == 0, c.opens) << r;
    if (c.after) {
      EXPECT_EQ(get("trees.txt"), c.after);
    } else {
      EXPECT_FALSE(exists("trees.txt"));
    }
    EXPECT_EQ(entries(), c.after ? 1u : 0u) << "no temporary is left behind";
  }
  put("pickers.txt", "GLEANER\r\n");
  EXPECT_EQ(read_text("pickers.txt"), "GLEANER\n");
}

TEST_F(FileServiceTest, TestingANamedPipeDoesNotWaitForItsWriter) {
  // Opening a pipe for reading normally waits until a writer comes, and none does here, so a plain
  // open inside slfiexists would hang the test.
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  lfifullname full{0, nullptr};
  std::string text = path("pipe");
  full.text = text.data();
  EXPECT_EQ(slfiexists(ctx_, &full), 0);
}

TEST_F(FileServiceTest, SearchTakesTheFirstDirectoryThatHoldsTheFile) {
  std::filesystem::create_directories(path("a"));
  std::filesystem::create_directories(path("b"));
  put("b/trees.dat", "x");
  lfipath* dirs = lfipapp(ctx_, nullptr, (path("a") + ";" + path("b")).c_str(), LFI_PATH_LIST);
  ASSERT_NE(dirs, nullptr);
  // The directory in the text gives way to the list: a holds no trees.dat, so the file is found in
  // b.
  lfiname* found = lfipmkn(ctx_, dirs, "/ignored/trees.dat", 0, 0);
  lfifile* f = lfiplini(ctx_, LFI_READ, 0, 0, 0, 0, nullptr);
  ASSERT_EQ(lfiopen(ctx_, f, found), 0);
  EXPECT_EQ(std::string(lfinmtext(ctx_, found)), path("b/trees.dat"));
  EXPECT_EQ(lfiopen(ctx_, lfiplini(ctx_, LFI_READ, 0, 0, 0, 0, nullptr), found), -2)
      << "a name already open";
  lficlose(ctx_, f);
  lfiname* made = lfipmkn(ctx_, dirs, "new.dat", 0, 0);
  f = lfiplini(ctx_, LFI_WRITE, 0, 0, 0, 0, nullptr);
  ASSERT_EQ(lfiopen(ctx_, f, made), 0);
  EXPECT_EQ(std::string(lfinmtext(ctx_, made)), path("a/new.dat")) << "created in the first";
  lficlose(ctx_, f);
  lfipath* parts = nullptr;
  const char* text = nullptr;
  uint16_t code = 0;
  ASSERT_EQ(lfinmparts(ctx_, made, &parts, &text, &code), 0);
  EXPECT_STREQ(parts->first->dir, (path("a") + "/").c_str());
  EXPECT_STREQ(text, "new");
  EXPECT_EQ(code, 0);
}

TEST_F(FileServiceTest, ReplaceLeavesTheFileUnchangedUntilClose) {
  for (bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "abort" : "close");
    put("trees.txt", "old\r\n");
    ::chmod(path("trees.txt").c_str(), 0640);
    lfifile* f = open("trees.txt", LFI_WRITE | LFI_TEMP, LFI_SEQ, LFI_TEXT | LFI_CSET2);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(lfiwrite(ctx_, f, "new\n", 4), 4);
    // The flush sends the data out, yet only to the temporary, so the named file still reads old.
    ASSERT_EQ(lfiflush(ctx_, f), 0);
    EXPECT_EQ(get("trees.txt"), "old\r\n");
    EXPECT_EQ(entries(), 2u) << "the temporary sits beside the file";
    EXPECT_EQ(abort ? lfiabort(ctx_, f) : lficlose(ctx_, f), 0);
    EXPECT_EQ(get("trees.txt"), abort ? "old\r\n" : "new\r\n");
    EXPECT_EQ(entries(), 1u);
    struct stat st;
    ASSERT_EQ(::stat(path("trees.txt").c_str(), &st), 0);
    // Temporaries are made with mode 0600, as a later test shows, so the 0640 has to be carried
    // over when the file is replaced.
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
  }
}

TEST_F(FileServiceTest, DeleteOnlyWhatThisOpenCreatedAndClosed) {
  struct Case {
    const char* what;
    bool existed;
    uint16_t mode;
    bool close_first;
    int result;
  };
  // Deleting needs three things together: the open asked for LFI_DELOK, that same open created the
  // file, and it has been closed. Each refused row lacks one of them.
  const Case cases[] = {
      {"created with 64 and closed", false, LFI_WRITE | LFI_DELOK, true, 0},
      {"existed before its open", true, LFI_WRITE | LFI_REPLACE | LFI_DELOK, true, -2},
      {"still open", false, LFI_WRITE | LFI_DELOK, false, -2},
      {"created without 64", false, LFI_WRITE, true, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path("scratch.tmp"));
    if (c.existed) put("scratch.tmp", "x");
    lfiname* n = name_of("scratch.tmp");
    lfifile* f = lfiplini(ctx_, c.mode, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(lfiopen(ctx_, f, n), 0);
    if (c.close_first) lficlose(ctx_, f);
    EXPECT_EQ(lfidelete(ctx_, n), c.result);
    EXPECT_EQ(exists("scratch.tmp"), c.result != 0);
    if (!c.close_first) lficlose(ctx_, f);
    lfifreenm(ctx_, n);
  }
}

TEST_F(FileServiceTest, PathsFromTextsListsAndVariables) {
  winsys::testing::ScopedEnv orc_path("ORC_PATH", "/srv/a;/srv/b/");
  struct Case {
    const char* text;
    int kind;
    std::vector<std::string> dirs;  // empty: refused
  };
  // A slash is added unless the text ends in a slash or a colon. A list stops at its first empty
  // element: /srv/a;;/srv/b gives one directory, and a leading semicolon gives none, which is
  // refused like an unset variable or an unknown kind.
  const Case cases[] = {
      {"/srv/orchard", LFI_PATH_ONE, {"/srv/orchard/"}},
      {"C:", LFI_PATH_ONE, {"C:"}},
      {"/srv/a;/srv/b", LFI_PATH_LIST, {"/srv/a/", "/srv/b/"}},
      {"\\srv\\a;C:", LFI_PATH_LIST, {"\\srv\\a/", "C:"}},
      {"/srv/a;;/srv/b", LFI_PATH_LIST, {"/srv/a/"}},
      {";/srv/a", LFI_PATH_LIST, {}},
      {"ORC_PATH", LFI_PATH_VAR, {"/srv/a/", "/srv/b/"}},
      {"ORC_UNSET", LFI_PATH_VAR, {}},
      {"/srv/a", 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    lfipath* p = lfipapp(ctx_, nullptr, c.text, c.kind);
    ASSERT_EQ(p != nullptr, !c.dirs.empty());
    if (p == nullptr) continue;
    std::vector<std::string> got;
    for (lfidirnode* n = p->first; n != nullptr; n = n->next) got.emplace_back(n->dir);
    EXPECT_EQ(got, c.dirs);
    EXPECT_EQ(lfifreepth(ctx_, p), 0);
  }
  orc_path.Set(std::nullopt);

  lfipath* one = lfipapp(ctx_, nullptr, "/srv", LFI_PATH_ONE);
  EXPECT_EQ(lfipthad(ctx_, one, "orchard", 7), 0);
  EXPECT_STREQ(one->first->dir, "/srv/orchard/");
  // Given an existing path, lfipapp appends to it and returns the same pointer. The path now has
  // three directories, so the next lfipthad is refused.
  EXPECT_EQ(lfipapp(ctx_, one, "/srv/b;/srv/c", LFI_PATH_LIST), one);
  EXPECT_STREQ(one->last->dir, "/srv/c/");
  EXPECT_EQ(lfipthad(ctx_, one, "x", 1), -2) << "only a path of one directory grows";
  EXPECT_EQ(lemerrno(msg(), 1), LFI_ERR_PTHAD);
  EXPECT_EQ(lfipthad(ctx_, nullptr, "x", 1), -2);
  EXPECT_EQ(lemerrno(msg(), 1), LFI_ERR_ARG);
}

TEST_F(FileServiceTest, BinaryStreamsByRecordNumber) {
  std::string records;
  // Letters repeat after 26 records, so record 25 is all Z and record 26 all A.
  for (int i = 0; i < 30; ++i) records += std::string(100, static_cast<char>('A' + i % 26));
  put("harvests.dat", records);
  lfifile* f = open("harvests.dat", LFI_RDWR, LFI_RANDOM, LFI_BINARY, 100);
  ASSERT_NE(f, nullptr);
  char buf[250];
  EXPECT_EQ(lfiread(ctx_, f, buf, 99), 0) << "less than a record";
  ASSERT_EQ(lfiseek(ctx_, f, 25), 0);
  // The position is held as a record number and a byte offset from it: 20 records and 500 bytes,
  // at 100 a record, make record 25.
  EXPECT_EQ(f->stream->first, 20u);
  EXPECT_EQ(f->stream->pos, 500u);
  ASSERT_EQ(lfiread(ctx_, f, buf, 250), 200) << "whole records only";
  EXPECT_EQ(buf[0], 'Z');
  EXPECT_EQ(buf[100], 'A');
  ASSERT_EQ(lfiseek(ctx_, f, 3), 0);
  ASSERT_EQ(lfiwrite(ctx_, f, std::string(100, '#').data(), 100), 100);
  // The file ends after record 29, so writing record 31 leaves record 30 as a gap and brings the
  // size to 32 times 100, or 3200.
  ASSERT_EQ(lfiseek(ctx_, f, 31), 0);
  ASSERT_EQ(lfiwrite(ctx_, f, std::string(100, '$').data(), 100), 100);
  ASSERT_EQ(lficlose(ctx_, f), 0);
  std::string after = get("harvests.dat");
  ASSERT_EQ(after.size(), 3200u);
  EXPECT_EQ(after.substr(300, 100), std::string(100, '#'));
  EXPECT_EQ(after.substr(200, 100), records.substr(200, 100));
  EXPECT_EQ(after.substr(3000, 100), std::string(100, '\0')) << "the gap reads as zeros";
  EXPECT_EQ(after.substr(3100), std::string(100, '$'));

  lfifile* seq = open("harvests.dat", LFI_READ, LFI_SEQ, LFI_BINARY, 100);
  std::string all, chunk(700, '\0');
  int32_t n;
  while ((n = lfiread(ctx_, seq, chunk.data(), chunk.size())) > 0) all.append(chunk.data(), n);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(all, after);
  EXPECT_EQ(lfiseek(ctx_, seq, 1), -2) << "a sequential file is not positioned";
  lficlose(ctx_, seq);
}

TEST_F(FileServiceTest, LineStreamsAndPartialReads) {
  std::string long_line(300, 'p');
  put("pickers.txt", long_line + "\r\nGLEANER\n");
  for (bool partial : {true, false}) {
    SCOPED_TRACE(partial ? "partial" : "whole lines");
    // The record size of 512 holds the line of 300, so it is the caller's 200 bytes that are too
    // few. With LFI_PARTIAL the line comes in pieces of 200 and 100 without its line end; without
    // it the read fails with -2.
    lfifile* f = open("pickers.txt", LFI_READ, LFI_SEQ,
                      LFI_TEXT | (partial ? LFI_PARTIAL : 0), 512);
    ASSERT_NE(f, nullptr);
    char buf[200];
    if (partial) {
      EXPECT_EQ(lfiread(ctx_, f, buf, 200), 200);
      EXPECT_EQ(lfiread(ctx_, f, buf, 200), 100);
      EXPECT_EQ(std::string(buf, 100), long_line.substr(200));
      EXPECT_EQ(lfiread(ctx_, f, buf, 200), 7);
      EXPECT_EQ(std::string(buf, 7), "GLEANER");
      EXPECT_EQ(lfiread(ctx_, f, buf, 200), -1);
    } else {
      EXPECT_EQ(lfiread(ctx_, f, buf, 200), -2);
    }
    lficlose(ctx_, f);
  }
  // With a record size of 8, the 9 characters of the last write are refused and leave nothing in
  // the file. The write of length 0 is a line of its own and gives the second CR LF.
  lfifile* out = open("out.txt", LFI_WRITE, LFI_SEQ, LFI_TEXT, 8);
  EXPECT_EQ(lfiwrite(ctx_, out, "TREES", 5), 5);
  EXPECT_EQ(lfiwrite(ctx_, out, "", 0), 0);
  EXPECT_EQ(lfiwrite(ctx_, out, "HARVESTS!", 9), -2) << "longer than the record size";
  lficlose(ctx_, out);
  EXPECT_EQ(get("out.txt"), "TREES\r\n\r\n");
}

TEST_F(FileServiceTest, TextStreamLineEnds) {
  struct Case {
    const char* what;
    std::string written;
    std::string file;
  };
  const Case writes[] = {
      {"lines get CR LF", "TREES\nHARVESTS\n", "TREES\r\nHARVESTS\r\n"},
      {"close ends the last line", "TREES\nPICKER", "TREES\r\nPICKER\r\n"},
      {"a CR LF is not doubled", "TREES\r\n", "TREES\r\n"},
      {"an empty line", "\n", "\r\n"},
      {"nothing", "", ""},
  };
  for (const Case& c : writes) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path("w.txt"));
    ASSERT_EQ(write_text("w.txt", LFI_WRITE, c.written), 0);
    EXPECT_EQ(get("w.txt"), c.file);
  }
  struct Read {
    const char* what;
    std::string file;
    std::string delivered;
  };
  // On reading, each kind of line end becomes one newline, and a missing last one is not supplied.
  // The literal with ^Z is split in two because the hex escape would otherwise take the b as
  // another digit.
  const Read reads[] = {
      {"CR LF", "a\r\nb\r\n", "a\nb\n"},
      {"lone LF and lone CR", "a\nb\rc\n", "a\nb\nc\n"},
      {"^Z ends a line", "a\x1a" "b", "a\nb"},
      {"no final line end", "a\r\nb", "a\nb"},
  };
  for (const Read& c : reads) {
    SCOPED_TRACE(c.what);
    put("r.txt", c.file);
    EXPECT_EQ(read_text("r.txt", 3), c.delivered);
  }
}

TEST_F(FileServiceTest, ReadingOneLineAtATime) {
  struct Case {
    std::string bytes;
    size_t size;
    int32_t result;
    std::string line;
    off_t after;
  };
  // Whatever ends the line in the file, CR LF is delivered, so ab and a lone CR yield 4 bytes
  // while the file moves on by 3. A size of 5 takes three bytes of the file, as abcdef shows, and
  // a size of 2 leaves no room for even one, giving -2. An empty file gives -1.
  const Case cases[] = {
      {"ab\r\ncd", 80, 4, "ab\r\n", 4},
      {"ab\rcd", 80, 4, "ab\r\n", 3},
      {"ab\ncd", 80, 4, "ab\r\n", 3},
      {"ab\x1a" "cd", 80, 4, "ab\r\n", 3},
      {"abcd", 80, 4, "abcd", 4},
      {"ab\r\ncd", 5, 4, "ab\r\n", 4},  // the line feed is found past the bytes read
      {"abcdef", 5, 3, "abc", 3},
      {"", 80, -1, "", 0},
      {"ab", 2, -2, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes) + " size " + std::to_string(c.size));
    put("line.txt", c.bytes);
    lfiosfile* os = slfiop(ctx_, path("line.txt").c_str(), LFI_READ, LFI_SEQ, 0);
    ASSERT_NE(os, nullptr);
    char buf[80] = {};
    EXPECT_EQ(slfirdln(ctx_, os, buf, c.size), c.result);
    if (c.result > 0) {
      EXPECT_EQ(std::string(buf), c.line);
    }
    // Checks the descriptor's own offset: the bytes read beyond the line have to be given back, or
    // the next read would skip them.
    EXPECT_EQ(::lseek(os->fd, 0, SEEK_CUR), c.after);
    slficlose(ctx_, os);
    slfifree(ctx_, os);
  }
  lfiosfile* os = slfiop(ctx_, path("empty.txt").c_str(), LFI_WRITE, LFI_SEQ, 0);
  EXPECT_EQ(slfiwrln(ctx_, os, "", 0), 0);
  slficlose(ctx_, os);
  slfifree(ctx_, os);
  EXPECT_EQ(get("empty.txt"), "\r\n");
}

TEST_F(FileServiceTest, ReplacingAMissingFileFails) {
  int fd = -1;
  // Creates the temporary as well as naming it: the open descriptor comes back in fd, the name as
  // the result.
  lfifullname* temp = slfitn(ctx_, path("gone.txt").c_str(), &fd);
  ASSERT_NE(temp, nullptr);
  struct stat st;
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::path(temp->text).filename().string().rfind("lfi", 0), 0u);
  lfiosfile* os = slfiadopt(ctx_, fd, temp);
  // A plain rename would succeed here and create gone.txt; slfirename insists on a file to
  // replace, and on failure it leaves the temporary for the caller to delete.
  EXPECT_EQ(slfirename(ctx_, os, temp->text, path("gone.txt").c_str()), -2);
  EXPECT_TRUE(std::filesystem::exists(temp->text));
  EXPECT_FALSE(exists("gone.txt"));
  slficlose(ctx_, os);
  // The name is needed for the deletion, so it is freed last.
  slfidelete(ctx_, temp);
  slfifree(ctx_, os);
  slfifreefn(ctx_, temp);
}

TEST_F(FileServiceTest, AFailingRenameLeavesTheOldFile) {
  put("trees.txt", "old\r\n");
  lfifile* f = open("trees.txt", LFI_WRITE | LFI_TEMP, LFI_SEQ, LFI_TEXT | LFI_CSET2);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(lfiwrite(ctx_, f, "new\n", 4), 4);
  // Switched on only after the writing, so the failure strikes the step in lficlose that puts the
  // temporary in place of the old file.
  g_fail_rename = true;
  EXPECT_EQ(lficlose(ctx_, f), -2);
  g_fail_rename = false;
  EXPECT_EQ(get("trees.txt"), "old\r\n");
  EXPECT_EQ(entries(), 1u) << "the temporary is deleted";
}


TEST_F(FileServiceTest, AFullDiskLeavesTheFileOldOrNew) {
  std::string old_text = "old\r\n";
  std::string new_text;
  // The text comes to 26890 bytes: 2000 lines with 10 fixed bytes each, CR LF included, and 6890
  // digits. A limit of 20000 therefore cuts it short, and one byte less than the size must fail as
  // well.
  for (int i = 0; i < 2000; ++i) new_text += "HARVEST " + std::to_string(i) + "\r\n";
  for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{100}, rlim_t{4096}, rlim_t{20000},
                       rlim_t{new_text.size() - 1}, rlim_t{new_text.size()}, rlim_t{1} << 30}) {
    SCOPED_TRACE(limit);
    put("trees.txt", old_text);
    // The size limit holds for the whole process, so it is set in a child; the parent has written
    // the old file before and reads the outcome after.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
      // the write fail with an error the service can handle.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit r{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &r);
      lfifile* f = lfiplini(ctx_, LFI_WRITE | LFI_TEMP, 0, LFI_TEXT | LFI_CSET2, 0, 0, nullptr);
      lfiname* n = lfipmkn(ctx_, nullptr, path("trees.txt").c_str(), 0, 0);
      // Exit codes tell the parent what happened: 2 for a failed setup, 1 for a failed write or
      // close, 0 for success. _exit skips the exit handlers and buffers copied from the parent.
      if (f == nullptr || n == nullptr || lfiopen(ctx_, f, n) != 0) ::_exit(2);
      bool written = true;
      for (int i = 0; i < 2000 && written; ++i) {
        std::string line = "HARVEST " + std::to_string(i) + "\n";
        written = lfiwrite(ctx_, f, line.data(), line.size()) == static_cast<int32_t>(line.size());
      }
      int closed = lficlose(ctx_, f);
      ::_exit(written && closed == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    bool replaced = WEXITSTATUS(status) == 0;
    EXPECT_NE(WEXITSTATUS(status), 2);
    EXPECT_EQ(get("trees.txt"), replaced ? new_text : old_text);
    EXPECT_EQ(replaced, limit >= new_text.size());
    EXPECT_EQ(entries(), 1u) << "no temporary is left behind";
  }
}

TEST_F(FileServiceTest, StandardStreamsAreKeptOpen) {
  lfistd* std = ctx_->std;
  EXPECT_STREQ(std->in->label, "LFISTDIN");
  EXPECT_STREQ(std->out->label, "LFISTDOUT");
  EXPECT_STREQ(std->err->label, "LFISTDERR");
  EXPECT_EQ(std->out->type, LFI_STDTEXT | LFI_CSET2);
  EXPECT_EQ(std->in->recsize, 1024);
  // Reports success but closes nothing: the state checked next is still open.
  EXPECT_EQ(lficlose(ctx_, std->out), 0);
  EXPECT_EQ(std->out->state, LFI_ST_OPEN | LFI_ST_STD);
  EXPECT_EQ(lfiwrite(ctx_, std->in, "x", 1), -2) << "standard input is read only";
}

TEST_F(FileServiceTest, WhatIsStillOpenIsClosedWhenTheServiceStops) {
  ASSERT_NE(open("left.txt", LFI_WRITE, LFI_SEQ, LFI_TEXT | LFI_CSET2), nullptr);
  // The open files form a ring around files, so a next that points back to the head means none.
  // The cast holds only while the link is the first member of lfifile.
  lfifile* f = ctx_->std->shared->files.next == &ctx_->std->shared->files
                   ? nullptr
                   : reinterpret_cast<lfifile*>(ctx_->std->shared->files.next);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(lfiwrite(ctx_, f, "TREES", 5), 5);
  ASSERT_NE(lfipapp(ctx_, nullptr, "/srv", LFI_PATH_ONE), nullptr);
  // Stopping the services closes the file left open, and the close supplies the missing CR LF
  // after TREES.
  EXPECT_EQ(lpmterm(), 0);
  // svc_ must not keep pointing at the services just stopped; ctx_ still belongs to them and is
  // not used again.
  svc_ = lpminit();
  ASSERT_NE(svc_, nullptr);
  EXPECT_EQ(get("left.txt"), "TREES\r\n");
}

}  // namespace
