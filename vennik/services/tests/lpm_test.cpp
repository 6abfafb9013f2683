// Service contexts as a host uses them: started and stopped in phase order, the thread's
// current context, and programs run under lpmmai.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "framework_fixture.h"

namespace {

// What the recording service mains saw, as "service:phase".
std::vector<std::string> phases;
// Set to 0, 1, 2 or 3, this makes the lfi service fail in that phase. The value -1 matches no
// phase, so nothing fails.
int failing_phase = -1;

// The wrapped main is a template argument, so each instantiation can forward to it without extra
// state. The thin functions below supply the name and have the plain signature that a service list
// stores.
template <lpmsvcmain Main>
int recorded(lpmctx* ctx, void* arg, int phase, const char* name) {
  // The call is logged before the failure check, so a phase that fails still shows up in the
  // record.
  phases.push_back(std::string(name) + ":" + std::to_string(phase));
  if (std::strcmp(name, "lfi") == 0 && phase == failing_phase) return -1;
  return Main(ctx, arg, phase);
}
int memory_main(lpmctx* c, void* a, int p) { return recorded<lmmrist>(c, a, p, "lmm"); }
int program_main(lpmctx* c, void* a, int p) { return recorded<lpmrist>(c, a, p, "lpm"); }
int message_main(lpmctx* c, void* a, int p) { return recorded<lemrist>(c, a, p, "lem"); }
// Succeeds in every phase without doing any work, so the lfi entry contributes only its place in
// the order and the failures asked for.
int nothing(lpmctx*, void*, int) { return 0; }
int file_main(lpmctx* c, void* a, int p) { return recorded<nothing>(c, a, p, "lfi"); }

// The host's program: records two errors, formats the stack and returns 5.
std::string program_text;
lpmctx* program_context = nullptr;
// The method tables hold untyped pointers, so each slot is cast to its real signature and given
// the message context from the interface's owner field. The result 5 also proves that the program
// was called with command 0.
int32_t orchard(lpmctx* ctx, void*, int32_t command, int32_t argc, char** argv) {
  program_context = ctx;
  lemctx* msg = static_cast<lemctx*>(ctx->msg->owner);
  auto newfac = reinterpret_cast<lemnewfacfn>(ctx->msg->methods[5]);
  lemfacrec* fac = newfac(msg, nullptr, "ORCHARD", "ORC", 3, 4);
  // Passed by address to the second recording, whose text shows it as the first argument. It is 2
  // when argv holds the program's name and TREES.
  int32_t rows = argc;
  reinterpret_cast<void (*)(lemctx*, lemfacrec*, int32_t, int32_t, ...)>(ctx->msg->methods[18])(
      msg, fac, 12, 3, LSF_TEXT, argv[1], 0);
  reinterpret_cast<void (*)(lemctx*, lemfacrec*, int32_t, int32_t, ...)>(ctx->msg->methods[20])(
      msg, fac, 13, 3, LSF_SB4, &rows, 0);
  char text[256];
  // The stack is formatted while the facility still exists; the facility is freed only after the
  // text has been copied out of the local buffer.
  reinterpret_cast<int (*)(lemctx*, int, char*, int)>(ctx->msg->methods[0])(msg, 1, text,
                                                                            sizeof(text));
  program_text = text;
  reinterpret_cast<lemfreefacfn>(ctx->msg->methods[6])(msg, fac);
  return command == 0 ? 5 : -9;
}

// Returns 40 plus the argument count only when its context has no memory service. A name and two
// arguments make argc 3, hence 43.
int32_t bare(lpmctx* ctx, void*, int32_t, int32_t argc, char**) {
  program_context = ctx;
  return ctx->mem == nullptr ? 40 + argc : -1;
}

class HostTest : public ::testing::Test {
 protected:
  // The recording variables are globals that outlive a test, so they are reset here.
  void SetUp() override {
    install_components({program("ORCHARD", orchard), program("BARE", bare)});
    phases.clear();
    failing_phase = -1;
    sslslini(&slot_, &record_);
  }
  // A context left current would be handed to the next test, because lpminit returns the current
  // context when there is one.
  void TearDown() override { EXPECT_EQ(slpmgetcur(), nullptr); }

