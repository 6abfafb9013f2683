// The .MSB writer: header layout and name coding, block packing, the text-file syntax.
#include "pelin_msbwriter.h"

#include "msb_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

namespace msb = pelin::msb;
using pelin::MsbMessage;
using pelin::MsbNames;

const MsbNames kNames{"US7ASCII", "KESTO72", "EXP", "US"};

std::vector<MsbMessage> messages_of(int count, size_t text_len, int first = 1, int step = 1) {
  std::vector<MsbMessage> v;
  for (int k = 0; k < count; ++k) {
    // The letter changes with each message, so neighbouring texts differ.
    v.push_back({static_cast<uint16_t>(first + k * step), 0,
                 std::string(text_len, static_cast<char>('a' + k % 26))});
  }
  return v;
}

const unsigned char* block(const std::vector<unsigned char>& file, size_t number) {
  // Blocks count from 1, the header being block 1, so block 4 starts at 3 * 512 = 1536.
  return file.data() + (number - 1) * msb::kBlockSize;
}

TEST(MsbWriter, HeaderFieldsAndNameCoding) {
  const std::vector<MsbMessage> messages = {
      {0, 0, "ok"}, {28, 3, "cannot create %s"}, {222, 0, "e"}};
  const auto bytes = pelin::msb_build({"US7ASCII", "KESTO 72", "EXP", "US"}, messages);
  const unsigned char* h = bytes.data();
  const unsigned char us7ascii[] = {21, 19, 34, 1, 19, 3, 9, 9};
  EXPECT_EQ(std::vector<unsigned char>(h, h + 8),
            std::vector<unsigned char>(us7ascii, us7ascii + 8));
  for (size_t i = 8; i < 52; ++i) ASSERT_EQ(h[i], 0) << i;
  EXPECT_EQ(msb::get32(h + 52), 2u);
  EXPECT_EQ(msb::get32(h + 56), 1u);
  EXPECT_EQ(msb::get32(h + 60), 1u);
  EXPECT_EQ(msb::get32(h + 64), 1u);   // I
  EXPECT_EQ(msb::get32(h + 68), 1u);   // M
  EXPECT_EQ(msb::get32(h + 72), 0u);   // lowest
  EXPECT_EQ(msb::get32(h + 76), 222u); // highest
  EXPECT_EQ(msb::get32(h + 80), 3u);
  // This word is the sum of the text lengths without terminators: "ok" has 2, "cannot create %s"
  // 16 and "e" 1.
  EXPECT_EQ(msb::get32(h + 84), 2u + 16u + 1u);
  for (size_t i = 88; i < 138; ++i) ASSERT_EQ(h[i], 0) << "a product with a blank stays zero";
  const unsigned char exp[] = {5, 24, 16};
  EXPECT_EQ(std::vector<unsigned char>(h + 138, h + 141),
            std::vector<unsigned char>(exp, exp + 3));
  const unsigned char us[] = {21, 19};
  EXPECT_EQ(std::vector<unsigned char>(h + 188, h + 190), std::vector<unsigned char>(us, us + 2));
  for (size_t i = 240; i < 512; ++i) ASSERT_EQ(h[i], 0) << i;
  // Header, master, one index block and one message block.
  EXPECT_EQ(bytes.size(), 4 * msb::kBlockSize);
}

TEST(MsbWriter, MessageBlockLayout) {
  const std::vector<MsbMessage> messages = {{5, 7, "abc"}, {9, 0, ""}, {12, 65535, "xy"}};
  const auto bytes = pelin::msb_build(kNames, messages);
  const unsigned char* b = block(bytes, 4);
  EXPECT_EQ(msb::get16(b), 3);
  // Each row is number, attribute and text start. Three messages and the closing entry take 2 + 4
  // * 6 = 26 bytes, where "abc" starts. The empty text starts at 29 and takes no room, so "xy"
  // starts there too, and the closing entry holds the end, 31. A text's length is the next entry's
  // start less its own.
  const uint16_t expected[][3] = {{5, 7, 26}, {9, 0, 29}, {12, 65535, 29}, {0, 0, 31}};
  for (size_t e = 0; e < 4; ++e) {
    EXPECT_EQ(msb::get16(b + 2 + 6 * e), expected[e][0]) << e;
    EXPECT_EQ(msb::get16(b + 4 + 6 * e), expected[e][1]) << e;
    EXPECT_EQ(msb::get16(b + 6 + 6 * e), expected[e][2]) << e;
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 26), 5), "abcxy");
  for (size_t i = 31; i < 512; ++i) ASSERT_EQ(b[i], 0) << i;
  // Master and index entries hold the highest number below them, here that of the single message
  // block.
  EXPECT_EQ(msb::get16(block(bytes, 2)), 12);  // master
  EXPECT_EQ(msb::get16(block(bytes, 3)), 12);  // index block 0
}

