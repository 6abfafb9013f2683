// Random message lookups: TOLMIC's reader with a cache of the whole file against dgettext
// over a catalog of the same 2,000 messages compiled with msgfmt, in one run.
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "lms.h"
#include "lmsc.h"
#include "ratio_reporter.h"

namespace {

constexpr int kMessages = 2000;
constexpr int kLookups = 1000000;

// Both catalogs are built from these two functions, so number 7 and key "ORC-7" lead to the same
// text, "harvest row 7 of the orchard trees".
std::string text_of(int n) { return "harvest row " + std::to_string(n) + " of the orchard trees"; }
std::string key_of(int n) { return "ORC-" + std::to_string(n); }

// The number of the last message handed out, 0 before the first.
struct Lines {
  int next = 0;
};

// The first of three callbacks through which lmscompile gets its source from memory instead of a
// file. The one static Lines is reset on each open, so only one reader can be active at a time.
void* open_lines(const char*, const char*) {
  static Lines lines;
  lines.next = 0;
  return &lines;
}

// Returns 1 with a line in buf, or 0 after message 2,000. The first call writes 1, 0, "harvest row
// 1 of the orchard trees" with a newline, cut off if size is too small.
int read_line(void* handle, char* buf, int size) {
  auto* lines = static_cast<Lines*>(handle);
  if (lines->next >= kMessages) return 0;
  const int n = ++lines->next;
  std::snprintf(buf, static_cast<std::size_t>(size), "%d, 0, \"%s\"\n", n, text_of(n).c_str());
  return 1;
}

// There is nothing to release, as the handle points to a static.
int close_lines(void*) { return 0; }

// The two catalogs in a temporary directory, removed at exit.
struct Catalogs {
  std::string dir;
  Catalogs() {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char templ[] = "/tmp/tolmic_bench_XXXXXX";
    dir = mkdtemp(templ);
    if (lmscompile("messages", open_lines, read_line, close_lines, dir.c_str(), "ORCHARD", "ORC",
                   nullptr) != 1)
      std::abort();
    // gettext looks for <dir>/<locale>/LC_MESSAGES/<domain>.mo, so this folder has to match the
    // locale set below and the file name the domain "orchard".
    const std::string mo_dir = dir + "/C.UTF-8/LC_MESSAGES";
    std::filesystem::create_directories(mo_dir);
    {
      std::ofstream po(dir + "/orchard.po");
      // The entry with the empty msgid is the catalog's header, from which gettext learns the
      // character set of the texts.
      po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
      for (int n = 1; n <= kMessages; ++n)
        po << "msgid \"" << key_of(n) << "\"\nmsgstr \"" << text_of(n) << "\"\n\n";
    }
    const std::string command = "msgfmt -o '" + mo_dir + "/orchard.mo' '" + dir + "/orchard.po'";
    if (std::system(command.c_str()) != 0) std::abort();
    std::setlocale(LC_ALL, "C.UTF-8");
    bindtextdomain("orchard", dir.c_str());
    // dgettext returns the key itself when it finds no translation. Without this check a catalog
    // that was not found would go unnoticed, and the benchmark would time failed lookups.
    if (std::strcmp(dgettext("orchard", key_of(7).c_str()), text_of(7).c_str()) != 0) {
      std::fprintf(stderr, "the gettext catalog does not answer\n");
      std::abort();
    }
  }
  ~Catalogs() { std::filesystem::remove_all(dir); }
};

const Catalogs& catalogs() {
  static const Catalogs c;
  return c;
}

// The fixed seed gives both benchmarks the same million numbers, each from 1 to kMessages, so
// every lookup asks for a message that exists.
std::vector<int> random_numbers() {
  std::mt19937 gen(27);
  std::uniform_int_distribution<int> pick(1, kMessages);
  std::vector<int> numbers(kLookups);
  for (int& n : numbers) n = pick(gen);
  return numbers;
}

void BM_lmsget_cached(benchmark::State& state) {
  const auto numbers = random_numbers();
  lnlhdl lang;
  lnlparse(nullptr, &lang);
  lmshdl hdl;
  size_t cachesize = 0;
  lmsopndir(&hdl, catalogs().dir.c_str(), "ORCHARD", "ORC", nullptr, &lang, &cachesize);
  // lmsopndir has set cachesize, the bytes needed. Words of uint32_t give the buffer 4-byte
  // alignment, and the extra one covers the remainder: 10 bytes give 10 / 4 + 1 = 3 words, or 12
  // bytes.
  std::vector<uint32_t> cache(cachesize / 4 + 1);
  auto* c = reinterpret_cast<lmscache*>(cache.data());
  lmscin(c, cachesize, 4);
  lmscbn(&hdl, c, 1);
  // The comparison is meant for a fully cached file, so any other state is reported as an error.
  // The buffer is declared outside the loop and outlives the handle's use of it.
  if (hdl.state != LMS_V2CACHED) state.SkipWithError("the whole file is not cached");
  for (auto _ : state)
    for (int n : numbers) benchmark::DoNotOptimize(lmsget(&hdl, static_cast<uint32_t>(n), nullptr, 0));
  lmstrm(&hdl);
}

void BM_dgettext(benchmark::State& state) {
  const auto numbers = random_numbers();
  // Called for its effect: it builds the catalogs and binds the domain, which is needed when a
  // filter runs this benchmark alone.
  catalogs();
  std::vector<std::string> keys;
  // Keys are built ahead so that the loop times only the lookup. Key 0 is a filler that makes
  // keys[n] the key of message n.
  for (int n = 0; n <= kMessages; ++n) keys.push_back(key_of(n));
  for (auto _ : state)
    for (int n : numbers) benchmark::DoNotOptimize(dgettext("orchard", keys[n].c_str()));
}

// The fixed count of 3 puts "/iterations:3" into the name, which main repeats when it asks for the
// ratio.
BENCHMARK(BM_lmsget_cached)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dgettext)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.PrintRatio("cached lmsget time / dgettext time for 1,000,000 random lookups",
                      "BM_lmsget_cached/iterations:3", "BM_dgettext/iterations:3");
  benchmark::Shutdown();
}
