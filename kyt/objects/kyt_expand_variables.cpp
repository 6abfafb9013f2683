// Expansion of "%NAME%" references; see kyt_expand_variables.h.
#include "kyt_expand_variables.h"

#include <cstring>
#include <string>

#include "slctb.h"

namespace {

// The lookup's value buffer: one byte more than a text may hold, so that a value of 256
// characters is found and then refused as too long.
constexpr size_t kValueBufferSize = kKytExpandMaxText + 1;

// One pass over `text`; false when the expansion fails. `changed` tells whether a reference
// was replaced.
bool ExpandPass(const std::string& text, std::string& out, bool& changed) {
  out.clear();
  changed = false;
  for (size_t i = 0; i < text.size();) {
    size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
    if (close == std::string::npos) {
      if (out.size() == kKytExpandMaxText) return false;
      out += text[i++];
      continue;
    }
    const std::string name = text.substr(i + 1, close - i - 1);
    char value[kValueBufferSize];
    int32_t length =
        slctbev(nullptr, name.data(), static_cast<uint32_t>(name.size()), value, sizeof value, 0);
    if (length < 0) return false;  // not found, or the name refused
    if (out.size() + static_cast<size_t>(length) > kKytExpandMaxText) return false;
    out.append(value, static_cast<size_t>(length));
    changed = true;
    i = close + 1;
  }
  return true;
}

}  // namespace

int KytExpandVariables(const char* source, char* destination, size_t destinationSize) {
  if (source == nullptr || destination == nullptr) return 1;
  const size_t length = strnlen(source, kKytExpandMaxText + 1);
  if (length > kKytExpandMaxText) return 1;
  std::string work(source, length);
  std::string out;
  for (int pass = 0;; ++pass) {
    if (pass == kKytExpandMaxPasses) return 1;
    bool changed = false;
    if (!ExpandPass(work, out, changed)) return 1;
    work.swap(out);
    if (!changed) break;
  }
  if (work.size() + 1 > destinationSize) return 1;
  std::memcpy(destination, work.c_str(), work.size() + 1);
  return 0;
}
