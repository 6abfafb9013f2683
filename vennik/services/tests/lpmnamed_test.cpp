// Named programs and components: entries loaded from a library built with the tests, a
// fresh instance for every call, lpmexit from nested calls, the nesting limit, and saved
// values.
#include <dlfcn.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework_fixture.h"
#include "lfi.h"
#include "lfiint.h"

namespace {

// Describes an entry by library and symbol instead of by function address. The descriptor keeps
// only the pointers, so the strings must outlive it; the callers pass literals and constants.
lpmcompdesc from_library(const char* name, const char* library, const char* symbol) {
  lpmcompdesc d{};
  d.name = name;
  d.namelen = static_cast<uint32_t>(std::strlen(name));
  d.library = library;
  d.symbol = symbol;
  d.flags = LPM_DESC_LIBRARY;
  return d;
}

constexpr const char* kLibrary = "liborchard_component.so";

// The current and the greatest nesting of DEEP. The test zeroes both before it starts.
int g_depth = 0, g_deepest = 0;

// Leaves through lpmexit, which ends the program call with the result 42 and does not come back
// here. A result of -5 would mean that it had returned.
int32_t gleaner(lpmctx* ctx, void*, int32_t, int32_t, char**) {
  reinterpret_cast<int32_t (*)(lpmctx*, int32_t)>(ctx->pm->methods[LPM_EXIT])(ctx, 42);
  return -5;  // not reached
}

// Calls itself by name until a call is refused, then hands the refusal's result up unchanged
// through each level. A refused call never enters this function, so it does not add to the deepest
// count.
int32_t deep(lpmctx* ctx, void*, int32_t, int32_t, char**) {
  g_deepest = std::max(g_deepest, ++g_depth);
  int32_t r = reinterpret_cast<int32_t (*)(lpmctx*, const char*, int32_t, int32_t, char**)>(
      ctx->pm->methods[LPM_PCAL])(ctx, "DEEP", 0, 0, nullptr);
  --g_depth;
  return r;
}

// What the program TREES saw of its context, and the file it leaves open.
struct Seen {
  lpmctx* ctx;
  lpmiface* mem;
  lpmiface* file;
  lpmiface* msg;
};
// The contexts and interfaces recorded here are gone once their call has ended, so the pointers
// may be compared but not followed.
std::vector<Seen> g_seen;
std::string g_left_open;

// Returns the count from lfiwrite, 5 for TREES, or -1 if the file can't be opened. It neither
// closes the file nor frees its name, leaving both to the end of the program's context.
int32_t trees(lpmctx* ctx, void*, int32_t, int32_t, char**) {
  g_seen.push_back({ctx, ctx->mem, ctx->file, ctx->msg});
  lfictx* files = lfictxof(ctx);
  lfifile* f = lfiplini(files, LFI_WRITE | LFI_REPLACE, 0, LFI_TEXT | LFI_CSET2, 0, 0, nullptr);
  lfiname* n = lfipmkn(files, nullptr, g_left_open.c_str(), 0, 0);
  if (f == nullptr || n == nullptr || lfiopen(files, f, n) != 0) return -1;
  return lfiwrite(files, f, "TREES", 5);
}

// HARVESTS records an error of its own and reads back its stack and its caller's.
struct StackSeen {
  lemctx* own;
  int depth;
  int32_t newest;
  // Read while the program is still running, so it shows whether the program's record went to the
  // caller's stack.
  int caller_depth;
};
StackSeen g_stack;
// Must be set before HARVESTS is called, since the program passes it to lemdepth.
lemctx* g_caller_msg = nullptr;

int32_t harvests(lpmctx* ctx, void*, int32_t, int32_t, char**) {
  auto* own = static_cast<lemctx*>(ctx->msg->owner);
  lemfacrec* fac = lemnewfac(own, nullptr, "VENNIK", "HRV", 3, 4);
  lemrec(own, fac, 77, 3, LSF_TEXT, "HARVESTS", 0);
  // Taken before the facility is freed and while the program's stack still exists; the test sees
  // only these copies.
  g_stack = {own, lemdepth(own), lemerrno(own, 1), lemdepth(g_caller_msg)};
  lemfreefac(own, fac);
  return 0;
}

// HOLDER, a component that records on its own stack when it loads and stays loaded until
// the services stop.
struct HolderBlock {
  lemfacrec* fac;
};
// Command 2 releases, and any other command takes the loading path. The facility lives from load
// to release inside the private block, so the release needs this component's own message service
// to be still usable.
int32_t holder(lpmctx* ctx, void* priv, int32_t command, int32_t, char**) {
  auto* own = static_cast<lemctx*>(ctx->msg->owner);
  if (command == 2) {
    lemfreefac(own, static_cast<HolderBlock*>(priv)->fac);
    return 0;
  }
  // The block is handed on with the interface below, and comes back as priv when command 2
  // arrives.
  auto* block = static_cast<HolderBlock*>(
      reinterpret_cast<void* (*)(lpmctx*, size_t)>(ctx->pm->methods[LPM_PMKP])(ctx, sizeof(HolderBlock)));
  if (block == nullptr) return -1;
  block->fac = lemnewfac(own, nullptr, "VENNIK", "HLD", 3, 4);
  lemrec(own, block->fac, 12, 3, LSF_TEXT, "HOLDER", 0);
  // Static, so the table is still there after the load returns. The component offers no methods,
  // but the load counts as successful only if an interface is made.
  static const lpmmethod kNone[1] = {nullptr};
  return reinterpret_cast<lpmiface* (*)(lpmctx*, void*, uint32_t, const lpmmethod*)>(
             ctx->pm->methods[LPM_PARR])(ctx, block, 1, kNone) != nullptr
             ? 0
             : -1;
}

// A component whose first load fails; counts its loads.
int g_loads = 0;
// Fails for every command but counts only command 1, so the counter gives the number of load
// attempts.
int32_t failing(lpmctx*, void*, int32_t command, int32_t, char**) {
  if (command == 1) ++g_loads;
  return -1;
}

class NamedProgramTest : public FrameworkTest {
 protected:
  // The table is installed before the base class sets up the services that look names up in it.
  // TearDown goes the other way: the services end first, then the table is replaced.
  void SetUp() override {
    install_components({from_library("orchard", kLibrary, "ORCHARD_PROGRAM"),
                        from_library("PICKER", kLibrary, "orchard_component"),
                        from_library("NOLIB", "libno_such_component.so", "x"),
                        from_library("NOSYM", kLibrary, "no_such_symbol"),
                        from_library("RELATIVE", "sub/liborchard_component.so", "orchard_program"),
                        program("GLEANER", gleaner), program("DEEP", deep),
                        program("TREES", trees), program("FAILING", failing),
                        program("HARVESTS", harvests), program("HOLDER", holder)});
    FrameworkTest::SetUp();
  }
  void TearDown() override {
    FrameworkTest::TearDown();
    install_components();
  }
  // The arguments are taken by value because argv points into these strings: they are writable and
  // stay alive until the call returns.
  int32_t call(const char* name, std::vector<std::string> args = {}) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return reinterpret_cast<int32_t (*)(lpmctx*, const char*, int32_t, int32_t, char**)>(
        svc_->pm->methods[LPM_PCAL])(svc_, name, 0, static_cast<int32_t>(argv.size()),
                                     argv.data());
  }
  // Each successful find takes a hold on the component and needs a matching release, even when it
  // returns an interface already loaded.
  lpmiface* find(const char* name) {
    return reinterpret_cast<lpmiface* (*)(lpmctx*, const char*)>(svc_->pm->methods[LPM_PFIND])(
        svc_, name);
  }
  int release(const char* name) {
    return reinterpret_cast<int (*)(lpmctx*, const char*)>(svc_->pm->methods[LPM_PREL])(svc_, name);
  }
  int save(const char* name, uintptr_t value, int replace) {
    return reinterpret_cast<int (*)(lpmctx*, const char*, uintptr_t, int)>(
        svc_->pm->methods[LPM_PSAV])(svc_, name, value, replace);
  }
  // Returns 0 both for a name without a value and for a name that is too long; the error stack
  // tells the two apart.
  uintptr_t saved(const char* name) {
    return reinterpret_cast<uintptr_t (*)(lpmctx*, const char*)>(svc_->pm->methods[LPM_PGET])(
        svc_, name);
  }
  bool library_loaded() {
    // RTLD_NOLOAD gives a handle only if the library is already in the process. That handle still
    // counts as a reference, so it must be closed, or the check itself would keep the library
    // loaded.
    void* handle = dlopen((library_dir() + kLibrary).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
  }
  // Finds the directory of the module that contains lpminit. Adding 1 keeps the slash, so
  // "/a/b/x.so" gives "/a/b/"; with no slash, npos + 1 wraps to 0 and the result is empty.
  static std::string library_dir() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&lpminit), &info);
    std::string path = info.dli_fname;
    return path.substr(0, path.rfind('/') + 1);
  }
};

