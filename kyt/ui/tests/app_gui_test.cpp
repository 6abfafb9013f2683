// The program's start-up and shut-down on real windows (Xvfb, 1024 x 768): the frame at nine
// tenths of the screen, the splash window and its timer, the toolbar and its drop-downs that
// remember the command picked, the status pane, the help commands, the image lists, and
// kyt.ini written at the end. Screenshots of the splash window and the main frame are kept.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "classlib/gui_testing.h"
#include "classlib/scripted_ui.h"
#include "kyt_app.h"
#include "kyt_images.h"
#include "kyt_main_frame.h"
#include "kyt_resources.h"
#include "test_windir.h"
#include "winsys/profile.h"

namespace {

using classlib::UiCall;

// Picture `index` of the toolbar's strip, with the strip's transparent colour as its mask.
wxImage ToolbarPicture(int index) {
  wxImage picture = KytToolbarStrip().ConvertToImage().GetSubImage(wxRect(index * 16, 0, 16, 15));
  picture.SetMaskColour(kKytMaskColour >> 16, (kKytMaskColour >> 8) & 0xFF, kKytMaskColour & 0xFF);
  return picture;
}

class AppGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.InitInstance());
    frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    classlib_test::PumpEvents();
  }
  void TearDown() override {
    if (app_.m_pMainWnd) static_cast<CFrameWnd*>(app_.m_pMainWnd)->OnClose();
    classlib_test::PumpEvents();
    app_.ExitInstance();
  }

  // A slot's rectangle once the toolkit has laid the toolbar out (anew after a change).
  CRect LaidOutRect(int nSlot) {
    CRect r;
    for (int i = 0; i < 100; ++i) {
      frame_->m_wndToolBar.GetItemRect(nSlot, &r);
      if (r.Width() > 0) break;
      wxMilliSleep(10);
      classlib_test::PumpEvents();
    }
    return r;
  }
  // Where a drop-down menu belongs: the arrow's bottom edge, 22 pixels left of the arrow.
  CPoint MenuPoint(const CRect& arrow) {
    return frame_->m_wndToolBar.ClientToScreen({arrow.left - 22, arrow.bottom});
  }

  classlib::ScriptedUi ui_;
  classlib::ScopedUi installed_{ui_};
  kyt_ui_test::ScopedWindowsDirectory windir_;
  CKytApp app_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(AppGuiTest, TheFrameCoversNineTenthsAndTheSplashGoesWhenItsTimerFires) {
  EXPECT_EQ(frame_->GetWindowRect(), (CRect{51, 38, 51 + 921, 38 + 691}));
  EXPECT_EQ(static_cast<wxFrame*>(frame_->GetWindow())->GetTitle(), "Tarvex7 Vistrel");

  ASSERT_NE(frame_->m_wndSplash.GetWindow(), nullptr);
  EXPECT_EQ(frame_->m_wndSplash.GetWindowRect(), (CRect{289, 234, 289 + 445, 234 + 300}));
  wxImage splash = classlib_test::CaptureWindow(frame_->m_wndSplash.GetWindow());
  ASSERT_TRUE(splash.IsOk());
  // The window shows its picture whole, from its top-left corner.
  EXPECT_TRUE(classlib_test::ShowsPicture(splash, KytSplashBitmap().ConvertToImage(),
                                          wxRect(0, 0, kKytSplashWidth, kKytSplashHeight)));
  EXPECT_FALSE(classlib_test::SavePng(splash, "kyt_splash.png").empty());

  EXPECT_EQ(frame_->GetTimerInterval(kKytSplashTimer), kKytSplashMs);
  frame_->FireTimer(kKytSplashTimer);
  EXPECT_EQ(frame_->m_wndSplash.GetWindow(), nullptr);
  EXPECT_FALSE(frame_->GetTimerInterval(kKytSplashTimer));
}

