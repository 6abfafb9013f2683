// The dump-file writer: records and padding, values across record boundaries, length
// codes, the header, the INSERT record, exclusive creation and write failures.
#include "dumpfile.h"

#include "exuenv.h"
#include "exuerr.h"
#include "exunls.h"
#include "gdate.h"
#include "pelin.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The writer's state is process-wide, so each test gets its own directory, a fresh exuenv and
// empty buffers, and TearDown gives all of it back.
class DumpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char templ[] = "/tmp/dumvek_dump_XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    path_ = (dir_ / "expdat.dmp").string();

    exuenv = exuenvd{};
    ASSERT_TRUE(exu_language_blocks());
    exu_set_record_length(EXU_RECLEN);
    exu_take_record_buffer();
    exu_take_statement_buffer();
    // The header expected in EmptyExportIsOneRecord rests on these fields: mode 1 gives RUSERS,
    // and the name with isDBA at 0 gives UGRAFTER.
    exuenv.mode = 1;
    exuenv.raw = 1;
    std::strcpy(exuenv.uname, "GRAFTER");
  }
  void TearDown() override {
    // Closing can still give the dump its name in dir_, so it comes before the directory is
    // removed.
    exu_close_dump();
    exu_free_dump_buffers();
    exu_free_language_blocks();
    exuenv = exuenvd{};
    fs::remove_all(dir_);
  }

  // A failed ASSERT returns from this helper only; the calling test goes on.
  void create() { ASSERT_GT(exucre(path_.c_str()), 0); }

  // The dump as written so far: it takes its name only when it is closed whole.
  Bytes file() const {
    // While the dump is open it is read through its descriptor, since path_ does not exist yet;
    // after the close the descriptor is 0 and the named file is read.
    const int fd = exu_dump_descriptor();
    if (fd <= 0) {
      std::ifstream in(path_, std::ios::binary);
      return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) return {};
    Bytes bytes(static_cast<std::size_t>(st.st_size));
    // pread leaves the file offset alone, so the writer continues where it was.
    return pread(fd, bytes.data(), bytes.size(), 0) == st.st_size ? bytes : Bytes{};
  }

  // The stream as written so far: the file plus what the record buffer holds.
  static Bytes pending() {
    // Copies the record buffer alone, so the tests that compare it keep their output under one
    // record.
    return Bytes(exu_record_bytes(), exu_record_bytes() + exu_record_fill());
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(DumpFile, StreamIsCutIntoWholeRecordsAndTheLastIsZeroPadded) {
  // Lengths on both sides of the record size: 0 gives no record, 1, 2047 and 2048 give one, 2049
  // and 4096 two, 5000 three.
  for (size_t length : {0u, 1u, 2047u, 2048u, 2049u, 4096u, 5000u}) {
    SCOPED_TRACE(length);
    // The round before left a closed dump under this name, and exucre refuses a name that exists.
    fs::remove(path_);
    exu_restart_record();
    create();
    Bytes stream(length);
    // The step of 7 runs through all 256 byte values before it repeats, so a lost or shifted byte
    // shows in the comparison.
    for (size_t i = 0; i < length; ++i) stream[i] = static_cast<unsigned char>(i * 7 + 1);
    // In uneven pieces, so pieces straddle the record boundaries.
    for (size_t at = 0; at < length;) {
      // 333 does not divide 2048: the seventh piece covers bytes 1998 to 2330 and so crosses the
      // first boundary.
      const size_t piece = std::min<size_t>(length - at, 333);
      ASSERT_EQ(exuwrt(stream.data() + at, piece), static_cast<int>(piece));
      at += piece;
    }
    exufls();
    const Bytes got = file();
    const size_t records = (length + EXU_RECLEN - 1) / EXU_RECLEN;
    ASSERT_EQ(got.size(), records * EXU_RECLEN);  // no empty record after an exact fit
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), got.begin()));
    for (size_t i = length; i < got.size(); ++i) ASSERT_EQ(got[i], 0) << i;
    EXPECT_EQ(exu_record_fill(), 0u);
    ASSERT_TRUE(exu_close_dump());
    EXPECT_EQ(exu_dump_descriptor(), 0);
    // Read by name this time, which shows that the close put the same bytes under path_.
    EXPECT_EQ(file(), got);
  }
}