TEST_F(NamedProgramTest, AProgramFromALibraryRunsInAFreshInstanceEachCall) {
  EXPECT_FALSE(library_loaded());
  EXPECT_EQ(call("ORCHARD", {"count", "TREES"}), 3) << "matched without regard to case";
  EXPECT_EQ(call("orchard", {"count"}), 2) << "a second call does not see the first's block";
  EXPECT_FALSE(library_loaded()) << "unloaded when its last call ended";
}

TEST_F(NamedProgramTest, EachCallHasAContextAndServicesOfItsOwn) {
  g_seen.clear();
  // The process id in the name keeps test runs in parallel from writing the same file.
  g_left_open = (std::filesystem::temp_directory_path() /
                 ("vennik_trees_" + std::to_string(::getpid()) + ".txt")).string();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(call("TREES"), 5);
    std::ifstream in(g_left_open, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. The binary
    // stream leaves the "\r\n" as it is in the file.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "TREES\r\n") << "what the program left open was closed when it ended";
  }
  std::filesystem::remove(g_left_open);
  ASSERT_EQ(g_seen.size(), 2u);
  for (const Seen& s : g_seen) {
    EXPECT_NE(s.ctx, svc_);
    EXPECT_NE(s.mem, svc_->mem);
    EXPECT_NE(s.file, svc_->file);
    EXPECT_NE(s.msg, svc_->msg);
  }
  lfishared* shared = lfictxof(svc_)->shared;
  // The list is circular, so a head that points to itself means that it is empty.
  EXPECT_EQ(shared->files.next, &shared->files) << "nothing of the program's is on the caller's lists";
}

