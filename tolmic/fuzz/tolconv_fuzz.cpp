// Fuzz target for btol, scnbuf and the speller: arbitrary bytes as texts, bases, search
// bytes and output sizes. Reads and writes outside the buffers are caught by the
// sanitizers; broken results abort.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tolconv.h"
#include "tolspell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t op = data[0];
  const uint8_t knob = data[1];
  const uint8_t flags = data[2];
  data += 3;
  size -= 3;
  // The text lives in a buffer of exactly its size, so any read past it is reported.
  std::vector<char> text(data, data + size);
  const uint32_t len = static_cast<uint32_t>(size);
  switch (op % 3) {
    case 0: {
      int32_t value = 0;
      const int base = static_cast<int8_t>(knob);
      const int used = btol(text.data(), len, &value, base);
      if (used < 0 || static_cast<uint32_t>(used) > len) std::abort();
      int as_int = 0;
      if (btoi(text.data(), len, &as_int, base) != used || as_int != value) std::abort();
      break;
    }
    case 1: {
      const uint32_t at = scnbuf(text.data(), len, knob);
      if (at > len) std::abort();
      if (at < len && static_cast<uint8_t>(text[at]) != knob) std::abort();
      if (at > 0 && std::memchr(text.data(), knob, at) != nullptr) std::abort();
      break;
    }
    default: {
      const size_t out_size = knob;
      std::vector<char> out(out_size);
      const char* zero = (flags & 2) != 0 ? "nought " : nullptr;
      const size_t n = tolspell(text.data(), len, out.data(), out_size, "minus ", "only ",
                                "point ", zero, flags & 1);
      if (out_size == 0) {
        if (n != 0) std::abort();
        break;
      }
      if (n >= out_size || std::strlen(out.data()) != n) std::abort();
      std::vector<char> digits(text.begin(), text.end());
      digits.resize(digits.size() + 3);
      char* suffix = tolordsuffix(digits.data(), size, digits.size() - (flags & 4 ? 1 : 0));
      if (suffix != nullptr && std::strlen(suffix) != 2) std::abort();
      break;
    }
  }
  return 0;
}
