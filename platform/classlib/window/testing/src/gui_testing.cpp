// The wx application of a gui test program, the screenshot helpers and real pointer drags.
#include "classlib/gui_testing.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/eventfilter.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "classlib/clipboard.h"
#include "winsys/env.h"

// Last: the X headers define macros that the others' names would run into.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace classlib_test {
namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Starts wx before the first test and cleans it up after the last.
class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // No accessibility bridge: tests need no screen reader, and its bus client leaks.
    if (!winsys::env_get("NO_AT_BRIDGE")) winsys::env_set("NO_AT_BRIDGE", "1");
    wxApp::SetInstance(new TestApp);
    static int argc = 1;
    static char name[] = "gui_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "wx cannot start (is there a display?)";
    ASSERT_TRUE(wxTheApp->CallOnInit());
    // Tests close main windows one after another; the toolkit must not start ending.
    wxTheApp->SetExitOnFrameDelete(false);
    wxInitAllImageHandlers();
  }
  void TearDown() override {
    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    PumpEvents();
    wxTheApp->OnExit();
    wxEntryCleanup();
  }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

void PumpEvents() {
  for (int round = 0; round < 20; ++round) {
    wxTheApp->ProcessIdle();
    wxTheApp->ProcessPendingEvents();
    bool more = false;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
      while (loop->Pending()) {
        loop->Dispatch();
        more = true;
      }
    } else {
      wxEventLoop temporary;
      wxEventLoopActivator active(&temporary);
      while (temporary.Pending()) {
        temporary.Dispatch();
        more = true;
      }
      wxTheApp->ProcessPendingEvents();
    }
    if (!more) break;
  }
}

