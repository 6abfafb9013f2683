// The memory service's checks: bad arguments, the size limit, silent requests, realloc's
// special sizes and heaps whose descriptor the caller supplies.
#include <cstring>
#include <functional>

#include "framework_fixture.h"

namespace {

// Gives the tests below a way to read what a refusal recorded. They work on the fixture's memory
// context, top heap and error stack, so whatever one step leaves on the stack is still there for
// the next step's check.
class MemoryTest : public FrameworkTest {
 protected:
  // Yields an empty string when the level has no argument list or the count is not one, so an
  // unexpected record fails the caller's comparison instead of being read through a null list.
  std::string argument_text(int level) {
    lsfarglist* list = lemarglist(msg(), level);
    if (list == nullptr || lsfcount(nullptr, list) != 1) return "";
    return list->args[0].value.s;
  }
};

TEST_F(MemoryTest, RefusedRequestsAreRecordedUnderLmm) {
  struct Case {
    const char* name;
    // Turns the two ways of signalling failure, a null block and a return of -1, into one bool.
    // The flags are a parameter because the loop runs the same request twice, first silent and
    // then recorded.
    std::function<bool(lmmctx*, lmmheap*, uint32_t)> request;  // true when it failed
    int32_t error;
    const char* method;
  };
  // The size cases test the product as well as single arguments: 100000 x 1000 is 100,000,000
  // bytes, refused although neither factor is past the limit by itself.
  const Case cases[] = {
      {"malloc of 0", [](lmmctx* m, lmmheap* h, uint32_t f) { return !lmmmalloc(m, h, 0, f, nullptr, 0); },
       LMM_ERR_ARG, "lmmmalloc"},
      {"malloc into no heap",
       [](lmmctx* m, lmmheap*, uint32_t f) { return !lmmmalloc(m, nullptr, 8, f, nullptr, 0); },
       LMM_ERR_ARG, "lmmmalloc"},
      {"malloc past the limit",
       [](lmmctx* m, lmmheap* h, uint32_t f) { return !lmmmalloc(m, h, LMM_LIMIT + 1, f, nullptr, 0); },
       LMM_ERR_SIZE, "lmmmalloc"},
      {"calloc of count 0", [](lmmctx* m, lmmheap* h, uint32_t f) { return !lmmcalloc(m, h, 0, 8, f); },
       LMM_ERR_ARG, "lmmcalloc"},
      {"calloc of 100000 x 1000",
       [](lmmctx* m, lmmheap* h, uint32_t f) { return !lmmcalloc(m, h, 100000, 1000, f); },
       LMM_ERR_SIZE, "lmmcalloc"},
      {"calloc whose product overflows",
       [](lmmctx* m, lmmheap* h, uint32_t f) { return !lmmcalloc(m, h, SIZE_MAX / 2, 4, f); },
       LMM_ERR_SIZE, "lmmcalloc"},
      {"realloc past the limit",
       [](lmmctx* m, lmmheap* h, uint32_t f) { return !lmmrealloc(m, h, nullptr, LMM_LIMIT + 1, 0, f); },
       LMM_ERR_SIZE, "lmmrealloc"},
      {"realloc copying past the limit",
       [](lmmctx* m, lmmheap* h, uint32_t f) { return !lmmrealloc(m, h, nullptr, 8, LMM_LIMIT + 1, f); },
       LMM_ERR_SIZE, "lmmrealloc"},
      {"valloc of 0", [](lmmctx* m, lmmheap* h, uint32_t f) { return !lmmvalloc(m, h, 0, f); },
       LMM_ERR_ARG, "lmmvalloc"},
      {"free of null", [](lmmctx* m, lmmheap* h, uint32_t f) { return lmmfree(m, h, nullptr, f) == -1; },
       LMM_ERR_ARG, "lmmfree"},
      {"heap init without a parent",
       [](lmmctx* m, lmmheap*, uint32_t f) {
         lmmheap* d = nullptr;
         // The missing parent is what gets refused here. A null kind and a null descriptor are
         // both accepted when a parent is given, as the descriptor test further down shows.
         return lmmhpinit(m, &d, nullptr, f, 0, nullptr, 0, nullptr) == -1;
       },
       LMM_ERR_ARG, "lmmhpinit"},
      {"heap free of null", [](lmmctx* m, lmmheap*, uint32_t f) { return lmmhpfree(m, nullptr, f) == -1; },
       LMM_ERR_ARG, "lmmhpfree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The silent call has to come first: the stack is still empty then, so a depth of 0 proves
    // that it added nothing.
    ASSERT_TRUE(c.request(mem(), top(), LMM_SILENT));
    EXPECT_EQ(lemdepth(msg()), 0) << "a silent request records nothing";
    ASSERT_TRUE(c.request(mem(), top(), 0));
    // Stops the test on a mismatch, since the checks that follow read level 1 and mean something
    // only if the record exists.
    ASSERT_EQ(lemdepth(msg()), 1);
    EXPECT_EQ(lemerrno(msg(), 1), c.error);
    EXPECT_EQ(lemseverity(msg(), 1), 3);
    // The recorded argument is the name of the service method that was called, so a refused calloc
    // must say lmmcalloc and not lmmmalloc.
    EXPECT_EQ(argument_text(1), c.method);
    // Three letters and the terminating zero.
    char name[4];
    lemfacname(msg(), 1, name, sizeof(name));
    EXPECT_STREQ(name, "LMM");
    // Without this the next case would start with a record on the stack and fail its depth check
    // of 0.
    lemclrall(msg());
  }
}

// The limit is inclusive: LMM_LIMIT bytes are granted here, while the table above has LMM_LIMIT +
// 1 refused.
TEST_F(MemoryTest, TheLimitItselfIsPassedToTheKind) {
  void* p = lmmmalloc(mem(), top(), LMM_LIMIT, 0, __FILE__, __LINE__);
  ASSERT_NE(p, nullptr);
  // Writing the last byte shows that the block really reaches the full size.
  static_cast<char*>(p)[LMM_LIMIT - 1] = 1;
  EXPECT_EQ(lmmfree(mem(), top(), p, 0), 0);
  EXPECT_EQ(lemdepth(msg()), 0);
}

TEST_F(MemoryTest, ReallocOfNullAllocatesAndToZeroFrees) {
  char* p = static_cast<char*>(lmmrealloc(mem(), top(), nullptr, 40, 0, 0));
  ASSERT_NE(p, nullptr);
  std::memset(p, 'r', 40);
  // Null is the successful result here, because a new size of 0 frees the block. The free on the
  // next line proves it by failing.
  EXPECT_EQ(lmmrealloc(mem(), top(), p, 0, 40, 0), nullptr);
  EXPECT_NE(lmmfree(mem(), top(), p, LMM_SILENT), 0) << "already freed";
  // This also returns null, but now as a failure, so the error record is what tells the two apart.
  // The free before it was silent, which means level 1 belongs to this call; it carries
  // LMM_ERR_REFREE rather than the LMM_ERR_FREE that a resize to a nonzero size gives.
  EXPECT_EQ(lmmrealloc(mem(), top(), p, 0, 0, 0), nullptr);
  EXPECT_EQ(lemerrno(msg(), 1), LMM_ERR_REFREE);
}

TEST_F(MemoryTest, CallocZeroFillsAndCopyAllCopiesTheWholeBlock) {
  unsigned char* p = static_cast<unsigned char*>(lmmcalloc(mem(), top(), 30, 10, 0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::count(p, p + 300, 0), 300);
  std::memset(p, 'c', 300);
  // The copy length says 10, but LMM_COPYALL overrides it and all 300 bytes must arrive.
  unsigned char* q = static_cast<unsigned char*>(lmmrealloc(mem(), top(), p, 5000, 10, LMM_COPYALL));
  EXPECT_EQ(std::count(q, q + 300, 'c'), 300);
  // Without the flag the copy length counts, so the test relies on no more than the first 10
  // bytes. The old blocks p and q need no free of their own, as a realloc that moves a block takes
  // over the old one.
  unsigned char* r = static_cast<unsigned char*>(lmmrealloc(mem(), top(), q, 9000, 10, 0));
  EXPECT_EQ(std::count(r, r + 10, 'c'), 10);
  EXPECT_EQ(lmmfree(mem(), top(), r, 0), 0);
}

TEST_F(MemoryTest, ACallerSuppliedDescriptorIsLeftToTheCaller) {
  // A caller reserves lmmhpsz bytes for a descriptor of its own, so that value has to agree with
  // the structure used just below.
  ASSERT_EQ(lmmhpsz(mem()), sizeof(lmmheap));
  lmmheap own{};
  // A non-null pointer on entry means "use this storage". The call must leave it unchanged and set
  // provided to 1, which later tells lmmhpfree to leave the descriptor alone.
  lmmheap* desc = &own;
  ASSERT_EQ(lmmhpinit(mem(), &desc, top(), 0, 0, __FILE__, __LINE__, &lmmfsmfp), 0);
  EXPECT_EQ(desc, &own);
  EXPECT_EQ(own.provided, 1u);
  EXPECT_NE(lmmmalloc(mem(), &own, 100, 0, __FILE__, __LINE__), nullptr);
  EXPECT_EQ(lmmhpfree(mem(), &own, 0), 0);
  // Reading own after the heap has ended is valid because it is a local variable. The same read
  // through made, below, would touch released memory.
  EXPECT_EQ(own.kind, &lmmfsmfp) << "the descriptor itself is not released";

  // A null pointer on entry asks the service to allocate the descriptor, and the null kind passed
  // along with it selects the standard heap.
  lmmheap* made = nullptr;
  ASSERT_EQ(lmmhpinit(mem(), &made, top(), 0, 0, __FILE__, __LINE__, nullptr), 0);
  EXPECT_EQ(made->kind, &lmmstmfp) << "the default kind";
  EXPECT_EQ(made->provided, 0u);
  EXPECT_EQ(lmmhpfree(mem(), made, 0), 0);
}

}  // namespace

namespace {

TEST_F(MemoryTest, AProgramGetsAHeapOfItsOwnUnderTheTopHeap) {
  // Works on a copy, so that the new memory context is stored in program.mem while svc_->mem stays
  // as it was for the other tests and the teardown.
  lpmctx program = *svc_;
  lmmctx* own = nullptr;
  ASSERT_EQ(lmmnewinst(svc_, &own, &program), 0);
  EXPECT_NE(program.mem, svc_->mem);
  EXPECT_EQ(program.mem->owner, own);
  EXPECT_EQ(own->svc, &program);
  lmmheap* heap = lmmtopheap(own);
  EXPECT_NE(heap, top());
  EXPECT_EQ(heap->parent, top());
  EXPECT_EQ(heap->kind, &lmmstmfp);
  // Slot 2 of the method table holds malloc. The table stores untyped function pointers, so the
  // cast must name the exact signature.
  auto malloc_method = reinterpret_cast<lmmmallocfn>(program.mem->methods[2]);
  void* p = malloc_method(own, heap, 500, 0, __FILE__, __LINE__);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(malloc_method(own, heap, LMM_LIMIT + 1, 0, __FILE__, __LINE__), nullptr);
  EXPECT_EQ(lemerrno(msg(), 1), LMM_ERR_SIZE) << "reported on the program's error stack";
  // The release also clears program.mem, so the copy is not left pointing at an ended context.
  EXPECT_EQ(lmmfreeinst(svc_, nullptr, &program), 0);
  EXPECT_EQ(program.mem, nullptr);
}

}  // namespace