TEST(MsbWriter, ThreeLongTextsFillABlock) {
  // 8 + 3 x 127 = 389 fits; a fourth would need 516.
  const auto bytes = pelin::msb_build(kNames, messages_of(300, 121));
  EXPECT_EQ(msb::get32(bytes.data() + 64), 1u);
  // 300 messages at three to a block give 100 blocks, and the header, master and index block bring
  // the file to 103.
  EXPECT_EQ(msb::get32(bytes.data() + 68), 100u);
  EXPECT_EQ(bytes.size(), 103 * msb::kBlockSize);
  EXPECT_EQ(msb::get16(block(bytes, 2)), 300);
  EXPECT_EQ(msb::get16(block(bytes, 2) + 2), 0);  // entries from I on are 0
  EXPECT_EQ(msb::get16(block(bytes, 4)), 3);      // the first message block is block 4
  EXPECT_EQ(msb::get16(block(bytes, 4) + 2), 1);
  // Entry 99 belongs to the hundredth and last message block, whose highest number is 300; the
  // entry after it is unused and stays 0.
  EXPECT_EQ(msb::get16(block(bytes, 3) + 2 * 99), 300);
  EXPECT_EQ(msb::get16(block(bytes, 3) + 2 * 100), 0);
}

TEST(MsbWriter, MoreThan256BlocksNeedASecondIndexBlock) {
  const auto bytes = pelin::msb_build(kNames, messages_of(771, 121, 10, 2));
  EXPECT_EQ(msb::get32(bytes.data() + 64), 2u);
  EXPECT_EQ(msb::get32(bytes.data() + 68), 257u);
  // The first index block covers 256 * 3 = 768 messages, so its last one has k = 767 and number
  // 1544. The three left over end at 1550, which the second master entry holds.
  EXPECT_EQ(msb::get16(block(bytes, 2)), 10 + 2 * 767);   // last of block 256
  EXPECT_EQ(msb::get16(block(bytes, 2) + 2), 10 + 2 * 770);
  EXPECT_EQ(msb::get16(block(bytes, 4)), 10 + 2 * 770);   // index block 1 holds block 256
  EXPECT_EQ(msb::get16(block(bytes, 4) + 2), 0);
  // A second index block moves the message blocks on by one: a reader must add the index count to
  // find them.
  EXPECT_EQ(msb::get16(block(bytes, 5)), 3);               // message block 0 is block 5
}

TEST(MsbWriter, RefusesBadSets) {
  EXPECT_THROW(pelin::msb_build(kNames, {}), pelin::MsbError);
  // Numbers must rise strictly, so an equal pair is refused just as a falling one is.
  EXPECT_THROW(pelin::msb_build(kNames, {{3, 0, "a"}, {3, 0, "b"}}), pelin::MsbError);
  EXPECT_THROW(pelin::msb_build(kNames, {{4, 0, "a"}, {3, 0, "b"}}), pelin::MsbError);
  EXPECT_THROW(pelin::msb_build(kNames, {{1, 0, std::string(122, 'x')}}), pelin::MsbError);
  EXPECT_THROW(pelin::msb_build({"US-ASCII", "P", "F", "US"}, {{1, 0, "a"}}), pelin::MsbError);
  // The highest number and the longest text together are still accepted; the case of 122
  // characters above is one too many.
  EXPECT_NO_THROW(pelin::msb_build(kNames, {{65535, 0, std::string(121, 'x')}}));
}

TEST(MsbParse, ReadsMessagesCommentsAndEscapes) {
  std::istringstream in(
      "# DUMVEK's reports\n"
      "\n"
      "/ another comment\n"
      "  0 , 0 ,\"export terminated unsuccessfully\"   \n"
      "20,0,\"failed to allocate memory of size %lu\"\n"
      "21, 1, \"say \\\"hi\\\"\\n\\tthen \\x and \\\\\"\n");
  const auto m = pelin::msb_parse(in);
  ASSERT_EQ(m.size(), 3u);
  // Blank lines and those starting with # or / yield no message, and blanks around the fields are
  // dropped, so the first message comes from the fourth line.
  EXPECT_EQ(m[0].number, 0);
  EXPECT_EQ(m[0].text, "export terminated unsuccessfully");
  EXPECT_EQ(m[1].text, "failed to allocate memory of size %lu");
  EXPECT_EQ(m[2].attribute, 1);
  // The escapes for quote, newline and tab are replaced by their characters. A backslash before
  // any other character here stays: \x keeps both characters, and a doubled backslash remains two.
  EXPECT_EQ(m[2].text, "say \"hi\"\n\tthen \\x and \\\\");
}

TEST(MsbParse, RefusesFaultyInputWithItsLine) {
  const struct {
    const char* input;
    int line;
  } cases[] = {
      {"1,, 0, \"a\"\n", 1},                   // two commas
      {"1, 0 \"a\"\n", 1},                     // comma missing
      {"# c\n1, 0, \"a\n", 2},                 // no closing quote
      {"1, 0, \"a\" b\n", 1},                  // text after the quote
      {"65536, 0, \"a\"\n", 1},                // number too big
      {"1, 65536, \"a\"\n", 1},                // attribute too big
      {"5, 0, \"a\"\n\n5, 0, \"b\"\n", 3},     // not sorted
      {"x, 0, \"a\"\n", 1},
      {"# only comments\n\n", 0},              // nothing defined
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    try {
      pelin::msb_parse(in);
      // Without this a parse that accepts the input would pass unnoticed, since the check of the
      // line runs only in the handler.
      ADD_FAILURE() << "accepted: " << c.input;
    } catch (const pelin::MsbError& e) {
      EXPECT_EQ(e.line(), c.line) << c.input;
    }
  }
  std::istringstream long_text("1, 0, \"" + std::string(122, 'x') + "\"\n");
  // 122 characters are one more than a message may have, so the limit holds for parsed text as
  // well as in msb_build.
  EXPECT_THROW(pelin::msb_parse(long_text), pelin::MsbError);
}

}  // namespace
