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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/gui_testing.h"

// Last: the X headers define macros that the others' names would run into.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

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

// Polls `condition` every 50 ms until it holds or a generous minute has passed; whether it
// held.
bool WaitFor(const std::function<bool()>& condition) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    wxMilliSleep(50);
  }
  return true;
}

// The screen as it shows now.
wxImage Screen(wxSize screen) {
  wxBitmap shot(screen.x, screen.y);
  {
    wxScreenDC screenDc;
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, screen.x, screen.y, &screenDc, 0, 0);
  }
  return shot.ConvertToImage();
}

// The first and last column of each run of dark text pixels across the menu bar's row of a
// frame whose client area starts at (left, top).
std::vector<std::pair<int, int>> MenuTitles(const wxImage& pixels, wxSize screen, int left,
                                            int top) {
  std::vector<std::pair<int, int>> titles;
  for (int x = left + 3; x < screen.x - left - 3; ++x) {  // inside the frame's edges
    bool dark = false;
    for (int y = top + 4; y < top + 22 && !dark; ++y)
      dark = pixels.GetRed(x, y) + pixels.GetGreen(x, y) + pixels.GetBlue(x, y) < 300;
    if (!dark) continue;
    if (titles.empty() || x - titles.back().second > 12) {
      titles.emplace_back(x, x);
    } else {
      titles.back().second = x;
    }
  }
  return titles;
}

// What the X server shows: its top-level windows (the root's children; there is no window
// manager to reparent them) and the pointer.
class X11Windows {
 public:
  X11Windows() : m_display(XOpenDisplay(nullptr)) {
    if (m_display) m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
  }
  ~X11Windows() {
    if (m_display) XCloseDisplay(m_display);
  }
  X11Windows(const X11Windows&) = delete;
  X11Windows& operator=(const X11Windows&) = delete;

  bool Ready() const { return m_display != nullptr; }

  // The top-level windows that are mapped and viewable.
  std::vector<unsigned long> ShownTopLevels() const {
    std::vector<unsigned long> shown;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
      return shown;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(m_display, children[i], &attributes) &&
          attributes.map_state == IsViewable)
        shown.push_back(children[i]);
    }
    if (children) XFree(children);
    return shown;
  }

  // Whether `pid` shows its main frame (a window that covers most of the screen) and nothing
  // else is shown but this program's own windows: the splash window has gone.
  bool ShowsOnlyTheMainWindowOf(pid_t pid, wxSize screen) const {
    bool main = false;
    for (unsigned long window : ShownTopLevels()) {
      const long owner = PidOf(window);
      XWindowAttributes attributes{};
      if (owner == pid && XGetWindowAttributes(m_display, window, &attributes) &&
          attributes.width >= screen.x * 8 / 10 && attributes.height >= screen.y * 8 / 10) {
        main = true;
      } else if (owner != getpid()) {
        return false;
      }
    }
    return main;
  }

  bool PointerIsAt(int x, int y) const {
    Window root = 0, child = 0;
    int rootX = -1, rootY = -1, winX = 0, winY = 0;
    unsigned mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &winX,
                  &winY, &mask);
    return rootX == x && rootY == y;
  }

 private:
  long PidOf(unsigned long window) const {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(m_display, window, m_pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr && items == 1 && format == 32)
      pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
  }

  Display* m_display;
  Atom m_pidAtom = 0;
};

// Ends the program started when the test ends, however it ends.
class StopAtEnd {
 public:
  explicit StopAtEnd(pid_t pid) : m_pid(pid) {}
  StopAtEnd(const StopAtEnd&) = delete;
  StopAtEnd& operator=(const StopAtEnd&) = delete;
  ~StopAtEnd() { Stop(); }
  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    if (!WaitFor([&] { return waitpid(m_pid, nullptr, WNOHANG) == m_pid; })) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    m_pid = 0;
  }

 private:
  pid_t m_pid;
};

// Moves the pointer to (x, y) and waits until the server has it there.
bool MovePointer(wxUIActionSimulator& mouse, const X11Windows& x11, int x, int y) {
  mouse.MouseMove(x, y);
  return WaitFor([&] { return x11.PointerIsAt(x, y); });
}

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
  StopAtEnd running{pid};

  // Help > Help Topics as a user picks it, with the pointer: the main window covers the middle
  // nine tenths of the screen, undecorated without a window manager, with its menu bar at the
  // top; Help is the last title on it, and Help Topics the first entry of its menu.
  wxSize screen = wxGetDisplaySize();
  auto* anchor = new wxFrame(nullptr, wxID_ANY, "anchor", wxPoint(0, 0), wxSize(8, 8));
  anchor->Show();  // the toolkit's pointer simulation starts from a window of this process
  classlib_test::PumpEvents();
  wxUIActionSimulator mouse;
  // Up and still running, with its main window on the screen and the splash window gone; the
  // screen is read only then (reading it while the program starts stalls the program).
  X11Windows x11;
  ASSERT_TRUE(x11.Ready()) << "no X display";
  const bool started = WaitFor([&] {
    return waitpid(pid, nullptr, WNOHANG) == 0 && x11.ShowsOnlyTheMainWindowOf(pid, screen);
  });
  ASSERT_TRUE(started) << "the installed program did not come up with its main window";
  const int frameLeft = (screen.x - screen.x * 9 / 10) / 2;
  const int frameTop = (screen.y - screen.y * 9 / 10) / 2;
  // The titles are runs of dark text pixels across the menu bar's row, once it is drawn.
  std::vector<std::pair<int, int>> titles;  // first and last column of each title
  wxImage shot;
  WaitFor([&] {
    shot = Screen(screen);
    titles = MenuTitles(shot, screen, frameLeft, frameTop);
    return titles.size() >= 3;
  });
  ASSERT_GE(titles.size(), 3u) << "no menu bar found on the screen: "
                               << classlib_test::SavePng(shot, "installed_tree_screen.png");
  const int helpX = (titles.back().first + titles.back().second) / 2;
  const std::vector<unsigned long> before = x11.ShownTopLevels();
  ASSERT_TRUE(MovePointer(mouse, x11, helpX, frameTop + 12));
  mouse.MouseClick();
  // The Help menu is open when a new top-level window (its popup) is shown.
  ASSERT_TRUE(WaitFor([&] { return x11.ShownTopLevels().size() > before.size(); }))
      << "the Help menu did not open";
  ASSERT_TRUE(MovePointer(mouse, x11, titles.back().first + 20, frameTop + 37));
  mouse.MouseClick();
  WaitFor([&] {
    const std::string page = ReadAll(opened);
    return !page.empty() && page.back() == '\n';
  });
  running.Stop();
  anchor->Destroy();
  classlib_test::PumpEvents();
  ASSERT_TRUE(fs::exists(opened)) << "Help Topics opened no help page";
  EXPECT_EQ(ReadAll(opened).rfind("file://" + (prefix / "share/kyt/help/kyt/").string(), 0), 0u)
      << ReadAll(opened);
  fs::remove_all(top);
}

}  // namespace
