// The Windows platform identifier that the system's platform tests read.
#ifndef WINSYS_PLATFORM_H
#define WINSYS_PLATFORM_H

namespace winsys {

// Platform identifiers as the Windows version query reports them.
constexpr int kPlatformWin32s = 0;
constexpr int kPlatformWindows95 = 1;
constexpr int kPlatformWindowsNT = 2;

// The platform this process runs as: Windows NT, unless the setting KYT_PLATFORM_ID holds
// "0" (Win32s) or "1" (Windows 95), which tests use to run the other branches.
int platform_id();

}  // namespace winsys

#endif