TEST_F(NamedProgramTest, EachCallRecordsOnAnErrorStackOfItsOwn) {
  // Puts one known error on the caller's stack, so that a record leaking in or a clearing by the
  // program would change the depth or the number checked below.
  lemrec(msg(), facility("VENNIK", "ORC", 3, 4), 5, 3, 0);
  g_caller_msg = msg();
  lemctx* first = nullptr;
  for (int i = 0; i < 2; ++i) {
    // Cleared on each pass, so values left by the first call can't satisfy the checks on the
    // second.
    g_stack = {};
    EXPECT_EQ(call("HARVESTS"), 0);
    EXPECT_NE(g_stack.own, msg());
    EXPECT_EQ(g_stack.depth, 1) << "the program's stack starts empty";
    EXPECT_EQ(g_stack.newest, 77);
    EXPECT_EQ(g_stack.caller_depth, 1) << "nothing of the program's on the caller's stack";
    if (i == 0) first = g_stack.own;
  }
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(lemdepth(msg()), 1);
  EXPECT_EQ(lemerrno(msg(), 1), 5);
  // What each call's context held (its entry's arguments, its formatting instance and its
  // language) was released when the call ended: the leak checker sees any of it left.
}

TEST_F(NamedProgramTest, AComponentStillLoadedWhenTheServicesStopEndsItsMessagesSafely) {
  // There is deliberately no matching release: command 2 reaches HOLDER only when TearDown stops
  // the services, and it frees its facility then.
  ASSERT_NE(find("HOLDER"), nullptr);
  EXPECT_EQ(lemdepth(msg()), 0) << "the component's load recorded on its own stack";
  // Not released: the services' stop releases it after the message service has gone.
}

