// The installed tree runs as it is: `cmake --install` into a temporary prefix, the installed
// tvxadm makes a database, the installed kyt starts against it (its libraries found beside
// it), and Help > Help Topics in its window opens a page of the installed help books.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/gui_testing.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(InstalledTreeGuiTest, TheInstalledProgramStartsAndOpensItsHelp) {
  fs::path top = fs::temp_directory_path() / ("kyt-install-" + std::to_string(getpid()));
  fs::remove_all(top);
  fs::create_directories(top);
  fs::path prefix = top / "prefix";
  ASSERT_EQ(Shell(std::string(KYT_CMAKE_COMMAND) + " --install " + KYT_BUILD_DIR + " --prefix " +
                prefix.string() + " > " + (top / "install.log").string() + " 2>&1"),
            0)
      << ReadAll(top / "install.log");
  for (const char* file : {"bin/kyt", "bin/tvxadm", "share/kyt/help/kyt/index.html",
                           "share/kyt/help/tvx/index.html", "share/applications/kyt.desktop",
                           "share/icons/hicolor/scalable/apps/kyt.svg"}) {
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  }
  EXPECT_NE(ReadAll(prefix / "share/applications/kyt.desktop").find("Icon=kyt"), std::string::npos);

  // The database, made by the installed admin command.
  fs::path db = top / "db";
  ASSERT_EQ(Shell("TVX_SYS_PASSWORD=orchard1 TVX_SYSTEM_PASSWORD=orchard2 TVX_SAMPLE_PASSWORD=orchard3 " +
                (prefix / "bin/tvxadm").string() + " create --sample " + db.string() + " > " +
                (top / "tvxadm.log").string() + " 2>&1"),
            0)
      << ReadAll(top / "tvxadm.log");

  // The desktop's opener is a script that notes the page it was given.
  fs::path tools = top / "tools";
  fs::create_directories(tools);
  fs::path opened = top / "opened.txt";
  {
    std::ofstream opener(tools / "xdg-open");
    opener << "#!/bin/sh\necho \"$1\" >> " << opened.string() << "\n";
  }
  fs::permissions(tools / "xdg-open", fs::perms::owner_all);
  fs::path windir = top / "windir";
  fs::create_directories(windir);
  {
    std::ofstream ini(windir / "kyt.ini");
    ini << "[Local]\nSess=SYSTEM/orchard2@\n";
  }

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("PATH=", 0) == 0 || entry.rfind("TVX_LOCAL=", 0) == 0 ||
        entry.rfind("KYT_WINDIR=", 0) == 0 || entry.rfind("KYT_HELPDIR=", 0) == 0 ||
        entry.rfind("LD_LIBRARY_PATH=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("PATH=" + tools.string() + ":/usr/bin:/bin");
  env.push_back("TVX_LOCAL=" + db.string());
  env.push_back("KYT_WINDIR=" + windir.string());
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = (prefix / "bin/kyt").string();
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

  // Help > Help Topics as a user picks it, with the pointer: the main window covers the middle
  // nine tenths of the screen, undecorated without a window manager, with its menu bar at the
  // top; Help is the last title on it, and Help Topics the first entry of its menu.
  wxSize screen = wxGetDisplaySize();
  auto* anchor = new wxFrame(nullptr, wxID_ANY, "anchor", wxPoint(0, 0), wxSize(8, 8));
  anchor->Show();  // the toolkit's pointer simulation starts from a window of this process
  classlib_test::PumpEvents();
  wxUIActionSimulator mouse;
  bool started = false;
  for (int i = 0; i < 100 && !started; ++i) {
    wxMilliSleep(100);
    started = waitpid(pid, nullptr, WNOHANG) == 0 && i >= 40;  // up and still running
  }
  ASSERT_TRUE(started) << "the installed program did not keep running";
  const int frameLeft = (screen.x - screen.x * 9 / 10) / 2;
  const int frameTop = (screen.y - screen.y * 9 / 10) / 2;
  // The titles are runs of dark text pixels across the menu bar's row.
  wxBitmap shot(screen.x, screen.y);
  {
    wxScreenDC screenDc;
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, screen.x, screen.y, &screenDc, 0, 0);
  }
  wxImage pixels = shot.ConvertToImage();
  std::vector<std::pair<int, int>> titles;  // first and last column of each title
  for (int x = frameLeft + 3; x < screen.x - frameLeft - 3; ++x) {  // inside the frame's edges
    bool dark = false;
    for (int y = frameTop + 4; y < frameTop + 22 && !dark; ++y)
      dark = pixels.GetRed(x, y) + pixels.GetGreen(x, y) + pixels.GetBlue(x, y) < 300;
    if (!dark) continue;
    if (titles.empty() || x - titles.back().second > 12) {
      titles.emplace_back(x, x);
    } else {
      titles.back().second = x;
    }
  }
  ASSERT_GE(titles.size(), 3u) << "no menu bar found";
  const int helpX = (titles.back().first + titles.back().second) / 2;
  mouse.MouseMove(helpX, frameTop + 12);
  wxMilliSleep(200);
  mouse.MouseClick();
  wxMilliSleep(500);
  mouse.MouseMove(titles.back().first + 20, frameTop + 37);
  wxMilliSleep(200);
  mouse.MouseClick();
  for (int i = 0; i < 30 && !fs::exists(opened); ++i) wxMilliSleep(100);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  anchor->Destroy();
  classlib_test::PumpEvents();
  ASSERT_TRUE(fs::exists(opened)) << "Help Topics opened no help page";
  EXPECT_EQ(ReadAll(opened).rfind("file://" + (prefix / "share/kyt/help/kyt/").string(), 0), 0u)
      << ReadAll(opened);
  fs::remove_all(top);
}

}  // namespace
