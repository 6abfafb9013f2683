// The error stack: what is recorded and what is not, levels and marks, popping, frames,
// signalling and unwinding, facility and product names.
#include <cstring>
#include <functional>

#include "framework_fixture.h"
#include "lemframe.h"
#include "lemint.h"

namespace {

// Exercises the error stack by recording errors, reading them back by level, hiding them behind
// marks and signalling them through frames. SetUp registers the facility ORC with the numbers 3
// and 4, which come back on wrapped and on unwinding records. Tests work on the context of the
// running services, reached through msg(), except one that builds its own context in a local
// block. Where a signal is expected to jump, the body runs inside lem::guarded, which returns the
// signalled value, so lines after the signal do not run.
class ErrorStackTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    orchard_ = facility("ORCHARD", "ORC", 3, 4);
  }
  // Counts entries a mark hides as well, while lemerrno and the other calls that take a level see
  // only those recorded after the mark.
  int count() const { return msg()->state->count; }
  int frames() const { return msg()->state->frames; }
  // The argument values of a level, as the formatter reads them.
  std::vector<int32_t> args(int level) {
    std::vector<int32_t> values;
    lsfarglist* list = lemarglist(msg(), level);
    for (int n = 1; list != nullptr && n <= lsfcount(nullptr, list); ++n)
      values.push_back(lsf3dval(list->args, n));
    return values;
  }

  lemfacrec* orchard_ = nullptr;
};

