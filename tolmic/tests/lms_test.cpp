// The message-file reader: lookups with and without a cache, a whole file cached and
// closed, version-1 files, the not-found texts, the built-in fallback and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "lms.h"
#include "msgfile_fixture.h"

namespace {

using tolmic_test::compile;
using tolmic_test::MessageText;
using tolmic_test::read_file;
using tolmic_test::TempDir;
using tolmic_test::write_file;

constexpr std::size_t kBlock = 512;

// The n % 60 dots give the texts different lengths, so the number of messages per block varies: 61
// gives "tree 61." with one dot, 59 gives 59 dots.
std::string text_of(int n) { return "tree " + std::to_string(n) + std::string(n % 60, '.'); }

// 2000 messages, odd numbers 1 to 3999, attribute n % 5: several index entries and blocks.
void compile_orchard(const TempDir& dir) {
  MessageText text;
  // Number 7 becomes a line with attribute 2 and seven dots after "tree 7". The numbers have to
  // rise, since the compiler refuses equal or falling ones, and the even numbers stay free for the
  // not-found tests.
  for (int n = 1; n < 4000; n += 2)
    text.lines.push_back(std::to_string(n) + ", " + std::to_string(n % 5) + ", \"" + text_of(n) + "\"");
  ASSERT_EQ(compile(text, dir.path()), 1);
}

// Passing no buffer means the text is read through the returned pointer. The attribute is left in
// the handle by the lookup, so it is checked before the next call. A failed ASSERT leaves this
// helper only; the calling test goes on.
void expect_every_message(lmshdl* hdl) {
  for (int n = 1; n < 4000; n += 2) {
    ASSERT_EQ(std::string(lmsget(hdl, n, nullptr, 0)), text_of(n)) << n;
    ASSERT_EQ(hdl->attribute, n % 5);
  }
}

// A cache of `bytes`, aligned for its words.
struct Cache {
  // The word count is rounded up, so 31 bytes get 8 words, while size keeps the number asked for.
  // Tests pass size on, so the cache code is told the exact limit and not the rounded one.
  explicit Cache(std::size_t bytes) : words(bytes / 4 + 1), size(bytes) {}
  lmscache* get() { return reinterpret_cast<lmscache*>(words.data()); }
  std::vector<uint32_t> words;
  std::size_t size;
};

class MessageReader : public testing::Test {
 protected:
  void SetUp() override {
    compile_orchard(dir_);
    lnlparse(nullptr, &lang_);
  }
  void open(lmshdl* hdl, std::size_t* cachesize = nullptr) {
    lmsopndir(hdl, dir_.path().c_str(), "ORCHARD", "ORC", nullptr, &lang_, cachesize);
  }
  TempDir dir_;
  lnlhdl lang_;
};

TEST_F(MessageReader, FindsEveryMessageWithoutACache) {
  lmshdl hdl;
  size_t cachesize = 0;
  open(&hdl, &cachesize);
  ASSERT_EQ(hdl.state, LMS_V2OPEN);
  EXPECT_EQ(hdl.attribute, -1);
  // The suggested size already includes the cache's head, so a caller can allocate it as it
  // stands. The version-1 size does not; see APreloadedAreaClosesTheFile.
  EXPECT_EQ(cachesize, std::size_t{hdl.count2} * LMSCACHE_BLOCKSLOT + LMSCACHE_HEAD);
  expect_every_message(&hdl);
  lmstrm(&hdl);
  EXPECT_EQ(hdl.state, LMS_CLOSED);
  EXPECT_EQ(hdl.fh, -1);
}

TEST_F(MessageReader, ACacheOfTheWholeFileClosesIt) {
  lmshdl hdl;
  size_t cachesize = 0;
  open(&hdl, &cachesize);
  Cache cache(cachesize);
  lmscin(cache.get(), cache.size, 1);
  // The last argument asks for preload. With room for each block the handle no longer needs the
  // file, which is why its state changes and fh becomes -1.
  lmscbn(&hdl, cache.get(), 1);
  EXPECT_EQ(hdl.state, LMS_V2CACHED);
  EXPECT_EQ(hdl.fh, -1);
  std::filesystem::remove(dir_.file("ORCUS.MSB"));  // no further read is made
  expect_every_message(&hdl);
  // An even number shows that a miss is also answered from memory, with product and facility
  // named, although the file is gone.
  EXPECT_EQ(std::string(lmsget(&hdl, 2, nullptr, 0)),
            "Message 0000000002 not found;  product=ORCHARD; facility=ORC\n");
  lmstrm(&hdl);
}

TEST_F(MessageReader, SmallCachesServeEveryLookup) {
  // Single-message slots, whole blocks without preload, and a cache with room for the index
  // and one block, all with slots reused as lookups move through the file.
  const struct {
    // The sizes are chosen to be far too small for 2000 messages: ten message slots, three block
    // slots, one block slot with 200 bytes over, and finally 20 bytes beyond the first 32. Lookups
    // must succeed in each case, whatever the cache can hold.
    std::size_t bytes;
    uint32_t units;
  } shapes[] = {{32 + 40 + 10 * LMSCACHE_MSGSLOT, 1}, {32 + 40 + 3 * LMSCACHE_BLOCKSLOT, 4},
                {32 + 40 + LMSCACHE_BLOCKSLOT + 200, 4}, {32 + 20, 1}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.bytes);
    lmshdl hdl;
    open(&hdl);
    Cache cache(shape.bytes);
    lmscin(cache.get(), cache.size, shape.units);
    lmscbn(&hdl, cache.get(), 0);
    EXPECT_EQ(hdl.cache, cache.get());
    expect_every_message(&hdl);
    // The second pass jumps back from 3999 to 1, when the slots were last filled from the file's
    // end, so stale contents would show up as wrong texts.
    expect_every_message(&hdl);
    lmstrm(&hdl);
    // The slots went back: the next handle is served by them.
    lmshdl next;
    open(&next);
    // The area is bound again without another lmscin, so this handle works with the state that
    // lmstrm left in it.
    lmscbn(&next, cache.get(), 0);
    expect_every_message(&next);
    lmstrm(&next);
  }
}

