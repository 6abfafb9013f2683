// A second client of the display for clipboard tests: it takes the clipboard with the formats
// and bytes it is told, as another running program would, and counts the requests it answers.
// Commands on standard input, one a line, each answered by one line on standard output:
//   offer NAME HEX [NAME HEX ...]   takes the clipboard with these formats: "ok" or "failed"
//   counts                          "<TARGETS requests> <data requests>" since the last offer
// It ends at the end of its input.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>

namespace {

struct Offer {
  std::string name;
  std::string bytes;
};

std::vector<Offer> g_offers;
int g_targetsRequests = 0;
int g_dataRequests = 0;
Atom g_targetsAtom = None;

// Questions for the list of formats are answered by GTK itself; they are counted as they come.
GdkFilterReturn CountTargetsRequests(GdkXEvent* xevent, GdkEvent*, gpointer) {
  const auto* event = static_cast<XEvent*>(xevent);
  if (event->type == SelectionRequest && event->xselectionrequest.target == g_targetsAtom)
    ++g_targetsRequests;
  return GDK_FILTER_CONTINUE;
}

void Render(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer) {
  ++g_dataRequests;
  const Offer& offer = g_offers[info];
  gtk_selection_data_set(selection, gdk_atom_intern_static_string("STRING"), 8,
                         reinterpret_cast<const guchar*>(offer.bytes.data()), int(offer.bytes.size()));
}

void Cleared(GtkClipboard*, gpointer) {}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

bool TakeClipboard(std::istringstream& words) {
  g_offers.clear();
  for (std::string name, hex; words >> name >> hex;) g_offers.push_back({name, FromHex(hex)});
  std::vector<GtkTargetEntry> targets;
  for (size_t i = 0; i < g_offers.size(); ++i)
    targets.push_back({g_offers[i].name.data(), 0, guint(i)});
  g_targetsRequests = 0;
  g_dataRequests = 0;
  return gtk_clipboard_set_with_data(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), targets.data(),
                                     guint(targets.size()), Render, Cleared, nullptr);
}

gboolean OnInput(GIOChannel* channel, GIOCondition, gpointer) {
  gchar* line = nullptr;
  if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    // The test is done with it; the toolkit's memory goes with the process.
    _exit(0);
  }
  std::istringstream words(line);
  g_free(line);
  std::string command;
  words >> command;
  if (command == "offer") {
    std::puts(TakeClipboard(words) ? "ok" : "failed");
  } else if (command == "counts") {
    // Whatever the display sent before this question is handled first.
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    std::printf("%d %d\n", g_targetsRequests, g_dataRequests);
  }
  std::fflush(stdout);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  g_targetsAtom = gdk_x11_get_xatom_by_name("TARGETS");
  gdk_window_add_filter(nullptr, CountTargetsRequests, nullptr);
  GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
  g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP), OnInput, nullptr);
  gtk_main();
  return 0;
}
