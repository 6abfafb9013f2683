// Fuzz target: any bytes as a message file. Opening it and looking up messages (with and
// without a cache, with preload) must never read outside the file or a block.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lms.h"

namespace {

const std::string& file_path() {
  static const std::string path = [] {
    std::string p = "/tmp/tolmic_lms_fuzz_" + std::to_string(getpid()) + ".MSB";
    std::atexit([] { std::remove(file_path().c_str()); });
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(file_path().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  // The first byte picks the cache's shape; the lookups cover the file's range and beyond.
  const uint8_t shape = size > 0 ? data[0] : 0;
  lnlhdl lang;
  lnlparse(nullptr, &lang);
  lmshdl hdl;
  size_t cachesize = 0;
  lmsopnfile(&hdl, "ORCHARD", "FUZ", nullptr, &lang, &cachesize, file_path().c_str());
  std::vector<uint32_t> cache_words;
  if ((shape & 3) != 0) {
    const size_t bytes = (shape & 3) == 1 ? std::min<size_t>(cachesize, 1 << 20) : 700;
    cache_words.assign(bytes / 4 + 8, 0);
    auto* cache = reinterpret_cast<lmscache*>(cache_words.data());
    lmscin(cache, bytes, (shape & 4) != 0 ? 1 : 4);
    lmscbn(&hdl, cache, (shape & 8) != 0);
  }
  char buf[LMS_TEXTMAX];
  for (uint32_t n = 0; n < 40; ++n) lmsget(&hdl, n * 1637 % 70000, buf, sizeof buf);
  for (uint32_t n = 0; n < 8; ++n) lmsget(&hdl, n, buf, sizeof buf);
  lmstrm(&hdl);
  return 0;
}