TEST_F(MessageReader, ACacheOfThirtyOneBytesIsIgnored) {
  Cache cache(31);
  lmscin(cache.get(), 31, 1);
  // The flag 'X' marks an area that lmscin refused. lmscbn then leaves the handle unbound and its
  // file open, even though preload is asked for.
  EXPECT_EQ(cache.get()->flags, 'X');
  lmshdl hdl;
  open(&hdl);
  lmscbn(&hdl, cache.get(), 1);
  EXPECT_EQ(hdl.cache, nullptr);
  EXPECT_EQ(hdl.state, LMS_V2OPEN);
  lmstrm(&hdl);
}

TEST_F(MessageReader, MissingMessagesGiveTheNotFoundText) {
  lmshdl hdl;
  open(&hdl);
  // The numbers cover zero, a gap between two messages, the first odd number past the last
  // message, the largest number a file can hold, and one that needs more than 16 bits.
  for (uint32_t n : {0u, 2u, 4001u, 65535u, 70000u}) {
    // The number is padded with zeros to ten digits: 4001 has four digits and gets six zeros in
    // front.
    EXPECT_EQ(std::string(lmsget(&hdl, n, nullptr, 0)),
              "Message " + std::string(10 - std::to_string(n).size(), '0') + std::to_string(n) +
                  " not found;  product=ORCHARD; facility=ORC\n");
    EXPECT_EQ(hdl.attribute, 0);
    EXPECT_EQ(hdl.builtin, 2);
  }
  lmstrm(&hdl);
  // A closed handle still answers, but with another text that names neither product nor facility.
  EXPECT_EQ(std::string(lmsget(&hdl, 7, nullptr, 0)),
            "message 0000000007 not found; message handle not initialized\n");
}

TEST_F(MessageReader, ALongTextIsWholeAndTheBufferGetsWhatFits) {
  MessageText text;
  text.lines = {"3, 0, \"" + std::string(121, 'h') + "\""};
  ASSERT_EQ(compile(text, dir_.path(), nullptr, "ORCHARD", "HRV"), 1);
  lmshdl hdl;
  lmsopndir(&hdl, dir_.path().c_str(), "ORCHARD", "HRV", nullptr, &lang_, nullptr);
  char buf[10];
  EXPECT_EQ(std::string(lmsget(&hdl, 3, buf, sizeof buf)), std::string(121, 'h'));
  // All ten bytes are text and none is a terminator, so a caller whose buffer is too short must go
  // by its size. The returned pointer gives the whole text regardless.
  EXPECT_EQ(std::string(buf, sizeof buf), std::string(10, 'h'));
  lmstrm(&hdl);
}

TEST_F(MessageReader, AMissingLanguageFallsBackToAmerican) {
  lnlhdl german;
  lnlparse("GERMAN", &german);
  lmshdl hdl;
  // Only ORCUS.MSB exists in the directory, so the German handle finds no file of its own and gets
  // the American one.
  lmsopndir(&hdl, dir_.path().c_str(), "ORCHARD", "ORC", nullptr, &german, nullptr);
  EXPECT_EQ(hdl.state, LMS_V2OPEN);
  EXPECT_EQ(std::string(lmsget(&hdl, 7, nullptr, 0)), text_of(7));
  lmstrm(&hdl);
}

