// Texts as the C entry points take and give them: a pointer with a length (-1: NUL-ended)
// in, a NUL-ended copy cut to the caller's buffer out.
#ifndef TVX_C_TEXT_H
#define TVX_C_TEXT_H

#include <cstring>
#include <string_view>

namespace tvx::client {

// The text at `text`: `length` bytes, or up to its NUL when `length` is -1; empty for a null
// pointer or another negative length.
inline std::string_view CText(const char* text, int length) {
  if (text == nullptr) return std::string_view();
  if (length == -1) return std::string_view(text);
  return std::string_view(text, length < 0 ? 0 : static_cast<size_t>(length));
}

// Copies `text` into `buffer`, cut to `buffer_size` - 1 bytes and NUL-ended.
// REQUIRES: buffer_size >= 1.
inline void CopyCText(std::string_view text, char* buffer, int buffer_size) {
  size_t room = static_cast<size_t>(buffer_size - 1);
  size_t copied = text.size() < room ? text.size() : room;
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
}

}  // namespace tvx::client

#endif
