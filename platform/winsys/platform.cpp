// The platform identifier: Linux stands in for Windows NT; a setting selects another branch.
#include "winsys/platform.h"

#include "winsys/env.h"

namespace winsys {

int platform_id() {
  std::optional<std::string> setting = env_get("KYT_PLATFORM_ID");
  if (setting == "0") return kPlatformWin32s;
  if (setting == "1") return kPlatformWindows95;
  return kPlatformWindowsNT;
}

}  // namespace winsys
