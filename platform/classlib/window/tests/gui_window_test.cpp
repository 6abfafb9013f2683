// Plain windows: a popup window that paints itself and goes when its timer is fired, and
// commands posted to a window run after the current event, or not at all once it is gone.
#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/frame.h>

#include "classlib/geometry.h"
#include "classlib/gui_testing.h"
#include "classlib/window.h"

namespace {

// A splash-like window: a solid picture, closed by its first timer message.
class Splash : public CWnd {
 public:
  void OnPaint(wxDC& dc) override {
    dc.SetBackground(wxBrush(wxColour(0, 0, 200)));
    dc.Clear();
  }
  void OnTimer(unsigned nID) override {
    KillTimer(nID);
    DestroyWindow();
  }
};

TEST(GuiWindow, PopupPaintsItselfAndGoesWhenItsTimerFires) {
  Splash splash;
  CRect at{(1024 - 445) / 2, (768 - 300) / 2, (1024 - 445) / 2 + 445, (768 - 300) / 2 + 300};
  ASSERT_TRUE(splash.CreatePopupWindow(at, nullptr));
  EXPECT_FALSE(splash.CreatePopupWindow(at, nullptr));  // one window per object
  splash.ShowWindow(true);
  splash.SetTimer(1, 3000);
  classlib_test::PumpEvents();
  EXPECT_EQ(splash.GetWindowRect(), at);

  wxImage shot = classlib_test::CaptureWindow(splash.GetWindow());
  ASSERT_TRUE(shot.IsOk());
  EXPECT_FALSE(classlib_test::SavePng(shot, "classlib_popup.png").empty());
  EXPECT_EQ(shot.GetBlue(222, 150), 200);
  EXPECT_EQ(shot.GetRed(222, 150), 0);

  EXPECT_EQ(splash.GetTimerInterval(1), 3000u);
  splash.FireTimer(1);
  EXPECT_EQ(splash.GetWindow(), nullptr);
  EXPECT_FALSE(splash.GetTimerInterval(1));
  EXPECT_THROW(splash.FireTimer(1), std::logic_error);
  classlib_test::PumpEvents();
}

class Counter : public CWnd {
 public:
  Counter() {
    MapCommand(57635, [this] { ++m_nRuns; });
  }
  int m_nRuns = 0;
};

TEST(GuiWindow, PostedCommandsRunAfterTheEventAndNotForAGoneWindow) {
  Counter counter;
  counter.Attach(new wxFrame(nullptr, wxID_ANY, "posted"));
  counter.PostCommand(57635);
  EXPECT_EQ(counter.m_nRuns, 0);
  classlib_test::PumpEvents();
  EXPECT_EQ(counter.m_nRuns, 1);

  counter.PostCommand(57635);
  counter.DestroyWindow();
  classlib_test::PumpEvents();
  EXPECT_EQ(counter.m_nRuns, 1);

  counter.PostCommand(57635);  // no window: at once
  EXPECT_EQ(counter.m_nRuns, 2);
}

}  // namespace
