// Writes 100 MB of lines and reads them back, once through a text stream of the file service
// (lfiwrite per line, lfiread in 4096-byte pieces) and once through stdio (fwrite per line,
// fgets per line), and prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "lfi.h"
#include "lpm.h"
#include "ratio_reporter.h"

namespace {

// 100 * 2^20 is 104,857,600 bytes. The writing loops stop at the first whole line that reaches it:
// with 52-byte lines that is 2,016,493 lines, 36 bytes over.
constexpr size_t kTotal = 100u << 20;

// The process id keeps two runs at the same time apart, and the suffix keeps the two benchmarks of
// one run apart.
std::string file_name(const char* what) {
  return (std::filesystem::temp_directory_path() /
          ("vennik_bench_" + std::to_string(::getpid()) + "_" + what))
      .string();
}

// Both benchmarks write this same text, so they move the same number of bytes. The newline is part
// of its 52 bytes.
const std::string& line() {
  static const std::string text = "HARVEST 0001234 PICKER GLEANER TREES ORCHARD ROW 17\n";
  return text;
}

void BM_text_stream(benchmark::State& state) {
  lpmctx* svc = lpminit();
  lfictx* ctx = lfictxof(svc);
  std::string name = file_name("lfi");
  char buf[4096];
  for (auto _ : state) {
    lfifile* out = lfiplini(ctx, LFI_WRITE | LFI_REPLACE, LFI_SEQ, LFI_TEXT | LFI_CSET2, 0, 0, nullptr);
    // One name object serves both opens of the iteration and is freed only after the second close.
    lfiname* n = lfipmkn(ctx, nullptr, name.c_str(), 0, 0);
    if (lfiopen(ctx, out, n) != 0) state.SkipWithError("open for writing");
    for (size_t done = 0; done < kTotal; done += line().size())
      lfiwrite(ctx, out, line().data(), line().size());
    lficlose(ctx, out);
    lfifile* in = lfiplini(ctx, LFI_READ, LFI_SEQ, LFI_TEXT | LFI_CSET, 0, 0, nullptr);
    if (lfiopen(ctx, in, n) != 0) state.SkipWithError("open for reading");
    size_t got = 0;
    // The count is signed: a result of 0 or less ends the loop, and only positive counts are added
    // to got.
    int32_t r;
    while ((r = lfiread(ctx, in, buf, sizeof buf)) > 0) got += static_cast<size_t>(r);
    lficlose(ctx, in);
    lfifreenm(ctx, n);
    benchmark::DoNotOptimize(got);
  }
  std::filesystem::remove(name);
  // Pairs with lpminit at the top. Both stand outside the timed loop, so starting and ending the
  // service is not measured.
  lpmterm();
}

// A line fits well within buf, so each fgets returns exactly one line. The strlen that counts it
// is part of the measured time.
void BM_stdio(benchmark::State& state) {
  std::string name = file_name("stdio");
  char buf[4096];
  for (auto _ : state) {
    FILE* out = std::fopen(name.c_str(), "w");
    for (size_t done = 0; done < kTotal; done += line().size())
      std::fwrite(line().data(), 1, line().size(), out);
    std::fclose(out);
    FILE* in = std::fopen(name.c_str(), "r");
    size_t got = 0;
    while (std::fgets(buf, sizeof buf, in) != nullptr) got += std::strlen(buf);
    std::fclose(in);
    benchmark::DoNotOptimize(got);
  }
  std::filesystem::remove(name);
}

// A fixed iteration count becomes part of the benchmark's name as "/iterations:3". The names main
// passes to PrintRatio carry that suffix, so a new count must be changed there too, or no ratio is
// printed.
BENCHMARK(BM_text_stream)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_stdio)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.PrintRatio("text stream time / stdio time writing and reading 100 MB of lines",
                      "BM_text_stream/iterations:3", "BM_stdio/iterations:3");
  benchmark::Shutdown();
}
