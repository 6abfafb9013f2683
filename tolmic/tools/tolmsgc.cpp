// tolmsgc: compiles a message text file into a .MSB file in a directory.
//   tolmsgc INPUT DIRECTORY PRODUCT FACILITY [LANGUAGE]
// LANGUAGE is LANGUAGE_TERRITORY.CHARSET (default: the "US" file in US7ASCII).
#include <cstdio>
#include <cstring>

#include "lmsc.h"
#include "lnl.h"

namespace {

void* open_text(const char* name, const char* mode) { return std::fopen(name, mode); }

int read_line(void* handle, char* buf, int size) {
  return std::fgets(buf, size, static_cast<std::FILE*>(handle)) != nullptr;
}

int close_text(void* handle) { return std::fclose(static_cast<std::FILE*>(handle)) != 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: tolmsgc INPUT DIRECTORY PRODUCT FACILITY [LANGUAGE]\n");
    return 2;
  }
  lnlhdl lang;
  const lnlhdl* handle = argc == 6 ? lnlparse(argv[5], &lang) : nullptr;
  return lmscompile(argv[1], open_text, read_line, close_text, argv[2], argv[3], argv[4],
                    handle) == 1
             ? 0
             : 1;
}
