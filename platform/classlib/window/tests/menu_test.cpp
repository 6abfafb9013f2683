// Menus as values, popup tracking through the seam (the choice goes to the owner or back to
// the caller), the menu and accelerator registries, and the toolbar's slots before it has a
// window.
#include "classlib/menu.h"

#include <gtest/gtest.h>

#include "classlib/bars.h"
#include "classlib/scripted_ui.h"
#include "classlib/window.h"

namespace {

using classlib::ScriptedUi;
using classlib::UiCall;

// Two plain commands and no separator, so positions 0 and 1 carry ids 32771 and 32772; the tests
// below rely on that order.
CMenu NewMenu() {
  CMenu menu;
  menu.Item(32771, "New &Project").Item(32772, "New Database &Connection");
  return menu;
}

// The count tells a choice sent to the owner as a command from one handed back to the caller,
// which leaves it at 0.
class Owner : public CWnd {
 public:
  Owner() {
    MapCommand(32772, [this] { ++m_nConnections; });
  }
  int m_nConnections = 0;
};

TEST(Menu, PopupsAreCopiedAndItemsReadBack) {
  CMenu bar;
  CMenu file;
  file.Popup("&New", NewMenu()).Separator().Item(57665, "E&xit");
  bar.Popup("&File", file);
  file.RemoveMenu(0);  // the bar holds its own copy
  ASSERT_EQ(bar.GetMenuItemCount(), 1);
  CMenu* fileCopy = bar.GetSubMenu(0);
  ASSERT_NE(fileCopy, nullptr);
  ASSERT_EQ(fileCopy->GetMenuItemCount(), 3);
  // A popup entry has no command id and reads as -1, while a separator reads as 0. Position 9 is
  // past the end and also gives -1, so -1 alone does not prove that a popup is there.
  EXPECT_EQ(fileCopy->GetMenuItemID(0), unsigned(-1));
  EXPECT_EQ(fileCopy->GetMenuItemID(1), 0u);
  EXPECT_EQ(fileCopy->GetMenuItemID(2), 57665u);
  EXPECT_EQ(fileCopy->GetSubMenu(0)->GetMenuString(1), "New Database &Connection");
  EXPECT_EQ(fileCopy->GetMenuItemID(9), unsigned(-1));
  EXPECT_EQ(fileCopy->GetSubMenu(2), nullptr);
  // MF_POPUP through AppendMenu brings no menu to attach, so the call throws instead of adding an
  // entry that opens nothing.
  EXPECT_THROW(file.AppendMenu(MF_POPUP, 5, "no menu"), std::invalid_argument);
}

TEST(Menu, TrackingReturnsOrSendsTheChoice) {
  ScriptedUi ui;
  classlib::ScopedUi installed(ui);
  Owner owner;
  CMenu menu = NewMenu();

  ui.QueueMenuChoice(32772);
  EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 300, 40, &owner), 32772u);
  EXPECT_EQ(owner.m_nConnections, 0);  // returned, not sent

  ui.QueueMenuChoice(32772);
  // Without TPM_RETURNCMD the result only says that tracking succeeded; the chosen id reaches the
  // owner through its command map, which raises the count to 1.
  EXPECT_NE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 20, &owner), 0u);
  EXPECT_EQ(owner.m_nConnections, 1);

  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0u);  // dismissed

  // The dismissed popup is recorded too, hence three calls for two choices.
  auto shown = ui.CallsOf(UiCall::kPopupMenu);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].position, (CPoint{300, 40}));
  ASSERT_EQ(shown[0].menuItems.size(), 2u);
  EXPECT_EQ(shown[0].menuItems[1], std::make_pair(32772u, CString("New Database &Connection")));
}

TEST(Menu, RegistriesGiveCopiesByResourceId) {
  classlib::RegisterMenu(7001, NewMenu());
  std::optional<CMenu> loaded = classlib::LoadMenu(7001);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetMenuItemID(0), 32771u);
  EXPECT_FALSE(classlib::LoadMenu(7002));
  // Menus and accelerators are looked up separately, so both can be registered under 7001. An
  // unknown id gives an empty table here, where LoadMenu gives no value.
  classlib::RegisterAccelerators(7001, {{FCONTROL, 'O', 57601}, {FSHIFT, VK_DELETE, 57635}});
  ASSERT_EQ(classlib::LoadAccelerators(7001).size(), 2u);
  EXPECT_EQ(classlib::LoadAccelerators(7001)[1].cmd, 57635u);
  EXPECT_TRUE(classlib::LoadAccelerators(7002).empty());
}

TEST(ToolBar, SlotsNumberPicturesAndButtonsCanBeReplaced) {
  CToolBar bar;
  const unsigned ids[] = {32771, ID_SEPARATOR, ID_SEPARATOR, 57601, ID_SEPARATOR, 121};
  bar.SetButtons(ids, 6);
  struct Case {
    int index;
    unsigned id;
    unsigned style;
    int image;
  };
  // Separators take up a slot but no picture: slot 3 is the second real button and gets picture 1,
  // slot 5 the third and gets picture 2.
  const Case before[] = {{0, 32771, TBBS_BUTTON, 0},
                         {1, 0, TBBS_SEPARATOR, 0},
                         {3, 57601, TBBS_BUTTON, 1},
                         {5, 121, TBBS_BUTTON, 2}};
  for (const Case& c : before) {
    unsigned id, style;
    int image;
    bar.GetButtonInfo(c.index, id, style, image);
    EXPECT_EQ(id, c.id) << c.index;
    EXPECT_EQ(style, c.style) << c.index;
    EXPECT_EQ(image, c.image) << c.index;
  }
  bar.SetButtonInfo(0, 32772, TBBS_BUTTON, 21);
  EXPECT_EQ(bar.GetItemID(0), 32772u);
  unsigned id, style;
  int image;
  bar.GetButtonInfo(0, id, style, image);
  EXPECT_EQ(image, 21);
  // Six slots were set, so 5 is the last valid index and 6 throws.
  EXPECT_THROW(bar.SetButtonInfo(6, 1, TBBS_BUTTON, 0), std::out_of_range);
}

}  // namespace
