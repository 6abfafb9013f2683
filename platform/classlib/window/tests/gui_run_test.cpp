// The program's run: RunApplication starts the toolkit, runs InitInstance and the message
// loop until the main window goes, then ExitInstance, whose recent-file list reaches the
// profile file. A start-up that fails ends the run without ExitInstance.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "classlib/app.h"
#include "classlib/frame.h"
#include "winsys/env.h"
#include "winsys/env_testing.h"
#include "winsys/profile.h"

namespace {

// No accessibility bridge in tests: its bus client leaks (as gui_testing does).
const bool g_noBridge =
    winsys::env_get("NO_AT_BRIDGE") || winsys::env_set("NO_AT_BRIDGE", "1");

class RunApp : public CWinApp {
 public:
  explicit RunApp(bool bStart) : CWinApp("Run"), m_bStart(bStart) {}
  bool InitInstance() override {
    if (!m_bStart) return false;
    LoadStdProfileSettings(4);
    AddToRecentFileList("/work/a.zpj");
    auto* frame = new CFrameWnd;
    frame->m_bAutoDelete = true;
    if (!frame->LoadFrame(1)) {
      delete frame;
      return false;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(true);
    frame->PostCommand(ID_APP_EXIT);  // the user's File > Exit, once the loop runs
    return true;
  }
  int ExitInstance() override {
    ++m_nExits;
    return CWinApp::ExitInstance();
  }
  bool m_bStart;
  int m_nExits = 0;
};

TEST(GuiRun, TheLoopRunsUntilTheMainWindowGoesThenExitInstanceStoresTheRecentFiles) {
  std::filesystem::path ini = std::filesystem::temp_directory_path() /
                              ("classlib_run_" + std::to_string(getpid()) + ".ini");
  RunApp app(true);
  app.SetProfilePath(ini.string());
  char name[] = "kyt";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(classlib::RunApplication(app, 1, argv), 0);
  EXPECT_EQ(app.m_nExits, 1);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(winsys::profile_get(ini.string(), "Recent File List", "File1"), "/work/a.zpj");
  std::filesystem::remove(ini);
}

TEST(GuiRun, AFailedStartUpEndsWithoutExitInstance) {
  RunApp app(false);
  char name[] = "kyt";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(classlib::RunApplication(app, 1, argv), 1);
  EXPECT_EQ(app.m_nExits, 0);
}

// Runs a program that starts and ends at once; GDK_GL as it is afterwards ("(unset)": none).
std::string RunAndReadGlSetting() {
  RunApp app(true);
  std::filesystem::path ini = std::filesystem::temp_directory_path() /
                              ("classlib_gl_" + std::to_string(getpid()) + ".ini");
  app.SetProfilePath(ini.string());
  char name[] = "kyt";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(classlib::RunApplication(app, 1, argv), 0);
  std::filesystem::remove(ini);
  return winsys::env_get("GDK_GL").value_or("(unset)");
}

// The class library draws with no OpenGL: the toolkit starts without loading a GL driver, and
// the variable that tells it so is gone again for the programs started from here.
TEST(GuiRun, TheToolkitStartsWithoutLoadingAGlDriver) {
  winsys::testing::ScopedEnv unset("GDK_GL", std::nullopt);
  EXPECT_EQ(RunAndReadGlSetting(), "(unset)");
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) EXPECT_EQ(line.find("_dri.so"), std::string::npos) << line;
}

TEST(GuiRun, TheUsersOwnGlSettingStaysAsItWas) {
  winsys::testing::ScopedEnv users("GDK_GL", "gles");
  EXPECT_EQ(RunAndReadGlSetting(), "gles");
}

}  // namespace
