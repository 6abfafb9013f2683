// The reference: a minimal wxWidgets program that shows a frame and ends as soon as the frame
// is on the screen and the first idle time comes.
#include <wx/app.h>
#include <wx/frame.h>

namespace {

class ProbeApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "probe", wxDefaultPosition, wxSize(800, 600));
    frame->Show();
    Bind(wxEVT_IDLE, [frame](wxIdleEvent&) {
      if (frame->IsShownOnScreen()) frame->Close(true);
    });
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(ProbeApp);
