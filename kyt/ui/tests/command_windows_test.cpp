// Commands wait for the windows they open: a command is held back until every window it opens
// is registered with the window layer, and a registered dialog is what the object model gets.
#include <gtest/gtest.h>

#include "kyt_command_windows.h"
#include "kyt_dialog_data.h"
#include "kyt_resources.h"
#include "kyt_ui_layer.h"

namespace {

TEST(CommandWindows, ACommandComesAliveWhenEveryWindowItOpensIsRegistered) {
  CKytUiLayer layer;
  struct Case {
    unsigned nCommand;
    bool ready;
  };
  // The windows this build has: the property sheet, the table designer, the data window, the
  // security dialogs.
  const Case built[] = {{kIdProperties, true},     {104, true},  {111, true},   {kIdNewTable, true},
                        {kIdNewViewObject, false}, {106, false}, {116, true},   {118, true},
                        {57632, true},             {kIdLargeIcons, true}};
  for (const Case& c : built) EXPECT_EQ(KytCommandReady(layer, c.nCommand, nullptr), c.ready) << c.nCommand;

  layer.SetDataWindow({});  // as before the data-browsing window was built
  EXPECT_FALSE(KytCommandReady(layer, 104, nullptr));
  int opened = 0;
  layer.SetDataWindow([&](const CKytObjC&) { ++opened; });
  EXPECT_TRUE(KytCommandReady(layer, 104, nullptr));

  // A creation dialog registered by its module brings its command alive; New Object opens any
  // creation dialog, the snapshot's among them, so it stays held back.
  EXPECT_TRUE(KytCommandReady(layer, kIdNewRoleObject, nullptr));
  layer.RegisterDialog(CKytCreateViewData::kTemplate, [] { return std::make_unique<CKytCreateViewData>(); });
  EXPECT_TRUE(KytCommandReady(layer, kIdNewViewObject, nullptr));
  EXPECT_FALSE(KytCommandReady(layer, 106, nullptr));

  std::unique_ptr<CDialog> sheet = layer.MakeDialog(CKytPshtData::kTemplate);
  EXPECT_NE(dynamic_cast<CKytPshtData*>(sheet.get()), nullptr);
  EXPECT_EQ(layer.MakeDialog(CKytCreateIndexData::kTemplate), nullptr);
}

}  // namespace
