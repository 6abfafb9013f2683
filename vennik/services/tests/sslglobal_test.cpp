// Library attach, the per-thread block, host values, standard files and the slot record.
#include "sslglobal.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "env_fixture.h"

namespace {

// The total also takes in the "." and ".." entries and the descriptor that opendir itself holds,
// so it is higher than the true number. The surplus is the same on each call, which is why callers
// compare two results and never use one alone.
size_t open_descriptors() {
  size_t count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

class GlobalTest : public ServicesFixture {};

TEST_F(GlobalTest, AttachedAsWindowsNtWithABlockForTheFirstThread) {
  EXPECT_EQ(dwWin32OS, 2);
  sslthrblk* block = ssglobal();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(ssglobal(), block) << "one block per thread";
  EXPECT_EQ(block->in, stdin);
  EXPECT_EQ(block->out, stdout);
  EXPECT_EQ(block->err, stderr);
  EXPECT_EQ(sslstdfile(0), stdin);
  EXPECT_EQ(sslstdfile(2), stderr);
  EXPECT_EQ(sslstdfile(3), nullptr);
}

// Each thread has its own zero-filled block, freed (with the memory of word 6) when the
// thread ends; the leak checker would also report a block or word 6 left behind.
TEST_F(GlobalTest, BlocksDifferBetweenThreadsAndEndWithThem) {
  // Fetching this thread's block before reading the counter means it is already counted, so the
  // worker can raise the number by exactly one.
  sslthrblk* mine = ssglobal();
  long before = sslthrlive();
  sslthrblk* theirs = nullptr;
  long during = 0;
  std::thread worker([&] {
    theirs = ssglobal();
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->ctx, nullptr);
    EXPECT_EQ(theirs->hosta, nullptr);
    // Ownership passes to the block here: the test never frees this memory, and it must come from
    // malloc.
    theirs->extra = std::malloc(64);
    during = sslthrlive();
  });
  worker.join();
  // The worker's block is gone after the join, so its address may be compared but not
  // dereferenced.
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(during, before + 1);
  EXPECT_EQ(sslthrlive(), before);
}

TEST_F(GlobalTest, ThreadDetachReleasesAndTheNextCallAttachesAgain) {
  long before = sslthrlive();
  std::thread worker([&] {
    sslthrblk* first = ssglobal();
    // Any non-null value will do as a mark. It tells a new block from the old one even if the
    // allocator hands out the same address again.
    first->ctx = reinterpret_cast<lpmctx*>(first);
    EXPECT_EQ(ssldllmain(nullptr, SSL_THREAD_DETACH, nullptr), 1);
    EXPECT_EQ(sslthrlive(), before);
    sslthrblk* second = ssglobal();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ctx, nullptr) << "a fresh, zero-filled block";
    EXPECT_EQ(ssldllmain(nullptr, SSL_THREAD_ATTACH, nullptr), 1);
    EXPECT_EQ(ssglobal(), second) << "attach keeps the block it has";
    EXPECT_EQ(ssldllmain(nullptr, 9, nullptr), 1) << "other reasons are accepted";
  });
  worker.join();
  EXPECT_EQ(sslthrlive(), before);
}

