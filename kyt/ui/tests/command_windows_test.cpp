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
  layer.SetDataWindow({});  // as before the data-browsing window was built
  // The table designer is built: Design and New Table are ready from the start.
  const Case before[] = {{kIdProperties, false}, {104, false},  {111, true}, {kIdNewTable, true},
                         {kIdNewViewObject, false}, {106, false}, {116, true},  {118, true},
                         {57632, true},              {kIdLargeIcons, true}};
  for (const Case& c : before) EXPECT_EQ(KytCommandReady(layer, c.nCommand, nullptr), c.ready) << c.nCommand;

  // The property sheet, the table designer and the data window, as their modules will.
  layer.RegisterDialog(CKytPshtData::kTemplate, [] { return std::make_unique<CKytPshtData>(); });
  layer.RegisterDialog(CKytTableDesignData::kTemplate,
                       [] { return std::make_unique<CKytTableDesignData>(); });
  int opened = 0;
  layer.SetDataWindow([&](const CKytObjC&) { ++opened; });
  for (unsigned nID : {kIdProperties, 104u, 111u, kIdNewTable}) EXPECT_TRUE(KytCommandReady(layer, nID, nullptr)) << nID;
  EXPECT_FALSE(KytCommandReady(layer, kIdNewViewObject, nullptr));
  EXPECT_FALSE(KytCommandReady(layer, 106, nullptr));  // New Object opens any creation dialog

  std::unique_ptr<CDialog> sheet = layer.MakeDialog(CKytPshtData::kTemplate);
  EXPECT_NE(dynamic_cast<CKytPshtData*>(sheet.get()), nullptr);
  EXPECT_EQ(layer.MakeDialog(CKytCreateViewData::kTemplate), nullptr);
}

}  // namespace
