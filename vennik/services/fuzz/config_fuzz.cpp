// Fuzzes the configuration-file scan of the Win32s lookup: the input is the file that
// TVX_CONFIG names, read line piece by line piece, with chains of indirection through it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "slctb.h"
#include "sslglobal.h"
#include "winsys/env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::string pattern = "/tmp/vennik-config-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    winsys::env_set("KYT_WINDIR", pattern);
    winsys::env_set("TVX_CONFIG", pattern + "/given.ini");
    winsys::env_unset("MSHELP");
    winsys::env_unset("A");
    return pattern;
  }();
  dwWin32OS = SSL_WIN32S;
  std::string path = dir + "/given.ini";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  char buf[SLCTB_MAXVALUE];
  sloserr err{};
  for (uint32_t flags : {0u, static_cast<uint32_t>(SLCTB_INDIRECT)}) {
    for (const char* name : {"MSHELP", "A"}) {
      int32_t result =
          slctbev(&err, name, static_cast<uint32_t>(std::strlen(name)), buf, sizeof buf, flags);
      if (result > static_cast<int32_t>(sizeof buf) || result < -2) std::abort();
      if (result == -2 && err.code != SLCTB_BADARG && err.code != SLCTB_OVERSIZE) std::abort();
    }
  }
  std::remove(path.c_str());
  return 0;
}