TEST_F(DumpFile, ValueSpanningOffset2048ArrivesIntact) {
  create();
  exuput("\n%s", std::string(2036, 'x').c_str());  // the stream now ends at 2037
  const std::string value = "a value that crosses the record boundary";
  // The length takes offsets 2037 and 2038, so the 40-byte value starts at 2039: 9 bytes end the
  // first record and 31 open the second.
  exuwrl(static_cast<long>(value.size()));
  ASSERT_EQ(exuwrt(value.data(), value.size()), static_cast<int>(value.size()));
  exuput("\nEXIT\n");
  exufls();

  const Bytes got = file();
  ASSERT_EQ(got.size(), 2 * EXU_RECLEN);
  EXPECT_EQ(got[2037], value.size());
  EXPECT_EQ(got[2038], 0);
  EXPECT_EQ(Bytes(got.begin() + 2039, got.begin() + 2039 + value.size()), bytes_of(value));
  const size_t exit_at = 2039 + value.size();
  EXPECT_EQ(Bytes(got.begin() + exit_at, got.begin() + exit_at + 6), bytes_of("\nEXIT\n"));
  for (size_t i = exit_at + 6; i < got.size(); ++i) ASSERT_EQ(got[i], 0) << i;
}

TEST_F(DumpFile, LengthCodesAndSixteenBitValues) {
  // Values go low byte first, so 300 (0x012C) becomes 2C 01. From 65530 on, a length would collide
  // with the codes, so 0xFFFA goes first and the length follows in four bytes: 70000 is
  // 0x00011170, written 70 11 01 00.
  const struct {
    long length;
    Bytes expected;
  } cases[] = {
      {0, {0x00, 0x00}},
      {1, {0x01, 0x00}},
      {300, {0x2C, 0x01}},
      {65529, {0xF9, 0xFF}},
      {65530, {0xFA, 0xFF, 0xFA, 0xFF, 0x00, 0x00}},
      {70000, {0xFA, 0xFF, 0x70, 0x11, 0x01, 0x00}},
      {0x7FFFFFFF, {0xFA, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {EXU_WRL_ENDROWS, {0xFF, 0xFF}},
      {EXU_WRL_NULLCOL, {0xFE, 0xFF}},
      {EXU_WRL_PIECES, {0xFD, 0xFF}},
  };
  create();
  for (const auto& c : cases) {
    exu_restart_record();
    exuwrl(c.length);
    EXPECT_EQ(pending(), c.expected) << c.length;
  }
  exu_restart_record();
  exuwri(0x1234);
  // exuwri writes a plain 16-bit value, so 0xFFFF goes out as it is.
  exuwri(0xFFFF);
  EXPECT_EQ(pending(), (Bytes{0x34, 0x12, 0xFF, 0xFF}));
}

// A statement fills the buffer up to its last byte, which the terminator takes; one byte
// more is refused whole, with nothing of it in the stream.
TEST_F(DumpFile, EmptyStatementWritesNothingAndOneTooLongIsRefusedWhole) {
  create();
  exuput("%s", "");
  EXPECT_EQ(exu_record_fill(), 0u);
  const std::string fits(EXU_PUTBUFSZ - 1, 'v');
  exuput("%s", fits.c_str());
  exufls();
  const Bytes got = file();
  // The file is padded to whole records, so it may be longer than the statement.
  ASSERT_GE(got.size(), fits.size());
  EXPECT_EQ(Bytes(got.begin(), got.begin() + fits.size()), bytes_of(fits));

  const std::string too_long = fits + "w";
  try {
    exuput("%s", too_long.c_str());
    ADD_FAILURE() << "a statement over the buffer was accepted";
  } catch (const exuunwind& abandoned) {
    EXPECT_EQ(abandoned.mno, EXU_TOOLONG);
  }
  // The flush above had emptied the buffer, so a single byte of the refused statement would show
  // here.
  EXPECT_EQ(exu_record_fill(), 0u);
  EXPECT_EQ(exuenv.error, EXU_TOOLONG);
}

TEST_F(DumpFile, HeaderLayout) {
  // isDBA picks D or U before the user name, mode 0, 1 or 2 picks RENTIRE, RUSERS or RTABLES, and
  // exptyp 1 turns the closing 0 line into the 1MLS one. The last case has a user name of 30
  // characters.
  const struct {
    char isDBA;
    uint8_t mode;
    uint8_t exptyp;
    const char* user;
    const char* text;
  } cases[] = {
      {0, 1, 0, "GRAFTER", "EXPORT:V07.02.02\nUGRAFTER\nRUSERS\n2048\n0\n"},
      {1, 1, 0, "SYSTEM", "EXPORT:V07.02.02\nDSYSTEM\nRUSERS\n2048\n0\n"},
      {0, 0, 0, "GRAFTER", "EXPORT:V07.02.02\nUGRAFTER\nRENTIRE\n2048\n0\n"},
      {0, 2, 1, "GRAFTER", "EXPORT:V07.02.02\nUGRAFTER\nRTABLES\n2048\n1MLS:V00.00.00\n"},
      {0, 1, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123",
       "EXPORT:V07.02.02\nUABCDEFGHIJKLMNOPQRSTUVWXYZ0123\nRUSERS\n2048\n0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    exu_restart_record();
    exuenv.isDBA = c.isDBA;
    exuenv.mode = c.mode;
    exuenv.exptyp = c.exptyp;
    std::strcpy(exuenv.uname, c.user);
    exuwrh();
    const Bytes h = pending();
    ASSERT_EQ(h.size(), EXU_HDRLEN);
    EXPECT_EQ(h[0], 0x03);
    // The character-set id is stored high byte first, unlike the length codes and descriptors.
    EXPECT_EQ((h[1] << 8) | h[2], lxhcsn(exu_lxhnd(), exu_lxglo()));
    const size_t n = std::strlen(c.text);
    EXPECT_EQ(Bytes(h.begin() + 3, h.begin() + 3 + n), bytes_of(c.text));
    // One zero byte ends the text, and blanks fill the space up to the date.
    EXPECT_EQ(h[3 + n], 0);
    for (size_t i = 4 + n; i < EXU_HDRDATE; ++i) ASSERT_EQ(h[i], ' ') << i;
    const std::string date(h.begin() + EXU_HDRDATE, h.end());
    // "Wed Jun 30 21:49:08 1993": the 24 characters of the standard date text.
    ASSERT_EQ(date.size(), 24u);
    EXPECT_NE(date[0], ' ');
    EXPECT_EQ(date[3], ' ');
    EXPECT_EQ(date[13], ':');
    EXPECT_EQ(date[16], ':');
    EXPECT_EQ(date[19], ' ');
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[23])));
  }
}

