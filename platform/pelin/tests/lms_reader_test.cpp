// The message-file reader over files made by the writer, hand-made version-1 files and
// damaged files.
#include "pelin_lms.h"

#include "msb_format.h"
#include "pelin_fixture.h"
#include "pelin_msbwriter.h"
#include "winsys/env_testing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace msb = pelin::msb;

// Adds to the session a temporary message directory that KYT_MSGDIR names for the length of a
// test. A test writes EXPUS.MSB there, opens it with open_exp and reads messages through text;
// open_ records whether TearDown still has a handle to close.
class LmsReader : public PelinSession {
 protected:
  void SetUp() override {
    // The base goes first because lmsaip is given its hnd_ and glo_.
    PelinSession::SetUp();
    char templ[] = "/tmp/pelin_lms_XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    fs::create_directories(dir_ / "KESTO72");
    msgdir_.emplace("KYT_MSGDIR", dir_.string());
  }
  void TearDown() override {
    // The file is closed while the context still exists; the directory is removed next and the
    // run-time ends last.
    if (open_) lmsacls(&hdl_, glo_);
    msgdir_.reset();
    fs::remove_all(dir_);
    PelinSession::TearDown();
  }

  fs::path file_path() const { return dir_ / "KESTO72" / "EXPUS.MSB"; }

  void write_bytes(const std::vector<unsigned char>& bytes) {
    pelin::msb_write_file(file_path(), bytes);
  }
  void write_messages(const std::vector<pelin::MsbMessage>& messages) {
    write_bytes(pelin::msb_build({"US7ASCII", "KESTO72", "EXP", "US"}, messages));
  }

  bool open_exp() {
    open_ = lmsaip(&hdl_, "KESTO72", "EXP", 0, hnd_, glo_, &oserr_) == &hdl_;
    return open_;
  }

  std::string text(uint32_t msgno, size_t size = 256) {
    // Filled with 'x' rather than zeros, so the NUL that ends the text has to come from lmsagbf,
    // and not from the buffer's first contents.
    std::vector<char> buf(size + 1, 'x');
    const size_t len = lmsagbf(&hdl_, msgno, buf.data(), size, glo_);
    EXPECT_EQ(len, std::strlen(buf.data()));
    return buf.data();
  }

  fs::path dir_;
  std::optional<winsys::testing::ScopedEnv> msgdir_;
  lmshdl hdl_{};
  bool open_ = false;
  int oserr_ = -1;
};

// Even numbers from 10, each text naming its number, long enough for 3 to a block.
std::vector<pelin::MsbMessage> many(int count) {
  std::vector<pelin::MsbMessage> v;
  for (int k = 0; k < count; ++k) {
    // The step of 2 leaves every odd number as a gap for the tests of missing messages.
    const uint16_t n = static_cast<uint16_t>(10 + 2 * k);
    std::string t = "text of " + std::to_string(n) + " ";
    // With its 6-byte entry a text takes 127 bytes, which is why a 512-byte block holds three.
    t.resize(121, '.');
    v.push_back({n, 0, t});
  }
  return v;
}

TEST_F(LmsReader, FindsEveryMessageAcrossIndexBlocks) {
  const auto messages = many(771);  // 257 message blocks under 2 index blocks
  // 771 / 3 = 257 blocks, one more than the 256 two-byte entries of an index block, so the last
  // three messages are reached through the second one.
  write_messages(messages);
  ASSERT_TRUE(open_exp());
  EXPECT_EQ(hdl_.lmsstat, LMS_OK);
  EXPECT_EQ(hdl_.lmsver, 2u);
  for (const auto& m : messages) {
    ASSERT_EQ(text(m.number), m.text) << m.number;
    ASSERT_EQ(hdl_.lmsstat, LMS_OK);
  }
}

TEST_F(LmsReader, MissingMessagesSetTheStatusAndNameThemselves) {
  write_messages(many(771));
  ASSERT_TRUE(open_exp());
  // 0 and 9 lie below the first number, and 11 is a gap inside a block. 1545 falls between 1544,
  // the last number under the first index block, and 1546, the first under the second. The highest
  // number is 10 + 2 * 770 = 1550, so the rest lie above it, and 70000 does not even fit the
  // file's 16-bit numbers.
  for (uint32_t n : {0u, 9u, 11u, 1545u, 1551u, 1552u, 65535u, 70000u}) {
    EXPECT_EQ(text(n),
              "Message " + std::to_string(n) + " not found; product=KESTO72; facility=EXP");
    EXPECT_EQ(hdl_.lmsstat, LMS_MISSING) << n;
  }
  EXPECT_EQ(text(1550).substr(0, 13), "text of 1550 ");
  EXPECT_EQ(hdl_.lmsstat, LMS_OK);  // a found message clears the status
}

TEST_F(LmsReader, TextIsCutToTheBuffer) {
  write_messages({{20, 0, "failed to allocate memory of size %lu"}});
  ASSERT_TRUE(open_exp());
  // Seven bytes hold six characters and the NUL. The cut is reported in the context's status.
  EXPECT_EQ(text(20, 7), "failed");
  EXPECT_EQ(glo_->lxglostat, LXS_BUFFULL);
  EXPECT_EQ(text(20), "failed to allocate memory of size %lu");
  EXPECT_EQ(glo_->lxglostat, LXS_OK);
}

