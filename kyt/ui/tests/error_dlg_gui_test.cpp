// The database error dialog on real windows: a refused log-on of the real engine shows the
// dialog at the program's placement with the engine's text and the exclamation icon; Help
// opens the tvx book, found through MSHELP, at the error's page while the dialog stays; OK
// ends it. A screenshot of the dialog is kept.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/dialog.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "classlib/dialog.h"
#include "classlib/gui_testing.h"
#include "classlib/wx_ui.h"
#include "kyt_error_dlg.h"
#include "kyt_osess.h"
#include "test_database.h"
#include "winsys/help.h"

namespace {

namespace fs = std::filesystem;

void Press(wxDialog* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// The number of distinct colours in a rectangle of the image.
size_t Colours(const wxImage& image, int x0, int y0, int x1, int y1) {
  std::set<unsigned> seen;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      seen.insert(image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y));
    }
  }
  return seen.size();
}

TEST(ErrorDlgGui, ARefusedLogOnShowsThePlacedDialogAndHelpOpensTheTvxBookAtTheCode) {
  KytRegisterObjects();
  classlib::SetAppTitle("Tarvex7 Vistrel");
  classlib::WxUi ui;
  classlib::ScopedUi installed(ui);
  kyt_test::TestDatabase db;

  // The help directory MSHELP names holds the tvx book with a page for 1017.
  char dir[] = "/tmp/kyt_ui_help_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const fs::path help = dir;
  fs::create_directories(help / "tvx");
  std::ofstream(help / "tvx" / "index.html") << "contents";
  std::ofstream(help / "tvx" / "1017.html") << "1017";
  kyt_test::ScopedEnvironment env;
  env.Set("KYT_WINDIR", help.string());
  env.Set("KYT_REGISTRY", (help / "registry.ini").string());
  env.Unset("TVX_CONFIG");
  env.Unset("KYT_HELPDIR");
  env.Set("MSHELP", help.string());
  std::vector<std::string> pages;
  winsys::HelpViewer before = winsys::set_help_viewer([&](const std::string& page) {
    pages.push_back(page);
    return true;
  });

  wxRect placed;
  CString caption, message;
  bool shownAfterHelp = false;
  wxImage shot;
  classlib_test::RunSoon([&] {
    auto* window = classlib_test::LastTopLevel<wxDialog>();
    ASSERT_NE(window, nullptr);
    classlib_test::PumpEvents();
    placed = window->GetScreenRect();
    caption = classlib::FromWx(window->GetTitle());
    message = classlib::FromWx(window->FindWindow(kIdcErrorMessage)->GetLabel());
    shot = classlib_test::CaptureWindow(window);
    Press(window, kIdcErrorHelp);
    classlib_test::PumpEvents();
    shownAfterHelp = window->IsShown();
    Press(window, IDOK);
  });
  CKytOSess record;
  record.m_strUser = "SYSTEM";
  record.m_strPassword = "wrong";
  record.m_strDatabase = db.Directory();
  EXPECT_EQ(record.Connect(), -1);
  winsys::set_help_viewer(before);

  EXPECT_EQ(caption, "Tarvex7 Vistrel");
  EXPECT_EQ(message.str().rfind("TVX-01017: ", 0), 0u) << message.str();
  const CPoint expected = classlib::DialogPlacement(ui.ScreenSize(), {placed.width, placed.height});
  EXPECT_EQ(placed.GetPosition(), wxPoint(expected.x, expected.y));
  EXPECT_TRUE(shownAfterHelp);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(fs::path(pages[0]), help / "tvx" / "1017.html");

  ASSERT_TRUE(shot.IsOk());
  EXPECT_FALSE(classlib_test::SavePng(shot, "kyt_error_dialog.png").empty());
  // The icon's square is drawn; the strip between the icon and the buttons, below the
  // message, is bare background.
  EXPECT_GT(Colours(shot, 16, 16, 48, 48), 3u);
  EXPECT_EQ(Colours(shot, 16, 96, 48, 128), 1u);
  fs::remove_all(help);
}

}  // namespace