wxImage CaptureWindow(wxWindow* window) {
  // The toolkit draws the window's widgets into an image of our own, so windows of other
  // tests on the same display cannot cover it.
  PumpEvents();
  auto* widget = static_cast<GtkWidget*>(window->GetHandle());
  // A layout still pending (a child added since the last frame of the toolkit's clock) makes
  // the drawing refuse; the top-level window lays itself out now instead.
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (GTK_IS_CONTAINER(toplevel)) gtk_container_check_resize(GTK_CONTAINER(toplevel));
  wxSize size = window->GetSize();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  wxImage image(size.x, size.y);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size.y; ++y) {
    // one 32-bit word per pixel: 0x00RRGGBB
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < size.x; ++x) {
      image.SetRGB(x, y, (row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF);
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

bool ShowsPicture(const wxImage& shot, const wxImage& picture, const wxRect& area) {
  constexpr int kTolerance = 24;
  const wxRect inside = area.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
  auto opaque = [&](int x, int y) {
    if (picture.HasMask() && picture.GetRed(x, y) == picture.GetMaskRed() &&
        picture.GetGreen(x, y) == picture.GetMaskGreen() &&
        picture.GetBlue(x, y) == picture.GetMaskBlue())
      return false;
    return !picture.HasAlpha() || picture.GetAlpha(x, y) == 255;
  };
  auto near = [](int a, int b) { return a - b <= kTolerance && b - a <= kTolerance; };
  for (int top = inside.y; top + picture.GetHeight() <= inside.GetBottom() + 1; ++top) {
    for (int left = inside.x; left + picture.GetWidth() <= inside.GetRight() + 1; ++left) {
      bool same = true;
      int compared = 0;
      for (int y = 0; same && y < picture.GetHeight(); ++y) {
        for (int x = 0; same && x < picture.GetWidth(); ++x) {
          if (!opaque(x, y)) continue;
          ++compared;
          same = near(shot.GetRed(left + x, top + y), picture.GetRed(x, y)) &&
                 near(shot.GetGreen(left + x, top + y), picture.GetGreen(x, y)) &&
                 near(shot.GetBlue(left + x, top + y), picture.GetBlue(x, y));
        }
      }
      if (same && compared > 0) return true;
    }
  }
  return false;
}

bool HasDarkPixels(const wxImage& shot, const wxRect& area) {
  const wxRect inside = area.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
  for (int y = inside.y; y <= inside.GetBottom(); ++y) {
    for (int x = inside.x; x <= inside.GetRight(); ++x) {
      if (shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 300) return true;
    }
  }
  return false;
}

std::string SavePng(const wxImage& image, const std::string& name) {
  const std::string dir = winsys::env_get("TEST_OUTPUT_DIR").value_or("");
  const std::filesystem::path folder =
      !dir.empty() ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::string path = (folder / name).string();
  return image.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

void RunSoon(std::function<void()> action) { wxTheApp->CallAfter(std::move(action)); }

namespace {

// Counts the pointer moves that reach one window.
class MotionCount : public wxEventFilter {
 public:
  explicit MotionCount(wxWindow* window) : m_pWindow(window) {}
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_MOTION && event.GetEventObject() == m_pWindow) ++m_nSeen;
    return Event_Skip;
  }
  wxWindow* m_pWindow;
  std::atomic<int> m_nSeen{0};
};

}  // namespace

bool DragPointer(wxPoint from, wxPoint to, const std::vector<wxPoint>& via, bool bControl) {
  // A connection of its own: the toolkit's is not to be used from another thread.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    XCloseDisplay(display);
    return false;
  }
  // The hand goes at the program's pace, however slow its handlers (a sanitizer build): the
  // toolkit reports one move until the program asks where the pointer is, so each move is
  // sent only once the window under the pointer has seen the one before, until a drag of
  // this process runs; then the toolkit has the pointer, and the hand waits for a timer to
  // beat a few times in whichever loop runs, the drag's own included.
  MotionCount source(wxFindWindowAtPoint(from));
  wxEvtHandler::AddFilter(&source);
  std::atomic<int> beats{0};
  std::atomic<bool> dragging{false};
  wxTimer heartbeat;
  heartbeat.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    dragging = COleDataSource::GetCurrentDrag() != nullptr;
    ++beats;
  });
  heartbeat.Start(5);
  std::atomic<bool> done{false};
  std::thread hand([&] {
    // A few beats (at most 5 s), then `ms` milliseconds more.
    auto handled = [&](int ms) {
      XSync(display, False);
      const int target = beats + 3;
      for (int i = 0; i < 1000 && beats < target; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    auto moveTo = [&](wxPoint at) { XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime); };
    auto button = [&](bool down) { XTestFakeButtonEvent(display, 1, down, CurrentTime); };
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    auto controlKey = [&](bool down) { XTestFakeKeyEvent(display, control, down, CurrentTime); };
    moveTo(from);
    handled(50);
    button(true);
    handled(50);
    // Small moves, each seen by the window, until the drag runs: a control starts its drag
    // after several moves beyond its threshold.
    wxPoint at = from;
    for (int i = 0; i < 10 && !dragging; ++i) {
      const int before = source.m_nSeen;
      at.x += 2;
      moveTo(at);
      XSync(display, False);
      // A move the toolkit dropped is not sent again by the server: the hand trembles, as
      // a hand does, until the window sees one.
      for (int wait = 1; wait <= 400 && source.m_nSeen == before && !dragging; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (wait % 10 == 0) {
          moveTo(at + wxPoint(0, (wait / 10) % 2));
          XSync(display, False);
        }
      }
      handled(20);
    }
    if (bControl) {
      controlKey(true);
      handled(20);
    }
    constexpr int kSteps = 20;
    for (const wxPoint& stop : via) {
      const wxPoint start = at;
      for (int i = 1; i <= kSteps; ++i) {
        moveTo(start + (stop - start) * i / kSteps);
        handled(20);
      }
      // A second there, trembling a little, so the target under it keeps seeing the pointer.
      for (int i = 0; i < 10; ++i) {
        moveTo(stop + wxPoint(i % 2, 0));
        handled(100);
      }
      at = stop;
    }
    const wxPoint start = at;
    for (int i = 1; i <= kSteps; ++i) {
      moveTo(start + (to - start) * i / kSteps);
      handled(20);
    }
    // Over the target until its answer has reached the source: a release before that is a
    // drop that nobody accepted.
    for (int i = 0; i < 5; ++i) {
      moveTo(to + wxPoint(i % 2, 0));
      handled(60);
    }
    moveTo(to);
    handled(150);
    button(false);
    handled(100);
    if (bControl) {
      controlKey(false);
      handled(20);
    }
    done = true;
  });
  // The toolkit takes pointer moves as hints: after one, it drops every move until the program
  // asks where the pointer is. In the main window no move after the press reached any window
  // for seconds, so nothing had asked; the loop asks, as a pointer-driven widget does.
  GtkWidget* widget = source.m_pWindow ? static_cast<GtkWidget*>(source.m_pWindow->GetHandle()) : nullptr;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  while (!done) {
    PumpEvents();
    if (GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr) {
      int x = 0, y = 0;
      gdk_window_get_device_position(window, pointer, &x, &y, nullptr);
    }
    wxMilliSleep(5);
  }
  hand.join();
  heartbeat.Stop();
  wxEvtHandler::RemoveFilter(&source);
  XCloseDisplay(display);
  PumpEvents();
  return true;
}