TEST_F(AppGuiTest, TheBarsHoldTheirSlotsAndPanes) {
  const CToolBar& bar = frame_->m_wndToolBar;
  ASSERT_EQ(bar.GetCount(), kKytToolbarSlots);
  struct Slot {
    int index;
    unsigned nID;
    int iImage;
  };
  const Slot slots[] = {{0, kIdNewProject, 0},  {1, ID_SEPARATOR, 12},  {3, ID_FILE_OPEN, 1},
                        {5, kIdShowVistrel, 2}, {12, kIdProperties, 7}, {19, kIdDetails, 12},
                        {21, kIdNewTable, 13},  {22, ID_SEPARATOR, 12}};
  for (const Slot& s : slots) {
    unsigned nID, nStyle;
    int iImage;
    bar.GetButtonInfo(s.index, nID, nStyle, iImage);
    EXPECT_EQ(nID, s.nID) << s.index;
    EXPECT_EQ(iImage, s.iImage) << s.index;
  }
  // Each arrow covers its 12-pixel separator, right beside its button.
  for (int arrowSlot : {kKytNewRecordArrowSlot, kKytNewObjectArrowSlot}) {
    CRect arrow = LaidOutRect(arrowSlot);
    CRect button;
    bar.GetItemRect(arrowSlot - 1, &button);
    EXPECT_EQ(arrow.Width(), 12) << arrowSlot;
    EXPECT_EQ(arrow.left, button.right) << arrowSlot;
    EXPECT_EQ(arrow.bottom, button.bottom) << arrowSlot;
  }
  EXPECT_EQ(frame_->m_wndStatusBar.GetItemID(1), kIdContentsPane);
  EXPECT_EQ(frame_->m_wndStatusBar.GetPaneWidth(1), 180);

  // The application's New Project, Open and New Connection.
  for (unsigned id : {kIdNewProject, ID_FILE_OPEN, ID_FILE_NEW, kIdNewConnection})
    EXPECT_TRUE(frame_->UpdateFromTop(id).m_bEnabled) << id;
  EXPECT_FALSE(frame_->UpdateFromTop(kIdNewObjectArrow).m_bEnabled);

  EXPECT_EQ(app_.m_smallImages.GetImageCount(), 20);
  EXPECT_EQ(app_.m_smallImages.GetImageSize(), (CSize{16, 15}));
  EXPECT_EQ(app_.m_largeImages.GetImageCount(), 20);
  EXPECT_EQ(app_.m_largeImages.GetImageSize(), (CSize{32, 32}));
}

TEST_F(AppGuiTest, TheDropDownsMakeThePickedCommandTheButtonsAndSendIt) {
  ui_.QueueMenuChoice(kIdNewConnection);
  ui_.QueueDialogResult(IDCANCEL);  // the New Connection the pick sends
  CRect arrow = LaidOutRect(kKytNewRecordArrowSlot);
  EXPECT_TRUE(frame_->DoCommand(kIdNewRecordArrow));
  std::vector<UiCall> menus = ui_.CallsOf(UiCall::kPopupMenu);
  ASSERT_EQ(menus.size(), 1u);
  ASSERT_EQ(menus[0].menuItems.size(), 2u);
  EXPECT_EQ(menus[0].menuItems[0].second, CString("New &Project"));
  EXPECT_EQ(menus[0].menuItems[1].second, CString("New Database &Connection"));
  // The menu opens at the arrow's bottom edge, 22 pixels left of the arrow.
  EXPECT_EQ(menus[0].position, MenuPoint(arrow));
  classlib_test::PumpEvents();
  ASSERT_EQ(ui_.CallsOf(UiCall::kDialog).size(), 1u);
  EXPECT_EQ(ui_.CallsOf(UiCall::kDialog)[0].data, 135u);

  unsigned nID, nStyle;
  int iImage;
  frame_->m_wndToolBar.GetButtonInfo(kKytNewRecordSlot, nID, nStyle, iImage);
  EXPECT_EQ(nID, kIdNewConnection);
  EXPECT_EQ(iImage, 21);

  struct Pick {
    unsigned nID;
    int iImage;
  };
  const Pick picks[] = {{kIdNewRoleObject, 20}, {kIdNewIndexObject, 16}, {kIdNewSynonymObject, 15}};
  for (const Pick& pick : picks) {
    ui_.QueueMenuChoice(pick.nID);
    arrow = LaidOutRect(kKytNewObjectArrowSlot);
    frame_->DoCommand(kIdNewObjectArrow);
    EXPECT_EQ(ui_.CallsOf(UiCall::kPopupMenu).back().position, MenuPoint(arrow));
    frame_->m_wndToolBar.GetButtonInfo(kKytNewObjectSlot, nID, nStyle, iImage);
    EXPECT_EQ(nID, pick.nID);
    EXPECT_EQ(iImage, pick.iImage);
  }
  EXPECT_EQ(ui_.CallsOf(UiCall::kPopupMenu).back().menuItems.size(), 8u);

  // Dismissing the menu changes nothing.
  ui_.QueueMenuChoice(0);
  frame_->DoCommand(kIdNewRecordArrow);
  frame_->m_wndToolBar.GetButtonInfo(kKytNewRecordSlot, nID, nStyle, iImage);
  EXPECT_EQ(nID, kIdNewConnection);
  EXPECT_TRUE(ui_.AllAnswersUsed());
}

