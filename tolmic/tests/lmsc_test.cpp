// The message compiler: the bytes of a small file, the block counts of a large one, and
// every diagnostic with the good file left as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "lms.h"
#include "lmsc.h"
#include "msgfile_fixture.h"
#include "winsys/replace_file.h"

namespace {

using tolmic_test::compile;
using tolmic_test::get16;
using tolmic_test::get32;
using tolmic_test::MessageText;
using tolmic_test::read_file;
using tolmic_test::TempDir;

constexpr std::size_t kBlock = 512;

TEST(MessageCompiler, TwoMessagesGiveTheseBytes) {
  TempDir dir;
  MessageText text;
  // The input mixes a comment, an empty line, stray blanks and escapes. The stored texts have 14
  // and 9 characters, since each escape becomes one.
  text.lines = {"# harvest messages", "", "1, 0, \"tree \\\"A\\\" ready\"",
                "  2 ,7,  \"line\\nfeed\"   "};
  ASSERT_EQ(compile(text, dir.path()), 1);
  const auto file = read_file(dir.file("ORCUS.MSB"));
  ASSERT_EQ(file.size(), 4 * kBlock);

  std::vector<unsigned char> header(kBlock, 0);
  const unsigned char us7ascii[] = {21, 19, 34, 1, 19, 3, 9, 9};
  std::copy(std::begin(us7ascii), std::end(us7ascii), header.begin());
  const auto put32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  // The words from 64 on are the index block count, the message block count, the lowest and
  // highest number, the number of messages and the total of text bytes, here 14 + 9 = 23.
  put32(52, 2), put32(56, 1), put32(60, 1), put32(64, 1), put32(68, 1);
  put32(72, 1), put32(76, 2), put32(80, 2), put32(84, 14 + 9);
  const unsigned char orchard[] = {15, 18, 3, 8, 1, 18, 4};  // "ORCHARD"
  // Names are stored as letter codes in fields of 50 bytes: product at 88, facility at 138,
  // language at 188. Unused bytes are zero.
  std::copy(std::begin(orchard), std::end(orchard), header.begin() + 88);
  const unsigned char orc[] = {15, 18, 3};
  std::copy(std::begin(orc), std::end(orc), header.begin() + 138);
  // No language handle: the language field stays zero.
  EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + kBlock), header);

  std::vector<unsigned char> master(kBlock, 0);
  // A master word holds the highest number under an index block, and an index word the highest
  // number in a message block. With one block of each, both are 2, so the same expected bytes
  // serve for the two blocks.
  master[0] = 2;
  EXPECT_EQ(std::vector<unsigned char>(file.begin() + kBlock, file.begin() + 2 * kBlock), master);
  EXPECT_EQ(std::vector<unsigned char>(file.begin() + 2 * kBlock, file.begin() + 3 * kBlock), master);

  std::vector<unsigned char> messages(kBlock, 0);
  // The count 2 is followed by entries of number, attribute and offset, two bytes each. The first
  // text starts at 2 + 3 * 6 = 20, the second at 34, and the closing entry holds only the end, 43.
  // A text's length is the next offset less its own, so the closing entry is needed for the last
  // one.
  const unsigned char head[] = {2, 0, 1, 0, 0, 0, 20, 0, 2, 0, 7, 0, 34, 0, 0, 0, 0, 0, 43, 0};
  std::copy(std::begin(head), std::end(head), messages.begin());
  // The texts follow each other with no terminator between them.
  const std::string texts = "tree \"A\" readyline\nfeed";
  std::copy(texts.begin(), texts.end(), messages.begin() + 20);
  EXPECT_EQ(std::vector<unsigned char>(file.begin() + 3 * kBlock, file.end()), messages);
}