wxRect TabScreenRect(wxWindow* child) {
  auto* page = child ? static_cast<GtkWidget*>(child->GetHandle()) : nullptr;
  GtkWidget* parent = page ? gtk_widget_get_parent(page) : nullptr;
  if (!parent || !GTK_IS_NOTEBOOK(parent)) return wxRect();
  GtkWidget* label = gtk_notebook_get_tab_label(GTK_NOTEBOOK(parent), page);
  GtkWidget* toplevel = gtk_widget_get_toplevel(page);
  GdkWindow* window = toplevel ? gtk_widget_get_window(toplevel) : nullptr;
  int x = 0, y = 0, originX = 0, originY = 0;
  if (!label || !window || !gtk_widget_get_mapped(label) ||
      !gtk_widget_translate_coordinates(label, toplevel, 0, 0, &x, &y))
    return wxRect();
  gdk_window_get_origin(window, &originX, &originY);
  return wxRect(originX + x, originY + y, gtk_widget_get_allocated_width(label),
                gtk_widget_get_allocated_height(label));
}

ClipboardOwner::ClipboardOwner() {
  int toOwner[2], fromOwner[2];
  if (pipe(toOwner) != 0) return;
  if (pipe(fromOwner) != 0) {
    close(toOwner[0]);
    close(toOwner[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toOwner[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromOwner[1], STDOUT_FILENO);
  for (int fd : {toOwner[0], toOwner[1], fromOwner[0], fromOwner[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  static char program[] = CLASSLIB_CLIPBOARD_OWNER;
  char* argv[] = {program, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0) m_pid = pid;
  posix_spawn_file_actions_destroy(&actions);
  close(toOwner[0]);
  close(fromOwner[1]);
  m_toOwner = toOwner[1];
  m_fromOwner = fromOwner[0];
}

ClipboardOwner::~ClipboardOwner() {
  close(m_toOwner);  // the end of its input ends it
  close(m_fromOwner);
  if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

std::string ClipboardOwner::Ask(const std::string& command) {
  if (m_pid <= 0) return "";
  const std::string line = command + "\n";
  if (write(m_toOwner, line.data(), line.size()) != ssize_t(line.size())) return "";
  std::string answer;
  for (char c; read(m_fromOwner, &c, 1) == 1 && c != '\n';) answer += c;
  return answer;
}

bool ClipboardOwner::Offer(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats) {
  std::string command = "offer";
  for (const auto& [name, bytes] : formats) {
    command += " " + name + " ";
    for (uint8_t b : bytes) {
      static const char kDigits[] = "0123456789abcdef";
      command += kDigits[b >> 4];
      command += kDigits[b & 15];
    }
  }
  return Ask(command) == "ok";
}

ClipboardOwner::Requests ClipboardOwner::Answered() {
  // What this process asked of the display has reached the owner before it counts.
  gdk_display_sync(gdk_display_get_default());
  std::istringstream answer(Ask("counts"));
  Requests requests;
  if (!(answer >> requests.targets >> requests.data)) requests = Requests{};
  return requests;
}

}  // namespace classlib_test
