// Helpers for tests that need real windows (run under Xvfb, label "gui"): a wx application
// for the whole test program, event pumping, screenshots of windows, real pointer drags, and
// a second client of the display that owns the clipboard.
//
// Link `classlib_window_testing`; the wx application starts before the first test and ends
// after the last one, so tests create and destroy windows freely.
#ifndef CLASSLIB_GUI_TESTING_H
#define CLASSLIB_GUI_TESTING_H

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace classlib_test {

// Handles pending events and repaints until nothing is left to do.
void PumpEvents();

// The pixels of `window` as the toolkit draws it, whatever covers it on the screen.
wxImage CaptureWindow(wxWindow* window);

// Whether `shot` shows `picture` with its top-left corner somewhere inside `area`: every pixel
// the picture leaves opaque (by its mask or alpha) matches within a small tolerance.
bool ShowsPicture(const wxImage& shot, const wxImage& picture, const wxRect& area);

// Whether `area` of `shot` holds pixels as dark as text.
bool HasDarkPixels(const wxImage& shot, const wxRect& area);

// Saves `image` as a PNG named `name` in the test output folder ($TEST_OUTPUT_DIR, else the
// temporary folder) and returns its path; empty when it could not be written.
std::string SavePng(const wxImage& image, const std::string& name);

// Runs `action` from inside the next event loop (a modal dialog's, for instance).
void RunSoon(std::function<void()> action);

// A drag as a hand makes it, in screen coordinates: the left button pressed at `from`, the
// pointer moved to `to` in small steps, held there a moment and let go. The pointer events
// are real (XTest), sent from a thread of their own with pauses between them while this
// thread runs the event loop, so that the drag the press starts, with its own nested loop,
// sees every step and the target's answers. Returns when the button is up and the events
// are handled; false when the display takes no such events. On the way the pointer stops at
// each point of `via` for a second, as a hand waits over a tab until its page comes forward.
// With `bControl` the Ctrl key is held from the start of the drag until after the release.
bool DragPointer(wxPoint from, wxPoint to, const std::vector<wxPoint>& via = {},
                 bool bControl = false);

// Where the toolkit shows the tab of MDI child `child` (children are tabs here), in screen
// coordinates; empty when it shows none.
wxRect TabScreenRect(wxWindow* child);

// Another client of the display that takes the clipboard, as a second running program
// would, and counts the requests it answers there (a process of its own, ended with this).
class ClipboardOwner {
 public:
  ClipboardOwner();
  ~ClipboardOwner();
  ClipboardOwner(const ClipboardOwner&) = delete;
  ClipboardOwner& operator=(const ClipboardOwner&) = delete;

  // Takes the clipboard with these formats (by name) and bytes, in this order; false when it
  // could not (or the process did not start).
  bool Offer(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats);

  struct Requests {
    int targets = -1;  // questions for its list of formats
    int data = -1;     // requests for the bytes of a format
  };
  // The requests it answered since its last Offer, once the display has passed on all that
  // this process sent before the call; -1 each when it cannot tell.
  Requests Answered();

 private:
  std::string Ask(const std::string& command);

  int m_pid = -1;
  int m_toOwner = -1;
  int m_fromOwner = -1;
};

// The top-level window shown last that is of type T, or null.
template <class T>
T* LastTopLevel() {
  for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
    if (auto* w = dynamic_cast<T*>(*it); w && w->IsShown()) return w;
  }
  return nullptr;
}

}  // namespace classlib_test

#endif
