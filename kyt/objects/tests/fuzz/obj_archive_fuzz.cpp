// Fuzz target over reading object lists, as project files and clipboard payloads are read:
// every read ends in success or a class-library exception, and frees what it made.
#include <cstddef>
#include <cstdint>

#include "classlib/core.h"
#include "kyt_obj.h"
#include "winsys/env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialized = [] {
    // Protected passwords are opened with a key that is not there (reading never makes one),
    // so the user's own key stays untouched.
    winsys::env_set("KYT_WINDIR", "/nonexistent/kyt-fuzz");
    KytRegisterObjects();
    return true;
  }();
  (void)initialized;
  CObList list;
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    list.Serialize(ar);
  } catch (const CException&) {
    return 0;  // the list has freed what it read
  }
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete list.GetNext(pos);
  return 0;
}