TEST_F(DumpFile, EmptyExportIsOneRecord) {
  create();
  // The clock may move on a second while the header is written, so the date may match the text
  // taken before or after it.
  char before[26], after[26];
  gdate(before);
  exuwrh();
  gdate(after);
  exuput("\nBEGINSYS");
  exuput("\nCONNECT %s", "SYSTEM");
  exuput("\nENDSYS");
  exuput("\nCONNECT %s", exuenv.uname);
  exuput("\nEXIT\n");
  exufls();

  const Bytes got = file();
  ASSERT_EQ(got.size(), 2048u);
  EXPECT_EQ(got[0], 0x03);
  EXPECT_EQ(got[1], 0x00);  // US7ASCII, id 1: a value dump files carry
  EXPECT_EQ(got[2], 0x01);
  const std::string text = "EXPORT:V07.02.02\nUGRAFTER\nRUSERS\n2048\n0\n";
  EXPECT_EQ(Bytes(got.begin() + 3, got.begin() + 3 + text.size()), bytes_of(text));
  EXPECT_EQ(got[3 + text.size()], 0);
  // The date takes the last 24 bytes of the 128-byte header, and the first statement follows
  // directly.
  const std::string date(got.begin() + 104, got.begin() + 128);
  EXPECT_TRUE(date == before || date == after) << date;
  const std::string body = "\nBEGINSYS\nCONNECT SYSTEM\nENDSYS\nCONNECT GRAFTER\nEXIT\n";
  EXPECT_EQ(Bytes(got.begin() + 128, got.begin() + 128 + body.size()), bytes_of(body));
  for (size_t i = 128 + body.size(); i < got.size(); ++i) ASSERT_EQ(got[i], 0) << i;
}