TEST(MessageCompiler, ThreeHundredLongMessagesFillOneHundredBlocks) {
  TempDir dir;
  MessageText text;
  // Each text has 121 characters, the most that is stored. With its entry it takes 127 bytes, so
  // three fit a block and 300 messages need 100 blocks.
  for (int n = 1; n <= 300; ++n)
    text.lines.push_back(std::to_string(n * 3) + ", " + std::to_string(n % 7) + ", \"" +
                         std::string(120, static_cast<char>('a' + n % 26)) + std::to_string(n % 10) + "\"");
  ASSERT_EQ(compile(text, dir.path()), 1);
  const auto file = read_file(dir.file("ORCUS.MSB"));
  EXPECT_EQ(get32(file, 64), 1u);    // I
  EXPECT_EQ(get32(file, 68), 100u);  // M
  EXPECT_EQ(get32(file, 72), 3u);
  EXPECT_EQ(get32(file, 76), 900u);
  EXPECT_EQ(get32(file, 80), 300u);
  EXPECT_EQ(get32(file, 84), 300u * 121);
  // One header, one master, one index and 100 message blocks make 103.
  ASSERT_EQ(file.size(), 103 * kBlock);
  EXPECT_EQ(get16(file, kBlock), 900);
  EXPECT_EQ(get16(file, kBlock + 2), 0);
  // Three messages a block with numbers in steps of 3 make the last number of block j equal 9 * (j
  // + 1): 9 for the first, 900 for the last.
  for (std::size_t j = 0; j < 100; ++j) EXPECT_EQ(get16(file, 2 * kBlock + 2 * j), 9 * (j + 1));
  EXPECT_EQ(get16(file, 3 * kBlock), 3);  // the first message block is block 4
  EXPECT_EQ(get16(file, 3 * kBlock + 2), 3);

  lnlhdl lang;
  lnlparse(nullptr, &lang);
  lmshdl hdl;
  size_t cachesize = 0;
  lmsopndir(&hdl, dir.path().c_str(), "ORCHARD", "ORC", nullptr, &lang, &cachesize);
  ASSERT_EQ(hdl.state, LMS_V2OPEN);
  for (int n = 1; n <= 300; ++n) {
    // Reading the file back checks that the reader finds its way through the index as the compiler
    // wrote it.
    EXPECT_EQ(std::string(lmsget(&hdl, n * 3, nullptr, 0)),
              std::string(120, static_cast<char>('a' + n % 26)) + std::to_string(n % 10));
    EXPECT_EQ(hdl.attribute, n % 7);
  }
  lmstrm(&hdl);
}

TEST(MessageCompiler, TextsAreCutAndEscapesResolved) {
  TempDir dir;
  MessageText text;
  text.lines = {"4, 1, \"" + std::string(200, 'x') + "\"", "5, 0, \"tab\\there \\q \\\\ end\""};
  ASSERT_EQ(compile(text, dir.path()), 1);
  // The first text is cut from 200 to 121 characters. In the second only the tab escape is
  // replaced; the backslash before q and the doubled backslash stay as written, which leaves 18
  // characters.
  EXPECT_EQ(get32(read_file(dir.file("ORCUS.MSB")), 84), 121u + 18);
  lmshdl hdl;
  lmsopnfile(&hdl, "ORCHARD", "ORC", nullptr, nullptr, nullptr, dir.file("ORCUS.MSB").c_str());
  EXPECT_EQ(std::string(lmsget(&hdl, 4, nullptr, 0)), std::string(121, 'x'));
  EXPECT_EQ(std::string(lmsget(&hdl, 5, nullptr, 0)), "tab\there \\q \\\\ end");
  lmstrm(&hdl);
}