TEST_F(NamedProgramTest, LpmexitReturnsAtTheProgramCall) {
  EXPECT_EQ(call("orchard", {"exit"}), 7) << "from three calls down in the program";
  EXPECT_EQ(call("orchard", {"nest"}), 1042) << "a nested program's exit ends only that call";
  EXPECT_EQ(call("orchard", {"count"}), 2) << "the call records were unwound";
  auto lpmexit = reinterpret_cast<int32_t (*)(lpmctx*, int32_t)>(svc_->pm->methods[LPM_EXIT]);
  // Outside a program call there is nothing to return to, so lpmexit comes back with -1 and
  // records an error.
  EXPECT_EQ(lpmexit(svc_, 3), -1) << "no program call in progress";
  EXPECT_EQ(lemerrno(msg(), 1), LPM_ERR_NOCALL);
}

TEST_F(NamedProgramTest, The65thNestedCallFails) {
  g_depth = g_deepest = 0;
  // The test's own call is the first level, so 64 instances run and the 65th call is refused. Its
  // -1 travels back through all of them, and the depth error is found on the outermost caller's
  // stack.
  EXPECT_EQ(call("DEEP"), -1);
  EXPECT_EQ(g_deepest, 64);
  EXPECT_EQ(lemerrno(msg(), 1), LPM_ERR_DEPTH);
  EXPECT_EQ(call("orchard", {"count"}), 2) << "the stack is empty again";
}