TEST_F(MessageReader, WithoutAFileTheBuiltInListServes) {
  // The list ends at the record with the empty language name. "SF" is not the handle's language,
  // so its messages serve only because facility NONE has no file.
  const lmsbmsg picker[] = {{1, 4, "picker ready"}, {9, 2, "gleaner late"}};
  const lmsbuiltin list[] = {{"SF", "US7ASCII", 2, picker}, {"", nullptr, 0, nullptr}};
  lmshdl hdl;
  // Starting from 99 shows that the open itself stores the zero.
  size_t cachesize = 99;
  lmsopndir(&hdl, dir_.path().c_str(), "ORCHARD", "NONE", list, &lang_, &cachesize);
  EXPECT_EQ(hdl.state, LMS_BUILTIN);
  EXPECT_EQ(hdl.builtin, 1);
  EXPECT_EQ(cachesize, 0u);
  EXPECT_EQ(std::string(lmsget(&hdl, 9, nullptr, 0)), "gleaner late");
  EXPECT_EQ(hdl.attribute, 2);
  EXPECT_EQ(std::string(lmsget(&hdl, 5, nullptr, 0)),
            "Message 0000000005 not found; No message file for product=ORCHARD, facility=NONE");
  lmstrm(&hdl);

  // Without a list the default one answers only with not-found texts.
  lmsopndir(&hdl, dir_.path().c_str(), "ORCHARD", "NONE", nullptr, &lang_, nullptr);
  EXPECT_EQ(hdl.state, LMS_BUILTIN);
  EXPECT_EQ(std::string(lmsget(&hdl, 0, nullptr, 0)), "");
  EXPECT_EQ(std::string(lmsget(&hdl, 1, nullptr, 0)),
            "Message 0000000001 not found; No message file for product=ORCHARD, facility=NONE");
  lmstrm(&hdl);

  // A record of the language is taken before any file.
  const lmsbuiltin us[] = {{"us", "US7ASCII", 2, picker}, {"", nullptr, 0, nullptr}};
  // ORC does have a file here, yet the record wins. It is written "us" in small letters, so the
  // match ignores case. The builtin field is 0 in this case and 1 when the list is the last
  // resort.
  lmsopndir(&hdl, dir_.path().c_str(), "ORCHARD", "ORC", us, &lang_, nullptr);
  EXPECT_EQ(hdl.state, LMS_BUILTIN);
  EXPECT_EQ(hdl.builtin, 0);
  lmstrm(&hdl);
}

// A version-1 file: header, direct index, then 128-byte records of numbers 10, 20, ... 10k.
std::vector<unsigned char> version1_file(int records) {
  // The index has one word for each number from 0 to 10 * records. With 25 records that is 251
  // words, so the records start at 64 + 1004 = 1068 and the file ends at 4268.
  const std::size_t start = 64 + 4 * (10 * records + 1);
  std::vector<unsigned char> file(start + 128 * records, 0);
  const unsigned char us7ascii[] = {21, 19, 34, 1, 19, 3, 9, 9};
  std::copy(std::begin(us7ascii), std::end(us7ascii), file.begin());
  const auto put32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put32(52, 1), put32(56, static_cast<uint32_t>(start)), put32(60, static_cast<uint32_t>(file.size()));
  for (int k = 0; k < records; ++k) {
    const std::size_t at = start + 128 * k;
    const int number = 10 * (k + 1);
    // The index word holds the record's offset in the file: for number 10 the word at 104 holds
    // 1068. Words of unused numbers stay zero, which stands for a missing message.
    put32(64 + 4 * number, static_cast<uint32_t>(at));
    put32(at, number);
    file[at + 4] = static_cast<unsigned char>(k % 3);
    const std::string text = "harvest " + std::to_string(number);
    // Within a record the number is at 0, the attribute at 4 and the text at 6; the zero fill ends
    // the text.
    std::copy(text.begin(), text.end(), file.begin() + at + 6);
  }
  return file;
}