// lemrec drops the facility's first number, here 3, while lemrecwrap puts that number on the
// record and appends the one it was given to the arguments: 240 recorded with the argument 9
// becomes number 3 with 9 and 240.
TEST_F(ErrorStackTest, WhatARecordingLeaves) {
  struct Case {
    const char* name;
    std::function<void(lemctx*, lemfacrec*)> record;
    int added;
    int32_t number;
    int32_t severity;
    std::vector<int32_t> args;
  };
  int32_t seven = 7;
  const Case cases[] = {
      {"a message with two arguments",
       [&](lemctx* c, lemfacrec* f) { lemrec(c, f, 12, 3, LSF_INT, 5, LSF_SB4, &seven, 0); }, 1,
       12, 3, {5, 7}},
      {"the first number through slot 18", [](lemctx* c, lemfacrec* f) { lemrec(c, f, 3, 3, 0); },
       0, 0, 0, {}},
      {"the first number through slot 20 wraps",
       [](lemctx* c, lemfacrec* f) { lemrecwrap(c, f, 240, 3, LSF_INT, 9, 0); }, 1, 3, 3, {9, 240}},
      {"severity 0", [](lemctx* c, lemfacrec* f) { lemrec(c, f, 12, 0, 0); }, 0, 0, 0, {}},
      {"negative severity", [](lemctx* c, lemfacrec* f) { lemrec(c, f, 12, -1, 0); }, 0, 0, 0, {}},
      {"number 0", [](lemctx* c, lemfacrec* f) { lemrec(c, f, 0, 3, 0); }, 0, 0, 0, {}},
      {"a wrapped 0 through slot 20", [](lemctx* c, lemfacrec* f) { lemrecwrap(c, f, 0, 3, 0); },
       0, 0, 0, {}},
      {"kind 3 of the dispatcher",
       [](lemctx* c, lemfacrec* f) { lemdisp(c, f, 66, 3, 0); }, 1, 3, 3, {66}},
      {"kinds 4 and 5 of the dispatcher",
       [](lemctx* c, lemfacrec* f) {
         lemdisp(c, f, 66, 4, 0);
         lemdisp(c, f, 66, 5, 0);
       },
       0, 0, 0, {}},
      {"a null facility", [](lemctx* c, lemfacrec*) { lemrec(c, nullptr, 12, 3, 0); }, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = count();
    c.record(msg(), orchard_);
    ASSERT_EQ(count() - before, c.added);
    if (c.added == 0) continue;
    EXPECT_EQ(lemkind(msg(), 1), LEM_KIND_MSG);
    EXPECT_EQ(lemerrno(msg(), 1), c.number);
    EXPECT_EQ(lemseverity(msg(), 1), c.severity);
    EXPECT_EQ(args(1), c.args);
    char name[8];
    EXPECT_EQ(lemfacname(msg(), 1, name, sizeof(name)), 4);
    EXPECT_STREQ(name, "ORC");
    lemclrall(msg());
  }
}

// The first value of the sloserr, 5, becomes the number and the third, 207, the location; severity
// 3 is set by lemoserr itself. An error of all zeros and a null pointer both give -1 and leave the
// count at 1.
TEST_F(ErrorStackTest, OperatingSystemRecordsAreKindOneOfSeverityThree) {
  sloserr err{5, 2, 207};
  EXPECT_EQ(lemoserr(msg(), orchard_, &err), 0);
  EXPECT_EQ(lemkind(msg(), 1), LEM_KIND_OS);
  EXPECT_EQ(lemerrno(msg(), 1), 5);
  EXPECT_EQ(lemseverity(msg(), 1), 3);
  EXPECT_EQ(lemosrec(msg(), 1)->loc, 207u);
  EXPECT_EQ(lemarglist(msg(), 1), nullptr);
  sloserr none{0, 0, 0};
  EXPECT_EQ(lemoserr(msg(), orchard_, &none), -1);
  EXPECT_EQ(lemoserr(msg(), orchard_, nullptr), -1);
  EXPECT_EQ(count(), 1);
}

TEST_F(ErrorStackTest, ACapacityOfZeroMakesNoContext) {
  alignas(8) unsigned char block[sizeof(lemctx)];
  EXPECT_EQ(lemctxsz(), sizeof(lemctx));
  auto* ctx = reinterpret_cast<lemctx*>(block);
  EXPECT_EQ(lemctxinit(ctx, svc_, nullptr, 0, nullptr, 0), nullptr);
  // The block belongs to the test: lemctxinit builds the context in it and returns the same
  // address. With room for one entry, the second recording forces growth, and number 10 must
  // survive it at level 2.
  ASSERT_EQ(lemctxinit(ctx, svc_, nullptr, 0, nullptr, 1), ctx);
  lemfacrec* fac = lemnewfac(ctx, nullptr, "ORCHARD", "ORC", 3, 4);
  lemrec(ctx, fac, 10, 3, 0);
  lemrec(ctx, fac, 11, 3, 0);
  EXPECT_EQ(lemerrno(ctx, 2), 10) << "grew past its first capacity";
  EXPECT_EQ(ctx->cache, msg()->cache) << "shares the service's message-file cache";
  lemfreefac(ctx, fac);
  lemterm(ctx);
}

TEST_F(ErrorStackTest, The33rdEntryGrowsTheArrayTo40AndKeepsTheOrder) {
  ASSERT_EQ(msg()->state->capacity, 32u);
  for (int i = 1; i <= 33; ++i) lemrec(msg(), orchard_, 100 + i, 3, 0);
  EXPECT_EQ(msg()->state->capacity, 40u);
  // Level 1 is the 33rd entry with number 133 and level 33 the first with 101, hence 134 minus the
  // level.
  for (int level = 1; level <= 33; ++level) EXPECT_EQ(lemerrno(msg(), level), 134 - level);
}

TEST_F(ErrorStackTest, TheStackHoldsAtMost255Entries) {
  // The facility's own numbers lie above 256 because lemrec drops the first of them: recorded
  // through ORC, number 3 would be dropped and the 256th call would still find room.
  lemfacrec* trees = facility("ORCHARD", "TRE", 1000, 1001);
  for (int i = 1; i <= 256; ++i) lemrec(msg(), trees, i, 3, 0);
  EXPECT_EQ(count(), LEM_MAXENTRIES);
  EXPECT_EQ(lemerrno(msg(), 1), 255) << "the 256th was refused, not written";
  EXPECT_EQ(lemerrno(msg(), 255), 1);
}

TEST_F(ErrorStackTest, LevelsCountFromTheNewest) {
  for (int32_t n : {21, 22, 23}) lemrec(msg(), orchard_, n, 3, 0);
  struct Case {
    int level;
    int32_t number;
    int kind;
    int32_t severity;
  };
  const Case cases[] = {{1, 23, LEM_KIND_MSG, 3}, {2, 22, LEM_KIND_MSG, 3},
                        {3, 21, LEM_KIND_MSG, 3}, {4, -1, LEM_KIND_NONE, 0},
                        {0, -1, LEM_KIND_NONE, 0}, {-1, -1, LEM_KIND_NONE, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(lemerrno(msg(), c.level), c.number) << c.level;
    EXPECT_EQ(lemkind(msg(), c.level), c.kind) << c.level;
    EXPECT_EQ(lemseverity(msg(), c.level), c.severity) << c.level;
  }
  EXPECT_EQ(lemdepth(msg()), 3);
  // The last argument is the level the search starts from: number 21 sits at level 3, so a start
  // at 4 misses it.
  EXPECT_EQ(lemfind(msg(), "ORCHARD", "ORC", 21, 1), 3);
  EXPECT_EQ(lemfind(msg(), "ORCHARD", "ORC", 21, 4), -1);
  EXPECT_EQ(lemfind(msg(), "PICKER", "ORC", 21, 1), -1);
  EXPECT_EQ(lemfind(msg(), "ORCHARD", "OR", 21, 1), -1) << "texts compare in full";
}

TEST_F(ErrorStackTest, PoppingALevelClosesTheGap) {
  for (int32_t n : {31, 32, 33}) lemrec(msg(), orchard_, n, 3, LSF_TEXT, "TREES", 0);
  lempop(msg(), 2);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(lemerrno(msg(), 1), 33);
  EXPECT_EQ(lemerrno(msg(), 2), 31);
  lempop(msg(), 3);
  EXPECT_EQ(count(), 2) << "not a visible level";
}

TEST_F(ErrorStackTest, AMarkHidesWhatCameBefore) {
  lemrec(msg(), orchard_, 41, 3, 0);
  lemmarkrec mark;
  lemmark(msg(), &mark);
  lemrec(msg(), orchard_, 42, 3, 0);
  lemrec(msg(), orchard_, 43, 3, 0);
  EXPECT_EQ(lemerrno(msg(), 2), 42);
  EXPECT_EQ(lemerrno(msg(), 3), -1) << "before the mark";
  // Drops only what was recorded since the mark, 42 and 43. The mark itself stays in force, so
  // entry 41 is counted but has no level until lemunmark.
  lemclrmark(msg());
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(lemerrno(msg(), 1), -1);
  lemunmark(msg(), &mark);
  EXPECT_EQ(lemerrno(msg(), 1), 41);
}

// With no frame to jump to, the call comes back. The recorded error moves to level 2 and LEM puts
// its own above it, number LEM_WRAP of severity 2 with LEM_NOFRAME as the argument.
TEST_F(ErrorStackTest, ASignalWithoutAFrameReturnsAndRecordsLem900) {
  lemrecsig(msg(), orchard_, 50, 3, 0);
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(lemerrno(msg(), 2), 50);
  EXPECT_EQ(lemerrno(msg(), 1), LEM_WRAP);
  EXPECT_EQ(lemseverity(msg(), 1), 2);
  EXPECT_EQ(args(1), std::vector<int32_t>{LEM_NOFRAME});
  char name[4];
  ASSERT_EQ(lemfacname(msg(), 1, name, sizeof(name)), 4);
  EXPECT_STREQ(name, "LEM");
}

TEST_F(ErrorStackTest, ASignalReachesTheInnermostFrameWithItsValue) {
  struct Case {
    const char* name;
    std::function<void(lemctx*, lemfacrec*)> signal;
    int32_t value;
    int added;
  };
  sloserr err{8, 0, 9999};
  // The rows run in order on one stack: lemsigtop records nothing and signals the newest entry, so
  // the last row returns the 8 that the row before it left there.
  const Case cases[] = {
      {"record and signal", [](lemctx* c, lemfacrec* f) { lemrecsig(c, f, 61, 3, 0); }, 61, 1},
      {"wrap and signal", [](lemctx* c, lemfacrec* f) { lemwrapsig(c, f, 62, 3, 0); }, 62, 1},
      {"dispatch kind 2", [](lemctx* c, lemfacrec* f) { lemdisp(c, f, 63, 2, 0); }, 63, 1},
      {"an os record", [&](lemctx* c, lemfacrec* f) { lemoserrsig(c, f, &err); }, 8, 1},
      {"the top of the stack", [](lemctx* c, lemfacrec*) { lemsigtop(c); }, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = count();
    bool after_signal = false;
    int32_t got = lem::guarded(msg(), [&] {
      c.signal(msg(), orchard_);
      after_signal = true;
    });
    EXPECT_EQ(got, c.value);
    EXPECT_FALSE(after_signal);
    EXPECT_EQ(count() - before, c.added) << "entries stay on the stack";
    EXPECT_EQ(frames(), 0);
  }
  lemclrall(msg());
  EXPECT_EQ(lem::guarded(msg(), [&] { lemsigtop(msg()); }), LEM_WRAP)
      << "an empty stack signals 900";
  EXPECT_EQ(args(1), std::vector<int32_t>{LEM_WRAP});
}

TEST_F(ErrorStackTest, UnwindingPassesThreeFramesToTheOutermost) {
  int destroyed = 0;
  struct Guard {
    int* count;
    // Runs once for each body that is left, so a total of 3 shows that the jump destroys the
    // locals of the frames it passes.
    ~Guard() { ++*count; }
  };
  int32_t inner_result = 0, middle_result = 0;
  // The inner frames do not keep the unwinding error: control leaves all three bodies, the two
  // inner assignments never happen, and their results stay 0.
  int32_t outer = lem::guarded(msg(), [&] {
    Guard g{&destroyed};
    middle_result = lem::guarded(msg(), [&] {
      Guard h{&destroyed};
      inner_result = lem::guarded(msg(), [&] {
        Guard i{&destroyed};
        EXPECT_EQ(frames(), 3);
        lemunwind(msg(), orchard_, 70);
      });
    });
  });
  EXPECT_EQ(outer, 4) << "the facility's second number";
  EXPECT_EQ(inner_result, 0) << "never returned";
  EXPECT_EQ(middle_result, 0);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(frames(), 0);
  EXPECT_EQ(lemerrno(msg(), 1), 4);
  EXPECT_EQ(lemseverity(msg(), 1), 1);
  EXPECT_EQ(lemerrno(msg(), 2), 70);
}

TEST_F(ErrorStackTest, AFatalErrorWrapsItsNumberThenUnwinds) {
  // Leaves two records: number 3 carrying 75 as its argument, then the unwinding number 4 above
  // it, which is also the value returned.
  int32_t got = lem::guarded(msg(), [&] { lemfatal(msg(), orchard_, 75); });
  EXPECT_EQ(got, 4);
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(lemerrno(msg(), 2), 3);
  EXPECT_EQ(args(2), std::vector<int32_t>{75});
  EXPECT_EQ(lemseverity(msg(), 2), 3);

  lemclrall(msg());
  // Kind 9 is answered with LEM's own numbers instead of those of ORC, which is why the test
  // expects LEM_UNWIND and LEM_WRAP, not 4 and 3.
  got = lem::guarded(msg(), [&] { lemdisp(msg(), orchard_, 80, 9, 0); });
  EXPECT_EQ(got, LEM_UNWIND) << "an unknown request kind is LEM's own fatal error";
  EXPECT_EQ(lemerrno(msg(), 2), LEM_WRAP);
  EXPECT_EQ(args(2), std::vector<int32_t>{LEM_BADKIND});
}

uint32_t hook_frames = 0;
void on_signal(uint32_t, uint32_t frames) { hook_frames = frames; }

TEST_F(ErrorStackTest, AFacilitysSignalHookHearsTheFrameCount) {
  lemhooks hooks{};
  hooks.onsignal = on_signal;
  lemfacrec* hooked = lemnewfac(msg(), &hooks, "ORCHARD", "HRV", 3, 4);
  // The signal happens inside two nested guarded calls, so the hook is told 2, the count before
  // any frame is left.
  lem::guarded(msg(), [&] { lem::guarded(msg(), [&] { lemrecsig(msg(), hooked, 5, 3, 0); }); });
  EXPECT_EQ(hook_frames, 2u);
  lemfreefac(msg(), hooked);
}

TEST_F(ErrorStackTest, FramesPastTheLimitAreRefused) {
  std::vector<lemframe> frames(LEM_MAXFRAMES + 1);
  for (int i = 0; i < LEM_MAXFRAMES; ++i) ASSERT_EQ(lempushfr(msg(), &frames[i]), 0);
  EXPECT_EQ(lempushfr(msg(), &frames[LEM_MAXFRAMES]), -1);
  EXPECT_EQ(lem::guarded(msg(), [] { ADD_FAILURE() << "ran without a frame"; }), -1);
  // Frames come off innermost first, and they all must be off before the vector that holds them is
  // destroyed.
  for (int i = LEM_MAXFRAMES - 1; i >= 0; --i) lempopfr(msg(), &frames[i]);
  EXPECT_EQ(this->frames(), 0);
}

TEST_F(ErrorStackTest, NamesAreCopiedWithTheirNulOrCutToTheSize) {
  lemfacrec* fac = facility("GLEANER", "GLEAN", 3, 4);
  lemrec(msg(), fac, 9, 3, 0);
  struct Case {
    int size;
    int result;
    std::string bytes;
  };
  // GLEAN needs 6 bytes with its NUL. A size of 3 gives three letters and no NUL, and 0 writes
  // nothing, so callers must go by the result and not by a terminator.
  const Case cases[] = {{16, 6, std::string("GLEAN\0", 6)}, {6, 6, std::string("GLEAN\0", 6)},
                        {3, 3, "GLE"}, {0, 0, ""}};
  for (const Case& c : cases) {
    char buf[16];
    std::memset(buf, '#', sizeof(buf));
    EXPECT_EQ(lemfacname(msg(), 1, buf, c.size), c.result) << c.size;
    EXPECT_EQ(std::string(buf, static_cast<size_t>(c.result)), c.bytes);
    if (c.size < 6) {
      EXPECT_EQ(buf[c.result], '#') << "unterminated";
    }
  }
  char product[4];
  EXPECT_EQ(lemprodname(msg(), 1, product, sizeof(product)), 4);
  EXPECT_EQ(std::string(product, 4), "GLEA");
  EXPECT_EQ(lemfacname(msg(), 2, product, sizeof(product)), 0);
}

TEST_F(ErrorStackTest, FacilitiesNeedTextsAndNonzeroNumbers) {
  EXPECT_EQ(lemnewfac(msg(), nullptr, nullptr, "ORC", 3, 4), nullptr);
  EXPECT_EQ(lemnewfac(msg(), nullptr, "ORCHARD", nullptr, 3, 4), nullptr);
  EXPECT_EQ(lemnewfac(msg(), nullptr, "ORCHARD", "ORC", 0, 4), nullptr);
  EXPECT_EQ(lemnewfac(msg(), nullptr, "ORCHARD", "ORC", 3, 0), nullptr);
}

}  // namespace