  // The order of the entries is the start order, and stopping runs through them backwards:
  // messages start last and stop first.
  lpmsvclist list(bool with_files = true) {
    lpmsvclist l{};
    l.arg = &slot_;
    l.mains[l.count++] = memory_main;
    l.mains[l.count++] = program_main;
    if (with_files) l.mains[l.count++] = file_main;
    l.mains[l.count++] = message_main;
    return l;
  }

  sslosrec record_;
  sslosrec* slot_ = nullptr;
};

TEST_F(HostTest, AProgramRunsBetweenStartAndStopInPhaseOrder) {
  lpmsvclist services = list();
  char name[] = "orchard", arg[] = "TREES";
  char* argv[] = {name, arg};
  EXPECT_EQ(lpmmai(&slot_, &services, 2, argv), 5);
  // Each phase passes through the whole list before the next begins. Phases 0 and 1 follow the
  // list order and 2 and 3 reverse it, so four services over four phases give sixteen entries.
  const std::vector<std::string> expected = {
      "lmm:0", "lpm:0", "lfi:0", "lem:0", "lmm:1", "lpm:1", "lfi:1", "lem:1",
      "lem:2", "lfi:2", "lpm:2", "lmm:2", "lem:3", "lfi:3", "lpm:3", "lmm:3"};
  EXPECT_EQ(phases, expected);
  EXPECT_EQ(program_text,
            "ORC-00003: file not found; arguments: [2] [13]\n"
            "ORC-00012: file not found; arguments: [TREES]\n");
  EXPECT_EQ(record_.owner, &slot_) << "the context took the caller's slot record";
}

// The result -2 comes from lpmmai itself. Memory, the first service started, is the last to finish
// stopping, so its phase 3 ends the record.
TEST_F(HostTest, AProgramThatCannotBeFoundGivesMinusTwo) {
  lpmsvclist services = list();
  char name[] = "PRUNER";
  char* argv[] = {name};
  EXPECT_EQ(lpmmai(&slot_, &services, 1, argv), -2);
  EXPECT_EQ(phases.back(), "lmm:3") << "the services still stop";
}

// A zeroed list has a count of 0, so the context gets no memory service and BARE returns 40 + 3. A
// missing program still gives -2.
TEST_F(HostTest, WithoutServicesTheProgramIsCalledDirectly) {
  lpmsvclist none{};
  char name[] = "bare", a[] = "a", b[] = "b";
  char* argv[] = {name, a, b};
  EXPECT_EQ(lpmmai(&slot_, &none, 3, argv), 43);
  char missing[] = "PRUNER";
  char* argv2[] = {missing};
  EXPECT_EQ(lpmmai(&slot_, &none, 1, argv2), -2);
}

// A context on the stack is never left current, even when a service fails to stop.
TEST_F(HostTest, AServiceThatFailsToStartOrStopIsReported) {
  char name[] = "BARE";
  char* argv[] = {name};
  struct Case {
    int phase;
    int32_t result;
  };
  for (Case c : {Case{0, -2}, Case{1, -2}, Case{2, -1}, Case{3, -1}}) {
    failing_phase = c.phase;
    lpmsvclist services = list();
    testing::internal::CaptureStdout();
    EXPECT_EQ(lpmmai(&slot_, &services, 1, argv), c.result) << c.phase;
    // Ends the capture; googletest allows only one stdout capture at a time, so the next pass
    // could not start its own without this.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(slpmgetcur(), nullptr);
  }
}

TEST_F(HostTest, TheStartUpPlaceholderCanOnlyPanic) {
  testing::internal::CaptureStdout();
  lempanic();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "lempanic: Function lempanic has not yet been implemented.\n\n");
}

TEST_F(HostTest, TheDefaultListStartsMemoryFirstAndMessagesLast) {
  lpmsvclist l{};
  int arg;
  lpmgif(&arg, &l);
  EXPECT_EQ(l.arg, &arg);
  // With at least three entries, the last index is 2 or more and can't coincide with the two
  // checked before it.
  ASSERT_GE(l.count, 3u);
  EXPECT_EQ(l.mains[0], lmmrist);
  EXPECT_EQ(l.mains[1], lpmrist);
  EXPECT_EQ(l.mains[l.count - 1], lemrist);
}

