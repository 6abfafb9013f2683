// The program's whole run through the toolkit's loop (under Xvfb): start-up, the main window,
// Exit from the File menu's command, and shut-down writing kyt.ini back, renumbered and with
// the passwords protected.
#include <gtest/gtest.h>

#include "classlib/frame.h"
#include "kyt_app.h"
#include "test_windir.h"
#include "winsys/env.h"
#include "winsys/profile.h"

namespace {

// The program, with the user choosing File > Exit as soon as the window is up.
class ExitingApp : public CKytApp {
 public:
  bool InitInstance() override {
    if (!CKytApp::InitInstance()) return false;
    m_bShown = m_pMainWnd && m_pMainWnd->GetWindow();
    m_pMainWnd->PostCommand(ID_APP_EXIT);
    return true;
  }
  bool m_bShown = false;
};

TEST(AppRun, StartsShowsTheFrameAndWritesKytIniWhenTheUserExits) {
  kyt_ui_test::ScopedWindowsDirectory windir;
  kyt_ui_test::WriteFile(windir.IniPath(),
                         "[Main]\nSessCnt=2\nSess1=Prod\nSess2=Test\nProjCnt=1\nProj1=/p/a.zpj\n"
                         "[Session]\nSess1=grafter/blossom@prod\nSess2=bob/b@test\n");
  // The toolkit's accessibility bridge keeps a bus connection past the program's end, which
  // the leak check would count against the run.
  winsys::env_set("NO_AT_BRIDGE", "1");
  ExitingApp app;
  char name[] = "kyt";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(classlib::RunApplication(app, 1, argv), 0);
  EXPECT_TRUE(app.m_bShown);
  EXPECT_EQ(app.m_pMainWnd, nullptr);

  auto ini = [&](const char* section, const char* key) {
    return winsys::profile_get(windir.IniPath(), section, key);
  };
  EXPECT_EQ(ini("Main", "SessCnt"), "2");
  EXPECT_EQ(ini("Main", "Sess2"), "Test");
  EXPECT_EQ(ini("Main", "ProjCnt"), "1");
  EXPECT_EQ(ini("Main", "Proj1"), "/p/a.zpj");
  std::optional<std::string> text = kyt_ui_test::ReadFile(windir.IniPath());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("blossom"), std::string::npos);
  EXPECT_EQ(ini("Session", "Sess1")->rfind("grafter/$kyt1$", 0), 0u);
}

}  // namespace
