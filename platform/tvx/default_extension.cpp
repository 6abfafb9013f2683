// sldext: the default extension of a file name (tvx72_upi.h).
#include <cstring>
#include <string_view>

#include "tvx72_upi.h"

// Appends a dot and the extension in place when the last path component has no dot, and otherwise
// leaves the name as it is.
extern "C" int sldext(char* name, int name_size, const char* extension) {
  if (name == nullptr || extension == nullptr || name_size < 1) return TVX72_BAD_ARGUMENT;
  size_t length = strnlen(name, static_cast<size_t>(name_size));
  if (length == static_cast<size_t>(name_size)) return TVX72_BAD_ARGUMENT;  // no NUL
  std::string_view path(name, length);
  size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last.find('.') != std::string_view::npos) return 0;
  size_t added = 1 + std::strlen(extension);
  // Counts dot, extension and NUL: "a/b" with "sql" needs 3 + 4 + 1 = 8 bytes, and a smaller
  // buffer is left unchanged.
  if (length + added + 1 > static_cast<size_t>(name_size)) return TVX72_BAD_ARGUMENT;
  name[length] = '.';
  std::memcpy(name + length + 1, extension, added);  // with its NUL
  return 0;
}
