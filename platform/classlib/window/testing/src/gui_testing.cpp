// The wx application of a gui test program and the screenshot helpers.
#include "classlib/gui_testing.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/toplevel.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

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
    setenv("NO_AT_BRIDGE", "1", 0);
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

std::string SavePng(const wxImage& image, const std::string& name) {
  const char* dir = std::getenv("TEST_OUTPUT_DIR");
  std::filesystem::path folder = dir && *dir ? dir : std::filesystem::temp_directory_path();
  std::string path = (folder / name).string();
  return image.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

void RunSoon(std::function<void()> action) { wxTheApp->CallAfter(std::move(action)); }

}  // namespace classlib_test
