// The engine finds its databases through the environment while other threads change it: every
// read goes through the process-wide lock, so a reader sees one whole value that some writer
// set, and the address sanitizer sees no read of an environment table a writer freed.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tvx_engine.h"
#include "winsys/env.h"

namespace tvx::engine::testing {
namespace {

TEST(EngineEnvironment, DatabasePathsReadWhileOtherThreadsWrite) {
  const std::set<std::string> locals = {"/srv/orchard/local-a", "/srv/orchard/local-b"};
  const std::set<std::string> aliases = {"/srv/orchard/aliases-a", "/srv/orchard/aliases-b"};
  ASSERT_TRUE(winsys::env_set("TVX_LOCAL", *locals.begin()));
  ASSERT_TRUE(winsys::env_set("TVX_ALIASES", *aliases.begin()));

  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 2; ++t) {
    writers.emplace_back([&, t] {
      // Each new name grows the C library's table, which may move it and free the old one.
      const std::string filler = "ORCHARD_T" + std::to_string(t);
      for (int i = 0; !stop; ++i) {
        winsys::env_set(filler, std::to_string(i));
        winsys::env_set("TVX_LOCAL", i % 2 ? "/srv/orchard/local-a" : "/srv/orchard/local-b");
        winsys::env_set("TVX_ALIASES",
                        i % 2 ? "/srv/orchard/aliases-b" : "/srv/orchard/aliases-a");
        winsys::env_unset(filler);
      }
    });
  }
  std::vector<std::thread> readers;
  for (int t = 0; t < 2; ++t) {
    readers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(locals.count(LocalDatabaseDirectory()), 1u);
        ASSERT_EQ(aliases.count(AliasFilePath()), 1u);
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  stop = true;
  for (std::thread& writer : writers) writer.join();

  winsys::env_unset("TVX_LOCAL");
  winsys::env_unset("TVX_ALIASES");
}

}  // namespace
}  // namespace tvx::engine::testing