// A second lpminit does not nest: it returns the same context, and a single lpmterm ends it.
// lpmterm also returns 0 when there is nothing to stop.
TEST_F(HostTest, InitReturnsTheCurrentContextAndOneTermStopsIt) {
  EXPECT_EQ(lpmterm(), 0) << "no context yet";
  lpmctx* ctx = lpminit();
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ctx->size, sizeof(lpmctx));
  EXPECT_EQ(ctx->count, static_cast<uint32_t>(LPM_SLOTS));
  EXPECT_EQ(ctx->pm, ctx->prog);
  EXPECT_NE(ctx->mem, nullptr);
  EXPECT_EQ(ctx->msg->count, static_cast<uint32_t>(LEM_METHODS));
  EXPECT_EQ(slpmgetcur(), ctx);
  EXPECT_EQ(lpminit(), ctx);
  // Starts out non-null, so a null afterwards must have been written by the other thread.
  lpmctx* other = ctx;
  std::thread([&] { other = slpmgetcur(); }).join();
  EXPECT_EQ(other, nullptr) << "each thread has its own current context";
  EXPECT_EQ(lpmterm(), 0);
  EXPECT_EQ(slpmgetcur(), nullptr);
  EXPECT_EQ(lpmterm(), 0);
}

TEST_F(HostTest, ProgramsRunThroughTheProgramManagerOfAStartedContext) {
  lpmctx* ctx = lpminit();
  ASSERT_NE(ctx, nullptr);
  auto call = reinterpret_cast<int32_t (*)(lpmctx*, const char*, int32_t, int32_t, char**)>(
      ctx->pm->methods[LPM_PCAL]);
  char arg[] = "HARVESTS";
  char* argv[] = {arg};
  // The caller passes one argument, yet the program sees argc 2 and finds HARVESTS in argv[1]: the
  // program call puts an entry ahead of the caller's arguments.
  EXPECT_EQ(call(ctx, "Orchard", 0, 1, argv), 5) << "names match without regard to case";
  EXPECT_EQ(program_text, "ORC-00003: file not found; arguments: [2] [13]\n"
                          "ORC-00012: file not found; arguments: [HARVESTS]\n");
  lemctx* msg = static_cast<lemctx*>(ctx->msg->owner);
  // Emptied first, so that level 1 below can only be the error of the failed call. That call
  // returns -1, where lpmmai gives -2 for a missing program.
  lemclrall(msg);
  EXPECT_EQ(call(ctx, "PRUNER", 0, 0, nullptr), -1);
  EXPECT_EQ(lemerrno(msg, 1), LPM_ERR_NOTFOUND);
  char buf[128];
  lemmsgtxt(msg, 1, buf, sizeof(buf));
  EXPECT_STREQ(buf, "LPM-00011: file not found; arguments: [PRUNER]");
  EXPECT_EQ(lpmterm(), 0);
}

// Without the formatting service no argument list can be made, so nothing is recorded;
// the failed search for it must not search again while it reports itself.
TEST(HostWithoutFormatter, RecordingsAreDroppedQuietly) {
  // A table whose first entry is the end mark names no component at all, the formatting service
  // included.
  lpmcompdesc end{};
  end.flags = LPM_DESC_END;
  int b = 0;
  sslslairec rec{};
  rec.hosta = &end;
  rec.hostb = &b;
  ASSERT_EQ(sslslai(&rec), 1);
  lpmctx* ctx = lpminit();
  ASSERT_NE(ctx, nullptr);
  lemctx* msg = static_cast<lemctx*>(ctx->msg->owner);
  lemfacrec* fac = lemnewfac(msg, nullptr, "ORCHARD", "ORC", 3, 4);
  // Even a recording without arguments needs a list, so it is dropped and the depth stays 0.
  lemrec(msg, fac, 12, 3, 0);
  EXPECT_EQ(lemdepth(msg), 0);
  lemfreefac(msg, fac);
  EXPECT_EQ(lpmterm(), 0);
  // The component table outlives this test, so the usual one is put back for those that follow.
  install_components();
}

}  // namespace