TEST_F(NamedProgramTest, AComponentLoadsOnceAndUnloadsAtItsLastRelease) {
  lpmiface* first = find("PICKER");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(find("PICKER"), first) << "the same interface, command 1 sent once";
  auto pick = reinterpret_cast<int32_t (*)(void*)>(first->methods[0]);
  // The counter goes on from 1 to 2 because both calls use one loaded instance, unlike program
  // calls, which each start afresh.
  EXPECT_EQ(pick(first->owner), 1);
  EXPECT_EQ(pick(first->owner), 2);
  // A handle of the test's own keeps the library mapped past the last release. Without it, the
  // pointer to orchard_released would dangle when it is called the second time.
  void* handle = dlopen((library_dir() + kLibrary).c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  auto released = reinterpret_cast<int32_t (*)()>(dlsym(handle, "orchard_released"));
  EXPECT_EQ(release("PICKER"), 0);
  EXPECT_NE(released(), -1);
  EXPECT_EQ(release("PICKER"), 0);
  EXPECT_EQ(released(), -1) << "command 2 at the last release";
  dlclose(handle);
  EXPECT_FALSE(library_loaded());
  EXPECT_EQ(release("PICKER"), -1);
  EXPECT_EQ(lemerrno(msg(), 1), LPM_ERR_NOTLOADED);
}

TEST_F(NamedProgramTest, AFailedFirstLoadLeavesNothingBehind) {
  g_loads = 0;
  EXPECT_EQ(find("FAILING"), nullptr);
  EXPECT_EQ(find("FAILING"), nullptr);
  // A failed load that had been remembered would leave this at 1.
  EXPECT_EQ(g_loads, 2) << "the second find loads afresh";
  EXPECT_EQ(release("FAILING"), -1) << "no instance was kept";
  EXPECT_EQ(call("orchard", {"count"}), 2) << "the current instance was restored";
}

TEST_F(NamedProgramTest, LibrariesThatCannotBeLoaded) {
  struct Case {
    const char* name;
    int32_t first_error, second_error;  // level 1 and level 2 after the call
  };
  // The newest error is at level 1, so the general "not found" lies on top of its cause at level
  // 2. A name missing from the table has no such cause, and the 0 skips that check.
  const Case cases[] = {
      {"NOLIB", LPM_ERR_NOTFOUND, LPM_ERR_LOAD},
      {"NOSYM", LPM_ERR_NOTFOUND, LPM_ERR_SYMBOL},
      {"RELATIVE", LPM_ERR_NOTFOUND, LPM_ERR_LOAD},
      {"UNLISTED", LPM_ERR_NOTFOUND, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call(c.name), -1);
    EXPECT_EQ(lemerrno(msg(), 1), c.first_error);
    if (c.second_error != 0) {
      EXPECT_EQ(lemerrno(msg(), 2), c.second_error);
    }
    lemclrall(msg());
  }
  EXPECT_FALSE(library_loaded());
}

// Uses no fixture, because it has to install its own table before lpminit. GLEANER exists in the
// other tests' table but not in this one.
TEST(NamedProgramTable, ATableThatEndsAtOnceNamesNothing) {
  lpmcompdesc end{};
  end.flags = LPM_DESC_END;
  sslslairec rec{};
  rec.hosta = &end;
  static int host_b;
  rec.hostb = &host_b;
  ASSERT_EQ(sslslai(&rec), 1);
  lpmctx* svc = lpminit();
  ASSERT_NE(svc, nullptr);
  EXPECT_EQ(reinterpret_cast<int32_t (*)(lpmctx*, const char*, int32_t, int32_t, char**)>(
                svc->pm->methods[LPM_PCAL])(svc, "GLEANER", 0, 0, nullptr),
            -1);
  EXPECT_EQ(lpmterm(), 0);
  install_components();
}

TEST_F(NamedProgramTest, SavedValues) {
  struct Step {
    const char* name;
    uintptr_t value;
    int replace;
    int result;
    int32_t error;  // 0: none recorded
  };
  // The steps depend on their order: the third is refused because the first saved a value, and the
  // fourth overwrites it because replace is set. Names of 16 characters fit and 17 do not. Saving
  // 0 under an unknown name succeeds.
  const Step steps[] = {
      {"SIXTEEN_CHARS_OK", 5, 0, 0, 0},
      {"SEVENTEEN_CHARS_X", 5, 0, -1, LPM_ERR_SAVELONG},
      {"SIXTEEN_CHARS_OK", 6, 0, -1, LPM_ERR_SAVED},
      {"SIXTEEN_CHARS_OK", 6, 1, 0, 0},
      {"TREES", 0, 0, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name + std::to_string(s.value));
    EXPECT_EQ(save(s.name, s.value, s.replace), s.result);
    // An empty stack counts as 0, which is how a step that records nothing is written in the
    // table.
    EXPECT_EQ(lemdepth(msg()) > 0 ? lemerrno(msg(), 1) : 0, s.error);
    lemclrall(msg());
  }
  EXPECT_EQ(saved("SIXTEEN_CHARS_OK"), 6u);
  EXPECT_EQ(saved("sixteen_chars_ok"), 0u) << "names compare exactly";
  EXPECT_EQ(lemerrno(msg(), 1), LPM_ERR_NOVALUE);
  EXPECT_EQ(saved("SEVENTEEN_CHARS_X"), 0u);
  EXPECT_EQ(lemerrno(msg(), 1), LPM_ERR_GETLONG);
  EXPECT_EQ(save("SIXTEEN_CHARS_OK", 0, 0), 0) << "0 deletes";
  EXPECT_EQ(saved("SIXTEEN_CHARS_OK"), 0u);
  EXPECT_EQ(save("HARVESTS", 9, 0), 0) << "freed with the registry";
}

}  // namespace
