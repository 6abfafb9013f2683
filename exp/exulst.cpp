// Name lists of the export.
#include "exulst.h"

#include "exuenv.h"

#include <cstring>
#include <string_view>

namespace {

// A part is a view into a longer text and need not end in a NUL, so it is copied by length and
// terminated here. A part of 35 characters keeps its first 30, with the NUL at index 30.
void copy_part(char* out, std::string_view part) {
  const std::size_t n = part.size() < EXU_NAMESZ - 1 ? part.size() : EXU_NAMESZ - 1;
  std::memcpy(out, part.data(), n);
  out[n] = '\0';
}

}  // namespace

// Only the first point splits: "A.B.C" gives owner A and name B.C.
void ParseObject(const char* object, char* owner, char* name) {
  const std::string_view entry(object);
  const std::size_t point = entry.find('.');
  if (point == std::string_view::npos) {
    copy_part(owner, exuenv.ename);
    copy_part(name, entry);
    return;
  }
  copy_part(owner, entry.substr(0, point));
  copy_part(name, entry.substr(point + 1));
}

// An empty list matches nothing. The length test keeps a longer `txt` from matching on its first
// bytes alone.
bool InObjectList(const object_list* lst, const char* txt) {
  for (const object_list* node = lst; node != nullptr; node = node->next) {
    // A node's name is at most 61 characters and its terminator; never read past it.
    if (strncmp(node->name, txt, sizeof node->name) == 0 && std::strlen(txt) < sizeof node->name)
      return true;
  }
  return false;
}

// A `count` that takes in the terminator would turn that into a blank too.
void TranslateNulls(char* cptr, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (cptr[i] == '\0') cptr[i] = ' ';
  }
}
