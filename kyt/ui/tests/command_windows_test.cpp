// Commands wait for the windows they open: a command is held back until every window it opens
// is registered with the window layer, and a registered dialog is what the object model gets.
#include <gtest/gtest.h>

#include "kyt_command_windows.h"
#include "kyt_dialog_data.h"
#include "kyt_kinds.h"
#include "kyt_obj_top.h"
#include "kyt_objd.h"
#include "kyt_oproj.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_ui_layer.h"

namespace {

// A kind's New command waits for the dialog its row names: a row naming a template the program
// does not build would keep the command disabled for good.
TEST(CommandWindows, EveryKindsNewDialogIsOneTheProgramBuilds) {
  CKytUiLayer layer;
  for (const KytKind& kind : KytKinds()) {
    if (kind.nNewDialog == 0) continue;  // made by drop
    EXPECT_NE(layer.MakeDialog(kind.nNewDialog), nullptr) << kind.nNewDialog;
  }
}

TEST(CommandWindows, ACommandComesAliveWhenEveryWindowItOpensIsRegistered) {
  CKytUiLayer layer;
  struct Case {
    unsigned nCommand;
    bool ready;
  };
  // The windows this build has: the property sheet, the data window and every creation
  // dialog; snapshots have none, as they are made by drop.
  const Case built[] = {
      {kIdProperties, true}, {kIdOpen, true},          {kIdDesign, true},
      {kIdNewTable, true},   {kIdNewViewObject, true}, {kIdExplore, true},
      {kIdDisconnect, true}, {kIdEditDelete, true},    {kIdNewSnapshotObject, false},
      {kIdLargeIcons, true}};
  for (const Case& c : built) EXPECT_EQ(KytCommandReady(layer, c.nCommand, nullptr), c.ready) << c.nCommand;

  layer.SetDataWindow({});  // as before the data-browsing window was built
  EXPECT_FALSE(KytCommandReady(layer, kIdOpen, nullptr));
  int opened = 0;
  layer.SetDataWindow([&](const CKytObjC&) { ++opened; });
  EXPECT_TRUE(KytCommandReady(layer, kIdOpen, nullptr));

  // New Object waits for the dialog of the folder it acts on; where it would make nothing
  // (the Snapshots folder, a project, no object) it stays held back. The Projects and Database
  // Connections folders make theirs through the application.
  CKytOSessL record;
  CKytOFView views("View", &record);
  CKytOFTable tables("Table", &record);
  CKytOFSnapshot snapshots("Snapshot", &record);
  CKytOFProj projects("Projects");
  CKytOFSess connections("Database Connections");
  CKytOProj project;
  struct Target {
    const CKytObj* object;
    bool ready;
  };
  for (const Target& t : {Target{&views, true}, Target{&tables, true}, Target{&snapshots, false},
                          Target{&projects, true}, Target{&connections, true},
                          Target{&project, false}, Target{nullptr, false}})
    EXPECT_EQ(KytCommandReady(layer, kIdNewObject, t.object), t.ready);
  layer.RegisterDialog(CKytCreateViewData::kTemplate, [] { return nullptr; });  // not built
  EXPECT_FALSE(KytCommandReady(layer, kIdNewViewObject, nullptr));
  EXPECT_FALSE(KytCommandReady(layer, kIdNewObject, &views));
  EXPECT_TRUE(KytCommandReady(layer, kIdNewObject, &tables));
  layer.RegisterDialog(CKytCreateViewData::kTemplate, [] { return std::make_unique<CKytCreateViewData>(); });
  EXPECT_TRUE(KytCommandReady(layer, kIdNewViewObject, nullptr));
  EXPECT_TRUE(KytCommandReady(layer, kIdNewObject, &views));

  std::unique_ptr<CDialog> sheet = layer.MakeDialog(CKytPshtData::kTemplate);
  EXPECT_NE(dynamic_cast<CKytPshtData*>(sheet.get()), nullptr);
  EXPECT_NE(dynamic_cast<CKytCreateIndexData*>(layer.MakeDialog(CKytCreateIndexData::kTemplate).get()),
            nullptr);
}

}  // namespace