TEST_F(LmsReader, NoFile) {
  EXPECT_FALSE(open_exp());
  EXPECT_EQ(hdl_.lmsstat, LMS_NOFILE);
  // oserr_ starts at -1, so this value shows that lmsaip stored the system's error.
  EXPECT_EQ(oserr_, ENOENT);
  // The failed open still leaves the product and facility names in the handle, and the replacement
  // text uses them.
  EXPECT_EQ(text(28), "Message 28 not found; no message file for product=KESTO72, facility=EXP");
  lmsacls(&hdl_, glo_);  // safe on a failed handle
}

TEST_F(LmsReader, NamesThatCouldLeaveTheDirectoryAreRefused) {
  // A readable file exists, and "KESTO72/../KESTO72" would lead to it, so a null result there
  // comes from the check of the names and not from a missing file.
  write_messages({{1, 0, "a"}});
  fs::create_directories(dir_ / "x");
  const struct {
    const char* product;
    const char* facility;
  } cases[] = {{"..", "EXP"}, {"KESTO72/../KESTO72", "EXP"}, {"KESTO72", "../EXP"},
               {"KESTO72", ""}, {"", "EXP"}, {nullptr, "EXP"}, {"KESTO72", nullptr}};
  for (const auto& c : cases) {
    EXPECT_EQ(lmsaip(&hdl_, c.product, c.facility, 0, hnd_, glo_, nullptr), nullptr);
    EXPECT_EQ(hdl_.lmsstat, LMS_NOFILE);
  }
}

TEST_F(LmsReader, LongFacilityUsesItsFirstFiveCharacters) {
  write_messages({{1, 0, "a"}});
  // "PROMPT" is cut to "PROMP", and the language "US" is added to give PROMPUS.MSB.
  fs::rename(file_path(), dir_ / "KESTO72" / "PROMPUS.MSB");
  ASSERT_NE(lmsaip(&hdl_, "KESTO72", "PROMPT", 0, hnd_, glo_, nullptr), nullptr);
  // This test bypasses open_exp, so it must set the flag itself for TearDown to close the file.
  open_ = true;
  EXPECT_EQ(text(1), "a");
}

TEST_F(LmsReader, CacheKeepsBlocksItHasRead) {
  write_messages(many(30));
  ASSERT_TRUE(open_exp());
  alignas(16) unsigned char cache[2048];
  ASSERT_EQ(lmsacin(cache, sizeof cache, 1), 0);
  ASSERT_EQ(lmsacbn(&hdl_, cache, 4), 0);
  ASSERT_EQ(text(12).substr(0, 11), "text of 12 ");  // reads master, index, block 1
  // With the file emptied, what the cache holds still answers; the rest does not.
  ASSERT_EQ(truncate(file_path().c_str(), 0), 0);
  // 10, 12 and 14 share the first message block, which the lookup of 12 has already brought in.
  EXPECT_EQ(text(10).substr(0, 11), "text of 10 ");
  EXPECT_EQ(hdl_.lmsstat, LMS_OK);
  // 60 is the 26th message and so lies in the ninth block, which no earlier lookup has read.
  text(60);
  EXPECT_EQ(hdl_.lmsstat, LMS_MISSING);
}

TEST_F(LmsReader, HandleNeverOpenedTouchesNoFile) {
  lmshdl never{};  // its descriptor word is 0, the standard input
  char buf[128];
  lmsagbf(&never, 4, buf, sizeof buf, glo_);
  EXPECT_STREQ(buf, "Message 4 not found; no message file for product=, facility=");
  lmsacls(&never, glo_);
  EXPECT_NE(fcntl(0, F_GETFD), -1) << "standard input was closed";
}

TEST_F(LmsReader, CacheRefusals) {
  unsigned char small[256];
  EXPECT_EQ(lmsacin(small, sizeof small, 1), -1);
  alignas(16) unsigned char cache[2048] = {};
  EXPECT_EQ(lmsacbn(&hdl_, cache, 0), -1);  // neither prepared nor open
  ASSERT_EQ(lmsacin(cache, sizeof cache, 1), 0);
  // The cache is prepared by now, so the unopened handle is the one reason left for the refusal.
  EXPECT_EQ(lmsacbn(&hdl_, cache, 0), -1);  // handle not open
}