TEST(VersionOneReader, FindsRecordsWithAndWithoutACache) {
  TempDir dir;
  write_file(dir.file("HRVUS.MSB"), version1_file(25));
  lnlhdl lang;
  lnlparse(nullptr, &lang);
  // Zero means no cache. The second size has room for two slots of four 128-byte records, each
  // with 16 bytes besides; 200 bytes cannot hold even one such slot, which takes 528.
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{32 + 2 * (16 + 4 * 128)}, std::size_t{200}}) {
    SCOPED_TRACE(bytes);
    lmshdl hdl;
    size_t cachesize = 0;
    lmsopndir(&hdl, dir.path().c_str(), "ORCHARD", "HRV", nullptr, &lang, &cachesize);
    ASSERT_EQ(hdl.state, LMS_V1OPEN);
    EXPECT_EQ(cachesize, 25u * 144);
    Cache cache(bytes);
    if (bytes != 0) {
      lmscin(cache.get(), bytes, 4);
      lmscbn(&hdl, cache.get(), 0);
    }
    for (int round = 0; round < 2; ++round)
      for (int k = 0; k < 25; ++k) {
        ASSERT_EQ(std::string(lmsget(&hdl, 10 * (k + 1), nullptr, 0)), "harvest " + std::to_string(10 * (k + 1)));
        EXPECT_EQ(hdl.attribute, k % 3);
      }
    // Number 15 lies inside the index but its word is zero. The version-1 text names the file and
    // not the number.
    const std::string missing = lmsget(&hdl, 15, nullptr, 0);
    // The name of the facility's file in any language, where the product home puts it.
    EXPECT_EQ(missing.substr(0, 24), "message not found; file=");
    EXPECT_EQ(missing.substr(missing.size() - 9), "HRV*.MSB\n");
    // The index word would be at about 16 billion, beyond what 32 bits can hold, so an offset
    // computed in 32 bits would wrap.
    lmsget(&hdl, 4000000000u, nullptr, 0);  // an index word far past the file
    EXPECT_EQ(hdl.builtin, 2);
    lmstrm(&hdl);
  }
}

TEST(VersionOneReader, APreloadedAreaClosesTheFile) {
  TempDir dir;
  write_file(dir.file("HRVUS.MSB"), version1_file(25));
  lmshdl hdl;
  size_t cachesize = 0;
  lmsopndir(&hdl, dir.path().c_str(), "ORCHARD", "HRV", nullptr, nullptr, &cachesize);
  // The version-1 size counts 144 bytes a record and nothing for the head, so the head is added
  // here.
  Cache cache(cachesize + LMSCACHE_HEAD);
  lmscin(cache.get(), cache.size, 1);
  lmscbn(&hdl, cache.get(), 1);
  EXPECT_EQ(hdl.state, LMS_V1CACHED);
  EXPECT_EQ(hdl.fh, -1);
  EXPECT_EQ(std::string(lmsget(&hdl, 250, nullptr, 0)), "harvest 250");
  lmstrm(&hdl);
}

// Damaged files: each gives the not-found path (or the fallback), never a bad read.
TEST_F(MessageReader, DamagedFilesGiveNotFound) {
  const auto good = read_file(dir_.file("ORCUS.MSB"));
  const uint32_t I = tolmic_test::get32(good, 64);
  const std::size_t first = (I + 2) * kBlock;
  // Each case changes one byte of the good file; opens tells whether the damage passes the open
  // and has to be met by the lookups. The limit of 84 comes from the block size: 84 entries and
  // the closing one, six bytes each, with the count make 2 + 85 * 6 = 512. In the offset case the
  // high byte becomes 3, so the offset is at least 768.
  const struct {
    const char* what;
    std::size_t at;
    unsigned char value;
    bool opens;
  } cases[] = {
      {"version 3", 52, 3, false},
      {"unknown set", 0, 38, false},
      {"index count above the blocks", 64, 9, false},
      {"count above 84", first, 200, true},
      {"count zero", first, 0, true},
      {"offset outside the block", first + 6 + 1, 3, true},
      {"master past the last number", kBlock + 1, 0x7F, true},
      {"index entry past the blocks", 2 * kBlock + 1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bad = good;
    bad[c.at] = c.value;
    write_file(dir_.file("ORCUS.MSB"), bad);
    lmshdl hdl;
    open(&hdl);
    EXPECT_EQ(hdl.state, c.opens ? LMS_V2OPEN : LMS_BUILTIN);
    // The results are not compared: the loop is there to lead lookups through the damaged places.
    for (int n = 1; n < 4000; n += 2) lmsget(&hdl, n, nullptr, 0);
    lmstrm(&hdl);
  }
  // A file cut short: the blocks past its end cannot be read.
  write_file(dir_.file("ORCUS.MSB"), std::vector<unsigned char>(good.begin(), good.begin() + first + kBlock));
  lmshdl hdl;
  open(&hdl);
  // The shortened file keeps just the first message block, so message 1 is found as before and
  // 3999, in the last block, is not.
  EXPECT_EQ(std::string(lmsget(&hdl, 1, nullptr, 0)), text_of(1));
  EXPECT_EQ(std::string(lmsget(&hdl, 3999, nullptr, 0)).substr(0, 26), "Message 0000003999 not fou");
  lmstrm(&hdl);
}

}  // namespace