TEST(MessageCompiler, LanguageAndNamesComeFromTheHandle) {
  TempDir dir;
  MessageText text;
  text.lines = {"1, 0, \"eins\""};
  lnlhdl german;
  lnlparse("GERMAN", &german);
  // The German handle decides both the file's name, GLND.MSB, and the character set in its header.
  ASSERT_EQ(compile(text, dir.path(), &german, "PICK ER", "GLN"), 1);
  const auto file = read_file(dir.file("GLND.MSB"));
  const unsigned char we8dec[] = {23, 5, 35, 4, 5, 3};
  EXPECT_TRUE(std::equal(std::begin(we8dec), std::end(we8dec), file.begin()));
  // The set's name has six characters here, so the seventh byte must be zero.
  EXPECT_EQ(file[6], 0);
  // A product with a blank cannot be coded: its field is zero.
  EXPECT_EQ(std::vector<unsigned char>(file.begin() + 88, file.begin() + 138),
            std::vector<unsigned char>(50, 0));
  EXPECT_EQ(file[188], 4);  // "D"
  EXPECT_EQ(file[189], 0);
}

// One run of the compiler: the input lines, the exact text expected on stderr and the return
// value. close_error makes the input's close fail, and missing_input makes its open fail.
struct Diagnostic {
  const char* what;
  std::vector<std::string> lines;
  std::string expected;  // "%s" stands for the input name, "@" for the output file
  int result;
  bool close_error = false;
  bool missing_input = false;
};

TEST(MessageCompiler, EveryDiagnosticLeavesTheGoodFileAsItWas) {
  const std::vector<Diagnostic> cases = {
      {"only comments", {"# none", "", "/ none either", "   "}, "No messages defined in %s\n", 0},
      {"not sorted", {"5, 0, \"a\"", "# between", "5, 0, \"b\""}, "Messages NOT sorted!; see line 3\n", 0},
      {"falling", {"9, 0, \"a\"", "8, 0, \"b\""}, "Messages NOT sorted!; see line 2\n", 0},
      {"two commas", {"1,, 0, \"a\""}, "Error occurred on line 1\n", 0},
      {"no quotes", {"1, 0, a"}, "Error occurred on line 1\n", 0},
      {"unclosed text", {"1, 0, \"a"}, "Error occurred on line 1\n", 0},
      {"text then more", {"1, 0, \"a\" b"}, "Error occurred on line 1\n", 0},
      {"attribute over 16 bits", {"1, 65536, \"a\""}, "Error occurred on line 1\n", 0},
      {"largest number", {"65535, 0, \"last\""}, "", 1},
      {"one past the largest", {"# first", "65536, 0, \"a\""},
       "Maximum message number exeeded\nError occurred on line 2\n", 0},
      {"close reports an error", {"1, 0, \"a\""}, "Message text file not closed!\n", 0, true},
      {"input missing", {}, "Couldn't open %s\n", 0, false, true},
  };
  for (const Diagnostic& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    MessageText good;
    good.lines = {"1, 0, \"good\""};
    ASSERT_EQ(compile(good, dir.path()), 1);
    // These bytes are the reference: a failed compile must leave exactly them. The close error
    // belongs here as well, since its input is valid and the old file must still survive.
    const auto before = read_file(dir.file("ORCUS.MSB"));

    MessageText text;
    text.lines = c.lines;
    text.close_error = c.close_error;
    // The compile below asks for orchard.msg, so a text under another name cannot be opened.
    if (c.missing_input) text.name = "other.msg";
    testing::internal::CaptureStderr();
    tolmic_test::g_text = &text;
    const int result = lmscompile("orchard.msg", tolmic_test::open_text, tolmic_test::read_line,
                                  tolmic_test::close_text, dir.path().c_str(), "ORCHARD", "ORC",
                                  nullptr);
    // The callbacks reach the text through this global pointer. It is cleared because text is
    // local to this pass of the loop.
    tolmic_test::g_text = nullptr;
    std::string expected = c.expected;
    if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, "orchard.msg");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
      EXPECT_EQ(read_file(dir.file("ORCUS.MSB")), before);
    }
    // No temporary file is left behind either way.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(MessageCompiler, AnOutputThatCannotBeCreatedIsReported) {
  TempDir dir;
  MessageText text;
  text.lines = {"1, 0, \"a\""};
  testing::internal::CaptureStderr();
  // The directory named "missing" does not exist, so the output cannot be created. The first line
  // names the file and the next gives the system layer's reason.
  EXPECT_EQ(compile(text, dir.file("missing")), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string first = "Unable to create binary file " + dir.file("missing") + "/ORCUS.MSB\n";
  EXPECT_EQ(err.substr(0, first.size()), first);
  EXPECT_EQ(err.substr(first.size(), 4), "OSD-");
  EXPECT_EQ(err.back(), '\n');
}