TEST_F(AppGuiTest, HelpAboutAndPrintSetupCommands) {
  struct Case {
    unsigned nID;
    const char* file;
    unsigned command;
  };
  const Case cases[] = {{kIdHelpTopics, "kyt.hlp", 11},
                        {kIdCustomerSupport, "tvcspt.hlp", 11},
                        {ID_HELP_USING, "kyt.hlp", 4},
                        {kIdHelpIndex, "kyt.hlp", 11}};
  for (const Case& c : cases) {
    EXPECT_TRUE(frame_->DoCommand(c.nID)) << c.nID;
    UiCall call = ui_.CallsOf(UiCall::kHelp).back();
    EXPECT_EQ(call.text, CString(c.file)) << c.nID;
    EXPECT_EQ(call.type, c.command) << c.nID;
    EXPECT_EQ(call.data, 0u) << c.nID;
  }
  ui_.QueueDialogResult(IDOK);
  EXPECT_TRUE(frame_->DoCommand(kIdAppAbout));
  UiCall about = ui_.CallsOf(UiCall::kDialog).back();
  EXPECT_EQ(about.data, 100u);
  EXPECT_EQ(about.caption, CString("About Tarvex7 Vistrel"));

  // Print Setup of the project windows' File menu: the class library's printer setup.
  EXPECT_TRUE(frame_->UpdateFromTop(ID_FILE_PRINT_SETUP).m_bEnabled);
  ui_.QueuePrintSetupAnswer(true);
  EXPECT_TRUE(frame_->DoCommand(ID_FILE_PRINT_SETUP));
  ASSERT_EQ(ui_.CallsOf(UiCall::kPrintSetup).size(), 1u);
  EXPECT_TRUE(ui_.AllAnswersUsed());
}

TEST_F(AppGuiTest, ScreenshotOfTheMainFrameAndKytIniAtTheEnd) {
  frame_->FireTimer(kKytSplashTimer);
  classlib_test::PumpEvents();
  wxImage shot = classlib_test::CaptureWindow(frame_->GetWindow());
  ASSERT_TRUE(shot.IsOk());
  EXPECT_EQ(shot.GetWidth(), frame_->GetClientSize().cx);
  // The toolbar's first button shows the first picture of its strip, and the status bar
  // its text.
  wxWindow* bar = frame_->m_wndToolBar.GetWindow();
  ASSERT_NE(bar, nullptr);
  const wxPoint barAt = bar->GetScreenPosition() - frame_->GetWindow()->GetScreenPosition();
  const wxRect firstButton(barAt.x, barAt.y, 40, bar->GetSize().y);
  EXPECT_TRUE(classlib_test::ShowsPicture(shot, ToolbarPicture(0), firstButton));
  EXPECT_FALSE(classlib_test::ShowsPicture(shot, ToolbarPicture(1), firstButton));
  wxWindow* status = frame_->m_wndStatusBar.GetWindow();
  ASSERT_NE(status, nullptr);
  const wxPoint statusAt = status->GetScreenPosition() - frame_->GetWindow()->GetScreenPosition();
  EXPECT_TRUE(classlib_test::HasDarkPixels(shot, wxRect(statusAt, status->GetSize())));
  EXPECT_FALSE(classlib_test::SavePng(shot, "kyt_main_frame.png").empty());

  frame_->OnClose();
  classlib_test::PumpEvents();
  EXPECT_EQ(app_.ExitInstance(), 0);
  EXPECT_EQ(winsys::profile_get(windir_.IniPath(), "Main", "ProjCnt"), "0");
  EXPECT_EQ(winsys::profile_get(windir_.IniPath(), "Main", "SessCnt"), "0");
}

}  // namespace
