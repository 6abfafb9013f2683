// Fuzz target: any bytes as a message file. The reader must refuse or answer every lookup
// without reading outside its blocks or the file.
#include "pelin.h"
#include "pelin_lms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "winsys/env.h"

namespace {

std::string g_dir;  // one directory per process, holding KESTO72/FUZUS.MSB

void remove_directory() {
  std::remove((g_dir + "/KESTO72/FUZUS.MSB").c_str());
  rmdir((g_dir + "/KESTO72").c_str());
  rmdir(g_dir.c_str());
}

const std::string& message_file() {
  static const std::string path = [] {
    char templ[] = "/tmp/pelin_fuzz_XXXXXX";
    const char* dir = mkdtemp(templ);
    if (dir == nullptr) std::abort();
    g_dir = dir;
    std::atexit(remove_directory);
    winsys::env_set("KYT_MSGDIR", dir);
    mkdir((g_dir + "/KESTO72").c_str(), 0700);
    return g_dir + "/KESTO72/FUZUS.MSB";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = message_file();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  lxldcbk cbk;
  lxldini(&cbk);
  lxglo glo{};
  lxhnd hnd{};
  if (lxinitc(&glo, lxlinit(&cbk, LXLINIT_BUILTIN)) == nullptr) return 0;
  lxhcurrlangid(&hnd, &glo);
  lmshdl hdl{};
  if (lmsaip(&hdl, "KESTO72", "FUZ", 0, &hnd, &glo, nullptr) != nullptr) {
    alignas(16) unsigned char cache[1200];  // two blocks: lookups evict each other
    lmsacin(cache, sizeof cache, 1);
    lmsacbn(&hdl, cache, 0);
    char text[160];
    // Numbers taken from the input itself, and a fixed spread.
    for (size_t i = 0; i + 1 < size && i < 64; i += 2) {
      lmsagbf(&hdl, static_cast<uint32_t>(data[i] | (data[i + 1] << 8)), text, sizeof text, &glo);
    }
    for (uint32_t n : {0u, 1u, 2u, 100u, 255u, 256u, 4096u, 65535u}) {
      lmsagbf(&hdl, n, text, sizeof text, &glo);
    }
    lmsacls(&hdl, &glo);
  }
  lxlterm(&glo);
  lxldfcb(&cbk);
  return 0;
}
