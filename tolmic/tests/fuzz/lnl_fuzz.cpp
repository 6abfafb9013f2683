// Fuzz target for the language handle's text operations: arbitrary handle texts, formats,
// dates, sizes and strings through lnlftime, sort keys, comparison and matching. Reads and
// writes outside the buffers are caught by the sanitizers; broken results abort.
//
// Input: an operation byte, a size byte, the eight words of a date, then the handle's text
// up to the first line feed and the operation's text after it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lnl.h"

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kFixed = 2 + sizeof(lnltime);
  if (size < kFixed) return 0;
  const uint8_t op = data[0];
  const size_t out_size = data[1];
  lnltime tm;
  std::memcpy(&tm, data + 2, sizeof tm);
  const std::string rest(reinterpret_cast<const char*>(data + kFixed), size - kFixed);
  const size_t newline = rest.find('\n');
  const std::string handle_text = rest.substr(0, newline);
  const std::string text = newline == std::string::npos ? "" : rest.substr(newline + 1);
  lnlhdl hdl;
  lnlparse(handle_text.c_str(), &hdl);
  // The operation's bytes live in a buffer of exactly their size.
  std::vector<char> bytes(text.begin(), text.end());
  std::vector<char> out(out_size);

  switch (op % 4) {
    case 0: {
      const size_t n = lnlftime(out.data(), out.size(), text.c_str(), &tm, &hdl);
      if (n != 0 && (n >= out.size() || out[n] != '\0')) std::abort();
      break;
    }
    case 1: {
      size_t unused = 0;
      const size_t n = lnlsortkey(out.data(), out.size(), bytes.data(), bytes.size(), &unused, &hdl);
      if (n > out.size() || unused > bytes.size()) std::abort();
      if (n > 0 && out[n - 1] != '\0') std::abort();
      break;
    }
    case 2: {
      const size_t half = text.size() / 2;
      const std::string a = text.substr(0, half), b = text.substr(half);
      if (sign(lnlcomp(a.c_str(), b.c_str(), &hdl)) != -sign(lnlcomp(b.c_str(), a.c_str(), &hdl)))
        std::abort();
      if (lnlncomp(a.c_str(), a.c_str(), out_size, &hdl) != 0) std::abort();
      if (sign(lnlhcompci(a.c_str(), b.c_str(), &hdl)) !=
          -sign(lnlhcompci(b.c_str(), a.c_str(), &hdl)))
        std::abort();
      break;
    }
    default: {
      const int first = static_cast<int8_t>(out_size & 0xF0) / 4;
      const int last = first + (out_size & 0x0F) * 4;
      const int found = lnlmatch(&hdl, bytes.data(), bytes.size(), first, last);
      if (found != 59 && (found < first || found > last || found > 48)) std::abort();
      break;
    }
  }
  return 0;
}