TEST_F(GlobalTest, SlotRecordGivesHostValueBAndTheThreadsContextWord) {
  sslosrec rec;
  // The 0xAB fill makes sure that the null owner and the count of 4 were written by sslslini and
  // were not there by chance.
  std::memset(&rec, 0xAB, sizeof rec);
  sslosrec* slot = nullptr;
  sslslini(&slot, &rec);
  EXPECT_EQ(slot, &rec);
  EXPECT_EQ(rec.owner, nullptr);
  EXPECT_EQ(rec.count, 4u);

  int a = 0, b = 0;
  sslslairec host{&a, &b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  ASSERT_EQ(sslslai(&host), 1);
  // The slots hold untyped function pointers, so each must be cast back to its real signature
  // before the call.
  auto host_b = reinterpret_cast<sslhostbfn>(rec.methods[0]);
  auto context_word = reinterpret_cast<sslcurctxfn>(rec.methods[1]);
  EXPECT_EQ(host_b(rec.owner), &b);
  EXPECT_EQ(sslhosta(), &a);
  // The method returns the address of the ctx word, not its value, so the result depends on the
  // calling thread even while both words are null.
  EXPECT_EQ(context_word(rec.owner), &ssglobal()->ctx);
  lpmctx** other = nullptr;
  std::thread worker([&] { other = context_word(rec.owner); });
  worker.join();
  EXPECT_NE(other, &ssglobal()->ctx);
  reinterpret_cast<void (*)(void*)>(rec.methods[2])(rec.owner);  // empty methods
  reinterpret_cast<void (*)(void*)>(rec.methods[3])(rec.owner);
}

TEST_F(GlobalTest, Win32sReadsHostValuesAndFilesFromTheBlock) {
  int a = 0, b = 0;
  sslslairec host{&a, &b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  // Setting the host values first gives the null below its meaning: after the switch, sslhosta no
  // longer returns what sslslai stored.
  ASSERT_EQ(sslslai(&host), 1);
  use_win32s();
  sslthrblk* block = ssglobal();
  EXPECT_EQ(sslhosta(), nullptr);
  int c = 0;
  block->hosta = &c;
  block->hostb = &a;
  block->out = stderr;
  EXPECT_EQ(sslhosta(), &c);
  EXPECT_EQ(sslhostb(), &a);
  EXPECT_EQ(sslstdfile(1), stderr);
  // The block belongs to the thread and can outlive this test, while a and c are locals, so their
  // addresses must not stay in it.
  block->hosta = block->hostb = nullptr;
  block->out = stdout;
}

TEST_F(GlobalTest, HostRecordOpensTheNamedFilesOrNone) {
  write("in.txt", "input");
  write("out.txt", "old ");
  std::string in = file("in.txt"), out = file("out.txt"), err = file("err.txt");
  int a = 0, b = 0;

  sslslairec opened{&a, &b, in.c_str(), out.c_str(), err.c_str(), nullptr, nullptr, nullptr};
  ASSERT_EQ(sslslai(&opened), 1);
  ASSERT_NE(opened.in, nullptr);
  EXPECT_EQ(std::fgetc(opened.in), 'i');
  std::fputs("new", opened.out);
  EXPECT_NE(opened.err, nullptr);
  // The caller owns the opened files. Closing them also flushes "new" to disk, which the read
  // below depends on.
  for (FILE* f : {opened.in, opened.out, opened.err}) std::fclose(f);
  EXPECT_EQ(read("out.txt"), "old new") << "output files are appended to";

  size_t before = open_descriptors();
  // Opening for append creates a missing file but not missing directories, so this name fails
  // after the input has been opened.
  std::string bad = file("no/such/out.txt");
  sslslairec failing{&a, &b, in.c_str(), bad.c_str(), err.c_str(), nullptr, nullptr, nullptr};
  EXPECT_EQ(sslslai(&failing), 0);
  EXPECT_EQ(open_descriptors(), before) << "the input opened first is closed again";

  // The first call created this file; with it removed, its reappearance would show that a refused
  // call had opened something.
  std::filesystem::remove(err);
  const sslslairec without_a{nullptr, &b, in.c_str(), nullptr, err.c_str(), nullptr, nullptr, nullptr};
  const sslslairec without_b{&a, nullptr, in.c_str(), nullptr, err.c_str(), nullptr, nullptr, nullptr};
  for (sslslairec refused : {without_a, without_b}) {
    EXPECT_EQ(sslslai(&refused), 0);
    EXPECT_EQ(refused.in, nullptr);
    EXPECT_FALSE(std::filesystem::exists(err)) << "nothing opened without both host values";
  }
  EXPECT_EQ(open_descriptors(), before);

  // The stdin values are non-null filler: the call has to overwrite them with null, and absent
  // names still count as success.
  sslslairec none{&a, &b, nullptr, nullptr, nullptr, stdin, stdin, stdin};
  ASSERT_EQ(sslslai(&none), 1);
  EXPECT_EQ(none.in, nullptr);
  EXPECT_EQ(none.out, nullptr);
  EXPECT_EQ(none.err, nullptr);
}

}  // namespace
