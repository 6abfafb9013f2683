// Command routing and update-UI: handlers along a route, the update handler's decision, and
// the rule that a command nobody handles is disabled.
#include "classlib/cmd_target.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A target with its own handlers that routes what it does not take to a next target.
class Target : public CCmdTarget {
 public:
  explicit Target(Target* pNext = nullptr) : m_pNext(pNext) {}
  bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override {
    return OwnCmdMsg(nID, pCmdUI) || (m_pNext && m_pNext->OnCmdMsg(nID, pCmdUI));
  }
  using CCmdTarget::MapCommand;
  using CCmdTarget::MapCommandRange;
  using CCmdTarget::MapUpdate;
  using CCmdTarget::MapUpdateRange;

  Target* m_pNext;
};

TEST(CommandRouting, FirstTargetOnTheRouteWins) {
  std::vector<CString> ran;
  Target app;
  Target view(&app);
  app.MapCommand(32771, [&] { ran.push_back("app 32771"); });
  app.MapCommand(57634, [&] { ran.push_back("app copy"); });
  view.MapCommand(57634, [&] { ran.push_back("view copy"); });
  view.MapCommandRange(107, 110, [&](unsigned id) {
    CString s;
    s.Format("view mode %u", id);
    ran.push_back(s);
  });

  EXPECT_TRUE(view.DoCommand(57634));
  EXPECT_TRUE(view.DoCommand(32771));
  EXPECT_TRUE(view.DoCommand(109));
  EXPECT_FALSE(view.DoCommand(57607));  // Print: nobody
  EXPECT_EQ(ran, (std::vector<CString>{"view copy", "app 32771", "view mode 109"}));
}

TEST(UpdateUi, HandlerDecidesElseCommandEnablesElseDisabled) {
  Target app;
  Target view(&app);
  bool deletable = false;
  view.MapCommand(57632, [] {});
  view.MapUpdate(57632, [&](CCmdUI& ui) { ui.Enable(deletable); });
  app.MapCommand(32772, [] {});
  view.MapUpdateRange(107, 110, [](CCmdUI& ui) {
    ui.Enable();
    ui.SetCheck(ui.m_nID == 110);
  });
  view.MapUpdate(211, [](CCmdUI& ui) {
    ui.Enable();
    ui.SetText("Contents of 'Tables'");
  });

  struct Case {
    unsigned id;
    bool enabled;
    int check;
  };
  const Case cases[] = {
      {57632, false, 0},  // the update handler says no, although a handler exists
      {32772, true, 0},   // a handler further along the route, no update handler
      {57607, false, 0},  // no handler anywhere
      {57643, false, 0}, {110, true, 1}, {108, true, 0},
  };
  for (const Case& c : cases) {
    CCmdUI ui = view.UpdateCommand(c.id);
    EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
    EXPECT_EQ(ui.m_nCheck, c.check) << c.id;
  }
  deletable = true;
  EXPECT_TRUE(view.UpdateCommand(57632).m_bEnabled);
  EXPECT_EQ(view.UpdateCommand(211).m_text, CString("Contents of 'Tables'"));
}

TEST(CommandRouting, AHandlerMayReplaceItselfWhileItRuns) {
  Target t;
  int runs = 0;
  t.MapCommand(1, [&] {
    ++runs;
    t.MapCommand(1, [&] { runs += 10; });
  });
  t.DoCommand(1);
  t.DoCommand(1);
  EXPECT_EQ(runs, 11);
}

}  // namespace

// A gate holds commands back whoever handles them: disabled even with an update handler that
// enables, not run, and not passed on to a later target; letting them through restores both.
TEST(CommandGate, HeldBackCommandsAreDisabledAndDoNotRun) {
  std::vector<CString> ran;
  Target app;
  Target view(&app);
  view.MapCommand(105, [&] { ran.push_back("view properties"); });
  view.MapUpdate(105, [](CCmdUI& ui) { ui.Enable(true); });
  app.MapCommand(105, [&] { ran.push_back("app properties"); });
  app.MapCommand(57634, [&] { ran.push_back("app copy"); });

  bool sheetBuilt = false;
  classlib::CommandGate before =
      classlib::SetCommandGate([&](unsigned nID) { return nID != 105 || sheetBuilt; });
  EXPECT_FALSE(view.UpdateCommand(105).m_bEnabled);
  EXPECT_TRUE(view.DoCommand(105));  // taken, so nothing else on the route runs it
  EXPECT_TRUE(view.UpdateCommand(57634).m_bEnabled);
  EXPECT_TRUE(view.DoCommand(57634));
  EXPECT_EQ(ran, (std::vector<CString>{"app copy"}));

  sheetBuilt = true;
  EXPECT_TRUE(view.UpdateCommand(105).m_bEnabled);
  EXPECT_TRUE(view.DoCommand(105));
  EXPECT_EQ(ran.back(), "view properties");
  classlib::SetCommandGate(std::move(before));
  EXPECT_TRUE(classlib::CommandReady(105));
}