TEST_F(DumpFile, HeaderNeedsACharacterSet) {
  // TearDown frees the blocks once more, so freeing them has to stand a second call.
  exu_free_language_blocks();  // no language: character-set id 0
  try {
    exuwrh();
    ADD_FAILURE() << "no unwinding";
  } catch (const exuunwind& u) {
    EXPECT_EQ(u.mno, 33);
  }
  EXPECT_EQ(exuenv.error, 33);
  // The character set is checked before any header byte reaches the buffer.
  EXPECT_EQ(exu_record_fill(), 0u);
}

TEST_F(DumpFile, InsertRecordLayout) {
  // Each entry is a name, a type and a width. Two of them do not go out as given: type 69 of width
  // 6 is written with width 20, and type 105 of width 255 as type 106 with width 256.
  const exuinscol cols[] = {{"SAPLING_ID", 2, 22}, {"VARIETY", 1, 10}, {"ROW_ID", 69, 6},
                            {"LBL", 105, 255}, {"NOTE", 8, 0}};
  create();
  exuwin("SAPLINGS", cols, 5);
  const std::string text =
      "\nINSERT INTO \"SAPLINGS\" (\"SAPLING_ID\", \"VARIETY\", \"ROW_ID\", \"LBL\", \"NOTE\") VALUES "
      "(:1, :2, :3, :4, :5)\n";
  Bytes expected = bytes_of(text);
  // The column count, then type and width for each column, low byte first; 0, 1 is the width 256.
  const Bytes tail = {5, 0,  2, 0, 22, 0,  1, 0, 10, 0,  69, 0, 20, 0,
                      106, 0, 0, 1,  8, 0, 0, 0};
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(pending(), expected);

  exu_restart_record();
  const exuinscol one[] = {{"A\"B", 96, 1}};
  exuwin("T\" (X) VALUES (1)\n--", one, 1);  // quotes in names cannot end the identifier
  // Each quote inside a name is doubled, so the text that looks like SQL stays part of the table
  // name.
  const std::string quoted =
      "\nINSERT INTO \"T\"\" (X) VALUES (1)\n--\" (\"A\"\"B\") VALUES (:1)\n";
  Bytes expected_quoted = bytes_of(quoted);
  const Bytes tail1 = {1, 0, 96, 0, 1, 0};
  expected_quoted.insert(expected_quoted.end(), tail1.begin(), tail1.end());
  EXPECT_EQ(pending(), expected_quoted);
}