TEST_F(LmsReader, ReadsVersionOne) {
  // Header, direct index for numbers 0..9 at 64.., area of two records from 128.
  std::vector<unsigned char> f(128 + 2 * msb::kV1RecordSize, 0);
  msb::code_name("US7ASCII", f.data());
  msb::put32(f.data() + 52, 1);
  msb::put32(f.data() + 56, 128);
  msb::put32(f.data() + 60, static_cast<uint32_t>(f.size()));
  // The index entry of message n is at 64 + 4 * n and holds the file offset of its record: 3 leads
  // to 128 and 7 to 256.
  msb::put32(f.data() + 64 + 4 * 3, 128);
  msb::put32(f.data() + 64 + 4 * 7, 256);
  msb::put32(f.data() + 64 + 4 * 8, 200);  // not a record boundary of a message 8
  msb::put32(f.data() + 128, 3);
  std::memcpy(f.data() + 128 + 6, "three", 5);
  msb::put32(f.data() + 256, 7);
  // The text fills its field, so the reader has to stop at the field's size and not search on for
  // a NUL.
  std::memset(f.data() + 256 + 6, 'q', msb::kV1TextSize);  // a text without NUL
  write_bytes(f);
  ASSERT_TRUE(open_exp());
  EXPECT_EQ(hdl_.lmsver, 1u);
  EXPECT_EQ(text(3), "three");
  EXPECT_EQ(text(7), std::string(122, 'q'));
  // 0 and 15 have zero index entries, and 8 points into the middle of a record. The index ends at
  // 128, after 16 entries, so an entry for 16 would be read from the first record, and one for
  // 1000000 from far beyond the file.
  for (uint32_t n : {0u, 8u, 15u, 16u, 1000000u}) {
    text(n);
    EXPECT_EQ(hdl_.lmsstat, LMS_MISSING) << n;
  }
}

// Damage that the header check refuses at open.
TEST_F(LmsReader, RefusesDamagedHeaders) {
  // 30 messages make 10 message blocks; with header, master and one index block the sound file has
  // 13 blocks.
  const auto good = pelin::msb_build({"US7ASCII", "KESTO72", "EXP", "US"}, many(30));
  const struct {
    const char* what;
    size_t offset;
    uint32_t value;
    size_t keep;  // bytes of the file kept; 0 = all
  } cases[] = {
      {"version 3", 52, 3, 0},
      {"version 0", 52, 0, 0},
      {"no index block", 64, 0, 0},
      {"index count disagrees", 64, 2, 0},
      {"more blocks than the file", 68, 11, 0},
      {"file cut short", 0, 0, 5 * msb::kBlockSize},
      {"header only", 0, 0, 40},
      {"v1 area beyond the file", 60, 1u << 30, 0},
  };
  for (const auto& c : cases) {
    auto bytes = good;
    // Cut before anything is patched. At 40 bytes the file ends ahead of the version word at 52;
    // both cutting cases have offset 0, so no word is written into them.
    if (c.keep != 0) bytes.resize(c.keep);
    if (c.offset != 0) msb::put32(bytes.data() + c.offset, c.value);
    // The "v1" case also changes the version word, so that the word at 60 is taken as the end of a
    // version-1 area.
    if (std::string(c.what).rfind("v1", 0) == 0) msb::put32(bytes.data() + 52, 1);
    write_bytes(bytes);
    EXPECT_EQ(lmsaip(&hdl_, "KESTO72", "EXP", 0, hnd_, glo_, &oserr_), nullptr) << c.what;
    EXPECT_EQ(hdl_.lmsstat, LMS_NOFILE) << c.what;
    // Zero tells a refused header from a system error such as the ENOENT of a missing file.
    EXPECT_EQ(oserr_, 0) << c.what;
  }
}

// Damage inside blocks: lookups answer "missing" and never read outside a block.
TEST_F(LmsReader, DamagedBlocksGiveMissingMessages) {
  const auto good = pelin::msb_build({"US7ASCII", "KESTO72", "EXP", "US"}, many(3));
  // The file has one message block, its fourth, holding 10, 12 and 14. After a 2-byte count come
  // 6-byte entries of number, attribute and text start; a closing entry gives the end of the last
  // text. The first text therefore starts at 2 + 4 * 6 = 26.
  const size_t block4 = 3 * msb::kBlockSize;
  const struct {
    const char* what;
    size_t offset;
    uint16_t value;
    uint32_t missing;  // the message the damage hides
  } cases[] = {
      {"count too large", block4, 200, 12},
      {"text before the entries", block4 + 2 + 4, 4, 10},
      {"text end beyond the block", block4 + 2 + 6 * 3 + 4, 600, 14},
      {"text ends before it starts", block4 + 2 + 6 * 1 + 4, 20, 10},
      {"master lower than the messages", msb::kBlockSize, 9, 12},
  };
  for (const auto& c : cases) {
    auto bytes = good;
    // Each value breaks one bound. 200 entries would overrun 512 bytes, a start of 4 lies inside
    // the entries, and an end of 600 is beyond the block. A start of 20 for message 12 puts the
    // end of 10 before its start at 26, and a master entry of 9 says that no index block reaches
    // 12.
    msb::put16(bytes.data() + c.offset, c.value);
    write_bytes(bytes);
    ASSERT_TRUE(open_exp()) << c.what;
    text(c.missing);
    EXPECT_EQ(hdl_.lmsstat, LMS_MISSING) << c.what;
    lmsacls(&hdl_, glo_);
    // Cleared so that TearDown does not close the handle again after the last case.
    open_ = false;
  }
}

}  // namespace