// The output fails at its creation, its flush to the disk or the rename that gives it its
// name, at each call in turn: one diagnostic names the file and gives the layer's reason,
// the compile fails, and the old file is whole with its mode and alone in the directory.
TEST(MessageCompiler, EveryFailedReplacementLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string output = dir.file("ORCUS.MSB");
  MessageText old_text;
  old_text.lines = {"1, 0, \"old\""};
  ASSERT_EQ(compile(old_text, dir.path()), 1);
  // The mode is set explicitly so that the checks below can tell whether a replacement keeps the
  // old file's mode or brings its own.
  ASSERT_EQ(chmod(output.c_str(), 0640), 0);
  const auto before = read_file(output);
  MessageText new_text;
  // With 400 messages the new file differs from the old one in size as well as content, so a
  // partial replacement could not pass for the old file.
  for (int i = 1; i <= 400; ++i) new_text.lines.push_back(std::to_string(i) + ", 0, \"new\"");

  int failures = 0;
  winsys::testing::ForEachReplaceFailure([&](winsys::testing::ReplaceStep step, int n) {
    SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step) << " call " << n);
    testing::internal::CaptureStderr();
    const int result = compile(new_text, dir.path());
    const std::string err = testing::internal::GetCapturedStderr();
    // The armed call was not reached in this run, so the compile must succeed, silently and with
    // the mode kept.
    if (!winsys::testing::ReplaceStepFailed()) {
      EXPECT_EQ(result, 1) << err;
      EXPECT_EQ(err, "");
      struct stat info {};
      ASSERT_EQ(stat(output.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0640u);
      // The old file again for the next run, with no failure armed.
      winsys::testing::FailReplaceStep(step, 0);
      ASSERT_EQ(compile(old_text, dir.path()), 1);
      ASSERT_EQ(chmod(output.c_str(), 0640), 0);
      return;
    }
    ++failures;
    EXPECT_EQ(result, 0);
    const std::string line = "Unable to create binary file " + output + "\n";
    EXPECT_EQ(err.substr(0, line.size()), line);
    EXPECT_EQ(err.substr(line.size(), 4), "OSD-") << err;
    // Two line feeds mean one diagnostic of two lines, so the failure is reported once.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(read_file(output), before);
    struct stat info {};
    ASSERT_EQ(stat(output.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  });
  EXPECT_EQ(failures, 3);  // one open, one flush and one rename per compile
}

TEST(MessageCompiler, ThreeLongTextsFitABlockAndTheFourthStartsTheNext) {
  TempDir dir;
  MessageText text;
  for (int n = 1; n <= 4; ++n) text.lines.push_back(std::to_string(n) + ", 0, \"" + std::string(121, 'g') + "\"");
  ASSERT_EQ(compile(text, dir.path()), 1);
  const auto file = read_file(dir.file("ORCUS.MSB"));
  EXPECT_EQ(get32(file, 68), 2u);
  EXPECT_EQ(get16(file, 3 * kBlock), 3);
  // The position skips the count, three entries and the closing entry's number and attribute. The
  // value is 2 + 4 * 6 + 3 * 121 = 389. A fourth text would need 2 + 5 * 6 + 4 * 121 = 516 bytes,
  // four more than a block has.
  EXPECT_EQ(get16(file, 3 * kBlock + 2 + 6 * 3 + 4), 389);  // the closing entry's offset
  EXPECT_EQ(get16(file, 4 * kBlock), 1);
}

}  // namespace