TEST_F(DumpFile, CreationIsNewExclusiveAndOwnerOnly) {
  {
    // The inner block closes the stream, so the old bytes are on file before exucre meets the
    // name.
    std::ofstream old(path_, std::ios::binary);
    old << "old dump";
  }
  EXPECT_EQ(exucre(path_.c_str()), -1);
  EXPECT_EQ(exu_dump_descriptor(), 0);
  EXPECT_EQ(file(), bytes_of("old dump"));

  const fs::path link = dir_ / "link.dmp";
  // The link points to a file that does not exist. Creation has to refuse the link itself, not
  // follow it and make the target.
  fs::create_symlink(dir_ / "elsewhere.dmp", link);
  EXPECT_EQ(exucre(link.c_str()), -1);
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere.dmp"));

  const fs::path fresh = dir_ / "fresh.dmp";
  // With the mask at 0, the mode checked below comes from exucre and not from the process's mask.
  const mode_t old_mask = umask(0);
  const int fd = exucre(fresh.c_str());
  umask(old_mask);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(exu_dump_descriptor(), fd);
  EXPECT_FALSE(fs::exists(fresh)) << "the name is taken only when the dump is whole";
  ASSERT_TRUE(exu_close_dump());
  struct stat st {};
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nothing was written, so the closed dump has no record at all.
  EXPECT_EQ(st.st_size, 0);

  // A file that takes the name while the dump is written stays; the dump is dropped.
  const fs::path raced = dir_ / "raced.dmp";
  ASSERT_GT(exucre(raced.c_str()), 0);
  exuput("\nEXIT\n");
  exufls();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // dump tries to take the name.
  std::ofstream(raced, std::ios::binary) << "written meanwhile";
  // Cleared so that the EEXIST below can only come from the close.
  errno = 0;
  EXPECT_FALSE(exu_close_dump());
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(exu_dump_descriptor(), 0);
  std::ifstream in(raced, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "written meanwhile");
  // Counting the entries shows that the dropped dump left no temporary file; the dangling link
  // counts as one of the four.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4)
      << "expdat.dmp, link.dmp, fresh.dmp and raced.dmp only";
}

TEST_F(DumpFile, FailedRecordWriteSetsTheErrorAndUnwinds) {
  // This device opens normally, but each write to it fails for lack of space.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GT(full, 0);
  exu_dump_to(full, "/dev/full");
  // Whole records wait until EXU_STAGEDRECS of them go at once: the last one meets the failure.
  const Bytes block(EXU_RECLEN, 'z');
  for (std::size_t i = 1; i < EXU_STAGEDRECS; ++i)
    ASSERT_EQ(exuwrt(block.data(), block.size()), 2048);
  EXPECT_FALSE(exu_dump_failed());
  // exuwrt tells a failure by returning -1, whereas exuwri below unwinds.
  EXPECT_EQ(exuwrt(block.data(), block.size()), -1);
  EXPECT_TRUE(exu_dump_failed());
  exu_dump_to(full, "/dev/full");  // again, without the failure
  for (std::size_t i = 1; i < EXU_STAGEDRECS; ++i)
    ASSERT_EQ(exuwrt(block.data(), block.size()), 2048);

  // One byte of the record stays free, so the two bytes of exuwri complete it. It is the last of
  // the EXU_STAGEDRECS records, and the write it sets off fails inside exuwri.
  ASSERT_EQ(exuwrt(block.data(), EXU_RECLEN - 1), EXU_RECLEN - 1);
  try {
    exuwri(7);
    ADD_FAILURE() << "no unwinding";
  } catch (const exuunwind& u) {
    EXPECT_EQ(u.mno, 2);
  }
  EXPECT_TRUE(exu_dump_failed());
  exufls();  // nothing more is written after a failure, and no second report
  EXPECT_EQ(exu_record_fill(), 0u);
}

TEST_F(DumpFile, FailedLastRecordClosesTheFile) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GT(full, 0);
  exu_dump_to(full, "/dev/full");
  // Far less than a record, so nothing is written until exufls pads it and sends it out.
  exuput("\nEXIT\n");
  EXPECT_THROW(exufls(), exuunwind);
  EXPECT_TRUE(exu_dump_failed());
  // The failed flush gives up the descriptor by itself, before any call of exu_close_dump.
  EXPECT_EQ(exu_dump_descriptor(), 0);
  EXPECT_EQ(exuenv.error, 2);
}

}  // namespace
