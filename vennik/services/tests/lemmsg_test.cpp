// Message texts of the error stack: the prefix and the text from the message file with the
// arguments in place, missing files and messages, the whole stack, and the file cache.
#include <cstdio>
#include <cstring>
#include <functional>

#include "framework_fixture.h"
#include "lemint.h"

namespace {

// Checks how recorded errors become text. SetUp writes the message file of ORCHARD's facility ORC
// with numbers 12 to 15 and registers that facility; a test then records errors and reads them by
// level through text_of or lemmsgtxt, or joined through lemgetstk. Asking for a text opens the
// facility's file and keeps it in a cache on the context, which several tests inspect directly, so
// the order of writing a file, asking for a text and reading the cache count matters.
class MessageTextTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    write_messages("ORCHARD", "ORC",
                   {{12, 0, "no rows in %s"}, {13, 0, "picked %d of %d"}, {14, 0, "no trees"},
                    {15, 0, "ends in a newline\n"}});
    orc_ = facility("ORCHARD", "ORC", 3, 4);
  }
  lemcache* cache() const { return msg()->cache; }
  lemfacrec* orc_ = nullptr;
};

TEST_F(MessageTextTest, TextsOfLevels) {
  int32_t picked = 7, total = 9;
  // Neither of these two facilities has a message file in the test's directory.
  lemfacrec* lmm = facility("VENNIK", "LMM", 3, 4);
  lemfacrec* gone = facility("ORCHARD", "GONE", 3, 4);
  struct Case {
    const char* name;
    std::function<void()> record;
    std::string text;
  };
  // The prefix is the facility and the number padded to five digits. A missing file and a missing
  // message still give a text, with the arguments listed when there are any.
  const Case cases[] = {
      {"a text directive with its argument",
       [&] { lemrec(msg(), orc_, 12, 3, LSF_TEXT, "TREES", 0); }, "ORC-00012: no rows in TREES"},
      {"two arguments",
       [&] { lemrec(msg(), orc_, 13, 3, LSF_SB4, &picked, LSF_SB4, &total, 0); },
       "ORC-00013: picked 7 of 9"},
      {"no arguments", [&] { lemrec(msg(), orc_, 14, 3, 0); }, "ORC-00014: no trees"},
      {"a wrapper whose file is missing", [&] { lemrecwrap(msg(), lmm, 240, 3, 0); },
       "LMM-00003: file not found; arguments: [240]"},
      {"no file and no arguments", [&] { lemrec(msg(), gone, 5, 3, 0); },
       "GONE-00005: file not found"},
      {"a missing message names its number",
       [&] { lemrec(msg(), orc_, 99, 3, LSF_TEXT, "HARVESTS", 0); },
       "ORC-00099: Message 99 not found; product=ORCHARD; facility=ORC; arguments: [HARVESTS]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.record();
    EXPECT_EQ(text_of(1), c.text);
    char buf[512];
    // With 0 as second argument the length is that of the bare text; with 1, as in the stack test
    // below, each level ends in a newline.
    EXPECT_EQ(lemgetstk(msg(), 0, buf, sizeof(buf)), static_cast<int>(c.text.size()));
    lemclrall(msg());
  }
}

TEST_F(MessageTextTest, OperatingSystemRecordsTakeTheirTextFromTheMessageFileLayer) {
  write_messages("KESTO72", "SOSD", {{207, 0, "unable to read file"}});
  sloserr err{9207, 5, 207};
  ASSERT_EQ(lemoserr(msg(), orc_, &err), 0);
  // The third value, 207, picks the message and makes the prefix, the second is added in brackets,
  // and the first, 9207, does not appear.
  EXPECT_EQ(text_of(1), "OSD-00207: unable to read file (OS 5)");
  EXPECT_EQ(text_of(1, 8), "OSD-002");
}

TEST_F(MessageTextTest, TextsAreCutToTheSizeAndLevelsMustBeVisible) {
  lemrec(msg(), orc_, 14, 3, 0);
  char buf[8];
  // Unlike lemfacname, this call keeps a byte for the NUL: size 8 gives 7 characters.
  EXPECT_EQ(lemmsgtxt(msg(), 1, buf, sizeof(buf)), 7);
  EXPECT_STREQ(buf, "ORC-000");
  EXPECT_EQ(lemmsgtxt(msg(), 2, buf, sizeof(buf)), 0);
  EXPECT_EQ(lemmsgtxt(msg(), 1, buf, 0), 0);
}

// Receives the 77 given to lemctxinit and maps number 50 to 14.
int32_t translate(uint32_t user, int32_t number) { return user == 77 && number == 50 ? 14 : 0; }

TEST_F(MessageTextTest, AMissingMessageCanBeTranslatedToAnother) {
  lemhooks hooks{};
  hooks.translate = translate;
  alignas(8) unsigned char block[sizeof(lemctx)];
  auto* ctx = reinterpret_cast<lemctx*>(block);
  ASSERT_EQ(lemctxinit(ctx, svc_, &hooks, 77, "AMERICAN_AMERICA.US7ASCII", 4), ctx);
  lemfacrec* fac = lemnewfac(ctx, nullptr, "ORCHARD", "ORC", 3, 4);
  lemrec(ctx, fac, 50, 3, 0);
  char buf[128];
  ASSERT_GT(lemmsgtxt(ctx, 1, buf, sizeof(buf)), 0);
  // The prefix keeps the recorded number 50; only the text comes from message 14.
  EXPECT_STREQ(buf, "ORC-00050: no trees");
  lemfreefac(ctx, fac);
  lemterm(ctx);

  // The unknown language does not stop lemctxinit; it shows only when lemready is called.
  ASSERT_EQ(lemctxinit(ctx, svc_, nullptr, 0, "FRENCH_FRANCE.WE8ISO8859P1", 4), ctx);
  EXPECT_EQ(lemready(ctx), -1) << "a language the run-time does not hold";
  lemterm(ctx);
}

TEST_F(MessageTextTest, TheStackJoinsItsLevelsWithNewlines) {
  lemrec(msg(), orc_, 14, 3, 0);
  lemrec(msg(), orc_, 15, 3, 0);
  lemrec(msg(), orc_, 12, 3, LSF_TEXT, "TREES", 0);
  // Newest first. Message 15 already ends in a newline and gets no second one.
  const std::string all =
      "ORC-00012: no rows in TREES\nORC-00015: ends in a newline\nORC-00014: no trees\n";
  char buf[512];
  EXPECT_EQ(lemgetstk(msg(), 1, buf, sizeof(buf)), static_cast<int>(all.size()));
  EXPECT_EQ(std::string(buf), all);
  EXPECT_EQ(lemgetstk(msg(), 1, buf, 10), 9);
  EXPECT_EQ(std::string(buf), "ORC-00012");
  EXPECT_EQ(lemgetstk(msg(), 1, buf, 0), 0);
  EXPECT_EQ(lemgetstk(nullptr, 1, buf, sizeof(buf)), -1);
}

TEST_F(MessageTextTest, The25thFacilityReusesThe24thEntry) {
  std::vector<std::string> names;
  for (int i = 1; i <= 25; ++i) {
    char name[8];
    std::snprintf(name, sizeof(name), "F%02d", i);
    names.push_back(name);
    write_messages("ORCHARD", name, {{1, 0, std::string("text of ") + name}});
  }
  std::vector<lemfacrec*> facs;
  for (const std::string& name : names) {
    facs.push_back(facility("ORCHARD", name.c_str(), 3, 4));
    lemrec(msg(), facs.back(), 1, 3, 0);
    EXPECT_EQ(text_of(1), name + "-00001: text of " + name);
  }
  ASSERT_EQ(cache()->count, kCacheEntries);
  for (size_t i = 0; i < 23; ++i) {
    // F01 to F23 keep their places and open files; F25 took the last entry, index 23, from F24.
    EXPECT_EQ(cache()->files[i].facility, names[i]);
    EXPECT_GE(cache()->files[i].handle->lmsfd, 0) << "still open";
  }
  EXPECT_EQ(cache()->files[23].facility, names[24]);
  EXPECT_EQ(text_of(25), "F01-00001: text of F01") << "the first is found where it was";
}

TEST_F(MessageTextTest, TwoProductsWithOneFacilityShareTheirEntry) {
  lemfacrec* other = facility("GLEANER", "ORC", 3, 4);
  lemrec(msg(), orc_, 14, 3, 0);
  // The text itself is not wanted; asking for it puts ORC in the cache before the count is taken.
  text_of(1);
  uint8_t before = cache()->count;
  lemrec(msg(), other, 14, 3, 0);
  // The cache goes by facility name alone, so GLEANER's ORC gets the file opened for ORCHARD.
  EXPECT_EQ(text_of(1), "ORC-00014: no trees") << "read from the first product's file";
  EXPECT_EQ(cache()->count, before);
}

TEST_F(MessageTextTest, AFailedOpenIsTriedAgain) {
  lemfacrec* late = facility("ORCHARD", "LATE", 3, 4);
  lemrec(msg(), late, 1, 3, 0);
  uint8_t before = cache()->count;
  EXPECT_EQ(text_of(1), "LATE-00001: file not found");
  EXPECT_EQ(cache()->count, before) << "not cached";
  write_messages("ORCHARD", "LATE", {{1, 0, "here now"}});
  EXPECT_EQ(text_of(1), "LATE-00001: here now");
  EXPECT_EQ(cache()->count, before + 1);
}

TEST_F(MessageTextTest, FilesOpenedAfterSetCacheGetAMessageCache) {
  // Set before the first text of ORC is asked for, since it acts on files opened afterwards.
  lemsetcache(msg(), 4096, 1);
  EXPECT_TRUE(msg()->state->flags & kCacheFlag);
  lemrec(msg(), orc_, 14, 3, 0);
  EXPECT_EQ(text_of(1), "ORC-00014: no trees");
  EXPECT_NE(cache()->files[cache()->count - 1].msgcache, nullptr);
  lemsetcache(msg(), 0, 0);
  EXPECT_FALSE(msg()->state->flags & kCacheFlag);
}

TEST_F(MessageTextTest, ALanguageBlockIsCopiedAndItsCodeRead) {
  // Comes first so that the state holds a language block worth copying.
  ASSERT_EQ(lemready(msg()), 0);
  alignas(8) unsigned char block[LXHND_SIZE];
  std::memcpy(block, msg()->state->block, LXHND_SIZE);
  lemsetnls(msg(), block);
  EXPECT_STREQ(msg()->state->code, "US");
  lemsetnls(msg(), nullptr);
  EXPECT_STREQ(msg()->state->code, "US");
}

}  // namespace
