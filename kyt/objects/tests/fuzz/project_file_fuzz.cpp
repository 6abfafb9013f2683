// Fuzz target over reading project files: the version string and the member list, as the
// project record and a project window read them. Every read ends in success, with members of
// the eight member classes only, or in a class-library exception, and frees what it made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "classlib/core.h"
#include "kyt_oproj.h"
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
  CObList members;
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    KytReadProject(ar, members);
  } catch (const CException&) {
    if (!members.IsEmpty()) std::abort();  // a failed read appends nothing
    return 0;
  }
  for (POSITION pos = members.GetHeadPosition(); pos != nullptr;) {
    CObject* member = members.GetNext(pos);
    if (!KytIsProjectMember(member)) std::abort();
    delete member;
  }
  return 0;
}
