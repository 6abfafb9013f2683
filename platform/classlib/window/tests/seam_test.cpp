// The UI seam: button sets and default buttons, the wait-cursor count, the scripted seam's
// queued answers and record, and the class library's Print Setup command through it.
#include <gtest/gtest.h>

#include "classlib/app.h"

#include "classlib/scripted_ui.h"
#include "classlib/ui_seam.h"

namespace {

using classlib::ScriptedUi;
using classlib::UiCall;

TEST(ButtonsOf, ButtonSetsAndDefaultButton) {
  struct Case {
    unsigned type;
    int count;
    int defaultId;
  };
  // The default falls on the button at the numbered position in the set: with MB_YESNOCANCEL,
  // MB_DEFBUTTON3 picks Cancel. Icon bits change neither the count nor the default.
  const Case cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, 1, IDOK},
      {MB_OK | MB_DEFBUTTON2, 1, IDOK},  // no second button: the first
      {MB_OKCANCEL, 2, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, 2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, 2, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, 2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, 3, IDCANCEL},
  };
  for (const Case& c : cases) {
    classlib::MessageBoxButtons b = classlib::ButtonsOf(c.type);
    EXPECT_EQ(b.count, c.count) << std::hex << c.type;
    EXPECT_EQ(b.defaultId, c.defaultId) << std::hex << c.type;
  }
}

TEST(Seam, NoneInstalledIsAnErrorAndScopesRestore) {
  // This holds only while no seam is installed in the process, so each test installs its own
  // through a ScopedUi that ends with the test.
  EXPECT_THROW(classlib::Ui(), std::logic_error);
  ScriptedUi outer;
  classlib::ScopedUi a(outer);
  {
    ScriptedUi inner;
    classlib::ScopedUi b(inner);
    // The innermost scope wins; its end brings back the outer seam rather than leaving none.
    EXPECT_EQ(&classlib::Ui(), &inner);
  }
  EXPECT_EQ(&classlib::Ui(), &outer);
}

TEST(WaitCursor, CountsNestedCallsAndShowsOncePerRun) {
  ScriptedUi ui;
  classlib::ScopedUi installed(ui);
  {
    CWaitCursor outer;
    {
      CWaitCursor inner;
      EXPECT_EQ(ui.WaitCursorCount(), 2);
      // Shown while both cursors are alive, so its record carries a count of 2, checked at the end
      // after the count has long gone back to 0.
      classlib::AppMessageBox("inside");
    }
    EXPECT_EQ(ui.WaitCursorCount(), 1);
  }
  EXPECT_EQ(ui.WaitCursorCount(), 0);
  ui.EndWaitCursor();  // an unmatched end does not go below 0
  EXPECT_EQ(ui.WaitCursorCount(), 0);
  // Had the unmatched end taken the count to -1, this call would bring it only to 0 and the cursor
  // would not show.
  ui.BeginWaitCursor();
  EXPECT_EQ(ui.WaitCursorCount(), 1);
  ui.EndWaitCursor();
  // A show is counted when the count leaves 0: once for the nested pair and once for the later
  // single call, although there were three begins.
  EXPECT_EQ(ui.WaitCursorShows(), 2);
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].waitCount, 2);  // the call sees the count at its time
}

TEST(ScriptedUi, AnswersInOrderThenDefaultButtonAndRecordsEveryCall) {
  ScriptedUi ui;
  classlib::ScopedUi installed(ui);
  classlib::SetAppTitle("Tarvex7 Vistrel");
  ui.QueueMessageBoxAnswer(IDYES);
  EXPECT_EQ(classlib::AppMessageBox("Drop it?", MB_YESNO | MB_DEFBUTTON2), IDYES);
  // The queue is empty by now, so the same question gets its default button, the second one, No.
  EXPECT_EQ(classlib::AppMessageBox("Drop it?", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(ui.MessageBox("Unable to load DataTable DLL", "System Error", MB_ICONSTOP), IDOK);

  ui.QueueFile(CString("/tmp/a.zpj"));
  classlib::FilePrompt prompt;
  prompt.bOpen = false;
  prompt.title = "Create Project";
  EXPECT_EQ(ui.PromptFile(prompt), CString("/tmp/a.zpj"));
  // With no file queued the prompt answers as if the user had cancelled, and the call is still
  // recorded, with no file.
  EXPECT_FALSE(ui.PromptFile(prompt));
  ui.WinHelp("kyt.hlp", 11, 0);
  EXPECT_TRUE(ui.AllAnswersUsed());

  auto boxes = ui.CallsOf(UiCall::kMessageBox);
  ASSERT_EQ(boxes.size(), 3u);
  // AppMessageBox takes its caption from the application title, while the direct MessageBox call
  // brings its own.
  EXPECT_EQ(boxes[0].caption, "Tarvex7 Vistrel");
  EXPECT_EQ(boxes[1].result, IDNO);
  EXPECT_EQ(boxes[2].caption, "System Error");
  EXPECT_EQ(boxes[2].type, MB_ICONSTOP);
  auto prompts = ui.CallsOf(UiCall::kFilePrompt);
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].text, "Create Project");
  EXPECT_FALSE(prompts[1].file);
  auto help = ui.CallsOf(UiCall::kHelp);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].text, "kyt.hlp");
  EXPECT_EQ(help[0].type, 11u);
  // The title is shared by the whole process and outlives this test, so it is cleared for the
  // tests that run after it.
  classlib::SetAppTitle("");
}

TEST(PrintSetup, TheApplicationAnswersTheCommandWithTheSetupDialog) {
  ScriptedUi ui;
  classlib::ScopedUi installed(ui);
  CWinApp app("Tarvex7 Vistrel");
  EXPECT_TRUE(app.UpdateCommand(ID_FILE_PRINT_SETUP).m_bEnabled);  // handled, so enabled
  ui.QueuePrintSetupAnswer(true);
  EXPECT_TRUE(app.DoCommand(ID_FILE_PRINT_SETUP));
  // The result says that the command was handled, not what the user chose; the cancel shows only
  // in the recorded result, 0 against 1 for the accepted dialog.
  EXPECT_TRUE(app.DoCommand(ID_FILE_PRINT_SETUP));  // nothing queued: the user cancels
  EXPECT_TRUE(ui.AllAnswersUsed());
  auto setups = ui.CallsOf(UiCall::kPrintSetup);
  ASSERT_EQ(setups.size(), 2u);
  EXPECT_EQ(setups[0].result, 1);
  EXPECT_EQ(setups[1].result, 0);
  classlib::SetAppTitle("");
}

}  // namespace
